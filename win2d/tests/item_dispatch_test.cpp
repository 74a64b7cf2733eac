// Drawing one item by its kind: what is drawn for shown and hidden items,
// the points' drawer, the saved variables and the one poll after a
// renderer.
#include <cmath>
#include <string>
#include <vector>

#include "services/point_items.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

using ItemDispatchTest = CurveTest;

TEST_F(ItemDispatchTest, PointsGoToTheirDrawerWhateverTheirShownFlagAndGetNoFurtherPoll) {
  for (uint8_t shown : {0, 1}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    Make();
    PlotItem& it = Add(ItemKind::Point, {}, 0, 1);
    for (int k = 0; k < 2; ++k) {
      win->Interp.CompileExpression(k ? "2" : "1");
      it.tree[k] = win->Interp.TakeCompiledTree();
    }
    it.pen.width = 4;
    it.visible = shown;
    // The polls of the point's own drawer.
    TBitmap alone(501, 501);
    TMemoryDC aloneDc(alone);
    DrawPointItemAt(*win, aloneDc, 0);
    const int own = win->polls;
    win->polls = 0;
    win->Interp.SetVariable('X' - '@', 0.25L);
    TBitmap page(501, 501);
    TMemoryDC dc(page);
    dc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
    EXPECT_EQ(DrawItemByKind2D(*win, dc, 0), 0);
    EXPECT_EQ(win->polls, own);
    EXPECT_EQ(page.GetPixel(300, 150) == Blue(), shown != 0);
    EXPECT_EQ(win->Interp.GetVariable('X' - '@'), 0.25L);
    EXPECT_TRUE(win->Interp.VariableSaves.empty());
  }
}

TEST_F(ItemDispatchTest, HiddenItemsGiveZeroUnpolledAndShownOnesPollOnceAfterTheirRenderer) {
  struct Case {
    const char* name;
    uint16_t kind;
    uint8_t shown;
    int polls;
  };
  // 502 samples of the curve, each followed by a poll, then the one more.
  const Case cases[] = {
      {"hidden curve", ItemKind::Explicit, 0, 0},
      {"shown curve", ItemKind::Explicit, 1, 503},
      {"kind without a renderer here", ItemKind::Series, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(500, 500);
    Add(c.kind, {{1, "X"}}, -5, 5).visible = c.shown;
    win->Interp.SetVariable('X' - '@', 0.25L);
    TBitmap page(500, 500);
    TMemoryDC dc(page);
    EXPECT_EQ(DrawItemByKind2D(*win, dc, 0), 0);
    EXPECT_EQ(win->polls, c.polls);
    EXPECT_EQ(win->Interp.GetVariable('X' - '@'), 0.25L);
    EXPECT_TRUE(win->Interp.VariableSaves.empty());
  }
}

TEST_F(ItemDispatchTest, AnImplicitCurveIsSearchedOnTheItemLayer) {
  Add(ItemKind::Implicit, {{2, "X^2+Y^2-9"}}, 0, 1).flag56 = 1;
  TBitmap& b = Paint();
  int pixels = 0;
  for (int y = 0; y < 501; ++y)
    for (int x = 0; x < 501; ++x) {
      if (b.GetPixel(x, y) == Background()) continue;
      ++pixels;
      ASSERT_NEAR(std::hypot(x - 250.0, 250.0 - y), 150, 2) << x << "," << y;
    }
  EXPECT_GT(pixels, 800);
}

TEST_F(ItemDispatchTest, TheItemLoopStopsAtTheFirstS) {
  Explicit("X");
  Explicit("-X");
  win->stopAtPoll = 10;
  Paint();
  EXPECT_EQ(win->keys, (std::vector<int>{kStopKey}));
  // Without a key both are drawn.
  win->polls = 0;
  win->stopAtPoll = -1;
  Paint();
  EXPECT_EQ(win->keys, (std::vector<int>{0, 0}));
}

}  // namespace
