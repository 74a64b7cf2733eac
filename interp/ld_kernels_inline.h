// The bodies of the extended kernels (see ld_kernels.h), for the callers
// that hold the argument in a register: the flat programs call them inline,
// so that a value just computed is not stored for the call and loaded back.
// KernelSin and the others are these same bodies.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "interp/ld_kernels.h"
#include "interp/ld_kernel_tables.inc"

namespace ldkernels {

inline bool useLibrary = false;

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



[[gnu::always_inline]] inline long double KernelSinBody(long double x) {
  if (!InTrigKernelRange(x)) return std::sin(x);
  if (std::fabs(x) < kTiny) return x;
  const Reduced r = ReduceByHalfPi(x);
  const long double v = (r.quadrant & 1) ? CosOfReduced(r.hi, r.lo) : SinOfReduced(r.hi, r.lo);
  return (r.quadrant & 2) ? -v : v;
}

[[gnu::always_inline]] inline long double KernelCosBody(long double x) {
  if (!InTrigKernelRange(x)) return std::cos(x);
  if (std::fabs(x) < kTiny) return 1.0L;
  const Reduced r = ReduceByHalfPi(x);
  const long double v = (r.quadrant & 1) ? SinOfReduced(r.hi, r.lo) : CosOfReduced(r.hi, r.lo);
  return ((r.quadrant + 1) & 2) ? -v : v;
}

[[gnu::always_inline]] inline long double KernelExpBody(long double x) {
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

}  // namespace ldkernels
