// The layer above the inventory operations: the inventory dialog's place,
// the tool dialogs and their enablers, new point items through their
// editor, the companion windows and what reaches them, new documents and
// changed user functions, and the parameter commands. The dialog classes
// and companions that other parts of the program own are stand-ins here.
#include "services/tools/plot11_win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "interp/evaluate_entry.h"
#include "interp/user_functions.h"
#include "items/inventory/fn_list_dlg.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/input_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/centroid_dlg.h"
#include "services/table_win.h"
#include "items/tests/window_fixture.h"
#include "shell/generic_dialogs.h"

namespace {

// Letters are numbered from '@' = 0, so A is 1 and X is 88 - 64 = 24.
inline constexpr int kX = 'X' - '@';

// A time or phase window that works on its parent's items and records what
// reaches it.
class CompanionStandIn : public TPlot1Win {
 public:
  CompanionStandIn(TPlot1Win& parent, const char* caption) : TPlot1Win(&parent, caption) {
    // The companion holds no items of its own: it works on the parent's inventory, so changes to
    // the items are seen in both windows.
    ShareInventoryOf(parent);
    InitFileData("KV2", "c.kv2");
  }
  void Paint(TDC& dc, bool erase, TRect& r) override { ++paints; }
  std::vector<long double> steps;
  int orbits = 0;
  int paints = 0;
};

class Plot11TestWin : public TPlot11Win {
 public:
  explicit Plot11TestWin(int16_t dimension) : TPlot11Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
    FormatVersion = 55;
  }
  TDlg* MakeInventoryDialog() override { return new TDlg(this, "ONEINPUT"); }
  TDlg* MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) override {
    made.push_back(templateName);
    return new TDlg(this, "ONEINPUT");
  }
  TPlot1Win* MakeCompanionWindow(bool phase, int k, const char* caption) override {
    companionsMade.push_back(std::string(phase ? "phase " : "time ") + std::to_string(k) + " " + caption);
    return new CompanionStandIn(*this, caption);
  }
  void DrawCompanionStep(TPlot1Win& c, bool phase, long double t0, long double t1, const LdVec3& a, const LdVec3& b,
                         const PenSpec& pen) override {
    static_cast<CompanionStandIn&>(c).steps.push_back(t1);
  }
  void DrawCompanionOrbit(TPlot1Win& c, bool phase, int index, OrbitRecord* orbit) override {
    ++static_cast<CompanionStandIn&>(c).orbits;
  }
  // The 2D window's IVP11 dialog adds its bit.
  int CompanionWindowMask() override {
    int mask = TPlot11Win::CompanionWindowMask();
    // The handle is tested before visibility, so a dialog that was never created or is already
    // closed adds no bit.
    if (ivp11 && ivp11->GetHandle() && ivp11->IsWindowVisible()) mask |= 32;
    return mask;
  }
  // The two hooks are recorded apart because a new point is announced differently: a 2D window has
  // it drawn through DrawAddedItem, a 3D window reports it through ItemEdited.
  void ItemEdited(int16_t item, bool recompute) override { edited.push_back(item); }
  void DrawAddedItem(int16_t item) override { added.push_back(item); }
  int DrawAllItems(TDC&) override {
    ++itemDraws;
    return 0;
  }
  CompanionStandIn* Time(int k) { return static_cast<CompanionStandIn*>(TimeWindows[k]); }
  CompanionStandIn* Phase(int k) { return static_cast<CompanionStandIn*>(PhaseWindows[k]); }

  std::vector<std::string> made, companionsMade;
  std::vector<int16_t> edited, added;
  TDlg* ivp11 = nullptr;
  int itemDraws = 0;
};

// Add returns the index of the new item, which is the last used one because items are appended at
// the end.
class Plot11Test : public WindowFixture<Plot11TestWin> {
 protected:
  void Make(int16_t dimension = 2) { OpenWindow(501, 401, dimension); }
  int Add(uint16_t kind, const char* text1 = "") {
    EXPECT_TRUE(win->AddItem(kind, 0, 1, "", text1));
    return win->Inv->LastUsedIndex;
  }
  bool Enabled(int command) {
    TCommandEnabler ce(command);
    win->RouteCommandEnable(ce);
    return ce.IsEnabled();
  }
  int Labels() {
    int n = 0;
    for (TextLabel* l = win->EquationLabelList; l; l = l->next) ++n;
    return n;
  }
  // Has to be called before NewPoint, which runs the editor and returns only after it was closed.
  // One answer serves one opening.
  void AnswerPointEditor(bool ok) {
    testhooks::AnswerDialog("EQUA309", [ok](testhooks::DialogDriver& d) { d.Click(ok ? 1 : 2); });
  }
};

