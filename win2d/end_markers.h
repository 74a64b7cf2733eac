// The circle or arrowhead at an end of a curve drawn over a finite
// interval, on every output. A size is signed: 0 nothing, its magnitude in
// pixels, positive solid, negative open (filled with the background).
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "shell/ldvec.h"

class TPlot0Win;

// The caller's pen stays selected in dc; its brush (the curve's colour)
// fills a solid marker and is selected again before returning.
void DrawEndMarker(TPlot0Win& win, TDC& dc, LdVec2 point, int32_t size, PenSpec pen, const TBrush& brush);
// The head with its tip at the point, pointing along direction; nothing
// for a direction of no length.
void DrawEndArrow(TPlot0Win& win, TDC& dc, LdVec2 tip, int32_t size, LdVec2 direction, PenSpec pen,
                  const TBrush& brush);
