// The 3D axes and the view box on the main 3D window: the label corners
// by the observer's side, the labels, a stop inside an axis.
#include "platform/input_test_hooks.h"
#include "win3d/segments_3d.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

class ViewBoxDecorTest : public Plot3Test {
 protected:
  void Box(LdVec3 lo, LdVec3 hi, LdVec3 e) {
    TPlot3Win& w = Win();
    w.Camera.boxMin = lo;
    w.Camera.boxMax = hi;
    w.Camera.boxCentre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    w.ComputeBoxScale();
    w.Camera.observer = e;
    w.ComputeViewDirection();
    w.FitViewToBox();
  }
};

TEST_F(ViewBoxDecorTest, TheLabelCornersFollowTheObserver) {
  Make();
  struct {
    LdVec3 e;
    int code;
    const char* lower;
    const char* upper;
  } const table[] = {
      {{30, 40, 20}, 5, "(3.00,2.00,0.00)", "(3.00,2.00,2.00)"},
      {{-30, 40, 1}, 19, "(-1.00,2.00,0.00)", "(3.00,-1.50,2.00)"},
      {{1, 40, 20}, 7, nullptr, nullptr},
      {{30, 40, -5}, 2, "(-1.00,-1.50,0.00)", "(3.00,2.00,2.00)"},
      // Above with d.x = 0: the slope counts as -100 when d.y > 0.
      {{1, 40, 20}, 7, nullptr, nullptr},
      {{1, -40, 20}, 12, nullptr, nullptr},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.code);
    Box({-1, -1.5L, 0}, {3, 2, 2}, row.e);
    LdVec3 lower, upper;
    EXPECT_EQ(ObserverSector(Win().Camera, lower, upper), row.code);
    if (row.lower) {
      EXPECT_EQ(BoxCornerLabel(lower), row.lower);
      EXPECT_EQ(BoxCornerLabel(upper), row.upper);
    }
  }
  EXPECT_EQ(BoxCornerLabel({0, -1.5L, 2}), "(0.00,-1.50,2.00)");
}

TEST_F(ViewBoxDecorTest, AHugeLockedBoxIsLabelledInFull) {
  TPlot3Win& w = Make();
  Box({-1e18L, -1e18L, -1e18L}, {1e18L, 1e18L, 1e18L}, {-3e18L, -4e18L, 0});
  w.Camera.boxShown = 1;
  w.Camera.boxCoordinates = 1;
  TBitmap page(kWidth, kHeight);
  TMemoryDC dc(page);
  EXPECT_EQ(w.DrawFrameDecor(dc), 0);
  EXPECT_EQ(w.BoxLabelText[1], "(-1000000000000000000.00,-1000000000000000000.00,-1000000000000000000.00)");
  EXPECT_EQ(w.BoxLabelText[1].size(), 73u);
}

TEST_F(ViewBoxDecorTest, TheBoxAndItsLabelsShowOnTheLayer) {
  TPlot3Win& w = Make();
  Box({-1, -1.5L, 0}, {3, 2, 2}, {30, 40, 20});
  w.Camera.boxShown = 1;
  w.Camera.boxCoordinates = 1;
  w.Camera.hideSegments = 0;
  w.AxesShown = 0;
  TBitmap page(kWidth, kHeight);
  TMemoryDC dc(page);
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  EXPECT_EQ(w.DrawFrameDecor(dc), 0);
  TPoint edge;
  w.ProjectToPixel({3, 2, 1}, edge);
  EXPECT_NE(page.GetPixel(edge.x, edge.y), RGB(255, 255, 255));
  // The upper label sits above its corner, the lower one below.
  TPoint up, low;
  w.ProjectToPixel({3, 2, 2}, up);
  w.ProjectToPixel({3, 2, 0}, low);
  EXPECT_LT(w.BoxLabelRect[0].bottom, up.y + 2);
  EXPECT_GT(w.BoxLabelRect[1].top, low.y - 2);
  EXPECT_EQ(w.BoxLabelText[0], "(3.00,2.00,2.00)");
}

TEST_F(ViewBoxDecorTest, SInTheXAxisEndsTheDecorButItsArrowIsDrawn) {
  TPlot3Win& w = Make();
  Box({-1, -1, -1}, {1, 1, 1}, {30, 40, 20});
  w.AxesShown = 1;
  w.ArrowsShown = 1;
  w.Camera.boxShown = 1;
  w.Camera.hideSegments = 1;
  TBitmap page(kWidth, kHeight);
  TMemoryDC dc(page);
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  testhooks::PostKey(&w, 'S');
  EXPECT_EQ(w.DrawFrameDecor(dc), kStopKeyS);
  const ColorRef white = RGB(255, 255, 255);
  TPoint x, y, corner;
  w.ProjectToPixel({0.5L * w.Camera.axisEndPlus.x, 0, 0}, x);
  w.ProjectToPixel({0, 0.5L * w.Camera.axisEndPlus.y, 0}, y);
  w.ProjectToPixel({1, 1, 1}, corner);
  EXPECT_NE(page.GetPixel(x.x, x.y), white);
  EXPECT_EQ(page.GetPixel(y.x, y.y), white);
  EXPECT_EQ(page.GetPixel(corner.x, corner.y), white);
}

}  // namespace
