/*
 * Evaluates a flow's expression trees at a point and advances the point along the field.
 * Coordinates reach the trees through the interpreter's variable table, so each evaluation first
 * writes its point there. T in the same table is the clock, which the Heun step itself moves on.
 */
#include "traject/flow_step.h"

#include <cmath>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_win.h"

namespace {

using namespace NodeCode;

constexpr int kX = LetterX - LetterAt, kY = LetterY - LetterAt, kZ = LetterZ - LetterAt, kT = LetterT - LetterAt;

// A missing tree is a component that cannot be evaluated.
bool Evaluate(TPlotWin& win, ExprNode* tree, long double* out) {
  long double v;
  // out is written only on success.
  if (!tree || !EvaluateValue(win.Interp, tree, &v)) return false;
  *out = v;
  return true;
}

long double Norm(const LdVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void SetPointVariables(TPlotWin& win, LdVec3 p) {
  Interpreter& in = win.Interp;
  if (in.ComplexSyntax) {
    in.VariableTable[kZ] = Complex(p.x, p.y);
    return;
  }
  // Only the real parts change here; the imaginary parts keep what they held.
  in.VariableTable[kX].re = p.x;
  in.VariableTable[kY].re = p.y;
  if (win.Dimension == 3) in.VariableTable[kZ].re = p.z;
}

bool PointSatisfiesCondition(TPlotWin& win, LdVec3 p, ExprNode* tree) {
  SetPointVariables(win, p);
  long double v = 0;
  // A null tree ends here too, so an absent condition counts as satisfied.
  if (!Evaluate(win, tree, &v)) return true;
  return v > 0;
}

bool EvalVectorField2D(TPlotWin& win, LdVec2 p, ExprNode* const trees[2], LdVec2* out) {
  Interpreter& in = win.Interp;
  in.VariableTable[kX].re = p.x;
  in.VariableTable[kY].re = p.y;
  if (in.ComplexSyntax) in.VariableTable[kZ] = Complex(p.x, p.y);
  LdVec2 f;
  if (!Evaluate(win, trees[0], &f.x) || !Evaluate(win, trees[1], &f.y)) {
    *out = {0, 0};
    return false;
  }
  *out = f;
  return true;
}

bool EvalVectorField3D(TPlotWin& win, LdVec3 p, ExprNode* const trees[3], LdVec3* out) {
  SetPointVariables(win, p);
  LdVec3 f;
  if (!Evaluate(win, trees[0], &f.x) || !Evaluate(win, trees[1], &f.y) || !Evaluate(win, trees[2], &f.z)) {
    *out = {0, 0, 0};
    return false;
  }
  *out = f;
  return true;
}

void HeunFlowStep(TPlotWin& win, ExprNode* const trees[kFlowTreeCount], LdVec3& p, long double& h,
                  long double endTime, bool& stopped, bool& ok, bool unitSpeed, bool stopAtBoundary, bool keepOk) {
  const bool viewTest = stopAtBoundary && !keepOk && !win.RangeWindow;
  const bool timeWindow = win.Trajectory.TimeWindow != 0;
  const long double nullVector = win.CompanionLengths[1];
  auto inView = [&](const LdVec3& q) { return !viewTest || win.IsPointInView(q); };
  auto conditionsHold = [&](const LdVec3& q) {
    return (!trees[3] || PointSatisfiesCondition(win, q, trees[3])) &&
           (!trees[4] || PointSatisfiesCondition(win, q, trees[4]));
  };

  stopped = false;
  if (!keepOk) ok = inView(p);
  if (ok) ok = conditionsHold(p);
  if (!ok) return;

  LdVec3 f;
  EvalVectorField3D(win, p, trees, &f);
  const long double n = Norm(f);
  const bool speedTests = unitSpeed && !timeWindow;
  if (speedTests) stopped = n < nullVector;

  Complex& time = win.Interp.VariableTable[kT];
  // With unit speed the step is about |h| long whatever the field's size; otherwise it is shorter.
  // For h = 0.1 and n = 3, dt is 0.033 (length 0.1) or 0.025 (length 0.075).
  long double dt = unitSpeed ? h / (n + 1e-16L) : h / (n + 1.0L);
  long double next = time.re + dt;
  bool last = false;
  if ((h > 0 && next > endTime) || (h < 0 && next < endTime)) {
    // At time 0.9 with dt 0.2 and end 1.0, s is 0.5, so h and dt are halved. T then takes endTime
    // itself, free of rounding, so a caller may compare the two exactly.
    const long double s = (endTime - time.re) / dt;
    next = endTime;
    h *= s;
    dt *= s;
    last = true;
  }
  // T moves before the second evaluation, because Heun needs the field g at the predicted point
  // and the new time.
  time.re = next;

  if (!stopped) {
    const LdVec3 k1{dt * f.x, dt * f.y, dt * f.z};
    const LdVec3 p1{p.x + k1.x, p.y + k1.y, p.z + k1.z};
    if (!inView(p1) || !inView(p)) ok = false;
    if (ok && !conditionsHold(p)) ok = false;
    if (ok) {
      LdVec3 g;
      EvalVectorField3D(win, p1, trees, &g);
      if (speedTests) stopped = Norm(g) < nullVector;
      if (!stopped && win.Trajectory.StopOnReversal && !timeWindow)
        stopped = g.x * f.x + g.y * f.y + g.z * f.z < 0;
      // The point still moves when g has just set stopped; only a stop found at f leaves it in
      // place.
      p = {p.x + (k1.x + dt * g.x) / 2, p.y + (k1.y + dt * g.y) / 2, p.z + (k1.z + dt * g.z) / 2};
    }
  }
  if (last) ok = false;
}
