// The web (cobweb) diagram of an explicit item's iteration x -> f(x), and
// the diagonal y = x it needs.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "shell/ldvec.h"

class TPlot0Win;

// The number of legs pairs of the item's web: its step word without the
// mark the mapper's domain window adds to an item it excludes.
int WebStepCount(int16_t stored);
// Called with the curve's pen deselected; dc's pen is as it was after.
void DrawWebDiagram(TPlot0Win& win, TDC& dc, int index);
// The leg a -> b (same x when vertical, same y otherwise), cut at the
// window's edges, with a chevron at its middle when chevronPixels allows;
// false when it lies off the window and nothing was drawn.
bool DrawWebStep(TPlot0Win& win, TDC& dc, LdVec2 a, LdVec2 b, bool vertical, PenSpec pen, int chevronPixels,
                 long double chevronWorld);
// y = x across the view, when some explicit item has its web on.
void DrawWebDiagonal(TPlot0Win& win, TDC& dc);
