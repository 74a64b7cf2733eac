// The 2D window's Riemann tool as a user meets it: the two commands share
// one dialog, a document keeps it (and refuses a state it cannot hold),
// its sums follow a parameter while it is shown, and its strips are drawn
// over the graph on the window's top layer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "items/usage_table.h"
#include "platform/dialog_test_hooks.h"
#include "win2d/riemann_dlg.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Where the settings words start in a document.
constexpr size_t kSettingsWords = 1102;
// Settings are 16-bit words, so word k lies 2k bytes past the start: word 54 is at 1102 + 108 =
// 1210 and word 56 at 1214.
size_t Word(int k) { return kSettingsWords + 2 * static_cast<size_t>(k); }
// The low byte comes first, and the cast to int16_t restores the sign: bytes FF FF read as -1, the
// value the tests expect for an unused item word.
int Get16(const Bytes& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
// The inverse of Get16. Masking after the shift keeps negative values intact: -2 is stored as FE
// FF and reads back as -2.
void Put16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

class RiemannToolTest : public Plot2Test {
 protected:
  // The base teardown runs first, so a settings file written while it closes the windows is
  // removed as well and cannot reach the next test. Removing a file that is not there is no error.
  void TearDown() override {
    Plot2Test::TearDown();
    std::filesystem::remove(std::string(WindowsDirectory) + "kv2.ini");
  }
  // A window on the view -5..5 that prints five decimals.
  TPlot2Win& MakeView(const std::string& doc = "") {
    TPlot2Win& w = Make(doc);
    // A window opened from a document keeps the view that came with it; the extents are set for a
    // new window alone.
    if (doc.empty()) w.SetViewExtents(0, 0, 5, 5, true);
    // The expected texts depend on this setting: a sum of 1 has to read "1.00000".
    w.Decimals = 5;
    w.FieldWidth = 1;
    return w;
  }
  // Hidden dialogs are listed too, which is why a document saved with its dialog hidden still
  // gives one entry after reopening.
  std::vector<TDialog*> Riemanns() { return testhooks::OpenDialogs("RIEM"); }
  // Null while the window has no such dialog, as after a refused document.
  TRiemDlg* Dialog() { return Win().Riemann(); }
  // Types the two limits and the number of subintervals, then presses the button that computes.
  // Choices such as which sums to show must be clicked beforehand, since this call already
  // produces the results.
  void Enter(testhooks::DialogDriver& d, const char* a, const char* b, const char* n) {
    d.Type(211, a);
    d.Type(212, b);
    d.Type(213, n);
    d.Click(761);
  }
  // 0: y = x^2, 1: a polar curve, 2: y = x, 3: y = x + 1, 4: a point.
  void FiveItems() {
    // The order fixes the item numbers used by the saved words and the damaged cases. Items 1 and
    // 4 are there because the dialog cannot list them, so list rows and item numbers do not
    // coincide.
    AddItem(ItemKind::Explicit, {{1, "x^2"}});
    AddItem(ItemKind::Polar, {{2, "2"}, {6, "0;6.3"}});
    AddItem(ItemKind::Explicit, {{1, "x"}});
    AddItem(ItemKind::Explicit, {{1, "x+1"}});
    AddItem(ItemKind::Point, {{0, "1"}, {1, "1"}});
    Win().InventoryChanged(1);
  }
  // The dialog in mode 2 on items 0 and 3, shown or hidden.
  void DifferenceOnZeroAndThree(bool shown) {
    ASSERT_TRUE(testhooks::SendCommand(&Win(), 722));
    TRiemDlg* d = Dialog();
    ASSERT_NE(d, nullptr);
    // The item number is turned into a list row first. The selection is set from code, and the
    // handler is then called directly in place of a user's pick, so that SecondItem follows the
    // list.
    d->SecondCombo->SetSelIndex(d->SecondComboIndexOfItem(3));
    d->SecondSelectionChanged();
    d->Combo->SetSelIndex(d->ComboIndexOfItem(0));
    d->SelectionChanged();
    // Button 2 hides the dialog but keeps it and its selections alive, so a later save can still
    // record them.
    if (!shown) testhooks::DialogDriver(d).Click(2);
  }
  // Points the window at a file in the test's directory and writes it there. The path is returned
  // even when writing fails, as the failure is recorded without leaving the function.
  std::string Save(const std::string& name) {
    const std::string file = Path(name);
    CopyBounded(Win().FileData->FileName, file.c_str());
    EXPECT_TRUE(Win().WriteDocument());
    return file;
  }
  // Binary mode keeps byte offsets exact; newline translation could shift the words that Word()
  // locates.
  static Bytes ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteAll(const std::string& file, const Bytes& b) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before anything loads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
  }
};

