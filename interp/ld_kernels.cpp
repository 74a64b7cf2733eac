#include "interp/ld_kernels.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "interp/ld_kernels_inline.h"

using namespace ldkernels;

void SetKernelsUseLibrary(bool library) { useLibrary = library; }

long double KernelSin(const long double& x) { return KernelSinBody(x); }

long double KernelCos(const long double& x) { return KernelCosBody(x); }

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

long double KernelExp(const long double& x) { return KernelExpBody(x); }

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
