// The view history: what a record brings back, and what it leaves.
#include "graph/tests/graph_window_fixture.h"

namespace {

using ViewHistoryTest = GraphWindowTest;

// Every axis field the record keeps, set to a value unlike its default.
void ChangeRecordedAxisFields(TDvkWing& w) {
  // A field left at its default here would pass the later check even if the restore skipped it. A
  // new recorded field needs a line in this function and one in ExpectDefaultAxisFields.
  w.NumberOptions = 7;
  w.GridFlags = 0x35;
  w.PolarSectors = 20;
  w.TickSizePx = 30;
  w.ArrowSizePx = 12;
  w.AxisChoice = 4;
  w.UnitChar = 39;
  w.GridDots = 1;
  w.TicksShown = 0;
  w.AxisNamesShown = 1;
  w.AxesShown = 1;
  w.ArrowsShown = 1;
  w.OriginLabelShown = 1;
  w.XLabelsWithTicks = 1;
  w.YLabelsWithTicks = 1;
  w.TickSpacing = {0.25L, 4};
  w.XTickDecimals = 3;
  w.YTickDecimals = 12;
  w.XLabelEvery = 5;
  w.YLabelEvery = 6;
  w.XPiLabels = 1;
  w.YPiLabels = 1;
  w.XPiStacked = 0;
  w.YPiStacked = 0;
}

void ExpectDefaultAxisFields(const TDvkWing& w) {
  // Defaults are the right expectation because the caller saves its record before it changes any
  // of these fields.
  const AxisSettings d;
  EXPECT_EQ(w.NumberOptions, d.NumberOptions);
  EXPECT_EQ(w.GridFlags, d.GridFlags);
  EXPECT_EQ(w.PolarSectors, d.PolarSectors);
  EXPECT_EQ(w.TickSizePx, d.TickSizePx);
  EXPECT_EQ(w.ArrowSizePx, d.ArrowSizePx);
  EXPECT_EQ(w.AxisChoice, d.AxisChoice);
  EXPECT_EQ(w.UnitChar, d.UnitChar);
  EXPECT_EQ(w.GridDots, d.GridDots);
  EXPECT_EQ(w.TicksShown, d.TicksShown);
  EXPECT_EQ(w.AxisNamesShown, d.AxisNamesShown);
  EXPECT_EQ(w.AxesShown, d.AxesShown);
  EXPECT_EQ(w.ArrowsShown, d.ArrowsShown);
  EXPECT_EQ(w.OriginLabelShown, d.OriginLabelShown);
  EXPECT_EQ(w.XLabelsWithTicks, d.XLabelsWithTicks);
  EXPECT_EQ(w.YLabelsWithTicks, d.YLabelsWithTicks);
  EXPECT_EQ(w.TickSpacing, d.TickSpacing);
  EXPECT_EQ(w.XTickDecimals, d.XTickDecimals);
  EXPECT_EQ(w.YTickDecimals, d.YTickDecimals);
  EXPECT_EQ(w.XLabelEvery, d.XLabelEvery);
  EXPECT_EQ(w.YLabelEvery, d.YLabelEvery);
  EXPECT_EQ(w.XPiLabels, d.XPiLabels);
  EXPECT_EQ(w.YPiLabels, d.YPiLabels);
  EXPECT_EQ(w.XPiStacked, d.XPiStacked);
  EXPECT_EQ(w.YPiStacked, d.YPiStacked);
}

TEST_F(ViewHistoryTest, PreviousViewBringsBackTheViewAndTheRecordedAxisFields) {
  // Each mode is saved once and then replaced by the other, so the restore must bring back the
  // mode as well as the numbers.
  for (bool box : {false, true}) {
    SCOPED_TRACE(box ? "saved in box mode" : "saved in centre mode");
    GraphTestWin& w = Make(501, 401);
    ASSERT_TRUE(w.SetViewExtents(1, 2, 3, 2, box));
    const LdBox view = w.ViewBox;
    const long double aspect = w.AspectFactor;
    w.ViewHistory(1);
    ASSERT_NE(w.ViewHistoryHead, nullptr);

    ASSERT_TRUE(w.SetViewExtents(-40, 7, 9, 1, !box));
    ChangeRecordedAxisFields(w);
    w.GridPenWidth = 4;
    w.PiChar = 'q';
    // Both flags are set against the expected outcome: the restore has to clear the valid view
    // layer, and it must not mark the document as modified.
    w.ViewLayerValid = 1;
    w.Modified = 0;
    w.PreviousView();

    // One restore empties the list, so the SetViewExtents calls added no records; the one record
    // came from ViewHistory(1).
    EXPECT_EQ(w.ViewHistoryHead, nullptr);
    EXPECT_EQ(w.BoxMode, box ? 1 : 0);
    EXPECT_EQ(w.AspectFactor, aspect);
    EXPECT_EQ(w.ViewBox.xmin, view.xmin);
    EXPECT_EQ(w.ViewBox.xmax, view.xmax);
    EXPECT_EQ(w.ViewBox.ymin, view.ymin);
    EXPECT_EQ(w.ViewBox.ymax, view.ymax);
    // The half width of 3 gives 6 units over the 500 steps between 501 columns. It holds in centre
    // mode too, where the width already shows more than the height of 2 asked for.
    EXPECT_EQ(w.UnitsPerPixel.x, 6.0L / 500);
    ExpectDefaultAxisFields(w);
    EXPECT_EQ(w.GridPenWidth, 4);  // not kept by the history
    EXPECT_EQ(w.PiChar, 'q');
    EXPECT_EQ(w.ViewLayerValid, 0);
    EXPECT_EQ(w.Modified, 0);
    win->Destroy();
    win.reset();
  }
}

TEST_F(ViewHistoryTest, RecordsComeBackNewestFirstAndEveryOpRefreshesTheMenu) {
  GraphTestWin& w = Make(501, 401);
  // The window starts with a half width of 5, so the records hold 5, 1 and 2, and the current view
  // is 3. Restoring therefore yields 2, 1 and 5.
  for (int hx : {1, 2, 3}) {
    w.SetViewCentre({0, 0}, hx);  // pushes the view before
  }
  EXPECT_EQ(w.HalfExtents.x, 3);
  w.PreviousView();
  EXPECT_EQ(w.HalfExtents.x, 2);
  w.PreviousView();
  EXPECT_EQ(w.HalfExtents.x, 1);
  w.PreviousView();
  EXPECT_EQ(w.HalfExtents.x, 5);
  EXPECT_EQ(w.ViewHistoryHead, nullptr);

  // Nothing to restore: nothing changes, but the menu is refreshed.
  w.PreviousView();
  EXPECT_EQ(w.HalfExtents.x, 5);
  const int before = w.menuRefreshes;
  // None of these calls may change the view with an empty history, yet each one adds a menu
  // refresh, even the 7.
  w.ViewHistory(-1);
  w.ViewHistory(0);
  w.ViewHistory(7);
  EXPECT_EQ(w.menuRefreshes, before + 3);
  EXPECT_EQ(w.HalfExtents.x, 5);
}

TEST_F(ViewHistoryTest, ClearingAndDestroyingDropEveryRecord) {
  GraphTestWin& w = Make(501, 401);
  for (int i = 0; i < 1000; ++i) w.ViewHistory(1);
  w.ViewHistory(0);
  EXPECT_EQ(w.ViewHistoryHead, nullptr);
  for (int i = 0; i < 1000; ++i) w.ViewHistory(1);
  // Destroy closes the window but leaves the C++ object alive, so the list head can still be read
  // afterwards.
  w.Destroy();
  EXPECT_EQ(w.ViewHistoryHead, nullptr);
  // A window deleted with records left frees them too (the leak check).
  win = std::make_unique<GraphTestWin>();
  for (int i = 0; i < 10; ++i) win->ViewHistory(1);
  // No Destroy call comes first, so the destructor has to free the ten records by itself.
  win.reset();
}

TEST_F(ViewHistoryTest, RestoringDoesNotUpdateTheView) {
  GraphTestWin& w = Make(501, 401);
  ViewRecord rec;
  w.SaveViewState(rec);
  EXPECT_EQ(rec.View[2], 5);  // centre mode: cx, cy, hx, hy
  rec.View[2] = 1;
  // This writes the saved fields back but does not derive anything from them. The box and the
  // scale still belong to the half width of 5, 10 / 500 = 0.02 units per pixel, so a caller that
  // draws or maps points has to update the view first.
  w.RestoreViewState(rec);
  EXPECT_EQ(w.HalfExtents.x, 1);
  EXPECT_EQ(w.ViewBox.xmin, -5);  // until the caller updates the view
  EXPECT_EQ(w.UnitsPerPixel.x, 0.02L);
}

}  // namespace
