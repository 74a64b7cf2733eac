// The polygamma coefficient tables and the branch index; values are in the
// oracle table.
#include "interp/fn_polygamma.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/interpreter.h"

namespace {

class Polygamma : public testing::Test {
 protected:
  void SetUp() override { InitBernoulliTables(st_); }
  Interpreter st_;
};

TEST_F(Polygamma, CoefficientTables) {
  const auto& T = st_.PolygammaCoefficients;
  for (int n = 0; n <= 6; ++n) EXPECT_EQ(T[n][0], 0.0L) << n;
  EXPECT_NEAR(static_cast<double>(T[0][1]), 1.0 / 12, 1e-17);
  EXPECT_NEAR(static_cast<double>(T[0][2]), -1.0 / 120, 1e-18);
  EXPECT_NEAR(static_cast<double>(T[0][3]), 1.0 / 252, 1e-18);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(T[1][k], BernoulliTable[k]) << k;
  EXPECT_NEAR(static_cast<double>(T[2][1]), 0.5, 1e-17);
  EXPECT_NEAR(static_cast<double>(T[3][1]), 2.0, 1e-16);
  EXPECT_NEAR(static_cast<double>(T[6][1]), 420.0, 1e-13);
  EXPECT_EQ(T[6][9], BernoulliTable[9] * 19 * 20 * 21 * 22 * 23);
  EXPECT_NEAR(static_cast<double>(T[6][9]), 2.2196702e8, 1e2);
  for (int k = 0; k <= 14; ++k) {
    EXPECT_EQ(BernoulliTable[k], static_cast<long double>(static_cast<double>(BernoulliTable[k]))) << k;
  }
}

TEST_F(Polygamma, RealModeBranchIndexIsTheFloor) {
  Complex out;
  int32_t branch = 0;
  EXPECT_TRUE(PolygammaValue(st_, Complex(-2.7L), Complex(1), &out, &branch));
  EXPECT_EQ(branch, -3);
  EXPECT_TRUE(PolygammaValue(st_, Complex(0.7L), Complex(1), &out, &branch));
  EXPECT_EQ(branch, 0);
  EXPECT_FALSE(PolygammaValue(st_, Complex(2.5L), Complex(7), &out, &branch)) << "order 7";
  EXPECT_EQ(branch, 2) << "written before the order is checked";
  st_.ComplexArithmetic = 1;
  branch = 11;
  EXPECT_TRUE(PolygammaValue(st_, Complex(-2.7L), Complex(1), &out, &branch));
  EXPECT_EQ(branch, 11);
}

TEST_F(Polygamma, NegativeIntegersGiveHugeFiniteValues) {
  // sin(pi x) with the double pi is about k * 1.2e-16 at x = -k, above the
  // pole threshold: the plot sees a huge value and a new branch index.
  Complex out;
  int32_t branch = 0;
  for (int k = 1; k <= 4; ++k) {
    ASSERT_TRUE(PolygammaValue(st_, Complex(-k), Complex(0), &out, &branch)) << k;
    EXPECT_GT(std::fabs(out.re), 1e14L) << k;
    EXPECT_EQ(branch, -k);
  }
}

// The reflection needs cos(2 pi z) from order 3 and cos(4 pi z) from order 5
// only; for -2.7 + 3.5i cos(4 pi z) is out of range, and orders 0 to 4 do
// not fail because of it. References: mpmath, 30 digits.
TEST_F(Polygamma, ReflectionComputesOnlyWhatTheOrderUses) {
  struct Row {
    int order;
    bool defined;
    long double re, im;
  };
  static const Row kRows[] = {
      {0, true, 1.55638406195252036135L, 2.31329575571315312750L},
      {1, true, -0.142900068161532324699L, -0.155141088639315942426L},
      {2, true, 0.00348480472199644332901L, -0.0443617105185667775316L},
      {3, true, 0.0146788118651517039657L, -0.0117098208209568105701L},
      {4, true, 0.0117638013326414317071L, 0.00168074514701943006305L},
      {5, false, 0, 0},
      {6, false, 0, 0},
  };
  st_.ComplexArithmetic = 1;
  for (const Row& r : kRows) {
    Complex out;
    int32_t branch = 0;
    ASSERT_EQ(PolygammaValue(st_, Complex(-2.7L, 3.5L), Complex(r.order), &out, &branch), r.defined) << r.order;
    if (!r.defined) continue;
    const long double size = std::hypot(r.re, r.im);
    EXPECT_LE(std::hypot(out.re - r.re, out.im - r.im), 1e-12L * size) << r.order;
  }
}

}  // namespace
