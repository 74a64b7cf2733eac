/*
 * Evaluates the polygamma functions in three stages. An argument left of 0 is reflected to 1 - x,
 * a small one is moved right by whole steps while the skipped terms are summed, and an asymptotic
 * series in 1/x finishes the work. The series reads coefficients that InitBernoulliTables stores
 * in the interpreter, so that call must come first. Real and complex versions run side by side
 * with the same formulas, and a change to one usually belongs in the other.
 */
#include "interp/fn_polygamma.h"

#include <cmath>

#include "interp/fn_power_log.h"
#include "interp/fn_support.h"
#include "interp/fn_trig.h"
#include "interp/interpreter.h"
#include "shell/constants.h"
#include "shell/helpers.h"

const long double BernoulliTable[15] = {
    1.0,
    1.0 / 6,
    -1.0 / 30,
    1.0 / 42,
    -1.0 / 30,
    5.0 / 66,
    -691.0 / 2730,
    7.0 / 6,
    -3617.0 / 510,
    43867.0 / 798,
    -174611.0 / 330,
    854513.0 / 138,
    -236364091.0 / 2730,
    8553103.0 / 6,
    -23749461029.0 / 870,
};

const long double FactorialTable[13] = {
    1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600,
};

// Row n holds B_2k (2k + n - 1)! / (2k)!, the factor of 1/x^(2k) once 1/x^n is taken out. For n =
// 0 this shrinks to B_2k / (2k); for n = 3, k = 1 the product is 3 * 4, giving 12 / 6 = 2.
void InitBernoulliTables(Interpreter& st) {
  for (int n = 0; n <= 6; ++n) {
    long double* t = st.PolygammaCoefficients[n];
    // Entry 0 has no Bernoulli term; as 0 it lets the series loops run down to k = 0, with the
    // index matching the power of 1/x^2.
    t[0] = 0.0L;
    for (int k = 1; k <= 9; ++k) {
      const long double b = BernoulliTable[k];
      if (n == 0) {
        t[k] = b / (2 * k);
      } else {
        long double v = b;
        for (int j = 1; j <= n - 1; ++j) v *= 2 * k + j;
        t[k] = v;
      }
    }
  }
}

namespace {

inline Complex Mul(Complex a, Complex b) {
  return Complex(a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im);
}
inline Complex Scale(long double k, Complex a) { return Complex(k * a.re, k * a.im); }

// 1/w by the true squared magnitude; Re w > 1e-16 wherever the series uses
// it, so |w|^2 > 1e-32 stays inside the extended range.
inline Complex Reciprocal(Complex w) {
  const long double d = w.re * w.re + w.im * w.im;
  return Complex(w.re / d, -w.im / d);
}

// psi^(n)(x) from psi^(n)(1 - x), c = pi / sin(pi x) and the cosines of
// pi x, 2 pi x and 4 pi x.
long double RealReflection(int n, long double p, long double c, long double c1, long double c2, long double c4) {
  // cp[k] is c^k. Each row combines p with the nth derivative of pi cot(pi x), written in powers
  // of c. Even orders subtract that derivative from p and odd orders subtract p. For n = 1, x =
  // -0.5, c is -pi and p = 0.935, so the result is 9.870 - 0.935 = 8.935.
  long double cp[8];
  cp[1] = c;
  for (int k = 2; k <= 7; ++k) cp[k] = cp[k - 1] * c;
  switch (n) {
    case 0: return p - c * c1;
    case 1: return cp[2] - p;
    case 2: return p - 2 * cp[3] * c1;
    case 3: return 2 * cp[4] * (c2 + 2) - p;
    case 4: return p - 4 * cp[5] * c1 * (c2 + 5);
    case 5: return 2 * cp[6] * (c4 + 26 * c2 + 33) - p;
    default: return p - 4 * cp[7] * c1 * (c4 + 56 * c2 + 123);
  }
}

// The same rows as RealReflection in complex arithmetic; a coefficient changed in one must be
// changed in the other.
Complex ComplexReflection(int n, Complex p, Complex c, Complex c1, Complex c2, Complex c4) {
  Complex cp[8];
  cp[1] = c;
  for (int k = 2; k <= 7; ++k) cp[k] = Mul(cp[k - 1], c);
  auto minus = [](Complex a, Complex b) { return Complex(a.re - b.re, a.im - b.im); };
  switch (n) {
    case 0: return minus(p, Mul(c, c1));
    case 1: return minus(cp[2], p);
    case 2: return minus(p, Scale(2, Mul(cp[3], c1)));
    case 3: return minus(Scale(2, Mul(cp[4], Complex(c2.re + 2, c2.im))), p);
    case 4: return minus(p, Scale(4, Mul(Mul(cp[5], c1), Complex(c2.re + 5, c2.im))));
    case 5: return minus(Scale(2, Mul(cp[6], Complex(c4.re + 26 * c2.re + 33, c4.im + 26 * c2.im))), p);
    default:
      return minus(p, Scale(4, Mul(Mul(cp[7], c1), Complex(c4.re + 56 * c2.re + 123, c4.im + 56 * c2.im))));
  }
}

}  // namespace

