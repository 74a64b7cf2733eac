/*
 * Tests the operands, computes the plain result, then clamps, flushes or refuses that result where
 * its size calls for it. ComplexMultiply and ComplexExp hand over to the real versions in real
 * mode, while ComplexDivide ignores the mode. ComplexCis rests on ComplexExp, which scales the
 * unit vector from CosSinPair by e^re(z).
 */
#include "interp/guarded_arith.h"

#include <cmath>

#include "interp/fn_support.h"
#include "interp/value_predicates.h"
#include "shell/constants.h"

bool RealDivide(const Interpreter&, long double a, long double b, long double* q, int32_t* branch) {
  *q = 1.0L;
  *branch = ((a < 0.0L) == (b < 0.0L)) ? 1 : -1;
  // q and branch are already set here, so a caller finds both defined after a failure. A zero
  // operand counts as positive in the sign comparison.
  if (std::fabs(a) > ExpPlus5000) return false;
  if (std::fabs(b) < ExpMinus5000) return false;
  long double r = a / b;
  if (std::fabs(r) > ExpPlus5000) {
    r = *branch > 0 ? ExpPlus5000 : -ExpPlus5000;
  } else if (std::fabs(r) < ExpMinus5000) {
    r = 0.0L;
  }
  *q = r;
  return true;
}

bool ComplexDivide(const Interpreter&, Complex a, Complex b, Complex* q) {
  *q = Complex(1.0L, 0.0L);
  if (OneNorm(a) > Exp42) return false;
  if (OneNorm(b) < kZeroTolerance) return false;
  // The true squared magnitude: an accepted divisor (1-norm >= 1e-16) has
  // |b|^2 >= 5e-33, far inside the extended range; one whose square
  // overflows gives a quotient that is flushed to 0 below anyway.
  const long double inv = 1.0L / (b.re * b.re + b.im * b.im);
  // Multiplies by the conjugate of b over |b|^2: (1 + 2i) / (3 + 4i) has inv = 1/25 and gives
  // 11/25 + (2/25)i.
  const Complex r((a.re * b.re + a.im * b.im) * inv, (a.im * b.re - a.re * b.im) * inv);
  *q = r;
  if (OneNorm(r) > Exp42) return false;
  if (OneNorm(r) < kZeroTolerance) *q = Complex();
  return true;
}

bool RealMultiply(const Interpreter&, long double a, long double b, long double* p) {
  const long double fa = std::fabs(a), fb = std::fabs(b);
  if (fa > ExpPlus5000 && fb > ExpPlus5000) {
    *p = Exp42;
    return false;
  }
  if (fa < ExpMinus5000 && fb < ExpMinus5000) {
    *p = 0.0L;
    return true;
  }
  // With one factor out of range the product may still be ordinary, as in e^6000 * e^-6000 = 1, so
  // only the result is clamped. A tiny product is kept, unlike a tiny quotient in RealDivide.
  long double r = a * b;
  if (r > ExpPlus5000) r = ExpPlus5000;
  else if (r < -ExpPlus5000) r = -ExpPlus5000;
  *p = r;
  return true;
}

bool ComplexMultiply(const Interpreter& st, Complex a, Complex b, Complex* p) {
  if (!IsComplexMode(st)) return RealMultiply(st, a.re, b.re, &p->re);
  if (ClassifyMagnitude(a) >= 4 || ClassifyMagnitude(b) >= 4) {
    *p = Complex(Exp42, Exp42);
    return false;
  }
  const Complex r(a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im);
  *p = r;
  // Two factors within e^42 can still give a product near e^84, so the result needs its own test.
  const long double n = OneNorm(r);
  if (n > Exp42) return false;
  if (n < kZeroTolerance) *p = Complex();
  return true;
}

bool ComplexExp(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) return RealExp(z.re, &w->re);
  const long double x = z.re;
  if (OneNorm(z) > Exp42) return false;
  if (std::fabs(x) < kExponentLimit) {
    const long double m = KernelExp(x);
    // CosSinPair overwrites w, so the scaling has to follow it. The scaled result is not held to
    // e^42: re(z) = 50 succeeds.
    CosSinPair(st, z.im, w);
    w->re *= m;
    w->im *= m;
    return true;
  }
  return x <= -kExponentLimit;  // NaN fails too
}

bool CosSinPair(const Interpreter&, long double t, Complex* w) {
  long double s, c;
  KernelSinCos(t, &s, &c);
  *w = Complex(c, s);
  return true;
}

bool ComplexCis(const Interpreter& st, Complex z, Complex* w) {
  // Real mode depends on this shortcut: ComplexExp would there use only re(iz) = -im z, about 0,
  // and return 1 for every such z.
  if (std::fabs(z.im) < kZeroTolerance) return CosSinPair(st, z.re, w);
  return ComplexExp(st, Complex(-z.im, z.re), w);
}
