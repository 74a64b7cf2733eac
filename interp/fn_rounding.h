// INT, FRAC, FLOOR, CEIL, MOD, SGN, HVS and the step-derivative node. Each
// piecewise function writes the number of the piece its argument fell in as
// the branch index, so that a plot breaks its stroke at a jump. All use the
// real part of their argument (SGN in complex mode excepted) and give a real
// value.
#pragma once

#include <cstdint>

#include "interp/complex.h"

class Interpreter;

bool IntValue(const Interpreter& st, Complex x, Complex* out, int32_t* branch);
bool FracValue(const Interpreter& st, Complex x, Complex* out, int32_t* branch);
bool FloorValue(const Interpreter& st, Complex x, Complex* out, int32_t* branch);
bool CeilValue(const Interpreter& st, Complex x, Complex* out, int32_t* branch);
// x - |y| floor(x / |y|); fails with 0 for |y| < e^-5000.
bool ModValue(const Interpreter& st, Complex x, Complex y, Complex* out, int32_t* branch);
// Real mode: -1, 0, +1 (also the branch index). Complex mode: z / |z|, or z
// itself when |z| is too small to scale; the branch index is not written.
bool SgnValue(const Interpreter& st, Complex z, Complex* out, int32_t* branch);
bool HvsValue(const Interpreter& st, Complex x, Complex* out, int32_t* branch);
// The derivative of a step function (origin: the code of SGN, FRAC, HVS,
// FLOOR or CEIL, counted modulo 1000): 0 (1 for the first derivative of
// FRAC), undefined at the function's jumps.
bool StepDerivative(const Interpreter& st, Complex x, uint16_t origin, Complex* out);
// a = |x|, s = -1 for x < 0, else +1.
void AbsAndSign(long double x, long double* a, int32_t* s);
