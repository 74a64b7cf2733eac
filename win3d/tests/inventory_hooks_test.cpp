/*
 * Checks how the 3D window follows its inventory: which tool dialogs stay open, which commands are
 * enabled, which trajectory item is current, and what clearing or a first edit changes. Each test
 * makes its own window, fills the inventory by kind number or with expressions, then calls the
 * window's hook directly or sends it a command. The results are read from the window's public
 * fields and dialog slots, so the order of adding, setting flags and calling the hook matters. The
 * table tests make and destroy a window for each row, so that no items or dialogs carry over.
 */
#include <cmath>
#include <functional>
#include <initializer_list>

#include "interp/plot_records.h"
#include "items/sketch.h"
#include "services/tools/combine_dlg.h"
#include "services/tools/point_list_dlgs.h"
#include "shell/generic_dialogs.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

class HooksTest : public Plot3Test {
 protected:
  // A failed ASSERT_TRUE returns from this helper only, so the calling test goes on with the items
  // added so far.
  void Items(std::initializer_list<uint16_t> kinds) {
    for (uint16_t k : kinds) ASSERT_TRUE(Win().AddItem(k, 0, 1));
  }
  // The same plain dialog serves for each slot, since these tests look only at whether the slot is
  // still filled.
  TDlg* OpenDialog() {
    auto* d = new TDlg(&Win(), "CALIB");
    EXPECT_TRUE(d->Create());
    return d;
  }
};

TEST_F(HooksTest, ToolDialogsCloseWhenTheirItemsAreGone) {
  struct Row {
    const char* what;
    // A pointer to member lets one loop reach a different dialog field in each row; w.*row.slot
    // reads as w.*(row.slot).
    TDlg* TPlotRWin::*slot;
    std::initializer_list<uint16_t> kinds;
    bool stays;
  };
  const Row rows[] = {
      {"double integral, 301", &TPlotRWin::DoubleIntegralDialog, {301}, true},
      {"double integral, 302 only", &TPlotRWin::DoubleIntegralDialog, {302}, false},
      {"polar integral, 302", &TPlotRWin::PolarIntegralDialog, {302}, true},
      {"slicer, 306", &TPlotRWin::SliceDialog, {306}, true},
      {"slicer, 307 only", &TPlotRWin::SliceDialog, {307}, false},
      {"curve-surface, 305 and 304", &TPlotRWin::CurveSurfaceDialog, {305, 304}, true},
      {"curve-surface, plane and curve", &TPlotRWin::CurveSurfaceDialog, {315, 304}, false},
      {"surface area, 301 only", &TPlotRWin::SurfaceAreaDialog, {301}, false},
      {"surface area, 303", &TPlotRWin::SurfaceAreaDialog, {303}, true},
      {"stereogram, 302", &TPlotRWin::StereogramDialog, {302}, true},
      {"stereogram, 303", &TPlotRWin::StereogramDialog, {303}, false},
  };
  for (const Row& row : rows) {
    TPlot3Win& w = Make();
    Items(row.kinds);
    w.*row.slot = OpenDialog();
    // With false a dialog goes only when the items it needs are missing: the slicer stays for kind
    // 306 but goes when there is only 307. With true it goes whatever the inventory holds.
    w.RefreshToolDialogs(false);
    EXPECT_EQ(w.*row.slot != nullptr, row.stays) << row.what;
    // Closing takes every one.
    w.RefreshToolDialogs(true);
    EXPECT_EQ(w.*row.slot, nullptr) << row.what;
    w.Destroy();
  }
  // The integrals of the base layer's slots.
  TPlot3Win& w = Make();
  Items({304});
  // These are references into the window's array, so the checks below see the slots as
  // RefreshToolDialogs leaves them.
  TDlg*& line = w.ToolDialogs[static_cast<int>(ToolDialog::LineIntegral)];
  TDlg*& surface = w.ToolDialogs[static_cast<int>(ToolDialog::SurfaceIntegral)];
  line = OpenDialog();
  surface = OpenDialog();
  w.RefreshToolDialogs(false);
  EXPECT_NE(line, nullptr);
  EXPECT_EQ(surface, nullptr);
}

