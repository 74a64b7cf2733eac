/*
 * Inverts the circular and hyperbolic functions. Real mode checks the domain, where there is one,
 * before calling the library; complex mode chains guarded products, quotients, roots and
 * logarithms and stops at the first step that fails. Arccot is built on arctan in both modes,
 * while complex argsinh and argtanh rotate argument and result by i around arcsin and arctan, so a
 * change to those two reaches further than it looks.
 */
#include "interp/fn_inverse_trig.h"

#include <cmath>

#include "interp/fn_power_log.h"
#include "interp/fn_support.h"
#include "interp/guarded_arith.h"
#include "shell/constants.h"

namespace {

// Multiplying by i or -i is a swap and one sign change, so it adds no rounding.
inline Complex TimesI(Complex z) { return Complex(-z.im, z.re); }
inline Complex TimesMinusI(Complex z) { return Complex(z.im, -z.re); }
inline Complex Add(Complex a, Complex b) { return Complex(a.re + b.re, a.im + b.im); }

}  // namespace

bool ComplexArcsin(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    // The negated range test also refuses a NaN, which fails both comparisons.
    if (z.im != 0.0L || !(z.re >= -1.0L && z.re <= 1.0L)) return false;
    w->re = std::asin(z.re);
    return true;
  }
  // arcsin z = -i ln(iz + sqrt(1 - z^2))
  const Complex v = TimesI(z);
  Complex s, r, l;
  // v is iz, so v * v + 1 is 1 - z^2. For z = 2 the root is 1.732i, the logarithm's argument
  // 3.732i and the result about 1.571 - 1.317i.
  if (!ComplexMultiply(st, v, v, &s)) return false;
  s.re += 1.0L;
  if (!ComplexSqrt(st, s, &r)) return false;
  if (!ComplexLn(st, Add(v, r), &l)) return false;
  *w = TimesMinusI(l);
  return true;
}

bool ComplexArccos(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    if (z.im != 0.0L || !(z.re >= -1.0L && z.re <= 1.0L)) return false;
    w->re = std::acos(z.re);
    return true;
  }
  // arccos z = -i ln(z + sqrt(z^2 - 1))
  Complex s, r, l;
  if (!ComplexMultiply(st, z, z, &s)) return false;
  s.re -= 1.0L;
  if (!ComplexSqrt(st, s, &r)) return false;
  if (!ComplexLn(st, Add(z, r), &l)) return false;
  *w = TimesMinusI(l);
  return true;
}

bool ComplexArctan(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    w->re = std::atan(z.re);
    return true;
  }
  // arctan z = -(i/2) ln((1 + iz) / (1 - iz))
  const Complex v = TimesI(z);
  Complex q, l;
  if (!ComplexDivide(st, Complex(1.0L + v.re, v.im), Complex(1.0L - v.re, -v.im), &q)) return false;
  // At z = i the quotient's numerator is 0, so the logarithm refuses it and the singularity ends
  // as a failure.
  if (!ComplexLn(st, q, &l)) return false;
  *w = Complex(0.5L * l.im, -0.5L * l.re);
  return true;
}

bool ComplexArccot(const Interpreter& st, Complex z, Complex* w) {
  // Real results lie between 0 and pi: x = -1 gives pi/2 + pi/4. If arctan fails it has left w at
  // 0, so w ends as pi/2 beside the false result.
  const bool ok = ComplexArctan(st, z, w);
  w->re = HalfPiD - w->re;
  w->im = -w->im;
  return ok;
}

bool ComplexArgsinh(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    if (z.im != 0.0L) return false;
    // Odd by construction: for x < 0 the sum x + sqrt(x^2 + 1) cancels (every
    // digit is gone near -4e9), so the negative side mirrors the positive one.
    const long double a = std::fabs(z.re);
    // x = 0.75 gives ln(0.75 + 1.25) = 0.693, and x = -0.75 the negative of it.
    const long double v = std::log(a + std::sqrt(a * a + 1.0L));
    w->re = z.re < 0 ? -v : v;
    return true;
  }
  Complex s;
  const bool ok = ComplexArcsin(st, TimesI(z), &s);
  *w = TimesMinusI(s);
  return ok;
}

bool ComplexArgcosh(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    if (z.im != 0.0L || !(z.re >= 1.0L)) return false;
    w->re = std::log(z.re + std::sqrt(z.re * z.re - 1.0L));
    return true;
  }
  // Principal value ln(z + sqrt(z + 1) sqrt(z - 1)): real part >= 0, cut on
  // (-inf, 1), agreeing with real mode on [1, inf).
  Complex a, b, p, l;
  // The roots are taken separately because one root of z^2 - 1 picks the other sign on the left:
  // at z = -2 the product is -1.732 and ln(-3.732) has real part 1.317, where a single root would
  // lead to ln(-0.268) and -1.317.
  if (!ComplexSqrt(st, Complex(z.re + 1.0L, z.im), &a)) return false;
  if (!ComplexSqrt(st, Complex(z.re - 1.0L, z.im), &b)) return false;
  if (!ComplexMultiply(st, a, b, &p)) return false;
  if (!ComplexLn(st, Add(z, p), &l)) return false;
  *w = l;
  return true;
}

bool ComplexArgtanh(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    // The tolerance keeps x off +-1, where the quotient would be 0 or divide by 0. x = 0.6 gives
    // 0.5 ln 4 = 0.693.
    if (z.im != 0.0L || !(std::fabs(x) + kZeroTolerance <= 1.0L)) return false;
    w->re = 0.5L * std::log((x + 1.0L) / (1.0L - x));
    return true;
  }
  Complex t;
  const bool ok = ComplexArctan(st, TimesI(z), &t);
  *w = TimesMinusI(t);
  return ok;
}

bool ComplexArgcoth(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    if (z.im != 0.0L || !(std::fabs(x) >= 1.0L + kZeroTolerance)) return false;
    w->re = 0.5L * std::log((x + 1.0L) / (x - 1.0L));
    return true;
  }
  // 0.5 (ln(z + 1) - ln(z - 1)): the principal value with its cut on
  // [-1, 1], taking the value from above the cut like the logarithm.
  Complex lp, lm;
  // At z = 0 the two logarithms are 0 and i pi, so the result is -i pi/2.
  if (!ComplexLn(st, Complex(z.re + 1.0L, z.im), &lp)) return false;
  if (!ComplexLn(st, Complex(z.re - 1.0L, z.im), &lm)) return false;
  *w = Complex(0.5L * (lp.re - lm.re), 0.5L * (lp.im - lm.im));
  return true;
}
