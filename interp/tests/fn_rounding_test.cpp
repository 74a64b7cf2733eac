// The step-derivative node and the branch indices of the piecewise functions
// as a plot samples them; plain values are in the oracle table.
#include "interp/fn_rounding.h"

#include <gtest/gtest.h>

#include <limits>

#include "interp/interpreter.h"

namespace {

TEST(StepDerivative, DefinedAwayFromTheJumpsOfEachFunction) {
  Interpreter st;
  struct Case {
    // Selects whose jumps apply: at 2 the derivative is defined for 148 but not for 195, at 0 it
    // is defined for 149 but not for 148.
    uint16_t origin;
    long double x;
    bool defined;
    // Expected on refusal too: 149 at its jump 1 returns false and still leaves the slope 1.
    long double value;
  } cases[] = {
      {148, 2, true, 0},     {148, -3, true, 0},    {148, 0, false, 0},   {148, 1e-14L, false, 0},
      {165, 2, true, 0},     {165, 0, false, 0},    {195, 2, false, 0},   {195, 0, false, 0},
      {195, 2.5L, true, 0},  {196, 2, false, 0},    {196, 2.5L, true, 0}, {149, 0.5L, true, 1},
      {149, 0, true, 1},     {149, 1, false, 1},    {149, -2, false, 1},  {1149, 0.5L, true, 0},
      {1149, 1, false, 0},   {2148, 0, false, 0},   {2148, 1, true, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value that no row expects, so a call that returns without writing is noticed.
    Complex out(7, 7);
    EXPECT_EQ(StepDerivative(st, Complex(c.x), c.origin, &out), c.defined)
        << c.origin << " at " << static_cast<double>(c.x);
    EXPECT_EQ(out, Complex(c.value, 0)) << c.origin << " at " << static_cast<double>(c.x);
  }
}

using PiecewiseFn = bool (*)(const Interpreter&, Complex, Complex*, int32_t*);

// Counts index changes between neighbouring samples. The result of f is ignored, so a sample where
// f fails still takes part, with whatever index it left.
int BranchChanges(PiecewiseFn f, const long double* xs, int n) {
  Interpreter st;
  int32_t previous = 0, branch = 0;
  int changes = 0;
  for (int i = 0; i < n; ++i) {
    Complex w;
    f(st, Complex(xs[i]), &w, &branch);
    // The first sample has no predecessor; without the i > 0 test a first index other than 0 would
    // count as a jump.
    if (i > 0 && branch != previous) ++changes;
    previous = branch;
  }
  return changes;
}

TEST(PiecewiseBranches, JumpsAreReportedWhereTheFunctionJumps) {
  // Truncation gives 0 on both sides, while the floor goes from -1 to 0 and the ceiling from 0 to
  // 1.
  const long double acrossZero[] = {-0.5L, 0.5L};
  EXPECT_EQ(BranchChanges(IntValue, acrossZero, 2), 0) << "INT is continuous at 0";
  EXPECT_EQ(BranchChanges(FloorValue, acrossZero, 2), 1);
  EXPECT_EQ(BranchChanges(CeilValue, acrossZero, 2), 1);
  EXPECT_EQ(BranchChanges(HvsValue, acrossZero, 2), 1);
  EXPECT_EQ(BranchChanges(FracValue, acrossZero, 2), 0);
  const long double acrossOne[] = {0.9L, 1.1L};
  EXPECT_EQ(BranchChanges(IntValue, acrossOne, 2), 1);
  // The fractional part falls from 0.9 to 0.1 here, but runs through 0 without a break.
  EXPECT_EQ(BranchChanges(FracValue, acrossOne, 2), 1);
  EXPECT_EQ(BranchChanges(HvsValue, acrossOne, 2), 0);
}

TEST(PiecewiseBranches, HugeAndUndefinedArgumentsGiveAFixedIndex) {
  Interpreter st;
  for (long double x : {1e30L, -1e30L, std::numeric_limits<long double>::infinity(),
                        std::numeric_limits<long double>::quiet_NaN()}) {
    Complex w;
    // Reset to 3 before each call so that the expected 0 must have been written. A value such as
    // 1e30 does not fit the 32-bit index, and converting it directly would be undefined behaviour.
    int32_t branch = 3;
    FloorValue(st, Complex(x), &w, &branch);
    EXPECT_EQ(branch, 0);
    branch = 3;
    ModValue(st, Complex(x), Complex(7), &w, &branch);  // any value; no undefined conversion
    EXPECT_EQ(branch, 0);
  }
}

TEST(SgnValue, ComplexModeLeavesTheBranchIndex) {
  Interpreter st;
  st.ComplexArithmetic = 1;
  Complex w;
  int32_t branch = 9;
  // The sign of a complex number is z / |z|: |3 + 4i| = 5 gives 0.6 + 0.8i.
  EXPECT_TRUE(SgnValue(st, Complex(3, 4), &w, &branch));
  EXPECT_EQ(branch, 9);
  EXPECT_NEAR(static_cast<double>(w.re), 0.6, 1e-18);
  EXPECT_NEAR(static_cast<double>(w.im), 0.8, 1e-18);
}

TEST(AbsAndSign, NegativeZeroCountsAsPositive) {
  long double a = 0;
  int32_t s = 0;
  AbsAndSign(-2.5L, &a, &s);
  EXPECT_EQ(a, 2.5L);
  EXPECT_EQ(s, -1);
  // -0 compares equal to 0, so the sign must come from a comparison; reading the sign bit would
  // give -1.
  AbsAndSign(-0.0L, &a, &s);
  EXPECT_EQ(s, 1);
}

}  // namespace
