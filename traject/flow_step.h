// One step along a flow: the field and the restriction conditions at a
// point, and the modified Euler (Heun) step of automatic length that every
// tracer advances by.
#pragma once

#include "shell/ldvec.h"

struct ExprNode;
class TPlotWin;

inline constexpr int kFlowTreeCount = 5;

// Complex mode: Z = x + iy; else X = x, Y = y (real parts) and, in a 3D
// window, Z = z.
void SetPointVariables(TPlotWin& win, LdVec3 p);
// The tree's value at p is above 0, or the tree cannot be evaluated.
bool PointSatisfiesCondition(TPlotWin& win, LdVec3 p, ExprNode* tree);
// X, Y (and Z = x + iy in complex mode); false and (0, 0) when a tree fails.
bool EvalVectorField2D(TPlotWin& win, LdVec2 p, ExprNode* const trees[2], LdVec2* out);
// false and the zero vector when a tree fails.
bool EvalVectorField3D(TPlotWin& win, LdVec3 p, ExprNode* const trees[3], LdVec3* out);

// trees: the three field components, then two optional conditions (null:
// none). h is the signed step length in world units; the last step is
// shortened to end exactly at endTime, which changes h. ok (the continue
// flag) is cleared when the start or the predicted point leaves the view or
// a condition, or after the last step; stopped is set at a null vector
// (with unit speed) or a reversal of the field (when the window stops on
// reversals). With keepOk the incoming ok is kept and no view test is made.
// Time is the window's variable T.
void HeunFlowStep(TPlotWin& win, ExprNode* const trees[kFlowTreeCount], LdVec3& p, long double& h,
                  long double endTime, bool& stopped, bool& ok, bool unitSpeed, bool stopAtBoundary, bool keepOk);
