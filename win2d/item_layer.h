// The steps of the 2D item layer that come before the items: the shades
// between graphs, the dot fill of the implicit-inequality regions, and the
// reference frames of transformed copies, refreshed once per paint.
#pragma once

#include "platform/dc.h"

class TPlot0Win;
struct RegionRecord;

// Shade bounds tied to parameters take the parameters' values first; then
// the intersection alone, or every shade in list order (S ends the list)
// under the mixing mode, which is back to copy-pen afterwards.
void DrawShades(TPlot0Win& win, TDC& dc);
// Nothing in centroid mode; else each shown region, numbered in list order.
void DrawRegions(TPlot0Win& win, TDC& dc);
// The region's points on a lattice of 3 pixels; region n starts at cell
// n mod 9 of the 3 x 3 block, so nine regions never share a pixel.
void FillRegionDots(TPlot0Win& win, TDC& dc, const RegionRecord& region, int n);
// Reflections in a line, turns and translations keep the images of (0, 0),
// (1, 0) and (0, 1) (of their source's images when the source is one of
// them) under their map, for the image of the axes. X and Y are left at the
// last values set.
void UpdateTransformFrames(TPlot0Win& win);