struct CommandPair {
  const char* name;
  int first, second;
  // The caption and secondList describe the dialog after the second command, whatever the first
  // one set.
  const char* caption;
  bool secondList;
};

class TwoCommandsOneDialog : public RiemannToolTest, public ::testing::WithParamInterface<CommandPair> {};

TEST_P(TwoCommandsOneDialog, TheLastSetsTheMode) {
  const CommandPair& c = GetParam();
  TPlot2Win& w = MakeView();
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  AddItem(ItemKind::Explicit, {{1, "x"}});
  w.InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, c.first));
  // Closed in between: the second command shows the same dialog again.
  testhooks::DialogDriver(Riemanns().at(0)).Click(2);
  ASSERT_TRUE(testhooks::SendCommand(&w, c.second));
  // Still one dialog after two commands: the second reuses the hidden one and does not create
  // another.
  ASSERT_EQ(Riemanns().size(), 1u);
  testhooks::DialogDriver d(Riemanns()[0]);
  EXPECT_TRUE(Riemanns()[0]->IsWindowVisible());
  EXPECT_EQ(d.Caption(), c.caption);
  // Control 296 belongs to the second item's list, which is visible in mode 2 and hidden in mode
  // 1.
  EXPECT_EQ(d.IsVisible(296), c.secondList);
  EXPECT_EQ(Dialog()->DialogHidden, 0);
  EXPECT_EQ(Dialog()->Mode, c.secondList ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, TwoCommandsOneDialog,
                         ::testing::Values(CommandPair{"OneThenDifference", 721, 722, "integração f - g", true},
                                           CommandPair{"DifferenceThenOne", 722, 721, "integração", false},
                                           CommandPair{"OneTwice", 721, 721, "integração", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- documents --------------------------------------------------------------------------------

struct SavedState {
  const char* name;
  bool difference;
  bool shown;
  // The first two words are the item numbers, with -1 for the second in mode 1. The third is the
  // mode, plus 4 when the dialog is shown: a shown difference gives 2 + 4 = 6, a hidden one 2, a
  // shown single item 1 + 4 = 5 and a hidden one 1.
  int words[3];  // 54, 55, 56 as written
};

class RiemannInDocuments : public RiemannToolTest, public ::testing::WithParamInterface<SavedState> {};

// Goes through a whole cycle: set the dialog up, save, close everything, reopen and save again.
// The raw words are checked as well as the dialog, so a writer and a reader that agree on a wrong
// layout would still fail.
TEST_P(RiemannInDocuments, ReopensAsItWasLeft) {
  const SavedState& c = GetParam();
  MakeView();
  FiveItems();
  if (c.difference) {
    DifferenceOnZeroAndThree(c.shown);
  } else {
    ASSERT_TRUE(testhooks::SendCommand(&Win(), 721));
    Dialog()->Combo->SetSelIndex(Dialog()->ComboIndexOfItem(3));
    Dialog()->SelectionChanged();
    if (!c.shown) testhooks::DialogDriver(Dialog()).Click(2);
  }
  const std::string file = Save("riemann.kv2");
  const Bytes b = ReadAll(file);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Get16(b, Word(54 + k)), c.words[k]) << 54 + k;
  // The old windows and their dialogs must be gone before reopening, or the count of one below
  // could be met by a leftover dialog. Pumping messages lets pending destruction finish.
  for (auto& w : windows) w->Destroy();
  windows.clear();
  testhooks::ProcessMessages();
  ASSERT_TRUE(Riemanns().empty());

  MakeView(file);
  ASSERT_EQ(Win().Inv->LastUsedIndex, 4);
  ASSERT_EQ(Riemanns().size(), 1u);
  TRiemDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Mode, c.difference ? 2 : 1);
  EXPECT_EQ(d->IsWindowVisible(), c.shown);
  EXPECT_EQ(d->DialogHidden, c.shown ? 0 : 1);
  EXPECT_EQ(d->SelectedItem, c.difference ? 0 : 3);
  // In mode 1 the second word was saved as -1, so there is no second item to compare.
  if (c.difference) EXPECT_EQ(d->SecondItem, 3);
  testhooks::DialogDriver driver(d);
  EXPECT_EQ(driver.Caption(), c.difference ? "integração f - g" : "integração");
  EXPECT_TRUE(boxes.empty());
  // Saved again, the same words.
  const Bytes again = ReadAll(Save("again.kv2"));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Get16(again, Word(54 + k)), c.words[k]) << 54 + k;
}

