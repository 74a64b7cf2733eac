/*
 * Solves w e^w = x for w on two real branches. The rounded k selects the branch, a range check
 * rejects x below -1/e, and a start value from a series or from logarithms is refined by Halley
 * steps. Close to the branch point, where w + 1 nears 0 and those steps would divide by it, a
 * series value is returned directly. The derivative takes a w its caller has already computed.
 */
#include "interp/fn_lambert.h"

#include <cmath>

#include "interp/fn_support.h"
#include "shell/constants.h"
#include "shell/helpers.h"

namespace {

constexpr long double kOneThird = 1.0 / 3.0;        // stored with double precision
constexpr long double kElevenSeventyTwo = 11.0 / 72.0;

// The first four terms of the branch-point series in p = +-sqrt(2 (e x + 1)).
long double SeriesStart(long double p) { return ((kElevenSeventyTwo * p - kOneThird) * p + 1) * p - 1; }

// At most ten Halley steps on w e^w = x from w.
bool Halley(long double x, long double w, long double* out) {
  for (int step = 0; step < 10; ++step) {
    const long double e = std::exp(w);
    const long double f = w * e - x;
    const long double delta = f / (e * (w + 1) - (w + 2) * f / (2 * (w + 1)));
    w -= delta;
    // The added 1 makes the test absolute near w = 0 and relative for large w.
    if (std::fabs(delta) < kZeroTolerance * (std::fabs(w) + 1)) {
      *out = w;
      return true;
    }
  }
  *out = w;
  return false;
}

}  // namespace

bool LambValue(const Interpreter& st, Complex x, Complex k, Complex* out) {
  *out = Complex();
  if (IsComplexMode(st) && !(std::fabs(x.im) < kZeroTolerance && std::fabs(k.im) < kZeroTolerance)) {
    return false;
  }
  return LambertW(st, x.re, &out->re, k.re);
}

bool LambertW(const Interpreter& st, long double x, long double* out, long double k) {
  const int32_t b = RoundToInt(k);
  if (b == -1) return LambertWLower(st, x, out);
  *out = 0.0L;
  if (b != 0) return false;
  // W_0(x) = x - x^2 + ..., so 0 is the answer here and not a failure.
  if (std::fabs(x) < kZeroTolerance) return true;
  if (!(x + InvE >= 0) || x > Exp42) return false;
  const long double t = x + InvE;
  if (t < kZeroTolerance) {
    // At s = 0 this gives exactly -1, the value at the branch point.
    const long double s = std::sqrt(t);
    *out = -1 + 2.33164398159712416L * s - 1.81218788563936339L * t + 1.93663111449235981L * s * t -
           2.35355120188161449L * t * t + 3.06685890105063175L * s * t * t - 4.17533560025817696L * t * t * t +
           5.85802372987477415L * s * t * t * t - 8.40103221752397822L * t * t * t * t;
    return true;
  }
  long double w;
  if (x < 1) {
    // x = -0.3 gives p = 0.607 and a start of -0.481, near the solution -0.489.
    w = SeriesStart(std::sqrt(2 * (EulerE * x + 1)));
  } else {
    w = std::log(x);
    // Waiting for x > 3 keeps w above 1 before its logarithm is taken; at x = 1, w is 0 and has
    // none.
    if (x > 3) w -= std::log(w);
  }
  return Halley(x, w, out);
}

bool LambertWLower(const Interpreter&, long double x, long double* out) {
  *out = 0.0L;
  if (!(x + InvE >= 0) || x > -kZeroTolerance) return false;
  long double w;
  if (x < -kJumpTolerance) {
    // The negative root selects the lower branch: the series begins -1 + p, so w starts below -1.
    const long double p = -std::sqrt(2 * (EulerE * x + 1));
    w = SeriesStart(p);
    // The first dropped term is of order p^4, below 1e-16 here, so the series needs no refinement.
    if (std::fabs(p) < 1e-4) {
      *out = w;
      return true;
    }
  } else {
    const long double l1 = std::log(-x);
    const long double l2 = std::log(-l1);
    w = l1 - l2 + l2 / l1;
  }
  return Halley(x, w, out);
}

bool LambertWDerivative(const Interpreter&, long double x, long double w, long double* out, long double k) {
  const int32_t b = RoundToInt(k);
  *out = 1.0L;
  if (b < -1 || b > 0) return false;
  if (b == 0) {
    if (w + 1 < kJumpTolerance) return false;
    // W_0 has slope 1 at x = 0, where the quotient below would be 0 / 0, so the preset 1 stands.
    // The lower branch has no finite slope there and fails instead.
    if (std::fabs(x) < kJumpTolerance) return true;
  } else {
    if (w + 1 > kZeroTolerance) return false;
    if (x > -kJumpTolerance) return false;
  }
  *out = w / ((w + 1) * x);
  return true;
}
