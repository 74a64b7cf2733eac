// The usage table, evaluated texts and their labels, the point list of the
// label dialogs, and the small routines the tools share.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/text_dialog.h"
#include "interp/expr_node.h"
#include "interp/plot_records.h"
#include "items/item_routines.h"
#include "items/item_text.h"
#include "items/tests/item_test_win.h"
#include "items/usage_table.h"
#include "platform/dialog_test_hooks.h"
#include "platform/gdi_objects.h"

namespace {

namespace K = ItemKind;
using namespace NodeCode;

// A window whose shading list the test sets.
class ShadeTestWin : public ItemTestWin {
 public:
  ShadeTestWin() : ItemTestWin(2) {}
  // Walks the vector by address, so after must point into shades, and replacing the vector ends
  // any walk in progress.
  const ShadeRecord* NextShade(const ShadeRecord* after) override {
    if (shades.empty()) return nullptr;
    if (!after) return &shades.front();
    const size_t next = static_cast<size_t>(after - shades.data()) + 1;
    return next < shades.size() ? &shades[next] : nullptr;
  }
  std::vector<ShadeRecord> shades;
};

// Gives each test a fresh window with a fixed client size and three text records. Message boxes
// are answered at once, so a refused formula cannot stop the run.
class EvalTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    win = std::make_unique<ShadeTestWin>();
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 301, 201);
    win->UpdateView();
    win->AllocEvalTexts(2);  // records 0..2
  }
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    if (win->GetHandle()) win->Destroy();
    // The window goes while the message box hook is still set; what its end leaves in the queue is
    // handled last.
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // Appends an item with its formula in text[1] and returns its index. Nothing is compiled; tests
  // that need trees call CompileItem.
  int Add(int16_t kind, const char* f1 = "") {
    PlotInventory& inv = *win->Inv;
    const int index = ++inv.LastUsedIndex;
    InitPlotItem(&inv.Items[index], kind, 3, 50);
    std::snprintf(inv.Items[index].text[1], kItemTextSize, "%s", f1);
    return index;
  }
  // Variables are indexed by distance from '@': A is 1, B is 2 and X is 24.
  void Set(char letter, long double v) { win->Interp.SetVariable(letter - '@', v); }
  std::string Format(const char* text, bool evaluatedFirst, int decimals) {
    char out[kLabelTextBufferSize];
    FormatEvalText(*win, text, out, sizeof out, evaluatedFirst, decimals);
    return out;
  }
  // A record of the formulas, each flagged, decimals 3, with names shown.
  EvalTextRecord Record(std::initializer_list<const char*> formulas, bool names = true) {
    EvalTextRecord r;
    InitEvalTextRecord(&r);
    // Cleared so that only the formulas passed in are flagged, none for an empty list.
    r.flags[0] = 0;
    int k = 0;
    for (const char* f : formulas) {
      std::snprintf(r.texts[k], kEvalTextSize, "%s", f);
      r.flags[k++] = 1;
    }
    r.flags[kEvalFlagExpressions] = names ? 1 : 0;
    return r;
  }
  // Stores the record as a new one; its link.
  int16_t Store(const EvalTextRecord& r) {
    // A link of -1 asks for a new record, and SetEvalText writes the link it was given here.
    int16_t link = -1;
    EXPECT_EQ(win->SetEvalText(r, &link, false), 0);
    return link;
  }
  std::string Shown(const TextLabel& label) {
    char out[kLabelTextBufferSize];
    win->LabelText(label, out, sizeof out);
    return out;
  }
  std::vector<int> MarkedCodes() {
    std::vector<int> codes;
    // Codes are collected in ascending order, so expected lists must be sorted too.
    for (int c = 0; c < kUsageTableSize; ++c)
      if (win->UsageTable[c]) codes.push_back(c);
    return codes;
  }

  std::unique_ptr<ShadeTestWin> win;
};

// ---- the usage table -----------------------------------------------------------------

TEST_F(EvalTextTest, CompiledItemsMarkTheirLetters) {
  // B has the code LetterAt + 2. C is checked as well, to show that a neighbouring letter stays
  // unmarked.
  const int b = Add(K::Explicit, "B*x");
  CompileItem(*win, b);
  EXPECT_EQ(win->UsageTable[LetterAt + 2], 1);
  EXPECT_EQ(win->UsageTable[LetterAt + 3], 0);
  EXPECT_EQ(win->UsageTable[LetterX], 1);
  // The letter A appears only in the function's name, yet it must count as used.
  const int join = Add(K::Explicit, "JOINA(x|0,1)");
  CompileItem(*win, join);
  EXPECT_EQ(win->UsageTable[LetterAt + 1], 1);
}

