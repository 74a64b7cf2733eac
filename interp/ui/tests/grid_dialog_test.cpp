// The grid dialog as a user works it: what each field accepts, what an
// apply changes and how "Janela anterior" undoes it, what the dialog shows
// after the window changed its settings, and which controls a window shows.
#include <functional>
#include <set>
#include <string>

#include "graph/grid_dialog.h"
#include "interp/ui/tests/view_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"

namespace {

const int kEveryId[] = {4,   5,   8,   10,  38,  51,  231, 232, 233, 234, 235, 236, 211, 212, 213, 214, 215, 216,
                        217, 218, 251, 252, 253, 254, 255, 256, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280,
                        281, 282, 283, 284, 285, 286, 91,  2};

class GridDialogTest : public ViewWindowTest {
 protected:
  void Make(int w, int h) {
    win.NumberOptions = 3;  // numbers on both axes
    win.AxesShown = 1;
    win.TicksShown = 1;
    win.ArrowsShown = 1;
    ViewWindowTest::Make(w, h);
  }
  // Opens the grid dialog as "Grade" does (Ctrl+G), its mark sizes measured
  // on an 800-pixel screen.
  testhooks::DialogDriver Open() {
    testhooks::PressKey(&win, 'G', true);
    testhooks::ProcessMessages();
    EXPECT_NE(win.GridDialog, nullptr);
    win.GridDialog->ScreenHorzRes = 800;
    win.GridDialog->FillMarkSizeField();
    return testhooks::DialogDriver(win.GridDialog);
  }
  bool CanGoBack() { return testhooks::GetMenuItemState(&win, 111).enabled; }
  std::set<int> Visible(testhooks::DialogDriver& d) {
    std::set<int> shown;
    for (int id : kEveryId)
      if (d.IsVisible(id)) shown.insert(id);
    return shown;
  }
};

TEST_F(GridDialogTest, EachFieldAcceptsWhatItShouldAndKeepsTheRest) {
  Make(401, 401);
  win.UnitChar = 42;
  testhooks::DialogDriver d = Open();
  EXPECT_EQ(d.Caption(), "grade");
  EXPECT_EQ(d.Text(211), "1.250");  // 10 pixels of 800

  using Get = std::function<long double(const ViewTestWin&)>;
  const Get spacingX = [](const ViewTestWin& w) { return w.TickSpacing.x; };
  const Get stackedX = [](const ViewTestWin& w) { return w.XPiStacked; };
  const Get decimalsX = [](const ViewTestWin& w) { return w.XTickDecimals; };
  const Get unit = [](const ViewTestWin& w) { return w.UnitChar; };
  const Get everyX = [](const ViewTestWin& w) { return w.XLabelEvery; };
  const Get tick = [](const ViewTestWin& w) { return w.TickSizePx; };
  const Get arrow = [](const ViewTestWin& w) { return w.ArrowSizePx; };
  const Get sectors = [](const ViewTestWin& w) { return w.PolarSectors; };
  struct Case {
    int id;
    const char* typed;
    Get get;
    long double expected;
    std::string shownAfter;  // the field's text after the apply; "" not checked
  };
  const Case cases[] = {
      {212, "0.5@", spacingX, 0.5L, "0.500000@"},
      {212, "0.5@", stackedX, 0, ""},
      {212, "0", spacingX, 0.5L, "0.500000"},
      {212, "-1", spacingX, 0.5L, ""},
      {212, "2*0.125", spacingX, 0.25L, ""},
      {213, "2@176", decimalsX, 12, "2@"},
      {213, "2@176", unit, 176, ""},
      {216, "0", unit, 176, ""},
      {213, "2@", unit, 176, ""},
      {213, "3@20", decimalsX, 13, ""},
      {213, "3@20", unit, 176, ""},
      {213, "12", decimalsX, 13, ""},
      {214, "99", everyX, 1, ""},
      {214, "0", everyX, 1, ""},
      {214, "98", everyX, 98, "98"},
      {211, "1.5", tick, 12, ""},
      {211, "1.5", arrow, 8, ""},
      {211, "20", tick, 100, ""},  // 160 pixels are more than a tick may be
      {211, "20", arrow, 70, ""},
      {211, "0.2", tick, 100, ""},
      {211, "98", tick, 100, ""},
      {218, "3", sectors, 12, ""},
      {218, "101", sectors, 12, ""},
      {218, "100", sectors, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
    d.Type(c.id, c.typed);
    d.Click(91);
    EXPECT_EQ(c.get(win), c.expected);
    if (!c.shownAfter.empty()) EXPECT_EQ(d.Text(c.id), c.shownAfter);
  }
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(d.IsOpen());

  // The mark size shows as a percentage again, computed without rounding
  // to whole pixels first.
  d.Type(211, "1.5");
  d.Click(91);
  ASSERT_EQ(win.TickSizePx, 12);
  d.Click(2);
  Open();
  EXPECT_EQ(d.Text(211), "1.500");

  // A unit character typed for both axes: y's wins.
  d.Type(213, "2@200");
  d.Type(216, "2@190");
  d.Click(91);
  EXPECT_EQ(win.UnitChar, 190);
  EXPECT_EQ(win.YTickDecimals, 12);

  // The axis choice and the place of the numbers are two radio groups.
  d.Click(252);
  d.Click(256);
  EXPECT_TRUE(d.IsChecked(252));
  EXPECT_FALSE(d.IsChecked(251));
  d.Click(91);
  EXPECT_EQ(win.AxisChoice, 1);
  EXPECT_EQ(win.NumberOptions, 7);
}

TEST_F(GridDialogTest, DecimalsOfAnAxisWithoutNumbersApplyNothing) {
  Make(401, 401);
  win.NumberOptions = 2;
  testhooks::DialogDriver d = Open();
  win.Modified = 0;
  const int16_t before = win.XTickDecimals;
  d.Type(213, before == 3 ? "4" : "3");
  d.Click(91);
  EXPECT_EQ(win.XTickDecimals, before);
  EXPECT_FALSE(CanGoBack());
  EXPECT_EQ(win.Modified, 0);
}

TEST_F(GridDialogTest, EnterNeitherAppliesNorCloses) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  d.Type(218, "20");
  d.Focus(218);
  d.PressKey(VK_RETURN);
  EXPECT_EQ(win.PolarSectors, 12);
  EXPECT_TRUE(win.GridDialog->IsWindowVisible());
  EXPECT_FALSE(CanGoBack());

  d.PressKey(VK_ESCAPE);
  EXPECT_FALSE(win.GridDialog->IsWindowVisible());
  EXPECT_EQ(win.PolarSectors, 12);
}

// An applied change is one history entry; the previous view takes the
// dialog back with it, so the next apply does not redo what was undone.
TEST_F(GridDialogTest, PreviousViewUndoesAnApplyAndTheDialogShowsIt) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  d.Click(274);  // "pontos"
  d.Click(91);
  EXPECT_EQ(win.GridDots, 1);
  EXPECT_EQ(win.Modified, 1);
  ASSERT_TRUE(CanGoBack());

