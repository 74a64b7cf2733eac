/*
 * Evaluates real functions without touching interpreter state; only the binomial loops and can
 * fail, the others being one comparison or a squared length with an angle.
 */
#include "interp/fn_binom_minmax.h"

#include <cmath>

#include "interp/fn_support.h"
#include "shell/constants.h"
#include "shell/polar_angle.h"

bool BinomValue(const Interpreter&, Complex n, int32_t r, Complex* out) {
  long double v = 1.0L;
  for (int32_t i = 0; i < r; ++i) {
    // Divisors run from r down to 1, so partial values may be fractional: n = 5, r = 2 gives 2.5,
    // then 10.
    v = v * (n.re - i) / static_cast<long double>(r - i);
    if (v > Exp42) {
      out->re = v;
      return false;
    }
    if (v == 0.0L) break;  // stays 0: spares up to two billion idle steps
  }
  out->re = v;
  return true;
}

long double LargerOf(const Interpreter&, long double a, long double b) { return b > a ? b : a; }

long double SmallerOf(const Interpreter&, long double a, long double b) { return (a < b) ? a : b; }

bool CartesianToPolar(const Interpreter&, LdVec2 point, LdVec2* out) {
  const long double s = point.x * point.x + point.y * point.y;
  const long double r = s < kZeroSquared ? 0.0L : std::sqrt(s);
  *out = LdVec2(r, PolarAngle(point));
  return true;
}
