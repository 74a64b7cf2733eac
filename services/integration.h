// Numerical integration over an item's parameter: six sums over equal
// subintervals at once, composite Simpson, a nested Simpson for double
// integrals and its polar form, and the integrands of arc length, line
// integrals, flux and surface area built from an item's trees.
//
// Every routine polls the keyboard after each subinterval and returns the
// key: 83 ('S') when the user stopped it (the partial result is still
// scaled), else 0 or the code of another key, which stops nothing.
//
// A point where the integrand cannot be evaluated (a null tree, an
// evaluation that fails, a value that is not finite) is never added. A sum
// that fails only at the interval's ends takes the midpoint sum, which
// never evaluates them; a failure anywhere else leaves the result
// undefined. A count below 1 integrates nothing: undefined too.
#pragma once

struct ExprNode;
class TPlotWin;

// Variable indices of the interpreter's table.
inline constexpr int kVariableR = 18;
inline constexpr int kVariableT = 20;
inline constexpr int kVariableU = 21;
inline constexpr int kVariableX = 24;
inline constexpr int kVariableY = 25;

// The window's interval and count in the variable; the six sums, their
// defined flags and texts go into win.Integration.
int IntegrateAlongItem(TPlotWin& win, ExprNode* tree, int variable);

int SimpsonOverInterval(TPlotWin& win, ExprNode* tree, int variable, int n, long double a, long double b,
                        long double* out, bool* defined);

// Only the real part of the outer variable is set. Shows the busy caption.
int SimpsonDouble(TPlotWin& win, ExprNode* tree, int inner, int outer, int innerCount, int outerCount,
                  long double innerA, long double innerB, long double outerA, long double outerB, long double* out,
                  bool* defined);

// The integral of tree times R, dR dT.
int PolarDoubleIntegral(TPlotWin& win, ExprNode* tree, int countR, int countT, long double ra, long double rb,
                        long double ta, long double tb, long double* out, bool* defined);

// Surface area of a 301, 302 or 303 item over [a1, b1] x [a2, b2] of its
// two parameters; any other kind is undefined.
int SurfaceAreaIntegral(TPlotWin& win, int item, int count1, int count2, long double a1, long double b1,
                        long double a2, long double b2, long double* out, bool* defined);

// The arc length of a 2D or 3D curve over the window's interval: the
// Simpson sum of win.Integration.
int ArcLengthOfItem(TPlotWin& win, int item);

// Over the window's line-integral interval and count.
int LineIntegral(TPlotWin& win, int field, int curve, long double* out, bool* defined);
// Over the window's flux intervals and counts.
int FluxIntegral(TPlotWin& win, int field, int surface, long double* out, bool* defined);
