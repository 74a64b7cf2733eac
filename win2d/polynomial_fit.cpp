/*
 * Fits a polynomial through d + 1 points: powers of x, their sums, the normal matrix, its inverse,
 * then the coefficients. The window's four work arrays are overwritten by each call.
 */
#include "win2d/polynomial_fit.h"

#include "shell/ldvec.h"
#include "win2d/plot_c_win.h"
#include "win2d/polynomial_algebra.h"

namespace {

constexpr int kSingular = 14;
// The power table holds one row of 2d + 1 powers per point.
constexpr int kPowerRow = kFitSizes[3] / (kMaxPolynomialDegree + 1);

}  // namespace

int SolvePolynomialFit(TPlotCWin& window, const LdVec2* points, int d, long double* c) {
  if (d < 0 || d > kMaxPolynomialDegree) return kSingular;
  const int n = d + 1;
  long double* normal = window.FitArrays[0].get();
  long double* inverse = window.FitArrays[1].get();
  long double* sums = window.FitArrays[2].get();
  long double* powers = window.FitArrays[3].get();
  for (int i = 0; i < n; ++i) {
    long double* row = powers + i * kPowerRow;
    row[0] = 1;
    row[1] = points[i].x;
    for (int k = 2; k <= 2 * d; ++k) row[k] = row[k - 1] * points[i].x;
  }
  for (int k = 0; k <= 2 * d; ++k) {
    sums[k] = 0;
    for (int i = 0; i < n; ++i) sums[k] += powers[i * kPowerRow + k];
  }
  // Points (1, 3) and (2, 5) with d = 1 give the sums 2, 3, 5 and the matrix rows 2 3 and 3 5,
  // with determinant 1. The result is c0 = 1 and c1 = 2.
  for (int r = 0; r < n; ++r)
    for (int s = 0; s < n; ++s) normal[r * n + s] = sums[r + s];
  long double det = 0;
  if (const int code = InvertMatrix(normal, inverse, n, &det); code != 0) return code;
  // M = P A^-1 (A is symmetric), written over A.
  for (int r = 0; r < n; ++r)
    for (int s = 0; s < n; ++s) {
      long double m = 0;
      for (int k = 0; k < n; ++k) m += powers[r * kPowerRow + k] * inverse[s * n + k];
      // The normal matrix can be overwritten here because the inversion is done and nothing below
      // needs its old values.
      normal[r * n + s] = m;
    }
  for (int j = 0; j <= kMaxPolynomialDegree; ++j) {
    long double cj = 0;
    if (j < n)
      for (int r = 0; r < n; ++r) cj += normal[r * n + j] * points[r].y;
    c[j] = cj;
  }
  return 0;
}