// The first call puts index 0, the first item of kind 310, into IvpItems[0], and index 2, the item
// of kind 312, into IvpItems[2]. With AddedPoint set, the next call keeps the hand-set choice 1
// and clears the flag. The flag therefore protects one call only, and the third returns to index
// 0.
TEST_F(HooksTest, AQuietChangeKeepsTheTrajectoryItem) {
  TPlot3Win& w = Make();
  Items({310, 310, 312});
  w.InventoryChanged(0);
  EXPECT_EQ(w.IvpItems[0], 0);
  EXPECT_EQ(w.IvpItems[2], 2);
  w.IvpItems[0] = 1;
  w.AddedPoint = 1;
  w.InventoryChanged(0);
  EXPECT_EQ(w.IvpItems[0], 1);
  EXPECT_EQ(w.AddedPoint, 0);
  w.InventoryChanged(0);
  EXPECT_EQ(w.IvpItems[0], 0);
}

TEST_F(HooksTest, AProtectedInventoryStaysClosedUntilThePasswordWasGiven) {
  TPlot3Win& w = Make();
  ASSERT_NE(w.InventoryDialog, nullptr);
  Items({309});
  // With this flag and Unlocked at 0, InventoryChanged(1) must leave the dialog hidden although
  // PlaceInventory asks for it. Setting Unlocked alone is enough for the same call to show it.
  w.ProtectionFlags = 2;
  w.Unlocked = 0;
  w.PlaceInventory = 1;
  w.InventoryChanged(1);
  EXPECT_FALSE(w.InventoryDialog->IsWindowVisible());
  w.Unlocked = 1;
  w.InventoryChanged(1);
  EXPECT_TRUE(w.InventoryDialog->IsWindowVisible());
}

TEST_F(HooksTest, TheInventoryListsThe3DItemsAndPointLists) {
  TPlot3Win& w = Make();
  Items({215, 301, 309, 201});
  // An opt26 of -1 does not keep out kind 215, but below it does keep out kind 301. Kind 201 is
  // refused as it stands, and so is index 9, past the last item.
  w.Item(0).opt26 = -1;
  EXPECT_TRUE(w.AcceptsItem(0));
  EXPECT_TRUE(w.AcceptsItem(1));
  w.Item(1).opt26 = -1;
  EXPECT_FALSE(w.AcceptsItem(1));
  EXPECT_TRUE(w.AcceptsItem(2));
  EXPECT_FALSE(w.AcceptsItem(3));
  EXPECT_FALSE(w.AcceptsItem(9));
}

TEST_F(HooksTest, ClearingKeepsTheCameraAndDropsTheRest) {
  TPlot3Win& w = Make();
  const int p = AddItem(ItemKind::SpacePoint, {{0, "4"}, {1, "5"}, {2, "6"}});
  w.RecomputeItem(p);
  w.SliceDialog = OpenDialog();
  w.AxesShown = 1;
  w.Camera.cubeMode = 1;
  w.Camera.observer = {100, 200, 300};
  w.SketchHead = w.SketchTail = new SketchNode;
  ASSERT_NE(w.SketchHead, nullptr);
  // The box is copied after the point was recomputed, so the later comparison shows that clearing
  // keeps the box the point produced, not a default one.
  const LdVec3 box = w.Camera.boxMax;
  w.ClearDocument();
  EXPECT_EQ(w.Inv->LastUsedIndex, -1);
  EXPECT_EQ(w.SliceDialog, nullptr);
  EXPECT_EQ(w.AxesShown, 0);
  EXPECT_EQ(w.Camera.cubeMode, 0);
  EXPECT_EQ(w.Camera.observer, (LdVec3{100, 200, 300}));
  EXPECT_EQ(w.Camera.boxMax, box);
  EXPECT_EQ(w.SketchHead, nullptr);
  EXPECT_EQ(w.HalfExtents.x, 5);
  // The comparison is exact, so entry 5 must hold e in long double precision again after clearing.
  EXPECT_EQ(w.Interp.VariableTable[5].re, std::exp(1.0L));
  EXPECT_EQ(w.FormatVersion, 55);
  EXPECT_FALSE(w.Modified);
}