// One item with its option fields, and the codes expected in the table after marking. web goes
// into flag60.
struct OptionLetterCase {
  const char* name;
  uint16_t kind;
  int16_t opt24, opt36, opt38;
  uint8_t web;
  std::vector<int> marked;
};

// Option fields hold letter numbers that are added to LetterAt, which is 64. Options 3 and 4 mark
// C and D; -70 would give index -6, and 1000 would give 1064, and neither may be written.
TEST_F(EvalTextTest, OptionLettersMarkOnlyWithinTheTable) {
  const OptionLetterCase cases[] = {
      {"plane letters", K::Plane, 0, 3, 4, 0, {LetterAt + 3, LetterAt + 4}},
      {"plane letter far below", K::Plane, 0, 3, -70, 0, {LetterAt + 3}},
      {"web start letter", K::Explicit, 2, 0, 0, 1, {LetterAt + 2}},
      {"web start beyond the table", K::Explicit, 1000, 0, 0, 1, {}},
      {"integral letter beyond the alphabet", K::IndefiniteIntegral, 300, 0, 0, 0, {}},
  };
  for (const OptionLetterCase& c : cases) {
    // Each case starts with an empty inventory, so its item is at index 0 again.
    win->Inv->LastUsedIndex = -1;
    const int i = Add(c.kind);
    PlotItem& it = win->Item(i);
    it.opt24 = c.opt24;
    it.opt36 = c.opt36;
    it.opt38 = c.opt38;
    it.flag60 = c.web;
    // Clears the marks of the case before, which MarkedCodes would otherwise report too.
    std::memset(win->UsageTable, 0, sizeof win->UsageTable);
    const int16_t dimension = win->Dimension;
    MarkItemSymbols(*win, i);
    EXPECT_EQ(MarkedCodes(), c.marked) << c.name;
    EXPECT_EQ(win->Dimension, dimension) << c.name;  // the field after the table
    FreePlotItem(&it);
  }
}

// The size passed in is the limit: with 255 entries, codes 500 and 520 are skipped while their
// parent Plus is still marked. The Join node also marks the letter of its param, here 26 for Z.
TEST_F(EvalTextTest, ASmallTableIgnoresTheCodesBeyondIt) {
  // The inventory's duplicate marks in a table of 255 bytes.
  TreePtr tree(NewNode(Plus, NewCodeNode(500), NewCodeNode(520)));
  tree->child[2] = NewCodeNode(Join);
  tree->child[2]->param = 26;
  auto table = std::make_unique<uint8_t[]>(255);
  std::memset(table.get(), 0, 255);
  MarkTreeSymbols(tree.get(), table.get(), 255);
  EXPECT_EQ(table[Plus], 1);
  EXPECT_EQ(table[Join], 1);
  EXPECT_EQ(table[LetterAt + 26], 1);
  // An empty tree is allowed and marks nothing.
  MarkTreeSymbols(nullptr, table.get(), 255);
}

// A shading packs two letters into one number, the first times 9 and the second times 225. 5 + 9*3
// + 225*4 = 932 therefore stands for C and D with a remainder of 5, and 45 for E alone.
TEST_F(EvalTextTest, AllUsedSymbolsComeFromItemsLabelsAndShadings) {
  CompileItem(*win, Add(K::Explicit, "B*x"));
  win->UsageTable[LetterAt + 12] = 1;  // stale: nothing uses L any more
  // Shadings with letters C and D, then E alone.
  win->shades = {ShadeRecord{0, 65535, static_cast<int16_t>(5 + 9 * 3 + 225 * 4)},
                 ShadeRecord{0, 65535, static_cast<int16_t>(9 * 5)}};
  // An evaluated label whose formula 0 uses F; formula 1, not flagged, G;
  // the caption H is never marked.
  EvalTextRecord r = Record({"F"});
  std::strcpy(r.texts[1], "G");
  std::strcpy(r.texts[3], "~H~");
  r.flags[kEvalFlagName] = 1;
  auto* label = new TextLabel;
  label->evalLink = Store(r);
  win->EvalTextList = label;
  // A label linked beyond the records in use marks nothing.
  EvalTextRecord unused = Record({"K"});
  // Filled in directly and not through SetEvalText, so the record has content and a flag but does
  // not count as in use.
  std::memcpy(win->EvalTexts[2].texts, unused.texts, sizeof unused.texts);
  win->EvalTexts[2].flags[0] = 1;
  label->next = new TextLabel;
  label->next->evalLink = EvalLinkBase + 2;

  MarkAllUsedSymbols(*win);
  auto used = [&](char letter) { return win->UsageTable[letter] == 1; };
  for (char letter : {'B', 'C', 'D', 'E', 'F', 'X'}) EXPECT_TRUE(used(letter)) << letter;
  // A was never used, G is not flagged, H stands only in the caption, K belongs to the unused
  // record, and L must have lost its stale mark.
  for (char letter : {'A', 'G', 'H', 'K', 'L'}) EXPECT_FALSE(used(letter)) << letter;
}

