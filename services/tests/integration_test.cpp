// The integration routines on items of a test window: the six sums, what a
// point that cannot be evaluated does to each, Simpson in one and two
// variables, arc length, line and flux integrals, surface areas, and the
// key poll.
#include "services/integration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "interp/expr_node.h"
#include "interp/evaluate_entry.h"
#include "services/tests/measure_test_win.h"

namespace {

namespace K = ItemKind;
using S = IntegrationSum;

class IntegrationTest : public MeasureFixture {};

// An expected sum: a value, or undefined.
using Expect = std::optional<long double>;

// Each row fixes the result of every sum, undefined ones included. For x^2 on 0 to 3 with three
// subintervals of width 1, left is 0 + 1 + 4 = 5, midpoint 0.25 + 2.25 + 6.25 = 8.75, right 1 + 4
// + 9 = 14, trapezoid (5 + 14) / 2 = 9.5 and Simpson (5 + 4 * 8.75 + 14) / 6 = 9.
TEST_F(IntegrationTest, SixSumsOfAnExplicitGraph) {
  struct Row {
    const char* formula;
    long double a, b;
    int n;
    // An empty entry means undefined. The position is cast to IntegrationSum below, so this order
    // has to agree with the enumerators' values.
    Expect sums[5];  // left, midpoint, right, trapezoid, Simpson
    // The random sum has no fixed value to compare, so a row states only whether it is defined.
    bool randomDefined;
    long double tolerance;
    bool simplified = true;
  } rows[] = {
      {"x^2", 0, 3, 3, {5.0L, 8.75L, 14.0L, 9.5L, 9.0L}, true, 1e-15L},
      // Only the last abscissa reaches 5: it is b itself, not a + n h.
      // (Compiled without simplifying: the simplifier's X * (1/5) is just
      // below 1 at X = 5.)
      {"FLOOR(X/5)", 0, 5, 1000, {0.0L, 0.0L, 0.005L, 0.0025L, 0.005L / 6}, true, 1e-17L, false},
      // 0 is inside: every sum that evaluates there is undefined.
      {"1/x", -1, 1, 2, {{}, 0.0L, {}, {}, {}}, true, 1e-15L},
      // Infinite at a: the sums that need a take the midpoint sum.
      {"1/SQRT(X)", 0, 1, 4, {1.6988441L, 1.6988441L, 1.3922285L, 1.6988441L, 1.6988441L}, true, 1e-7L},
      // Failing at b alone: the left sum needs no fallback.
      {"1/(1-x)", 0, 1, 2, {1.5L, 8.0L / 3, 8.0L / 3, 8.0L / 3, 8.0L / 3}, true, 1e-15L},
      // Failing at every midpoint leaves nothing to fall back on.
      {"1/(x-0.5)", 0, 1, 1, {-2.0L, {}, 2.0L, 0.0L, {}}, true, 1e-15L},
  };
  Make();
  for (const Row& r : rows) {
    // Set for every row before its formula is added: the window is shared by all rows, and the
    // false of the FLOOR row would otherwise carry over to those after it.
    win->Interp.SimplifyAfterCompile = r.simplified;
    const int item = Add(K::Explicit, "", r.formula);
    SetInterval(r.a, r.b, r.n);
    // The formula went into the second slot, hence tree[1]. The return value is the key polled,
    // and 0 means that none came.
    EXPECT_EQ(IntegrateAlongItem(*win, win->Item(item).tree[1], kVariableX), 0);
    for (int k = 0; k < 5; ++k) {
      const S s = static_cast<S>(k);
      SCOPED_TRACE(std::string(r.formula) + " sum " + std::to_string(k));
      // The flag is checked for undefined sums too; the value is read only where the row expects
      // one.
      EXPECT_EQ(win->Integration.Defined(s), r.sums[k].has_value());
      if (r.sums[k]) {
        EXPECT_NEAR(static_cast<double>(Sum(s)), static_cast<double>(*r.sums[k]), static_cast<double>(r.tolerance));
        EXPECT_NE(win->Integration.Text(s), "indefinido");
      } else {
        EXPECT_EQ(win->Integration.Text(s), "indefinido");
      }
    }
    // In the last row the midpoint 0.5 hits the pole and leaves that sum undefined, while the
    // random sum is still expected to be defined, as its point is not tied to the middle.
    EXPECT_EQ(win->Integration.Defined(S::Random), r.randomDefined) << r.formula;
  }
}

// On an increasing function a point inside a subinterval gives a value between those at its two
// ends, so the whole sum lies strictly between the left sum 5 and the right sum 14, whichever
// points are drawn.
TEST_F(IntegrationTest, RandomSumLiesBetweenLeftAndRightOfAnIncreasingFunction) {
  Make();
  const int item = Add(K::Explicit, "", "x^2");
  SetInterval(0, 3, 3);
  // Outside the range 5 to 14, so the first run cannot equal it.
  long double previous = -1;
  for (int run = 0; run < 5; ++run) {
    IntegrateAlongItem(*win, win->Item(item).tree[1], kVariableX);
    const long double r = Sum(S::Random);
    EXPECT_GT(r, 5.0L);
    EXPECT_LT(r, 14.0L);
    EXPECT_NE(r, previous);  // a new point in every subinterval and run
    previous = r;
  }
}

TEST_F(IntegrationTest, SumTextsFollowTheWindowsFormatAtAnyLength) {
  Make();
  win->Decimals = 4;
  win->FieldWidth = 6;
  const int item = Add(K::Explicit, "", "x^2");
  SetInterval(0, 3, 3);
  IntegrateAlongItem(*win, win->Item(item).tree[1], kVariableX);
  // Six characters fill the field width of 6 exactly, so no padding shows in either text.
  EXPECT_EQ(win->Integration.Text(S::Left), "5.0000");
  EXPECT_EQ(win->Integration.Text(S::Midpoint), "8.7500");
  // With four decimals this value takes 301 digits, a point and four more digits, far beyond the
  // field width. The text must come out whole and without an embedded terminator.
  const int huge = Add(K::Explicit, "", "10^300");
  SetInterval(0, 1, 1);
  IntegrateAlongItem(*win, win->Item(huge).tree[1], kVariableX);
  EXPECT_GT(win->Integration.Text(S::Left).size(), 300u);
  EXPECT_EQ(win->Integration.Text(S::Left).find('\0'), std::string::npos);
}

TEST_F(IntegrationTest, CountsBelowOneIntegrateNothing) {
  Make();
  const int item = Add(K::Explicit, "", "x");
  SetInterval(0, 1, 0);
  EXPECT_EQ(IntegrateAlongItem(*win, win->Item(item).tree[1], kVariableX), 0);
  for (int k = 0; k < kIntegrationSumCount; ++k) {
    EXPECT_FALSE(win->Integration.SumDefined[k]);
    EXPECT_EQ(win->Integration.SumTexts[k], "indefinido");
  }
  // No poll means that the loop over the subintervals was never entered.
  EXPECT_EQ(win->polls, 0);
  // Both start at values the call should not leave standing: defined has to be switched to false
  // by the routine itself.
  long double out = 7;
  bool defined = true;
  EXPECT_EQ(SimpsonOverInterval(*win, win->Item(item).tree[1], kVariableX, -3, 0, 1, &out, &defined), 0);
  EXPECT_FALSE(defined);
  // One count below one is enough: the inner count 4 is valid, the outer count is 0.
  EXPECT_EQ(SimpsonDouble(*win, win->Item(item).tree[1], kVariableX, kVariableY, 4, 0, 0, 1, 0, 1, &out, &defined),
            0);
  EXPECT_FALSE(defined);
}

// Simpson's rule is exact for cubics, so very small counts reach the true values. One subinterval
// for x^3 on 0 to 2 gives 2/6 * (0 + 4 * 1 + 8) = 4.
TEST_F(IntegrationTest, SimpsonInOneAndTwoVariables) {
  Make(3);
  const int cubic = Add(K::Explicit, "", "x^3");
  long double out = 0;
  bool defined = false;
  EXPECT_EQ(SimpsonOverInterval(*win, win->Item(cubic).tree[1], kVariableX, 1, 0, 2, &out, &defined), 0);
  EXPECT_TRUE(defined);
  // Doubles next to 4 are further apart than 1e-17, so this demands the exact value.
  EXPECT_NEAR(static_cast<double>(out), 4.0, 1e-17);
  const int xy = Add(K::ExplicitSurface, "", "", "x*y");
  // A mark to detect overwriting. It adds only an imaginary part to x*y, so the expected real
  // result stays 1.
  win->Interp.VariableTable[kVariableY].im = 0.25L;
  // Three subintervals for the inner X on 0 to 1 and five for the outer Y on 0 to 2; the integral
  // is 1/2 * 2 = 1.
  EXPECT_EQ(SimpsonDouble(*win, win->Item(xy).tree[2], kVariableX, kVariableY, 3, 5, 0, 1, 0, 2, &out, &defined), 0);
  EXPECT_TRUE(defined);
  EXPECT_NEAR(static_cast<double>(out), 1.0, 1e-15);
  // Only the outer variable's real part is set.
  EXPECT_EQ(win->Interp.VariableTable[kVariableY].im, 0.25L);
  TreePtr one(NewNumberNode(1));
  // The integrand 1 over the unit disc must give its area, pi. That shows the routine supplies the
  // factor r: without it the result would be 2 pi.
  EXPECT_EQ(PolarDoubleIntegral(*win, one.get(), 10, 10, 0, 1, 0, 2 * kPi, &out, &defined), 0);
  EXPECT_TRUE(defined);
  EXPECT_NEAR(static_cast<double>(out), static_cast<double>(kPi), 1e-15);
}

TEST_F(IntegrationTest, SimpsonFallsBackToTheMidpointsOnlyAtTheEnds) {
  Make(3);
  long double out = 0;
  bool defined = false;
  // 1/sqrt(x) fails at 0 in one variable, and at the outer end y = 0.
  const int rootX = Add(K::Explicit, "", "1/SQRT(X)");
  EXPECT_EQ(SimpsonOverInterval(*win, win->Item(rootX).tree[1], kVariableX, 4, 0, 1, &out, &defined), 0);
  EXPECT_TRUE(defined);
  EXPECT_NEAR(static_cast<double>(out), 1.6988441, 1e-7);
  // The function does not depend on X and the X interval has length 1, so four outer subintervals
  // must reproduce the one-variable value above.
  const int rootY = Add(K::ExplicitSurface, "", "", "1/SQRT(Y)");
  EXPECT_EQ(SimpsonDouble(*win, win->Item(rootY).tree[2], kVariableX, kVariableY, 2, 4, 0, 1, 0, 1, &out, &defined),
            0);
  EXPECT_TRUE(defined);
  EXPECT_NEAR(static_cast<double>(out), 1.6988441, 1e-7);
  // A failure inside the rectangle is undefined.
  const int inside = Add(K::ExplicitSurface, "", "", "1/(Y-0.5)");
  // With two outer subintervals the pole y = 0.5 is the node between them, not an end of the
  // interval, so the midpoint fallback does not apply.
  SimpsonDouble(*win, win->Item(inside).tree[2], kVariableX, kVariableY, 2, 2, 0, 1, 0, 1, &out, &defined);
  EXPECT_FALSE(defined);
}

TEST_F(IntegrationTest, ArcLengths) {
  struct Row {
    int16_t dimension;
    uint16_t kind;
    const char *s0, *s1, *s2;
    long double a, b, expected, tolerance;
  } rows[] = {
      {2, K::Explicit, "", "x", "", 0, 1, std::sqrt(2.0L), 1e-10L},
      {2, K::Parametric, "cos(t)", "sin(t)", "", 0, 2 * kPi, 2 * kPi, 1e-10L},
      {2, K::Parametric, "2*cos(t)", "2*sin(t)", "", 0, 2 * kPi, 4 * kPi, 1e-10L},
      {2, K::Explicit, "", "x^2", "", 0, 1, 1.4789428575446L, 1e-10L},
      // Infinite slope at 0: the midpoint sum.
      {2, K::Explicit, "", "SQRT(X)", "", 0, 1, 1.46938050L, 1e-8L},
      {3, K::SpaceCurve, "cos(t)", "sin(t)", "t", 0, 2 * kPi, 2 * kPi * std::sqrt(2.0L), 1e-10L},
      {2, K::Polar, "", "", "1", 0, 2 * kPi, 2 * kPi, 1e-10L},
      {2, K::Polar, "", "", "1+cos(t)", 0, 2 * kPi, 8, 1e-10L},
  };
  for (const Row& r : rows) {
    // A new window for each row, because the dimension changes between them.
    Make(r.dimension);
    const int item = Add(r.kind, r.s0, r.s1, r.s2);
    // The count matters for SQRT(X): 1.46938050 is the midpoint sum for 1000 subintervals. The
    // true length is that of the x^2 row, 1.47894286, since the two curves are mirror images, so
    // another count would need another expected value.
    SetInterval(r.a, r.b, 1000);
    // Brings the caption up to date before it is saved, so that the comparison after the call is
    // with the idle text.
    win->UpdateCaption(false, nullptr);
    const std::string caption = win->GetCaption();
    EXPECT_EQ(ArcLengthOfItem(*win, item), 0);
    EXPECT_EQ(win->GetCaption(), caption);  // the busy caption is gone
    EXPECT_TRUE(win->Integration.Defined(S::Simpson)) << r.s1;
    EXPECT_NEAR(static_cast<double>(Sum(S::Simpson)), static_cast<double>(r.expected),
                static_cast<double>(r.tolerance))
        << r.s0 << " " << r.s1;
  }
}

// Around the unit circle the field (-y, x) gives sin^2 + cos^2 = 1 per unit of t, hence 2 pi. The
// field (2x, 2y) is the gradient of x^2 + y^2, so only the ends (0, 0) and (1, 1) count, and the
// result is 2.
TEST_F(IntegrationTest, LineIntegrals) {
  struct Row {
    const char *p, *q, *x, *y;
    long double a, b, expected;
  } rows[] = {
      {"-y", "x", "cos(t)", "sin(t)", 0, 2 * kPi, 2 * kPi},
      {"2*x", "2*y", "t", "t^2", 0, 1, 2},
  };
  Make();
  for (const Row& r : rows) {
    const int field = Add(K::Flow, r.p, r.q);
    const int curve = Add(K::Parametric, r.x, r.y);
    // The line integral takes its bounds from here, not from the interval that SetInterval gives
    // the sums.
    win->Integration.LineInterval = {r.a, r.b};
    long double out = 0;
    bool defined = false;
    EXPECT_EQ(LineIntegral(*win, field, curve, &out, &defined), 0);
    EXPECT_TRUE(defined);
    EXPECT_NEAR(static_cast<double>(out), static_cast<double>(r.expected), 1e-9) << r.p;
  }
}

TEST_F(IntegrationTest, FluxesAndSurfaceAreas) {
  Make(3);
  const int sphere = Add(K::ParametricSurface, "cos(t)*cos(u)", "sin(t)*cos(u)", "sin(u)");
  // The derivative by t is (1, 0, 1) and by u (0, 1, 1); their cross product in this order is (-1,
  // -1, 1). The field (0, 0, 1) therefore has flux 1, and (1, 2, 3) gives -1 - 2 + 3 = 0. Swapping
  // the factors would turn the sign of the first.
  const int plane = Add(K::ParametricSurface, "t", "u", "t+u");
  struct FluxRow {
    const char *p, *q, *r;
    int surface;
    long double ta, tb, ua, ub, expected, tolerance;
  } fluxes[] = {
      {"x", "y", "z", sphere, 0, 2 * kPi, -kPi / 2, kPi / 2, 4 * kPi, 1e-6L},
      {"0", "0", "1", plane, 0, 1, 0, 1, 1, 1e-12L},
      {"1", "2", "3", plane, 0, 1, 0, 1, 0, 1e-12L},
  };
  for (const FluxRow& f : fluxes) {
    const int field = Add(K::SpaceFlow, f.p, f.q, f.r);
    win->Integration.FluxT = {f.ta, f.tb};
    win->Integration.FluxU = {f.ua, f.ub};
    long double out = 0;
    bool defined = false;
    EXPECT_EQ(FluxIntegral(*win, field, f.surface, &out, &defined), 0);
    EXPECT_TRUE(defined);
    EXPECT_NEAR(static_cast<double>(out), static_cast<double>(f.expected), static_cast<double>(f.tolerance)) << f.p;
  }
  struct AreaRow {
    uint16_t kind;
    const char *s0, *s1, *s2;
    long double a1, b1, a2, b2, expected, tolerance;
  } areas[] = {
      {K::ExplicitSurface, "", "", "0", 0, 1, 0, 2, 2, 1e-12L},
      {K::ExplicitSurface, "", "", "x+y", 0, 1, 0, 2, 2 * std::sqrt(3.0L), 1e-12L},
      // The centre r = 0 belongs to the rectangle.
      {K::CylindricalSurface, "", "", "0", 0, 1, 0, 2 * kPi, kPi, 1e-12L},
      {K::CylindricalSurface, "", "", "r", 0, 1, 0, 2 * kPi, kPi * std::sqrt(2.0L), 1e-12L},
      {K::ParametricSurface, "cos(t)*cos(u)", "sin(t)*cos(u)", "sin(u)", 0, 2 * kPi, -kPi / 2, kPi / 2, 4 * kPi,
       1e-6L},
  };
  for (const AreaRow& r : areas) {
    const int item = Add(r.kind, r.s0, r.s1, r.s2);
    long double out = 0;
    bool defined = false;
    // The first pair of bounds belongs to x, r or t, the second to y, the angle or u. For z = x +
    // y the area element is sqrt(1 + 1 + 1), which over the 1 by 2 rectangle gives 2 * sqrt(3).
    EXPECT_EQ(SurfaceAreaIntegral(*win, item, 100, 100, r.a1, r.b1, r.a2, r.b2, &out, &defined), 0);
    EXPECT_TRUE(defined) << r.s2;
    EXPECT_NEAR(static_cast<double>(out), static_cast<double>(r.expected), static_cast<double>(r.tolerance))
        << r.kind << " " << r.s2;
  }
}

TEST_F(IntegrationTest, AFunctionWithoutDerivativeComputesNoFlux) {
  Make(3);
  const int surface = Add(K::ParametricSurface, "ZETA(T+2)", "u", "0");
  const int field = Add(K::SpaceFlow, "x", "y", "z");
  long double out = 5;
  bool defined = true;
  EXPECT_EQ(FluxIntegral(*win, field, surface, &out, &defined), 0);
  EXPECT_FALSE(defined);
  EXPECT_EQ(SurfaceAreaIntegral(*win, surface, 4, 4, 0, 1, 0, 1, &out, &defined), 0);
  EXPECT_FALSE(defined);
  // Both routines gave up before the first subinterval, so a missing derivative is reported
  // through defined alone, with 0 as the key.
  EXPECT_EQ(win->polls, 0);
}

TEST_F(IntegrationTest, KeysDuringTheIntegrations) {
  Make(3);
  const int item = Add(K::Explicit, "", "x^2");
  SetInterval(0, 3, 3);
  // S at the second poll: the first subinterval alone, scaled.
  win->keys = {{2, 'S'}};
  EXPECT_EQ(IntegrateAlongItem(*win, win->Item(item).tree[1], kVariableX), kStopKey);
  EXPECT_NEAR(static_cast<double>(Sum(S::Left)), 1.0, 1e-15);  // f(0) + f(1)
  // Another key stops nothing: the last key polled comes back.
  win->polls = 0;
  // The third poll belongs to the last of the three subintervals; the full Simpson value 9 below
  // shows that none was left out.
  win->keys = {{3, 'Q'}};
  EXPECT_EQ(IntegrateAlongItem(*win, win->Item(item).tree[1], kVariableX), 'Q');
  EXPECT_NEAR(static_cast<double>(Sum(S::Simpson)), 9.0, 1e-15);

  const int xy = Add(K::ExplicitSurface, "", "", "x*y");
  long double plain = 0, withKey = 0, stopped = 0;
  bool defined = false;
  // Keys are matched by the number of the poll, which runs on from call to call. Clearing both
  // gives a reference run that starts at poll 1 and meets no key.
  win->keys.clear();
  win->polls = 0;
  EXPECT_EQ(SimpsonDouble(*win, win->Item(xy).tree[2], kVariableX, kVariableY, 4, 4, 0, 1, 0, 2, &plain, &defined), 0);
  // The length of an undisturbed run, against which the two runs with keys are measured.
  const int polls = win->polls;
  // A key other than S ending the inner integration at the first
  // midpoint (polls 5 to 8): the end point is still integrated.
  win->polls = 0;
  win->keys = {{8, 'Q'}};
  EXPECT_EQ(SimpsonDouble(*win, win->Item(xy).tree[2], kVariableX, kVariableY, 4, 4, 0, 1, 0, 2, &withKey, &defined),
            'Q');
  EXPECT_TRUE(defined);
  // Exact equality is meant: the key must not change which points are evaluated or how they are
  // added.
  EXPECT_EQ(withKey, plain);
  EXPECT_EQ(win->polls, polls);
  // ... and a later S still stops the run.
  win->polls = 0;
  // Poll 10 falls in the inner integration after the one that received Q, polls 9 to 12, so the
  // earlier key must not hide the S.
  win->keys = {{8, 'Q'}, {10, 'S'}};
  EXPECT_EQ(SimpsonDouble(*win, win->Item(xy).tree[2], kVariableX, kVariableY, 4, 4, 0, 1, 0, 2, &stopped, &defined),
            kStopKey);
  // Fewer polls than the undisturbed run show that the outer loop ended too, not just the inner
  // one.
  EXPECT_LT(win->polls, polls);
}

}  // namespace