INSTANTIATE_TEST_SUITE_P(States, RiemannInDocuments,
                         ::testing::Values(SavedState{"ShownDifference", true, true, {0, 3, 6}},
                                           SavedState{"HiddenDifference", true, false, {0, 3, 2}},
                                           SavedState{"ShownOne", false, true, {3, -1, 5}},
                                           SavedState{"HiddenOne", false, false, {3, -1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiemannToolTest, WithoutTheDialogADocumentSavesNoState) {
  MakeView();
  FiveItems();
  const Bytes b = ReadAll(Save("none.kv2"));
  EXPECT_EQ(Get16(b, Word(54)), -1);
  EXPECT_EQ(Get16(b, Word(55)), -1);
  // Code 0 stands for no dialog at all; a hidden dialog would have left 1 or 2 here. Reopening
  // such a document must therefore create none.
  EXPECT_EQ(Get16(b, Word(56)), 0);
  MakeView(Path("none.kv2"));
  EXPECT_TRUE(Riemanns().empty());
}

struct DamagedState {
  const char* name;
  int first, second, code;
};

class DamagedRiemannState : public RiemannToolTest, public ::testing::WithParamInterface<DamagedState> {};

// The state is read against the items the document brings: a mode no
// writer makes, or an item the dialog could not list, refuses the whole
// document and leaves the window as it was.
TEST_P(DamagedRiemannState, RefusesTheDocument) {
  const DamagedState& c = GetParam();
  MakeView();
  FiveItems();
  DifferenceOnZeroAndThree(true);
  // Starts from a valid file and changes three words, so a refusal can come from those words
  // alone.
  Bytes b = ReadAll(Save("good.kv2"));
  // Confirms that the offsets hit the right place before they are overwritten: a shown difference
  // is code 6.
  ASSERT_EQ(Get16(b, Word(56)), 6);
  Put16(b, Word(54), c.first);
  Put16(b, Word(55), c.second);
  Put16(b, Word(56), c.code);
  WriteAll(Path("bad.kv2"), b);

  TPlot2Win& w = MakeView();
  AddItem(ItemKind::Explicit, {{1, "x^3"}});
  w.InventoryChanged(1);
  // The window that wrote the good file may still have its dialog open, so the count is compared
  // with this one and not with zero.
  const size_t dialogsBefore = Riemanns().size();
  CopyBounded(w.FileData->FileName, Path("bad.kv2").c_str());
  // Each kind of damage gives the same code, 6. The checks that follow show that the window's
  // single item x^3 survived and that no dialog was created on the way to the refusal.
  EXPECT_EQ(w.LoadDocument(), 6);
  EXPECT_EQ(w.Inv->LastUsedIndex, 0);
  EXPECT_STREQ(w.Item(0).text[1], "x^3");
  EXPECT_EQ(w.Riemann(), nullptr);
  EXPECT_EQ(Riemanns().size(), dialogsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    States, DamagedRiemannState,
    ::testing::Values(DamagedState{"Code3", 0, -1, 3}, DamagedState{"Code4", 0, -1, 4},
                      DamagedState{"Code7", 0, 3, 7}, DamagedState{"Code9", 0, -1, 9},
                      DamagedState{"CodeNegative", 0, -1, -2}, DamagedState{"FirstItem40", 40, -1, 5},
                      DamagedState{"FirstItemNegative", -1, -1, 1}, DamagedState{"FirstItemAPoint", 4, -1, 5},
                      DamagedState{"SecondItemAPolarCurve", 0, 1, 6},
                      DamagedState{"SecondItemMissing", 0, -1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A mode 1 state ignores its second word, as the writer leaves it at -1.
TEST_F(RiemannToolTest, OneItemStateReadsWhateverTheSecondWordHolds) {
  MakeView();
  FiveItems();
  ASSERT_TRUE(testhooks::SendCommand(&Win(), 721));
  Bytes b = ReadAll(Save("one.kv2"));
  // Item 1 is the polar curve, which a mode 2 state would be refused for; here it must make no
  // difference.
  Put16(b, Word(55), 1);
  WriteAll(Path("one.kv2"), b);
  TPlot2Win& w = MakeView();
  CopyBounded(w.FileData->FileName, Path("one.kv2").c_str());
  ASSERT_EQ(w.LoadDocument(), 0);
  ASSERT_NE(w.Riemann(), nullptr);
  EXPECT_EQ(w.Riemann()->Mode, 1);
  EXPECT_EQ(w.Riemann()->SelectedItem, 0);
}

// ---- after a parameter change -----------------------------------------------------------------

struct RecomputeCase {
  const char* name;
  bool hidden;
  // The text expected in field 235 after A goes from 2 to 3.
  const char* after;
};

class RiemannFollowsParameters : public RiemannToolTest, public ::testing::WithParamInterface<RecomputeCase> {};

// The integral of A*x over 0..1 is A/2, so the text goes from 1.00000 to 1.50000 if the sums
// follow. A hidden dialog is left alone and keeps 1.00000.
TEST_P(RiemannFollowsParameters, WhileShown) {
  const RecomputeCase& c = GetParam();
  TPlot2Win& w = MakeView();
  // Slot 1 of the table is the letter A, the same number that is passed to ParameterChanged below.
  w.Interp.VariableTable[1].re = 2;
  AddItem(ItemKind::Explicit, {{1, "A*x"}});
  w.InventoryChanged(1);
  MarkAllUsedSymbols(w);
  ASSERT_TRUE(testhooks::SendCommand(&w, 721));
  testhooks::DialogDriver d(Dialog());
  // Button 275 turns on the sum printed in field 235. It has to be chosen before the sums are
  // computed.
  d.Click(275);
  Enter(d, "0", "1", "10");
  ASSERT_TRUE(boxes.empty());
  ASSERT_EQ(d.Text(235), "1.00000");
  if (c.hidden) d.Click(2);
  w.Interp.VariableTable[1].re = 3;
  w.ParameterChanged(1);
  EXPECT_EQ(d.Text(235), c.after);
  EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RiemannFollowsParameters,
                         ::testing::Values(RecomputeCase{"Shown", false, "1.50000"},
                                           RecomputeCase{"Hidden", true, "1.00000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sums that cannot be computed after the change keep what was shown.
TEST_F(RiemannToolTest, UndefinedRecomputationShowsNothingNew) {
  TPlot2Win& w = MakeView();
  w.Interp.VariableTable[1].re = 2;
  // With A = 2 the root's argument runs from 2 down to 1 over the interval, so the first
  // computation succeeds and leaves texts to compare with.
  AddItem(ItemKind::Explicit, {{1, "A*x+sqrt(A-x)"}});
  w.InventoryChanged(1);
  MarkAllUsedSymbols(w);
  ASSERT_TRUE(testhooks::SendCommand(&w, 721));
  testhooks::DialogDriver d(Dialog());
  d.Click(271);
  d.Click(275);
  Enter(d, "0", "1", "10");
  ASSERT_TRUE(boxes.empty());
  const std::string left = d.Text(231), parabolic = d.Text(235);
  ASSERT_FALSE(parabolic.empty());
  // sqrt(-x) is undefined on (0, 1].
  w.Interp.VariableTable[1].re = 0;
  w.ParameterChanged(1);
  EXPECT_EQ(d.Text(231), left);
  EXPECT_EQ(d.Text(235), parabolic);
  // The texts still show the values for A = 2, so this flag is what records that the sums no
  // longer hold.
  EXPECT_FALSE(Dialog()->SumsDefined);
  EXPECT_TRUE(boxes.empty());
}

// ---- the strips on the top layer ----------------------------------------------------------------

struct StripCase {
  const char* name;
  bool visualise;
  bool hide;
  bool undefined;
  // True when strips are expected, which takes all three: visualising on, the dialog shown and the
  // sums defined.
  bool strips;
};

class RiemannStripsOnTheWindow : public RiemannToolTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(RiemannStripsOnTheWindow, DrawnWhileShowingSums) {
  const StripCase& c = GetParam();
  TPlot2Win& w = MakeView();
  w.AxesShown = 0;
  w.GridFlags = 0;
  // On -4..4 the root is undefined for x below 3, so the sums fail from the first strip on.
  AddItem(ItemKind::Explicit, {{1, c.undefined ? "1+sqrt(x-3)" : "1"}});
  w.InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 721));
  testhooks::DialogDriver d(Dialog());
  d.Click(271);
  if (c.visualise) d.Click(277);
  // Four strips over -4..4 are 2 wide each, so the first one has its left edge at x = -4, the
  // column examined below.
  Enter(d, "-4", "4", "4");
  boxes.clear();  // the undefined sum's message
  if (c.hide) d.Click(2);
  Paint();
  const TBitmap& top = *w.Layer(kTopLayer);
  const TBitmap& items = *w.Layer(kItemLayer);
  // The left edge of the first strip: x = -4 from y = 0 up to y = 1,
  // drawn over what the item layer holds.
  const int column = w.WorldToScreenX(-4);
  int ink = 0;
  // The rows of y = 1 and y = 0 are left out, because the graph and the strip's ends lie there.
  // With those rows at 100 and 200, the loop covers 101 to 199, which is 200 - 100 - 1 = 99
  // pixels.
  for (int row = w.WorldToScreenY(1) + 1; row < w.WorldToScreenY(0); ++row)
    ink += top.GetPixel(column, row) != items.GetPixel(column, row);
  // Counts differences over the whole window, so the cases without strips fail on a stray mark
  // anywhere and not just in the first strip's column.
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) changed += top.GetPixel(x, y) != items.GetPixel(x, y);
  if (c.strips) {
    EXPECT_EQ(ink, w.WorldToScreenY(0) - w.WorldToScreenY(1) - 1);
  } else {
    EXPECT_EQ(changed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RiemannStripsOnTheWindow,
                         ::testing::Values(StripCase{"Shown", true, false, false, true},
                                           StripCase{"WithoutVisualise", false, false, false, false},
                                           StripCase{"Hidden", true, true, false, false},
                                           StripCase{"UndefinedSums", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the dialog takes the strips off the screen at the next paint.
TEST_F(RiemannToolTest, ClosingTheDialogRepaintsWithoutStrips) {
  TPlot2Win& w = MakeView();
  AddItem(ItemKind::Explicit, {{1, "1"}});
  w.InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 721));
  testhooks::DialogDriver d(Dialog());
  d.Click(271);
  d.Click(277);
  Enter(d, "-4", "4", "4");
  Paint();
  // Both facts matter: the layer is current after painting, so its being out of date afterwards
  // must come from closing the dialog.
  ASSERT_TRUE(w.LayerUpToDate[kTopLayer]);
  d.Click(2);
  // It is enough that one of the two layers is marked for redrawing; the test does not fix which
  // one.
  EXPECT_FALSE(w.LayerUpToDate[kTopLayer] && w.LayerUpToDate[kItemLayer]);
}

}  // namespace