// ---- evaluated texts ---------------------------------------------------------------------

TEST_F(EvalTextTest, FormatEvalTextShowsEveryEvaluatedPiece) {
  // A tilde switches between plain and evaluated text, and evaluatedFirst says which comes first.
  // In "X~~A" the plain piece in the middle is empty, so 2.0 and 1.5 run together. An evaluated
  // piece may also end with the text instead of a tilde, and one that does not compile or has no
  // value shows as "?".
  Set('X', 2);
  Set('A', 1.5L);
  struct Row {
    const char* text;
    bool evaluatedFirst;
    int decimals;
    const char* shown;
  };
  const Row rows[] = {
      {"x = ~X~, a = ~A", false, 3, "x = 2.000, a = 1.500"},
      {"A~ = a", true, 2, "1.50 = a"},
      {"~sqrt(-1)~", false, 3, "?"},
      {"~+~", false, 3, "?"},
      {"X~~A", true, 1, "2.01.5"},
      {"no formula", false, 3, "no formula"},
      {"A", true, 0, " 2"},  // width decimals + 2
  };
  for (const Row& r : rows) {
    // Formatting works on a copy, so the second check can tell whether the text was altered.
    std::string text = r.text;
    EXPECT_EQ(Format(text.data(), r.evaluatedFirst, r.decimals), r.shown) << r.text;
    EXPECT_EQ(text, r.text);
  }
}

TEST_F(EvalTextTest, EvaluatedLabelsShowNamesAndValues) {
  Set('A', 2);
  struct Row {
    const char* name;
    EvalTextRecord record;
    const char* shown;
  };
  EvalTextRecord dashed = Record({"A", "-A"});
  dashed.dash = 150;  // en dash
  EvalTextRecord caption = Record({"A"}, false);
  // The caption is itself a text with evaluated parts and takes its decimals from decimals[2]:
  // with A = 2 it gives "a = 2.0:", followed by the value with three decimals.
  std::strcpy(caption.texts[3], "a = ~A~:");
  caption.flags[kEvalFlagName] = 1;
  caption.decimals[2] = 1;
  EvalTextRecord skipsOne = Record({"A", "B", "2*A"});
  // The middle formula is switched off, to show that the third still follows the first without a
  // gap.
  skipsOne.flags[1] = 0;
  const Row rows[] = {
      {"two values", Record({"A", "-A"}), "(A,-A) = (2.000,-2.000)"},
      {"one value", Record({"A"}), "A = 2.000"},
      {"values only", Record({"A", "-A"}, false), "(2.000,-2.000)"},
      {"dash in the names only", dashed, "(A,\xE2\x80\x93" "A) = (2.000,-2.000)"},
      {"caption with the third decimals", caption, "a = 2.0: 2.000"},
      {"unflagged formula left out", skipsOne, "(A,2*A) = (2.000,4.000)"},
  };
  for (const Row& r : rows) {
    // Allocating again empties the records, so each row is stored as record 0 and gets the link
    // EvalLinkBase.
    win->AllocEvalTexts(2);
    TextLabel label;
    std::strcpy(label.text, "own");
    label.evalLink = Store(r.record);
    EXPECT_EQ(label.evalLink, EvalLinkBase) << r.name;
    EXPECT_EQ(Shown(label), r.shown) << r.name;
  }
}

