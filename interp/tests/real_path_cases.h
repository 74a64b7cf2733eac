// The real path's test cases: points on the edges of its rules and
// formulas of its nodes, shared by the tests of the path and of the flat
// programs made for it.
#pragma once

#include <limits>

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// Both signs of zero, the plain range's edges (2^+-1000; 2^+-15 for small
// integer powers), the guards' bounds e^+-5000 and e^42, the pole
// neighbourhood 0.001 of a quotient, the zero tolerance 1e-16, the sine's
// argument limit, exponents at +-5000, exponents within 1e-9 of an integer
// and just beyond, and values beyond every range.
const long double kPoints[] = {
    0.0L, -0.0L, 1.0L, -1.0L, 0.5L, -2.5L, 3.0L, 7.0L, 1.0L / 3.0L,
    0x1p-1000L, -0x1p-1000L, 0x1.0000000000001p-1000L, 0x1.fffffffffffffp-1001L,
    0x1p1000L, 0x1.0000000000001p1000L, 0x1p-15L, 0x1p15L, 0x1.0000000000001p15L, 0x1.fffffffffffffp-16L,
    1e-4000L, 1e4000L, -1e4000L, 1e-4940L, 1e2000L, -1e-2000L,
    1e-3L, -1e-3L, 0.000999L, 0.0011L, 0x1p-9L, 0x1.fffffffffffffp-10L,
    1e-16L, 9e-17L, 5e18L, 6e18L, 4999.0L, 5000.0L, -5000.0L, -5001.0L, 1e9L, 2147483648.0L,
    1.000000000001L, -3.0000000004L, 2.0000001L, 0x1p-21L, 0.9999995L, 2147483646.5L,
    kNaN, kInf, -kInf,
};

// Formulas made of the real path's nodes, with failing operands and sign
// changes of denominators among them.
const char* const kFormulas[] = {
    "x+y", "x-y", "x*y", "x/y", "y/x", "x/(x-y)", "(x+y)/(x-y)", "x^y", "y^x", "x^1.5", "x^0.5",
    "x^2", "x^3", "x^7", "x^64", "x^65", "x^0", "x^-1", "x^-3", "power(4, x)", "power(2.5, x)",
    "sin(x)", "cos(x*y)", "exp(x)", "exp(1/x)", "ln(x)", "ln(x*y)", "sqrt(x)", "sqrt(x-y)",
    "ln(x)+y", "y-sqrt(x)", "x*ln(y)", "sin(x)/x", "3x^3-2x^2+x-5", "exp(-x^2/2)", "(x^2+1)^1.5",
    "sin(exp(cos(x)))+sqrt(1+sin(x)^2)",
};

}  // namespace
