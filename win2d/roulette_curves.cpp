// Roulettes sampled along their base curve's parameter, forwards from the
// start value and then backwards, and their carried point.
#include <cmath>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "shell/vectors.h"
#include "win2d/curve_renderers.h"
#include "win2d/curve_sampling.h"
#include "win2d/roulettes.h"

namespace {

// Letters are numbered from A = 1, which makes T 20.
constexpr int kT = 'T' - '@';
// Where the item keeps its circle: start, radius, arm, 1/R, a/R.
constexpr int kStartAux = 0, kRadiusAux = 1, kTurnAux = 3, kArmRatioAux = 4;
constexpr int32_t kRoulettePathPoints = 100000;

// On failure *out keeps its old value.
bool EvalReal(TPlotWin& win, ExprNode* tree, long double* out) {
  long double v;
  if (!tree || !EvaluateValue(win.Interp, tree, &v)) return false;
  *out = v;
  return true;
}

}  // namespace

int RoulettePoint(TPlotWin& win, int index, long double& s, LdVec2 previous, LdVec2& B, LdVec2& Q, bool backwards) {
  PlotItem& item = win.Item(index);
  const bool okX = EvalReal(win, item.tree[0], &B.x), okY = EvalReal(win, item.tree[1], &B.y);
  LdVec2 V{};
  const bool okV = EvalReal(win, item.tree[4], &V.x) && EvalReal(win, item.tree[5], &V.y);
  // The tangent is stretched to the radius here, so the normal N below has length R and B - N is
  // the circle's centre.
  if (!okX || !okY || !okV || !(std::hypot(V.x, V.y) >= GeomZero) || !SetLengthVec2(V, item.aux[kRadiusAux]))
    return kNullVectorError;
  const bool left = item.flag55 != 0;
  // N points from the centre to the contact point. For a tangent (1, 0) on the left side with R =
  // 1, N is (0, -1), which puts the centre at B + (0, 1).
  LdVec2 N = left ? LdVec2{V.y, -V.x} : LdVec2{-V.y, V.x};
  const LdVec2 K = B - N;
  s = s < 0 ? 0 : s + DistanceVec2(B, previous);
  // Arc length over R is the angle turned: a length of 2 pi R is one full turn. Rolling forwards
  // on the left turns clockwise, hence the negative sign; backwards on the left, the two changes
  // cancel.
  long double phi = s * item.aux[kTurnAux];
  if (backwards) phi = -phi;
  if (left) phi = -phi;
  RotateVec2(N, phi);
  // With a = 0 this is the centre itself, with a = R a point on the rim.
  Q = K + item.aux[kArmRatioAux] * N;
  return 0;
}

int DrawRouletteItem(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& item = win.Item(index);
  if (IsMappingWindow(win) && ExcludedFromRange(item)) return 0;
  const PenSpec pen = CurvePen(win, item);
  const TPen curvePen = win.MakePen(pen);
  const TPen savedPen = dc.GetPen();
  dc.SelectObject(curvePen);
  CurveStroke stroke(win, dc, pen, item.polarFlag ? pen.color : -1);
  const long double t0 = item.aux[kStartAux];
  const long double density = std::fabs(static_cast<long double>(item.density));
  // The item's trees read T from this variable, so assigning it moves the sample point.
  long double& T = win.Interp.VariableTable[kT].re;
  int key = 0;

  auto pass = [&](long double end, bool backwards) {
    T = t0;
    const long double v = std::fabs(end - t0) * win.PixelsPerUnit.x * density;
    // The bound is tested before rounding so that a huge product cannot overflow the count. A
    // range of 6 at 50 pixels per unit and density 1 gives 300 steps.
    const int32_t n = v + 100 < 2147483647.0L ? RoundToInt(v) : kMaxCurveSteps;
    stroke.Begin(n, kRoulettePathPoints);
    const long double h = n > 0 ? (end - t0) / n : 0;
    // If the start sample fails, s stays negative and the first good sample starts the length at
    // 0, instead of measuring from the zero base.
    long double s = -1;
    LdVec2 base{}, C{};
    if (RoulettePoint(win, index, s, base, base, C, false) == 0) {
      LdVec2 mapped = C;
      if (win.MapPoint2D(mapped) && win.IsInView(mapped)) stroke.StartAt(mapped);
    }
    for (int32_t j = 1; j <= n && key == 0; ++j) {
      T = j == n ? end : T + h;
      LdVec2 next{};
      // A failed sample leaves the base where the last good one was, so
      // the arc length runs on from there after a gap.
      if (RoulettePoint(win, index, s, base, next, C, backwards) == 0) {
        stroke.Add(C);
        base = next;
      } else {
        stroke.Break();
      }
      key = PollUnlessSuspended(win);
    }
    stroke.End();
  };
  ForEachFamilyMember(win, dc, item, key, [&] {
    if (key == 0) pass(item.rangeHi[0], false);
    // The second pass returns to t0 with its own arc length, so both branches leave from the same
    // carried point.
    if (key == 0) pass(item.rangeLo[0], true);
  });
  dc.SelectObject(savedPen);
  return key;
}
