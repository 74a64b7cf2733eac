// Adding, exchanging, deleting, duplicating and editing items, each checked
// on an inventory whose items, shades, regions, labels, pictures and mapper
// item refer to each other: afterwards every stored index names the item it
// named before.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "interp/evaluate_entry.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/inventory/tests/inventory_test_win.h"
#include "platform/dc.h"
#include "platform/keys.h"
#include "shell/col_win.h"

namespace {

using testhooks::DialogDriver;
using Inventory = InventoryFixture;

// The editor test expects this text six times, one box for each refused operation.
const char* const kBusy = "edição em progresso";
const char* const kFull = "não há mais espaço";

// ---- exchange ------------------------------------------------------------------------

struct SwapRow {
  int16_t i, j;
  bool accepted;
};

class StandardSwap : public Inventory, public ::testing::WithParamInterface<SwapRow> {};

// The snapshot names items by their identity and not by index, so it must be equal before and
// after, even when the exchange went ahead. Only the tags, read in index order, show the move, and
// for a refused pair they must stay as they were.
TEST_P(StandardSwap, EveryIndexNamesTheSameItemOrNothingChanges) {
  const SwapRow row = GetParam();
  BuildStandard();
  const References before = Snapshot();
  std::vector<int> tags = Tags();
  EXPECT_EQ(win->SwapItems(row.i, row.j), row.accepted);
  // An item exchanged with itself is accepted but moves nothing, so the expected tags change only
  // for two different indices.
  if (row.accepted && row.i != row.j) std::swap(tags[row.i], tags[row.j]);
  EXPECT_EQ(Tags(), tags);
  EXPECT_EQ(Snapshot(), before);
  ExpectEntriesFollowRecords();
  EXPECT_TRUE(boxes.empty());
}

// The standard inventory has items 0 to 7, so -1 and 8 are the nearest indices outside it.
INSTANTIATE_TEST_SUITE_P(
    Pairs, StandardSwap,
    ::testing::Values(SwapRow{0, 1, true},    // 2 (after both) derives from 0
                      SwapRow{1, 3, true},    // 2 between them derives from 0, not 1
                      SwapRow{0, 3, false},   // 2 between them derives from 0
                      SwapRow{3, 4, true},    // the end point after them follows its segment
                      SwapRow{4, 5, false},   // the end point would precede its segment
                      SwapRow{5, 7, true},    // an end point's offset 2 is no item
                      SwapRow{2, 6, false},   // 6 derives from 2
                      SwapRow{1, 6, false},   // 6 derives from 2, between them
                      SwapRow{7, 0, false},   // either order of the arguments
                      SwapRow{6, 7, true},
                      SwapRow{3, 3, true},
                      SwapRow{-1, 2, false},
                      SwapRow{2, 8, false}));

struct DerivedSwapRow {
  std::vector<ItemRow> items;
  int16_t i, j;
  bool accepted;
  // An index after the exchange: in the second case below, the derived item starts at 5 and is
  // checked at 2.
  int checkItem;      // -1: none
  int16_t sourceA;    // its sourceA afterwards
};

class DerivedSwap : public Inventory, public ::testing::WithParamInterface<DerivedSwapRow> {};

// Smaller inventories than the standard one, each built around a single link. The snapshot must be
// equal in every case, because an accepted exchange renumbers the sources and a refused one leaves
// them alone.
TEST_P(DerivedSwap, RefusesAnItemBeforeItsSource) {
  const DerivedSwapRow& row = GetParam();
  Build(row.items);
  const References before = Snapshot();
  EXPECT_EQ(win->SwapItems(row.i, row.j), row.accepted);
  EXPECT_EQ(Snapshot(), before);
  ExpectEntriesFollowRecords();
  if (row.checkItem >= 0) EXPECT_EQ(It(row.checkItem).sourceA, row.sourceA);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DerivedSwap,
    ::testing::Values(
        // 5 derived from 3 cannot come before it.
        DerivedSwapRow{{{201}, {201}, {201}, {201}, {201}, {201, 1, 3}}, 2, 5, false, 5, 3},
        // 5 derived from 1 moves to 2 and keeps its source.
        DerivedSwapRow{{{201}, {201}, {201}, {201}, {201}, {201, 1, 1}}, 2, 5, true, 2, 1},
        // 4 derived from 0 follows it to 1.
        DerivedSwapRow{{{201}, {201}, {201}, {201}, {201, 1, 0}}, 0, 1, true, 4, 1},
        // 3 between them derives from 1: after the exchange 1 would be another item.
        DerivedSwapRow{{{201}, {201}, {201}, {201, 1, 1}, {201}, {201}}, 1, 5, false, 3, 1},
        // A damaged order: 3 between them derives from 5.
        DerivedSwapRow{{{201}, {201}, {201}, {201, 1, 5}, {201}, {201}}, 1, 5, false, 3, 5},
        // A damaged order: 0 derives from 3, and follows it to 4.
        DerivedSwapRow{{{201, 1, 3}, {201}, {201}, {201}, {201}}, 3, 4, true, 0, 4},
        // A negative derived code names no sources.
        DerivedSwapRow{{{201}, {201}, {201}, {201, -3, 1}, {201}, {201, -3, 3}}, 1, 5, true, 3, 1}));

// Items 2 and 5 trade places, so the region's entries change from 2, 5 to 5, 2 while the signs
// stay in their positions: the sign belongs to the item meant, not to its number. The region added
// last is at the head of the list.
TEST_F(Inventory, ARegionFollowsTheExchangedItemsWithTheirSigns) {
  Build({{204}, {204}, {204}, {204}, {204}, {204}});
  AddRegion({{2, 1}});
  AddRegion({{2, 1}, {5, 0}});
  ASSERT_TRUE(win->SwapItems(2, 5));
  const RegionRecord* both = win->Regions;
  ASSERT_EQ(both->count, 2);
  EXPECT_EQ(both->itemIndices[0], 5);
  EXPECT_EQ(both->signs[0], 1);
  EXPECT_EQ(both->itemIndices[1], 2);
  EXPECT_EQ(both->signs[1], 0);
  EXPECT_EQ(both->next->itemIndices[0], 5);
  EXPECT_EQ(both->next->signs[0], 1);
}

// The list nodes stay where they are and keep index equal to position; what the two items exchange
// is the contents. A pointer to a node therefore shows the other item's label after the exchange,
// as the x values 44 and 11 tell.
TEST_F(Inventory, TheEquationLabelsTradeContentsAndKeepTheirPlaces) {
  BuildStandard();
  TextLabel* first = NthTextLabel(win->EquationLabelList, 1);
  TextLabel* second = NthTextLabel(win->EquationLabelList, 4);
  first->x = 11;
  second->x = 44;
  ASSERT_TRUE(win->SwapItems(1, 4));
  EXPECT_EQ(NthTextLabel(win->EquationLabelList, 1), first);
  EXPECT_EQ(NthTextLabel(win->EquationLabelList, 4), second);
  EXPECT_EQ(first->x, 44);
  EXPECT_EQ(second->x, 11);
  // The label that was anchored to its own item 4 now is item 1's, and still anchored to it.
  EXPECT_EQ(first->anchor, 1);
  EXPECT_EQ(first->index, 1);
  EXPECT_EQ(second->index, 4);
}

// ---- deletion ------------------------------------------------------------------------

struct DeleteRow {
  std::vector<int16_t> listed;
  // Names of all items that must disappear, dependants included, not only those listed.
  std::set<std::string> gone;
};

class StandardDelete : public Inventory, public ::testing::WithParamInterface<DeleteRow> {};

// DeleteItems returns whether anything went, so a list without a valid index gives false.
// Duplicates and invalid indices must not count: for -1, 7, 7, 99 one item goes and the last index
// drops by 1.
TEST_P(StandardDelete, SurvivorsKeepTheirReferencesAndTheRestIsUnlinked) {
  const DeleteRow& row = GetParam();
  BuildStandard();
  const References before = Snapshot();
  const int lastBefore = Last();
  const bool any = !row.gone.empty();
  EXPECT_EQ(win->DeleteItems(row.listed.data(), static_cast<int>(row.listed.size())), any);
  EXPECT_EQ(Last(), lastBefore - static_cast<int>(row.gone.size()));
  EXPECT_EQ(Snapshot(), AfterDeletion(before, row.gone));
  ExpectEntriesFollowRecords();
  EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StandardDelete,
    ::testing::Values(DeleteRow{{0}, {"t0", "t2", "t6"}},   // a curve, its derivative, the tangent of that
                      DeleteRow{{4}, {"t4", "t5"}},         // the segment takes its end point
                      DeleteRow{{2}, {"t2", "t6"}},         // the end point's offset 2 is no item
                      DeleteRow{{1}, {"t1"}},
                      DeleteRow{{3}, {"t3"}},               // the mapper's item
                      DeleteRow{{7}, {"t7"}},
                      DeleteRow{{5}, {"t5"}},
                      DeleteRow{{40}, {}},                  // no item: nothing changes
                      DeleteRow{{-1, 7, 7, 99}, {"t7"}},
                      DeleteRow{{0, 1, 2, 3, 4, 5, 6, 7}, {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"}}));

// Going upwards once, item 1 is looked at before its source 3 is known to go. Item 3 is found
// through 0, and only another pass finds 1 through 3. Items 2 and 4 remain, recognised by their
// tags.
TEST_F(Inventory, DependantsOutOfOrderAreFoundByRepeatedPasses) {
  // A damaged document: 1 derives from 3, which derives from 0.
  Build({{201}, {201, 1, 3}, {201}, {201, 1, 0}, {201}});
  const int16_t zero[] = {0};
  ASSERT_TRUE(win->DeleteItems(zero, 1));
  EXPECT_EQ(Tags(), (std::vector<int>{2, 4}));
  ExpectEntriesFollowRecords();
}

// A label anchored to the deleted item would otherwise name whichever item moves into index 5. It
// is anchored to the window instead and keeps its place as an offset, here 2 and 2.
TEST_F(Inventory, AnchorsOfDeletedItemsGoToTheCentreWithTheirOffsets) {
  BuildStandard();
  const int16_t list[] = {5};
  ASSERT_TRUE(win->DeleteItems(list, 1));
  const TextLabel* moved = NthTextLabel(win->MouseTextList, 1);
  EXPECT_EQ(moved->anchor, AnchorWindow);
  EXPECT_EQ(moved->x, 2);
  EXPECT_EQ(moved->y, 2);
}

TEST_F(Inventory, APictureOfADeletedItemStaysWhereItIsShown) {
  BuildStandard();
  const LdVec2 anchor = win->ItemAnchorPoint(5);
  // Guards the figures below: they hold only while item 5's anchor point has x = 2.
  ASSERT_EQ(anchor.x, 2);
  const int16_t list[] = {5};
  ASSERT_TRUE(win->DeleteItems(list, 1));
  const PictureNode* p = win->PictureList.get();
  // While linked, the rectangle is relative to the item's anchor point. Unlinked, it holds the
  // place itself, so the anchor is added before the item goes: a left edge at 0 becomes 2.
  EXPECT_EQ(p->linkedItem, -1);
  EXPECT_EQ(p->rect.xmin, 2);
  EXPECT_EQ(p->rect.xmax, 3);
  EXPECT_EQ(p->rect.ymin, 3);
  EXPECT_EQ(p->rect.ymax, 4);
  // The picture on item 7 follows it to 6, relative as before.
  EXPECT_EQ(p->next->linkedItem, 6);
  EXPECT_EQ(p->next->rect.xmin, 0);
}

// secondBound holds a code here, not an item, so deletion must neither renumber it nor look for it
// among the deleted. firstItem is a real index: it goes from 3 to 2, and deleting 2 then removes
// the whole shade.
TEST_F(Inventory, AShadeAboveAGraphFollowsItAndGoesWithIt) {
  Build({{201}, {201}, {201}, {201}});
  AddShade(3, kShadeAbove);
  const int16_t one[] = {1};
  ASSERT_TRUE(win->DeleteItems(one, 1));
  ASSERT_NE(win->Shades, nullptr);
  EXPECT_EQ(win->Shades->firstItem, 2);
  EXPECT_EQ(win->Shades->secondBound, kShadeAbove);
  const int16_t two[] = {2};
  ASSERT_TRUE(win->DeleteItems(two, 1));
  EXPECT_EQ(win->Shades, nullptr);
}

// The mapper must not keep index 3, which belongs to the next item after the deletion. The window
// is told once, with -1 and the former index 3.
TEST_F(Inventory, TheMapperLetsGoOfADeletedItem) {
  BuildStandard();
  const int16_t list[] = {3};
  ASSERT_TRUE(win->DeleteItems(list, 1));
  EXPECT_EQ(win->MappingItemIndex, -1);
  ASSERT_EQ(win->selections.size(), 1u);
  EXPECT_EQ(win->selections[0].first, -1);
  EXPECT_EQ(win->selections[0].second, 3);
}

// Item 1 moves to index 0 and brings its pen colour 2 along. The colour table is kept by index, so
// it has to be filled again; the last check catches a colour left over from the deleted item.
TEST_F(Inventory, LabelsTakeTheColourOfTheItemNowAtTheirIndex) {
  Build({{201}, {201}});
  const int16_t first[] = {0};
  ASSERT_TRUE(win->DeleteItems(first, 1));
  ASSERT_EQ(CountTextLabels(win->EquationLabelList), 1);
  EXPECT_EQ(win->EquationLabelList->index, 0);
  EXPECT_EQ(win->ItemColours[0], win->PaletteColor(It(0).pen.color));
  EXPECT_EQ(win->ItemColours[0], win->PaletteColor(2));
}

// The per-item trees live in arrays beside the records. Index 7 is used again by the new item, so
// its entries must have been cleared, or the item would take over trees that belonged to the
// deleted one.
TEST_F(Inventory, AnItemAddedAfterADeletionOwnsNoPerItemTrees) {
  BuildStandard();
  const int16_t last[] = {7};
  ASSERT_TRUE(win->DeleteItems(last, 1));
  ASSERT_TRUE(win->AddItem(ItemKind::Explicit, 0, 1));
  ASSERT_EQ(Last(), 7);
  for (ExprNode** a : TreeArrays()) EXPECT_EQ(a[7], nullptr);
}

// ---- adding ---------------------------------------------------------------------------

TEST_F(Inventory, AddItemTakesTheDefaultsAndLeavesTheCounter) {
  // Both items get the colour for counter 3, because AddItem reads the counter and does not
  // advance it. A fixed colour, once set, takes precedence over the counter.
  win->NewItem.Counter = 3;
  win->NewItem.PenWidth = 4;
  ASSERT_TRUE(win->AddItem(ItemKind::Parametric, -2, 5, "cos(t)", "", "t"));
  // The empty middle text keeps its place: "t" has to arrive in text 2 and not move up to text 1.
  ASSERT_TRUE(win->AddItem(ItemKind::Explicit, 0, 1));
  EXPECT_EQ(win->NewItem.Counter, 3);
  EXPECT_EQ(It(0).pen.color, win->DefaultItemColor(3));
  EXPECT_EQ(It(1).pen.color, It(0).pen.color);
  EXPECT_EQ(It(0).pen.width, 4);
  EXPECT_STREQ(It(0).text[0], "cos(t)");
  EXPECT_STREQ(It(0).text[1], "");
  EXPECT_STREQ(It(0).text[2], "t");
  EXPECT_EQ(It(0).rangeLo[0], -2);
  EXPECT_EQ(It(0).rangeHi[0], 5);
  for (const char* text : It(1).text) EXPECT_STREQ(text, "");
  win->NewItem.FixedColor = 9;
  ASSERT_TRUE(win->AddItem(ItemKind::Explicit, 0, 1));
  EXPECT_EQ(It(2).pen.color, 9);
}

TEST_F(Inventory, AFullInventoryRefusesTheItem) {
  // The argument is the last allowed index, so 1 leaves room for two items and the third is
  // refused with one box.
  ASSERT_TRUE(win->ResizeInventory(1, true));
  ASSERT_TRUE(win->AddItem(ItemKind::Explicit, 0, 1));
  ASSERT_TRUE(win->AddItem(ItemKind::Explicit, 0, 1));
  EXPECT_FALSE(win->AddItem(ItemKind::Explicit, 0, 1));
  EXPECT_EQ(Last(), 1);
  EXPECT_EQ(boxes, (std::vector<std::string>{kFull}));
}

// ---- duplicates ------------------------------------------------------------------------

TEST_F(Inventory, ADuplicateConfirmedInTheEditorOwnsCopiesOfEverything) {
  Build({{201}, {203}});
  std::snprintf(It(1).text[0], kItemTextSize, "cos(t)");
  std::snprintf(It(1).text[1], kItemTextSize, "sin(t)");
  // The editor opens on a copy that already owns copies of the per-item trees.
  bool treesCopied = false;
  testhooks::AnswerDialog("EQUA203", [&](DialogDriver& d) {
    treesCopied = true;
    // Each copied tree must be a different node with the same value: a shared node would have two
    // owners. The value 1 shows that it came from item 1. treesCopied starts false, so a dialog
    // that never opened also fails.
    for (ExprNode** a : TreeArrays()) treesCopied = treesCopied && a[2] && a[2] != a[1] && a[2]->value.re == 1;
    d.Click(1);
  });
  ASSERT_TRUE(win->DuplicateItem(1));
  EXPECT_TRUE(treesCopied);
  ASSERT_EQ(Last(), 2);
  EXPECT_STREQ(It(2).text[0], "cos(t)");
  EXPECT_NE(It(2).text[0], It(1).text[0]);
  // The name is copied but the mark is not, so the copy does not join the source's marked group.
  // Only the new item is drawn.
  EXPECT_STREQ(Inv().Names[2], "t1");
  EXPECT_EQ(Inv().Marks[2], 0);
  EXPECT_EQ(CountTextLabels(win->EquationLabelList), 3);
  EXPECT_EQ(win->addedDraws, (std::vector<int16_t>{2}));
}

// The copy has its record, label and trees before the editor opens. Cancelling must undo all of
// them, so that the parallel arrays still agree with the records.
TEST_F(Inventory, ACancelledDuplicateLeavesNothing) {
  Build({{201}, {203}});
  testhooks::AnswerDialog("EQUA203", [](DialogDriver& d) { d.Click(2); });
  EXPECT_FALSE(win->DuplicateItem(1));
  EXPECT_EQ(Last(), 1);
  ExpectEntriesFollowRecords();
}

// Room is checked before any copy is made or any editor opened, so each of the two ways to
// duplicate gives one box and leaves the last index at 1.
TEST_F(Inventory, DuplicatesOfAFullInventoryGiveError4) {
  ASSERT_TRUE(win->ResizeInventory(1, true));
  Build({{201}, {201}});
  EXPECT_FALSE(win->DuplicateItem(0));
  EXPECT_FALSE(win->DuplicateWithFrozenParameter(0));
  EXPECT_EQ(Last(), 1);
  EXPECT_EQ(boxes, (std::vector<std::string>{kFull, kFull}));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
}

// The value 2 is held in the copy, in aux[16] and in its tree. After A becomes 5, at x = 3 the
// copy still gives 2 * 3 = 6 while the source gives 5 * 3 = 15. The 24 passed below is the index
// of X, counting from A as 1.
TEST_F(Inventory, TheFrozenCopyHoldsTheValueAndSaysSo) {
  Build({{201}});
  std::snprintf(It(0).text[1], kItemTextSize, "A*x");
  CompileItem(*win, 0);
  win->Interp.SetVariable(1, 2);
  win->FrozenLetter = 1;
  ASSERT_TRUE(win->DuplicateWithFrozenParameter(0));
  ASSERT_EQ(Last(), 1);
  EXPECT_EQ(It(1).derivedOp, 180);
  EXPECT_EQ(It(1).sourceA, 0);
  EXPECT_EQ(It(1).aux[16], 2);
  win->Interp.SetVariable(1, 5);
  long double y = 0;
  ASSERT_TRUE(EvaluateTreeAt(win->Interp, It(1).tree[1], 24, 3, &y));
  EXPECT_EQ(y, 6);
  ASSERT_TRUE(EvaluateTreeAt(win->Interp, It(0).tree[1], 24, 3, &y));
  EXPECT_EQ(y, 15);
  const std::string label = NthTextLabel(win->EquationLabelList, 1)->text;
  EXPECT_NE(label.find(" @ a = "), std::string::npos) << label;
  EXPECT_EQ(win->inventoryNotices.back(), 1);
}

struct FrozenRow {
  int16_t sourceA;
  int16_t letter;
};

class FrozenRebuild : public Inventory, public ::testing::WithParamInterface<FrozenRow> {};

// When the source or letter cannot be used, the rebuild must return before it frees anything: the
// copy keeps the very node it had. Comparing pointers and not values shows that the tree was not
// replaced.
TEST_P(FrozenRebuild, AnInvalidSourceOrLetterLeavesTheTrees) {
  Build({{201}, {201}});
  It(1).derivedOp = 180;
  It(1).sourceA = GetParam().sourceA;
  It(1).opt36 = GetParam().letter;
  ExprNode* own = It(1).tree[1] = NewNumberNode(7);
  std::snprintf(It(0).text[1], kItemTextSize, "A");
  CompileItem(*win, 0);
  win->RebuildFrozenParameterCopy(1);
  EXPECT_EQ(It(1).tree[1], own);
}

// With two items, -1 and 2 lie outside the inventory, and 1 is the copy itself. Letter 0 lies
// before A, and 24 is X, the curve's own variable, which cannot be frozen.
INSTANTIATE_TEST_SUITE_P(Rows, FrozenRebuild,
                         ::testing::Values(FrozenRow{-1, 1}, FrozenRow{2, 1}, FrozenRow{1, 1}, FrozenRow{0, 0},
                                           FrozenRow{0, 24}));

// ---- the editor --------------------------------------------------------------------------

TEST_F(Inventory, AnOldItemConfirmedUnchangedIsNoChangeAndNoRepaint) {
  // For an existing item the return value means changed, not confirmed, so OK without an edit
  // gives false and neither draws nor marks the document. The dialog is still locked and released,
  // in that order.
  Build({{201}});
  std::snprintf(It(0).text[1], kItemTextSize, "x");
  win->Modified = 0;
  testhooks::AnswerDialog("EQUA201", [](DialogDriver& d) { d.Click(1); });
  EXPECT_FALSE(win->EditItem(0, false));
  EXPECT_EQ(win->allItemDraws, 0);
  EXPECT_TRUE(win->addedDraws.empty());
  EXPECT_TRUE(win->beforeRepaints.empty());
  EXPECT_EQ(win->Modified, 0);
  EXPECT_EQ(win->locks, (std::vector<bool>{false, true}));
}

// With the second argument true, OK is enough: the item is drawn, its dependants are rebuilt and
// the document is modified, though no text changed. Cancel gives false, which is how a duplicate's
// caller knows to remove the copy.
TEST_F(Inventory, ANewItemConfirmedUnchangedIsAccepted) {
  Build({{201}});
  std::snprintf(It(0).text[1], kItemTextSize, "x");
  testhooks::AnswerDialog("EQUA201", [](DialogDriver& d) { d.Click(1); });
  EXPECT_TRUE(win->EditItem(0, true));
  EXPECT_EQ(win->addedDraws, (std::vector<int16_t>{0}));
  EXPECT_EQ(win->Modified, 1);
  EXPECT_EQ(win->rebuilds, (std::vector<int>{0}));
  testhooks::AnswerDialog("EQUA201", [](DialogDriver& d) { d.Click(2); });
  EXPECT_FALSE(win->EditItem(0, true));
}

struct TemplateRow {
  uint16_t kind;
  const char* templ;
};

class EditorTemplate : public Inventory, public ::testing::WithParamInterface<TemplateRow> {};

// The entry starts at -1, no place remembered. The place is stored even though the dialog is
// cancelled, because where the user puts the window has nothing to do with accepting the edit.
TEST_P(EditorTemplate, OpensOnTheKindsTemplateAndRemembersItsPlace) {
  Build({{GetParam().kind}});
  int32_t* pos = win->EditorPositions[KindToIndex(GetParam().kind)];
  ASSERT_EQ(pos[0], -1);
  bool opened = false;
  testhooks::AnswerDialog(GetParam().templ, [&](DialogDriver& d) {
    opened = true;
    d.MoveTo(123, 77);
    d.Click(2);
  });
  win->EditItem(0, false);
  EXPECT_TRUE(opened);
  EXPECT_EQ(pos[0], 123);
  EXPECT_EQ(pos[1], 77);
}

// The template number does not follow from the kind: 209 opens EQUA309 and 226 opens EQUA208, so
// the choice needs a mapping and not just a number put into the name.
INSTANTIATE_TEST_SUITE_P(Kinds, EditorTemplate,
                         ::testing::Values(TemplateRow{201, "EQUA201"}, TemplateRow{209, "EQUA309"},
                                           TemplateRow{226, "EQUA208"}, TemplateRow{205, "EQUA205"}));

// The pairs at the borders matter most: 225 and 301 give 25 and 26, 325 and 401 give 50 and 51, so
// the groups neither overlap nor leave a gap.
TEST(KindToIndex, KindsGroupedByHundreds) {
  const std::pair<int, int> rows[] = {{201, 1}, {225, 25}, {301, 26}, {325, 50}, {401, 51}, {402, 52}};
  for (auto [kind, index] : rows) EXPECT_EQ(KindToIndex(kind), index) << kind;
}

// The polynomial flag sends the item to point editing before any dialog opens. Only the lock is
// recorded and no release, because that editing goes on after EditItem has returned.
TEST_F(Inventory, APolynomialGoesToPointEditingInsteadOfTheEditor) {
  Build({{213}});
  ASSERT_TRUE(It(0).polynomialFlag);
  EXPECT_TRUE(win->EditItem(0, false));
  EXPECT_EQ(win->lagrange, (std::vector<int16_t>{0}));
  EXPECT_NE(It(0).tree[1], nullptr);
  EXPECT_EQ(win->locks, (std::vector<bool>{false}));
}

// The open editor writes back to the item it was opened on. Any exchange, deletion or resize
// meanwhile could put another record there, so all six operations are refused, each with its own
// box, until the dialog closes.
TEST_F(Inventory, WhileTheEditorIsOpenNothingMovesOrIsAdded) {
  BuildStandard();
  std::snprintf(It(1).text[1], kItemTextSize, "x");
  const References before = Snapshot();
  const std::vector<int> tags = Tags();
  std::vector<bool> results;
  int boxesInside = 0;
  testhooks::AnswerDialog("EQUA201", [&](DialogDriver& d) {
    const int16_t list[] = {0};
    results.push_back(win->DeleteItems(list, 1));
    results.push_back(win->SwapItems(0, 1));
    results.push_back(win->AddItem(ItemKind::Explicit, 0, 1));
    results.push_back(win->DuplicateItem(1));
    results.push_back(win->DuplicateWithFrozenParameter(1));
    results.push_back(win->ResizeInventory(50, true));
    boxesInside = static_cast<int>(boxes.size());
    d.Type(212, "x^3");
    d.Click(1);
  });
  EXPECT_TRUE(win->EditItem(1, false));
  // The editor wrote into the item it was opened on.
  EXPECT_STREQ(It(1).text[1], "x^3");
  // The tag proves that the text went into the same item and not merely into the same index.
  EXPECT_EQ(It(1).aux[kTagAux], 1);
  EXPECT_NE(It(1).tree[1], nullptr);
  EXPECT_EQ(results, std::vector<bool>(6, false));
  EXPECT_EQ(boxesInside, 6);
  EXPECT_EQ(boxes, std::vector<std::string>(6, kBusy));
  EXPECT_EQ(Tags(), tags);
  EXPECT_EQ(Snapshot(), before);
  // The refused resize to 50 must leave the capacity alone as well.
  EXPECT_EQ(Inv().LastAllowedIndex, kDefaultLastAllowedIndex);
  // Closed, the operations work again.
  EXPECT_TRUE(win->SwapItems(0, 1));
  // The count of open dialogs is what holds the operations back; if it did not return to 0, the
  // inventory would stay locked for good.
  EXPECT_EQ(win->OpenItemDialogs, 0);
}

// ---- the refresh operations ---------------------------------------------------------------

TEST_F(Inventory, DrawAddedItemDrawsOnlyThatItem) {
  // The index -1 stands for no item and must draw nothing, so the list of drawn items is the same
  // after the second call.
  Build({{201}, {201}, {201}});
  MakeLayers();
  win->Modified = 0;
  win->DrawAddedItem(1);
  EXPECT_EQ(win->drawnItems, (std::vector<int16_t>{1}));
  EXPECT_EQ(win->Modified, 1);
  win->DrawAddedItem(-1);
  EXPECT_EQ(win->drawnItems, (std::vector<int16_t>{1}));
}

TEST_F(Inventory, InventoryEditedRepaintsEveryItem) {
  Build({{201}});
  MakeLayers();
  // Building the items and layers may already have drawn everything, so only the increase by one
  // is compared.
  const int before = win->allItemDraws;
  win->Modified = 0;
  win->InventoryEdited();
  EXPECT_EQ(win->allItemDraws, before + 1);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_EQ(win->inventoryNotices, (std::vector<int>{0}));
}

}  // namespace