TEST(InventoryPlaceTest, BesideTheWindowOnA1024WideScreen) {
  struct Case {
    int left, right;
    int x, width;
  } cases[] = {
      {300, 900, 50, 346},   // neither right nor left fits
      {600, 1000, 360, 230},  // left of the window
      {100, 500, 510, 230},  // right of it
  };
  // The dialog is 230 wide and keeps a gap of 10 to the window. For 100..500 it starts at 500 + 10
  // = 510. For 600..1000 the right side would end at 1000 + 10 + 230 = 1240, past the screen's
  // 1024, so it goes left to 600 - 10 - 230 = 360. The top edge is that of the window.
  for (const Case& c : cases) {
    const InventoryPlace p = PlaceInventoryDialog(TRect(c.left, 40, c.right, 400), 1024);
    EXPECT_EQ(p.width, c.width) << c.left;
    EXPECT_EQ(p.x, c.x) << c.left;
    EXPECT_EQ(p.y, 40) << c.left;
  }
}

TEST_F(Plot11Test, TheInventoryDialogIsMadeHiddenAndPlacedWhenFirstShown) {
  Make();
  ASSERT_NE(win->InventoryDialog, nullptr);
  EXPECT_FALSE(win->InventoryDialog->IsWindowVisible());
  // The width is fixed here so that the place does not depend on the screen the test runs on.
  win->ScreenWidth = 1024;
  win->Modified = 0;
  win->ShowInventoryDialog();
  EXPECT_TRUE(win->InventoryDialog->IsWindowVisible());
  EXPECT_EQ(win->Modified, 1);
  // The expected place is computed from the window's real rectangle by the function tested above,
  // so this test is about when the dialog is placed and not about where.
  const InventoryPlace p = PlaceInventoryDialog(win->GetWindowRect(), 1024);
  EXPECT_EQ(win->InventoryDialog->GetWindowRect().left, p.x);
  EXPECT_EQ(win->InventoryDialog->GetWindowRect().top, p.y);
  // Moved by the user, it stays where it is; shown again, nothing is modified.
  win->InventoryDialog->SetWindowPos(7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  win->Modified = 0;
  win->ShowInventoryDialog();
  EXPECT_EQ(win->InventoryDialog->GetWindowRect().left, 7);
  EXPECT_EQ(win->Modified, 0);
  // A new document hides it and places it anew.
  win->NewDocument();
  EXPECT_FALSE(win->InventoryDialog->IsWindowVisible());
  EXPECT_STREQ(win->FileData->FileName, "semnome.kv2");
  win->ShowInventoryDialog();
  EXPECT_EQ(win->InventoryDialog->GetWindowRect().left, p.x);
}

TEST_F(Plot11Test, InventoryCommandsWaitWhileTheDialogEdits) {
  Make();
  // The argument says whether the dialog may be used: false locks it and true releases it.
  win->LockInventoryDialog(false);
  EXPECT_FALSE(win->CheckInventoryIdle());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "edição em progresso");
  win->NewDocument();  // refused: the document keeps its name
  EXPECT_STREQ(win->FileData->FileName, "t.kv2");
  win->LockInventoryDialog(true);
  EXPECT_TRUE(win->CheckInventoryIdle());
  // The two messages come from the first idle check and from the refused new document. The check
  // after the release adds none.
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(Plot11Test, ToolDialogEnablersAndWhichDialogsOutliveTheirItems) {
  Make();
  EXPECT_FALSE(Enabled(504));
  EXPECT_FALSE(Enabled(750));
  // A single 210 is enough for the inventory command 504 and for the combinations 750. Command 723
  // needs a curve, and 832 needs a curve together with a field.
  Add(210);
  EXPECT_TRUE(Enabled(504));
  EXPECT_TRUE(Enabled(750));
  EXPECT_FALSE(Enabled(723));
  EXPECT_FALSE(Enabled(832));
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 750));
  ASSERT_NE(win->Tool(ToolDialog::Combinations), nullptr);
  EXPECT_EQ(win->made, std::vector<std::string>{"COMBOS"});
  // Raised again, not made again.
  testhooks::SendCommand(win.get(), 750);
  EXPECT_EQ(win->made.size(), 1u);
  // The combinations need a 201, 202 or 203.
  win->RefreshToolDialogs(false);
  EXPECT_EQ(win->Tool(ToolDialog::Combinations), nullptr);

  // With the 203 next to the 210 the remaining commands are enabled too, and the refresh below
  // leaves both dialogs open.
  Add(203);
  EXPECT_TRUE(Enabled(832));
  EXPECT_TRUE(Enabled(723));
  testhooks::SendCommand(win.get(), 723);
  testhooks::SendCommand(win.get(), 750);
  win->RefreshToolDialogs(false);
  EXPECT_NE(win->Tool(ToolDialog::ArcLength), nullptr);
  EXPECT_NE(win->Tool(ToolDialog::Combinations), nullptr);
  // With true the refresh closes the dialogs even though their items are still there.
  win->RefreshToolDialogs(true);
  EXPECT_EQ(win->Tool(ToolDialog::ArcLength), nullptr);
  EXPECT_EQ(win->Tool(ToolDialog::Combinations), nullptr);

  // Distances need two points.
  Add(209);
  EXPECT_FALSE(Enabled(875));
  Add(209);
  EXPECT_TRUE(Enabled(875));
}

