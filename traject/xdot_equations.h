// Equations of order n: x^(n) = f(t, x, x', ..., x^(n-1)) integrated as a
// first-order system on the interpreter's derivative vector D (what
// "xdot"(k) reads) with Euler, modified Euler or Runge-Kutta steps, each
// solution drawn as t -> x(t) or written as table rows.
#pragma once

#include "interp/interpreter.h"

class TDC;
class TPlotWin;
class TableText;
struct ExprNode;
struct OrbitRecord;

// While an item of order n is compiled or integrated "xdot" reads up to
// D[n]; the limit the interpreter had comes back afterwards.
class XdotLimitScope {
 public:
  XdotLimitScope(Interpreter& in, int order) : in_(in), saved_(in.XdotLimit) {
    in_.XdotLimit = static_cast<int16_t>(order);
  }
  ~XdotLimitScope() { in_.XdotLimit = saved_; }
  XdotLimitScope(const XdotLimitScope&) = delete;
  XdotLimitScope& operator=(const XdotLimitScope&) = delete;

 private:
  Interpreter& in_;
  int16_t saved_;
};

// One step of size h from D[0..n] and T: method 0 Euler, 1 modified Euler,
// anything else Runge-Kutta. k1..k4 hold 11 values each. 0, or 1 when f
// failed (D and T then partly advanced).
int XdotStep(TPlotWin& win, ExprNode* tree, int method, int n, long double h, long double* k1, long double* k2,
             long double* k3, long double* k4);
// 2 when t is outside the view's x range, else 1 when x is outside its y
// range, else 0 (bounds included).
int XdotPointInView(TPlotWin& win, long double t, long double x);
// Each ";"-ended value of the record's list evaluated into D[0], D[1], ...
// (at most 11; the rest of D keeps its values). 6 for a record of another
// kind, else 0.
int LoadXdotInitialValues(TPlotWin& win, const OrbitRecord& rec);
// Draws (table null) or tabulates one solution of the item. 0 when it
// ended, a key code when a key stopped it, 83 for a window event, 1 when f
// fails at the start, 6 for a record of another kind.
int DrawXdotTrajectory(TPlotWin& win, TDC& dc, int itemIndex, OrbitRecord& rec, TableText* table, int width,
                       int decimals);
