// Powers, roots and logarithms: the '^' operator, POWER (also with a MOD
// second argument), ROOT, SQRT, LN and LOG. Real mode works on real parts;
// complex mode gives principal values with the cut on the negative real axis
// (the value from above the cut).
#pragma once

#include <cmath>
#include <cstdint>

#include "interp/complex.h"
#include "interp/fn_support.h"
#include "interp/ld_kernels.h"
#include "interp/ld_kernels_inline.h"
#include "shell/constants.h"

class Interpreter;
struct ExprNode;

// The real modes of LN and SQRT, also the evaluator's real path. LN: *out
// must hold 0 and is left so on failure. SQRT: a negative x fails with
// -e^42 + 0i; otherwise only the real part is written.
inline bool RealLn(long double re, long double im, long double* out) {
  if (im != 0.0L || !(re >= kZeroTolerance)) return false;
  *out = KernelLn(re);
  return true;
}

inline bool RealSqrt(long double x, Complex* out) {
  if (x < 0.0L) {
    *out = Complex(-Exp42, 0.0L);
    return false;
  }
  out->re = std::sqrt(x);
  return true;
}

// RealIntegerPower's steps without its guards, for 0 <= n <= 64 and
// 2^-15 <= |x| <= 2^15: every partial product then lies within 2^+-960,
// where each guarded product is the plain one, so the value is the same.
// False, writing nothing, outside that range.
inline bool PlainIntegerPower(int32_t n, long double x, long double* out) {
  const long double f = std::fabs(x);
  if (n < 0 || n > 64 || !(f >= 0x1p-15L && f <= 0x1p15L)) return false;
  // The loop's products for the commonest exponents (1 * y is y).
  if (n == 2) {
    *out = x * x;
    return true;
  }
  if (n == 3) {
    *out = x * (x * x);
    return true;
  }
  long double result = 1.0L;
  long double base = x;
  for (int32_t m = n; m > 0;) {
    if (m & 1) result *= base;
    m /= 2;
    if (m > 0) base *= base;
  }
  *out = result;
  return true;
}

// z^w. An integer exponent goes to ComplexIntegerPower in both modes; real
// mode otherwise uses RealPowerByLogs, complex mode exp(w ln z).
bool ComplexPower(const Interpreter& st, Complex z, Complex w, Complex* out);
// x^y = e^(y ln x) for x >= 0, with ln x taken as -5000 below 1e-16.
// Inline: it is the inner step of every non-integer power in real mode.
inline bool RealPowerByLogs(const Interpreter&, long double x, long double y, long double* out) {
  *out = 0.0L;
  if (x < 0.0L) return false;
  const long double l = x < kZeroTolerance ? -kExponentLimit : KernelLn(x);
  const long double t = y * l;
  if (t < -kExponentLimit) return true;
  if (t > kExponentLimit) return false;
  *out = ldkernels::KernelExpBody(t);  // inline: t is in the register
  return true;
}
// x^n by squaring; the real multiplications clamp at e^5000.
bool RealIntegerPower(const Interpreter& st, int32_t n, long double x, long double* out);
// z^n by squaring with the guarded operations of the mode (real mode: the
// real reciprocal and products on the real part).
bool ComplexIntegerPower(const Interpreter& st, int32_t n, Complex z, Complex* out);
// POWER(n, MOD(a, m)): a^n reduced by m after every product, the remainder
// taking the sign of the product. a and m must be real integers, m >= 2.
bool ModularPower(const Interpreter& st, int32_t n, Complex a, Complex m, Complex* out);
// The same with a and m read from the evaluated MOD node's two children.
bool ModularPower(const Interpreter& st, int32_t n, const ExprNode& modNode, Complex* out);
// ROOT(n, z): the real n-th root (odd n keeps the sign) or the principal
// complex one.
bool ComplexRoot(const Interpreter& st, int32_t n, Complex z, Complex* out);
bool ComplexSqrt(const Interpreter& st, Complex z, Complex* out);
bool ComplexLn(const Interpreter& st, Complex z, Complex* out);
bool ComplexLog(const Interpreter& st, Complex z, Complex* out);