TEST_F(Plot11Test, CombinationsIn3DNeedACurveOrSurfaceAndAField) {
  Make(3);
  Add(304);
  EXPECT_TRUE(Enabled(750));
  testhooks::SendCommand(win.get(), 750);
  // As in 2D, one item of a fitting kind opens the dialog, but the refresh closes it until the 310
  // has been added as well.
  win->RefreshToolDialogs(false);
  EXPECT_EQ(win->Tool(ToolDialog::Combinations), nullptr);
  Add(310);
  testhooks::SendCommand(win.get(), 750);
  win->RefreshToolDialogs(false);
  EXPECT_NE(win->Tool(ToolDialog::Combinations), nullptr);
}

TEST_F(Plot11Test, NewPointCancelledLeavesTheInventoryAsItWas) {
  Make();
  const int labels = Labels();
  // Cancelling twice shows that the first cancel left nothing behind that would disturb the
  // second, such as an item, a label or a lock on the inventory.
  for (int k = 0; k < 2; ++k) {
    AnswerPointEditor(false);
    EXPECT_FALSE(win->NewPoint(0));
  }
  EXPECT_EQ(win->Inv->LastUsedIndex, -1);
  EXPECT_EQ(Labels(), labels);
  // No answer is left over, so the editor really opened both times.
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  EXPECT_TRUE(win->CheckInventoryIdle());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Plot11Test, NewPointByModeIntoA2DWindow) {
  struct Case {
    // Mode 1 sets the polar flag. Mode 4 sets the complex flag and starts with one complex number
    // as its first text. The mode itself is kept in opt32.
    int mode;
    const char* text0;
    uint8_t polar, complexFlag;
  } cases[] = {
      {0, "2.54", 0, 0},
      {1, "2.54", 1, 0},
      {4, "2.0+1.6i", 0, 1},
  };
  Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const int labels = Labels();
    const int16_t counter = win->NewItem.Counter;
    AnswerPointEditor(true);
    ASSERT_TRUE(win->NewPoint(c.mode));
    const int i = win->Inv->LastUsedIndex;
    const PlotItem& it = win->Item(i);
    EXPECT_EQ(it.kind, ItemKind::Point);
    EXPECT_STREQ(it.text[0], c.text0);
    EXPECT_STREQ(it.text[1], "pi/3");
    EXPECT_STREQ(it.text[2], "pi/4");
    EXPECT_EQ(it.polarFlag, c.polar);
    EXPECT_EQ(it.flag55, c.complexFlag);
    EXPECT_EQ(it.opt32, c.mode);
    EXPECT_EQ(Labels(), labels + 1);
    EXPECT_EQ(win->NewItem.Counter, counter + 1);
    EXPECT_EQ(win->added.back(), i);
    // Complex arithmetic must be off again after each mode, including 4, because the interpreter
    // is shared by the whole window.
    EXPECT_EQ(win->Interp.ComplexArithmetic, 0);
  }
  // In 2D the new points went through DrawAddedItem alone.
  EXPECT_TRUE(win->edited.empty());
}

