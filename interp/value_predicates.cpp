/*
 * Sorts numbers and node codes by fixed thresholds and the interpreter's current mode, changing no
 * interpreter state.
 */
#include "interp/value_predicates.h"

#include <cmath>

#include "interp/expr_node.h"
#include "interp/fn_support.h"
#include "interp/interpreter.h"
#include "shell/constants.h"
#include "shell/helpers.h"

int ClassifyMagnitude(Complex z) {
  const long double s = OneNorm(z);
  // The extreme limit comes before the milder one at each end, because a sum below e^-5000 is also
  // below 1e-16.
  if (s < ExpMinus5000) return 1;
  if (s < kZeroTolerance) return 2;
  if (s > ExpPlus5000) return 5;
  if (s > Exp42) return 4;
  return 3;
}

bool IsRealInteger(Complex z, int32_t* n) {
  *n = RoundToInt(z.re);
  // For example, 2.9999999995 passes as 3.
  return std::fabs(z.re) < 2147483647.0L && std::fabs(*n - z.re) < 1e-9 && std::fabs(z.im) < 1e-9;
}

bool IsConstantFor(const Interpreter& st, uint16_t code) {
  if (code == NodeCode::Number) return true;
  if (code < NodeCode::LetterA || code > NodeCode::LetterZ) return false;
  if (IsComplexMode(st)) return code < NodeCode::LetterX;
  return static_cast<int>(code) != st.DifferentiationLetter;
}
