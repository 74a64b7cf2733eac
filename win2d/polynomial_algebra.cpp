/*
 * Inverts a square matrix by running one elimination step per column on a private copy, while the
 * identity turns into the inverse beside it. Separately, it walks an expression tree and replaces
 * coefficient placeholders by numbers.
 */
#include "win2d/polynomial_algebra.h"

#include <cmath>
#include <vector>

#include "interp/expr_node.h"
#include "items/plot_win.h"

namespace {

constexpr long double kPivotFloor = 1e-16L;
constexpr int kSingular = 14;

}  // namespace

bool GaussJordanColumn(long double* w, long double* inv, int n, int col, long double* det) {
  int r = col;
  while (r < n && !(std::fabs(w[r * n + col]) > kPivotFloor)) ++r;
  if (r >= n) return false;
  if (r > col) {
    *det = -*det;
    for (int j = 0; j < n; ++j) {
      std::swap(w[r * n + j], w[col * n + j]);
      std::swap(inv[r * n + j], inv[col * n + j]);
    }
  }
  const long double p = w[col * n + col];
  *det *= p;
  // Entries left of col are already 0 in this row of w, but inv can be filled anywhere, so its
  // whole row is divided.
  for (int j = col + 1; j < n; ++j) w[col * n + j] /= p;
  for (int j = 0; j < n; ++j) inv[col * n + j] /= p;
  w[col * n + col] = 1;
  for (int i = 0; i < n; ++i) {
    if (i == col) continue;
    const long double m = w[i * n + col];
    for (int j = col + 1; j < n; ++j) w[i * n + j] -= m * w[col * n + j];
    for (int j = 0; j < n; ++j) inv[i * n + j] -= m * inv[col * n + j];
    w[i * n + col] = 0;
  }
  return true;
}

int InvertMatrix(const long double* a, long double* inv, int n, long double* det) {
  *det = 1;
  const size_t size = n > 0 ? static_cast<size_t>(n) * static_cast<size_t>(n) : 0;
  std::vector<long double> w(a, a + size);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) inv[i * n + j] = i == j ? 1 : 0;
  // For the rows 0 2 and 4 0, column 0 exchanges the rows and takes pivot 4, then column 1 takes
  // pivot 2: det goes 1, -1, -4, -8.
  for (int col = 0; col < n; ++col) {
    if (!GaussJordanColumn(w.data(), inv, n, col, det)) {
      *det = 0;  // +0: all ten bytes zero
      return kSingular;
    }
  }
  return 0;
}

void SubstitutePolyCoefficients(TPlotWin& window, ExprNode* tree) {
  if (!tree) return;
  SubstitutePolyCoefficients(window, tree->child[0]);
  if (tree->code >= NodeCode::CoefficientFirst && tree->code <= NodeCode::CoefficientLast) {
    NoteTreeChange();
    // The node keeps no trace of its coefficient number, so later coefficients need a tree that
    // still has its placeholders.
    tree->value = Complex(window.Interp.CoefficientTable[tree->code - NodeCode::CoefficientFirst], 0);
    tree->code = NodeCode::Number;
  }
  SubstitutePolyCoefficients(window, tree->child[1]);
}
