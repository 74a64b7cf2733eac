// Shading of the regions between explicit graphs: dots on a 3 x 3 lattice
// per shade, filled bands under the window's raster mode, vshade blocks in
// PicTeX pictures, and the intersection of all shades. The 2D window's item
// drawing calls these while it draws the item layer.
#pragma once

#include "interp/plot_records.h"

class TDC;
class TPlot0Win;
struct ExprNode;

// One shade in the window's current rendering: bands when filled shading is
// on, else vshade blocks while a PicTeX file is written, else dots. 0.
int DrawShadeRecord(TPlot0Win& win, TDC& dc, ShadeRecord* shade);
// The filled rendering of one shade (also of a temporary record with the x
// axis as its second bound). 0.
int FillShadeBands(TPlot0Win& win, TDC& dc, ShadeRecord* shade);
// The intersection of all shades, filled, dotted or in PicTeX. 0, or 6 when
// it is empty (nothing drawn).
int DrawShadeIntersectionBands(TPlot0Win& win, TDC& dc);
int DrawShadeIntersection(TPlot0Win& win, TDC& dc);

// ---- the pieces, for the Riemann overlay and the tests -----------------------

// The upper and lower boundary of the shade, cut to the view's y range, and
// its x interval. False, with nothing built, when a bounding item is not an
// explicit graph with its function tree.
bool BuildShadeBoundaryTrees(TPlot0Win& win, const ShadeRecord& shade, ExprNode** upper, ExprNode** lower,
                             long double* lo, long double* hi);
// The bands of the region between upper and lower over [lo, hi], in the
// selected pen and brush; with onlyNonEmpty columns where the region is
// empty add nothing. S stops it; the open band is then not drawn.
void FillShadeBandsBetween(TPlot0Win& win, TDC& dc, ExprNode* upper, ExprNode* lower, long double lo,
                           long double hi, bool onlyNonEmpty, int colourIndex);
// Merges more[0..moreCount) into the ascending values[0..*count), keeping
// at most capacity values, and drops every value not above the one kept
// before it by more than 1e-13.
void SortMergeValues(long double values[], int* count, int capacity, const long double more[], int moreCount);
