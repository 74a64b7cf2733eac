/*
 * Rounds or splits a real argument and reports, beside the value, an index that a caller can watch
 * for jumps. Arguments come in by value, so out may point at the caller's own operand. Among the
 * value functions only MOD can fail; StepDerivative returns false to mark a jump.
 */
#include "interp/fn_rounding.h"

#include <cmath>

#include "interp/expr_node.h"
#include "interp/fn_support.h"
#include "shell/constants.h"
#include "shell/vectors.h"

namespace {

inline void SetReal(Complex* out, long double v) { *out = Complex(v, 0.0L); }

}  // namespace

bool IntValue(const Interpreter&, Complex x, Complex* out, int32_t* branch) {
  const long double whole = std::floor(std::fabs(x.re));
  // The magnitude is rounded and the sign restored, which cuts toward zero: -2.7 gives whole 2,
  // value -2, branch 2. The index has no sign, so -0.5 and 0.5 share branch 0.
  SetReal(out, x.re < 0 ? -whole : whole);
  *branch = BranchIndexOf(whole);
  return true;
}

bool FracValue(const Interpreter&, Complex x, Complex* out, int32_t* branch) {
  const long double whole = std::floor(std::fabs(x.re));
  SetReal(out, x.re - std::trunc(x.re));
  *branch = BranchIndexOf(whole);
  return true;
}

bool FloorValue(const Interpreter&, Complex x, Complex* out, int32_t* branch) {
  const long double f = std::floor(x.re);
  SetReal(out, f);
  *branch = BranchIndexOf(f);
  return true;
}

bool CeilValue(const Interpreter&, Complex x, Complex* out, int32_t* branch) {
  const long double c = std::ceil(x.re);
  SetReal(out, c);
  *branch = BranchIndexOf(c);
  return true;
}

bool ModValue(const Interpreter&, Complex x, Complex y, Complex* out, int32_t* branch) {
  const long double ay = std::fabs(y.re);
  // Written as a negation so that a NaN divisor fails too; branch is then left unwritten.
  if (!(ay >= ExpMinus5000)) {
    SetReal(out, 0.0L);
    return false;
  }
  // The floor makes the remainder follow |y|, not x: x = -7 with y = 3 or -3 gives q = -3 and -7 +
  // 9 = 2.
  const long double q = std::floor(x.re / ay);
  SetReal(out, x.re - ay * q);
  *branch = BranchIndexOf(q);
  return true;
}

bool SgnValue(const Interpreter& st, Complex z, Complex* out, int32_t* branch) {
  if (IsComplexMode(st)) {
    LdVec2 v = z.AsVec2();
    NormalizeVec2(v);  // leaves v unchanged when it is too short to scale
    *out = Complex(v);
    return true;
  }
  const int32_t s = z.re < 0 ? -1 : (z.re > 0 ? 1 : 0);
  SetReal(out, s);
  *branch = s;
  return true;
}

bool HvsValue(const Interpreter&, Complex x, Complex* out, int32_t* branch) {
  const int32_t h = x.re >= 0 ? 1 : 0;
  SetReal(out, h);
  *branch = h;
  return true;
}

bool StepDerivative(const Interpreter&, Complex x, uint16_t origin, Complex* out) {
  const int k = origin % 1000;
  SetReal(out, origin == NodeCode::Frac ? 1.0L : 0.0L);
  const long double a = x.re;
  const bool near0 = std::fabs(a) <= kJumpTolerance;
  const bool nearInt = std::fabs(a - std::trunc(a)) <= kJumpTolerance;
  switch (k) {
    case NodeCode::Sgn:
    case NodeCode::Hvs:
      return !near0;
    // FRAC cuts toward zero, so it runs through 0 without a jump (-0.1 and 0.1 map to themselves);
    // hence the exception for near0.
    case NodeCode::Frac:
      return !nearInt || near0;
    default:
      return !nearInt;
  }
}

void AbsAndSign(long double x, long double* a, int32_t* s) {
  *a = std::fabs(x);
  *s = x < 0 ? -1 : 1;
}
