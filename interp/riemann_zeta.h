// The Riemann zeta function of a real argument, to extended precision.
#pragma once

#include "interp/complex.h"

class Interpreter;

// out = zeta(x.re) + 0i. Fails at the pole (|1 - x| <= 1e-16), for an
// argument that is not a number or is -infinity, where |zeta| would exceed
// e^5000, and in complex arithmetic for a non-real argument (|im| >= 1e-16).
bool ZetaValue(const Interpreter& st, Complex x, Complex* out);

// zeta(s) for a real s away from 1; no guards beyond those of the
// arithmetic (the pole gives infinity, overflow gives infinity).
long double RiemannZeta(long double s);
