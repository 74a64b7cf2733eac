// World/screen mapping, setting the view and its extents, on a graph window
// of a known drawing-area size.
#include <cmath>
#include <limits>

#include "graph/tests/graph_window_fixture.h"

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

using ViewMappingTest = GraphWindowTest;

TEST_F(ViewMappingTest, DefaultViewOn501By401) {
  GraphTestWin& w = Make(501, 401);
  ASSERT_EQ(w.ClientWidth, 501);
  ASSERT_EQ(w.ClientHeight, 401);
  // Centre mode derives the half height from the width and the pixel sizes: 401 * 5 / 501, about
  // 4.002.
  EXPECT_EQ(w.HalfExtents.y, 401.0L * 5 / 501);
  // The divisor is the 500 steps between 501 columns, not the column count. That puts -5 exactly
  // on column 0 and 5 on column 500; with 501 the right edge would miss the last column.
  EXPECT_EQ(w.UnitsPerPixel.x, 10.0L / 500);
  EXPECT_EQ(w.UnitsPerPixel.y, 2 * w.HalfExtents.y / 400);
  EXPECT_EQ(w.ViewBox.ymax, w.HalfExtents.y);
  EXPECT_EQ(w.WorldToScreenX(-5), 0);
  EXPECT_EQ(w.WorldToScreenX(5), 500);
  EXPECT_EQ(w.WorldToScreenY(w.ViewBox.ymax), 0);
  EXPECT_EQ(w.WorldToScreenY(w.ViewBox.ymin), 400);
  TPoint p;
  EXPECT_TRUE(w.WorldToScreen({5, w.ViewBox.ymin}, &p));
  EXPECT_EQ(p.x, 500);
  EXPECT_EQ(p.y, 400);
}

TEST_F(ViewMappingTest, InViewCoordinatesComeBackWithinHalfAPixel) {
  GraphTestWin& w = Make(501, 401);
  // A step of 0.01 is half a pixel in x, so every second sample lies midway between two columns,
  // where rounding costs the most. The factor 1 + 1e-15 leaves room for the arithmetic's own
  // rounding.
  for (int i = 0; i <= 1000; ++i) {
    const long double x = -5 + i * 0.01L;
    const long double y = w.ViewBox.ymin + i * (w.ViewBox.ymax - w.ViewBox.ymin) / 1000;
    EXPECT_LE(std::fabs(w.ScreenToWorldX(w.WorldToScreenX(x)) - x), w.UnitsPerPixel.x / 2 * (1 + 1e-15L)) << x;
    EXPECT_LE(std::fabs(w.ScreenToWorldY(w.WorldToScreenY(y)) - y), w.UnitsPerPixel.y / 2 * (1 + 1e-15L)) << y;
  }
}

// One world unit per pixel from x = 0, so that a world x is the scaled
// value v the mapping rounds and clamps.
struct ScaledCase {
  const char* name;
  long double v;
  int16_t offset;
  // WorldToScreenX adds the offset to inside values but returns the bare clamp values -1 and width
  // + 1 for outside ones. WorldToScreen shifts those as well: with an offset of 100 they become 99
  // and 602.
  int column;         // WorldToScreenX
  int point;          // WorldToScreen's x, offset included
  bool inside;        // WorldToScreen's result
};

