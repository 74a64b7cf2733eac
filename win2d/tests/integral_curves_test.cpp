// Indefinite-integral items walked across their interval: where the walk
// starts, its step count, end markers, families, empty intervals and the
// log axes.
#include <cmath>
#include <cstdlib>
#include <string>

#include "interp/evaluator.h"
#include "win2d/curve_renderers.h"
#include "win2d/integral_curves.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

// Draws indefinite-integral items and compares the result with antiderivatives known in closed
// form. Integral builds an item from an integrand and a base point, after which a test plans the
// walk, paints the item layer or exports an SVG. Painted curves are probed through Inked, exported
// ones through their path points or circles, and Pixel gives the expected screen position for
// both. All of them work on the fixture's current window, so a window has to be made and set up
// before the drawing is checked.
class IntegralCurveTest : public CurveTest {
 protected:
  // F(x) = integral of f from x0, over lo..hi.
  PlotItem& Integral(const std::string& f, const std::string& x0, long double lo = -5, long double hi = 5) {
    PlotItem& it = Add(ItemKind::IndefiniteIntegral, {{1, f}}, lo, hi);
    // Compiling and taking the tree go together as a pair, here for the base point and below for
    // the integrand. The base point's tree is also evaluated before the item is used.
    win->Interp.CompileExpression(x0.c_str());
    it.tree[0] = win->Interp.TakeCompiledTree();
    EvaluateTree(win->Interp, it.tree[0]);
    // The integrand is compiled here only if Add left its tree empty, so an existing tree is not
    // replaced.
    if (!it.tree[1]) {
      win->Interp.CompileExpression(f.c_str());
      it.tree[1] = win->Interp.TakeCompiledTree();
    }
    return it;
  }
  TPoint Pixel(LdVec2 p) {
    TPoint q{};
    EXPECT_TRUE(win->WorldToScreen(p, &q));
    return q;
  }
  // The item layer has the curve's colour within a pixel of p.
  bool Inked(const TBitmap& layer, LdVec2 p) {
    // The point must lie in the view: Pixel records a test failure otherwise, even when the caller
    // expects no ink.
    const TPoint q = Pixel(p);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (layer.GetPixel(q.x + dx, q.y + dy) == Blue()) return true;
    return false;
  }
};

