// The Lambert W branches where the documented iteration gives up, and the
// slope helper. Values are in the oracle table.
#include "interp/fn_lambert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/interpreter.h"
#include "shell/constants.h"

namespace {

// Walks the lower branch towards 0 through three zones: solved down to -4.5e-7, refused from -3e-7
// to -1.5e-13, and solved again from -1e-13 on. The listed points bracket both edges of the band.
TEST(LambertWLower, TheSeriesStartFailsOnlyInsideTheDocumentedBand) {
  Interpreter st;
  long double w;
  for (long double x : {-4.5e-7L, -1e-6L, -1e-3L, -0.3L}) EXPECT_TRUE(LambertWLower(st, x, &w)) << (double)x;
  for (long double x : {-3e-7L, -1e-8L, -1e-10L, -1.5e-13L}) EXPECT_FALSE(LambertWLower(st, x, &w)) << (double)x;
  for (long double x : {-1e-13L, -1e-15L, -1e-16L}) EXPECT_TRUE(LambertWLower(st, x, &w)) << (double)x;
  ASSERT_TRUE(LambertWLower(st, -1e-15L, &w));
  EXPECT_NEAR(static_cast<double>(w), -38.1811174815476, 1e-12);
}

TEST(LambertW, BranchPointGivesMinusOne) {
  Interpreter st;
  long double w;
  ASSERT_TRUE(LambertW(st, -InvE, &w, 0));
  // Exact equality: the branch point must not carry any iteration error.
  EXPECT_EQ(w, -1.0L);
  ASSERT_TRUE(LambertW(st, -InvE, &w, -1));
  EXPECT_EQ(w, -1.0L);
}

TEST(LambertWDerivative, SlopeAndItsRefusals) {
  Interpreter st;
  long double d = 0, w = 0;
  // The slope helper takes w from its caller, so W is solved first.
  ASSERT_TRUE(LambertW(st, 1, &w, 0));
  ASSERT_TRUE(LambertWDerivative(st, 1, w, &d, 0));
  // The slope is w / (x (1 + w)), here with x = 1.
  EXPECT_NEAR(static_cast<double>(d), static_cast<double>(w / (1 + w)), 1e-18);
  // At x = 0 that formula is 0 / 0; the limit 1 is returned.
  EXPECT_TRUE(LambertWDerivative(st, 0, 0, &d, 0));
  EXPECT_EQ(d, 1.0L);
  EXPECT_FALSE(LambertWDerivative(st, -InvE, -1, &d, 0)) << "infinite slope at the branch point";
  EXPECT_FALSE(LambertWDerivative(st, 1, 0.5L, &d, 1)) << "branch 1";
  ASSERT_TRUE(LambertW(st, -0.1L, &w, -1));
  ASSERT_TRUE(LambertWDerivative(st, -0.1L, w, &d, -1));
  EXPECT_NEAR(static_cast<double>(d), static_cast<double>(w / ((w + 1) * -0.1L)), 1e-15);
  // Refused this close to 0, although LambertWLower still solves -1e-15.
  EXPECT_FALSE(LambertWDerivative(st, -1e-14L, -40, &d, -1));
}

TEST(LambValue, ComplexModeRefusesNonRealOperands) {
  Interpreter st;
  st.ComplexArithmetic = 1;
  // The preset imaginary 1 shows that success writes both parts.
  Complex out(1, 1);
  EXPECT_TRUE(LambValue(st, Complex(5), Complex(0), &out));
  EXPECT_NEAR(static_cast<double>(out.re), 1.3267246652422002, 1e-15);
  EXPECT_EQ(out.im, 0.0L);
  // Even an imaginary part of 1e-10 is too much.
  EXPECT_FALSE(LambValue(st, Complex(5, 1e-10L), Complex(0), &out));
  st.ComplexArithmetic = 0;
  EXPECT_TRUE(LambValue(st, Complex(5, 1), Complex(0, 3), &out)) << "real mode reads real parts only";
}

}  // namespace
