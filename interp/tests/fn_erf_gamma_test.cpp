// The stored erf table, the gamma function's poles as a plot crosses them and
// the factorial. Values are in the oracle table.
#include "interp/fn_erf_gamma.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/interpreter.h"

namespace {

// Entry k holds erf(k / 100): entry 50 is erf(0.5) and entry 640 is erf(6.4). From 5.93 on, the
// distance to 1 is under half the spacing of doubles just below 1, so the stored value rounds to
// exactly 1.
TEST(ErfTable, DoubleValuesReachingOneAt593) {
  EXPECT_EQ(ErfTable[0], 0.0L);
  EXPECT_EQ(ErfTable[50], static_cast<long double>(0.5204998778130465));
  EXPECT_LT(ErfTable[592], 1.0L);
  for (int k = 593; k <= 640; ++k) EXPECT_EQ(ErfTable[k], 1.0L) << k;
  for (int k = 1; k <= 640; ++k) {
    EXPECT_EQ(ErfTable[k], static_cast<long double>(static_cast<double>(ErfTable[k]))) << "a double, widened";
    EXPECT_GE(ErfTable[k], ErfTable[k - 1]);
  }
}

TEST(ErfValue, OddAndFlatBeyondTheTable) {
  Interpreter st;
  Complex a, b;
  // Covers points between entries, 1.2345 for one, and 6.409, just short of the flat part that the
  // checks below find at 6.41.
  for (long double x : {0.005L, 0.5L, 1.2345L, 3.3L, 6.409L}) {
    ErfValue(st, Complex(x), &a);
    ErfValue(st, Complex(-x), &b);
    EXPECT_EQ(a.re, -b.re) << static_cast<double>(x);
  }
  ErfValue(st, Complex(6.41L), &a);
  EXPECT_EQ(a, Complex(1, 0));
  ErfValue(st, Complex(-7), &a);
  EXPECT_EQ(a, Complex(-1, 0));
}

// Samples GAMMA as the evaluator does in real mode: a change counts only when
// the new branch index is below 1.
TEST(GammaReal, ReportsThePolesAndNotThePositiveIntegers) {
  Interpreter st;
  int32_t previous = 0, branch = 0;
  int reported = 0;
  // Has room for more than the three expected reports, so extra ones are counted instead of
  // overrunning the array.
  long double lastReportAt[8] = {};
  for (int i = 0; i <= 6000; ++i) {
    // The half step keeps samples off the integers: they run from -2.9995 to 3.0005 and pass 0
    // between -0.0005 and 0.0005. Starting above -3 leaves that pole out of the count.
    const long double x = -3 + i * 0.001L + 0.0005L;
    long double g;
    GammaReal(st, x, &g, &branch);
    // The first sample has no predecessor to compare with.
    if (i > 0 && branch != previous && branch < 1 && reported < 8) lastReportAt[reported++] = x;
    previous = branch;
  }
  ASSERT_EQ(reported, 3);
  EXPECT_NEAR(static_cast<double>(lastReportAt[0]), -2.0, 0.001);
  EXPECT_NEAR(static_cast<double>(lastReportAt[1]), -1.0, 0.001);
  EXPECT_NEAR(static_cast<double>(lastReportAt[2]), 0.0, 0.001);
}

TEST(GammaReal, PoleZonesAreOneSided) {
  Interpreter st;
  long double g;
  int32_t branch = 0;
  EXPECT_FALSE(GammaReal(st, -1 + 1e-14L, &g, &branch)) << "within 1e-13 above the pole";
  EXPECT_EQ(branch, -1);
  EXPECT_TRUE(GammaReal(st, -1 - 1e-14L, &g, &branch));
  EXPECT_EQ(branch, -2);
  // Just below -1 gamma is about 1 / 1e-14 = 1e14, positive.
  EXPECT_GT(g, 9e13L);
  EXPECT_TRUE(GammaReal(st, 861, &g, &branch));
  EXPECT_FALSE(GammaReal(st, 862, &g, &branch));
}

TEST(RealFactorial, GammaOfOneMore) {
  Interpreter st;
  long double f = 0;
  int32_t branch = 0;
  EXPECT_TRUE(RealFactorial(st, 4, &f, &branch));
  EXPECT_NEAR(static_cast<double>(f), 24.0, 24e-13);
  EXPECT_FALSE(RealFactorial(st, 40000, &f, &branch));
  // A refused factorial still writes f, replacing the 0 set above.
  EXPECT_EQ(f, 1.0L);
}

TEST(GammaValue, ComplexModeLeavesTheBranchIndex) {
  Interpreter st;
  st.ComplexArithmetic = 1;
  Complex g;
  // An arbitrary start value that complex mode must leave alone.
  int32_t branch = 4;
  EXPECT_TRUE(GammaValue(st, Complex(-0.5), &g, &branch));
  EXPECT_EQ(branch, 4);
  Complex r;
  st.ComplexArithmetic = 0;
  EXPECT_TRUE(GammaValue(st, Complex(-0.5), &r, &branch));
  EXPECT_NEAR(static_cast<double>(g.re), static_cast<double>(r.re), 1e-13) << "equals the real-mode value";
  EXPECT_NEAR(static_cast<double>(g.im), 0.0, 1e-15);
}

TEST(GaussValue, NeverFails) {
  Interpreter st;
  Complex g;
  EXPECT_TRUE(GaussValue(st, Complex(0), &g));
  EXPECT_NEAR(static_cast<double>(g.re), 0.398942280401433, 1e-15);
  // Just past 10 the density is cut to exactly 0 and still counts as success.
  EXPECT_TRUE(GaussValue(st, Complex(10.001L), &g));
  EXPECT_EQ(g.re, 0.0L);
}

}  // namespace
