// The plotting window layer: its inventory, set-up, font changes, view
// lengths and a companion that shares its parent's items.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "interp/expr_node.h"
#include "items/marked_points.h"
#include "items/orbit_record.h"
#include "items/tests/plot_win_fixture.h"
#include "platform/draw_test_hooks.h"

namespace {

using InventoryTest = PlotWinTest;

// Appends through the pre-increment: LastUsedIndex is the index of the last item, -1 when there is
// none, so the first item lands at 0. Room is not checked here; a test that may fill the inventory
// has to ask CanAddItem first. The text goes into slot 1 and is not compiled, so the trees stay as
// InitPlotItem leaves them.
void AddTestItem(TPlotWin& win, int16_t kind, const char* text) {
  PlotInventory& inv = *win.Inv;
  const int i = ++inv.LastUsedIndex;
  InitPlotItem(&inv.Items[i], kind, static_cast<int16_t>(i), 50);
  std::strcpy(inv.Items[i].text[1], text);
}

// LastAllowedIndex is the highest index and not a count: 35 stands for 36 items, 0 to 35. The loop
// asks before each add, as AddTestItem itself would write past the end.
TEST_F(InventoryTest, ANewWindowHasRoomForThirtySixItems) {
  EXPECT_EQ(win->Inv->LastAllowedIndex, 35);
  EXPECT_EQ(win->Inv->LastUsedIndex, -1);
  for (int i = 0; i < 36; ++i) {
    ASSERT_TRUE(win->CanAddItem(true)) << i;
    AddTestItem(*win, ItemKind::Explicit, "x");
  }
  EXPECT_TRUE(boxes.empty());
  // The argument decides only whether a refusal is reported. The silent question comes first, with
  // the empty box list checked after it, so the single box found later must come from the second
  // call.
  EXPECT_FALSE(win->CanAddItem(false));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(win->CanAddItem(true));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("não há mais espaço"), std::string::npos) << boxes[0];
}

// Item 1 gets one of each thing an item can own here (tree, marks, orbits), and the side tables
// get entries too, so that a table forgotten while copying shows up as a missing value.
TEST_F(InventoryTest, ResizingWithKeepCopiesEverythingDeeply) {
  AddTestItem(*win, ItemKind::Explicit, "sin(x)");
  AddTestItem(*win, ItemKind::Flow, "y");
  PlotInventory& inv = *win->Inv;
  inv.Items[1].tree[0] = NewNumberNode(3);
  inv.Items[1].marks = new MarkedPoint;
  std::strcpy(inv.Items[1].marks->markLabel, "m");
  inv.Items[1].orbits = new OrbitRecord;
  InitOrbitRecord(inv.Items[1].orbits, 210, -1, -1, -1, -1, -1, 1);
  std::strcpy(inv.Names[1], "campo");
  inv.Marks[1] = 1;
  inv.LowTrees[0] = NewNumberNode(-1);
  inv.TransformTrees[1] = NewNumberNode(7);
  win->ItemColours[1] = 0x123456;
  // Only this address is compared after the resize; the characters behind it must not be read
  // then, as the old array may be gone.
  const char* oldText = inv.Items[0].text[1];
  // The argument is the new highest index, so 99 gives 100 slots. The used range must stay at 0 to
  // 1.
  ASSERT_TRUE(win->ResizeInventory(99, true));
  EXPECT_EQ(inv.LastAllowedIndex, 99);
  EXPECT_EQ(inv.LastUsedIndex, 1);
  EXPECT_STREQ(inv.Items[0].text[1], "sin(x)");
  EXPECT_NE(inv.Items[0].text[1], oldText);
  EXPECT_EQ(inv.Items[1].kind, ItemKind::Flow);
  ASSERT_NE(inv.Items[1].tree[0], nullptr);
  EXPECT_EQ(inv.Items[1].tree[0]->value.re, 3.0L);
  ASSERT_NE(inv.Items[1].marks, nullptr);
  EXPECT_STREQ(inv.Items[1].marks->markLabel, "m");
  EXPECT_EQ(CountOrbitRecords(inv.Items[1].orbits), 1);
  EXPECT_STREQ(inv.Names[1], "campo");
  EXPECT_EQ(inv.Marks[1], 1);
  ASSERT_NE(inv.LowTrees[0], nullptr);
  EXPECT_EQ(inv.LowTrees[0]->value.re, -1.0L);
  ASSERT_NE(inv.TransformTrees[1], nullptr);
  EXPECT_EQ(win->ItemColours[1], 0x123456u);
  // Slot 99 did not exist before the resize. Its zero colour and empty name show that the added
  // slots are cleared and not left with whatever the memory held.
  EXPECT_EQ(win->ItemColours[99], 0u);
  EXPECT_EQ(inv.Names[99][0], 0);
  EXPECT_TRUE(win->CanAddItem(false));
}

