// Item coordinates to the view's world: log axes, the mapper's mapping
// item, the 3D camera and the plotted plane.
#include <cmath>
#include <limits>

#include "items/tests/item_test_win.h"
#include "shell/vectors.h"

namespace {

using namespace NodeCode;
namespace K = ItemKind;

// Absolute for results of about 1; for large values it is multiplied by the value, as long double
// rounding grows with it.
constexpr long double kTol = 1e-15L;

// The camera fields as the 3D window computes them from observer and centre.
void SetCamera(TPlotWin& w, LdVec3 observer, LdVec3 centre) {
  w.Camera.observer = observer;
  w.Camera.boxCentre = centre;
  // Points from the centre to the observer, not the way the observer looks.
  w.Camera.viewDirection = observer - centre;
  const LdVec3& d = w.Camera.viewDirection;
  // Length of the view direction's shadow on the xy plane. For the observer (10, 0, 0) it is 10,
  // which makes r2OverRxy 10 and rOverRxy 1. Straight above the centre it is 0 and both quotients
  // below become infinite, a state the horizontal axis test relies on.
  w.Camera.rxy = std::sqrt(d.x * d.x + d.y * d.y);
  const long double len2 = DotVec3(d, d);
  w.Camera.r2OverRxy = len2 / w.Camera.rxy;
  w.Camera.rOverRxy = std::sqrt(len2) / w.Camera.rxy;
}

// The window comes from the base class and has to be created with Make before win is touched;
// Make(3) asks for a 3D window.
class ProjectionTest : public ItemCompilerTest {};

// Mode 1 makes x logarithmic, mode 2 y, mode 3 both. The range ends are admissible: with 0.1 to
// 100, x = 0.1 gives -1 and 100 gives 2, while 0.099 is refused. In mode 3 x is converted before y
// is tested, so a refused y leaves x already changed, but a refused x leaves both as they were.
TEST_F(ProjectionTest, LogAxesConvertAdmissibleValuesOnly) {
  struct Case {
    int mode;
    LdVec2 rangeX, rangeY;
    LdVec2 in;
    bool ok;
    LdVec2 out;
  };
  // A range is kept as a pair: x is its lower end, y its upper end.
  const LdVec2 decades{0.1L, 100};
  const Case cases[] = {
      {1, decades, decades, {0.1L, 7}, true, {-1, 7}},
      {1, decades, decades, {100, 7}, true, {2, 7}},
      {1, decades, decades, {0.099L, 7}, false, {0.099L, 7}},
      {1, decades, decades, {100.5L, 7}, false, {100.5L, 7}},
      {2, decades, {0.1L, 10}, {5, 10}, true, {5, 1}},
      {3, decades, decades, {10, 0.05L}, false, {1, 0.05L}},  // x kept converted
      {3, decades, decades, {0.01L, 10}, false, {0.01L, 10}},
      // Intervals reaching 0 or below still refuse what has no logarithm.
      {1, {-1, 10}, decades, {0, 1}, false, {0, 1}},
      {1, {-1, 10}, decades, {-2, 1}, false, {-2, 1}},
      {2, decades, {-1, 10}, {1, 0}, false, {1, 0}},
      {3, {-1, 10}, decades, {std::numeric_limits<long double>::quiet_NaN(), 1}, false, {NAN, 1}},
  };
  Make();
  for (const Case& c : cases) {
    win->LogAxesMode = c.mode;
    win->LogRangeX = c.rangeX;
    win->LogRangeY = c.rangeY;
    LdVec2 p = c.in;
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " (" << static_cast<double>(c.in.x) << ", "
                                    << static_cast<double>(c.in.y) << ")");
    EXPECT_EQ(win->MapPoint2D(p), c.ok);
    // NaN never compares as near to anything, itself included, so it needs its own check.
    if (std::isnan(c.out.x)) {
      EXPECT_TRUE(std::isnan(p.x));
    } else {
      EXPECT_NEAR(p.x, c.out.x, 1e-17L);
    }
    EXPECT_NEAR(p.y, c.out.y, 1e-17L);
    // The 3D mapping must accept and refuse the same points as the 2D one and must not touch z.
    LdVec3 q{c.in.x, c.in.y, 4};
    EXPECT_EQ(win->MapPoint3D(q), c.ok);
    EXPECT_EQ(q.z, 4);
  }
}

