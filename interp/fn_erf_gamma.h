// ERF, GAUSS and GAMMA (the factorial reaches GAMMA as GAMMA(1 + x)). ERF and
// GAUSS are real in both modes; GAMMA is real in real mode, where its branch
// index is floor(x) so that a plot breaks at the poles, and complex with
// complex arithmetic on.
#pragma once

#include <cstdint>

#include "interp/complex.h"

class Interpreter;

// erf(k/100), k = 0..640, as double values.
extern const long double ErfTable[641];
// T1..T5 of the continued-fraction correction of GammaReal.
extern const long double GammaFractionCoefficients[5];

// Table value plus a 20-step Simpson integral of the remainder. Never fails.
bool ErfValue(const Interpreter& st, Complex x, Complex* out);
// The standard normal density; 0 beyond |x| = 10. Never fails.
bool GaussValue(const Interpreter& st, Complex x, Complex* out);
bool GammaValue(const Interpreter& st, Complex z, Complex* out, int32_t* branch);
// Stirling-type formula at x + 5.5 with a continued-fraction correction and
// reflection for x < 0; fails at the poles and where e^(y ln y - y) passes
// e^5000.
bool GammaReal(const Interpreter& st, long double x, long double* out, int32_t* branch);
// GammaReal(x + 1) for |x| <= 32767.
bool RealFactorial(const Interpreter& st, long double x, long double* out, int32_t* branch);