TEST_F(Plot11Test, TheFirst3DPointTurnsTheAxesOn) {
  Make(3);
  win->AxesShown = 0;
  AnswerPointEditor(true);
  ASSERT_TRUE(win->NewPoint(2));
  EXPECT_EQ(win->Item(0).kind, ItemKind::SpacePoint);
  EXPECT_EQ(win->Item(0).polarFlag, 1);
  EXPECT_EQ(win->AxesShown, 1);
  // In 3D the new point is reported as an edited item, with its index 0.
  EXPECT_EQ(win->edited, std::vector<int16_t>{0});
  win->AxesShown = 0;
  AnswerPointEditor(true);
  // The axes are turned on for the first point only. Someone who switched them off afterwards
  // keeps them off when adding more.
  ASSERT_TRUE(win->NewPoint(0));
  EXPECT_EQ(win->AxesShown, 0);
}

TEST_F(Plot11Test, NewPointIntoAFullInventoryRefusesOnce) {
  Make();
  ASSERT_TRUE(win->ResizeInventory(1, true));
  Add(201);
  Add(201);
  // No answer for the editor is registered: the full inventory has to be noticed before the editor
  // opens, with a single message.
  EXPECT_FALSE(win->NewPoint(0));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_EQ(testhooks::OpenDialogs("EQUA309").size(), 0u);
}

TEST_F(Plot11Test, CompanionMaskCountsOnlyShownWindows) {
  Make(3);
  win->OpenTimeWindow(0);
  win->OpenTimeWindow(1);
  win->OpenPhaseWindow(2);
  win->Time(0)->Show(SW_HIDE);
  // Time window 1 counts 2 and phase window 2 counts 512. Time window 0 would count 1, but it is
  // hidden.
  EXPECT_EQ(win->CompanionWindowMask(), 2 + 512);
  win->ivp11 = new TDlg(win.get(), "ONEINPUT");
  ASSERT_TRUE(win->ivp11->Create());
  win->ivp11->Show(SW_SHOW);
  // The dialog adds 32 to the 514 from above. Showing time window 0 again adds the missing 1.
  EXPECT_EQ(win->CompanionWindowMask(), 546);
  // Shown again by its command.
  win->OpenTimeWindow(0);
  EXPECT_EQ(win->CompanionWindowMask(), 547);
}

TEST_F(Plot11Test, CompanionsOpenOnceWithTheirCaptionAndFollowTheView) {
  Make(3);
  win->Monochrome = true;
  // Opened with the built-in defaults: the companions read no defaults file.
  win->UseDefault = 1;
  win->ReadDefaultsFlag = false;
  win->LoopCloseTolerancePx = 2.5L;
  win->OpenTimeWindow(1);
  // The second call must find the existing window and make no new one, which the list of made
  // companions confirms.
  win->OpenTimeWindow(1);
  win->OpenPhaseWindow(0);
  EXPECT_EQ(win->companionsMade, (std::vector<std::string>{"time 1 janela de tempo", "phase 0 plano"}));
  EXPECT_TRUE(win->Time(1)->Monochrome);
  EXPECT_EQ(win->Time(1)->UseDefault, 1);
  EXPECT_FALSE(win->Time(1)->ReadDefaultsFlag);
  EXPECT_EQ(win->Time(1)->LoopCloseTolerancePx, 2.5L);
  // Copied again at every opening.
  win->Monochrome = false;
  win->LoopCloseTolerancePx = 1.5L;
  win->OpenTimeWindow(1);
  EXPECT_FALSE(win->Time(1)->Monochrome);
  EXPECT_EQ(win->Time(1)->LoopCloseTolerancePx, 1.5L);
  EXPECT_EQ(win->Time(1)->FormatVersion, 55);
  // The pointers are equal: the inventory is shared and not copied.
  EXPECT_EQ(win->Time(1)->Inv, win->Inv);
  win->OpenTimeWindow(7);  // no such window
  EXPECT_EQ(win->companionsMade.size(), 2u);

  win->SetViewExtents(0, 0, 20, 20, false);
  win->UpdateView();
  // Read after UpdateView, which recomputes the scale from the new extents and passes it on to the
  // companions.
  const long double upp = win->UnitsPerPixel.x;
  for (CompanionStandIn* c : {win->Time(1), win->Phase(0)}) {
    // The parent's pixel settings at the parent's scale.
    EXPECT_NEAR(static_cast<double>(c->CompanionLengths[0]), static_cast<double>(1.5L * upp), 1e-15);
    EXPECT_NEAR(static_cast<double>(c->CompanionLengths[1]), static_cast<double>(0.1L * upp), 1e-15);
    EXPECT_NEAR(static_cast<double>(c->CompanionLengths[2]), static_cast<double>(5.0L * upp), 1e-15);
    EXPECT_EQ(c->UnitsPerPixel.x, upp);
  }
}

