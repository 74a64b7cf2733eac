/*
 * Compares the sign of F_B at the two ends of one traced step and, when it differs, closes in on
 * the crossing by retracing ever shorter pieces. Positions come from ComputeOrbitEndPoint, and
 * valueAt puts each into X and Y before evaluating F_B. Every exit goes through restore, which
 * puts those two variables back.
 */
#include "win2d/implicit_crossing.h"

#include <cmath>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "traject/orbit_tracer.h"

namespace {

constexpr long double kOnCurve = 1e-16L;
constexpr int kMaxHalvings = 101;
constexpr int kLetterX = 24, kLetterY = 25;

}  // namespace

int StepImplicitCrossing(TPlotWin& win, int a, OrbitRecord& r, int b, LdVec3* end) {
  Interpreter& in = win.Interp;
  const Complex savedX = in.VariableTable[kLetterX], savedY = in.VariableTable[kLetterY];
  ExprNode* F = win.IsUsedItem(b) ? win.Item(b).tree[2] : nullptr;
  auto valueAt = [&](const LdVec3& p, long double* v) {
    in.VariableTable[kLetterX] = Complex(p.x, 0);
    in.VariableTable[kLetterY] = Complex(p.y, 0);
    return F && EvaluateValue(in, F, v);
  };
  auto restore = [&](int result) {
    in.VariableTable[kLetterX] = savedX;
    in.VariableTable[kLetterY] = savedY;
    return result;
  };

  long double L = r.endT;
  long double value = 0;
  if (!valueAt({r.startX, r.startY, r.startZ}, &value)) return restore(CrossingResult::Unevaluable);
  bool found = std::fabs(value) <= kOnCurve;
  const bool startPositive = value > 0;

  long double reached = L;
  LdVec3 E{};
  if (ComputeOrbitEndPoint(win, a, r, &E, &reached, true) == CrossingResult::Stopped) return restore(CrossingResult::Stopped);
  *end = E;
  if (!valueAt(E, &value)) return restore(CrossingResult::Unevaluable);
  // An end that lies on B replaces the start as the crossing, and no halving follows.
  if (std::fabs(value) <= kOnCurve) {
    r.startX = E.x, r.startY = E.y, r.startZ = E.z;
    found = true;
  }
  int result = CrossingResult::Found;
  // Zero counts as not positive: a start value of 0 with an end value of 3 gives Found, with -3
  // OnBoundary.
  if ((value > 0) == startPositive) result = found ? CrossingResult::OnBoundary : CrossingResult::NoSignChange;

  // With length 1 and the crossing at 0.3, the trace to 0.5 lands beyond it, so the start stays at
  // 0; the next, of length 0.25, stays short and moves the start to 0.25.
  for (int k = 0; k < kMaxHalvings && result == CrossingResult::Found && !found; ++k) {
    L /= 2;
    r.endT = L;
    LdVec3 P{};
    if (ComputeOrbitEndPoint(win, a, r, &P, &reached, true) == CrossingResult::Stopped) {
      result = CrossingResult::Stopped;
      break;
    }
    if (!valueAt(P, &value)) {
      result = CrossingResult::Unevaluable;
      break;
    }
    // Still on the start's side: the crossing lies beyond P.
    if ((value > 0) == startPositive) r.startX = P.x, r.startY = P.y, r.startZ = P.z;
  }
  r.endT = reached;
  return restore(result);
}
