// Dots and the piece of a trajectory one integration step adds, on every
// output; and the flow formulas rewritten for logarithmic axes.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

struct ExprNode;
class TDC;
class TPlotWin;

// One filled dot of the palette colour at the point, size its half-size in
// pixels (0 or less: one pixel; half a pixel in EPS and SVG). On the device
// the marker takes the caller's pen and brush. False, drawing nothing, when
// the point maps outside the drawing area.
bool DrawDot(TPlotWin& win, TDC& dc, LdVec2 point, int16_t colour, int32_t size);

// What a plane step drew: the visible part from..to of the segment (its
// ends clipped one pixel inside the view). The caller feeds the export
// path: nothing visible breaks it; entered (the step came in from outside
// the view) begins a new run at from; then to is added. The next step
// starts from the unclipped plot point, never from a clipped end.
struct PlaneStep {
  bool drawn = false;
  bool entered = false;
  LdVec2 from, to;
};

// The plot point of the state at T into *p, then the segment from previous
// to it: a PicTeX plot path (closed when nothing is visible, begun anew on
// entering), else a line on dc (and echo while drawing live), or in
// stroboscope mode a dot at the point.
PlaneStep DrawFlowStep(TPlotWin& win, TDC& dc, TDC* echo, LdVec3 state, LdVec2* p, LdVec2 previous,
                       int16_t colour, int32_t size);
// Each coordinate against T from (previousT, previous.c), unclipped: x, y
// and in 3D z.
void DrawFlowComponentStep(TPlotWin& win, TDC& dc, TDC* echo, long double previousT, LdVec3 state,
                           LdVec3 previous, PenSpec pen);
// Against the arc length S; the plot point by plane code 3, 9 or 10, else
// *p is kept. PicTeX path or a line.
PlaneStep DrawIntrinsicStep(TPlotWin& win, TDC& dc, LdVec2 point, LdVec2* p, LdVec2 previous);
void DrawIntrinsicComponentStep(TPlotWin& win, TDC& dc, long double previousS, LdVec2 point, LdVec2 previous,
                                PenSpec pen);
// A line only: PicTeX is the caller's.
PlaneStep DrawIntrinsicStep3D(TPlotWin& win, TDC& dc, LdVec3 state, LdVec2* p, LdVec2 previous);
void DrawIntrinsicComponentStep3D(TPlotWin& win, TDC& dc, long double previousS, LdVec3 state, LdVec3 previous,
                                  PenSpec pen);

// A new tree (the caller's) of the formula in plot coordinates: X becomes
// 10^X on a log x axis, Y 10^Y on a log y axis. For letter 'X' ('Y') on a
// log axis the result is the rate of the plotted coordinate, the formula
// times 1/(x ln 10). Letter 0: the formula alone. Null gives null.
ExprNode* RewriteTreeForLogAxes(TPlotWin& win, const ExprNode* tree, int letter);