// Mapping and undoing must give the point back in each mode. The range is wide enough to admit the
// points in all modes, with 1e-3 exactly on its lower end.
TEST_F(ProjectionTest, LogAxisToValueUndoesTheMapping) {
  Make();
  win->LogRangeX = win->LogRangeY = {1e-3L, 1e6L};
  for (int mode : {1, 2, 3}) {
    win->LogAxesMode = mode;
    for (LdVec2 point : {LdVec2{0.3L, 7}, LdVec2{123456, 1e-3L}, LdVec2{1, 999.5L}}) {
      LdVec2 p = point;
      ASSERT_TRUE(win->MapPoint2D(p));
      win->LogAxisToValue(p);
      // The tolerance scales with the value: an absolute 1e-15 is below the rounding of a number
      // such as 123456.
      EXPECT_NEAR(p.x, point.x, point.x * kTol) << mode;
      EXPECT_NEAR(p.y, point.y, point.y * kTol) << mode;
    }
  }
  // With no log axis the point passes through, negative values included, though no logarithm could
  // have produced them from the axis.
  win->LogAxesMode = 0;
  LdVec2 p{-3, 2};
  win->LogAxisToValue(p);
  EXPECT_EQ(p, (LdVec2{-3, 2}));
}

// The derivative of log10(u) is 1 / (u ln 10), so a tangent (1, 1) at (2, 4) becomes (1 / (2 ln
// 10), 1 / (4 ln 10)). Only a coordinate on a log axis has to be positive. On refusal the tangent
// keeps both components, even in mode 3 where x = 1 would have been fine; MapPoint2D behaves
// differently there.
TEST_F(ProjectionTest, TangentOnLogAxes) {
  struct Case {
    int mode;
    LdVec2 point;
    bool ok;
    LdVec2 d;
  };
  const long double ln10 = std::log(10.0L);
  const Case cases[] = {
      {1, {2, 3}, true, {1 / (2 * ln10), 1}},
      {2, {2, 4}, true, {1, 1 / (4 * ln10)}},
      {3, {2, 4}, true, {1 / (2 * ln10), 1 / (4 * ln10)}},
      {1, {0, 1}, false, {1, 1}},
      {1, {2, -1}, true, {1 / (2 * ln10), 1}},  // y is linear
      {2, {-1, 0}, false, {1, 1}},
      {3, {1, -5}, false, {1, 1}},
  };
  Make();
  for (const Case& c : cases) {
    win->LogAxesMode = c.mode;
    LdVec2 d{1, 1};
    EXPECT_EQ(win->TangentToLogAxes(c.point, d), c.ok) << c.mode;
    EXPECT_NEAR(d.x, c.d.x, 1e-18L);
    EXPECT_NEAR(d.y, c.d.y, 1e-18L);
  }
}

