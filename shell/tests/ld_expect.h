// Comparisons of extended-precision values for the geometry tests. GoogleTest's
// own floating-point checks go through double and would hide the last three
// decimal digits, so these compare in long double and print 21 digits.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "shell/ldvec.h"

// A few units in the last place of an 80-bit value near 1.
inline constexpr long double kLdTight = 16 * LDBL_EPSILON;

inline std::string LdText(long double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.21Lg", v);
  return buf;
}
inline std::string LdText(const LdVec2& v) { return "(" + LdText(v.x) + ", " + LdText(v.y) + ")"; }
inline std::string LdText(const LdVec3& v) {
  return "(" + LdText(v.x) + ", " + LdText(v.y) + ", " + LdText(v.z) + ")";
}

// |a - b| <= tol * max(1, |b|): relative for large values, absolute near zero.
inline bool LdClose(long double a, long double b, long double tol) {
  return a == b || std::fabs(a - b) <= tol * std::fmax(1.0L, std::fabs(b));
}

inline ::testing::AssertionResult LdNear(long double actual, long double expected, long double tol = kLdTight) {
  if (LdClose(actual, expected, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << LdText(actual) << " is not " << LdText(expected) << " within "
                                       << LdText(tol);
}
inline ::testing::AssertionResult LdNear(const LdVec2& actual, const LdVec2& expected, long double tol = kLdTight) {
  if (LdClose(actual.x, expected.x, tol) && LdClose(actual.y, expected.y, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << LdText(actual) << " is not " << LdText(expected) << " within "
                                       << LdText(tol);
}
inline ::testing::AssertionResult LdNear(const LdVec3& actual, const LdVec3& expected, long double tol = kLdTight) {
  if (LdClose(actual.x, expected.x, tol) && LdClose(actual.y, expected.y, tol) && LdClose(actual.z, expected.z, tol))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << LdText(actual) << " is not " << LdText(expected) << " within "
                                       << LdText(tol);
}
