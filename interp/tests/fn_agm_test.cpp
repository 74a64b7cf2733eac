/*
 * Drives three value functions at their edges: equal, huge and neighbouring arguments, and
 * arguments that are refused. Each call reports success as a bool and writes through out, so the
 * failing cases check both.
 */
#include "interp/fn_agm.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/interpreter.h"

namespace {

TEST(AgmValue, EqualArgumentsNeedNoStep) {
  Interpreter st;
  Complex out;
  EXPECT_TRUE(AgmValue(st, Complex(2), Complex(2), &out, 1e-13L));
  EXPECT_EQ(out.re, 2.0L);
}

TEST(AgmValue, EndsForLargeArgumentsThatNeverMeetTheAbsoluteTest) {
  // Near 1e12 one unit in the last place is about 1e-7, far above 1e-13.
  Interpreter st;
  Complex out;
  for (long double a : {1e6L, 1e12L, 1e30L, 1e300L, 1e4000L}) {
    // b lies just under three quarters of a, so the mean has room strictly between them.
    const long double b = std::nextafter(a, 0.0L) * 0.75L;
    ASSERT_TRUE(AgmValue(st, Complex(a), Complex(b), &out, 1e-13L)) << static_cast<double>(a);
    EXPECT_GT(out.re, b);
    EXPECT_LT(out.re, a);
  }
  ASSERT_TRUE(AgmValue(st, Complex(1e30L), Complex(std::nextafter(1e30L, 2e30L)), &out, 1e-13L));
}

TEST(AgmValue, NegativeArgumentLeavesTheFirst) {
  Interpreter st;
  Complex out;
  EXPECT_FALSE(AgmValue(st, Complex(-1), Complex(2), &out, 1e-13L));
  // A false return here still leaves the first argument in out, unlike the failures of EisValue
  // and EifValue below.
  EXPECT_EQ(out.re, -1.0L);
}

TEST(EisValue, AlwaysFailsAndWritesNothing) {
  Interpreter st;
  for (uint8_t mode : {0, 1}) {
    st.ComplexArithmetic = mode;
    // Preset so that a stray write shows.
    Complex out(3, 4);
    EXPECT_FALSE(EisValue(st, Complex(0.5), &out, 1e-13L));
    EXPECT_EQ(out, Complex(3, 4));
  }
}

TEST(EifValue, OutsideTheDomainWritesNothing) {
  Interpreter st;
  Complex out(3, 4);
  EXPECT_FALSE(EifValue(st, Complex(1.1L), &out, 1e-13L));
  EXPECT_FALSE(EifValue(st, Complex(-0.1L), &out, 1e-13L));
  EXPECT_EQ(out, Complex(3, 4));
}

}  // namespace