// SetEvalText returns 0 on success, the compiler's code for a bad formula, -12 when there is no
// formula and 4 when the records are full. With true as its last argument it only checks.
TEST_F(EvalTextTest, RecordsAreStoredCheckedAndRefused) {
  EvalTextRecord r = Record({"A+1"});
  r.reserved[3] = 77;
  const int16_t link = Store(r);
  EvalTextRecord back;
  ASSERT_TRUE(win->GetEvalText(&back, link));
  EXPECT_STREQ(back.texts[0], "A+1");
  EXPECT_EQ(back.count, 1);
  EXPECT_EQ(back.flags[kEvalFlagExpressions], 1);
  // EvalTextCurrent is the index of the last record in use, not a count, so one stored record
  // gives 0.
  EXPECT_EQ(win->EvalTextCurrent, 0);
  // Storing again under the same link keeps the record's place.
  int16_t again = link;
  EXPECT_EQ(win->SetEvalText(Record({"A", "B"}), &again, false), 0);
  EXPECT_EQ(again, link);
  ASSERT_TRUE(win->GetEvalText(&back, link));
  EXPECT_EQ(back.count, 2);

  // The expected code is taken from the compiler itself, so the test does not depend on its
  // number.
  const int plusCode = win->Interp.CompileExpression("+");
  ASSERT_GT(plusCode, 0);
  EvalTextRecord bad = Record({"A", "+"});
  int16_t none = -1;
  EXPECT_EQ(win->SetEvalText(bad, &none, true), plusCode);
  EvalTextRecord empty;
  InitEvalTextRecord(&empty);
  empty.texts[0][0] = 0;
  empty.flags[0] = 0;
  EXPECT_EQ(win->SetEvalText(empty, &none, true), -12);
  bad.flags[1] = 0;  // an unflagged text is not compiled
  EXPECT_EQ(win->SetEvalText(bad, &none, true), 0);
  EXPECT_EQ(none, -1);
  EXPECT_EQ(win->EvalTextCurrent, 0);  // checking stores nothing

  // These two fill records 1 and 2, the last of the three. The next store must fail and leave both
  // the link and EvalTextCurrent alone.
  Store(r);
  Store(r);
  int16_t full = -1;
  EXPECT_EQ(win->SetEvalText(r, &full, false), 4);
  EXPECT_EQ(full, -1);
  EXPECT_EQ(win->EvalTextCurrent, 2);
}

// Only record 0 is in use. The links tried lie far beyond the records, on one allocated but
// unused, just below the base, and at -1 for no record.
TEST_F(EvalTextTest, LinksToNoRecordInUseShowTheLabelsOwnText) {
  Store(Record({"A"}));
  TextLabel label;
  std::strcpy(label.text, "own");
  EvalTextRecord r;
  for (int link : {EvalLinkBase + 40, EvalLinkBase + 1, EvalLinkBase - 1, -1}) {
    label.evalLink = static_cast<int16_t>(link);
    EXPECT_EQ(Shown(label), "own") << link;
    EXPECT_FALSE(win->GetEvalText(&r, link)) << link;
  }
  // Storing through such a link gives the label a record of its own.
  int16_t link = EvalLinkBase + 40;
  EXPECT_EQ(win->SetEvalText(Record({"A"}), &link, false), 0);
  // The useless link is replaced by one to the next free record, which is record 1.
  EXPECT_EQ(link, EvalLinkBase + 1);
}

// Compares bitmaps: an evaluated label must look just like a plain one holding the finished text.
// Its own text "X" must not show.
TEST_F(EvalTextTest, AnEvaluatedLabelPaintsAsItsShownText) {
  auto label = [&](const char* text, int16_t link) {
    auto* l = new TextLabel;
    std::strcpy(l->text, text);
    l->x = -1;
    l->y = 1;
    l->colour = RGB(200, 0, 0);
    l->font = win->FontTable.Fonts[4];
    l->style = 12;
    l->transparent = 1;
    l->evalLink = link;
    return l;
  };
  auto draw = [&](TextLabel* l) {
    TBitmap bmp(win->ClientWidth, win->ClientHeight);
    // The same white ground for all bitmaps, so that only the label can make them differ.
    bmp.Fill(RGB(255, 255, 255));
    TMemoryDC dc(bmp);
    win->DrawTextLabels(dc, l, false, false, 0, -1);
    return bmp;
  };
  std::unique_ptr<TextLabel> evaluated(label("X", Store(Record({"A"}))));
  std::unique_ptr<TextLabel> two(label("A = 2.000", -1));
  std::unique_ptr<TextLabel> three(label("A = 3.000", -1));
  Set('A', 2);
  const TBitmap atTwo = draw(evaluated.get());
  EXPECT_TRUE(atTwo == draw(two.get()));
  EXPECT_FALSE(atTwo == draw(three.get()));
  // Only the variable changes and the record is not stored again, so the value must be worked out
  // at each painting.
  Set('A', 3);
  EXPECT_TRUE(draw(evaluated.get()) == draw(three.get()));
}