TEST_F(ViewMappingTest, ScaledValuesRoundAndClamp) {
  GraphTestWin& w = Make(501, 401);
  const int W = 501;
  // The inside test runs on the unrounded value and includes the edge: 501 is inside, while
  // 501.001 is outside and gives 502 although it would round to 501. Inside values round to the
  // nearest column, with halves going down.
  const ScaledCase cases[] = {
      {"on the right edge", W, 0, W, W, true},
      {"just past it", W + 0.001L, 0, W + 1, W + 1, false},
      {"a half goes down", 2.5L, 0, 2, 2, true},
      {"above a half goes up", 2.51L, 0, 3, 3, true},
      {"left of the view, with an offset", -0.5L, 100, -1, 99, false},
      {"right of the view, with an offset", W + 3, 100, W + 1, W + 101, false},
      {"inside, with an offset", 7, 100, 107, 107, true},
      {"not a number", kNaN, 0, -1, -1, false},
      {"plus infinity", kInf, 0, W + 1, W + 1, false},
      {"minus infinity", -kInf, 0, -1, -1, false},
  };
  for (const ScaledCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The box and the scale are set by hand, without an update of the view, so the scaled x is (v
    // - 0) * 1 = v.
    w.ViewBox.xmin = 0;
    // Rows count down from ymax, so a world y of 100 falls on row (200 - 100) * 1 = 100. That is
    // well inside, and the result depends on x alone.
    w.ViewBox.ymax = 200;
    w.PixelsPerUnit = {1, 1};
    w.DrawOffsetX = c.offset;
    w.DrawOffsetY = 0;
    EXPECT_EQ(w.WorldToScreenX(c.v), c.column);
    TPoint p;
    EXPECT_EQ(w.WorldToScreen({c.v, 100}, &p), c.inside);
    EXPECT_EQ(p.x, c.point);
    EXPECT_EQ(p.y, 100);
    // The output is written even when the result is false; a call that left it alone would leave
    // 12345 here.
    int checked = 12345;
    EXPECT_EQ(w.WorldToScreenXChecked(c.v, &checked), c.inside);
    EXPECT_EQ(checked, c.point);
  }
}

TEST_F(ViewMappingTest, NotANumberIsOutsideOnBothAxes) {
  GraphTestWin& w = Make(501, 401);
  w.DrawOffsetX = 10;
  w.DrawOffsetY = 20;
  EXPECT_EQ(w.WorldToScreenY(kNaN), -1);
  int px = 0, py = 0;
  EXPECT_FALSE(w.WorldToScreenXChecked(kNaN, &px));
  EXPECT_FALSE(w.WorldToScreenYChecked(kNaN, &py));
  // A NaN fails every ordered comparison, so it needs handling of its own to count as outside. It
  // takes the low clamp value -1, and the checked forms add the offset: -1 + 10 = 9 and -1 + 20 =
  // 19.
  EXPECT_EQ(px, 9);
  EXPECT_EQ(py, 19);
  TPoint p;
  EXPECT_FALSE(w.WorldToScreen({0, kNaN}, &p));
  EXPECT_EQ(p.y, 19);
  EXPECT_FALSE(w.IsInView({kNaN, 0}));
}

TEST_F(ViewMappingTest, ExactFormsAndScreenToWorldCarryTheOffset) {
  GraphTestWin& w = Make(501, 401);
  w.DrawOffsetX = 100;
  w.DrawOffsetY = 50;
  EXPECT_EQ(w.WorldToScreenXExact(-5), 100);
  EXPECT_EQ(w.WorldToScreenXExact(-6), 100 - w.PixelsPerUnit.x);  // not clamped
  EXPECT_EQ(w.WorldToScreenYExact(w.ViewBox.ymax), 50);
  EXPECT_EQ(w.ScreenToWorldX(100), -5);
  EXPECT_EQ(w.ScreenToWorldY(50), w.ViewBox.ymax);
  LdVec2 q;
  w.ScreenToWorld({350, 50}, &q);
  // The offset is taken off before scaling: column 350 is 250 columns into the picture, and -5 +
  // 250 * 0.02 gives the centre, 0.
  EXPECT_EQ(q.x, -5 + 250 * w.UnitsPerPixel.x);
  EXPECT_EQ(q.y, w.ViewBox.ymax);
}

TEST_F(ViewMappingTest, InViewTestsTheActiveBoxWithItsBounds) {
  GraphTestWin& w = Make(501, 401);
  EXPECT_TRUE(w.IsInView({-5, w.ViewBox.ymax}));
  EXPECT_TRUE(w.IsInView({5, w.ViewBox.ymin}));
  EXPECT_FALSE(w.IsInView({5.0001L, 0}));
  w.AltViewBox = {0, 1, 0, 1};
  // The alternative box now replaces the view box in the test. The point (-1, 0.5) lies in the
  // view but outside this box, and (1, 1) sits on its corner, which counts as inside.
  w.UseAltViewBox = 1;
  EXPECT_FALSE(w.IsInView({-1, 0.5L}));
  EXPECT_TRUE(w.IsInView({1, 1}));
}

TEST_F(ViewMappingTest, PixelInDrawingAreaSubtractsTheOffsetOnlyWhilePrinting) {
  GraphTestWin& w = Make(501, 401);
  w.DrawOffsetX = 100;
  w.DrawOffsetY = 100;
  EXPECT_TRUE(w.IsPixelInDrawingArea(501, 401));
  EXPECT_FALSE(w.IsPixelInDrawingArea(601, 401));
  EXPECT_FALSE(w.IsPixelInDrawingArea(-1, 0));
  w.Printing = true;
  // While printing, 601 - 100 = 501 still lies on the inclusive edge, and 99 - 100 = -1 is
  // outside. Without printing the same offset is ignored, which is why 601 was refused above.
  EXPECT_TRUE(w.IsPixelInDrawingArea(601, 501));
  EXPECT_FALSE(w.IsPixelInDrawingArea(99, 200));
  w.Printing = false;
}

TEST_F(ViewMappingTest, WorldRectanglesAreCutToTheDrawingArea) {
  GraphTestWin& w = Make(501, 401);
  TRect r;
  w.WorldRectToScreen({-1, 1, -1, 1}, &r);
  // With 0.02 units per pixel, (-1 + 5) / 0.02 = 200 and (1 + 5) / 0.02 = 300. The top comes from
  // the upper y bound because rows grow downwards.
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.top, w.WorldToScreenY(1));
  EXPECT_EQ(r.bottom, w.WorldToScreenY(-1));
  LdBox back;
  w.ScreenRectToWorld(r, &back);
  EXPECT_NEAR(static_cast<double>(back.xmin), -1, 1e-15);
  EXPECT_NEAR(static_cast<double>(back.xmax), 1, 1e-15);
  // Reaching past every side, on a printed page: the picture's own edges.
  w.DrawOffsetX = 100;
  w.DrawOffsetY = 60;
  // Rectangles do not keep the point mapping's clamp values of -1 and 502, which would reach a
  // pixel beyond the picture. They are cut to 0 and 501 before the offset counts, so the edges are
  // 100 and 601.
  w.WorldRectToScreen({-50, 50, -50, 50}, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 100 + 501);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.bottom, 60 + 401);
}