// The accepted range is pinned from both sides: 0 and 32001 are refused, 1 and 32000 are taken. A
// refusal must leave the same array in place, which the comparison of the Items pointer checks.
TEST_F(InventoryTest, SizesOutsideTheBoundsChangeNothing) {
  AddTestItem(*win, ItemKind::Explicit, "x");
  AddTestItem(*win, ItemKind::Explicit, "x");
  PlotItem* items = win->Inv->Items;
  for (int n : {-1, 0, 32001, 40000}) {
    EXPECT_FALSE(win->ResizeInventory(n, true)) << n;
    EXPECT_EQ(win->Inv->Items, items) << n;
    EXPECT_EQ(win->Inv->LastAllowedIndex, 35) << n;
  }
  // Index 1 is the last one in use, so this is the tightest size that still keeps both items.
  EXPECT_TRUE(win->ResizeInventory(1, true));
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  // Without keep, on an emptied inventory, as the reader does.
  for (int i = 0; i <= win->Inv->LastUsedIndex; ++i) FreePlotItem(&win->Inv->Items[i]);
  // With -1 the inventory counts as empty. Left at 1, it would still offer the two items just
  // freed as live ones.
  win->Inv->LastUsedIndex = -1;
  EXPECT_TRUE(win->ResizeInventory(32000, false));
  EXPECT_EQ(win->Inv->LastAllowedIndex, 32000);
}

// The companion lives in an inner scope so that both its Destroy and its destructor have run
// before the parent's items are read again. Freeing shared items in either of them would show in
// the checks that follow.
TEST_F(InventoryTest, ClosingASharingCompanionLeavesTheParentsItems) {
  AddTestItem(*win, ItemKind::Explicit, "cos(x)");
  win->Inv->Items[0].tree[1] = NewNumberNode(1);
  {
    PlotTestWin companion;
    // Sharing is set up before Create, and the next check shows that Create keeps the shared
    // array. A sharing window refuses to resize: replacing the array would leave the parent with a
    // stale pointer.
    companion.ShareInventoryOf(*win);
    ASSERT_TRUE(companion.Create());
    EXPECT_EQ(companion.Inv->Items, win->Inv->Items);
    EXPECT_FALSE(companion.ResizeInventory(50, true));
    companion.Destroy();
  }
  EXPECT_STREQ(win->Inv->Items[0].text[1], "cos(x)");
  ASSERT_NE(win->Inv->Items[0].tree[1], nullptr);
  EXPECT_EQ(win->Inv->Items[0].tree[1]->value.re, 1.0L);
}

TEST_F(PlotWinTest, SetupNamesFontsHelpAndTheImaginaryStep) {
  // Pairs of font index and expected title entry. Fonts 0 and 3 are not in the list, so nothing is
  // required of them here.
  const int captions[][2] = {{1, 115}, {2, 116}, {4, 117}, {5, 118}, {6, 119}, {7, 120}, {8, 121}};
  for (const auto& c : captions) EXPECT_EQ(win->FontTable.Titles[c[0]], c[1]) << c[0];
  EXPECT_EQ(win->Interp.VariableTable[0].im, 0.01L);
  EXPECT_EQ(win->HasLinkTargets, 1);
  EXPECT_EQ(win->OffersHideWithPoint, 1);
  EXPECT_STREQ(win->HelpNames.Menus[0], "KV2FILEH");
  EXPECT_STREQ(win->HelpNames.Menus[6], "KVANIMH");
  EXPECT_STREQ(win->HelpNames.Menus[8], "KV2LAGH");
  EXPECT_STREQ(win->HelpNames.General, "PROGHELP");
  // The help names follow the dimension given to the constructor, so a second window is needed for
  // 3D. Both sets share KVANIMH at index 6, and the entry at index 8 is filled in 2D but empty in
  // 3D.
  PlotTestWin space(3);
  ASSERT_TRUE(space.Create());
  const char* names[] = {"KV3FILEH", "KV3EQUAH", "KV3VIEWH", "KV3BTNSH", "KV3ONEH", "KV3TWOH", "KVANIMH",
                         "KV3MISCH", ""};
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(space.HelpNames.Menus[i], names[i]) << i;
  space.Destroy();
}

