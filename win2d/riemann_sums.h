// Riemann sums of an explicit graph, or of the difference of two, over the
// window's interval: the six sums, and the strips of the first chosen kind
// drawn over the graphs.
#pragma once

#include "shell/ldvec.h"

class TDC;
class TPlotAWin;
struct PenSpec;

// Kinds of strip, as the options number them from 1.
namespace RiemannKind {
inline constexpr int Left = 1;
inline constexpr int Midpoint = 2;
inline constexpr int Right = 3;
inline constexpr int Trapezoid = 4;
inline constexpr int Parabolic = 5;
inline constexpr int Random = 6;
}  // namespace RiemannKind

// The six sums of f (g < 0) or f - g over the window's interval and count,
// with their defined flags and texts, into win.Integration. The key that
// ended it: 83 when stopped with S.
int ComputeRiemannSums(TPlotAWin& win, int f, int g);
// The strips of the first chosen kind between f and g (the x axis when
// g < 0); at most a quarter of the drawing width of them, or the region
// shaded once when they would be 3 pixels wide or less. The last key read.
int DrawRiemannOverlay(TPlotAWin& win, TDC& dc, int f, int g);

// One strip over [x[0], x[1]] (x[2] the random point, x[3] the midpoint);
// fv and gv hold the values there in the same order. pixels[1] receives the
// column of x[1]. A strip with a corner that did not evaluate is not drawn.
struct RiemannStrip {
  long double x[4];
  long double f[4];
  long double g[4];
  bool fDefined[4];
  bool gDefined[4];
};
void DrawRiemannStrip(TPlotAWin& win, TDC& dc, int kind, int pixels[2], const RiemannStrip& strip,
                      long double h, const PenSpec& pen);
// The parabola through (xL, yL), (xM, yM), (xL + h, yR), cut at the first
// point that leaves the drawing; none in PicTeX.
void DrawParabolaArc(TPlotAWin& win, TDC& dc, long double h, long double xL, long double xM, long double yL,
                     long double yR, long double yM, const PenSpec& pen);
