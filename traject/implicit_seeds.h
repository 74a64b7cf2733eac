// Where an implicit curve may have a branch not yet drawn: a zero of F
// found by bisection between random points, and the pixels of the layer
// being drawn read back around it.
#pragma once

#include "shell/helpers.h"
#include "shell/ldvec.h"

struct ExprNode;
class TDC;
class TPlotWin;

// Up to 15 pairs of uniform random points in origin + [0, 1) x size; the
// first pair on which F evaluates at both ends with different signs
// (positive against not positive) is bisected until the ends lie within
// 1e-4 x (pixel width + pixel height), summed over the coordinates. True
// with out the last midpoint; a failed evaluation (or a null F) abandons
// the pair. The point variables are left at the last point evaluated.
bool FindImplicitSeed(TPlotWin& win, ExprNode* F, const LdVec3& origin, const LdVec3& size, LdVec3& out);

// Whether p's pixel (plane point at t = 0) or one of its 8 neighbours on dc
// already shows a branch: equal to *colour when given, else different from
// the background. False when the pixel lies outside the drawing area;
// neighbours that cannot be read count as not drawn.
bool IsPointAlreadyDrawn(TPlotWin& win, TDC& dc, const LdVec3& p, const ColorRef* colour);
