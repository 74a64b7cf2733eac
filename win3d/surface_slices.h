// Slices of surfaces: one grid line of a surface, or a 3D segment item;
// every line of an item in one direction, also as a family; and the
// keyboard-driven animation of a slice value.
#pragma once

#include "win3d/plot_q_win.h"

// Direction 1: the first parameter runs, the second is value; direction 2
// the other way round. A segment item (308) is drawn whole with its heads.
void DrawSurfaceSlice(TPlotQWin& w, TDC& dc, int item, int direction, int n, long double value);
// The segment item A-B, sampled and hidden where surfaces hide it, with
// its heads (odd word: at A, above 1: at B).
void DrawSegmentItem3D(TPlotQWin& w, TDC& dc, int item);
// Every line of the item in the direction, each family member in turn:
// 83 when S stopped it, else 0.
int DrawItemSlices(TPlotQWin& w, TDC& dc, int item, int direction);
// The samples of the cylindrical surface's direction-1 line at value.
int RadialLineSamples(int samples, long double value, long double high);
// The slice value stepped through N positions until S: space turns,
// L slows, R speeds up.
void AnimateSliceValue(TPlotQWin& w, long double* low, long double* current, long double* high, bool bounce);
// The next position k (and direction d) of an animation over 0 .. n.
void StepSlicePosition(int& k, int& d, int n, bool bounce);
