// Solutions of slope equations dy/dx = f(x, y): one integration step, the
// view test of a solution point, the drawing or tabulation of one stored
// solution and the live tracing of a new one.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

class TDC;
class TPlotWin;
class TableText;
struct ExprNode;
struct OrbitRecord;

// Methods as the records store them; any other word steps as Runge-Kutta.
inline constexpr uint16_t kEulerMethod = 0;
inline constexpr uint16_t kModifiedEulerMethod = 1;

// One step from p by h: 0 on success, 1 when f fails or, with the window's
// asymptote guard on, the two first slopes change sign with one of them
// above 5 in size. On failure p is left at the start or the first half
// point.
int IvpStep1(TPlotWin& win, ExprNode* slope, uint16_t method, LdVec2& p, long double h);
// 2 when q lies left or right of the view, else 1 when above or below it,
// else 0; the bounds are in view.
int IvpPointInView(TPlotWin& win, LdVec2 q);
// The solution rec of the item, drawn on dc, or with a table its rows
// (x, y); the last key read (83 when stopped).
int DrawSlopeSolution(TPlotWin& win, TDC& dc, int itemIndex, OrbitRecord& rec, TableText* table, int width,
                      int decimals);
