/*
 * Builds powers, roots and logarithms on guarded arithmetic. A power with an integer exponent goes
 * to repeated squaring and any other to logarithms, through e^(w ln z) in complex mode. Roots and
 * logarithms split a complex number into modulus and angle, so the range of PolarAngle fixes their
 * cuts. Failures return false, often with a partial or limit value left in the output.
 */
#include "interp/fn_power_log.h"

#include <cmath>
#include <cstdlib>

#include "interp/expr_node.h"
#include "interp/fn_support.h"
#include "interp/guarded_arith.h"
#include "interp/value_predicates.h"
#include "shell/constants.h"
#include "shell/polar_angle.h"

bool ComplexPower(const Interpreter& st, Complex z, Complex w, Complex* out) {
  int32_t n = 0;
  // Integer exponents are taken first in both modes, so a negative real base works with them:
  // (-2)^3 needs no logarithm.
  if (IsRealInteger(w, &n)) return ComplexIntegerPower(st, n, z, out);
  if (!IsComplexMode(st)) {
    out->im = 0.0L;
    return RealPowerByLogs(st, z.re, w.re, &out->re);
  }
  Complex l, p;
  // ln z fixes which of the many values of z^w is returned, and a zero base fails here.
  if (!ComplexLn(st, z, &l)) return false;
  if (!ComplexMultiply(st, l, w, &p)) return false;
  return ComplexExp(st, p, out);
}

bool RealIntegerPower(const Interpreter& st, int32_t n, long double x, long double* out) {
  long double result = 1.0L;
  long double base = x;
  *out = result;
  if (n < 0) {
    int32_t branch = 0;
    if (!RealDivide(st, 1.0L, x, &base, &branch)) return false;
  }
  // The 64-bit counter holds 2^31, the magnitude of the smallest int32_t. For n = 13 the set bits
  // multiply in x, x^4 and x^8; for n = 0 the loop is skipped and the result is 1, even at x = 0.
  for (int64_t m = std::llabs(static_cast<int64_t>(n)); m > 0;) {
    if (m & 1) {
      if (!RealMultiply(st, result, base, &result)) {
        *out = result;
        return false;
      }
    }
    m /= 2;
    // The test of m skips the squaring after the last bit: x^13 may fit where the unneeded x^16
    // would overflow and fail the call.
    if (m > 0 && !RealMultiply(st, base, base, &base)) {
      *out = result;
      return false;
    }
  }
  *out = result;
  return true;
}

bool ComplexIntegerPower(const Interpreter& st, int32_t n, Complex z, Complex* out) {
  Complex result(1.0L, 0.0L);
  Complex base = z;
  *out = result;
  if (n < 0) {
    // The reciprocal as '/' forms it in the current mode, so that x^-n and
    // POWER(-n, x) agree with 1/x^n in real mode.
    if (IsComplexMode(st)) {
      if (!ComplexDivide(st, Complex(1.0L), z, &base)) return false;
    } else {
      int32_t branch = 0;
      if (!RealDivide(st, 1.0L, z.re, &base.re, &branch)) return false;
    }
  }
  for (int64_t m = std::llabs(static_cast<int64_t>(n)); m > 0;) {
    if (m & 1) {
      if (!ComplexMultiply(st, result, base, &result)) {
        *out = result;
        return false;
      }
    }
    m /= 2;
    if (m > 0 && !ComplexMultiply(st, base, base, &base)) {
      *out = result;
      return false;
    }
  }
  *out = result;
  return true;
}

bool ModularPower(const Interpreter&, int32_t n, Complex a, Complex m, Complex* out) {
  int32_t base = 0, modulus = 0;
  if (!IsRealInteger(a, &base) || !IsRealInteger(m, &modulus) || modulus < 2) return false;
  // Stepping r = (r * a) rem m n times, with the truncating remainder, keeps
  // |r| = |a|^k mod m and gives r the sign of a^k (or 0); square-and-multiply
  // on |a| with that sign gives the same value in about 2 log2(n) steps.
  int64_t r = 1;
  if (n > 0) {
    // With a modulus below 2^31 both factors stay under 2^31, so each product fits in 64 bits. For
    // a = -3, n = 3, m = 5, b goes 3, 4 and acc 3, 2, and the sign makes r = -2, the remainder of
    // -27.
    const int64_t mod = modulus;
    int64_t b = std::llabs(static_cast<int64_t>(base)) % mod;
    int64_t acc = 1 % mod;
    for (int64_t e = n; e > 0; e /= 2) {
      if (e & 1) acc = acc * b % mod;
      if (e > 1) b = b * b % mod;
    }
    r = (base < 0 && (n & 1)) ? -acc : acc;
  }
  *out = Complex(static_cast<long double>(r), 0.0L);
  return true;
}

