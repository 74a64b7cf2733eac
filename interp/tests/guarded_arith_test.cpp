// The guards of the shared arithmetic: what each operation leaves behind when
// it refuses, and the parts it must not touch. Values are in the oracle table.
#include "interp/guarded_arith.h"

#include <gtest/gtest.h>

#include <limits>

#include "interp/interpreter.h"
#include "shell/constants.h"

namespace {

// Each test gets a fresh Interpreter in real mode, so a test that switches to complex arithmetic
// does not affect the next one.
class GuardedArith : public testing::Test {
 protected:
  Interpreter st_;
};

TEST_F(GuardedArith, RealDivideSignRuleAndWhatAFailureLeaves) {
  long double q = 0;
  int32_t branch = 0;
  // The index is 1 when both operands fall on the same side of the "below 0" test and -1
  // otherwise.
  EXPECT_TRUE(RealDivide(st_, 0, -2, &q, &branch));
  EXPECT_EQ(branch, -1) << "0 counts as not negative";
  EXPECT_TRUE(RealDivide(st_, -0.0L, 2, &q, &branch));
  EXPECT_EQ(branch, 1) << "-0 is not below 0";
  EXPECT_FALSE(RealDivide(st_, -1, 0, &q, &branch));
  EXPECT_EQ(q, 1.0L);
  EXPECT_EQ(branch, -1) << "the branch index is written before the guards";
  // The quotient by 1 would be representable; it is the size of the dividend that is refused.
  EXPECT_FALSE(RealDivide(st_, 1e2200L, 1, &q, &branch));
  EXPECT_EQ(q, 1.0L);
}

TEST_F(GuardedArith, RealMultiplyFailureLeavesTheUnlimitedValue) {
  long double p = 0;
  // The true product, -1e6000, is beyond the range of long double. The value left is Exp42 with a
  // plus sign, whatever the signs of the factors.
  EXPECT_FALSE(RealMultiply(st_, 1e3000L, -1e3000L, &p));
  EXPECT_EQ(p, Exp42);
  EXPECT_TRUE(RealMultiply(st_, -1e3000L, 2, &p));
  EXPECT_EQ(p, -ExpPlus5000);
  // The product 1e3990 is still too large, but with one oversized factor it is clamped and counts
  // as success.
  EXPECT_TRUE(RealMultiply(st_, 1e4000L, 1e-10L, &p)) << "only one factor beyond the bound";
  EXPECT_EQ(p, ExpPlus5000);
}

TEST_F(GuardedArith, ComplexMultiplyInRealModeLeavesTheImaginaryPart) {
  // The 42 marks the imaginary part: real mode computes 2 * 3 and writes nothing else.
  Complex p(0, 42);
  EXPECT_TRUE(ComplexMultiply(st_, Complex(2, 5), Complex(3, 7), &p));
  EXPECT_EQ(p, Complex(6, 42));
}

TEST_F(GuardedArith, ComplexMultiplyOverflowValues) {
  st_.ComplexArithmetic = 1;
  Complex p;
  // The product would be a harmless 2e-12, yet the factor 2e18 exceeds e^42, about 1.74e18, and
  // both parts are overwritten.
  EXPECT_FALSE(ComplexMultiply(st_, Complex(2e18L, 0), Complex(1e-30L, 0), &p));
  EXPECT_EQ(p, Complex(Exp42, Exp42)) << "a factor beyond e^42";
  // Both factors are within the bound here and only their product exceeds it.
  EXPECT_FALSE(ComplexMultiply(st_, Complex(1e18L, 0), Complex(2, 0), &p));
  EXPECT_EQ(p, Complex(2e18L, 0)) << "the product is left in place";
}

TEST_F(GuardedArith, ComplexDivideByTheTrueSquaredMagnitude) {
  Complex q;
  // The divisor's |b|^2 = 1e-20 lies far below 1e-16; the quotient must not
  // be scaled by the old clamp of |b|^2 at 1e-16.
  EXPECT_TRUE(ComplexDivide(st_, Complex(1), Complex(1e-10L, 0), &q));
  // Multiplying back by the divisor turns the tolerance into a relative one.
  EXPECT_NEAR(static_cast<double>(q.re * 1e-10L), 1.0, 1e-15);
  // i / (6e-17 (1 + i)) = (1 + i) / 1.2e-16. The divisor's 1-norm, 1.2e-16, is just large enough
  // to be accepted.
  EXPECT_TRUE(ComplexDivide(st_, Complex(0, 1), Complex(6e-17L, 6e-17L), &q));
  EXPECT_NEAR(static_cast<double>(q.re), 1.0 / 1.2e-16, 1e-15 / 1.2e-16);
  EXPECT_NEAR(static_cast<double>(q.im), 1.0 / 1.2e-16, 1e-15 / 1.2e-16);
  EXPECT_FALSE(ComplexDivide(st_, Complex(1), Complex(5e-17L, 4e-17L), &q)) << "1-norm below 1e-16";
  EXPECT_EQ(q, Complex(1, 0));
  EXPECT_FALSE(ComplexDivide(st_, Complex(1e17L), Complex(1e-2L), &q));
  EXPECT_NEAR(static_cast<double>(q.re), 1e19, 1e4) << "the quotient is left in place";
}

TEST_F(GuardedArith, ExpInRealModeReadsTheRealPartOnly) {
  Complex w(7, 7);
  EXPECT_TRUE(ComplexExp(st_, Complex(1, 3), &w));
  EXPECT_EQ(w.im, 0.0L);
  EXPECT_EQ(w.re, EulerE);
  // Such a small result is still representable, but it is replaced by an exact 0 and counts as
  // success.
  EXPECT_TRUE(ComplexExp(st_, Complex(-5000, 0), &w));
  EXPECT_EQ(w, Complex());
  EXPECT_FALSE(ComplexExp(st_, Complex(std::numeric_limits<long double>::quiet_NaN(), 0), &w));
}

TEST_F(GuardedArith, CisOfANearlyRealArgumentIgnoresTheMode) {
  for (uint8_t mode : {0, 1}) {
    st_.ComplexArithmetic = mode;
    Complex w;
    EXPECT_TRUE(ComplexCis(st_, Complex(0, 0), &w));
    EXPECT_EQ(w, Complex(1, 0));
    // An imaginary part of 5e-17 is small enough to count as real, so the value is cos x + i sin x
    // and keeps its imaginary part in both modes.
    EXPECT_TRUE(ComplexCis(st_, Complex(HalfPiD, 5e-17L), &w));
    EXPECT_NEAR(static_cast<double>(w.im), 1.0, 1e-18) << "unit circle, also in real mode";
  }
}

}  // namespace
