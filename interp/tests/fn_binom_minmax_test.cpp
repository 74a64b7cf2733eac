/*
 * Checks tie, NaN and early-exit results of the pairwise maximum and minimum, the binomial product
 * and the polar conversion. Expected values are mostly exact, since these edges are defined by
 * which branch is taken.
 */
#include "interp/fn_binom_minmax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interp/interpreter.h"
#include "shell/constants.h"

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

TEST(LargerSmaller, TiesAndUnorderedPairs) {
  Interpreter st;
  EXPECT_EQ(LargerOf(st, 2, 2), 2.0L);
  EXPECT_EQ(SmallerOf(st, 2, 2), 2.0L);
  EXPECT_EQ(LargerOf(st, 1, 3), 3.0L);
  EXPECT_EQ(SmallerOf(st, 1, 3), 1.0L);
  EXPECT_EQ(LargerOf(st, LargerOf(st, 1, 3), 2), 3.0L);
  EXPECT_EQ(LargerOf(st, 5, kNaN), 5.0L) << "unordered: a";
  EXPECT_TRUE(std::isnan(SmallerOf(st, 5, kNaN))) << "unordered: b";
  EXPECT_TRUE(std::isnan(LargerOf(st, kNaN, 5)));
  EXPECT_EQ(SmallerOf(st, kNaN, 5), 5.0L);
}

TEST(BinomValue, FailureLeavesThePartialValue) {
  Interpreter st;
  Complex out;
  // The full value is about 1e29, yet out stays under 1e20: the product is abandoned soon after
  // passing Exp42.
  EXPECT_FALSE(BinomValue(st, Complex(100), 50, &out));
  EXPECT_GT(out.re, Exp42);
  EXPECT_LT(out.re, 1e20L);
  // The factor 5 - 5 makes the product 0.
  EXPECT_TRUE(BinomValue(st, Complex(5), 7, &out));
  EXPECT_EQ(out.re, 0.0L);
  EXPECT_TRUE(BinomValue(st, Complex(3), 2000000000, &out)) << "ends once the value is 0";
  EXPECT_EQ(out.re, 0.0L);
}

TEST(CartesianToPolar, RadiusFirstAngleSecond) {
  Interpreter st;
  LdVec2 out;
  struct Case {
    LdVec2 p;
    long double r, angle;
  } cases[] = {
      {{0, 0}, 0, HalfPiD}, {{-1, 0}, 1, PiD}, {{3, 4}, 5, std::atan(4.0L / 3)}, {{5e-17L, 0}, 0, HalfPiD},
      {{0, -2}, 2, -HalfPiD},
  };
  // A point 5e-17 from the origin counts as the origin: radius 0, angle HalfPiD.
  for (const Case& c : cases) {
    EXPECT_TRUE(CartesianToPolar(st, c.p, &out));
    EXPECT_EQ(out.x, c.r);
    EXPECT_EQ(out.y, c.angle);
  }
}

}  // namespace