TEST_F(ViewMappingTest, CentreExtentsWidenToShowTheHeightAskedFor) {
  GraphTestWin& w = Make(400, 400);
  // On a square area a half width of 1 would show a half height of 1, less than the 10 asked for.
  // The width therefore grows to 10 * 400 / 400 = 10, which keeps the units square.
  ASSERT_TRUE(w.SetViewExtents(0, 0, 1, 10, false));
  EXPECT_EQ(w.BoxMode, 0);
  EXPECT_EQ(w.ViewBox.xmin, -10);
  EXPECT_EQ(w.ViewBox.xmax, 10);
  EXPECT_EQ(w.ViewBox.ymin, -10);
  EXPECT_EQ(w.ViewBox.ymax, 10);
  EXPECT_EQ(w.AspectFactor, 1);
  // A lower height than the width gives is no reason to change it.
  ASSERT_TRUE(w.SetViewExtents(1, 2, 3, 0.5L, false));
  EXPECT_EQ(w.HalfExtents.x, 3);
  EXPECT_EQ(w.HalfExtents.y, 3);
  EXPECT_EQ(w.ViewCentre.x, 1);
  EXPECT_EQ(w.ViewCentre.y, 2);
}

TEST_F(ViewMappingTest, BoxExtentsGiveIndependentScales) {
  GraphTestWin& w = Make(501, 401);
  ASSERT_TRUE(w.SetViewExtents(1, 2, 10, 1, true));
  EXPECT_EQ(w.BoxMode, 1);
  EXPECT_EQ(w.ViewBox.xmin, -9);
  EXPECT_EQ(w.ViewBox.ymax, 3);
  // The factor is the pixel width times the world height over the world width times the pixel
  // height, here about 0.125. In centre mode it is 1.
  EXPECT_EQ(w.AspectFactor, 501.0L * 2 / (20.0L * 401));
  EXPECT_EQ(w.UnitsPerPixel.x, 20.0L / 500);
  EXPECT_EQ(w.UnitsPerPixel.y, 2.0L / 400);
  EXPECT_EQ(w.WorldToScreenY(3), 0);
  EXPECT_EQ(w.WorldToScreenY(1), 400);
  // After a resize the bounds stay and the scales follow.
  Resize(301, 201);
  EXPECT_EQ(w.ViewBox.xmin, -9);
  EXPECT_EQ(w.UnitsPerPixel.x, 20.0L / 300);
  EXPECT_EQ(w.UnitsPerPixel.y, 2.0L / 200);
}

