// The 3D trace dialog that 708 opens on "TRACE3" for space and intrinsic
// curves, and the parametric surfaces other windows add (the faces of a
// solid from cross sections).
#include <string>

#include "items/inventory.h"
#include "services/tools/trace_dlg.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

using TraceAndSurfacesTest = Plot3Test;

TEST_F(TraceAndSurfacesTest, TraceDialogListsSpaceAndIntrinsicCurvesOnly) {
  TPlot3Win& w = Make();
  StandardCamera(w);
  AddItem(ItemKind::ExplicitSurface, {{2, "xy"}});
  AddItem(ItemKind::SpaceCurve, {{0, "cos(t)"}, {1, "sin(t)"}, {2, "t"}}, 0, 6);
  AddItem(ItemKind::SpacePoint, {{0, "1"}, {1, "1"}, {2, "1"}});
  AddItem(ItemKind::SpaceIntrinsic, {{0, "1"}, {1, "0.5"}}, 0, 5);
  ASSERT_TRUE(testhooks::SendCommand(&w, 708));
  ASSERT_EQ(testhooks::OpenDialogs("TRACE3").size(), 1u);
  auto* d = dynamic_cast<TTraceDlg*>(testhooks::OpenDialogs("TRACE3")[0]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(w.TraceDialog, d);
  EXPECT_EQ(testhooks::DialogDriver(d).Items(295).size(), 2u);
  EXPECT_EQ(d->LastPosition, 1);
  EXPECT_EQ(d->PositionMap[0], 1);
  EXPECT_EQ(d->PositionMap[1], 3);
  EXPECT_FALSE(d->DialogHidden);
  EXPECT_TRUE(d->IsWindowVisible());
  // Hidden, then shown again: the same dialog, refreshed.
  d->HideDialog();
  AddItem(ItemKind::SpaceCurve, {{0, "t"}, {1, "t"}, {2, "t"}}, 0, 1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 708));
  EXPECT_EQ(testhooks::OpenDialogs("TRACE3").size(), 1u);
  EXPECT_EQ(w.TraceDialog, d);
  EXPECT_FALSE(d->DialogHidden);
  EXPECT_EQ(testhooks::DialogDriver(d).Items(295).size(), 3u);
  EXPECT_EQ(d->PositionMap[2], 4);
  EXPECT_TRUE(testhooks::OpenDialogs("TRACE").empty());
}

// The dialog lists intrinsic curves, so one of them alone keeps it.
TEST_F(TraceAndSurfacesTest, AnIntrinsicCurveAloneKeepsTheTraceDialog) {
  TPlot3Win& w = Make();
  StandardCamera(w);
  AddItem(ItemKind::SpaceIntrinsic, {{0, "1"}, {1, "0.5"}}, 0, 5);
  ASSERT_TRUE(testhooks::SendCommand(&w, 708));
  TDlg* d = w.TraceDialog;
  ASSERT_NE(d, nullptr);
  AddItem(ItemKind::SpacePoint, {{0, "1"}, {1, "1"}, {2, "1"}});
  w.RefreshToolDialogs(false);
  EXPECT_EQ(w.TraceDialog, d);
  // Without curves it goes.
  w.Item(0).kind = ItemKind::SpacePoint;
  w.RefreshToolDialogs(false);
  EXPECT_EQ(w.TraceDialog, nullptr);
}

TEST_F(TraceAndSurfacesTest, ATallFaceKeepsItsHeightAndAFullInventoryTakesNone) {
  TPlot3Win& w = Make();
  // A face 1 x 1 x 20: as a family its box is not cut to the aspect limit.
  const long double ranges[4] = {0, 1, 0, 1};
  const uint16_t grid[2] = {4, 20};
  ASSERT_TRUE(w.AddParametricSurface("t", "t", "20u", ranges, grid));
  const int face = w.Inv->LastUsedIndex;
  const PlotItem& it = w.Item(face);
  EXPECT_EQ(it.familyOn, 1);
  EXPECT_EQ(it.gridU, 4);
  EXPECT_EQ(it.gridV, 20);
  EXPECT_LE(it.boxMin.z, 0);
  EXPECT_GE(it.boxMax.z, 20);
  EXPECT_GE(w.Camera.boxMax.z, 20);
  // No room: false and nothing added.
  w.Inv->LastAllowedIndex = w.Inv->LastUsedIndex;
  boxes.clear();
  EXPECT_FALSE(w.AddParametricSurface("t", "u", "0", ranges, grid));
  EXPECT_EQ(w.Inv->LastUsedIndex, face);
}

}  // namespace
