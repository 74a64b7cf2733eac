#include "interp/wave_shapes.h"

#include <cmath>

namespace {

// u >= 0 split into its piece number k (as its halves and parity) and the
// position inside the piece. Kept in extended reals: m t reaches 2^32 for
// the largest orders, and a NaN must not reach an integer conversion.
struct Piece {
  long double half;  // k div 2
  long double odd;   // k mod 2
  long double frac;  // u - k
};

Piece PieceOf(long double u) {
  const long double k = std::floor(u);
  const long double half = std::floor(0.5L * k);
  return {half, k - 2.0L * half, u - k};
}

long double Order(int32_t n) { return n < 1 ? 1.0L : static_cast<long double>(n); }

}  // namespace

bool RampStaircase(long double t, int32_t n, long double* value) {
  const long double nn = Order(n);
  if (t < 0.0L) {
    *value = 0.0L;
  } else if (t > 1.0L) {
    *value = 1.0L;
  } else {
    const long double h = 1.0L / nn;
    const long double u = (2.0L * nn - 1.0L) * t;
    const long double k = std::floor(u);
    // Even pieces rise by h; odd pieces hold ((k + 1) div 2) h.
    const long double upHalf = std::floor(0.5L * (k + 1.0L));
    const long double odd = k - 2.0L * std::floor(0.5L * k);
    *value = upHalf * h + (1.0L - odd) * (u - k) * h;
  }
  return true;
}

bool PlateauStaircase(long double t, int32_t n, long double s, long double* value) {
  const long double nn = Order(n);
  const long double h = 1.0L / nn;
  if (t < 0.0L) {
    *value = s;
  } else if (t > 1.0L) {
    *value = s + 1.0L - h;
  } else {
    const Piece p = PieceOf((2.0L * nn - 1.0L) * t);
    *value = p.half * h + p.odd * p.frac * h + s;
  }
  return true;
}

bool StepStaircase(long double t, int32_t n, long double* value) {
  const long double nn = Order(n);
  if (t < 0.0L) {
    *value = 0.0L;
  } else if (t > 1.0L) {
    *value = 1.0L;
  } else {
    const long double h = 1.0L / nn;
    const Piece p = PieceOf((2.0L * nn + 1.0L) * t);
    *value = p.half * h + p.odd * p.frac * h;
  }
  return true;
}

bool WideEndStaircase(long double t, int32_t n, long double s, long double* value) {
  const long double nn = Order(n);
  const long double h = 1.0L / nn;
  const long double w = 2.0L / (2.0L * nn + 1.0L);
  if (t < w) {
    *value = s;
  } else if (t + w > 1.0L) {
    *value = s + 1.0L - h;
  } else {
    // The piece number counts from the end of the wide first plateau.
    const long double u = (2.0L * nn + 1.0L) * t;
    const long double k = std::floor(u) - 1.0L;
    const long double half = std::floor(0.5L * k);
    *value = half * h + (k - 2.0L * half) * (u - std::floor(u)) * h + s;
  }
  return true;
}

long double TrapezoidPulse(long double t, int32_t n) {
  if (t < 0.0L || t > 1.0L) return 0.0L;
  const long double m = 2.0L * Order(n) + 1.0L;
  const long double w = 1.0L / m;
  if (t < w) return m * t;
  if (t + w > 1.0L) return (1.0L - t) * m;
  return 1.0L;
}

bool WaveValue(uint16_t code, long double t, int32_t n, long double* value) {
  const long double halfStep = 0.5L / Order(n);
  switch (code) {
    case 500: return RampStaircase(t, n, value);
    case 501: return PlateauStaircase(t, n, 0.0L, value);
    case 502:
    case 503: return PlateauStaircase(t, n, halfStep, value);
    case 510: return StepStaircase(t, n, value);
    case 511: return WideEndStaircase(t, n, 0.0L, value);
    case 512:
    case 513: return WideEndStaircase(t, n, halfStep, value);
    case 520: *value = TrapezoidPulse(t, n); return true;
    default: return false;
  }
}
