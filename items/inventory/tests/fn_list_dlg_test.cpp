// The inventory dialog driven as a user would, on test windows of each kind
// (2D, 3D, mapper domain, log axes) that keep the contracts the dialog
// relies on, and the items it derives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/dvk_wint.h"
#include "interp/expr_node.h"
#include "items/inventory/derived_items.h"
#include "items/inventory/fn_list_dlg.h"
#include "items/derived_expressions.h"
#include "items/item_compiler.h"
#include "items/item_text.h"
#include "items/orbit_record.h"
#include "platform/draw_test_hooks.h"
#include "shell/helpers.h"
#include "items/inventory/plot1_win.h"
#include "items/tests/window_fixture.h"
#include "platform/dialog_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/plot0_win.h"

namespace {

using testhooks::DialogDriver;

// Compared whole with what the fixture caught in boxes, so one changed letter or a second box
// fails the test.
const char* const kBusy = "edição em progresso";
const char* const kFull = "não há mais espaço";

// Three of the kinds are plane windows: Mapper and LogAxes keep Dimension 2 and differ from TwoD
// by a single field, FirstTwoFixed or LogAxesMode. Only ThreeD changes which items are accepted.
enum class WinKind { TwoD, ThreeD, Mapper, LogAxes };

// The dialog and the window talk both ways here. Notices from the window reach the dialog through
// dlg, and the commands the dialog passes on are either written to calls with their argument or
// carried out by TPlot1Win itself, so a test can tell which route a button took.
class ListTestWin : public TPlot1Win {
 public:
  // The same file name goes to the base constructor and to InitFileData. The caption tests read it
  // back as "curvas" or "curvas.kv2", so a new name here needs new captions there.
  explicit ListTestWin(WinKind k) : TPlot1Win(nullptr, k == WinKind::ThreeD ? "t.kv3" : "curvas.kv2") {
    Dimension = k == WinKind::ThreeD ? 3 : 2;
    InitFileData(Dimension == 3 ? "KV3" : "KV2", Dimension == 3 ? "t.kv3" : "curvas.kv2");
    FormatVersion = 55;
    if (k == WinKind::Mapper) FirstTwoFixed = 1;
    if (k == WinKind::LogAxes) LogAxesMode = 3;
  }
  // The hundreds of the kind decide, by integer division: 210 gives 2 and 402 gives 4, both listed
  // in a plane window, while 310 gives 3 and is listed only when Dimension is 3.
  bool AcceptsItem(int k) override {
    const int kind = Item(k).kind;
    return Dimension == 3 ? kind / 100 == 3 : kind / 100 == 2 || kind / 100 == 4;
  }
  // A non-zero argument asks for the newest item's row to be selected, zero for no selection,
  // because Refresh(-1) leaves none. Items added before Show find dlg null and send nothing.
  void InventoryChanged(int all) override {
    if (dlg) dlg->Refresh(all ? Inv->LastUsedIndex : -1);
  }
  // The argument tells whether to release, so it is the reverse of Busy: false locks the dialog
  // and true frees it.
  void LockInventoryDialog(bool release) override {
    if (dlg) dlg->Busy = !release;
  }
  // Adds the same 2*x whatever item i holds. A test may therefore check that the call came and
  // that the inventory grew, but not the formula of the derivative.
  void AddDerivativeItem(int16_t i) override {
    calls.push_back("derivative " + std::to_string(i));
    if (AddItem(ItemKind::Explicit, 0, 1, "", "2*x")) AddItemLabel(this);
  }
  void OpenLevelCurves(int16_t i) override { calls.push_back("levels " + std::to_string(i)); }
  void ItemBoxDialog(int16_t i, int mode) override { calls.push_back("box " + std::to_string(i)); }
  void SelectItems(int count, const int16_t* items) override {
    calls.push_back("select " + std::to_string(count));
  }
  void EditOrbitSystem(int16_t i) override { calls.push_back("orbits " + std::to_string(i)); }
  void OpenSurfaceIntersection(int16_t i) override { calls.push_back("intersection " + std::to_string(i)); }
  void AutoFitView() override { calls.push_back("fit"); }
  void ShowTables(int16_t i) override { calls.push_back("table " + std::to_string(i)); }
  // The number counts letters from A as 1, matching the index into VariableTable.
  int ShownParameterLetter() override { return shownLetter; }
  int DrawItem(TDC&, int16_t) override { return 0; }