// A drawing area of one pixel, or of none across, still has a scale.
TEST_F(ViewMappingTest, TinyDrawingAreasKeepFiniteScales) {
  struct Size {
    int w, h;
  };
  GraphTestWin& w = Make(501, 401);
  for (bool box : {false, true}) {
    for (Size s : {Size{1, 100}, Size{100, 1}, Size{1, 1}, Size{0, 100}}) {
      SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << (box ? " box" : " centre"));
      ASSERT_TRUE(w.SetViewExtents(0, 0, 5, 5, box));
      w.ClientWidth = s.w;
      w.ClientHeight = s.h;
      // This derives the scales from the sizes just stored and, as the next checks show, does not
      // read the window's size again. The scales divide by the size less one, so a size of 1 would
      // give a division by zero and a size of 0 a negative scale.
      w.BeginDeviceOutput();  // the scales for this size, as for a device
      EXPECT_EQ(w.ClientWidth, s.w);
      EXPECT_EQ(w.ClientHeight, s.h);
      EXPECT_TRUE(std::isfinite(w.UnitsPerPixel.x) && w.UnitsPerPixel.x > 0);
      EXPECT_TRUE(std::isfinite(w.UnitsPerPixel.y) && w.UnitsPerPixel.y > 0);
      EXPECT_TRUE(std::isfinite(w.PixelsPerUnit.x) && std::isfinite(w.PixelsPerUnit.y));
    }
  }
}

TEST_F(ViewMappingTest, ANarrowWindowReadsItsSizeAndKeepsFiniteScales) {
  GraphTestWin& w = Make(501, 401);
  for (bool box : {false, true}) {
    for (int width : {1, 0}) {
      SCOPED_TRACE(testing::Message() << width << (box ? " box" : " centre"));
      // The full size comes back first because the previous pass left the window narrow, and the
      // extents should be set on an ordinary area.
      testhooks::SetClientSize(&w, 501, 401);
      ASSERT_TRUE(w.SetViewExtents(0, 0, 5, 4, box));
      testhooks::SetClientSize(&w, width, 100);
      // Unlike a device pass, this update reads the size from the window, so the stored width must
      // follow even down to 0.
      w.UpdateView();
      EXPECT_EQ(w.ClientWidth, width);
      EXPECT_EQ(w.ClientHeight, 100);
      EXPECT_TRUE(std::isfinite(w.AspectFactor) && w.AspectFactor > 0);
      // In centre mode the half height comes from a division by the width, which would be infinite
      // for a width of 0.
      EXPECT_TRUE(std::isfinite(w.HalfExtents.y) && w.HalfExtents.y > 0);
      EXPECT_TRUE(std::isfinite(w.UnitsPerPixel.x) && std::isfinite(w.UnitsPerPixel.y));
      EXPECT_TRUE(std::isfinite(w.PixelsPerUnit.x) && std::isfinite(w.PixelsPerUnit.y));
      TPoint p;
      w.WorldToScreen({0, 0}, &p);
      EXPECT_LE(p.x, width + 1);
    }
  }
}

struct RefusedExtents {
  const char* name;
  long double hx, hy;
  bool box;
};