  testhooks::PressKey(&win, 'L', true);
  testhooks::ProcessMessages();
  EXPECT_EQ(win.GridDots, 0);
  EXPECT_FALSE(d.IsChecked(274));
  EXPECT_FALSE(CanGoBack());

  d.Click(273);  // "setas" off
  d.Click(91);
  EXPECT_EQ(win.ArrowsShown, 0);
  EXPECT_EQ(win.GridDots, 0);

  // The axes switched from the menu show in the dialog as well.
  testhooks::PressKey(&win, 'E', true);
  testhooks::ProcessMessages();
  EXPECT_EQ(win.AxesShown, 0);
  EXPECT_FALSE(d.IsChecked(271));
}

TEST_F(GridDialogTest, AfterADocumentReadTheSectorFieldShowsTheDocumentsCount) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  EXPECT_EQ(d.Text(218), "12");
  win.PolarSectors = 8;  // as the reader leaves it, then refills the dialog
  win.RefillGridDialog();
  EXPECT_EQ(d.Text(218), "8");
  d.Click(273);
  d.Click(91);
  EXPECT_EQ(win.ArrowsShown, 0);
  EXPECT_EQ(win.PolarSectors, 8);
}

TEST_F(GridDialogTest, ShownAgainItShowsTheWindowsSettings) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  TGridDlg* first = win.GridDialog;
  d.Click(2);
  EXPECT_FALSE(first->IsWindowVisible());
  win.GridDots = 1;
  win.TickSpacing.x = 2;
  testhooks::DialogDriver again = Open();
  EXPECT_EQ(win.GridDialog, first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_TRUE(again.IsChecked(274));
  EXPECT_EQ(again.Text(212), "2.000000");

  testhooks::SendCommand(&win, 103);  // "Restaurar"
  EXPECT_FALSE(again.IsChecked(274));
  EXPECT_EQ(again.Text(212), "1.000000");
}

