// Implicit regions: whether a point lies in one, and the Monte Carlo
// estimate of its centroid by darts thrown uniformly into the view.
#pragma once

#include "interp/plot_records.h"
#include "shell/ldvec.h"

class TDC;
class TPlot0Win;

// Every inequality of the region holds at the point. False for a region
// without entries, for an entry whose item is not an implicit curve with
// its tree, and where an evaluation fails.
bool PointInRegion(TPlot0Win& win, long double x, long double y, long double z, const RegionRecord* region);
// Throws the window's darts count into the view box, which becomes the
// window's box; hits are drawn as dots with drawDots in the 2D window. The
// centroid is the mean of the hits. True when no key ended the throw and a
// dart hit; a hidden or null region throws nothing.
bool ThrowDarts(TPlot0Win& win, TDC& dc, LdVec3* centroid, const RegionRecord* region, bool drawDots);
// The same on the window's surface only, after the top layer wiped an
// earlier throw; the next paint removes the darts.
bool ThrowDartsOnWindow(TPlot0Win& win, LdVec3* centroid, const RegionRecord* region, bool drawDots);
