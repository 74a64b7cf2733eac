// Small shared pieces of the special-function library: the thresholds of the
// numeric code and helpers every function file needs.
#pragma once

#include <cmath>
#include <cstdint>

#include "interp/complex.h"
#include "interp/interpreter.h"

// The numeric code was tuned with the double values of these literals, so
// they are double constants widened, not long double literals.
inline constexpr long double kZeroTolerance = 1e-16;          // counts as zero
inline constexpr long double kZeroSquared = 1e-31;            // squared magnitude counted as zero
inline constexpr long double kJumpTolerance = 1e-13;          // integer, jump and angle tests
inline constexpr long double kExponentLimit = 5000.0;         // largest |x| for exp-based reals

inline bool IsComplexMode(const Interpreter& st) { return st.ComplexArithmetic != 0; }

inline long double OneNorm(const Complex& z) { return std::fabs(z.re) + std::fabs(z.im); }

// The branch index of a real value: truncated toward zero to 64 bits, low 32
// bits kept. Values the conversion cannot hold (NaN, beyond 2^63) give what
// the x87 conversion gives, the "integer indefinite" 0x8000000000000000,
// whose low half is 0.
inline int32_t BranchIndexOf(long double v) {
  if (!(std::fabs(v) < 9223372036854775808.0L)) return 0;
  const int64_t i = static_cast<int64_t>(v);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(i) & 0xFFFFFFFFu));
}
