// What a curve sweeps as it turns about a line a x + b y = c: the volume
// and the surface area, the sector its radius vector sweeps, and the shell
// and washer integrands of the region between two graphs. Each measure
// leaves its value in the window's Simpson sum and its text.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

class TPlotAWin;
struct ExprNode;
struct PlotItem;

struct RevolutionAxis {
  long double a = 0;
  long double b = 1;
  long double c = 0;
};

// The integrand simplified and integrated over the window's interval with
// the drawing status shown; the key that ended it.
int IntegrateWithStatus(TPlotAWin& win, ExprNode* integrand, int variable);

// (lateral area, volume) of the frustum the segment p1 p2 sweeps; (0, 0)
// for an axis whose normal vanishes.
LdVec2 RevolvedSegmentAreaVolume(LdVec2 p1, LdVec2 p2, const RevolutionAxis& axis);
// 0, 1 (a segment's end points do not evaluate), 83 (stopped with S) or
// 102 (the integral is undefined: its text is left as the integrator wrote it).
int VolumeOfRevolution(TPlotAWin& win, int item, const RevolutionAxis& axis);
int SurfaceAreaOfRevolution(TPlotAWin& win, int item, const RevolutionAxis& axis);
// The area swept from the origin; the integrator's code, or 102.
int SectorArea(TPlotAWin& win, int item);
// out becomes 2 pi X D, D the height of the shell at distance X from the
// line x = c (with overlap, of the union of the region and its mirror
// image across the line). f and g are copied.
void BuildRevolutionIntegrand(TPlotAWin& win, ExprNode* out, const ExprNode* f, const ExprNode* g, long double c,
                              bool overlap);
// out becomes the washer area pi (R² - r²) of the region about y = c.
void BuildWasherIntegrand(TPlotAWin& win, ExprNode* out, const ExprNode* f, const ExprNode* g, long double c);

// What the surface dialog chose: the arc of the curve and the angle it
// turns through, each end possibly tied to a parameter (1..23, 0 none),
// and the axis.
struct RevolutionSettings {
  long double arcStart = 0;
  long double arcEnd = 1;
  long double angleStart = 0;
  long double angleEnd = 6.283185307179586476925286766559005768L;
  int32_t arcStartLetter = 0;
  int32_t arcEndLetter = 0;
  int32_t angleStartLetter = 0;
  int32_t angleEndLetter = 0;
  RevolutionAxis axis;
};

// The surface of revolution of item s as the values of a new 307 record
// (made for that kind): s's texts and pen, the packed letters, the axis,
// arc and angle blocks, unit intervals and the 2D view as its box.
void FillRevolutionSurfaceItem(TPlotAWin& win, int s, const RevolutionSettings& settings, PlotItem* target);