TEST_F(PlotWinTest, FontChangesMarkTheLayersThatShowThem) {
  // The two flags are the expected LayerUpToDate values after the change, so false means that the
  // layer has to be redrawn. Font 1 spoils the item layer alone, font 8 both layers, fonts 3 and 7
  // neither.
  struct Case {
    int font;
    bool itemLayer, topLayer;
  };
  const Case cases[] = {{1, false, true}, {5, false, true}, {8, false, false}, {3, true, true}, {7, true, true}};
  for (const Case& c : cases) {
    // Layer 0 is the top layer, 1 the item layer.
    win->LayerUpToDate[0] = win->LayerUpToDate[1] = true;
    win->FontChanged(c.font);
    EXPECT_EQ(win->LayerUpToDate[1], c.itemLayer) << c.font;
    EXPECT_EQ(win->LayerUpToDate[0], c.topLayer) << c.font;
  }
}

TEST_F(PlotWinTest, TheViewScaleSetsTheStepAndTheCompanionLengths) {
  win->Show(SW_SHOW);
  testhooks::SetClientSize(win.get(), 501, 501);
  // The new size has to be processed before UpdateView, which works out the scale from it. 501
  // pixels are 500 steps, so 0.02 units per pixel means a view 10 units wide.
  testhooks::ProcessMessages();
  win->UpdateView();
  ASSERT_NEAR(static_cast<double>(win->UnitsPerPixel.x), 0.02, 1e-15);
  EXPECT_NEAR(static_cast<double>(win->Tools.TrajectoryStep), 0.02, 1e-15);
  // The companion lengths are multiples of the pixel size 0.02: 0.7 times gives 0.014, 0.1 times
  // gives 0.002 and 5 times gives 0.1.
  EXPECT_NEAR(static_cast<double>(win->CompanionLengths[0]), 0.014, 1e-15);
  EXPECT_NEAR(static_cast<double>(win->CompanionLengths[1]), 0.002, 1e-15);
  EXPECT_NEAR(static_cast<double>(win->CompanionLengths[2]), 0.1, 1e-15);
  // 0.5 differs from the 0.02 the scale would give, so an overwritten step is noticed. Plane code
  // 9 plots time against x, and there the step must not follow the view scale.
  win->Tools.TrajectoryStep = 0.5L;
  win->PlaneCode = 9;
  win->UpdateView();
  EXPECT_EQ(win->Tools.TrajectoryStep, 0.5L);
}

TEST_F(PlotWinTest, ConstructionDefaults) {
  EXPECT_EQ(win->Tools.TrajectoryStep > 0, true);
  // The last entry of the table is checked, which a loop ending one too early would miss;
  // BarPositions[39] below serves the same way.
  EXPECT_EQ(win->RememberedPairs[99][1], -1);
  EXPECT_EQ(win->Integration.SumTexts[5], "0.0");
  EXPECT_EQ(win->Integration.SubintervalCount, 1000);
  EXPECT_EQ(win->Integration.FluxCountU, 100);
  EXPECT_EQ(win->Integration.FluxU.b, 5.0L);
  ASSERT_NE(win->ConstantTree, nullptr);
  // The default constant tree is a minus node with the time leaf as its child 1.
  EXPECT_EQ(win->ConstantTree->code, NodeCode::Minus);
  EXPECT_EQ(win->ConstantTree->child[1]->code, kTimeLeafCode);
  // The second polar coordinate is the angle, so its default upper end is one full turn.
  EXPECT_NEAR(static_cast<double>(win->MapGrid.Polar.ymax), 2 * M_PI, 1e-15);
  EXPECT_EQ(win->MapGrid.LineCounts[3], 12);
  EXPECT_EQ(win->Tools.BarPositions[39], 100);
  EXPECT_EQ(win->Tools.BarPages[0], 10);
  EXPECT_EQ(win->QuickRedraw, 0);
  EXPECT_EQ(win->ExportPath.Last, -1);
  EXPECT_EQ(win->ExportPath.WorldPoints, nullptr);
}

}  // namespace