// Reads the values already stored in the two child nodes and evaluates nothing, so both must be
// current before the call.
bool ModularPower(const Interpreter& st, int32_t n, const ExprNode& modNode, Complex* out) {
  const ExprNode* a = modNode.child[0];
  const ExprNode* m = modNode.child[1];
  if (a == nullptr || m == nullptr) return false;
  return ModularPower(st, n, a->value, m->value, out);
}

bool ComplexRoot(const Interpreter& st, int32_t n, Complex z, Complex* out) {
  *out = z;
  if (n == 0) return false;
  if (!IsComplexMode(st)) {
    // An odd root of a negative number is real, so only even n is refused.
    if (n % 2 == 0 && z.re < 0.0L) return false;
    const long double a = std::fabs(z.re);
    *out = Complex(z.re < 0.0L ? -1.0L : 1.0L, 0.0L);
    if (a < kZeroTolerance) {
      if (n < 0) {
        out->re = Exp42;
        return false;
      }
      *out = Complex();
      return true;
    }
    // The sign was set aside in out, leaving a positive number for the logarithm: z = -8, n = 3
    // gives e^(2.079 / 3) = 2, and out becomes -2.
    const long double f = KernelExp(KernelLn(a) / n);
    out->re *= f;
    out->im *= f;
    return true;
  }
  // Dividing the angle by n gives the principal root, which can differ from real mode: the cube
  // root of -8 is 1 + 1.732i here. out holds a unit vector until the modulus scales it below.
  CosSinPair(st, PolarAngle(z.AsVec2()) / n, out);
  const long double r2 = z.re * z.re + z.im * z.im;
  if (r2 < kZeroSquared) {
    *out = Complex();
    // The root of 0 is 0 for positive n; a negative n would need 1/0.
    return n > 0;
  }
  const long double f = KernelExp(KernelLn(std::sqrt(r2)) / n);
  out->re *= f;
  out->im *= f;
  return true;
}

bool ComplexSqrt(const Interpreter& st, Complex z, Complex* out) {
  if (!IsComplexMode(st)) return RealSqrt(z.re, out);
  const long double r2 = z.re * z.re + z.im * z.im;
  const long double r = r2 < kZeroSquared ? 0.0L : std::sqrt(r2);
  // Half of an angle in (-pi, pi] has a cosine >= 0, so the real part is not negative beyond
  // rounding: z = -4 has angle pi and gives 2i.
  CosSinPair(st, PolarAngle(z.AsVec2()) / 2, out);
  const long double f = std::sqrt(r);
  out->re *= f;
  out->im *= f;
  return true;
}

bool ComplexLn(const Interpreter& st, Complex z, Complex* out) {
  *out = Complex();
  if (!IsComplexMode(st)) return RealLn(z.re, z.im, &out->re);
  const long double r2 = z.re * z.re + z.im * z.im;
  // The test is on the squared modulus, so it cuts in at the square root of the tolerance. Its
  // negated form also stops a NaN.
  if (!(r2 >= kZeroTolerance)) return false;
  *out = Complex(0.5L * KernelLn(r2), PolarAngle(z.AsVec2()));
  return true;
}

bool ComplexLog(const Interpreter& st, Complex z, Complex* out) {
  // Both parts are scaled, since log10 z = ln z / ln 10 holds for the angle too; z = -1000 gives 3
  // + 1.364i in complex mode.
  if (!ComplexLn(st, z, out)) return false;
  out->re *= InvLn10;
  out->im *= InvLn10;
  return true;
}