// Makes a label through the dialog, then clicks on it and edits the same record. Answers are
// registered before MouseText, because that call opens the dialog and runs it to its end.
TEST_F(EvalTextTest, TheMouseMakesAndEditsAnEvaluatedLabel) {
  Set('A', 2);
  win->MouseMode = 129;
  testhooks::AnswerDialog("NEWTEXT1", [](testhooks::DialogDriver& d) {
    d.Type(211, "A");
    d.Type(220, "-A");
    // A click toggles a box, so only those not yet checked are clicked.
    for (int id : {273, 274, 277})
      if (!d.IsChecked(id)) d.Click(id);
    // Two decimals for the second value alone, hence 2.000 beside -2.00.
    d.Type(224, "2");
    d.Click(1);
  });
  win->MouseText(TPoint(40, 40));
  ASSERT_NE(win->EvalTextList, nullptr);
  TextLabel& label = *win->EvalTextList;
  EXPECT_EQ(label.evalLink, EvalLinkBase);
  EXPECT_EQ(Shown(label), "(A,-A) = (2.000,-2.00)");

  // Drawn once, the label is found again; the dialog shows its record, and
  // a formula that does not compile keeps it open with the compiler's message.
  TBitmap bmp(win->ClientWidth, win->ClientHeight);
  TMemoryDC dc(bmp);
  win->DrawTextLabels(dc, win->EvalTextList, false, false, 0, -1);
  std::vector<std::string> boxes;
  testhooks::SetMessageBoxHook([&](const char* text, const char*, unsigned) {
    boxes.push_back(text);
    return 1;
  });
  std::string shownFormula;
  bool keptOpen = false;
  testhooks::AnswerDialog("NEWTEXT1", [&](testhooks::DialogDriver& d) {
    shownFormula = d.Text(220);
    d.Type(220, "A+");
    d.Click(1);
    keptOpen = d.IsOpen();
    // If the dialog had closed on the bad formula there would be no controls left to type into;
    // the check after the call then reports it.
    if (keptOpen) {
      d.Type(220, "3*A");
      d.Click(1);
    }
  });
  win->MouseText(TPoint(45, 45));
  EXPECT_EQ(shownFormula, "-A");
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(win->EvalTextCurrent, 0);  // the same record
  EXPECT_EQ(Shown(*win->EvalTextList), "(A,3*A) = (2.000,6.00)");
  // The hook above refers to boxes, a local of this test. It is replaced before boxes goes,
  // because TearDown still runs with a hook set.
  testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
}

// ---- the point items of the label dialogs --------------------------------------------------

TEST_F(EvalTextTest, PointItemsFillTheLabelDialogsList) {
  win->HasLinkTargets = 1;
  Add(K::Explicit, "x");
  const int p = Add(K::Point);
  std::strcpy(win->Inv->Names[p], "Z");  // the list keeps inventory order, not sorted
  Add(K::Parametric);
  const int named = Add(K::SpacePoint);
  std::strcpy(win->Inv->Names[named], "P");
  win->Item(named).kind = K::SpacePoint;
  // Has no name, so the list shows its coordinates instead.
  const int last = Add(K::Point);
  std::strcpy(win->Item(last).text[0], "3");
  std::strcpy(win->Item(last).text[1], "4");

  std::vector<std::string> entries;
  int selected = -2;
  testhooks::AnswerDialog("NEWTEXT", [&](testhooks::DialogDriver& d) {
    entries = d.Items(299);
    selected = d.Selection(299);
    d.Click(2);
  });
  TextLabel label;
  // Item 3 is the second point, so entry 1 must come up selected.
  label.anchor = static_cast<int16_t>(named);
  TTextDlg dlg(win.get(), "NEWTEXT", &label, false, nullptr);
  dlg.Execute();
  EXPECT_EQ(entries, (std::vector<std::string>{"Z", "P", "(x,y) = (3,4)"}));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(win->LinkTargets[0], p);
  EXPECT_EQ(win->LinkTargets[1], named);
  EXPECT_EQ(win->LinkTargets[2], last);

  // Tying the label to the third entry ties it to that item.
  testhooks::AnswerDialog("NEWTEXT", [&](testhooks::DialogDriver& d) {
    d.Type(211, "q");
    d.Click(253);
    // Entry 2 is item 4; the label must store the item's index, not the list position.
    d.Select(299, 2);
    d.Click(1);
  });
  TTextDlg tie(win.get(), "NEWTEXT", &label, false, nullptr);
  EXPECT_EQ(tie.Execute(), IDOK);
  EXPECT_EQ(label.anchor, last);
}

