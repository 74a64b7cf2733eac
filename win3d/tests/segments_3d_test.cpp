// 3D segments with their hidden parts left out, and 3D arrows.
#include "platform/input_test_hooks.h"
#include "win3d/segments_3d.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// Draws single segments and arrows into a memory bitmap and checks them by counting or probing red
// pixels. SetUp puts the flat surface z = 0 over the square -1..1 under an observer at (30, 40,
// 20), so points a little below it are covered and points above it are seen. Each test works on
// one page, which it fills with white again before a second drawing whenever the first has left
// marks.
class Segment3DTest : public Plot3Test {
 protected:
  void SetUp() override {
    Plot3Test::SetUp();
    TPlot3Win& w = Make();
    const int s = AddItem(ItemKind::ExplicitSurface, {{2, "0"}}, -1, 1);
    PlotItem& it = w.Item(s);
    it.rangeLo[0] = it.rangeLo[1] = -1;
    it.rangeHi[0] = it.rangeHi[1] = 1;
    w.RecomputeItem(s);
    w.Camera.observer = {30, 40, 20};
    w.ComputeViewDirection();
    w.FitViewToBox();
    w.Camera.hiddenTests = 1;
    w.Camera.rayStep = 0.01L;
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
    dc.SelectObject(TPen(RGB(255, 0, 0)));
    dc.SelectObject(TBrush(RGB(255, 0, 0)));
  }
  int Red() const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += page.GetPixel(x, y) == RGB(255, 0, 0);
    return n;
  }
  TBitmap page{kWidth, kHeight};
  TMemoryDC dc{page};
  const PenSpec pen{4, 1, 0};
};

TEST_F(Segment3DTest, BehindASurfaceNothingWithTheFlagsClearWhole) {
  TPlot3Win& w = Win();
  // Both ends lie 0.1 below the surface. The sight line from q climbs that 0.1 while moving about
  // 0.15 in x and 0.2 in y, so it meets z = 0 near (0.65, 0.5), inside the square. The segment is
  // therefore hidden over its whole length.
  const LdVec3 p{-0.5L, -0.5L, -0.1L}, q{0.5L, 0.3L, -0.1L};
  w.Camera.hideSegments = 1;
  EXPECT_EQ(DrawSegment3D(w, dc, p, q, pen, false, false, 40, 0), 0);
  EXPECT_EQ(Red(), 0);
  w.Camera.hideSegments = 0;
  EXPECT_EQ(DrawSegment3D(w, dc, p, q, pen, false, false, 40, 0), 0);
  const int whole = Red();
  EXPECT_GT(whole, 20);
  // Plain drawing ignores hideSegments.
  TBitmap other(kWidth, kHeight);
  w.Camera.hideSegments = 1;
  // Without this fill the count would include the first drawing, and an equal count would prove
  // nothing.
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  EXPECT_EQ(DrawSegment3D(w, dc, p, q, pen, true, false, 40, 0), 0);
  EXPECT_EQ(Red(), whole);
}

TEST_F(Segment3DTest, APartlyHiddenSegmentReachesItsEndPoint) {
  TPlot3Win& w = Win();
  w.Camera.hideSegments = 1;
  // From above the surface down through it: the part above is drawn.
  const LdVec3 p{0, 0, 0.8L}, q{0, 0, -0.8L};
  EXPECT_EQ(DrawSegment3D(w, dc, p, q, pen, false, false, 40, 0), 0);
  TPoint top, bottom, mid;
  w.ProjectToPixel(p, top);
  w.ProjectToPixel(q, bottom);
  // The sight line from (0, 0, -h) meets z = 0 near y = 2h and leaves the square at h of about
  // 0.5, so a probe at -0.4 is still covered.
  w.ProjectToPixel({0, 0, -0.4L}, mid);
  EXPECT_EQ(page.GetPixel(top.x, top.y + 1), RGB(255, 0, 0));
  EXPECT_NE(page.GetPixel(mid.x, mid.y), RGB(255, 0, 0));
  // Out of the box with the box test: left out.
  w.Camera.hideSegments = 0;
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  const LdVec3 far{0, 0, 50};
  EXPECT_EQ(DrawSegment3D(w, dc, {0, 0, 0.1L}, far, pen, false, true, 400, 0), 0);
  TPoint outside;
  w.ProjectToPixel({0, 0, 3}, outside);
  // A point that got no pixel has x = -1 and cannot be probed.
  if (outside.x != -1) EXPECT_NE(page.GetPixel(outside.x, outside.y), RGB(255, 0, 0));
}

TEST_F(Segment3DTest, AQueuedSStopsASampledSegment) {
  TPlot3Win& w = Win();
  w.Camera.hideSegments = 1;
  testhooks::PostKey(&w, 'S');
  testhooks::PumpAtNextPoll();
  EXPECT_EQ(DrawSegment3D(w, dc, {-0.5L, 0, 0.5L}, {0.5L, 0, 0.5L}, pen, false, false, 1000, 0), kStopKeyS);
}

TEST_F(Segment3DTest, AnArrowOfScreenLengthWithItsHeadAtP) {
  TPlot3Win& w = Win();
  const LdVec3 p{0, 0, 0.5L};
  // Thirty pixels expressed in world units, so the probes 20 pixels above and below P fall within
  // one arrow length.
  const long double l = 30 * w.UnitsPerPixel.x;
  DrawArrow3D(w, dc, p, {0, 0, 1e-3L}, l, 4, 1);
  const int small = Red();
  EXPECT_GT(small, 20);
  // The length of V does not count.
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  DrawArrow3D(w, dc, p, {0, 0, 100}, l, 4, 1);
  EXPECT_EQ(Red(), small);
  // A direction without projected length draws nothing.
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  DrawArrow3D(w, dc, p, {0, 0, 0}, l, 4, 1);
  EXPECT_EQ(Red(), 0);
  // The shaft runs below P (the arrow points up the screen).
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  DrawArrow3D(w, dc, p, {0, 0, 1}, l, 4, 1);
  TPoint px;
  w.ProjectToPixel(p, px);
  EXPECT_EQ(page.GetPixel(px.x, px.y + 20), RGB(255, 0, 0));
  EXPECT_NE(page.GetPixel(px.x, px.y - 20), RGB(255, 0, 0));
}

}  // namespace
