// AGM(a, b), the complete elliptic integral of the first kind EIF(m) = K(m)
// through it, and EIS, whose evaluation always fails. Real parts only.
#pragma once

#include "interp/complex.h"

class Interpreter;

// Arithmetic-geometric mean of a, b >= 0, iterated until |a - b| <= tol or
// until the pair stops changing.
bool AgmValue(const Interpreter& st, Complex a, Complex b, Complex* out, long double tol);
// K(m) = pi / (2 AGM(1, sqrt(1 - m))) for 0 <= m <= 1.
bool EifValue(const Interpreter& st, Complex m, Complex* out, long double tol);
// Always false; nothing is written.
bool EisValue(const Interpreter& st, Complex x, Complex* out, long double tol);
