// Powers, roots and logarithms: the '^' operator, POWER (also with a MOD
// second argument), ROOT, SQRT, LN and LOG. Real mode works on real parts;
// complex mode gives principal values with the cut on the negative real axis
// (the value from above the cut).
#pragma once

#include <cstdint>

#include "interp/complex.h"

class Interpreter;
struct ExprNode;

// z^w. An integer exponent goes to ComplexIntegerPower in both modes; real
// mode otherwise uses RealPowerByLogs, complex mode exp(w ln z).
bool ComplexPower(const Interpreter& st, Complex z, Complex w, Complex* out);
// x^y = e^(y ln x) for x >= 0, with ln x taken as -5000 below 1e-16.
bool RealPowerByLogs(const Interpreter& st, long double x, long double y, long double* out);
// x^n by squaring; the real multiplications clamp at e^5000.
bool RealIntegerPower(const Interpreter& st, int32_t n, long double x, long double* out);
// z^n by squaring with the guarded operations of the mode (real mode: the
// real reciprocal and products on the real part).
bool ComplexIntegerPower(const Interpreter& st, int32_t n, Complex z, Complex* out);
// POWER(n, MOD(a, m)): a^n reduced by m after every product, the remainder
// taking the sign of the product. a and m must be real integers, m >= 2.
bool ModularPower(const Interpreter& st, int32_t n, Complex a, Complex m, Complex* out);
// The same with a and m read from the evaluated MOD node's two children.
bool ModularPower(const Interpreter& st, int32_t n, const ExprNode& modNode, Complex* out);
// ROOT(n, z): the real n-th root (odd n keeps the sign) or the principal
// complex one.
bool ComplexRoot(const Interpreter& st, int32_t n, Complex z, Complex* out);
bool ComplexSqrt(const Interpreter& st, Complex z, Complex* out);
bool ComplexLn(const Interpreter& st, Complex z, Complex* out);
bool ComplexLog(const Interpreter& st, Complex z, Complex* out);