TEST_F(IntegralCurveTest, TheWalkStartsAtTheEndAwayFromTheBasePoint) {
  struct Case {
    const char* f;
    const char* x0;
    LdVec2 start;
    long double (*F)(long double);
  };
  const Case cases[] = {
      {"1", "0", {5, 5}, [](long double x) { return x; }},
      // x^2 - 1 from -5 (F = 24, outside the view) rightwards.
      {"2*X", "-1", {-5, 24}, [](long double x) { return x * x - 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    // A new window for each case keeps the previous integral out of the export, which must hold
    // exactly one path.
    Make();
    Integral(c.f, c.x0);
    ExportSvg("i.svg");
    const auto paths = SvgPaths(Read("i.svg"));
    ASSERT_EQ(paths.size(), 1u);
    const TBitmap& layer = Paint();
    // The samples stay inside x = ±2.449, where x^2 - 1 reaches the view's top at 5; at -2.2 the
    // parabola is at 3.84.
    for (long double x = -2.2L; x < 2.3L; x += 0.5L) EXPECT_TRUE(Inked(layer, {x, c.F(x)})) << (double)x;
    if (c.start.y <= 5) {
      const TPoint first = paths[0].front(), at = Pixel(c.start);
      EXPECT_LE(std::abs(first.x - at.x) + std::abs(first.y - at.y), 1);
    } else {
      // The stroke begins where the parabola enters the view, at y = 5.
      EXPECT_NEAR(paths[0].front().x, Pixel({-std::sqrt(6.0L), 0}).x, 2);
    }
  }
}

TEST_F(IntegralCurveTest, StepsAreHalfAPixelOverTheDensityAndNeverNone) {
  struct Case {
    int16_t density;
    long double lo, hi;
    int32_t n;
  };
  // At density 1 the interval -5..5 takes 1000 steps of 0.01. Density -4 makes steps four times as
  // long, giving 250, and density 2 halves them. There -10..3 is first cut to the visible -5..3,
  // and 8 / 0.005 gives 1600.
  const Case cases[] = {
      {1, -5, 5, 1000}, {-4, -5, 5, 250}, {2, -10, 3, 1600},
      {1, 1, 1.001L, 1},   // shorter than half a step: one step
      {1, 5, 8, 0},        // only the view's edge left
      {1, 6, 8, 0},        // beyond the view
      {1, 2, 2, 0},
  };
  for (const Case& c : cases) {
    PlotItem& it = Integral("1", "0", c.lo, c.hi);
    it.density = c.density;
    const IntegralWalk w = PlanIntegralWalk(*win, it);
    EXPECT_EQ(w.n, c.n) << c.density << " " << (double)c.lo;
    // The step is fitted to the interval so that whole steps end exactly on b: for 1..1.001 the
    // single step is 0.001, not 0.01.
    if (w.n > 0) EXPECT_NEAR(w.h * w.n, w.b - w.a, 1e-15L);
  }
}

TEST_F(IntegralCurveTest, ALockedIntervalGetsItsEndCirclesOnTheCurve) {
  PlotItem& it = Integral("X", "0", 1, 3);
  it.rangeLocked = 1;
  it.aux[15] = 3;
  it.aux[16] = 3;
  ExportSvg("m.svg");
  const std::string svg = Read("m.svg");
  const auto circles = SvgElements(svg, "circle");
  ASSERT_EQ(circles.size(), 2u);
  // F(1) = 1/2, F(3) = 9/2.
  const LdVec2 ends[] = {{1, 0.5L}, {3, 4.5L}};
  // Circles are matched by position, so the left end's circle has to come first in the SVG.
  for (int k = 0; k < 2; ++k) {
    const TPoint p = Pixel(ends[k]);
    EXPECT_NEAR(Attribute(circles[k], "cx"), p.x, 1);
    EXPECT_NEAR(Attribute(circles[k], "cy"), p.y, 1);
  }
}

TEST_F(IntegralCurveTest, AFamilyInTheIntegrandDrawsEachMember) {
  PlotItem& it = Integral("A*X", "0");
  it.familyOn = 1;
  it.familyLetter = 1;
  // From 0 to 2 in two steps gives A = 0, 1 and 2, three members whose integrals are 0, x^2/2 and
  // x^2.
  it.familyFrom = 0;
  it.familyTo = 2;
  it.familySteps = 2;
  const TBitmap& layer = Paint();
  for (long double x : {-2.0L, 1.5L, 2.2L}) {
    EXPECT_TRUE(Inked(layer, {x, 0}));
    EXPECT_TRUE(Inked(layer, {x, x * x / 2}));
    EXPECT_TRUE(Inked(layer, {x, x * x}));
  }
  // At x = 2 the members pass through 0, 2 and 4, so ink at 3 would mean a curve that is not in
  // the family.
  EXPECT_FALSE(Inked(layer, {2, 3}));
}

TEST_F(IntegralCurveTest, EmptyIntervalsDrawNothingAndTheSvgStaysValid) {
  // The first interval touches the view only at its edge, x = 5, and the second lies wholly
  // outside it.
  for (long double lo : {5.0L, 6.0L}) {
    PlotItem& it = Integral("1", "0", lo, 8);
    it.rangeLocked = 1;
  }
  Explicit("0.5");
  ExportSvg("e.svg");
  const std::string svg = Read("e.svg");
  EXPECT_EQ(SvgPaths(svg).size(), 1u);  // the line's alone
  // The export must be well-formed XML, and the next check has a renderer read it as well; a
  // nonzero exit status prints the tool's log.
  EXPECT_EQ(Run("xmllint --noout e.svg"), 0) << Read("run.log");
  EXPECT_EQ(Run("rsvg-convert -o e.png e.svg"), 0) << Read("run.log");
}

TEST_F(IntegralCurveTest, OnLogAxesTheIntegralOfOneIsTheDiagonal) {
  // Both axes span the exponents -1 to 2, that is 0.1 to 100, on a square window. F(x) = x
  // therefore runs from corner to corner, and since pixel rows count downwards, x + y stays near
  // 499.
  Make(500, 500, {-1, 2, -1, 2});
  win->LogAxesMode = 3;
  win->LogRangeX = {1e-3L, 1e3L};
  win->LogRangeY = {1e-3L, 1e3L};
  Integral("1", "0", 0.1L, 100);
  ExportSvg("log.svg");
  const auto paths = SvgPaths(Read("log.svg"));
  ASSERT_EQ(paths.size(), 1u);
  // With many points on the path, the check of each one below covers the whole diagonal and not
  // just its ends.
  ASSERT_GT(paths[0].size(), 100u);
  EXPECT_LT(paths[0].front().x, 5);
  EXPECT_GT(paths[0].back().x, 494);
  for (const TPoint& p : paths[0]) ASSERT_LE(std::abs(p.x + p.y - 499), 2) << p.x << "," << p.y;
}

}  // namespace
