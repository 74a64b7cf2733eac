// The per-window interpreter: variable tables, keyword table, token classes,
// user functions and the switches for complex work. Each plot window owns one.
#pragma once

#include <cstdint>

#include "interp/complex.h"

class Interpreter {
 public:
  // Evaluation in complex numbers; off means the real part alone is computed.
  uint8_t ComplexArithmetic = 0;
  // CIS, RE, IM and one-argument ARG are keywords and I is the imaginary unit.
  uint8_t ComplexSyntax = 0;
  // Coefficient tables of the polygamma function, orders 0..6.
  long double PolygammaCoefficients[7][10] = {};
};