TEST_F(EvalTextTest, ThePointListHoldsAtMostItsTargets) {
  // One point more than LinkTargets can hold, so the last must be left out rather than written
  // past the array.
  ASSERT_TRUE(win->ResizeInventory(kLinkTargetCount + 1, false));
  for (int i = 0; i <= kLinkTargetCount; ++i) {
    PlotItem& it = win->Item(i);
    it.kind = K::Point;
    it.derivedOp = 0;
  }
  win->Inv->LastUsedIndex = kLinkTargetCount;
  EXPECT_EQ(win->ListPointItems(nullptr, -1), kLinkTargetCount);
  EXPECT_EQ(win->LinkTargets[kLinkTargetCount - 1], kLinkTargetCount - 1);
  // The items were filled in by hand and only in part, so they are taken out of use before the
  // window is destroyed.
  win->Inv->LastUsedIndex = -1;
}

// ---- small routines -------------------------------------------------------------------------

TEST_F(EvalTextTest, RiemannOptionsPackAndChooseTheFirstSum) {
  // Bits 0 to 5 of the mask are the sums, and first is the lowest one set, counted from 1, or 0
  // for none. 10 has bits 1 and 3, giving 2; 32 | 64 gives 6; 64 alone is no sum and gives 0, but
  // must survive packing.
  struct Row {
    int32_t mask;
    int first;
  };
  for (const Row& r : {Row{10, 2}, Row{0, 0}, Row{64, 0}, Row{32 | 64, 6}, Row{1, 1}}) {
    UnpackRiemannFlags(*win, r.mask);
    EXPECT_EQ(win->FirstRiemannSum, r.first) << r.mask;
    EXPECT_EQ(PackRiemannFlags(*win), r.mask);
  }
  std::memset(win->RiemannOptions, 0, sizeof win->RiemannOptions);
  win->RiemannOptions[0] = 1;  // left
  win->RiemannOptions[3] = 1;  // trapezoid
  // Options 0 and 3 are bits 1 and 8.
  EXPECT_EQ(PackRiemannFlags(*win), 9);
}

TEST_F(EvalTextTest, SurfaceOfRevolutionLoadsItsParameterRanges) {
  const int i = Add(K::Revolution);
  PlotItem& it = win->Item(i);
  it.flag56 = 1;
  // Two letter numbers in one value, the high one times 100: 201 is 2 and 1, and 2403 is 24 and 3.
  // The low letter starts at the lower end of its range and the high letter at the upper end.
  it.aux[3] = 201;  // B high, A low
  it.aux[4] = 2403;  // X high (skipped), C low
  it.aux[6] = 0;
  it.aux[7] = 1;
  it.aux[9] = -2;
  it.aux[10] = 5;
  // D belongs to no range, so its value must come through unchanged.
  Set('D', 7);
  LoadItemParameterRanges(*win, i);
  const Interpreter& in = win->Interp;
  struct Row {
    char letter;
    long double value, low, high;
  };
  for (const Row& r : {Row{'A', 0, 0, 1}, Row{'B', 1, 0, 1}, Row{'C', -2, -2, 5}}) {
    EXPECT_EQ(in.VariableTable[r.letter - '@'].re, r.value) << r.letter;
    EXPECT_EQ(in.ParameterLowBounds[r.letter - '@'].re, r.low) << r.letter;
    EXPECT_EQ(in.ParameterHighBounds[r.letter - '@'].re, r.high) << r.letter;
  }
  // X is passed over as a parameter, so it does not receive the upper end, 5.
  EXPECT_EQ(in.VariableTable['X' - '@'].re, 0);
  EXPECT_EQ(in.VariableTable['D' - '@'].re, 7);

  // A value outside the range, so the check below shows that ResetItemRange really replaces it
  // with rangeLo[0].
  it.tableFrom = 9;
  it.rangeLo[0] = -3;
  it.rangeHi[0] = 4;
  ResetItemRange(*win, i);
  EXPECT_EQ(it.tableFrom, -3);
  EXPECT_EQ(it.tableTo, 4);
}

}  // namespace
