// PSI(n, x): the polygamma functions psi^(n), n = 0..6, by upward shift,
// an asymptotic series with nine Bernoulli terms, and reflection for
// arguments in the left half-plane.
#pragma once

#include <cstdint>

#include "interp/complex.h"

class Interpreter;

// B_0, B_2, ..., B_28 as double values; entries 1..9 are read.
extern const long double BernoulliTable[15];
// 0!, 1!, ..., 12!.
extern const long double FactorialTable[13];

// Fills st.PolygammaCoefficients; part of the interpreter's set-up, before
// any PSI is evaluated.
void InitBernoulliTables(Interpreter& st);

// PSI with argument z and order (rounded to an integer, 0..6 or failure).
// The branch index floor(x) is written in real mode only.
bool PolygammaValue(const Interpreter& st, Complex z, Complex order, Complex* out, int32_t* branch);
bool RealPolygamma(const Interpreter& st, long double x, long double* out, long double order, int32_t* branch);
// psi^(n)(x) for x > 1e-16, n in 0..6.
long double RealPolygammaSeries(const Interpreter& st, long double x, int n);
// psi^(n)(z) for Re z > 0, n in 0..6, in complex arithmetic. False when a
// shift term leaves the complex range (|1/z|^(n+1) n! beyond e^42), so that
// the value would be out of range.
bool ComplexPolygammaSeries(const Interpreter& st, Complex z, int n, Complex* out);
