// The interpreter's value: a complex number of two extended reals, real part
// first, laid out like LdVec2 so geometry and evaluation share points.
#pragma once

#include "shell/ldvec.h"

struct Complex {
  long double re = 0.0L;
  long double im = 0.0L;

  constexpr Complex() = default;
  constexpr Complex(long double r, long double i = 0.0L) : re(r), im(i) {}
  constexpr explicit Complex(const LdVec2& v) : re(v.x), im(v.y) {}
  constexpr LdVec2 AsVec2() const { return {re, im}; }
  friend constexpr bool operator==(const Complex&, const Complex&) = default;
};

static_assert(sizeof(Complex) == sizeof(LdVec2));
