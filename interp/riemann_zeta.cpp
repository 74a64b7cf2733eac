#include "interp/riemann_zeta.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "interp/fn_support.h"
#include "shell/constants.h"

namespace {

// Full extended pi: this function is new code aiming at 64-bit accuracy,
// not one of the routines tuned to the double value.
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kHalfLnTwoPi = 0.9189385332046727417803297364056176L;

// Euler-Maclaurin: the first N - 1 terms summed directly, then the tail
// integral and twelve Bernoulli corrections. With N = 16 the next
// correction is below 1e-25 for every s >= -0.5 and s < 40.
constexpr int kDirectTerms = 16;
constexpr long double kBernoulliOverFactorial[] = {
    8.333333333333333333333333e-2L,   -1.388888888888888888888889e-3L, 3.306878306878306878306878e-5L,
    -8.267195767195767195767196e-7L,  2.087675698786809897921009e-8L,  -5.284190138687493184847682e-10L,
    1.338253653068467883282698e-11L,  -3.389680296322582866830195e-13L, 8.586062056277844564135905e-15L,
    -2.174868698558061873041516e-16L, 5.509002828360229515202653e-18L,  -1.395446468581252334070769e-19L,
};

// From s = 40 on, 6^-s is below 1e-31: five terms are the whole sum.
constexpr long double kDirectSumFrom = 40.0L;

long double ZetaDirectSum(long double s) {
  long double sum = 0.0L;
  for (int k = 5; k >= 1; --k) sum += std::pow(static_cast<long double>(k), -s);
  return sum;
}

// sMinusOne is passed separately so that the pole term stays exact when s
// itself was rounded (s = 1 - u for a tiny u).
long double ZetaEulerMaclaurin(long double s, long double sMinusOne) {
  const long double n = kDirectTerms;
  const long double nPowMinusS = std::pow(n, -s);
  long double tail = std::pow(n, -sMinusOne) / sMinusOne + 0.5L * nPowMinusS;
  long double factor = s * nPowMinusS / n;  // s (s+1) ... (s+2j-2) N^(-s-2j+1)
  long double corrections = 0.0L;
  for (int j = 0; j < static_cast<int>(std::size(kBernoulliOverFactorial)); ++j) {
    corrections += kBernoulliOverFactorial[j] * factor;
    factor *= (s + 2 * j + 1) * (s + 2 * j + 2) / (n * n);
  }
  long double sum = corrections + tail;
  for (int k = kDirectTerms - 1; k >= 1; --k) sum += std::pow(static_cast<long double>(k), -s);
  return sum;
}

long double ZetaAboveHalf(long double s, long double sMinusOne) {
  return s >= kDirectSumFrom ? ZetaDirectSum(s) : ZetaEulerMaclaurin(s, sMinusOne);
}

// sin(pi x) with the argument reduced exactly, so that integers give 0.
long double SinPi(long double x) {
  long double r = std::fmod(x, 2.0L);
  if (r > 1.0L)
    r -= 2.0L;
  else if (r < -1.0L)
    r += 2.0L;
  if (r > 0.5L)
    r = 1.0L - r;
  else if (r < -0.5L)
    r = -1.0L - r;
  return std::sin(kPi * r);
}

// log |zeta(s)| through the functional equation, for s < 0.5; -inf at a
// trivial zero.
long double LogMagnitudeBelowHalf(long double s) {
  const long double t = 1.0L - s;
  return s * std::log(2.0L) + (s - 1.0L) * std::log(kPi) + std::log(std::fabs(SinPi(0.5L * s))) +
         std::lgamma(t) + std::log(std::fabs(ZetaAboveHalf(t, -s)));
}

}  // namespace

long double RiemannZeta(long double s) {
  if (s >= 0.5L) return ZetaAboveHalf(s, s - 1.0L);
  // zeta(s) = -1/2 - s ln(2 pi) / 2 + O(s^2): where the functional equation
  // would multiply a vanishing sine by a diverging zeta(1 - s).
  if (std::fabs(s) < 1e-30L) return -0.5L - s * kHalfLnTwoPi;
  // zeta(s) = 2^s pi^(s-1) sin(pi s / 2) gamma(1 - s) zeta(1 - s).
  const long double sine = SinPi(0.5L * s);
  if (sine == 0.0L) return 0.0L;  // the trivial zeros -2, -4, ...
  const long double t = 1.0L - s;
  const long double g = std::tgamma(t);
  const long double z = ZetaAboveHalf(t, -s);
  if (std::isinf(g)) return std::copysign(std::numeric_limits<long double>::infinity(), sine * z);
  return std::pow(2.0L, s) * std::pow(kPi, s - 1.0L) * sine * g * z;
}

bool ZetaValue(const Interpreter& st, Complex x, Complex* out) {
  *out = Complex();
  if (IsComplexMode(st) && !(std::fabs(x.im) < kZeroTolerance)) return false;
  const long double s = x.re;
  if (!(std::fabs(1.0L - s) > kZeroTolerance)) return false;  // the pole, and NaN
  if (s == -std::numeric_limits<long double>::infinity()) return false;
  // Above s = -500 the magnitude stays far below e^5000.
  if (s < -500.0L && LogMagnitudeBelowHalf(s) > kExponentLimit) return false;
  out->re = RiemannZeta(s);
  return true;
}
