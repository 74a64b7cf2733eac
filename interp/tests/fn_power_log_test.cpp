// Powers, roots and logarithms: the modular power against the step-by-step
// rule it replaces, signed zeros on the cut, and what failures leave behind.
// Values are in the oracle table.
#include "interp/fn_power_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "shell/constants.h"

namespace {

// The documented rule: n steps of r = (r * a) rem m, truncating remainder.
int64_t StepByStepModularPower(int32_t n, int64_t a, int64_t m) {
  // With n at 0 or below the loop does not run and the result is 1, which ModularPower must also
  // give for the negative exponents drawn below.
  int64_t r = 1;
  // The remainder takes the sign of the product: a = -7, m = 5 gives -2 after one step and 14 % 5
  // = 4 after two. Since |r| stays below m, products of operands below 2^31 fit in 64 bits.
  for (int32_t i = 0; i < n; ++i) r = (r * a) % m;
  return r;
}

TEST(ModularPower, SquareAndMultiplyGivesTheStepByStepValues) {
  Interpreter st;
  std::mt19937 gen(20240611);
  // The modulus starts at 2, so the reference loop cannot divide by zero.
  std::uniform_int_distribution<int32_t> base(-50000, 50000), mod(2, 3000), exponent(-3, 4000);
  for (int i = 0; i < 3000; ++i) {
    const int32_t n = exponent(gen), a = base(gen), m = mod(gen);
    Complex out(99, 99);
    ASSERT_TRUE(ModularPower(st, n, Complex(a), Complex(m), &out));
    EXPECT_EQ(out, Complex(static_cast<long double>(StepByStepModularPower(n, a, m)), 0))
        << "POWER(" << n << ", MOD(" << a << ", " << m << "))";
  }
}

TEST(ModularPower, ExtremeOperandsStayExact) {
  Interpreter st;
  Complex out;
  // Products of operands near 2^31 need 62 bits.
  ASSERT_TRUE(ModularPower(st, 3, Complex(-2147483646), Complex(2147483646 - 1), &out));
  EXPECT_EQ(out.re, static_cast<long double>(StepByStepModularPower(3, -2147483646, 2147483645)));
  // A loop of two billion steps would stall the test, so finishing is the point here; the value is
  // not compared.
  ASSERT_TRUE(ModularPower(st, 2147483646, Complex(2), Complex(1000000007), &out)) << "no n-step loop";
}

TEST(ModularPower, ReadsTheEvaluatedModNode) {
  Interpreter st;
  ExprNode a, m, mod;
  // The child values are set by hand because this overload reads them as already evaluated. The
  // steps are 4, 16 % 5 = 1, then 4.
  a.value = Complex(4);
  m.value = Complex(5);
  mod.code = 208;
  mod.child[0] = &a;
  mod.child[1] = &m;
  Complex out;
  ASSERT_TRUE(ModularPower(st, 3, mod, &out));
  EXPECT_EQ(out, Complex(4, 0));
  mod.child[1] = nullptr;
  EXPECT_FALSE(ModularPower(st, 3, mod, &out));
}

TEST(ComplexSqrt, NegativeZeroImaginaryPartStaysAboveTheCut) {
  Interpreter st;
  st.ComplexArithmetic = 1;
  Complex w;
  // The C library's complex square root takes -0 as lying below the cut and would give -2i.
  ASSERT_TRUE(ComplexSqrt(st, Complex(-4, -0.0L), &w));
  EXPECT_NEAR(static_cast<double>(w.im), 2.0, 1e-18);
  ASSERT_TRUE(ComplexLn(st, Complex(-1, -0.0L), &w));
  EXPECT_NEAR(static_cast<double>(w.im), PiD, 1e-18);
}

TEST(PowerFailures, ValuesLeftBehind) {
  Interpreter st;
  Complex w(5, 5);
  EXPECT_FALSE(ComplexSqrt(st, Complex(-1), &w));
  EXPECT_EQ(w, Complex(-Exp42, 0));
  // The root itself would be about 4.6e6, an ordinary number; the call is refused all the same.
  EXPECT_FALSE(ComplexRoot(st, -3, Complex(1e-20L), &w));
  EXPECT_EQ(w, Complex(Exp42, 0));
  EXPECT_FALSE(ComplexRoot(st, 2, Complex(-4, 1), &w));
  EXPECT_EQ(w, Complex(-4, 1)) << "the argument";
  EXPECT_FALSE(ComplexLn(st, Complex(-1), &w));
  EXPECT_EQ(w, Complex());
  long double r = 7;
  EXPECT_FALSE(RealIntegerPower(st, -2, 0, &r));
  EXPECT_EQ(r, 1.0L);
  st.ComplexArithmetic = 1;
  // 1e24 exceeds the e^42 bound, about 1.74e18. What stays is the accumulator after the lowest bit
  // of 5; multiplying one factor at a time would have reached 1e18 first.
  EXPECT_FALSE(ComplexIntegerPower(st, 5, Complex(1e6L, 0), &w));
  EXPECT_NEAR(static_cast<double>(w.re), 1e6, 1e-6) << "the partial product before the failing one";
}

TEST(PowerModes, RealModeNegativeIntegerPowerTakesTheRealReciprocal) {
  // x^-1 agrees with 1/x and with POWER(-1, x): no complex flushing of the
  // tiny reciprocal, no complex refusal of the tiny base.
  Interpreter st;
  Complex w;
  long double r = 0;
  ASSERT_TRUE(ComplexPower(st, Complex(1e17L), Complex(-1), &w));
  ASSERT_TRUE(RealIntegerPower(st, -1, 1e17L, &r));
  EXPECT_EQ(w.re, r);
  EXPECT_NEAR(static_cast<double>(w.re), 1e-17, 1e-32);
  ASSERT_TRUE(ComplexPower(st, Complex(1e-17L), Complex(-2), &w));
  EXPECT_NEAR(static_cast<double>(w.re * 1e-34L), 1.0, 1e-15);
}

TEST(PowerModes, RealModeIntegerPowerClampsAndNonIntegerPowerClearsTheImaginaryPart) {
  Interpreter st;
  Complex w(0, 3);
  // 2^10000 is about 2e3010, still a finite long double, but the result is clamped and the call
  // succeeds.
  ASSERT_TRUE(ComplexPower(st, Complex(2), Complex(10000), &w));
  EXPECT_EQ(w.re, ExpPlus5000);
  w = Complex(0, 3);
  ASSERT_TRUE(ComplexPower(st, Complex(2), Complex(0.5), &w));
  EXPECT_EQ(w.im, 0.0L);
  // The exponent is not an integer, so the negative base is refused although -8 has the real cube
  // root -2.
  EXPECT_FALSE(ComplexPower(st, Complex(-8), Complex(1.0L / 3), &w));
}

}  // namespace
