// Multiplication, division, the exponential and CIS with the interpreter's
// overflow and underflow guards: real magnitudes are bounded by e^+-5000,
// complex operands and results by a 1-norm (|re| + |im|) of e^42, and a
// complex 1-norm below 1e-16 counts as zero. Each returns false for a domain
// failure; the value left in the result on failure is stated per function.
#pragma once

#include <cmath>
#include <cstdint>

#include "interp/complex.h"
#include "interp/fn_support.h"
#include "interp/ld_kernels.h"

class Interpreter;

// Within 2^+-1000 a product or quotient stays far inside e^+-5000, where
// none of the real guards below acts: the evaluator's real path then takes
// the plain product or quotient, the same value without the guards' work.
inline constexpr long double kPlainHigh = 0x1p1000L;
inline constexpr long double kPlainLow = 0x1p-1000L;

// RealMultiply(a, b) is a * b: no factor beyond 2^1000 and not both below
// 2^-1000 (NaN is never plain).
inline bool IsPlainProduct(long double a, long double b) {
  const long double fa = std::fabs(a), fb = std::fabs(b);
  return fa <= kPlainHigh && fb <= kPlainHigh && (fa >= kPlainLow || fb >= kPlainLow);
}

// RealMultiply(a, b) is the rounded product p = a * b when p lies within
// 2^+-1000: both factors beyond e^5000 would make it larger, both below
// e^-5000 smaller, and no clamp acts inside. One test on the result instead
// of four on the factors; a zero or NaN product takes the guarded way.
inline bool IsPlainProductValue(long double p) {
  const long double f = std::fabs(p);
  return f >= kPlainLow && f <= kPlainHigh;
}

// RealDivide(a, b) is a / b: both within 2^+-1000 (so neither is 0).
inline bool IsPlainQuotient(long double a, long double b) {
  const long double fa = std::fabs(a), fb = std::fabs(b);
  return fa <= kPlainHigh && fb <= kPlainHigh && fa >= kPlainLow && fb >= kPlainLow;
}

// ComplexExp's real mode on x; *w must hold 0 (it is left so when x <=
// -5000).
inline bool RealExp(long double x, long double* w) {
  if (std::fabs(x) < kExponentLimit) {
    *w = KernelExp(x);
    return true;
  }
  return x <= -kExponentLimit;  // NaN fails too
}

// q = a / b. *branch = +1 when a and b have the same sign (a < 0 compared
// with b < 0), else -1. Fails for |a| > e^5000 or |b| < e^-5000 (q = 1);
// a quotient beyond e^5000 is clamped with the branch's sign, one below
// e^-5000 becomes 0.
bool RealDivide(const Interpreter& st, long double a, long double b, long double* q, int32_t* branch);

// q = a / b in complex arithmetic, whatever the mode. Fails when |a|_1 > e^42
// or |b|_1 < 1e-16 (q = 1) and when |q|_1 > e^42 (q holds the quotient); a
// quotient below 1e-16 in 1-norm becomes 0.
bool ComplexDivide(const Interpreter& st, Complex a, Complex b, Complex* q);

// p = a * b clamped to +-e^5000. Both factors beyond e^5000: p = e^42, fails;
// both below e^-5000: p = 0.
bool RealMultiply(const Interpreter& st, long double a, long double b, long double* p);

// Real mode: RealMultiply of the real parts into p->re (p->im untouched).
// Complex mode: fails with p = (e^42, e^42) when a factor's 1-norm exceeds
// e^42, and with the product when its 1-norm does; a product below 1e-16
// becomes 0.
bool ComplexMultiply(const Interpreter& st, Complex a, Complex b, Complex* p);

// w = e^z. Real mode uses re(z) only. Fails for re(z) >= 5000 (and in
// complex mode for |z|_1 > e^42); re(z) <= -5000 gives 0.
bool ComplexExp(const Interpreter& st, Complex z, Complex* w);

// w = cos t + i sin t. Never fails.
bool CosSinPair(const Interpreter& st, long double t, Complex* w);

// w = e^(iz); a z with |im z| < 1e-16 gives CosSinPair(re z) in both modes.
bool ComplexCis(const Interpreter& st, Complex z, Complex* w);