TEST_F(Plot11Test, EachStepReachesEachShownCompanionOnceAndNoneWhileTheViewMoves) {
  Make(3);
  win->OpenTimeWindow(0);
  win->OpenTimeWindow(3);
  win->OpenPhaseWindow(1);
  win->Time(3)->Show(SW_HIDE);
  const LdVec3 a{0, 0, 0}, b{1, 1, 0};
  win->DrawSolutionsInCompanions(0, 0.5L, a, b, PenSpec{});
  win->PreviewInCompanions(0, nullptr);
  EXPECT_EQ(win->Time(0)->steps, std::vector<long double>{0.5L});
  EXPECT_EQ(win->Phase(1)->steps, std::vector<long double>{0.5L});
  EXPECT_TRUE(win->Time(3)->steps.empty());
  EXPECT_EQ(win->Time(0)->orbits, 1);
  EXPECT_EQ(win->Time(3)->orbits, 0);

  // While the view is being moved nothing may reach the companions, so the counts below have to
  // stay at the values from before.
  win->ViewMoved = 1;
  win->DrawSolutionsInCompanions(0, 0.75L, a, b, PenSpec{});
  win->PreviewInCompanions(0, nullptr);
  win->RepaintCompanions();
  EXPECT_EQ(win->Time(0)->steps.size(), 1u);
  EXPECT_EQ(win->Time(0)->orbits, 1);
  // Paint messages still waiting are worked off before the count is read, so the increase checked
  // below comes from the repaint after the move.
  testhooks::ProcessMessages();
  const int paints = win->Time(0)->paints;
  win->ViewMoved = 0;
  win->RepaintCompanions();
  testhooks::ProcessMessages();
  EXPECT_GT(win->Time(0)->paints, paints);
}

TEST_F(Plot11Test, RedefiningAUsedUserFunctionChangesWhatItsItemEvaluates) {
  Make();
  AppendUserFunction(win->Interp, "FF", "X^2", 1);
  const int i = Add(201, "FF(X)");
  CompileItem(*win, i);
  // At x = 3 the first definition gives 3^2 = 9 and the second 3^3 = 27.
  ExprNode* tree = win->Item(i).tree[1];
  ASSERT_NE(tree, nullptr);
  long double y = 0;
  ASSERT_TRUE(EvaluateTreeAt(win->Interp, tree, kX, 3, &y));
  EXPECT_EQ(y, 9);
  // Passing the existing function makes this a redefinition instead of a second FF. It changes the
  // definition; the items follow when UserFunctionsChanged is called.
  ASSERT_EQ(DefineUserFunction(win->Interp, "FF", "X^3", 1, UserFunctionAt(win->Interp, 0)), kUserFunctionStored);
  win->Modified = 0;
  win->UserFunctionsChanged();
  EXPECT_EQ(win->Modified, 1);
  // The tree has to be fetched again, because the item was compiled anew and the old pointer must
  // not be used any more.
  tree = win->Item(i).tree[1];
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(EvaluateTreeAt(win->Interp, tree, kX, 3, &y));
  EXPECT_EQ(y, 27);
}