long double RealPolygammaSeries(const Interpreter& st, long double x, int n) {
  const long double* T = st.PolygammaCoefficients[n];
  const long double nf = FactorialTable[n];
  long double sum = 0.0L;
  // Each step right by 1 leaves behind a term n! / x^(n+1), collected here without its sign. From
  // x = 1 the loop adds ten terms and stops at 11, where the asymptotic series is accurate.
  while (x < 11) {
    const long double t = 1 / x;
    long double p;
    if (n == 0) p = t;
    else if (n == 1) p = t * t;
    else if (!RealIntegerPower(st, n + 1, t, &p)) p = 0;
    sum += nf * p;
    x += 1;
  }
  const long double t = 1 / x;
  long double a, q;
  if (n == 0) {
    a = t / 2 - std::log(x);
    q = 1;
  } else {
    if (n == 1) q = t;
    else if (n == 2) q = t * t;
    else RealIntegerPower(st, n, t, &q);
    // Times q = 1/x^n this yields the two leading terms, (n-1)! / x^n and n! / (2 x^(n+1)). Order
    // 0 has a logarithm in place of the first and so needs its own case.
    a = nf * t / 2 + FactorialTable[n - 1];
  }
  const long double t2 = t * t;
  long double s = T[9];
  // Horner's rule in 1/x^2, starting from the smallest term.
  for (int k = 8; k >= 0; --k) s = T[k] + t2 * s;
  const long double r = (a + s) * q + sum;
  // The sums above are built for odd orders; even orders have the opposite sign throughout, so one
  // negation covers both the shift terms and the series.
  return n % 2 == 0 ? -r : r;
}