TEST_F(ProjectionTest, RangeWindowMapsThroughItsItem) {
  Make();
  win->RangeWindow = 1;
  LdVec2 p{1, 2};
  EXPECT_TRUE(win->MapPoint2D(p));  // no mapping item
  EXPECT_EQ(p, (LdVec2{1, 2}));

  // The first text gives the new x and the second the new y: (1, 2) becomes 1 + 2 = 3 and 1 - 2 =
  // -1.
  const int i = Add(K::PlaneMap, {{0, "x+y"}, {1, "x-y"}});
  CompileItem(*win, i);
  win->MappingItemIndex = static_cast<int16_t>(i);
  // Markers to detect overwriting: Z must keep its value, and X must keep the imaginary part 9
  // while its real part becomes the point's x.
  win->Interp.VariableTable[LetterZ - LetterAt] = Complex(5, 6);
  win->Interp.VariableTable[LetterX - LetterAt] = Complex(0, 9);
  ASSERT_TRUE(win->MapPoint2D(p));
  EXPECT_EQ(p, (LdVec2{3, -1}));
  // Only the real parts of X and Y are set.
  EXPECT_EQ(win->Interp.VariableTable[LetterX - LetterAt], Complex(1, 9));
  EXPECT_EQ(win->Interp.VariableTable[LetterZ - LetterAt], Complex(5, 6));

  // The mapping item is still set here, so it is the flag alone that turns the mapping off.
  win->RangeWindow = 0;  // the flag off: identity
  p = {1, 2};
  EXPECT_TRUE(win->MapPoint2D(p));
  EXPECT_EQ(p, (LdVec2{1, 2}));
  win->RangeWindow = 1;

  // A stored index beyond the items, or a text that did not compile.
  win->MappingItemIndex = 7;
  p = {1, 2};
  // Unlike a window without a mapping item, which answers true, an index that leads nowhere is a
  // failure. The point must stay as it was in both cases.
  EXPECT_FALSE(win->MapPoint2D(p));
  EXPECT_EQ(p, (LdVec2{1, 2}));
  const int bad = Add(K::PlaneMap, {{0, "x+"}, {1, "y"}});
  CompileItem(*win, bad);
  // Makes sure that the next failure really comes from the empty tree.
  ASSERT_EQ(Item(bad).tree[0], nullptr);
  win->MappingItemIndex = static_cast<int16_t>(bad);
  EXPECT_FALSE(win->MapPoint2D(p));
  EXPECT_EQ(p, (LdVec2{1, 2}));
  // A failed evaluation: sqrt of a negative.
  SetText(bad, 0, "sqrt(x)");
  CompileItem(*win, bad);
  // x = -1 makes the first tree fail. Only the answer is checked here, not what is left in p.
  p = {-1, 2};
  EXPECT_FALSE(win->MapPoint2D(p));
}

// A complex map needs one text only: z^2 at 1 + i is 2i, so the point becomes (0, 2). The whole
// variable Z is set, both parts, unlike X and Y in the real mapping.
TEST_F(ProjectionTest, ComplexRangeWindowSetsTheWholeZ) {
  Make();
  win->Interp.ComplexSyntax = 1;
  win->RangeWindow = 1;
  const int i = Add(K::ComplexMap, {{0, "z^2"}});
  CompileItem(*win, i);
  win->MappingItemIndex = static_cast<int16_t>(i);
  LdVec2 p{1, 1};
  ASSERT_TRUE(win->MapPoint2D(p));
  EXPECT_NEAR(p.x, 0, kTol);
  EXPECT_NEAR(p.y, 2, kTol);
  EXPECT_EQ(win->Interp.VariableTable[LetterZ - LetterAt], Complex(1, 1));
  // ComplexArithmetic must be off again after the evaluation, otherwise later real expressions
  // would be evaluated in complex mode.
  EXPECT_EQ(win->Interp.ComplexArithmetic, 0);
  LdVec3 q{1, 1, 9};
  ASSERT_TRUE(win->MapPoint3D(q));
  EXPECT_NEAR(q.y, 2, kTol);
  // A complex map yields a plane point, so the 3D form sets z to 0 and does not keep the 9.
  EXPECT_EQ(q.z, 0);
}

TEST_F(ProjectionTest, SpaceMappingEvaluatesThreeTrees) {
  Make(3);
  win->RangeWindow = 1;
  const int i = Add(K::PlaneMap, {{0, "y"}, {1, "z"}});
  CompileItem(*win, i);
  // The third tree is compiled by hand, as the item was given texts for the first two alone. With
  // (1, 2, 3) the trees y, z and x*10 give (2, 3, 10).
  Item(i).tree[2] = CompileItemText(win->Interp, "x*10");
  win->MappingItemIndex = static_cast<int16_t>(i);
  LdVec3 q{1, 2, 3};
  ASSERT_TRUE(win->MapPoint3D(q));
  EXPECT_EQ(q, (LdVec3{2, 3, 10}));
  // The plane mapping reads trees 0 and 1 only.
  LdVec2 p{1, 2};
  ASSERT_TRUE(win->MapPoint2D(p));
  // Only x is compared: the second tree reads z, which a 2D point does not supply.
  EXPECT_EQ(p.x, 2);
}

