/*
 * Samples a curve given by two expression trees over a parameter range and strokes it, once for
 * each member of the item's family. The members share one stroke object and one key value, and a
 * stop key ends the sampling. End circles come after the whole family, then the old pen returns
 * and branch tracking is switched on again.
 */
#include "win2d/polar_parametric_sampling.h"

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/tree_builders.h"
#include "services/plot0_win.h"
#include "win2d/curve_sampling.h"
#include "win2d/end_markers.h"

namespace {

constexpr int kLowCircleAux = 15, kHighCircleAux = 16;

}  // namespace

int DrawParameterCurve(TPlot0Win& win, TDC& dc, int index, const ParameterCurve& curve) {
  PlotItem& item = win.Item(index);
  if (IsMappingWindow(win) && ExcludedFromRange(item)) return 0;
  const int32_t lowCircle = curve.readCircles ? MarkerSize(item.aux[kLowCircleAux]) : 0;
  const int32_t highCircle = curve.readCircles ? MarkerSize(item.aux[kHighCircleAux]) : 0;

  PenSpec pen = CurvePen(win, item);
  pen.width = curve.penWidth;
  const TPen savedPen = dc.GetPen();
  const TBrush savedBrush = dc.GetBrush();
  const TBrush brush(win.EffectiveColor(pen.color));
  dc.SelectObject(win.MakePen(pen));
  dc.SelectObject(brush);

  const int32_t steps = DensitySteps(win, item.density);
  const long double lo = item.rangeLo[0], hi = item.rangeHi[0];
  const long double h = (hi - lo) / steps;
  win.Interp.BranchTracking = item.flag49 ? 0 : 1;
  // These outlive a member, so the circles mark the ends of the last member that had a valid point
  // there.
  LdVec2 first{}, last{};
  bool haveFirst = false, haveLast = false;
  CurveStroke stroke(win, dc, pen, curve.dots ? pen.color : -1);
  int key = 0;
  ForEachFamilyMember(win, dc, item, key, [&] {
    ResetIntegralCaches(item.tree[0], 'T');
    ResetIntegralCaches(item.tree[1], 'T');
    stroke.Begin(steps);
    long double t = lo;
    for (int64_t j = 0; j <= steps && key != kStopKey; ++j) {
      if (curve.writeRealPart) {
        win.Interp.VariableTable[curve.variable].re = t;
      } else {
        win.Interp.SetVariable(curve.variable, t);
      }
      win.Interp.BranchChanged = 0;
      LdVec2 p{};
      bool ok = EvaluateValue(win.Interp, item.tree[1], &p.y) && EvaluateValue(win.Interp, item.tree[0], &p.x);
      if (ok && curve.positiveRadius) {
        long double r = 0;
        ok = EvaluateValue(win.Interp, item.tree[2], &r) && r > 0;
      }
      // A failed value, a radius not above 0 or a reported branch change breaks the stroke, so the
      // samples on either side are not joined.
      if (!ok || win.Interp.BranchChanged) {
        stroke.Break();
      } else {
        if (j == 0) first = p, haveFirst = true;
        if (j == steps) last = p, haveLast = true;
        stroke.Add(p);
      }
      key = PollUnlessSuspended(win);
      // The final sample takes hi itself, because repeated adding of h rounds: with 10 steps over
      // 0 to 1, sample 10 is exactly 1.
      t = j + 1 == steps ? hi : t + h;
    }
    stroke.End();
    if (curve.afterMember) curve.afterMember(key);
  });

  dc.SelectObject(savedBrush);
  if (key != kStopKey) {
    if (haveFirst && (!curve.circlesOnlyInView || win.IsInView(first)))
      DrawEndMarker(win, dc, first, lowCircle, pen, brush);
    if (haveLast && (!curve.circlesOnlyInView || win.IsInView(last)))
      DrawEndMarker(win, dc, last, highCircle, pen, brush);
  }
  dc.SelectObject(savedPen);
  win.Interp.BranchTracking = 1;
  return key;
}
