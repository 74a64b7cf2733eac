// The reflection, rotation and translation dialogs on a 2D window: the
// copies they make, of which items, and "desfazer" for the last one.
#include <gtest/gtest.h>

#include <vector>

#include "items/inventory.h"
#include "win2d/tests/tool_dialog_fixture.h"
#include "win2d/transform_dlgs.h"

namespace {

// Each test opens a dialog through the window's own pointer, presses its controls and reads the
// result from the inventory. Button 91 appends copies, so Last() grows by what was made; each
// copy's derivedOp gives the transform and its sourceA the item it came from. Button 98 undoes,
// and is enabled only in the dialog whose work stands last in the inventory.
class TransformDlgTest : public ToolDialogTest {
 protected:
  testhooks::DialogDriver OpenReflect() { return Open(new TReflDlg(Win()), Win().ReflectionDialog); }
  testhooks::DialogDriver OpenRotate() { return Open(new TRotaDlg(Win()), Win().RotationDialog); }
  testhooks::DialogDriver OpenTranslate() { return Open(new TTranDlg(Win()), Win().TranslationDialog); }
  int Last() const { return windows.back()->Inv->LastUsedIndex; }
  int16_t Code(int i) { return Win().Item(i).derivedOp; }
  int16_t Source(int i) { return Win().Item(i).sourceA; }
};

TEST_F(TransformDlgTest, ReflectingInTheYAxisMakesOneCopy) {
  const int f = Explicit("x^2+x");
  auto d = OpenReflect();
  EXPECT_EQ(d.Caption(), "refletir");
  EXPECT_EQ(d.Text(211), "1.0");
  EXPECT_TRUE(d.IsChecked(251));
  EXPECT_FALSE(d.IsVisible(272));
  EXPECT_FALSE(d.IsEnabled(98));
  d.Click(252);
  d.Click(91);
  ASSERT_EQ(Last(), f + 1);
  EXPECT_EQ(Code(f + 1), 102);
  EXPECT_EQ(Source(f + 1), f);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(d.IsEnabled(98));
}

// A marked choice brings all marked items with it, an unmarked one comes alone. With 0, 2 and 3
// marked, choosing 2 copies all three, while choosing 1 copies only 1.
struct GroupCase {
  const char* name;
  std::vector<int> marked;
  int chosen;
  std::vector<int> sources;
};

class GroupTest : public TransformDlgTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupTest, TheChosenItemBringsItsGroupInListOrder) {
  const GroupCase& c = GetParam();
  for (int k = 0; k < 4; ++k) Explicit("x+" + std::to_string(k));
  for (int i : c.marked) Win().Inv->Marks[i] = 1;
  auto d = OpenTranslate();
  d.Select(295, c.chosen);
  d.Click(91);
  std::vector<int> sources;
  // The originals take indices 0 to 3, so the copies start at 4; three sources give copies 4, 5
  // and 6.
  for (int i = 4; i <= Last(); ++i) {
    EXPECT_EQ(Code(i), 110);
    sources.push_back(Source(i));
  }
  EXPECT_EQ(sources, c.sources);
}

