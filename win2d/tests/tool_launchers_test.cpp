// The launchers of the 2D window's tool dialogs: one dialog per template,
// repeats that step to the next result, and the initial-value dialogs
// that hide each other and set the mouse.
#include <set>
#include <string>

#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "services/data_win.h"
#include "traject/windows/ivp_dialogs.h"
#include "items/item_pickers.h"
#include "win2d/revolution_dlgs.h"
#include "win2d/riemann_dlg.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// Menu commands are sent to a 2D window, and the dialogs they bring up are then looked up by
// template name. The tests follow those dialogs through repeated commands, closing by the user,
// deletion of items, a cleared document and the hiding of the window. A dialog the user closes is
// only hidden and comes back as the same object, while one whose last item is deleted goes and
// leaves its pointer in the window null.
class ToolLaunchersTest : public Plot2Test {
 protected:
  // True only when exactly one dialog of the template exists and it is visible. OpenDialogs also
  // lists hidden dialogs, so false can mean missing, hidden or duplicated; a test that must tell
  // these apart checks the size as well.
  bool Shown(const char* templateName) {
    auto open = testhooks::OpenDialogs(templateName);
    return open.size() == 1 && open[0]->IsWindowVisible();
  }
};

TEST_F(ToolLaunchersTest, RepeatedZerosStepToTheOtherZero) {
  TPlot2Win& w = Make();
  AddItem(201, {{1, "x^2-1"}});
  w.InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 707));
  ASSERT_EQ(testhooks::OpenDialogs("ZEROS").size(), 1u);
  testhooks::DialogDriver d(testhooks::OpenDialogs("ZEROS")[0]);
  const std::string first = d.Text(231);
  ASSERT_TRUE(testhooks::SendCommand(&w, 707));
  EXPECT_EQ(testhooks::OpenDialogs("ZEROS").size(), 1u);
  const std::string second = d.Text(231);
  // The set leaves open which zero comes first. Had the repeat stayed on the same zero, the set
  // would hold one string instead of two and the comparison would fail.
  EXPECT_EQ((std::set<std::string>{first, second}), (std::set<std::string>{"-1.00000", "1.00000"}));
}

struct LauncherCase {
  int command;
  const char* templateName;
};

class OneDialogPerTemplate : public ToolLaunchersTest, public ::testing::WithParamInterface<LauncherCase> {};

// Given twice the command keeps its one dialog; closed by Escape or the
// close box the dialog is only hidden, and the command shows that same
// dialog again.
TEST_P(OneDialogPerTemplate, GivenTwiceAndAfterClosing) {
  TPlot2Win& w = Make();
  // One inventory serves every row, so it mixes two explicit curves, an implicit circle, a pair of
  // expressions and a point. Taking one out could leave some row's command with nothing to work
  // on.
  AddItem(201, {{1, "x^2-1"}});
  AddItem(201, {{1, "x"}});
  AddItem(204, {{0, "x^2+y^2-1"}});
  AddItem(210, {{0, "y"}, {1, "-x"}});
  AddItem(209, {{0, "1"}, {1, "2"}});
  w.InventoryChanged(1);
  const LauncherCase& c = GetParam();
  ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
  ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
  ASSERT_EQ(testhooks::OpenDialogs(c.templateName).size(), 1u);
  EXPECT_TRUE(Shown(c.templateName));
  // Kept for the comparison by address at the end. It and the driver d are used after both
  // closings, which works only because closing hides the dialog and does not destroy it.
  TDialog* const first = testhooks::OpenDialogs(c.templateName)[0];
  testhooks::DialogDriver d(first);
  d.PressKey(VK_ESCAPE);
  testhooks::ProcessMessages();
  EXPECT_FALSE(first->IsWindowVisible());
  ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
  EXPECT_TRUE(Shown(c.templateName));
  d.Close();
  testhooks::ProcessMessages();
  EXPECT_FALSE(first->IsWindowVisible());
  ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
  ASSERT_TRUE(Shown(c.templateName));
  EXPECT_EQ(testhooks::OpenDialogs(c.templateName)[0], first);
  EXPECT_TRUE(boxes.empty());
}

