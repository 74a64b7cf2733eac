/*
 * Checks SimpsonIntegral for its value, its panel count and what it leaves behind when it fails or
 * is stopped. Integrate compiles a formula, clears the window's poll counter and runs the
 * integral; one poll follows each finished panel, so the counter gives the panels done. Stop
 * settings on the window must therefore be made before Integrate is called.
 */
#include "interp/simpson.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/interpreter.h"
#include "interp/tests/eval_fixture.h"

namespace {

class SimpsonTest : public EvalTest {
 public:
  // The integral of the formula in X; the panel count is the poll count.
  bool Integrate(const char* text, long double a, long double b, int density, long double* out, int* panels) {
    TreePtr tree = Compile(text);
    // The window outlives a single call, so without this reset the polls of earlier table rows
    // would be counted again.
    window.polls = 0;
    const bool ok = SimpsonIntegral(in, tree.get(), kX, a, b, density, out);
    *panels = window.polls;
    return ok;
  }
};

// Density means panels per unit of X, so [0, 2] at 40 takes 80. Reversed limits count by distance
// and change only the sign.
TEST_F(SimpsonTest, PanelCountsAndValues) {
  struct Row {
    const char* text;
    long double a, b;
    int density;
    long double integral;
    int panels;
    double tolerance;
  };
  static const Row kRows[] = {
      {"X^3", 0, 2, 40, 4, 80, 1e-15},               // exact for cubics
      {"X^2", 0, 0.0625, 40, 0x1p-12L / 3, 2, 1e-18},  // 2.5 panels: the half goes towards zero
      {"X^2", 0, 1, 0, 1.0L / 3, 1, 1e-15},          // below 1 panel: 1
      {"X", 0, 0.065, 40, 0.0021125, 3, 1e-15},      // 2.6 panels round to 3
      {"X^2", 1, 0, 40, -1.0L / 3, 40, 1e-15},       // reversed limits
      {"SIN(X)", 0, 1000, 40, 1 - std::cos(1000.0L), 32767, 1e-5},  // 40000 clamped
  };
  for (const Row& r : kRows) {
    long double out = 0;
    int panels = 0;
    ASSERT_TRUE(Integrate(r.text, r.a, r.b, r.density, &out, &panels)) << r.text;
    EXPECT_NEAR(static_cast<double>(out), static_cast<double>(r.integral), r.tolerance) << r.text;
    EXPECT_EQ(panels, r.panels) << r.text;
    EXPECT_EQ(in.GetVariable(kX), r.b) << "the variable holds b after " << r.text;
  }
}

// A panel of width 0 is still evaluated: X+1 gives 0 after one poll, while LN(X) at -2 fails.
TEST_F(SimpsonTest, EqualLimitsGiveZero) {
  long double out = 1;
  int panels = 0;
  ASSERT_TRUE(Integrate("X+1", 2, 2, 40, &out, &panels));
  EXPECT_EQ(out, 0.0L);
  EXPECT_EQ(panels, 1);
  EXPECT_FALSE(Integrate("LN(X)", -2, -2, 40, &out, &panels));
}

TEST_F(SimpsonTest, FailureAtAMidpointKeepsTheCompletedPanels) {
  // 1 / (x - 2.5) on [0, 4] with one panel per unit: the midpoint of panel
  // 3 is 2.5. Panels 1 and 2 are summed; the right end of panel 3 is never
  // reached.
  TreePtr tree = Compile("1/(X-2.5)");
  long double out = 0;
  EXPECT_FALSE(SimpsonIntegral(in, tree.get(), kX, 0, 4, 1, &out));
  auto f = [](long double x) { return 1 / (x - 2.5L); };
  // Simpson's rule gives a panel of width h the value h / 6 * (f(left) + 4 f(middle) + f(right)).
  // With h = 1 the sums are about -3.0667 and -6.6667, and a sixth of their total is -1.6222.
  const long double panels12 = (f(0) + 4 * f(0.5L) + f(1)) + (f(1) + 4 * f(1.5L) + f(2));
  EXPECT_NEAR(static_cast<double>(out), static_cast<double>(panels12 / 6), 1e-15);
  EXPECT_EQ(in.GetVariable(kX), 2.5L);  // the last abscissa reached
  // A failure at a gives 0.
  TreePtr ln = Compile("LN(X)");
  // out still holds about -1.6222 here, so the 0 checked below is written by the failing call
  // itself.
  EXPECT_FALSE(SimpsonIntegral(in, ln.get(), kX, 0, 1, 40, &out));
  EXPECT_EQ(out, 0.0L);
}

TEST_F(SimpsonTest, KeySStopsAfterTheCurrentPanel) {
  window.stopAtPoll = 3;
  long double out = 0;
  int panels = 0;
  EXPECT_FALSE(Integrate("1", 0, 1, 40, &out, &panels));
  // The poll comes after the panel is summed, so the third panel counts and X rests at its right
  // end, 3/40 = 0.075.
  EXPECT_EQ(panels, 3);
  EXPECT_NEAR(static_cast<double>(out), 3.0 / 40, 1e-15);
  EXPECT_NEAR(static_cast<double>(in.GetVariable(kX)), 3.0 / 40, 1e-15);
}

TEST_F(SimpsonTest, OtherKeysDoNotStop) {
  window.stopAtPoll = 1;
  window.stopKey = 'Q';
  long double out = 0;
  int panels = 0;
  EXPECT_TRUE(Integrate("1", 0, 1, 40, &out, &panels));
  EXPECT_EQ(panels, 40);
}

TEST_F(SimpsonTest, SuppressedPollingRunsToTheEnd) {
  window.stopAtPoll = 1;
  window.suppressed = true;
  long double out = 0;
  int panels = 0;
  EXPECT_TRUE(Integrate("2*X", 0, 1, 40, &out, &panels));
  EXPECT_EQ(panels, 0);
  EXPECT_NEAR(static_cast<double>(out), 1.0, 1e-15);
}

TEST_F(SimpsonTest, WithoutAWindowNothingIsPolled) {
  Interpreter bare;
  bare.Setup();
  ASSERT_EQ(bare.CompileExpression("X"), 0);
  TreePtr tree(bare.TakeCompiledTree());
  long double out = 0;
  EXPECT_TRUE(SimpsonIntegral(bare, tree.get(), kX, 0, 2, 40, &out));
  EXPECT_NEAR(static_cast<double>(out), 2.0, 1e-15);
}

}  // namespace
