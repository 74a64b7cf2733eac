// Points and point lists on every output, and the small drawings the 2D
// and 3D windows build on: the point of a surface, a polyline with solid
// and dashed runs, a curve sampled at equal steps.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

struct ExprNode;
struct PlotItem;
class TDC;
class TPen;
class TPlot0Win;
class TPlotWin;

// A point item (209, 309, a marked point), or a point list (215), as
// filled (or hollow) dots. 1 when a marked point's parameter text fails,
// else the final key poll (83 for S; 0 in a quick redraw).
int DrawPointItem(TPlot0Win& win, TDC& dc, PlotItem& item);
int DrawPointItemAt(TPlot0Win& win, TDC& dc, int itemIndex);
// Where a point item (209, 309 or a marked point) is drawn, in Cartesian
// world coordinates before any mapping: polar, cylindrical and spherical
// points converted, a complex point as (Re, Im), a marked point at its
// parameter. False when it cannot be evaluated.
bool PointItemPosition(TPlot0Win& win, int itemIndex, LdVec3& out);

// The pen and record of one guide line by its digit: 1 thin, 2 dotted with
// the background between its dots, else thick.
void SelectGuidePen(TDC& dc, int digit, const TPen& thin, const TPen& dotted, const TPen& thick,
                    uint32_t background, PenSpec& guide);

// (x, y, z) of a 301, 302 or 303 surface at (s, t); false when a tree
// failed (out then holds what the trees gave).
bool SurfacePoint(TPlotWin& win, int itemIndex, LdVec3& out, long double s, long double t);

// Points 0..last, one flag per point (1: drawn solid), to the active
// writer and to dc; an unflagged run draws every other segment.
void PolylineToAllSinks(TPlotWin& win, TDC& dc, LdVec2* points, int last, const uint8_t* flags, PenSpec pen);

// The curve at n + 1 equal steps of T from t0 to t1; samples that fail or
// fall outside the view are dropped (their neighbours joined); fewer than
// three kept draws nothing, as does n < 1.
void DrawSampledCurve2D(TPlotWin& win, TDC& dc, ExprNode* xTree, ExprNode* yTree, long double t0, long double t1,
                        int n, bool dashed, const PenSpec& pen);
void DrawSampledCurve3D(TPlotWin& win, TDC& dc, ExprNode* xTree, ExprNode* yTree, ExprNode* zTree, long double t0,
                        long double t1, int n, bool dashed, const PenSpec& pen);