  // Null until Show sets it, which is why the two notice methods above test it first.
  TFnListDlg* dlg = nullptr;
  std::vector<std::string> calls;
  int shownLetter = 0;
};

class FnList : public WindowFixture<ListTestWin> {
 protected:
  // A test may open again after its own TearDown.
  void Open(WinKind k = WinKind::TwoD) {
    // Boxes are caught before the window exists, so that a message raised while it opens is
    // collected too.
    CatchBoxes();
    OpenWindow(401, 301, k);
  }
  // The dialog made after the items, as the window's set-up would.
  DialogDriver& Show() {
    // Items added before this call are listed when the dialog is made. Later ones get a row only
    // through a Refresh, from InventoryChanged or from the test itself.
    win->dlg = new TFnListDlg(win.get());
    EXPECT_TRUE(win->dlg->Create());
    win->dlg->Show(SW_SHOW);
    driver = std::make_unique<DialogDriver>(win->dlg);
    return *driver;
  }
  // Does what a finished edit would leave behind: record, label and compiled trees, with the range
  // -5 to 5. AddItem appends, so the new index is LastUsedIndex. The check does not stop the test,
  // so after a refusal the index returned is that of the old last item.
  int Add(uint16_t kind, const char* s0 = "", const char* s1 = "", const char* s2 = "", const char* s3 = "") {
    EXPECT_TRUE(win->AddItem(kind, -5, 5, s0, s1, s2, s3));
    const int n = win->Inv->LastUsedIndex;
    AddItemLabel(win.get());
    CompileItem(*win, n);
    return n;
  }
  int Last() const { return win->Inv->LastUsedIndex; }
  PlotItem& It(int i) { return win->Item(i); }
  std::vector<std::string> Lines() { return driver->Items(293); }
  // The variable table is indexed by letter, A being 1: 'X' - 64 is 88 - 64 = 24. The value is
  // written straight into the interpreter and stays there after the call, so a later evaluation
  // starts from the last x used.
  long double Eval(ExprNode* tree, long double x) {
    win->Interp.VariableTable['X' - 64].re = x;
    long double v = -1;
    EXPECT_TRUE(EvaluateItemTree(win->Interp, tree, &v));
    return v;
  }
  std::unique_ptr<DialogDriver> driver;
};

// ---- list lines and refresh --------------------------------------------------------------

TEST_F(FnList, LinesCarryMarkHiddenAndName) {
  Open();
  const int a = Add(ItemKind::Explicit, "", "x^2");
  const int b = Add(ItemKind::Explicit, "", "x^3");
  const int c = Add(ItemKind::Explicit, "", "x");
  // Two items get the same name on purpose: the list shows both as they are and does not make them
  // distinct.
  std::strcpy(win->Inv->Names[a], "raiz");
  std::strcpy(win->Inv->Names[b], "raiz");
  win->Inv->Marks[a] = 1;
  It(a).visible = 0;
  auto& d = Show();
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  auto text = [&](int i) { return ItemText(*win, i, false); };
  EXPECT_EQ(lines[0], "$ [escondido] raiz: " + text(a));
  EXPECT_EQ(lines[1], "raiz: " + text(b));
  EXPECT_EQ(lines[2], text(c));
  EXPECT_EQ(d.Caption(), "inventário [curvas]");
}

// Row numbers and item indices part as soon as one item is unlisted. Rows 0 and 1 stand for items
// 0 and 2 here, so a command that used the row as an index would hide the surface, item 1, instead
// of item 2.
TEST_F(FnList, UnacceptedItemsHaveNoRowAndCommandsReachTheirItems) {
  Open();
  Add(ItemKind::Explicit, "", "x^2");
  Add(ItemKind::ExplicitSurface, "x*y");  // not a 2D item
  const int c = Add(ItemKind::Explicit, "", "x");
  auto& d = Show();
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(win->dlg->RowItem, (std::vector<int16_t>{0, 2}));
  d.Select(293, 1);
  d.Click(736);  // "gráfico" hides the item of row 1: item 2
  EXPECT_EQ(It(c).visible, 0);
  EXPECT_EQ(It(1).visible, 1);
}

struct RefreshRow {
  // An item index as Refresh takes it, while rows holds the list rows expected to be selected
  // afterwards.
  int select;
  std::vector<int> rows;
};
class RefreshSelection : public FnList, public ::testing::WithParamInterface<RefreshRow> {};

TEST_P(RefreshSelection, SelectsTheItemsRowTheFirstOrNone) {
  Open();
  for (int k = 0; k < 4; ++k) Add(ItemKind::Explicit, "", "x");
  Add(ItemKind::ExplicitSurface, "x*y");  // item 4, unlisted
  Add(ItemKind::Explicit, "", "x");       // item 5, row 4
  auto& d = Show();
  win->dlg->Refresh(GetParam().select);
  EXPECT_EQ(d.Selections(293), GetParam().rows);
}

// Item 5 sits in row 4 because the surface before it has no row, and item 2 is still in row 2.
// Item 4 exists but is unlisted and 99 does not exist; both fall back to row 0. Only -1 clears the
// selection.
INSTANTIATE_TEST_SUITE_P(Items, RefreshSelection,
                         ::testing::Values(RefreshRow{5, {4}}, RefreshRow{2, {2}}, RefreshRow{4, {0}},
                                           RefreshRow{99, {0}}, RefreshRow{-1, {}}));

// ---- buttons -------------------------------------------------------------------------------

struct ModeRow {
  WinKind kind;
  std::vector<std::string> texts;  // of 798: at set-up, selected, deselected
};
class ModeButton : public FnList, public ::testing::WithParamInterface<ModeRow> {};

// The click that empties the selection also switches button 798 to the absolute value. That is the
// only gesture that changes its text here; selecting another row leaves it as it was.
TEST_P(ModeButton, DeselectingOneExplicitFlipsTheModeWithoutLogAxes) {
  Open(GetParam().kind);
  Add(ItemKind::Explicit, "", "x^2");
  Add(ItemKind::Explicit, "", "x");
  auto& d = Show();
  std::vector<std::string> texts{d.Text(798)};
  d.Select(293, 1);  // row 0 is selected at set-up
  texts.push_back(d.Text(798));
  // A control click on the one selected row takes it out of the selection, so nothing is selected
  // when the text is read for the third time.
  d.CtrlClick(293, 1);
  texts.push_back(d.Text(798));
  EXPECT_TRUE(d.Selections(293).empty());
  EXPECT_EQ(texts, GetParam().texts);
}

// With log axes the button offers the absolute value from the start, so the gesture has nothing to
// flip. The other two windows begin with their own command, "web" or "ativar", and end on the same
// text.
INSTANTIATE_TEST_SUITE_P(
    Windows, ModeButton,
    ::testing::Values(ModeRow{WinKind::TwoD, {"web", "web", "| f(x) |"}},
                      ModeRow{WinKind::LogAxes, {"| f(x) |", "| f(x) |", "| f(x) |"}},
                      ModeRow{WinKind::Mapper, {"ativar", "ativar", "| f(x) |"}}));

TEST_F(FnList, TwoRowsSwapAndADerivedItemCannotPrecedeItsSource) {
  Open();
  for (int k = 0; k < 6; ++k) Add(ItemKind::Explicit, "", k == 2 ? "x^2" : "x");
  // Set by hand, without building a real derived item: the exchange test only needs a derived code
  // and a source index. Items 1 and 2 have no part in this link, so the first exchange is free to
  // go ahead.
  It(5).derivedOp = 99;
  It(5).sourceA = 3;
  std::strcpy(win->Inv->Names[2], "dois");
  auto& d = Show();
  d.Select(293, 1);
  d.CtrlClick(293, 2);
  EXPECT_EQ(d.Text(797), "trocar");
  d.Click(797);
  EXPECT_STREQ(win->Inv->Names[1], "dois");
  EXPECT_TRUE(boxes.empty());
  // Exchanging 2 and 5 would put the derived item at 2, before its source at 3, so one message
  // appears and the source index stays as it was.
  d.Select(293, 2);
  d.CtrlClick(293, 5);
  d.Click(797);
  EXPECT_EQ(boxes, (std::vector<std::string>{"não é possível trocar estes"}));
  EXPECT_EQ(It(5).sourceA, 3);
}

// The gradient of a plane curve is stored as a field of kind 210 with three components. The third
// must be a real number node holding 0, not a null tree, and the new item must get its row without
// a Refresh from the test.
TEST_F(FnList, OneImplicitCurveGetsItsGradientField) {
  Open();
  Add(ItemKind::Implicit, "x^2+y^2-1");
  auto& d = Show();
  d.Select(293, 0);
  EXPECT_EQ(d.Text(797), "derivar");
  ASSERT_TRUE(d.IsEnabled(797));
  d.Click(797);
  ASSERT_EQ(Last(), 1);
  EXPECT_EQ(It(1).kind, 210);
  EXPECT_EQ(It(1).derivedOp, kGradientOp);
  EXPECT_EQ(It(1).sourceA, 0);
  EXPECT_EQ(It(1).opt16, 2);
  ASSERT_NE(It(1).tree[2], nullptr);
  EXPECT_EQ(It(1).tree[2]->code, NodeCode::Number);
  EXPECT_EQ(It(1).tree[2]->value.re, 0);
  EXPECT_EQ(Lines().size(), 2u);
}

// In a 3D window the same three buttons carry other commands, and deriving moves from 797 to 757.
// The calls list holds no derivative entry at the end, so the field was not made through
// AddDerivativeItem, as a plane explicit curve's derivative is.
TEST_F(FnList, ImplicitSurfaceInThreeDGetsItsFieldThroughTheTableButton) {
  Open(WinKind::ThreeD);
  Add(ItemKind::ImplicitSurface, "x^2+y^2+z^2-1");
  auto& d = Show();
  d.Select(293, 0);
  EXPECT_EQ(d.Text(757), "derivar");
  EXPECT_EQ(d.Text(797), "níveis");
  EXPECT_EQ(d.Text(798), "box");
  d.Click(757);
  ASSERT_EQ(Last(), 1);
  EXPECT_EQ(It(1).kind, 310);
  // Adding the field may have moved the selection to its row, so the surface is selected again;
  // both recorded calls must carry index 0.
  d.Select(293, 0);
  d.Click(797);
  d.Click(798);
  EXPECT_EQ(win->calls, (std::vector<std::string>{"levels 0", "box 0"}));
}

TEST_F(FnList, ExplicitCurveTakesTheWindowsDerivativeAndRefusesUnderivableTrees) {
  Open();
  win->Interp.ComplexSyntax = 1;
  Add(ItemKind::Explicit, "", "SIN(X)");
  Add(ItemKind::Explicit, "", "RE(X)+1");
  auto& d = Show();
  d.Select(293, 1);
  // RE has no derivative here, so the button is greyed for this row instead of failing after the
  // click. Selecting the SIN row enables it again.
  EXPECT_FALSE(d.IsEnabled(797));
  d.Select(293, 0);
  d.Click(797);
  EXPECT_EQ(win->calls, (std::vector<std::string>{"derivative 0"}));
  EXPECT_EQ(Last(), 2);
}

// ---- marks, deletion, names ----------------------------------------------------------------

TEST_F(FnList, FamilyOnSeveralRowsTogglesMarksAndALoneMarkGoes) {
  Open();
  for (int k = 0; k < 3; ++k) Add(ItemKind::Explicit, "", "x");
  auto& d = Show();
  d.Select(293, 0);
  d.ShiftClick(293, 1);
  // From no marks, the first click marks both rows. With neither a name nor a hidden notice, the
  // line begins "$: ", the colon directly after the mark.
  d.Click(818);
  EXPECT_EQ(win->Inv->Marks[0], 1);
  EXPECT_EQ(win->Inv->Marks[1], 1);
  EXPECT_EQ(Lines()[0].substr(0, 3), "$: ");
  // All three: 0 and 1 lose their marks, and the lone mark 2 goes too.
  d.Select(293, 0);
  d.ShiftClick(293, 2);
  d.Click(818);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(win->Inv->Marks[k], 0) << k;
  EXPECT_EQ(Lines()[0].find('$'), std::string::npos);
}

// One selected row opens a dialog instead of toggling marks. Busy has to be seen from inside the
// dialog, since it is already released when Click returns, and no pending answer may be left,
// which proves the dialog did open.
TEST_F(FnList, FamilyOnOneRowOpensTheFamilyDialogAsBusy) {
  Open();
  Add(ItemKind::Explicit, "", "x");
  auto& d = Show();
  bool busy = false;
  testhooks::AnswerDialog("FAM", [&](DialogDriver& f) {
    busy = win->dlg->Busy;
    f.Click(2);
  });
  d.Select(293, 0);
  d.Click(818);
  EXPECT_TRUE(busy);
  EXPECT_FALSE(win->dlg->Busy);
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  EXPECT_EQ(win->Inv->Marks[0], 0);
}

// Item 2 is the absolute value of item 0 and goes with it. Only the old item 1 is left, now at
// index 0, so Last() is 0 and the list has one line.
TEST_F(FnList, DeleteTakesTheDerivedItemsWithoutAQuestion) {
  Open();
  Add(ItemKind::Explicit, "", "x^2-4");
  Add(ItemKind::Explicit, "", "x");
  AddAbsoluteValueItem(*win, 0);
  ASSERT_EQ(Last(), 2);
  auto& d = Show();
  d.Select(293, 0);
  d.Click(52);
  EXPECT_EQ(Last(), 0);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FnList, NameStoresAtMostTwentyCharactersAndWithoutSelectionFlipsTheCaption) {
  Open();
  Add(ItemKind::Explicit, "", "x");
  auto& d = Show();
  std::string caption, prompt;
  testhooks::AnswerDialog("ONEINPUT", [&](DialogDriver& in) {
    caption = in.Caption();
    in.Type(211, "raiz_de_um_nome_bem_comprido");
    in.Click(1);
  });
  d.Select(293, 0);
  d.Click(793);
  EXPECT_EQ(caption, "nome do exemplo");
  // The typed name is cut after its twentieth character, the underscore that follows "bem". The
  // line then begins with those 20 characters and ": ", hence the 22 compared below.
  EXPECT_STREQ(win->Inv->Names[0], "raiz_de_um_nome_bem_");
  EXPECT_EQ(Lines()[0].substr(0, 22), "raiz_de_um_nome_bem_: ");
  testhooks::AnswerDialog("ONEINPUT", [&](DialogDriver& in) {
    in.Type(211, "outro");
    in.Click(2);
  });
  d.Click(793);
  EXPECT_STRNE(win->Inv->Names[0], "outro");
  // With no row selected the name button acts on the dialog's caption, not on an item. The flag is
  // read first, so the expected caption is right whichever way it started.
  d.Select(293, -1);
  const uint8_t before = win->CaptionNoExtension;
  d.Click(793);
  EXPECT_NE(win->CaptionNoExtension, before);
  EXPECT_EQ(d.Caption(), before ? "inventário [curvas.kv2]" : "inventário [curvas]");
}

// ---- busy -----------------------------------------------------------------------------------

struct BusyRow {
  int command;
};
class Busy : public FnList, public ::testing::WithParamInterface<BusyRow> {};

// Two separate states must block a command: the Busy flag and the window's mouse mode 126. Each
// refusal gives exactly one box, adds or removes no item and reaches none of the recorded window
// calls.
TEST_P(Busy, EveryTestedCommandRefusesWhileEditingOrInLagrangeMode) {
  for (bool lagrange : {false, true}) {
    Open();
    Add(ItemKind::Explicit, "", "x");
    Add(ItemKind::Explicit, "", "x^2");
    auto& d = Show();
    d.Select(293, 0);
    if (lagrange) win->MouseMode = 126;
    else win->LockInventoryDialog(false);
    boxes.clear();
    d.Click(GetParam().command);
    EXPECT_EQ(boxes, (std::vector<std::string>{kBusy})) << lagrange;
    EXPECT_EQ(Last(), 1);
    EXPECT_TRUE(win->calls.empty());
    // Closes this round's window so that the second state starts on a new one; a Busy flag or
    // mouse mode left over from the first round would hide which state refused.
    TearDown();
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, Busy,
                         ::testing::Values(BusyRow{51}, BusyRow{52}, BusyRow{739}, BusyRow{757}, BusyRow{818},
                                           BusyRow{736}, BusyRow{793}, BusyRow{797}, BusyRow{798}));

// ---- duplicate --------------------------------------------------------------------------------

TEST_F(FnList, DuplicateFreezesTheShownParameterWhenEvaluationIsOn) {
  Open();
  Add(ItemKind::Explicit, "", "A*x");
  win->EvaluateParameters = 1;
  win->shownLetter = 1;
  // Entry 1 is A. The copy holds A = 3 as a constant, so at x = 2 it gives 3 * 2 = 6. No answer
  // for an editor is queued, because this path adds the copy directly.
  win->Interp.VariableTable[1].re = 3;
  auto& d = Show();
  d.Select(293, 0);
  d.Click(739);
  ASSERT_EQ(Last(), 1);
  EXPECT_EQ(It(1).derivedOp, 180);
  EXPECT_EQ(It(1).opt36, 1);
  EXPECT_EQ(Eval(It(1).tree[1], 2), 6);
}

// The copy is already in the inventory while its editor is open, so cancelling has to take it out
// again, along with its line.
TEST_F(FnList, CancelledDuplicateAddsNothing) {
  Open();
  Add(ItemKind::Explicit, "", "A*x");
  auto& d = Show();
  testhooks::AnswerDialog("EQUA201", [](DialogDriver& e) { e.Click(2); });
  d.Select(293, 0);
  d.Click(739);
  EXPECT_EQ(Last(), 0);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(FnList, DuplicateOfAWaveTreeStaysInsideItsTable) {
  Open();
  Add(ItemKind::Explicit, "", "x");
  // The old tree is freed before its slot is overwritten; otherwise nothing would point to it any
  // more. The copy made for the editor must then cope with a wave node, and is removed on cancel.
  FreeTree(It(0).tree[3]);
  It(0).tree[3] = MultiplyByWaveNode(NewNumberNode(2), 3);
  auto& d = Show();
  testhooks::AnswerDialog("EQUA201", [](DialogDriver& e) { e.Click(2); });
  d.Select(293, 0);
  d.Click(739);
  EXPECT_EQ(Last(), 0);
}

TEST_F(FnList, DuplicateRefusesAFullInventory) {
  Open();
  while (Last() < win->Inv->LastAllowedIndex) Add(ItemKind::Explicit, "", "x");
  auto& d = Show();
  d.Select(293, 0);
  // Drops whatever was said while the inventory was filled, so the one box compared is the answer
  // to the duplicate command.
  boxes.clear();
  d.Click(739);
  EXPECT_EQ(boxes, (std::vector<std::string>{kFull}));
}

// ---- edit ----------------------------------------------------------------------------------------

TEST_F(FnList, EditGoesByKindAndTheRowStaysSelected) {
  Open();
  Add(ItemKind::Explicit, "", "x");
  Add(ItemKind::OrbitSystem);
  auto& d = Show();
  // The double click edits by kind: an orbit system goes to the window's own method with its item
  // index, while the explicit curve below opens a template dialog. In both cases the edited row is
  // selected again afterwards.
  d.DoubleClick(293, 1);
  EXPECT_EQ(win->calls, (std::vector<std::string>{"orbits 1"}));
  EXPECT_EQ(d.Selections(293), (std::vector<int>{1}));
  bool editorSawBusy = false;
  testhooks::AnswerDialog("EQUA201", [&](DialogDriver& e) {
    editorSawBusy = win->dlg->Busy;
    e.Click(2);
  });
  d.Select(293, 0);
  d.Click(51);
  EXPECT_TRUE(editorSawBusy);
  EXPECT_FALSE(win->dlg->Busy);
  EXPECT_EQ(d.Selections(293), (std::vector<int>{0}));
}

// Closing only hides the dialog. Its window handle must stay valid, since the same object is shown
// again, and the document counts as modified.
TEST_F(FnList, FecharHidesAndMarksModified) {
  Open();
  Add(ItemKind::Explicit, "", "x");
  auto& d = Show();
  win->Modified = 0;
  d.Click(2);
  EXPECT_TRUE(win->dlg->DialogHidden);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_TRUE(win->dlg->GetHandle());
}

// ---- a large inventory ---------------------------------------------------------------------------

TEST_F(FnList, SelectingAndDeletingAllRowsOfAResizedInventory) {
  Open();
  auto& d = Show();
  // The argument is the last allowed index, not a count: 199 gives room for 200 items.
  ASSERT_TRUE(win->ResizeInventory(199, false));
  for (int k = 0; k < 200; ++k) Add(ItemKind::Explicit, "", "x");
  // Lists the new items and selects row 0, the row from which the shift click to row 199 extends,
  // which gives 200 selected rows.
  win->dlg->Refresh(0);
  d.ShiftClick(293, 199);
  EXPECT_EQ(d.Selections(293).size(), 200u);
  d.Click(52);
  EXPECT_EQ(Last(), -1);
  EXPECT_TRUE(Lines().empty());
}

// ---- derived items and predicates -----------------------------------------------------------------

TEST(ItemPredicates, KindToIndexAndDerivableTrees) {
  // The values agree with 25 places for each hundred, starting at 200: 325 gives 25 + 25 = 50 and
  // 402 gives 50 + 2 = 52. By that count 499 would give 149, so it is held to the last index of
  // the position table.
  EXPECT_EQ(KindToIndex(225), 25);
  EXPECT_EQ(KindToIndex(325), 50);
  EXPECT_EQ(KindToIndex(402), 52);
  EXPECT_EQ(KindToIndex(499), kEditorPositionCount - 1);
}

struct DerivableRow {
  const char* formula;
  bool derivable;
};
class Derivable : public FnList, public ::testing::WithParamInterface<DerivableRow> {};

// The search has to go down the tree and not stop at the root: in X*IM(X) the root is a product,
// and the node that forbids deriving is its second child.
TEST_P(Derivable, OnlyTheFirstTwoChildrenAreVisited) {
  Open();
  win->Interp.ComplexSyntax = 1;  // re, im and cis are words of complex syntax
  Add(ItemKind::Explicit, "", GetParam().formula);
  ASSERT_NE(It(0).tree[1], nullptr);
  EXPECT_EQ(IsDerivableTree(It(0).tree[1]), GetParam().derivable);
}

INSTANTIATE_TEST_SUITE_P(Formulas, Derivable,
                         ::testing::Values(DerivableRow{"RE(X)+1", false}, DerivableRow{"SIN(X)", true},
                                           DerivableRow{"X*IM(X)", false}, DerivableRow{"CIS(X)", false},
                                           DerivableRow{"x^2", true}));

// A direction field shows no curve until an orbit has been started on it, so it counts as having
// no graph. The index -1, which stands for no item, must answer false without reading a record.
TEST_F(FnList, ADirectionFieldHasAGraphOnlyWithAnOrbit) {
  Open();
  Add(ItemKind::Explicit, "", "x");
  Add(210, "x", "y");
  EXPECT_TRUE(ItemHasGraph(*win, 0));
  EXPECT_FALSE(ItemHasGraph(*win, 1));
  EXPECT_FALSE(ItemHasGraph(*win, -1));
  It(1).orbits = new OrbitRecord;
  EXPECT_TRUE(ItemHasGraph(*win, 1));
}

// The segment's four texts are two pairs, and sourceB is the offset of the pair: 0 for texts "1",
// "2" and 2 for "3", "4". So the points are (1, 2) and (3, 4). The flag is the request; it is
// cleared once served, and the second call adds nothing.
TEST_F(FnList, SegmentEndPointsComeOnceFromBothTextPairs) {
  Open();
  const int s = Add(ItemKind::Segment, "1", "2", "3", "4");
  It(s).polynomialFlag = 1;
  It(s).pen.color = 7;
  win->AddSegmentEndPoints(static_cast<int16_t>(s));
  ASSERT_EQ(Last(), 2);
  for (int e = 0; e < 2; ++e) {
    const PlotItem& p = It(1 + e);
    EXPECT_EQ(p.kind, ItemKind::Point);
    EXPECT_EQ(p.pen.color, 7);
    EXPECT_EQ(p.derivedOp, kEndPointOp);
    EXPECT_EQ(p.sourceA, s);
    EXPECT_EQ(p.sourceB, 2 * e);
    // z starts at 1 so that the 0 expected below has to be written by the evaluation.
    long double x = 0, y = 0, z = 1;
    ASSERT_TRUE(EvaluatePointItem(*win, static_cast<int16_t>(1 + e), &x, &y, &z));
    EXPECT_EQ(x, 1 + 2 * e);
    EXPECT_EQ(y, 2 + 2 * e);
    EXPECT_EQ(z, 0);
  }
  EXPECT_EQ(It(s).polynomialFlag, 0);
  win->AddSegmentEndPoints(static_cast<int16_t>(s));
  EXPECT_EQ(Last(), 2);
}

// Filling stops at two entries below the last allowed, and the segment takes the next, which
// leaves one free entry for two points. Neither is added, and the flag stays 1, so the request is
// still open.
TEST_F(FnList, SegmentEndPointsNeedTwoFreeEntries) {
  Open();
  while (Last() < win->Inv->LastAllowedIndex - 2) Add(ItemKind::Explicit, "", "x");
  const int s = Add(ItemKind::Segment, "1", "2", "3", "4");
  It(s).polynomialFlag = 1;
  boxes.clear();
  win->AddSegmentEndPoints(static_cast<int16_t>(s));
  EXPECT_EQ(boxes, (std::vector<std::string>{kFull}));
  EXPECT_EQ(Last(), s);
  EXPECT_EQ(It(s).polynomialFlag, 1);
}

// Deleting item 0 moves the segment from 1 to 0, and sourceA follows. sourceB is a text offset and
// must not be shifted: treated as an item index, the second point's 2 would become 1 and name the
// wrong texts.
TEST_F(FnList, EndPointsKeepTheirOffsetsWhenAnItemBeforeTheSegmentGoes) {
  Open();
  Add(ItemKind::Explicit, "", "x");
  const int s = Add(ItemKind::Segment, "1", "2", "3", "4");
  It(s).polynomialFlag = 1;
  win->AddSegmentEndPoints(static_cast<int16_t>(s));
  const int16_t first[1] = {0};
  ASSERT_TRUE(win->DeleteItems(first, 1));
  EXPECT_EQ(It(1).sourceA, 0);
  EXPECT_EQ(It(1).sourceB, 0);
  EXPECT_EQ(It(2).sourceA, 0);
  EXPECT_EQ(It(2).sourceB, 2);
}

struct IndicatrixRow {
  // Entries left after the curve itself. The filling loop stops one short of this number to leave
  // a place for the curve.
  int freeEntries;
  bool added;
};
class Indicatrices : public FnList, public ::testing::WithParamInterface<IndicatrixRow> {};

TEST_P(Indicatrices, NeedThreeFreeEntries) {
  Open(WinKind::ThreeD);
  while (Last() < win->Inv->LastAllowedIndex - GetParam().freeEntries - 1) Add(ItemKind::ExplicitSurface, "x");
  const int c = Add(ItemKind::SpaceCurve, "COS(T)", "SIN(T)", "T");
  auto& d = Show();
  // The curve was added last, so it has the last row; the row count is taken from RowItem, not
  // from the inventory.
  d.Select(293, static_cast<int>(win->dlg->RowItem.size()) - 1);
  EXPECT_EQ(d.Text(797), "Frenet");
  boxes.clear();
  d.Click(797);
  if (!GetParam().added) {
    EXPECT_EQ(boxes, (std::vector<std::string>{kFull}));
    EXPECT_EQ(Last(), c);
    EXPECT_TRUE(win->calls.empty());
    return;
  }
  ASSERT_EQ(Last(), c + 3);
  // The three indicatrices are told apart only by opt36, 1 to 3. They come all together or not at
  // all, and the view is fitted once after the last, not once for each.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(It(c + n).derivedOp, kIndicatrixOp);
    EXPECT_EQ(It(c + n).opt36, n);
    EXPECT_EQ(It(c + n).boxMax.x, 1.1L);
    EXPECT_EQ(It(c + n).flag54, 0);
  }
  EXPECT_EQ(win->calls, (std::vector<std::string>{"fit"}));
}

INSTANTIATE_TEST_SUITE_P(Room, Indicatrices,
                         ::testing::Values(IndicatrixRow{3, true}, IndicatrixRow{2, false}));

TEST_F(FnList, AbsoluteValueFollowsItsSource) {
  Open();
  Add(ItemKind::Explicit, "", "x");
  Add(ItemKind::Explicit, "", "x^2-4");
  auto& d = Show();
  d.Select(293, 1);
  d.CtrlClick(293, 1);  // the deselection gesture
  ASSERT_EQ(d.Text(798), "| f(x) |");
  // The button keeps the absolute value through new selections, so the command can be aimed at row
  // 1 after the gesture that switched it.
  d.Select(293, 0);
  d.Select(293, 1);
  d.Click(798);
  ASSERT_EQ(Last(), 2);
  EXPECT_EQ(It(2).derivedOp, kAbsoluteValueOp);
  EXPECT_EQ(It(2).sourceA, 1);
  EXPECT_EQ(It(2).familyOn, 0);
  EXPECT_EQ(Eval(It(2).tree[1], 1), 3);
  CopyBounded(It(1).text[1], kItemTextSize, "x-4");
  CompileItem(*win, 1);
  // Compiling the source does not touch the derived item; it is rebuilt by its own call. At x = 1
  // the old and new formulas both give 3, so x = 5 decides: |5 - 4| = 1, where the old tree would
  // give |25 - 4| = 21.
  RebuildAbsoluteValueItem(*win, 2);
  EXPECT_EQ(Eval(It(2).tree[1], 1), 3);
  EXPECT_EQ(Eval(It(2).tree[1], 5), 1);
}

}  // namespace
