// The algebra behind the polynomial items: a square matrix inverted by
// Gauss-Jordan elimination with its determinant (the least-squares fit
// through the item's points), and the coefficient placeholders of a
// polynomial's tree turned into constants with the fitted values.
#pragma once

class TPlotWin;
struct ExprNode;

// One elimination step on column col of the n x n row-major work matrix w,
// applied to inv alongside; det is multiplied by the pivot and negated by
// a row exchange. The pivot is the first row from col on whose entry
// exceeds 1e-16 in size (no search for the largest). False when there is
// none; w, inv and det are then as before this step.
bool GaussJordanColumn(long double* w, long double* inv, int n, int col, long double* det);

// inv := the inverse of the n x n matrix a, det := its determinant; 0.
// A singular matrix gives 14 with all ten bytes of det zero (inv then
// holds partial results). a is never changed.
int InvertMatrix(const long double* a, long double* inv, int n, long double* det);

// Every node of codes 12..20 (coefficient k = code - 12) becomes a
// constant holding the window's current coefficient k. Visits the first
// child, the node, then the second child; the third and fourth are left.
void SubstitutePolyCoefficients(TPlotWin& window, ExprNode* tree);
