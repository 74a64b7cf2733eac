// LAMB(k, x): the real branches of the Lambert W function, W_0 (W >= -1) and
// W_-1 (W <= -1), by Halley iteration from a series or logarithmic start.
#pragma once

#include "interp/complex.h"

class Interpreter;

// LAMB with argument x and branch k. In complex mode the function is still
// the real one: a non-real argument or branch fails.
bool LambValue(const Interpreter& st, Complex x, Complex k, Complex* out);
bool LambertW(const Interpreter& st, long double x, long double* out, long double k);
// The branch k = -1 on [-1/e, -1e-16].
bool LambertWLower(const Interpreter& st, long double x, long double* out);
// W'(x) = w / ((w + 1) x) on the branch k, w = W_k(x).
bool LambertWDerivative(const Interpreter& st, long double x, long double w, long double* out, long double k);
