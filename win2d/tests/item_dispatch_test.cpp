// Drawing one item by its kind: what is drawn for shown and hidden items,
// the points' drawer, the saved variables and the one poll after a
// renderer.
#include <string>
#include <vector>

#include "win2d/tests/curve_test_win.h"

namespace {

class ItemDispatchTest : public CurveTest {
 protected:
  void TearDown() override {
    ExternalDrawers2D() = {};
    CurveTest::TearDown();
  }
};

int pointDraws = 0;
int DrawFakePoint(TPlot0Win& win, TDC&, int) {
  ++pointDraws;
  win.Interp.SetVariable('A' - '@', 42);
  return 7;
}

TEST_F(ItemDispatchTest, PointsGoToTheirDrawerWhateverTheirShownFlagUnpolledWithTheVariablesKept) {
  ExternalDrawers2D().DrawPointItemAt = DrawFakePoint;
  for (uint16_t kind : {ItemKind::Point, ItemKind::PointList}) {
    for (uint8_t shown : {0, 1}) {
      SCOPED_TRACE(std::to_string(kind) + (shown ? " shown" : " hidden"));
      Make();
      Add(kind, {}, 0, 1).visible = shown;
      win->Interp.SetVariable('A' - '@', 1);
      pointDraws = 0;
      TBitmap page(501, 501);
      TMemoryDC dc(page);
      EXPECT_EQ(DrawItemByKind2D(*win, dc, 0), 7);
      EXPECT_EQ(pointDraws, 1);
      EXPECT_EQ(win->polls, 0);
      EXPECT_EQ(win->Interp.GetVariable('A' - '@'), 1);
    }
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
      {"kind without a renderer here", ItemKind::Segment, 1, 1},
      {"implicit without its drawer", ItemKind::Implicit, 1, 1},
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