// REVOLVE stands here twice, under 746 and 784, so the command number is added to the name: test
// names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(
    Commands, OneDialogPerTemplate,
    ::testing::Values(LauncherCase{707, "ZEROS"}, LauncherCase{709, "EXTREMES"}, LauncherCase{710, "INTER"},
                      LauncherCase{708, "TRACE"}, LauncherCase{704, "REFLECT"}, LauncherCase{705, "ROTATE"},
                      LauncherCase{706, "TRANSLATE"}, LauncherCase{713, "SHADE"}, LauncherCase{716, "AREA"},
                      LauncherCase{746, "REVOLVE"}, LauncherCase{784, "REVOLVE"}, LauncherCase{812, "VOLTWO"},
                      LauncherCase{747, "SURFREV"}, LauncherCase{786, "SECTION"}, LauncherCase{789, "ROUL"},
                      LauncherCase{792, "EVOL"}, LauncherCase{769, "CENTROID"}, LauncherCase{832, "RIEM4"},
                      LauncherCase{723, "ARCLEN"}, LauncherCase{507, "PTLIST"}, LauncherCase{508, "MANYPTS"},
                      LauncherCase{750, "COMBOS"}, LauncherCase{875, "DIST"}),
    [](const auto& info) { return std::string(info.param.templateName) + std::to_string(info.param.command); });

// The volume and surface commands share one dialog, which follows the
// last of them, whether it was open, hidden or not yet made.
TEST_F(ToolLaunchersTest, TheRevolutionDialogFollowsTheLastCommand) {
  TPlot2Win& w = Make();
  AddItem(201, {{1, "x"}});
  w.InventoryChanged(1);
  // Caption and Volume flag must change together: 746 gives 1 and 784 gives 0. The second 784 in a
  // row shows that a repeat does not toggle the dialog, and the last two steps close it first so
  // that the command meets it hidden.
  struct Step {
    int command;
    bool closeFirst;
    const char* caption;
    uint8_t volume;
  } steps[] = {{746, false, "volume de revolução", 1},
               {784, false, "área de revolução", 0},
               {784, false, "área de revolução", 0},
               {746, true, "volume de revolução", 1},
               {784, true, "área de revolução", 0}};
  for (const Step& s : steps) {
    // Closing only hides the dialog, so the lookup after the command must still find one, not two.
    if (s.closeFirst) testhooks::DialogDriver(testhooks::OpenDialogs("REVOLVE")[0]).Close();
    ASSERT_TRUE(testhooks::SendCommand(&w, s.command)) << s.command;
    auto open = testhooks::OpenDialogs("REVOLVE");
    ASSERT_EQ(open.size(), 1u) << s.command;
    EXPECT_TRUE(open[0]->IsWindowVisible()) << s.command;
    EXPECT_EQ(testhooks::DialogDriver(open[0]).Caption(), s.caption) << s.command;
    // The cast is to a reference, so a pointer holding some other dialog type throws instead of
    // being read wrongly.
    EXPECT_EQ(dynamic_cast<TRevDlg&>(*w.RevolutionDialog).Volume, s.volume) << s.command;
  }
}

TEST_F(ToolLaunchersTest, InitialValueDialogsHideEachOther) {
  TPlot2Win& w = Make();
  AddItem(210, {{0, "y"}, {1, "-x"}});
  AddItem(211, {{2, "x-y"}});
  AddItem(212, {{0, "x/2"}, {1, "y/2"}});
  AddItem(220, {{1, "1"}});
  w.InventoryChanged(1);
  // The steps depend on their order, since each starts from the dialogs the one before left up.
  // Step six names nothing as hidden because 780 leaves IVP20 shown beside IVP10; step seven, 782,
  // then takes IVP20 away. The expected mouse mode is 123 after 799 and 122 after the other three
  // commands.
  struct Step {
    int command;
    const char* shown;
    const char* hidden;
    int mouse;
  } steps[] = {{780, "IVP10", nullptr, 122}, {782, "IVP12", "IVP10", 122}, {781, "IVP11", "IVP12", 122},
               {780, "IVP10", "IVP11", 122}, {799, "IVP20", "IVP10", 123}, {780, "IVP10", nullptr, 122},
               {782, "IVP12", "IVP20", 122}};
  for (const Step& s : steps) {
    ASSERT_TRUE(testhooks::SendCommand(&w, s.command)) << s.command;
    EXPECT_TRUE(Shown(s.shown)) << s.command;
    // Shown is also false for a dialog that was never made, so a row names as hidden only one that
    // an earlier step has shown.
    if (s.hidden) EXPECT_FALSE(Shown(s.hidden)) << s.command;
    EXPECT_EQ(w.MouseMode, s.mouse) << s.command;
  }
  // 799 then 780 leaves the xdot(n) dialog shown.
  ASSERT_TRUE(testhooks::SendCommand(&w, 799));
  ASSERT_TRUE(testhooks::SendCommand(&w, 780));
  EXPECT_TRUE(Shown("IVP20"));
  EXPECT_TRUE(Shown("IVP10"));
  ASSERT_TRUE(testhooks::SendCommand(&w, 781));
  EXPECT_TRUE(w.ToolCommandEnabled(122));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ToolLaunchersTest, WithoutAnItemOfItsKindNothingOpens) {
  TPlot2Win& w = Make();
  AddItem(201, {{1, "x"}});
  w.InventoryChanged(1);
  const uint16_t mode = w.MouseMode;
  // The command counts as handled even when it is refused, so the result of SendCommand says
  // nothing about a dialog. The refusal shows in the single box, the missing dialog and the
  // unchanged mouse mode.
  ASSERT_TRUE(testhooks::SendCommand(&w, 780));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("exemplos insuficientes"), std::string::npos) << boxes[0];
  EXPECT_TRUE(testhooks::OpenDialogs("IVP10").empty());
  EXPECT_EQ(w.MouseMode, mode);
}

}  // namespace

