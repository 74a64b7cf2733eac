// BINOM, MAX, MIN and the polar form of a point. All real: with complex
// arithmetic on, imaginary parts are not read.
#pragma once

#include <cstdint>

#include "interp/complex.h"
#include "shell/ldvec.h"

class Interpreter;

// n (n - 1) ... (n - r + 1) / r! for any real n; 1 for r <= 0. Fails as soon
// as a partial value exceeds e^42.
bool BinomValue(const Interpreter& st, Complex n, int32_t r, Complex* out);
// b when b > a, else a (ties and unordered pairs give a).
long double LargerOf(const Interpreter& st, long double a, long double b);
// b when b <= a or the two are unordered, else a.
long double SmallerOf(const Interpreter& st, long double a, long double b);
// (r, angle) of the point; r = 0 when x^2 + y^2 < 1e-31, the angle in
// (-pi, pi]. Never fails.
bool CartesianToPolar(const Interpreter& st, LdVec2 point, LdVec2* out);