// The observer stands 10 from the centre and looks along x, so y becomes the screen's x and z its
// y. A point is enlarged by 10 / (10 - x): at x = 5 the factor is 2. At x = 10 the divisor is 0
// and the result has to stay a large finite number, with an exact 0 in the other coordinate.
TEST_F(ProjectionTest, ProjectionFromAnObserverOnTheXAxis) {
  struct Case {
    LdVec3 point;
    LdVec2 out;
  };
  const Case cases[] = {
      {{0, 1, 0}, {1, 0}},
      {{0, 0, 1}, {0, 1}},
      {{5, 1, 0}, {2, 0}},
      {{10, 1, 0}, {1e18L, 0}},  // in the observer's plane: finite
      {{10, 0, 1}, {0, 1e18L}},
  };
  Make(3);
  SetCamera(*win, {10, 0, 0}, {0, 0, 0});
  for (const Case& c : cases) {
    LdVec2 out;
    win->ProjectPoint3D(c.point, out);
    // The expected values run from 0 to 1e18, so the tolerance has a relative part for the large
    // ones and an absolute part for the zeros.
    EXPECT_NEAR(out.x, c.out.x, std::fabs(c.out.x) * 1e-15L + 1e-15L);
    EXPECT_NEAR(out.y, c.out.y, std::fabs(c.out.y) * 1e-15L + 1e-15L);
  }
  // Just behind the observer's plane: still 1e16, not its negative.
  LdVec2 out;
  // An 80-bit long double still tells 10 + 1e-18 from 10; in double the sum would be exactly 10
  // and this case would repeat the one in the plane.
  win->ProjectPoint3D({10 + 1e-18L, 1, 0}, out);
  EXPECT_GT(out.x, 0);
}

TEST_F(ProjectionTest, NormalisedBoxUsesTheNormalisedObserver) {
  Make(3);
  win->Camera.boxMin = {0, 0, 0};
  win->Camera.boxMax = {2, 2, 2};
  win->ComputeBoxScale();
  EXPECT_EQ(win->Camera.boxScale, (LdVec3{0.5L, 0.5L, 0.5L}));
  SetCamera(*win, {10, 0, 0}, {0, 0, 0});
  // Set after SetCamera, which would put the centre back to the origin. The direction and the
  // lengths stay those of an observer at (10, 0, 0) looking at the origin, which is what the
  // projection further down needs.
  win->Camera.boxCentre = {1, 1, 1};
  LdVec3 p{2, 2, 2};
  // Subtract the centre, then scale by one over the extent: (2 - 1) * 0.5 = 0.5 on each axis. The
  // box becomes a cube of side 1 around the origin.
  win->NormalizeBoxPoint(p);
  EXPECT_EQ(p, (LdVec3{0.5L, 0.5L, 0.5L}));
  win->DenormalizeBoxPoint(p);
  EXPECT_EQ(p, (LdVec3{2, 2, 2}));

  // From here on points are normalised first and seen from boxObserver. (1, 3, 1) becomes (0, 1,
  // 0), in the plane of the origin, where the enlargement is 1.
  win->Camera.cubeMode = 1;
  win->Camera.boxObserver = {10, 0, 0};
  win->Camera.observer = {1000, 1000, 1000};  // not read while normalised
  LdVec2 out;
  win->ProjectPoint3D({1, 3, 1}, out);  // normalises to (0, 1, 0)
  EXPECT_NEAR(out.x, 1, kTol);
  EXPECT_NEAR(out.y, 0, kTol);
}