bool ComplexPolygammaSeries(const Interpreter& st, Complex z, int n, Complex* out) {
  const long double* T = st.PolygammaCoefficients[n];
  const long double nf = FactorialTable[n];
  bool inRange = true;
  Complex sum;
  // Only the real part moves; the imaginary part stays as given, and a z with a large one still
  // takes every step up to Re z = 10.
  while (z.re < 10) {
    const Complex t = Reciprocal(z);
    Complex p;
    if (n == 0) p = t;
    else if (n == 1) p = Mul(t, t);
    else if (!ComplexIntegerPower(st, n + 1, t, &p)) {
      // The loop carries on with this term as 0, so a value is still written, but inRange makes
      // the call return false and the caller discards it.
      p = Complex();
      inRange = false;
    }
    sum = Complex(sum.re + nf * p.re, sum.im + nf * p.im);
    z.re += 1;
  }
  const Complex t = Reciprocal(z);
  Complex a, q(1.0L, 0.0L);
  if (n == 0) {
    Complex l;
    // The result needs no check: after the shift Re z is at least 10, so |z|^2 is at least 100,
    // far above the size ComplexLn refuses in complex mode.
    ComplexLn(st, z, &l);
    a = Complex(t.re / 2 - l.re, t.im / 2 - l.im);
  } else {
    if (n == 1) q = t;
    else if (n == 2) q = Mul(t, t);
    else ComplexIntegerPower(st, n, t, &q);
    a = Complex(nf * t.re / 2 + FactorialTable[n - 1], nf * t.im / 2);
  }
  const Complex t2 = Mul(t, t);
  Complex s(T[9], 0.0L);
  for (int k = 8; k >= 0; --k) {
    s = Mul(t2, s);
    s.re += T[k];
  }
  Complex r = Mul(Complex(a.re + s.re, a.im + s.im), q);
  r = Complex(r.re + sum.re, r.im + sum.im);
  *out = n % 2 == 0 ? Complex(-r.re, -r.im) : r;
  return inRange;
}

// The branch index is written before any check, so a caller gets it even when the order or the
// argument is refused, while out is then 0.
bool RealPolygamma(const Interpreter& st, long double x, long double* out, long double order, int32_t* branch) {
  *branch = BranchIndexOf(std::floor(x));
  *out = 0.0L;
  const int32_t n = RoundToInt(order);
  if (n < 0 || n > 6) return false;
  if (x < 0) {
    const long double w = PiD * x;
    const long double s = std::sin(w);
    // The sine vanishes at the negative integers, which are the poles; testing it first also
    // protects the division PiD / s.
    if (std::fabs(s) < kZeroTolerance) return false;
    // Since x < 0, the reflected argument exceeds 1, so the series never meets its own pole at 0.
    // For x = -0.5 it is evaluated at 1.5.
    const long double p = RealPolygammaSeries(st, 1 - x, n);
    *out = RealReflection(n, p, PiD / s, std::cos(w), std::cos(2 * w), std::cos(4 * w));
    return true;
  }
  if (!(x > kZeroTolerance)) return false;
  *out = RealPolygammaSeries(st, x, n);
  return true;
}

bool PolygammaValue(const Interpreter& st, Complex z, Complex order, Complex* out, int32_t* branch) {
  if (!IsComplexMode(st)) {
    *out = Complex();
    return RealPolygamma(st, z.re, &out->re, order.re, branch);
  }
  *out = Complex();
  const int32_t n = RoundToInt(order.re);
  if (n < 0 || n > 6) return false;
  if (z.re >= 0) {
    // Reciprocal relies on a real part above this bound, so the thin strip beside the imaginary
    // axis is refused whatever Im z is.
    if (z.re <= kZeroTolerance) return false;
    Complex v;
    if (!ComplexPolygammaSeries(st, z, n, &v)) return false;
    *out = v;
    return true;
  }
  const Complex w(PiD * z.re, PiD * z.im);
  int32_t unused = 0;
  Complex csc, c1, c2, c4;
  // The cosecant comes first in the reflection as well: it fails near the poles, and multiplied by
  // pi it becomes the c of the rows.
  const bool cscOk = ComplexCsc(st, w, &csc, &unused);
  const bool cosOk = ComplexCos(st, w, &c1);
  if (!cscOk || !cosOk) return false;
  // Only the orders whose row holds them need cos(2 pi z) (3 and up) and
  // cos(4 pi z) (5 and up); for a large imaginary part these fail.
  if (n >= 3 && !ComplexCos(st, Scale(2, w), &c2)) return false;
  if (n >= 5 && !ComplexCos(st, Scale(4, w), &c4)) return false;
  Complex p;
  if (!ComplexPolygammaSeries(st, Complex(1 - z.re, -z.im), n, &p)) return false;
  *out = ComplexReflection(n, p, Scale(PiD, csc), c1, c2, c4);
  return true;
}
