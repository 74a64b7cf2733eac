// The straight item kinds of the 2D window: segments (205) with their
// arrowheads, lines a x + b y = c (208) and the images of the axes of a
// transformed copy (226). Segments and lines leave in their item what the
// zeros and intersections tools read: the extent of the drawn part (x in
// rangeLo[0]..rangeHi[0], y in rangeLo[1]..rangeHi[1]) and the non-vertical
// flag (flag60); a line also its chord (aux[12..15]) with flag55.
#pragma once

#include "items/plot_item.h"
#include "platform/dc.h"
#include "shell/ldvec.h"

class TPlot0Win;

// What a segment gives besides 0: an end point that does not evaluate,
// and nothing of it in the clipping rectangle ("nada a fazer"). Either ends
// a family.
inline constexpr int kSegmentEndFailed = 1;
inline constexpr int kSegmentOutside = 9;

// 0, or one of the two codes above.
int DrawSegmentItem(TPlot0Win& win, TDC& dc, int index);
// The last key polled after a member: 0 normally.
int DrawLineItem(TPlot0Win& win, TDC& dc, int index);
int DrawDerivedItem(TPlot0Win& win, TDC& dc, int index);
// p1-p2 carried through the window's coordinate map in 100 equal steps,
// with the pen selected in dc; pen serves the EPS and SVG polyline.
void DrawMappedSegment(TPlot0Win& win, TDC& dc, LdVec2 p1, LdVec2 p2, PenSpec pen);
// a-b on the active output without clipping; PicTeX dotted unless the pen
// is solid.
void DrawStraightPiece(TPlot0Win& win, TDC& dc, LdVec2 a, LdVec2 b, PenSpec pen);
// The log-axes window's value ranges narrowed by one pixel: a logarithmic
// axis in its own scale (lo 10^upp, hi / 10^upp), a linear one by upp.
LdBox NarrowedValueRanges(const TPlot0Win& win);