namespace {

// Dialogs close when nothing they work on is left; the trace dialog keeps
// while an intrinsic curve is left.
TEST_F(ToolLaunchersTest, DialogsCloseWithTheirLastItem) {
  TPlot2Win& w = Make();
  AddItem(201, {{1, "x^2-1"}});
  AddItem(202, {{2, "2"}, {6, "0;6.3"}});
  AddItem(225, {{1, "1"}});
  w.InventoryChanged(1);
  for (int c : {707, 709, 710, 708}) ASSERT_TRUE(testhooks::SendCommand(&w, c)) << c;
  ASSERT_NE(w.ZerosDialog, nullptr);
  // Index 0 is deleted twice. The first deletion takes x^2-1 and the polar curve moves down to 0,
  // so the second takes the polar curve and leaves the intrinsic one.
  const int16_t first[] = {0};
  ASSERT_TRUE(w.DeleteItems(first, 1));
  w.InventoryEdited();
  // The polar curve does not keep the zeros dialog, but it does keep the extremes and
  // intersections dialogs until the second deletion.
  EXPECT_EQ(w.ZerosDialog, nullptr);
  EXPECT_NE(w.ExtremesDialog, nullptr);
  EXPECT_NE(w.IntersectionsDialog, nullptr);
  EXPECT_NE(w.TraceDialog, nullptr);
  ASSERT_TRUE(w.DeleteItems(first, 1));
  w.InventoryEdited();
  EXPECT_EQ(w.ExtremesDialog, nullptr);
  EXPECT_EQ(w.IntersectionsDialog, nullptr);
  EXPECT_NE(w.TraceDialog, nullptr);
  EXPECT_TRUE(testhooks::OpenDialogs("ZEROS").empty());
  EXPECT_TRUE(testhooks::OpenDialogs("INTER").empty());
}

}  // namespace

namespace {

TEST_F(ToolLaunchersTest, TheDocumentKnowsAShownSlopeDialog) {
  TPlot2Win& w = Make();
  AddItem(211, {{2, "x-y"}});
  w.InventoryChanged(1);
  EXPECT_EQ(w.CompanionWindowMask() & 32, 0);
  ASSERT_TRUE(testhooks::SendCommand(&w, 781));
  // The bit follows visibility: it is set while the slope dialog is shown and clears as soon as it
  // is hidden. Masking with 32 leaves the other bits of the mask out of the test.
  EXPECT_EQ(w.CompanionWindowMask() & 32, 32);
  w.SlopeIvpDialog->HideDialog();
  EXPECT_EQ(w.CompanionWindowMask() & 32, 0);
}

}  // namespace

