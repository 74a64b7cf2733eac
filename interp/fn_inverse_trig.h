// ARCSIN, ARCCOS, ARCTAN, ARCCOT and ARGSINH, ARGCOSH, ARGTANH, ARGCOTH. Real
// mode uses the library on re(z) and refuses arguments outside the real
// domain; complex mode uses the logarithmic forms built from the guarded
// operations, ComplexSqrt and ComplexLn, whose cuts decide theirs.
#pragma once

#include "interp/complex.h"

class Interpreter;

bool ComplexArcsin(const Interpreter& st, Complex z, Complex* w);
bool ComplexArccos(const Interpreter& st, Complex z, Complex* w);
bool ComplexArctan(const Interpreter& st, Complex z, Complex* w);
// pi/2 - arctan z, with the double-precision pi/2.
bool ComplexArccot(const Interpreter& st, Complex z, Complex* w);
bool ComplexArgsinh(const Interpreter& st, Complex z, Complex* w);
// The principal value, real part >= 0, in both modes.
bool ComplexArgcosh(const Interpreter& st, Complex z, Complex* w);
bool ComplexArgtanh(const Interpreter& st, Complex z, Complex* w);
// 0.5 (ln(z + 1) - ln(z - 1)), cut on [-1, 1]; fails within about 1e-8 of +-1.
bool ComplexArgcoth(const Interpreter& st, Complex z, Complex* w);