TEST_F(Plot11Test, ParameterCommandsOpenTheirDialogAndMarkTheDocument) {
  Make();
  for (int command : {600, 601, 623, 624}) {
    SCOPED_TRACE(command);
    win->Modified = 0;
    ASSERT_TRUE(testhooks::SendCommand(win.get(), command));
    // The dialog's index is the command minus 600, so 623 belongs to entry 23. The four commands
    // share three templates, as the counts below show.
    TSlideDlg* d = win->ParameterDialogs[command - 600];
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsWindowVisible());
    EXPECT_EQ(win->Modified, 1);
  }
  EXPECT_EQ(testhooks::OpenDialogs("PARAMS").size(), 1u);
  EXPECT_EQ(testhooks::OpenDialogs("SPARAM").size(), 2u);
  EXPECT_EQ(testhooks::OpenDialogs("TPARAM").size(), 1u);
}

TEST_F(Plot11Test, DestroyWithEverythingOpenFreesIt) {
  Make();
  Add(203);
  win->OpenTimeWindow(0);
  win->OpenPhaseWindow(2);
  testhooks::SendCommand(win.get(), 507);
  testhooks::SendCommand(win.get(), 508);
  testhooks::SendCommand(win.get(), 723);
  for (int index : {0, 1, 24}) win->OpenParameterDialog(index);
  win->ShowInventoryDialog();
  // The window object lives on after Destroy, which allows the checks that each pointer to a
  // closed companion or dialog was cleared. The object itself is freed by the reset further down.
  win->Destroy();
  for (TPlot1Win* c : win->TimeWindows) EXPECT_EQ(c, nullptr);
  for (TPlot1Win* c : win->PhaseWindows) EXPECT_EQ(c, nullptr);
  EXPECT_EQ(win->Tool(ToolDialog::PointList), nullptr);
  EXPECT_EQ(win->ParameterDialogs[1], nullptr);
  win.reset();
  EXPECT_TRUE(testhooks::OpenDialogs("SPARAM").empty());
}

// The window as the 2D and 3D windows make it: the real inventory dialog,
// refreshed from InventoryChanged, and the implicit regions dialog.
class Plot11ListWin : public Plot11TestWin {
 public:
  Plot11ListWin() : Plot11TestWin(2) {}
  TDlg* MakeInventoryDialog() override { return TPlot11Win::MakeInventoryDialog(); }
  TDlg* MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) override {
    made.push_back(templateName);
    if (which == ToolDialog::ImplicitInequalities) return new TCentroidDlg(*this);
    return Plot11TestWin::MakeToolDialog(which, templateName, kinds);
  }
  // Connects changes of the inventory to the dialog, which the plain test window leaves out.
  void InventoryChanged(int all) override { RefreshInventoryDialog(all); }
};

// Uses its own window, list, next to the win of the base fixture. The driver works the inventory
// dialog that belongs to list.
class Plot11ListTest : public Plot11Test {
 protected:
  void MakeList() {
    list = std::make_unique<Plot11ListWin>();
    ASSERT_TRUE(list->Create());
    testhooks::SetClientSize(list.get(), 501, 401);
    list->UpdateView();
    ASSERT_NE(list->InventoryList(), nullptr);
    driver = std::make_unique<testhooks::DialogDriver>(list->InventoryList());
  }
  void TearDown() override {
    // The driver refers to a dialog of the window, so it goes first. The window is closed only if
    // it still has a handle, then deleted, and the base fixture cleans up last.
    driver.reset();
    if (list && list->GetHandle()) list->Destroy();
    list.reset();
    Plot11Test::TearDown();
  }
  // Adds and compiles a curve but does not announce it. A test calls InventoryChanged itself when
  // the list is to follow.
  int AddCurve(const char* f) {
    EXPECT_TRUE(list->AddItem(ItemKind::Explicit, -1, 1, "", f));
    const int i = list->Inv->LastUsedIndex;
    CompileItem(*list, i);
    return i;
  }
  std::unique_ptr<Plot11ListWin> list;
  std::unique_ptr<testhooks::DialogDriver> driver;
};

