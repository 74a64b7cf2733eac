// Direction fields of the flow (210) and dy/dx (211) items of the 2D
// window: a grid laid out symmetrically about the centre of the view, its
// rows a fixed fraction of the field's height apart and its columns as many
// pixels apart, with a slope mark or an arrow of the same screen length at
// each point. The item keeps the mark length of its last drawing
// (fieldScale) and the field's rectangle (rangeLo low corner, rangeHi high
// corner).
#pragma once

#include "items/plot_item.h"
#include "platform/dc.h"
#include "shell/ldvec.h"

class TPlot0Win;

// The 2D window's field of the item (its DrawDirectionField): nothing
// unless the window is 2D, shows the (x, y) plane and the item asks for
// marks or arrows. The last key polled after a column, else 0.
int DrawDirectionField2D(TPlot0Win& win, TDC& dc, int index);
// A dy/dx item: per family member its stored solutions in list order, then
// its field; the first non-zero result.
int DrawSlopeItem(TPlot0Win& win, TDC& dc, int index);
// The largest |(x', y')| over the grid points of the field about centre
// with the spacing; a key read after a column ends the search early and is
// not passed on.
long double MaxFieldVectorLength(TPlot0Win& win, int index, LdVec2 centre, LdVec2 spacing);
// The mark at one grid point with the field's pen; scale is the largest
// vector length when arrows follow their vector, else 0.
void DrawFieldMark(TPlot0Win& win, TDC& dc, int index, LdVec2 point, PenSpec pen, long double scale);
