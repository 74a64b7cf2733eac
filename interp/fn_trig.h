// SIN, COS, TAN, SEC, CSC and COT. Real mode works on re(z) with the
// extended sine and cosine kernels, refuses |x| > 5e18 and points whose
// denominator is below 1e-16, and reports the sign of the denominator as the
// branch index. Complex mode builds them from the guarded exponential and
// quotient and leaves the branch index alone.
#pragma once

#include <cmath>
#include <cstdint>

#include "interp/complex.h"
#include "interp/ld_kernels.h"

class Interpreter;

// Beyond this a real argument has lost every digit of its turn.
inline constexpr long double kTrigArgumentLimit = 5e18;

// The real modes of SIN and COS on x, also the evaluator's real path.
inline bool RealSin(long double x, long double* w) {
  if (std::fabs(x) > kTrigArgumentLimit) return false;
  *w = KernelSin(x);
  return true;
}

inline bool RealCos(long double x, long double* w) {
  if (std::fabs(x) > kTrigArgumentLimit) return false;
  *w = KernelCos(x);
  return true;
}

bool ComplexCos(const Interpreter& st, Complex z, Complex* w);
bool ComplexSin(const Interpreter& st, Complex z, Complex* w);
bool ComplexTan(const Interpreter& st, Complex z, Complex* w, int32_t* branch);
bool ComplexSec(const Interpreter& st, Complex z, Complex* w, int32_t* branch);
bool ComplexCsc(const Interpreter& st, Complex z, Complex* w, int32_t* branch);
bool ComplexCot(const Interpreter& st, Complex z, Complex* w, int32_t* branch);
