#include "interp/fn_agm.h"

#include <cfloat>
#include <cmath>

#include "shell/constants.h"

namespace {

bool Agm(long double a, long double b, long double tol, long double* out) {
  long double d = std::fabs(a - b);
  *out = a;
  if (a < 0 || b < 0) return false;
  // Above about 2^20 the absolute test can lie below the spacing of the
  // numbers, and a, b may settle one unit apart: stop when a step changes
  // neither. Halving from the top of the range down to tol needs fewer than
  // 17000 steps, so the cap only guards against the unforeseen.
  for (int step = 0; d > tol && step < 20000; ++step) {
    const long double m = (a + b) / 2;
    // The product leaves the range only near its ends; then the root of each.
    const long double ab = a * b;
    const bool productExact = (ab >= LDBL_MIN && ab <= LDBL_MAX) || a == 0 || b == 0;
    const long double g = productExact ? std::sqrt(ab) : std::sqrt(a) * std::sqrt(b);
    if (m == a && g == b) break;
    a = m;
    b = g;
    d = std::fabs(a - b);
  }
  *out = (a + b) / 2;
  return true;
}

}  // namespace

bool AgmValue(const Interpreter&, Complex a, Complex b, Complex* out, long double tol) {
  return Agm(a.re, b.re, tol, &out->re);
}

bool EifValue(const Interpreter&, Complex m, Complex* out, long double tol) {
  const long double v = m.re;
  if (!(v >= 0 && v <= 1)) return false;
  long double g;
  if (!Agm(1.0L, std::sqrt(1 - v), tol, &g)) return false;
  out->re = PiD / (2 * g);
  return true;
}

bool EisValue(const Interpreter&, Complex, Complex*, long double) { return false; }
