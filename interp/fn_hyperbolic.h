// SINH, COSH, TANH, SECH, COTH and CSCH. Real mode uses the library's
// extended functions on re(z) with limit values beyond |x| = 5000; COTH and
// CSCH report the side of their pole at 0 as the branch index. Complex mode
// builds them from the guarded exponential and quotient.
#pragma once

#include <cstdint>

#include "interp/complex.h"

class Interpreter;

bool ComplexSinh(const Interpreter& st, Complex z, Complex* w);
bool ComplexCosh(const Interpreter& st, Complex z, Complex* w);
bool ComplexTanh(const Interpreter& st, Complex z, Complex* w);
bool ComplexSech(const Interpreter& st, Complex z, Complex* w);
bool ComplexCoth(const Interpreter& st, Complex z, Complex* w, int32_t* branch);
bool ComplexCsch(const Interpreter& st, Complex z, Complex* w, int32_t* branch);