TEST_F(ViewMappingTest, ExtentsWithoutWidthOrHeightKeepTheViewAndTheHistory) {
  GraphTestWin& w = Make(501, 401);
  // A height of 0 is refused in box mode alone, since centre mode can take the height from the
  // width. An infinite height is refused in both modes.
  const RefusedExtents cases[] = {
      {"no width, centre", 0, 5, false},       {"no width, box", 0, 5, true},
      {"no height, box", 5, 0, true},          {"negative width", -1, 5, false},
      {"negative height, box", 5, -2, true},   {"width not a number", kNaN, 5, false},
      {"height not a number, box", 5, kNaN, true}, {"infinite width", kInf, 5, false},
      {"infinite height, box", 5, kInf, true}, {"infinite height, centre", 5, kInf, false},
  };
  for (const RefusedExtents& c : cases) {
    SCOPED_TRACE(c.name);
    const LdBox before = w.ViewBox;
    const uint8_t mode = w.BoxMode;
    w.Modified = 0;
    EXPECT_FALSE(w.SetViewExtents(1, 1, c.hx, c.hy, c.box));
    w.SetViewBox(1, 1, c.hx, c.hy, c.box);
    // This call takes no height, so a case whose width is good passes 0 instead; otherwise the
    // call would succeed and change the view.
    w.SetViewCentre({1, 1}, c.hx > 0 && c.hx < kInf ? 0 : c.hx);  // the width alone
    EXPECT_EQ(w.ViewBox.xmin, before.xmin);
    EXPECT_EQ(w.ViewBox.xmax, before.xmax);
    EXPECT_EQ(w.ViewBox.ymin, before.ymin);
    EXPECT_EQ(w.ViewBox.ymax, before.ymax);
    EXPECT_EQ(w.BoxMode, mode);
    EXPECT_TRUE(std::isfinite(w.AspectFactor));
    // A refused call must not save a record first, or a later step back would restore the view
    // already shown.
    EXPECT_EQ(w.ViewHistoryHead, nullptr);
    EXPECT_EQ(w.Modified, 0);
  }
  // A centre view that asks for no height shows what its width gives.
  w.SetViewBox(2, 0, 4, 0, false);
  EXPECT_EQ(w.ViewBox.xmin, -2);
  EXPECT_EQ(w.ViewBox.xmax, 6);
  EXPECT_EQ(w.HalfExtents.y, 401.0L * 4 / 501);
  EXPECT_NE(w.ViewHistoryHead, nullptr);
  EXPECT_EQ(w.Modified, 1);
}

TEST_F(ViewMappingTest, SetViewCentreGivesSquareUnitsAndMarksTheDocument) {
  GraphTestWin& w = Make(501, 401);
  ASSERT_TRUE(w.SetViewExtents(0, 0, 10, 1, true));
  w.ViewLayerValid = 1;
  w.Modified = 0;
  w.SetViewCentre({3, 4}, 2);
  // The box view set above has unequal scales, so this call has to reset the mode and the aspect
  // factor and derive the half height again.
  EXPECT_EQ(w.BoxMode, 0);
  EXPECT_EQ(w.AspectFactor, 1);
  EXPECT_EQ(w.ViewCentre.x, 3);
  EXPECT_EQ(w.ViewBox.xmin, 1);
  EXPECT_EQ(w.HalfExtents.y, 401.0L * 2 / 501);
  EXPECT_EQ(w.UnitsPerPixel.x, 4.0L / 500);
  EXPECT_EQ(w.ViewLayerValid, 0);
  EXPECT_EQ(w.Modified, 1);
  ASSERT_NE(w.ViewHistoryHead, nullptr);
  // The record is taken before the mode changes, so it still describes the box view.
  EXPECT_EQ(w.ViewHistoryHead->BoxMode, 1);  // the view before, in box mode
}

TEST_F(ViewMappingTest, TickLengthsFollowTheScales) {
  GraphTestWin& w = Make(501, 401);
  // Sizes given in pixels are kept in world units: 5 pixels at 0.02 units each make 0.1. They go
  // stale as soon as the scale changes, so each view change must derive them again.
  EXPECT_EQ(w.TickHalfLength.x, 5 * w.UnitsPerPixel.x);
  EXPECT_EQ(w.TickHalfLength.y, 5 * w.UnitsPerPixel.y);
  EXPECT_EQ(w.DotHalfSize.x, 2.5L * w.UnitsPerPixel.x);
  EXPECT_EQ(w.ArrowLen, 7 * w.UnitsPerPixel.x);
  w.SetViewCentre({0, 0}, 50);
  // A half width of 50 gives 100 / 500 = 0.2 units per pixel, so the same 5 pixels now span 1
  // unit.
  EXPECT_EQ(w.TickHalfLength.x, 5 * 100.0L / 500);
}

}  // namespace
