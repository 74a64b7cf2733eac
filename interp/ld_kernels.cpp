#include "interp/ld_kernels.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "interp/ld_kernel_tables.inc"

namespace {

bool useLibrary = false;

// Below this a sine is its argument and a cosine 1 to the last bit.
constexpr long double kTiny = 0x1p-32L;
// Arguments up to here need no reduction (any value up to pi/4 would do).
constexpr double kNoReduction = 0x1.92p-1;

// r = x - k pi/2 as hi + lo.
struct Reduced {
  long double hi, lo;
  int quadrant;
};

// k = q rounded to an integer, as an extended value and as an integer
// (|q| < 2^62). Adding 1.5 2^63 leaves no fraction bits in the sum.
[[gnu::always_inline]] inline long double RoundedQuotient(long double q, int64_t* k) {
  constexpr long double kShifter = 0x1.8p63L;
  const long double kf = (q + kShifter) - kShifter;
  asm("fistpll %0" : "=m"(*k) : "t"(kf) : "st");  // exact: kf is an integer
  return kf;
}

[[gnu::always_inline]] inline Reduced ReduceByHalfPi(long double x) {
  if (std::fabs(x) <= kNoReduction) return {x, 0.0L, 0};
  int64_t ki;
  const long double k = RoundedQuotient(x * kTwoOverPi, &ki);
  const long double a = x - k * kHalfPi1;  // exact
  const long double b = k * kHalfPi2;      // exact
  const long double s = a - b;
  // Away from a multiple of pi/2 (|s| >= 2^-20 > 8 |b|) the rounding error
  // of s is exact and the rest of pi/2 a small correction; lo then need not
  // be below half a unit of hi, the polynomials take it to first order.
  if (std::fabs(s) >= 0x1p-20) return {s, ((a - s) - b) - k * kHalfPi34, static_cast<int>(ki & 3)};
  // Near one the reduction cancels up to about 64 further bits: every part
  // of pi/2 is taken with the rounding errors carried.
  const long double bv = s - a;
  const long double e1 = (a - (s - bv)) - (b + bv);
  const long double c = k * kHalfPi3;  // exact
  const long double s2 = s - c;
  const long double cv = s2 - s;
  const long double e2 = (s - (s2 - cv)) - (c + cv);
  const long double lo = (e1 + e2) - k * kHalfPi4;
  const long double hi = s2 + lo;
  return {hi, lo - (hi - s2), static_cast<int>(ki & 3)};
}

// The polynomials' high-order tails are small enough for double arithmetic,
// which also keeps the x87 unit's eight registers from spilling (an
// extended spill is a slow store and load).

// sin(hi + lo) for |hi| <= pi/4 and |lo| <= 2^-60.
[[gnu::always_inline]] inline long double SinOfReduced(long double hi, long double lo) {
  const long double t = hi * hi;
  const double td = static_cast<double>(t);
  const double t2 = td * td;
  const double tail = (t2 * t2) * ((kSin4 + td * kSin5) + t2 * (kSin6 + td * kSin7));  // below 2^-28 of p
  const long double p = kSin0 + t * (kSin1 + t * (kSin2 + t * kSin3)) + tail;
  return hi + ((hi * t) * p + lo * (1.0L - 0.5L * t));
}

// cos(hi + lo) likewise; 1 - t/2 is carried with its rounding error.
[[gnu::always_inline]] inline long double CosOfReduced(long double hi, long double lo) {
  const long double t = hi * hi;
  const double td = static_cast<double>(t);
  const double t2 = td * td;
  const double tail = (t2 * t2) * ((kCos4 + td * kCos5) + t2 * (kCos6 + td * kCos7));  // below 2^-26 of q
  const long double q = kCos0 + t * (kCos1 + t * (kCos2 + t * kCos3)) + tail;
  const long double half = 0.5L * t;
  const long double w = 1.0L - half;
  return w + (((1.0L - w) - half) + ((t * t) * q - hi * lo));
}

inline bool InTrigKernelRange(long double x) { return !useLibrary && std::fabs(x) <= kKernelTrigBound; }

// 2^m as a double factor, |m| <= 1022.
inline double PowerOfTwo(int64_t m) {
  const uint64_t bits = static_cast<uint64_t>(m + 1023) << 52;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

void SetKernelsUseLibrary(bool library) { useLibrary = library; }

long double KernelSin(const long double& x) {
  if (!InTrigKernelRange(x)) return std::sin(x);
  if (std::fabs(x) < kTiny) return x;
  const Reduced r = ReduceByHalfPi(x);
  const long double v = (r.quadrant & 1) ? CosOfReduced(r.hi, r.lo) : SinOfReduced(r.hi, r.lo);
  return (r.quadrant & 2) ? -v : v;
}

long double KernelCos(const long double& x) {
  if (!InTrigKernelRange(x)) return std::cos(x);
  if (std::fabs(x) < kTiny) return 1.0L;
  const Reduced r = ReduceByHalfPi(x);
  const long double v = (r.quadrant & 1) ? SinOfReduced(r.hi, r.lo) : CosOfReduced(r.hi, r.lo);
  return ((r.quadrant + 1) & 2) ? -v : v;
}

void KernelSinCos(long double x, long double* sine, long double* cosine) {
  if (!InTrigKernelRange(x)) {
    *sine = std::sin(x);
    *cosine = std::cos(x);
    return;
  }
  if (std::fabs(x) < kTiny) {
    *sine = x;
    *cosine = 1.0L;
    return;
  }
  const Reduced r = ReduceByHalfPi(x);
  const long double s = SinOfReduced(r.hi, r.lo);
  const long double c = CosOfReduced(r.hi, r.lo);
  switch (r.quadrant) {
    case 0: *sine = s, *cosine = c; break;
    case 1: *sine = c, *cosine = -s; break;
    case 2: *sine = -s, *cosine = -c; break;
    default: *sine = -c, *cosine = s; break;
  }
}

long double KernelExp(const long double& x) {
  if (useLibrary || !(std::fabs(x) <= kKernelExpBound)) return std::exp(x);
  // x = (64 m + j) ln2/64 + r, |r| <= ln2/128 (a little more when the
  // quotient rounds the other way).
  int64_t n;
  const long double k = RoundedQuotient(x * kSixtyFourOverLn2, &n);
  const long double r = (x - k * kLn2By64Hi) - k * kLn2By64Lo;
  const ExpTableEntry& e = kExpTable[n & 63];
  const int64_t m = n >> 6;
  // e^r - 1 - r is below 2^-16 of e^r - 1: double arithmetic suffices.
  const double rd = static_cast<double>(r);
  const double r2 = rd * rd;
  const double rest = r2 * ((static_cast<double>(kExp0) + rd * kExp1) + r2 * (kExp2 + rd * kExp3)) +
                      (r2 * r2) * (r2 * (kExp4 + rd * kExp5));
  const long double p = r + rest;
  const long double v = e.hi + (e.hi * p + e.lo);
  if (m >= -1022 && m <= 1022) return v * PowerOfTwo(m);
  return std::ldexp(v, static_cast<int>(m));
}

long double KernelLn(const long double& x) {
  uint64_t mantissa;
  uint16_t signExponent;
  std::memcpy(&mantissa, &x, sizeof mantissa);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signExponent);
  // Positive normal values only.
  if (useLibrary || signExponent == 0 || signExponent >= 0x7FFF || !(mantissa >> 63)) return std::log(x);
  // x = 2^e m2, 1 <= m2 < 2; F = 1 + j/128 is m2 to the nearest 1/128.
  const int e = static_cast<int>(signExponent) - 16383;
  const LogTableEntry& t = kLogTable[((mantissa >> 55) - 255) >> 1];
  // r = m2 c - 1, exactly, as rh + rl: each half of the mantissa times the
  // 24-bit c is exact, and so is the subtraction of 1.
  const long double a = static_cast<long double>(static_cast<int64_t>(mantissa >> 32)) * t.c31 - 1.0L;
  const long double b = static_cast<long double>(static_cast<int64_t>(mantissa & 0xFFFFFFFFu)) * t.c63;
  const long double rh = a + b;
  const long double bv = rh - a;
  const long double rl = (a - (rh - bv)) + (b - bv);
  // ln(1 + r) - r = -r^2/2 + r^3 P(r); the second part is below 2^-17 of
  // r, so double arithmetic suffices for it.
  const double rd = static_cast<double>(rh);
  const double rd2 = rd * rd;
  const double cubic = (rd2 * rd) * ((static_cast<double>(kLog0) + rd * kLog1) + rd2 * (kLog2 + rd * kLog3) +
                                     (rd2 * rd2) * ((kLog4 + rd * kLog5) + rd2 * kLog6));
  // ln x = E ln2 - ln c - s ln2 + ln(1 + r), summed with the rounding errors
  // of the large parts carried.
  const long double E = static_cast<long double>(e + t.shift);
  long double tail = (rl + (cubic - 0.5L * (rh * rh))) + (E * kLn2Lo + t.lo);
  const long double a1 = E * kLn2Hi;  // exact
  const long double s1 = a1 + t.hi;
  tail += t.hi - (s1 - a1);
  const long double s2 = s1 + rh;
  return s2 + (tail + (rh - (s2 - s1)));
}
