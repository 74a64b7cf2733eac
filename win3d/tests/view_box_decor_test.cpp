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

// Every side of the box: the code and the corners that carry the labels
// (x then y of the lower and of the upper corner, M for max, m for min).
TEST_F(ViewBoxDecorTest, EveryObserverSideHasItsLabelCorners) {
  Make();
  struct {
    LdVec2 d;  // E - C in x and y
    long double z;
    int code;
    const char* corners;
  } const table[] = {
      {{-30, -40}, -5, 0, "MMmm"},  {{30, -40}, -5, 1, "mMMm"},  {{30, 40}, -5, 2, "mmMM"},
      {{-30, 40}, -5, 3, "MmmM"},   {{30, 10}, 20, 4, "MmMM"},   {{30, 30}, 20, 5, "MMMM"},
      {{10, 30}, 20, 6, "mMMM"},    {{-10, 30}, 20, 7, "MMmM"},  {{-30, 30}, 20, 8, "mMmM"},
      {{-30, 10}, 20, 9, "mmmM"},   {{-30, -10}, 20, 10, "mMmm"}, {{-30, -30}, 20, 11, "mmmm"},
      {{-10, -30}, 20, 12, "Mmmm"}, {{10, -30}, 20, 13, "mmMm"},  {{30, -30}, 20, 14, "MmMm"},
      {{30, -10}, 20, 15, "MMMm"},  {{-30, -40}, 1, 16, "mmMM"},  {{30, -40}, 1, 17, "MmmM"},
      {{30, 40}, 1, 18, "MMmm"},    {{-30, 40}, 1, 19, "mMMm"},
      // Straight above in x: the slope counts as +-100.
      {{1e-14L, 30}, 20, 6, "mMMM"}, {{1e-14L, -30}, 20, 13, "mmMm"},
  };
  const LdVec3 lo{-1, -1.5L, 0}, hi{3, 2, 2};
  for (const auto& row : table) {
    SCOPED_TRACE(row.code);
    Box(lo, hi, {1 + row.d.x, 0.25L + row.d.y, row.z});
    LdVec3 lower, upper;
    EXPECT_EQ(ObserverSector(Win().Camera, lower, upper), row.code);
    auto pick = [](char c, long double min, long double max) { return c == 'M' ? max : min; };
    const LdVec3 wantLower{pick(row.corners[0], lo.x, hi.x), pick(row.corners[1], lo.y, hi.y), lo.z};
    const LdVec3 wantUpper{pick(row.corners[2], lo.x, hi.x), pick(row.corners[3], lo.y, hi.y), hi.z};
    EXPECT_EQ(lower, wantLower);
    EXPECT_EQ(upper, wantUpper);
  }
}

// With hidden segments a positive half-axis behind a surface keeps its
// gap; with arrows on, its shaft is drawn again whole, over the surface.
TEST_F(ViewBoxDecorTest, AHiddenHalfAxisKeepsItsGapUnlessItHasAnArrow) {
  TPlot3Win& w = Make();
  // A patch at z = 0.5 on the line of sight of (1.1, 0, 0), not of the end.
  ASSERT_TRUE(w.AddItem(ItemKind::ExplicitSurface, 0, 1));
  PlotItem& patch = w.Item(0);
  CopyBounded(patch.text[2], kItemTextSize, "0.5");
  CompileItem(w, 0);
  patch.rangeLo[0] = 1.5L;
  patch.rangeHi[0] = 2.2L;
  patch.rangeLo[1] = 0.8L;
  patch.rangeHi[1] = 1.2L;
  w.RecomputeItem(0);
  Box({-1, -1, -1}, {3, 3, 3}, {30, 40, 20});
  w.AxesShown = 1;
  w.Camera.boxShown = 0;
  w.Camera.hiddenTests = 1;
  w.Camera.hideSegments = 1;
  ASSERT_TRUE(w.PointHiddenBySurfaces({1.1L, 0, 0}));
  ASSERT_FALSE(w.PointHiddenBySurfaces({0.3L, 0, 0}));
  const ColorRef white = RGB(255, 255, 255);
  for (uint8_t arrows : {0, 1}) {
    SCOPED_TRACE(arrows ? "arrows" : "no arrows");
    w.ArrowsShown = arrows;
    TBitmap page(kWidth, kHeight);
    TMemoryDC dc(page);
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(white));
    EXPECT_EQ(w.DrawFrameDecor(dc), 0);
    ASSERT_FALSE(w.PointHiddenBySurfaces(w.Camera.axisEndPlus.x * LdVec3{1, 0, 0}));
    TPoint behind, before;
    w.ProjectToPixel({1.1L, 0, 0}, behind);
    w.ProjectToPixel({0.3L, 0, 0}, before);
    EXPECT_NE(page.GetPixel(before.x, before.y), white);
    EXPECT_EQ(page.GetPixel(behind.x, behind.y) != white, arrows != 0);
  }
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
  testhooks::PumpAtNextPoll();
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
