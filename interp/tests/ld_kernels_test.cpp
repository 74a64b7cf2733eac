// The extended-precision kernels against correctly rounded references
// (interp/tests/oracle/make_kernel_reference.py: dense grids, the arguments
// nearest to multiples of pi/2, the bounds on both sides, the table edges),
// and, at every point of the special-function reference table in real
// arithmetic, the functions built on them against what the C library's
// functions give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "interp/complex.h"
#include "interp/fn_power_log.h"
#include "interp/fn_trig.h"
#include "interp/guarded_arith.h"
#include "interp/interpreter.h"
#include "interp/ld_kernels.h"
#include "shell/constants.h"

namespace {

// One reference point: the kernel's name as Kernel() spells it, the argument, and the correctly
// rounded result.
struct KernelRow {
  const char* function;
  long double x;
  long double expected;
};

const KernelRow kKernelRows[] = {
#include "oracle/kernel_reference.inc"
};

constexpr int32_t BRANCH_UNCHANGED = 777;
constexpr int32_t BRANCH_ANY = INT32_MIN;

// The included rows fill this by position, so the order of the fields must match the table.
struct ReferenceRow {
  const char* function;
  // 'R' for real and 'C' for complex arithmetic.
  char mode;
  Complex a, b;
  long double c;
  bool ok;
  Complex expected;
  double rel, abs;
  int32_t branch;
  // A row with a non-empty note is left out of the comparison with the library.
  const char* note;
};

const ReferenceRow kReferenceRows[] = {
#include "oracle/reference_values.inc"
};

// Names other than SIN, COS and EXP fall through to the logarithm, so the kernel table may hold
// just these three and LN.
long double Kernel(const std::string& f, long double x) {
  if (f == "SIN") return KernelSin(x);
  if (f == "COS") return KernelCos(x);
  if (f == "EXP") return KernelExp(x);
  return KernelLn(x);
}

// Steps of one unit in the last place from b to a (both finite).
long double UlpsBetween(long double a, long double b) {
  if (a == b) return 0.0L;
  // The unit is the gap above |b|, the wider one when b is a power of two. With a 64-bit
  // significand it is 2^-63 at b = 1, so a = 1 + 2^-62 is 2 units away.
  const long double spacing = std::nextafter(std::fabs(b), std::numeric_limits<long double>::infinity()) - std::fabs(b);
  return std::fabs(a - b) / (spacing > 0 ? spacing : std::numeric_limits<long double>::denorm_min());
}

// Hexadecimal output shows the exact bits; a short decimal form would hide a difference in the
// last place.
std::string Hex(long double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%La", v);
  return buf;
}

TEST(LdKernels, WithinOneUnitOfTheCorrectlyRoundedValue) {
  for (const KernelRow& r : kKernelRows) {
    const long double got = Kernel(r.function, r.x);
    // The targets 2|e| + 1 and -2|e| - 1 lie strictly above and below e for either sign and for 0,
    // so nextafter moves one step each way. A target of 2e would not move at e = 0 and would point
    // down for negative e.
    const bool near = got == r.expected || got == std::nextafter(r.expected, 2 * std::fabs(r.expected) + 1) ||
                      got == std::nextafter(r.expected, -2 * std::fabs(r.expected) - 1);
    EXPECT_TRUE(near) << r.function << "(" << Hex(r.x) << ") = " << Hex(got) << ", correctly rounded "
                      << Hex(r.expected);
  }
}

TEST(LdKernels, SineAndCosineTogetherAreTheSingleValues) {
  for (const KernelRow& r : kKernelRows) {
    // The sine rows supply the arguments; both functions are compared at each of them.
    if (std::strcmp(r.function, "SIN") != 0) continue;
    long double s, c;
    KernelSinCos(r.x, &s, &c);
    const long double s1 = KernelSin(r.x), c1 = KernelCos(r.x);
    // An x87 long double has 10 bytes of value, and the rest of its storage is padding with no
    // defined content. Comparing bytes also tells -0 from 0, which == does not.
    EXPECT_EQ(std::memcmp(&s, &s1, 10), 0) << Hex(r.x);
    EXPECT_EQ(std::memcmp(&c, &c1, 10), 0) << Hex(r.x);
  }
}

// Signs of zero, NaN, infinities and the arguments the kernels leave to the
// library.
TEST(LdKernels, SpecialArgumentsAsTheLibraryGivesThem) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  // -0 == 0 holds, so the sign has to be tested separately.
  EXPECT_TRUE(std::signbit(KernelSin(-0.0L)));
  EXPECT_FALSE(std::signbit(KernelSin(0.0L)));
  EXPECT_EQ(KernelCos(-0.0L), 1.0L);
  EXPECT_EQ(KernelExp(-0.0L), 1.0L);
  EXPECT_EQ(KernelLn(1.0L), 0.0L);
  EXPECT_FALSE(std::signbit(KernelLn(1.0L)));
  // The hexadecimal constant is the first long double above 2^20. From there on the result must
  // equal the library's exactly, not just to within one unit.
  for (long double x : {nan, inf, -inf, 0x1.0000000000000002p20L, -1e30L}) {
    EXPECT_EQ(std::isnan(KernelSin(x)), std::isnan(std::sin(x)));
    // NaN is unequal to itself, so the equality checks are limited to arguments where the library
    // returns a number.
    if (!std::isnan(std::sin(x))) {
      EXPECT_EQ(KernelSin(x), std::sin(x));
      EXPECT_EQ(KernelCos(x), std::cos(x));
    }
  }
  // 8192.5 and -9000 still have finite, non-zero results, while 12000 overflows to infinity.
  for (long double x : {inf, -inf, 8192.5L, -9000.0L, 12000.0L}) EXPECT_EQ(KernelExp(x), std::exp(x)) << Hex(x);
  EXPECT_TRUE(std::isnan(KernelExp(nan)));
  // 1e-4940 is subnormal, below the smallest normal value of about 3.4e-4932.
  for (long double x : {0.0L, -0.0L, inf, 1e-4940L}) EXPECT_EQ(KernelLn(x), std::log(x)) << Hex(x);
  EXPECT_TRUE(std::isnan(KernelLn(nan)));
  EXPECT_TRUE(std::isnan(KernelLn(-2.0L)));
}