// The window coarsening its tick spacing for a wide view shows the new
// intervals, so the next apply does not write the fine spacing back.
TEST_F(GridDialogTest, AFittedTickSpacingShowsInTheDialog) {
  Make(640, 401);
  testhooks::DialogDriver d = Open();
  win.SetViewCentre({0, 0}, 500);
  win.FitTickSpacing();
  EXPECT_EQ(win.TickSpacing.x, 100);
  EXPECT_EQ(d.Text(212), "100.000000");
  d.Click(274);
  d.Click(91);
  EXPECT_EQ(win.TickSpacing.x, 100);
}

TEST_F(GridDialogTest, ClicksShowAndHideWhatDependsOnThem) {
  win.GridFlags = GridQ1 | GridQ2 | GridQ3 | GridQ4;
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  const std::set<int> axisDependent = {251, 252, 253, 254, 272, 273, 275, 38, 211};
  const std::set<int> quadrants = {282, 283, 284, 285, 4};
  auto shownOf = [&](const std::set<int>& ids) {
    std::set<int> out;
    for (int id : ids)
      if (d.IsVisible(id)) out.insert(id);
    return out;
  };
  EXPECT_EQ(shownOf(axisDependent), axisDependent);
  EXPECT_TRUE(shownOf(quadrants).empty());
  EXPECT_FALSE(d.IsVisible(286));
  EXPECT_FALSE(d.IsVisible(218));

  struct Step {
    int click;
    std::set<int> watched;
    std::set<int> shown;
  };
  const Step steps[] = {
      {271, axisDependent, {}},
      {271, axisDependent, axisDependent},
      {272, {38, 211}, {}},
      {272, {38, 211}, {38, 211}},
      {281, {282, 283, 284, 285, 4, 286, 218}, {282, 283, 284, 285, 4, 286}},
      {280, {286, 218}, {286, 218}},
      {281, {282, 283, 284, 285, 4, 286, 218}, {286, 218}},
      {280, {286, 218}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    d.Click(s.click);
    EXPECT_EQ(shownOf(s.watched), s.shown);
  }
}

TEST_F(GridDialogTest, BothAxesLogarithmicLeaveOnlyTheGridFlagsControls) {
  struct Case {
    int16_t flags;
    std::set<int> shown;
  };
  const Case cases[] = {
      {GridQ1, {5, 91, 2}},
      {GridRect, {5, 91, 2, 286}},
      {GridPolar, {5, 91, 2, 286, 218}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ViewTestWin logWin;
    logWin.UseLogAxes(3, {-1, 1, -2, 2});
    logWin.GridFlags = c.flags;
    ASSERT_TRUE(logWin.Create());
    logWin.Show(SW_SHOW);
    ASSERT_TRUE(testhooks::SendCommand(&logWin, 320));
    testhooks::DialogDriver d(logWin.GridDialog);
    std::set<int> shown;
    for (int id : kEveryId)
      if (d.IsVisible(id)) shown.insert(id);
    EXPECT_EQ(shown, c.shown);
    logWin.Destroy();
  }
}

TEST_F(GridDialogTest, ALogXWindowHidesTheXRowAndNamesItsAxis) {
  win.UseLogAxes(1, {-1, 1, -2, 2});
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  EXPECT_EQ(d.Text(271), "eixo");
  for (int id : {212, 213, 214, 235, 276, 277, 280, 281, 274, 255, 256, 251}) EXPECT_FALSE(d.IsVisible(id)) << id;
  for (int id : {215, 216, 217, 236, 278, 279, 271, 10}) EXPECT_TRUE(d.IsVisible(id)) << id;
}

}  // namespace