TEST_F(Plot11ListTest, TheInventoryDialogFollowsTheInventoryAndTheLock) {
  MakeList();
  TFnListDlg* dlg = list->InventoryList();
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(driver->TemplateName(), "INVENT");
  for (const char* f : {"x", "x^2", "sin(x)"}) AddCurve(f);
  struct Case {
    int all;
    std::vector<int> rows;
  } cases[] = {{1, {2}}, {0, {}}, {-1, {2}}};
  // The list has three rows in all cases; the argument decides about the selection. 1 and -1
  // select the newest row, 2, and 0 leaves nothing selected.
  for (const Case& c : cases) {
    list->InventoryChanged(c.all);
    EXPECT_EQ(driver->Items(293).size(), 3u) << c.all;
    EXPECT_EQ(driver->Selections(293), c.rows) << c.all;
  }
  // Locked by the window (an item editor open): the dialog refuses, the
  // window's inventory commands too; released, both work.
  list->ShowInventoryDialog();
  driver->Select(293, 0);
  list->LockInventoryDialog(false);
  EXPECT_TRUE(dlg->Busy);
  // Button 52 deletes the selected row. Under the lock it shows a message instead, and the idle
  // check below shows the second one.
  driver->Click(52);
  EXPECT_EQ(list->Inv->LastUsedIndex, 2);
  EXPECT_FALSE(list->CheckInventoryIdle());
  EXPECT_EQ(boxes, (std::vector<std::string>{"edição em progresso", "edição em progresso"}));
  list->LockInventoryDialog(true);
  EXPECT_FALSE(dlg->Busy);
  // After the release the same click works: the last index falls from 2 to 1 and the list follows
  // to two rows.
  driver->Select(293, 0);
  driver->Click(52);
  EXPECT_EQ(list->Inv->LastUsedIndex, 1);
  EXPECT_EQ(driver->Items(293).size(), 2u);
  EXPECT_TRUE(list->CheckInventoryIdle());
}

TEST_F(Plot11ListTest, WhileTheDialogsNameBoxIsOpenTheWindowRefusesInventoryCommands) {
  MakeList();
  AddCurve("x");
  list->InventoryChanged(1);
  list->ShowInventoryDialog();
  // Starts as true so that the test also fails if the name box never opens and the answer never
  // runs.
  bool idleMeanwhile = true;
  testhooks::AnswerDialog("ONEINPUT", [&](testhooks::DialogDriver& d) {
    // This runs while the box is open, so both calls meet the window in the middle of an edit and
    // have to be refused.
    idleMeanwhile = list->CheckInventoryIdle();
    list->NewDocument();
    d.Type(211, "raiz");
    d.Click(1);
  });
  driver->Click(793);
  EXPECT_FALSE(idleMeanwhile);
  EXPECT_STREQ(list->Inv->Names[0], "raiz");
  EXPECT_STREQ(list->FileData->FileName, "t.kv2");  // the new document was refused
  EXPECT_TRUE(list->CheckInventoryIdle());
}

TEST_F(Plot11ListTest, ResizingWithKeepRefillsTheListAndTheCaptionFollowsTheDocument) {
  MakeList();
  for (const char* f : {"x", "x^2"}) AddCurve(f);
  list->InventoryChanged(0);
  AddCurve("x^3");  // not announced: the list still shows two rows
  ASSERT_EQ(driver->Items(293).size(), 2u);
  // Resizing with the items kept refills the list from the inventory, so the curve that was never
  // announced appears as the third row. The selection goes to the first row.
  ASSERT_TRUE(list->ResizeInventory(40, true));
  EXPECT_EQ(driver->Items(293).size(), 3u);
  EXPECT_EQ(driver->Selections(293), std::vector<int>{0});
  std::snprintf(list->FileData->FileName, sizeof list->FileData->FileName, "%s", "aulas.kv2");
  // The file name was changed behind the dialog's back. Showing the dialog through its command
  // brings the caption up to date.
  ASSERT_TRUE(testhooks::SendCommand(list.get(), 504));
  EXPECT_TRUE(list->InventoryList()->IsWindowVisible());
  EXPECT_NE(driver->Caption().find("aulas"), std::string::npos) << driver->Caption();
}

