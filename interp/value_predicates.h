// Small tests shared by the evaluator, the special functions and the
// differentiator.
#pragma once

#include <cstdint>

#include "interp/complex.h"

class Interpreter;

// Magnitude class of |re| + |im|: 1 below e^-5000 (treated as zero), 2 below
// 1e-16 (negligible), 5 above e^5000 (beyond range), 4 above e^42 (huge),
// 3 otherwise, also for NaN.
int ClassifyMagnitude(Complex z);

// True when z lies within 1e-9 of a real integer of magnitude below
// 2147483647. *n receives RoundToInt(re) in every case.
bool IsRealInteger(Complex z, int32_t* n);

// Whether a node of this code is a constant for the derivative being built
// (by DifferentiationLetter in real mode; in complex mode X, Y and Z are the
// variables of z = x + iy and every other letter is a constant).
bool IsConstantFor(const Interpreter& st, uint16_t code);