namespace {

// Every tool dialog open on an explicit curve, a polar curve, an intrinsic
// curve and a point; each goes when the last item it works on goes, the
// transform and two-graph volume dialogs stay and list what is left, and
// the window closes without a question.
TEST_F(ToolLaunchersTest, EachDialogGoesWithItsLastItem) {
  TPlot2Win& w = Make();
  AddItem(201, {{1, "x^2-1"}});
  AddItem(202, {{2, "2"}, {6, "0;6.3"}});
  AddItem(225, {{1, "1"}});
  AddItem(209, {{0, "1"}, {1, "2"}});
  w.InventoryChanged(1);
  for (int c : {704, 705, 706, 707, 708, 709, 710, 713, 716, 723, 746, 747, 786, 789, 792, 812})
    ASSERT_TRUE(testhooks::SendCommand(&w, c)) << c;
  // If the commands above left no such dialog, it is made by hand in the window's own order:
  // created, shown, then stored in the window's pointer. Without it the RIEM row below would fail
  // its first check.
  if (!w.RiemannDialog) {
    auto* riemann = new TRiemDlg(w);
    ASSERT_TRUE(riemann->Create());
    riemann->Show(SW_SHOW);
    w.RiemannDialog = riemann;
  }
  // Each row holds the address of the window's pointer, not a copy of it, so the loop sees the
  // pointer turn null when the window lets the dialog go.
  struct Slot {
    const char* templateName;
    TDlg* const* pointer;  // null: a dialog of the base layers
    int goesWith;          // the deletion that closes it: 1, 2, or 0 for none
  } slots[] = {
      {"ZEROS", &w.ZerosDialog, 1},          {"SHADE", &w.ShadeDialog, 1},
      {"RIEM", &w.RiemannDialog, 1},         {"SECTION", &w.SectionsDialog, 1},
      {"EXTREMES", &w.ExtremesDialog, 2},    {"ROUL", &w.RouletteDialog, 2},
      {"EVOL", &w.EvoluteDialog, 2},         {"REVOLVE", &w.RevolutionDialog, 2},
      {"AREA", &w.SectorAreaDialog, 2},      {"SURFREV", &w.SurfaceDialog, 2},
      {"INTER", &w.IntersectionsDialog, 2},  {"ARCLEN", nullptr, 2},
      {"TRACE", nullptr, 0},                 {"REFLECT", &w.ReflectionDialog, 0},
      {"ROTATE", &w.RotationDialog, 0},      {"TRANSLATE", &w.TranslationDialog, 0},
      {"VOLTWO", &w.VolumeBetweenDialog, 0},
  };
  for (const Slot& s : slots) ASSERT_EQ(testhooks::OpenDialogs(s.templateName).size(), 1u) << s.templateName;
  const int16_t first[] = {0};
  for (int deletion : {1, 2}) {
    ASSERT_TRUE(w.DeleteItems(first, 1));
    w.InventoryEdited();
    for (const Slot& s : slots) {
      // A dialog once gone stays gone: ZEROS with 1 is expected away after both deletions. AREA
      // with 2 is still there after the first, since 2 <= 1 is false, and away after the second; 0
      // is kept apart because it would otherwise pass the comparison.
      const bool gone = s.goesWith != 0 && s.goesWith <= deletion;
      EXPECT_EQ(testhooks::OpenDialogs(s.templateName).size(), gone ? 0u : 1u)
          << s.templateName << " after deletion " << deletion;
      // Checked both ways: the pointer must be null exactly when the dialog is gone, so neither a
      // stale pointer nor one cleared too early passes.
      if (s.pointer) EXPECT_EQ(*s.pointer == nullptr, gone) << s.templateName << " after deletion " << deletion;
    }
  }
  // TRACE has no pointer in the table, so the window's own pointer to it is checked here.
  EXPECT_NE(w.TraceDialog, nullptr);
  // The point is left: the reflection dialog lists it until the document
  // is cleared.
  testhooks::DialogDriver reflect(testhooks::OpenDialogs("REFLECT")[0]);
  EXPECT_EQ(reflect.Items(295).size(), 1u);
  w.ClearDocument();
  ASSERT_NE(w.ReflectionDialog, nullptr);
  ASSERT_EQ(testhooks::OpenDialogs("REFLECT").size(), 1u);
  EXPECT_TRUE(reflect.Items(295).empty());
  EXPECT_TRUE(testhooks::DialogDriver(testhooks::OpenDialogs("TRANSLATE")[0]).Items(295).empty());
  testhooks::RequestClose(&w);
  testhooks::ProcessMessages();
  // Only the window's handle is gone. The C++ object lives on in the fixture, so w can still be
  // read.
  EXPECT_FALSE(w.GetHandle());
  EXPECT_TRUE(boxes.empty());
  for (const Slot& s : slots) EXPECT_TRUE(testhooks::OpenDialogs(s.templateName).empty()) << s.templateName;
}

}  // namespace

