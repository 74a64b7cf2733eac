// Items a plot window derives from an item at a value of its parameter:
// tangent lines, Taylor polynomials, trace points, tangent planes and the
// two tangent lines of a surface, and the point, field vector and field
// line of a trajectory at a time. Each keeps its parameter as text and its
// source in sourceA, so that the window rebuilds it from the current
// source.
//
// derivedOp: 65/66 Taylor polynomial (of a 201 / of a 206), 76 tangent
// line, 77 tangent plane, 78 trajectory point, 79 field vector, 80 field
// line, 81 surface tangent line, 109 trace point.
//
// The add operations append at the end of the inventory and, on failure,
// leave it as it was. A rebuild that fails frees the item's trees, so the
// item stays (with its texts and numbers) but draws nothing until a later
// rebuild succeeds.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

class TComboBox;
class TPlotWin;
class TPlot1Win;
struct OrbitRecord;
struct PlotItem;

inline constexpr int kTaylorOp = 65;
inline constexpr int kIntegralTaylorOp = 66;
inline constexpr int kTangentLineOp = 76;
inline constexpr int kTangentPlaneOp = 77;
inline constexpr int kTrajectoryPointOp = 78;
inline constexpr int kTrajectoryVectorOp = 79;
inline constexpr int kTrajectoryLineOp = 80;
inline constexpr int kSurfaceTangentLineOp = 81;
inline constexpr int kTracePointOp = 109;
inline constexpr int kMaxTaylorDegree = 9;

// ---- add operations (source: the inventory index of the item derived from) ----
bool AddTangentLine(TPlot1Win& w, int16_t source, const char* text);
// Error 106 unless the source is a primary item, an arithmetic combination,
// an indefinite integral or a composition; a 201 or 206 gets a Taylor
// polynomial of the degree, any other a tangent line; a failure shows
// error 1.
bool AddTaylorPolynomial(TPlot1Win& w, int16_t source, int degree, const char* text);
bool AddTracePoint(TPlot1Win& w, int16_t source, const char* text);
// text "p;q"; (x0, y0, z0) the point, whose x0 and y0 stand in for p and q
// when those do not compile.
bool AddTangentPlane(TPlot1Win& w, int16_t source, const char* text, long double x0, long double y0,
                     long double z0);
// Both lines or none.
bool AddTangentLines(TPlot1Win& w, int16_t source, const char* text, long double x0, long double y0,
                     long double z0);
bool AddTrajectoryPoint(TPlot1Win& w, int16_t source, const OrbitRecord& orbit, long double t);
// op 79 (vector) or 80 (line); length negative when none was asked for.
bool AddTrajectoryVector(TPlot1Win& w, int16_t source, const OrbitRecord& orbit, long double t, int op,
                         long double length, long double speed);
// The trajectory's start, time and kind into item.
void CopyOrbitStartToItem(TPlotWin& w, const OrbitRecord& orbit, PlotItem& item, int16_t source, long double t);

// ---- rebuilds (item: the derived item's index); false frees its trees ----
bool RebuildTangentLine(TPlotWin& w, int16_t item);
bool RebuildTaylorPolynomial(TPlotWin& w, int16_t item);
bool RebuildTracePoint(TPlotWin& w, int16_t item);
bool RebuildTangentPlane(TPlotWin& w, int16_t item);
bool RebuildTrajectoryPoint(TPlotWin& w, int16_t item);
bool RebuildTrajectoryVector(TPlotWin& w, int16_t item);
// Whether derivedOp is one of the ops above.
bool IsTracedItemOp(int op);
// The rebuild of the item's derivedOp (false for an op not listed above).
bool RebuildTracedItem(TPlotWin& w, int16_t item);

// ---- queries --------------------------------------------------------------------
// The unit tangent, principal normal, speed and curvature of the space
// curve at t (a 304 whose curvature tree holds x'', z'', y'' and the
// curvature).
void FrenetFrame(TPlotWin& w, int16_t item, long double t, LdVec3& tangent, LdVec3& normal, bool& tangentOk,
                 bool& curvatureOk, bool& normalOk, long double& speed, long double& curvature);
// One one-character entry per character of text, in order; entry 0
// selected.
void FillComboWithLetters(TComboBox& combo, const char* text);
