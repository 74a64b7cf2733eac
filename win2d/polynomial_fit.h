// The polynomial through the points of a Lagrange polynomial item: power
// sums and the normal equations, solved with the window's fit work arrays.
#pragma once

class TPlotCWin;
struct LdVec2;

// The highest degree a polynomial item takes: nine points.
inline constexpr int kMaxPolynomialDegree = 8;

// c0..cd of the polynomial of degree d through the d + 1 points (entry k
// for x to the power k) and 0 for the entries above d, all nine written;
// 0. Two equal x make the normal matrix singular: 14, and c is left as it
// was. A degree outside 0..8 also gives 14 without touching anything.
int SolvePolynomialFit(TPlotCWin& window, const LdVec2* points, int d, long double* c);
