// Running an orbit system in a plot window: each repaint runs it again from
// its initial state and draws one trail segment per body and position, or
// collects each body's path for a picture file; then the start and end
// marks.
#pragma once

#include "shell/ldvec.h"

class TPlotWin;
class TDC;

// The error of a path buffer that cannot be had (nothing is exported).
inline constexpr int kOrbitNoMemory = 3;

// One run: 0, or 83 when S or a window event stopped it. Without a path
// buffer the trails are drawn on dc; with one, point 0..count of body k's
// display positions go there. The item's positions value becomes the count
// reached.
int StepOrbitSystem(TPlotWin& win, TDC& dc, int item, LdVec2* path, int body);
// A segment per body from its last pixel, only when both pixels lie in the
// window; true when every body's pixel does.
bool DrawOrbitTrailSegments(TPlotWin& win, TDC& dc, int item, TDC* echo);
void DrawOrbitSystemMarks(TPlotWin& win, TDC& dc, int item);
int DrawOrbitSystemOnScreen(TPlotWin& win, TDC& dc, int item);
// EPS, SVG or PicTeX: a run per body, each body's path of positions + 1
// points; kOrbitNoMemory when the buffer would pass the drawing budget.
int DrawOrbitSystemForExport(TPlotWin& win, TDC& dc, int item);