// The scale is one over the extent, kept separately for each axis: extents 2, 4 and 1 give 0.5,
// 0.25 and 1. An extent that is zero, negative or infinite leaves that axis at its last usable
// factor, so the second and third calls change nothing.
TEST_F(ProjectionTest, ZeroBoxExtentKeepsTheScale) {
  Make(3);
  win->Camera.boxMin = {0, 0, 0};
  win->Camera.boxMax = {2, 4, 1};
  win->ComputeBoxScale();
  win->Camera.boxMax = {0, 4, 1};  // no x extent
  win->ComputeBoxScale();
  EXPECT_EQ(win->Camera.boxScale, (LdVec3{0.5L, 0.25L, 1}));
  win->Camera.boxMin = {0, 5, -INFINITY};  // reversed y, infinite z
  win->ComputeBoxScale();
  EXPECT_EQ(win->Camera.boxScale, (LdVec3{0.5L, 0.25L, 1}));
  // Denormalising has to undo the factor, so a scale of 0 or infinity would turn up here as a
  // value that is not finite.
  LdVec3 p{3, 3, 3};
  win->NormalizeBoxPoint(p);
  win->DenormalizeBoxPoint(p);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// The axis is horizontal, of length 1 and at right angles to the view direction: for (3, 4, 0) it
// is (-4, 3, 0) / 5. Seen from straight above there is no such direction to derive, and the last
// one found is returned unchanged.
TEST_F(ProjectionTest, HorizontalAxisOfTheView) {
  Make(3);
  SetCamera(*win, {3, 4, 0}, {0, 0, 0});
  const LdVec3 h = win->SetViewHorizontalAxis();
  EXPECT_NEAR(h.x, -0.8L, kTol);
  EXPECT_NEAR(h.y, 0.6L, kTol);
  EXPECT_EQ(h.z, 0);
  SetCamera(*win, {0, 0, 5}, {0, 0, 0});  // straight above: r_xy = 0
  EXPECT_EQ(win->SetViewHorizontalAxis(), h);
}

TEST_F(ProjectionTest, PlotCoordinatesByPlaneCode) {
  struct Case {
    int code;
    int dimension;
    LdVec2 out;
  };
  const LdVec3 state{1, 2, 3};
  const long double t = 9;
  // A value no case can produce, so an output that was left alone can be told from one that was
  // written.
  const LdVec2 before{-7, -8};
  // Codes 3, 5 and 6 pick (x, y), (z, x) and (y, z); 9, 10 and 12 put time first, followed by x, y
  // or z. Code 11 depends on the dimension: x in 2D, z in 3D. The remaining codes in the table
  // must leave the output untouched.
  const Case cases[] = {
      {3, 2, {1, 2}},   {5, 2, {3, 1}},   {6, 2, {2, 3}},   {9, 2, {9, 1}},  {10, 2, {9, 2}},
      {11, 2, {9, 1}},  {11, 3, {9, 3}},  {12, 2, {9, 3}},  {4, 2, before},  {8, 3, before},
      {0, 2, before},   {13, 2, before},  {-1, 3, before},
  };
  Make();
  for (const Case& c : cases) {
    win->PlaneCode = static_cast<int16_t>(c.code);
    win->Dimension = static_cast<int16_t>(c.dimension);
    LdVec2 out = before;
    win->SelectPlotCoordinates(state, out, t);
    EXPECT_EQ(out, c.out) << c.code << " in " << c.dimension << "D";
  }
  // Code 7 is the camera's view, so the result is the projected point. Dimension is still 3 from
  // the last case of the table.
  win->PlaneCode = 7;
  SetCamera(*win, {10, 0, 0}, {0, 0, 0});
  LdVec2 out = before;
  win->SelectPlotCoordinates({0, 1, 0}, out, t);
  EXPECT_NEAR(out.x, 1, kTol);
  EXPECT_NEAR(out.y, 0, kTol);
  win->Dimension = 2;
}

// The nearer corner is enlarged by 10 / 9, the farther by 10 / 11. With the view's centre at pixel
// 250 and 50 pixels per unit this gives 250 + 55.6, rounded to 306, and 250 + 45.5, rounded to
// 295. Pixel y runs downwards, hence 194 and 205.
TEST_F(ProjectionTest, CornersOfTheCubeOnScreen) {
  Make(3);
  SetCamera(*win, {10, 0, 0}, {0, 0, 0});
  TPoint near, far, off;
  win->ProjectToPixel({1, 1, 1}, near);
  win->ProjectToPixel({-1, 1, 1}, far);
  EXPECT_EQ(near.x, 306);
  EXPECT_EQ(near.y, 194);
  EXPECT_EQ(far.x, 295);
  EXPECT_EQ(far.y, 205);
  win->ProjectToPixel({0, 1, 100}, off);  // above the view: y clamped
  win->ProjectToPixel({0, 1, 0}, near);
  // When y falls outside the view both pixel coordinates become -1, although x = 1 alone would be
  // in view. When only x is outside, as in the next call, y keeps its proper pixel.
  EXPECT_EQ(off.x, -1);
  EXPECT_EQ(off.y, -1);
  win->ProjectToPixel({0, 100, 0}, off);
  EXPECT_EQ(off.x, -1);
  EXPECT_EQ(off.y, near.y);
}

}  // namespace
