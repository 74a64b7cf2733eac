/*
 * Computes the hyperbolic functions along two paths, chosen at entry by the interpreter's mode.
 * Real mode answers from the math library or with a far-range limit. In complex mode sinh and cosh
 * combine one exponential with its reciprocal, tanh uses e^(2z), and the others invert those
 * results, so a failure in an inner step is passed straight up.
 */
#include "interp/fn_hyperbolic.h"

#include <cmath>

#include "interp/fn_support.h"
#include "interp/guarded_arith.h"
#include "shell/constants.h"

namespace {

// e^z and its guarded reciprocal.
bool ExpPair(const Interpreter& st, Complex z, Complex* e, Complex* r) {
  if (!ComplexExp(st, z, e)) return false;
  return ComplexDivide(st, Complex(1.0L), *e, r);
}

// Real COTH and CSCH: f is tanh or sinh; beyond |x| = 5000 COTH is +-1 and
// CSCH 0, and the branch index is not written there.
bool RealPoleFunction(long double x, long double (*f)(long double), bool vanishesFar, Complex* w,
                      int32_t* branch) {
  // The output is filled even when false comes back: at x = 0, t is 0, so w becomes 1 /
  // kZeroTolerance with branch 1, and the final test reports the pole. Just left of 0 the value is
  // negative and branch is -1.
  const long double side = x < 0 ? -1.0L : 1.0L;
  w->re = side;
  if (std::fabs(x) < kExponentLimit) {
    const long double t = f(x);
    w->re = std::fabs(t) > kZeroTolerance ? 1.0L / t : side / kZeroTolerance;
    *branch = t < 0 ? -1 : 1;
  } else {
    w->re = vanishesFar ? 0.0L : side;
  }
  return std::fabs(x) > kZeroTolerance;
}

long double Tanh(long double x) { return std::tanh(x); }
long double Sinh(long double x) { return std::sinh(x); }

}  // namespace

bool ComplexSinh(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    if (std::fabs(x) < kExponentLimit) {
      w->re = std::sinh(x);
      return true;
    }
    w->re = x > 0 ? Exp42 : -Exp42;
    return false;
  }
  Complex e, r;
  if (!ExpPair(st, z, &e, &r)) return false;
  *w = Complex((e.re - r.re) / 2, (e.im - r.im) / 2);
  return true;
}

bool ComplexCosh(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    if (std::fabs(x) < kExponentLimit) {
      w->re = std::cosh(x);
      return true;
    }
    w->re = -Exp42;
    return false;
  }
  Complex e, r;
  if (!ExpPair(st, z, &e, &r)) return false;
  *w = Complex((e.re + r.re) / 2, (e.im + r.im) / 2);
  return true;
}

bool ComplexTanh(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    // tanh rounds to 1 far below the limit, so the constant used beyond it loses nothing and the
    // call succeeds.
    if (std::fabs(x) < kExponentLimit) w->re = std::tanh(x);
    else w->re = x < 0 ? -1.0L : 1.0L;
    return true;
  }
  Complex e;
  // Multiplying sinh z / cosh z through by 2e^z leaves (e^(2z) - 1) / (e^(2z) + 1), which needs
  // one exponential and no reciprocal.
  if (!ComplexExp(st, Complex(2 * z.re, 2 * z.im), &e)) return false;
  return ComplexDivide(st, Complex(e.re - 1, e.im), Complex(e.re + 1, e.im), w);
}

bool ComplexSech(const Interpreter& st, Complex z, Complex* w) {
  *w = Complex();
  if (!IsComplexMode(st)) {
    const long double x = z.re;
    // Past the limit w keeps the 0 set above, which sech tends to, and that counts as success.
    if (std::fabs(x) < kExponentLimit) w->re = 1.0L / std::cosh(x);
    return true;
  }
  Complex c;
  if (!ComplexCosh(st, z, &c)) return false;
  return ComplexDivide(st, Complex(1.0L), c, w);
}

bool ComplexCoth(const Interpreter& st, Complex z, Complex* w, int32_t* branch) {
  *w = Complex();
  // Only real mode can set branch; the complex path below leaves the caller's value alone.
  if (!IsComplexMode(st)) return RealPoleFunction(z.re, Tanh, false, w, branch);
  Complex t;
  if (!ComplexTanh(st, z, &t)) return false;
  return ComplexDivide(st, Complex(1.0L), t, w);
}

bool ComplexCsch(const Interpreter& st, Complex z, Complex* w, int32_t* branch) {
  *w = Complex();
  if (!IsComplexMode(st)) return RealPoleFunction(z.re, Sinh, true, w, branch);
  Complex s;
  if (!ComplexSinh(st, z, &s)) return false;
  return ComplexDivide(st, Complex(1.0L), s, w);
}