INSTANTIATE_TEST_SUITE_P(Marks, GroupTest,
                         ::testing::Values(GroupCase{"markedChosen", {0, 2, 3}, 2, {0, 2, 3}},
                                           GroupCase{"unmarkedChosen", {0, 2, 3}, 1, {1}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransformDlgTest, AHalfTurnIgnoresTheAngleText) {
  const int f = Explicit("x^2");
  auto d = OpenRotate();
  EXPECT_EQ(d.Text(211), "pi/3");
  EXPECT_TRUE(d.IsChecked(251));
  d.Type(211, "garbage");
  d.Click(91);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(Last(), f + 1);
  EXPECT_EQ(Code(f + 1), 105);
  // The angle edit keeps what was typed.
  EXPECT_EQ(d.Text(211), "garbage");
  // This choice does read the angle, so the unfinished text is refused with one box and nothing is
  // added.
  d.Click(252);
  d.Type(211, "1+");
  d.Click(91);
  EXPECT_EQ(Last(), f + 1);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(TransformDlgTest, UndoBelongsToTheDialogThatMadeTheLastCopy) {
  const int f = Explicit("x^2");
  auto t = OpenTranslate();
  auto r = OpenReflect();
  t.Click(91);
  EXPECT_TRUE(t.IsEnabled(98));
  EXPECT_FALSE(r.IsEnabled(98));
  r.Click(91);
  EXPECT_FALSE(t.IsEnabled(98));
  EXPECT_TRUE(r.IsEnabled(98));
  // A stale press in the translation dialog deletes nothing.
  static_cast<TTranDlg*>(Win().TranslationDialog)->CmUndo();
  EXPECT_EQ(Last(), f + 2);
  // With the reflection removed, the translated copy at f + 1 is last again, so undo passes back
  // to the translation dialog.
  r.Click(98);
  EXPECT_EQ(Last(), f + 1);
  EXPECT_EQ(Code(f + 1), 110);
  EXPECT_TRUE(t.IsEnabled(98));
  EXPECT_FALSE(r.IsEnabled(98));
}

TEST_F(TransformDlgTest, UndoGreysWhenATypedItemComesLast) {
  Explicit("x^2");
  auto r = OpenReflect();
  r.Click(91);
  ASSERT_TRUE(r.IsEnabled(98));
  Explicit("x");
  Win().InventoryEdited();
  EXPECT_FALSE(r.IsEnabled(98));
  static_cast<TReflDlg*>(Win().ReflectionDialog)->CmUndo();
  // Source 0, copy 1, typed item 2: the direct call removed nothing, although the dialog's own
  // copy still exists below the typed item.
  EXPECT_EQ(Last(), 2);
}

TEST_F(TransformDlgTest, UndoWhileAnItemIsEditedShowsTheRefusal) {
  Explicit("x^2");
  auto r = OpenReflect();
  r.Click(91);
  // A nonzero count makes the window refuse the deletion. It is set back to 0 before the results
  // are read.
  Win().OpenItemDialogs = 1;
  r.Click(98);
  Win().OpenItemDialogs = 0;
  EXPECT_EQ(Last(), 1);
  EXPECT_TRUE(BoxSaid("edição em progresso"));
}

TEST_F(TransformDlgTest, AFullInventoryStopsTheReflection) {
  Explicit("x^2");
  // Lowering the limit to the last used index makes the inventory full without filling it.
  Win().Inv->LastAllowedIndex = Win().Inv->LastUsedIndex;
  auto r = OpenReflect();
  r.Click(91);
  EXPECT_EQ(Last(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(BoxSaid("não há mais espaço"));
}

TEST_F(TransformDlgTest, TheAxesBoxShowsOnlyForALineAndKeepsItsState) {
  const int f = Explicit("x^2");
  auto r = OpenReflect();
  r.Click(254);
  EXPECT_TRUE(r.IsVisible(272));
  // The box is ticked while visible, hidden by choice 252 and shown again by 254. The tick
  // survives, so button 91 adds two items: the copy with 104 and its companion with 120.
  r.Click(272);
  r.Click(252);
  EXPECT_FALSE(r.IsVisible(272));
  EXPECT_TRUE(r.IsChecked(272));
  r.Click(254);
  r.Click(91);
  ASSERT_EQ(Last(), f + 2);
  EXPECT_EQ(Code(f + 1), 104);
  EXPECT_EQ(Code(f + 2), 120);
  // Undo is offered although the last item is the companion and not the copy itself.
  EXPECT_TRUE(r.IsEnabled(98));
}

TEST_F(TransformDlgTest, TheTranslationOfA2DWindowHasTwoComponents) {
  Explicit("x^2");
  auto t = OpenTranslate();
  EXPECT_EQ(t.Caption(), "trasladar por [a,b]");
  EXPECT_FALSE(t.IsVisible(233));
  EXPECT_FALSE(t.IsVisible(213));
  EXPECT_TRUE(t.IsVisible(212));
  EXPECT_EQ(t.Text(211), "1.0");
  EXPECT_EQ(t.Text(212), "2.0");
}

}  // namespace