namespace {

// The dialogs that outlive a cleared document choose the first curve of
// the next one, so their buttons work on it without a new choice.
TEST_F(ToolLaunchersTest, DialogsThatStayChooseTheNextDocumentsCurve) {
  TPlot2Win& w = Make();
  AddItem(201, {{1, "x^2"}});
  w.InventoryChanged(1);
  for (int c : {704, 706, 812}) ASSERT_TRUE(testhooks::SendCommand(&w, c)) << c;
  w.ClearDocument();
  AddItem(201, {{1, "x^3"}});
  AddItem(201, {{1, "x"}});
  w.InventoryChanged(1);
  struct Row {
    const char* templateName;
    int firstChoice, secondChoice;  // -1: no second list
  } rows[] = {{"REFLECT", 0, -1}, {"TRANSLATE", 0, -1}, {"VOLTWO", 0, 1}};
  // The two-graph dialog must choose different curves in its lists, 0 and 1; the same curve in
  // both would leave nothing between them.
  for (const Row& r : rows) {
    testhooks::DialogDriver d(testhooks::OpenDialogs(r.templateName)[0]);
    EXPECT_EQ(d.Selection(295), r.firstChoice) << r.templateName;
    if (r.secondChoice >= 0) EXPECT_EQ(d.Selection(296), r.secondChoice) << r.templateName;
  }
  testhooks::DialogDriver reflect(testhooks::OpenDialogs("REFLECT")[0]);
  // Pressed without touching the list. The new curves are items 0 and 1, so the copy lands at 2,
  // and its source must be item 0, which the dialog chose by itself.
  reflect.Click(91);
  ASSERT_EQ(w.Inv->LastUsedIndex, 2);
  EXPECT_EQ(w.Item(2).derivedOp, 101);  // in the x axis
  EXPECT_EQ(w.Item(2).sourceA, 0);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace

namespace {

// A hidden dialog keeps in step with the inventory: shown again, it lists
// what is there and works on an item that still exists.
class HiddenDialogKeepsInStep : public ToolLaunchersTest, public ::testing::WithParamInterface<LauncherCase> {};

TEST_P(HiddenDialogKeepsInStep, ShownAgainAfterADeletion) {
  TPlot2Win& w = Make();
  AddItem(201, {{1, "x"}});
  AddItem(201, {{1, "x^2-1"}});
  w.InventoryChanged(1);
  const LauncherCase& c = GetParam();
  ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
  testhooks::DialogDriver d(testhooks::OpenDialogs(c.templateName)[0]);
  ASSERT_EQ(d.Items(295).size(), 2u);
  d.Select(295, 1);
  // The driver hands out the base dialog; the cast reaches the chosen index. A row may therefore
  // name only dialogs built on TComboDlg that list items in control 295.
  auto& picker = dynamic_cast<TComboDlg&>(*d.Dialog());
  ASSERT_EQ(picker.SelectedItem, 1);
  d.PressKey(VK_ESCAPE);
  testhooks::ProcessMessages();
  ASSERT_FALSE(d.Dialog()->IsWindowVisible());
  const int16_t first[] = {0};
  // The deletion happens while the dialog is hidden, and it removes the item before the chosen
  // one, so every later index shifts.
  ASSERT_TRUE(w.DeleteItems(first, 1));
  w.InventoryEdited();
  ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
  ASSERT_EQ(testhooks::OpenDialogs(c.templateName).size(), 1u);
  EXPECT_EQ(d.Items(295).size(), 1u);
  // The chosen x^2-1 was item 1 and is now item 0. An index left at 1 would point past the only
  // item in the inventory.
  EXPECT_EQ(picker.SelectedItem, 0);
  EXPECT_TRUE(boxes.empty());
}

// Each template stands here once, so its name alone is enough for a unique test name.
INSTANTIATE_TEST_SUITE_P(
    Commands, HiddenDialogKeepsInStep,
    ::testing::Values(LauncherCase{707, "ZEROS"}, LauncherCase{709, "EXTREMES"}, LauncherCase{708, "TRACE"},
                      LauncherCase{704, "REFLECT"}, LauncherCase{713, "SHADE"}, LauncherCase{716, "AREA"},
                      LauncherCase{746, "REVOLVE"}, LauncherCase{812, "VOLTWO"}, LauncherCase{747, "SURFREV"},
                      LauncherCase{786, "SECTION"}, LauncherCase{789, "ROUL"}, LauncherCase{792, "EVOL"},
                      LauncherCase{723, "ARCLEN"}),
    [](const auto& info) { return std::string(info.param.templateName); });

}  // namespace

namespace {

// "Fechar" takes the inventory and every shown modeless dialog out of sight
// with the window; shown again, the window brings each back only by its
// own command.
TEST_F(ToolLaunchersTest, ClosingTheWindowHidesItsDialogs) {
  TPlot2Win& w = Make();
  AddItem(201, {{1, "x^2-1"}});
  AddItem(202, {{2, "2"}, {6, "0;6.3"}});
  AddItem(210, {{0, "y"}, {1, "-x"}});
  AddItem(209, {{0, "1"}, {1, "2"}});
  w.InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 504));
  // ViewDialogKind decides which template command 104 opens. It is checked to be 0, 1 or 2 before
  // it indexes the array, and a failed ASSERT leaves the test before the read.
  const char* const kViewTemplate[] = {"VIEWCEN", "VIEWCOR", "VIEWALL"};
  ASSERT_TRUE(w.ViewDialogKind >= 0 && w.ViewDialogKind <= 2);
  struct Row {
    int command;
    const char* templateName;
  } rows[] = {{707, "ZEROS"},  {709, "EXTREMES"}, {708, "TRACE"},  {721, "RIEM"},
              {704, "REFLECT"}, {713, "SHADE"},   {789, "ROUL"},   {723, "ARCLEN"},
              {875, "DIST"},   {507, "PTLIST"},   {832, "RIEM4"},  {504, "INVENT"},
              {506, "FNLIB"},  {104, kViewTemplate[w.ViewDialogKind]}, {320, w.GridDialogTemplate}};
  for (const Row& r : rows) ASSERT_TRUE(testhooks::SendCommand(&w, r.command)) << r.command;
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  ASSERT_TRUE(w.TimeWindows[0] && w.TimeWindows[0]->IsWindowVisible());
  ASSERT_TRUE(testhooks::SendCommand(&w, 866));
  ASSERT_TRUE(w.DataWindow && w.DataWindow->IsWindowVisible());
  // Everything is confirmed visible before the window closes; otherwise a dialog that never opened
  // would pass for one that was hidden.
  for (const Row& r : rows) ASSERT_TRUE(Shown(r.templateName)) << r.templateName;
  ASSERT_TRUE(testhooks::SendCommand(&w, 357));
  testhooks::ProcessMessages();
  EXPECT_FALSE(w.IsWindowVisible());
  // The command hides the window and keeps it, so w, its dialogs and its other windows can still
  // be inspected and shown again.
  EXPECT_EQ(w.Hidden, 1);
  for (const Row& r : rows) {
    auto open = testhooks::OpenDialogs(r.templateName);
    ASSERT_EQ(open.size(), 1u) << r.templateName;
    EXPECT_FALSE(open[0]->IsWindowVisible()) << r.templateName;
    // Being out of sight is not enough: the dialog's own flag must record it too.
    EXPECT_EQ(dynamic_cast<TDlg&>(*open[0]).DialogHidden, 1) << r.templateName;
  }
  EXPECT_FALSE(w.TimeWindows[0]->IsWindowVisible());
  EXPECT_FALSE(w.DataWindow->IsWindowVisible());
  w.Show(SW_SHOW);
  // This notice and the message pump give the dialogs a chance to reappear, so the loop below
  // catches one that comes back without its command.
  w.InventoryChanged(0);
  testhooks::ProcessMessages();
  for (const Row& r : rows)
    EXPECT_FALSE(testhooks::OpenDialogs(r.templateName)[0]->IsWindowVisible()) << r.templateName;
  for (const Row& r : rows) {
    // Taken before the command to tell showing the old dialog again from making a new one of the
    // same template.
    TDialog* const before = testhooks::OpenDialogs(r.templateName)[0];
    ASSERT_TRUE(testhooks::SendCommand(&w, r.command)) << r.command;
    EXPECT_TRUE(Shown(r.templateName)) << r.templateName;
    EXPECT_EQ(testhooks::OpenDialogs(r.templateName)[0], before) << r.templateName;
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
