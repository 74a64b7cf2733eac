/*
 * Checks how complex values are sorted by size, when one counts as a real integer, and which codes
 * are constants while differentiating. The first two tests run tables of inputs through predicates
 * that need no interpreter. The last sets the differentiation letter and the arithmetic mode on an
 * Interpreter and asks about the same codes again.
 */
#include "interp/value_predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interp/interpreter.h"

namespace {

// The two 9e17 parts sum to 1.8e18 but have a modulus of about 1.27e18, so that row tells the
// norms apart. NaN lands in class 3.
TEST(ClassifyMagnitude, ClassesInTheirTestOrder) {
  struct Case {
    Complex z;
    int expected;
  } cases[] = {
      {{0, 0}, 1},          {{1e-20L, 0}, 2},   {{1, 1}, 3},      {{1e19L, 0}, 4},       {{1e3000L, 0}, 5},
      {{-1e3000L, 0}, 5},   {{0, -1e19L}, 4},   {{1e-2200L, 0}, 1}, {{9e17L, 9e17L}, 4}, // 1-norm, not modulus
      {{std::numeric_limits<long double>::quiet_NaN(), 0}, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyMagnitude(c.z), c.expected) << static_cast<double>(c.z.re) << " " << static_cast<double>(c.z.im);
  }
}

// An imaginary part of 5e-10 passes and 1e-8 does not. 2147483647 is refused although it is whole,
// and 3e9 is clamped to it.
TEST(IsRealInteger, ToleranceRangeAndRounding) {
  struct Case {
    Complex z;
    bool expected;
    int32_t n;
  } cases[] = {
      {{3.0000000001L, 0}, true, 3}, {{2.5L, 0}, false, 2},          {{3, 1e-8L}, false, 3},
      {{3e9L, 0}, false, 2147483647}, {{-7, 0}, true, -7},           {{-2.9999999999L, 5e-10L}, true, -3},
      {{2147483646, 0}, true, 2147483646}, {{2147483647, 0}, false, 2147483647},
      {{std::numeric_limits<long double>::quiet_NaN(), 0}, false, 0},
  };
  for (const Case& c : cases) {
    // No row expects 12345, so an output left unwritten fails the second check.
    int32_t n = 12345;
    EXPECT_EQ(IsRealInteger(c.z, &n), c.expected) << static_cast<double>(c.z.re);
    EXPECT_EQ(n, c.n) << "written in every case";
  }
}

TEST(IsConstantFor, LettersByModeAndDifferentiationLetter) {
  Interpreter st;
  st.DifferentiationLetter = 'X';
  st.ComplexArithmetic = 0;
  EXPECT_TRUE(IsConstantFor(st, 35));
  EXPECT_TRUE(IsConstantFor(st, 'A'));
  EXPECT_FALSE(IsConstantFor(st, 'X'));
  EXPECT_TRUE(IsConstantFor(st, 'Y'));
  EXPECT_TRUE(IsConstantFor(st, 'T'));
  EXPECT_FALSE(IsConstantFor(st, 64)) << "the letter index 0 is not a constant";
  EXPECT_FALSE(IsConstantFor(st, 142)) << "a function";
  EXPECT_FALSE(IsConstantFor(st, 12)) << "a coefficient node";
  st.DifferentiationLetter = 'T';
  EXPECT_TRUE(IsConstantFor(st, 'X'));
  EXPECT_FALSE(IsConstantFor(st, 'T'));

  // The differentiation letter is still T, so X, Y and Z are refused here because of the mode.
  st.ComplexArithmetic = 1;
  EXPECT_TRUE(IsConstantFor(st, 'A'));
  EXPECT_TRUE(IsConstantFor(st, 'W'));
  EXPECT_TRUE(IsConstantFor(st, 'T')) << "even while T is the differentiation letter";
  for (char c : {'X', 'Y', 'Z'}) EXPECT_FALSE(IsConstantFor(st, c)) << c;
}

}  // namespace
