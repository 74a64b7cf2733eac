// Tracing the trajectory records of flow-like items (flows, implicit,
// level and intersection curves): a record drawn or tabulated, its end
// point and its point at a time without drawing, a new record traced from
// a start point, and the stored records drawn again.
#pragma once

#include "shell/helpers.h"
#include "shell/ldvec.h"

class TDC;
class TPlotWin;
class TableText;
struct OrbitRecord;

// Traces the record from its start time towards its end value, on dc or
// as rows of table (null: drawn). closed tells whether it came back to its
// start, time the time reached; the window's last point is the final
// point. 83 when stopped (S, a window event, the time limit), else the key
// of the last poll. The record's parameter letter keeps its value.
int DrawOdeTrajectory(TPlotWin& win, TDC& dc, int itemIndex, OrbitRecord& rec, bool* closed, long double* time,
                      TableText* table, int width, int decimals);
// The point as plotted: left as it is on log axes (true), else through the
// window's 3D or 2D mapping. The 2D one alone below.
bool MapPlotPoint(TPlotWin& win, LdVec3& p);
bool MapPlotPoint2D(TPlotWin& win, LdVec3& p);
// The item's parametric surface at t = p.x, u = p.y (real parts; the zero
// vector when a tree fails); T and U keep their values.
LdVec3 EvalSurfacePointTU(TPlotWin& win, int itemIndex, LdVec3 p);

// The record traced invisibly (to the given time unless useStoredEnd): out
// the final point, time the time reached; the variables and the record are
// as before. The tracer's key code.
int ComputeOrbitEndPoint(TPlotWin& win, int itemIndex, OrbitRecord& rec, LdVec3* out, long double* time,
                         bool useStoredEnd);
// The record's trajectory advanced from its start to time, without drawing
// or polling; stops early at the view boundary, a condition or a null
// vector. The parameter letter keeps its value; T is left at the time.
void OrbitPointAtTime(TPlotWin& win, int itemIndex, OrbitRecord& rec, long double time, LdVec3* out);

// Adds a record (start, t0, duration, the three flow codes, the level axis,
// the parameter and its value, pen from the window's trajectory colour and
// width) at the head of the item's list and traces it forwards when
// direction >= 0; when direction <= 0 and that trace was neither stopped
// nor closed, a second record traced backwards. 83 when stopped, else 0.
int TraceNewOrbit(TPlotWin& win, TDC& dc, int itemIndex, LdVec3 start, long double t0, int direction, int code1,
                  int code2, int code3, int levelAxis, int parameter, int width, long double duration);
// The item's records, oldest first; in a level-curve window only those of
// its level axis and level. Stops at the first non-zero trace result.
int DrawOrbitList(TPlotWin& win, TDC& dc, int itemIndex);

// The colour a trace is drawn in for a palette index: its palette entry
// (the printer's black when printing without colour), or entry 0 on a
// monochrome window.
ColorRef TracerColour(TPlotWin& win, int16_t colourIndex);
