// Curves given by their curvature (and torsion) as functions of the arc
// length S: the plane and space integration steps, the point at an arc
// length, and the drawing or tabulation of whole curves (the arcs from
// s = 0 to s max and to s min) on every output.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

struct ExprNode;
class TDC;
class TPlotWin;
class TableText;

// Steps for a target arc length: trunc(|s| x density), at least 10 and at
// most 2147483647; 0 when the target is not finite.
int32_t IntrinsicStepCount(long double s, int16_t density);

// One plane step of signed length h: the tangent angle turns by the
// weighted mean curvature and the point moves by a chord of length |h|
// along the bisector of the old and new tangent.
void IntrinsicStep2D(TPlotWin& win, ExprNode* kappa, long double h, long double& kappa0, long double& theta,
                     long double& s, LdVec2& u, LdVec2& P);

void FrenetDerivatives(LdVec3 T, LdVec3 N, LdVec3 B, long double kappa, long double tau, LdVec3& dT, LdVec3& dN,
                       LdVec3& dB);
// T normalised, N = B x T normalised, B = T x N. False when T or N is too
// short; what was done so far stays.
bool ReorthonormaliseFrame(LdVec3& T, LdVec3& N, LdVec3& B);
// One classical Runge-Kutta step of the Frenet frame; the point moves by h
// along the new tangent.
void IntrinsicStep3D(TPlotWin& win, ExprNode* kappa, ExprNode* tau, long double h, LdVec3& T, LdVec3& N, LdVec3& B,
                     long double& kappa0, long double& tau0, long double& s, LdVec3& P);

// The point and unit tangent of a 225 at arc length s (integrated from 0);
// s comes back as the curvature there. A start direction too short counts as (1, 0).
void IntrinsicPointAt2D(TPlotWin& win, int index, long double& s, LdVec2& P, LdVec2& u);
// Start triples that are missing or fail count as zero vectors; a short
// tangent becomes (1, 0, 0), a normal along it (0, 1, 0).
void IntrinsicPointAt3D(TPlotWin& win, int index, long double s, long double& kappa, long double& tau, LdVec3& P,
                        LdVec3& T, LdVec3& N);

// One arc from s = 0 to end: 0, 83 when stopped, the last key polled, 6 for
// an unusable start (1 for a start triple that fails). With a table, rows
// of the visible points (kind 10 in the plane, 30 in space).
int IntegrateIntrinsicArc2D(TPlotWin& win, TDC& dc, int index, long double end, TableText* table, int width,
                            int decimals);
int IntegrateIntrinsicArc3D(TPlotWin& win, TDC& dc, int index, long double end, TableText* table, int width,
                            int decimals);
// Both arcs, forward first; the second only while the first gave 0. The
// plane curve's table separates them by a line of dashes.
int DrawIntrinsicCurve(TPlotWin& win, TDC& dc, int index, TableText* table, int width, int decimals);
int DrawIntrinsicCurve3D(TPlotWin& win, TDC& dc, int index, TableText* table, int width, int decimals);