TEST_F(HooksTest, TheFirstEditShowsTheAxesTheDefaultsAskedFor) {
  TPlot3Win& w = Make();
  const int p = AddItem(ItemKind::SpacePoint, {{0, "1"}, {1, "2"}, {2, "3"}});
  w.DeferredAxes = 1;
  // Modified is cleared first, so that the check below can only be met by the edit itself.
  w.ClearModified();
  w.ItemEdited(static_cast<int16_t>(p), true);
  EXPECT_EQ(w.AxesShown, 1);
  EXPECT_EQ(w.DeferredAxes, 0);
  EXPECT_TRUE(w.Modified);
  // The edit recomputed the item and the window box around it.
  EXPECT_NEAR(w.Camera.boxMax.z, 3.3L, 1e-12L);
}

TEST_F(HooksTest, CommandEnablersFollowTheInventory) {
  struct Row {
    int command;
    std::initializer_list<uint16_t> kinds;
    bool enabled;
  };
  // Rows for one command differ in as little as possible to show the rule. Command 787 needs more
  // than one item, yet two of 303 or two of 305 do not do, while 301 with 301 or 303 does.
  const Row rows[] = {
      {764, {}, false},         {764, {309}, true},       {787, {303, 303}, false}, {787, {301, 303}, true},
      {787, {305, 305}, false}, {787, {301, 301}, true},  {787, {301}, false},      {777, {301}, false},
      {777, {302}, true},       {774, {301}, true},       {833, {303}, false},      {833, {303, 310}, true},
      {710, {315, 304}, true},  {710, {303, 304}, false}, {836, {302}, true},       {766, {307}, true},
      {826, {309}, false},      {708, {325}, true},       {783, {303}, false},      {780, {310}, false},
      {1001, {}, true},         {122, {}, false},
  };
  for (const Row& row : rows) {
    TPlot3Win& w = Make();
    Items(row.kinds);
    EXPECT_EQ(w.CommandEnabled(row.command), row.enabled) << row.command;
    w.Destroy();
  }
  TPlot3Win& w = Make();
  // The argument is the highest index allowed, so 1 leaves room for two items. Once both are in,
  // 1003 is disabled, while 764, which needs a 309 item, stays enabled.
  ASSERT_TRUE(w.ResizeInventory(1, true));
  Items({309, 309});
  EXPECT_FALSE(w.CommandEnabled(1003));
  EXPECT_TRUE(w.CommandEnabled(764));
}

// The 3D window's own commands open the point-list and combination
// dialogs, which follow its inventory.
TEST_F(HooksTest, ThePointListAndCombinationCommandsOpenTheirDialogs) {
  TPlot3Win& w = Make();
  AddItem(ItemKind::SpaceCurve, {{0, "t"}, {1, "t"}, {2, "t"}});
  w.ItemEdited(0, true);
  struct {
    int command;
    ToolDialog slot;
    // Each row tests the dialog's real class by dynamic_cast, so a wrong dialog in the right slot
    // fails too.
    std::function<bool(TDlg*)> is;
  } const rows[] = {
      {507, ToolDialog::PointList, [](TDlg* d) { return dynamic_cast<TPtListDlg*>(d) != nullptr; }},
      {508, ToolDialog::ManyPoints, [](TDlg* d) { return dynamic_cast<TManyPtDlg*>(d) != nullptr; }},
      {750, ToolDialog::Combinations, [](TDlg* d) { return dynamic_cast<TCombineDlg*>(d) != nullptr; }},
      {875, ToolDialog::Distance, [](TDlg* d) { return dynamic_cast<TDistDlg*>(d) != nullptr; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    ASSERT_TRUE(testhooks::SendCommand(&w, row.command));
    TDlg* d = w.Tool(row.slot);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(row.is(d));
    EXPECT_TRUE(d->GetHandle());
  }
  auto* combine = static_cast<TCombineDlg*>(w.Tool(ToolDialog::Combinations));
  // LastPosition counts from zero: 0 with one curve, 1 after the second is added and
  // InventoryChanged has reached the open dialog.
  EXPECT_EQ(combine->LastPosition, 0);
  AddItem(ItemKind::SpaceCurve, {{0, "t"}, {1, "-t"}, {2, "t"}});
  w.ItemEdited(1, true);
  w.InventoryChanged(1);
  EXPECT_EQ(combine->LastPosition, 1);
  // Clearing the document closes the combinations dialog.
  w.ClearDocument();
  EXPECT_EQ(w.Tool(ToolDialog::Combinations), nullptr);
}

}  // namespace