TEST_F(Plot11ListTest, TheTableButtonShowsTheTableWindowOnTheSelectedItem) {
  MakeList();
  AddCurve("x");
  AddCurve("x^2");
  // This selects the newest row, so the table opened by the button must be on item 1.
  list->InventoryChanged(1);
  list->ShowInventoryDialog();
  ASSERT_NE(list->TableWin, nullptr);
  EXPECT_FALSE(list->TableWin->IsWindowVisible());
  driver->Click(757);
  EXPECT_TRUE(list->TableWin->IsWindowVisible());
  EXPECT_EQ(list->TableWin->ItemIndex, 1);
  EXPECT_EQ(list->TableWin->Hidden, 0);
}

TEST_F(Plot11ListTest, AnItemTableShowsTheTrajectoryItIsGiven) {
  MakeList();
  ASSERT_TRUE(list->AddItem(210, 0, 1, "y", "-x"));
  PlotItem& flow = list->Item(0);
  // The tail points at the link to fill next, first the item's own pointer and then the next field
  // of the newest record. The three records are thus chained in order.
  OrbitRecord** tail = &flow.orbits;
  for (int k = 0; k < 3; ++k) {
    auto* r = new OrbitRecord;
    InitOrbitRecord(r, flow.kind, -1, -1, -1, -1, -1, 1);
    *tail = r;
    tail = &r->next;
  }
  struct Case {
    const OrbitRecord* given;
    int position;
  } cases[] = {{flow.orbits->next->next, 2}, {nullptr, 0}, {flow.orbits->next, 1}};
  // The position counts from the head of the list, so the third record gives 2 and a null record
  // gives 0. Hiding the table each time shows that every call brings it up again.
  for (const Case& c : cases) {
    list->TableWin->Show(SW_HIDE);
    list->ShowItemTable(0, c.given);
    EXPECT_TRUE(list->TableWin->IsWindowVisible()) << c.position;
    EXPECT_EQ(list->TableWin->ItemIndex, 0) << c.position;
    EXPECT_EQ(list->TableWin->TrajectoryPosition, c.position);
  }
  // An index that names no item shows nothing.
  list->TableWin->Show(SW_HIDE);
  // Only item 0 exists, so index 5 has to be refused before any item is read.
  list->ShowItemTable(5, nullptr);
  EXPECT_FALSE(list->TableWin->IsWindowVisible());
}

TEST_F(Plot11ListTest, Command769OpensTheImplicitRegionsDialogOnceAndShowsItAgain) {
  MakeList();
  auto enabled = [this] {
    TCommandEnabler ce(769);
    list->RouteCommandEnable(ce);
    return ce.IsEnabled();
  };
  AddCurve("x");
  EXPECT_FALSE(enabled());
  // The equation goes into the fifth text; the four before it stay empty for this kind.
  ASSERT_TRUE(list->AddItem(ItemKind::Implicit, 0, 1, "", "", "", "", "x^2+y^2=1"));
  EXPECT_TRUE(enabled());
  ASSERT_TRUE(testhooks::SendCommand(list.get(), 769));
  auto* regions = dynamic_cast<TCentroidDlg*>(list->Tool(ToolDialog::ImplicitInequalities));
  ASSERT_NE(regions, nullptr);
  EXPECT_TRUE(regions->IsWindowVisible());
  testhooks::DialogDriver d(regions);
  EXPECT_EQ(d.TemplateName(), "CENTROID");
  EXPECT_EQ(d.Items(295), std::vector<std::string>{"x^2+y^2=1"});
  d.Click(2);
  EXPECT_FALSE(regions->IsWindowVisible());
  // Closing with button 2 only hides the dialog. The command then shows the same object again and
  // resets the flag, so made lists a single CENTROID.
  EXPECT_EQ(regions->DialogHidden, 1);
  ASSERT_TRUE(testhooks::SendCommand(list.get(), 769));
  EXPECT_EQ(list->Tool(ToolDialog::ImplicitInequalities), regions);
  EXPECT_TRUE(regions->IsWindowVisible());
  EXPECT_EQ(regions->DialogHidden, 0);
  EXPECT_EQ(list->made, std::vector<std::string>{"CENTROID"});
  // The implicit curve deleted, the refresh closes and forgets it.
  ASSERT_TRUE(list->DeleteItems(std::vector<int16_t>{1}.data(), 1));
  list->RefreshToolDialogs(false);
  EXPECT_EQ(list->Tool(ToolDialog::ImplicitInequalities), nullptr);
}

}  // namespace
