/*
 * Computes the circular functions along two paths chosen by the mode. The real path calls the sine
 * and cosine kernels and divides only after the denominator has passed its test. The complex path
 * gets cosine and sine from e^(iz) and its reciprocal, secant and cosecant by inverting those,
 * tangent through tanh, and cotangent by inverting the tangent. The public functions clear w
 * first, so a refused real argument leaves 0.
 */
#include "interp/fn_trig.h"

#include <cmath>

#include "interp/fn_hyperbolic.h"
#include "interp/fn_support.h"
#include "interp/guarded_arith.h"

namespace {

inline Complex TimesI(Complex z) { return Complex(-z.im, z.re); }
inline Complex TimesMinusI(Complex z) { return Complex(z.im, -z.re); }

// e^(iz) and its guarded reciprocal.
bool ExpIzPair(const Interpreter& st, Complex z, Complex* e, Complex* f) {
  if (!ComplexExp(st, TimesI(z), e)) return false;
  // One exponential serves for both e^(iz) and e^(-iz). The division fails when the first is too
  // small to invert: im z = 40 gives about 4e-18, below the divisor limit of 1e-16.
  return ComplexDivide(st, Complex(1.0L), *e, f);
}

bool Reciprocal(const Interpreter& st, Complex v, Complex* w) {
  return ComplexDivide(st, Complex(1.0L), v, w);
}

}  // namespace

bool ComplexCos(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) return RealCos(z.re, &w->re);
  Complex e, f;
  if (!ExpIzPair(st, z, &e, &f)) return false;
  *w = Complex((e.re + f.re) / 2, (e.im + f.im) / 2);
  return true;
}

// sin z = (e - f) / 2i, and dividing by i is the same as multiplying by -i.
bool ComplexSin(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) return RealSin(z.re, &w->re);
  Complex e, f;
  if (!ExpIzPair(st, z, &e, &f)) return false;
  *w = TimesMinusI(Complex((e.re - f.re) / 2, (e.im - f.im) / 2));
  return true;
}

bool ComplexTan(const Interpreter& st, Complex z, Complex* w, int32_t* branch) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    if (std::fabs(x) > kTrigArgumentLimit) return false;
    long double s, c;
    KernelSinCos(x, &s, &c);
    // The index is written only once the pole test has passed. It flips across a pole: x = 1.5 has
    // c > 0 and a tangent near 14, x = 1.6 has c < 0 and a tangent near -34.
    if (std::fabs(c) < kZeroTolerance) return false;
    *branch = c < 0 ? -1 : 1;
    w->re = s / c;
    return true;
  }
  Complex t;
  // Uses tan z = -i tanh(iz), so a failure of the hyperbolic tangent is passed on.
  if (!ComplexTanh(st, TimesI(z), &t)) return false;
  *w = TimesMinusI(t);
  return true;
}

bool ComplexSec(const Interpreter& st, Complex z, Complex* w, int32_t* branch) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    if (std::fabs(x) > kTrigArgumentLimit) return false;
    const long double c = KernelCos(x);
    if (std::fabs(c) < kZeroTolerance) return false;
    *branch = c < 0 ? -1 : 1;
    w->re = 1.0L / c;
    return true;
  }
  Complex c;
  if (!ComplexCos(st, z, &c)) return false;
  // A refused divisor leaves w at 1, the failure value of ComplexDivide, not at the 0 set above.
  return Reciprocal(st, c, w);
}

bool ComplexCsc(const Interpreter& st, Complex z, Complex* w, int32_t* branch) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    if (std::fabs(x) > kTrigArgumentLimit) return false;
    const long double s = KernelSin(x);
    if (std::fabs(s) < kZeroTolerance) return false;
    *branch = s < 0 ? -1 : 1;
    w->re = 1.0L / s;
    return true;
  }
  Complex s;
  if (!ComplexSin(st, z, &s)) return false;
  return Reciprocal(st, s, w);
}

bool ComplexCot(const Interpreter& st, Complex z, Complex* w, int32_t* branch) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    if (std::fabs(x) > kTrigArgumentLimit) return false;
    long double s, c;
    KernelSinCos(x, &s, &c);
    // Dividing c by s directly gives a cotangent of about 0 next to pi/2, where the tangent itself
    // is refused.
    if (std::fabs(s) < kZeroTolerance) return false;
    *branch = s < 0 ? -1 : 1;
    w->re = c / s;
    return true;
  }
  Complex t;
  if (!ComplexTan(st, z, &t, branch)) return false;
  return Reciprocal(st, t, w);
}