// The value a real function gave before the kernels, from the library's
// functions the same way; false where the row is not one of them.
bool LibraryValue(const ReferenceRow& r, Complex* v) {
  const std::string f = r.function;
  const long double x = r.a.re, y = r.a.im;
  // Complex rows are refused here, so the comparison below runs in real arithmetic.
  if (r.mode != 'R') return false;
  if (f == "SIN") {
    *v = Complex(std::sin(x));
  } else if (f == "COS") {
    *v = Complex(std::cos(x));
  } else if (f == "TAN") {
    *v = Complex(std::sin(x) / std::cos(x));
  } else if (f == "SEC") {
    *v = Complex(1.0L / std::cos(x));
  } else if (f == "CSC") {
    *v = Complex(1.0L / std::sin(x));
  } else if (f == "COT") {
    *v = Complex(std::cos(x) / std::sin(x));
  } else if (f == "EXP") {
    *v = Complex(std::exp(x));
  } else if (f == "LN") {
    *v = Complex(std::log(x));
  } else if (f == "CIS" && std::fabs(y) < 1e-16) {
    *v = Complex(std::cos(x), std::sin(x));
  } else {
    return false;
  }
  return true;
}

// Relies on LibraryValue having accepted the row first: a name not listed here is evaluated as
// CIS.
bool KernelValue(const Interpreter& st, const ReferenceRow& r, Complex* v) {
  const std::string f = r.function;
  // The pole functions need somewhere to write their index; it is not compared here.
  int32_t branch = 0;
  if (f == "SIN") return ComplexSin(st, r.a, v);
  if (f == "COS") return ComplexCos(st, r.a, v);
  if (f == "TAN") return ComplexTan(st, r.a, v, &branch);
  if (f == "SEC") return ComplexSec(st, r.a, v, &branch);
  if (f == "CSC") return ComplexCsc(st, r.a, v, &branch);
  if (f == "COT") return ComplexCot(st, r.a, v, &branch);
  if (f == "EXP") return ComplexExp(st, r.a, v);
  if (f == "LN") return ComplexLn(st, r.a, v);
  return ComplexCis(st, r.a, v);
}

TEST(LdKernels, NeverMoreThanOneUnitWorseThanTheLibraryAtTheReferencePoints) {
  Interpreter st;
  int compared = 0;
  for (const ReferenceRow& r : kReferenceRows) {
    Complex before;
    // LibraryValue comes last and fills before, so past this line before holds the library's
    // result.
    if (!r.ok || r.note[0] != '\0' || !LibraryValue(r, &before)) continue;
    st.ComplexArithmetic = r.mode == 'C' ? 1 : 0;
    Complex now;
    ASSERT_TRUE(KernelValue(st, r, &now)) << r.function << " " << Hex(r.a.re);
    const long double parts[][3] = {{now.re, before.re, r.expected.re}, {now.im, before.im, r.expected.im}};
    for (const auto& p : parts) {
      // A distance in units has no meaning for infinities or NaN.
      if (!std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
      // The allowance is relative to the library's own error: where it is exact the kernel may be
      // 1 unit off, where it is 1 off the kernel may be 2.
      EXPECT_LE(UlpsBetween(p[0], p[2]), UlpsBetween(p[1], p[2]) + 1)
          << r.function << " " << r.mode << " (" << Hex(r.a.re) << ", " << Hex(r.a.im) << "): " << Hex(p[0])
          << ", library " << Hex(p[1]) << ", reference " << Hex(p[2]);
      // Counts parts, not rows. Without this count, a table whose names no longer match would pass
      // with nothing compared.
      ++compared;
    }
  }
  EXPECT_GT(compared, 200);  // the table still holds the functions' rows
}

}  // namespace
