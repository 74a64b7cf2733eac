// y = f(x) sampled at evenly spaced abscissas of the item's interval.
#include <cstdint>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "win2d/curve_renderers.h"
#include "win2d/curve_sampling.h"
#include "win2d/end_markers.h"
#include "win2d/web_diagrams.h"

namespace {

constexpr int kX = 'X' - '@';
// Where the item keeps its end marker sizes.
constexpr int kLowArrowAux = 3, kHighArrowAux = 4, kLowCircleAux = 15, kHighCircleAux = 16;

// Zero means no marker, so an end that is never filled in draws nothing.
struct EndMarkers {
  int32_t lowCircle = 0, lowArrow = 0, highCircle = 0, highArrow = 0;
};

}  // namespace

// Clips the interval to the view, walks it in equal steps for each family member, and draws the
// end markers after the curves from the end points and slopes kept on the way.
int DrawExplicitItem(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& item = win.Item(index);
  const bool mapping = IsMappingWindow(win);
  if (mapping && ExcludedFromRange(item)) return 0;
  long double lo = item.rangeLo[0], hi = item.rangeHi[0];
  EndMarkers ends;
  const bool locked = !mapping && item.rangeLocked && !item.polynomialFlag;
  if (locked) {
    const LdBox& v = win.ViewBox;
    if (v.xmax < lo + 1e-16L || hi < v.xmin + 1e-16L) return 0;
    // An end cut off by the view is not an end of the curve, so it gets no marker. For the
    // interval [0, 5] in a view from 2 to 10, lo becomes 2 without markers and the high end keeps
    // its own at 5.
    if (lo < v.xmin) {
      lo = v.xmin;
    } else {
      ends.lowCircle = MarkerSize(item.aux[kLowCircleAux]);
      ends.lowArrow = MarkerSize(item.aux[kLowArrowAux]);
    }
    if (hi > v.xmax) {
      hi = v.xmax;
    } else {
      ends.highCircle = MarkerSize(item.aux[kHighCircleAux]);
      ends.highArrow = MarkerSize(item.aux[kHighArrowAux]);
    }
  }

  const PenSpec pen = CurvePen(win, item);
  const TPen savedPen = dc.GetPen();
  const TBrush savedBrush = dc.GetBrush();
  const TPen curvePen = win.MakePen(pen);
  const TBrush brush(win.EffectiveColor(pen.color));
  dc.SelectObject(curvePen);
  dc.SelectObject(brush);

  int32_t steps = DensitySteps(win, item.density);
  if (item.rangeLocked) {
    // The step count is meant for the full view width, 2 * HalfExtents.x, and is scaled to the
    // interval: 1000 steps, a half width of 5 and an interval of length 2 give 200. The minimum of
    // 1 keeps the division for h valid.
    const int32_t share = RoundToInt((hi - lo) * 0.5L * steps / win.HalfExtents.x);
    steps = share < 1 ? 1 : share > kMaxCurveSteps ? kMaxCurveSteps : share;
  }
  const long double h = (hi - lo) / steps;
  win.Interp.BranchTracking = item.flag49 ? 0 : 1;

  LdVec2 first{}, last{};
  bool haveFirst = false, haveLast = false;
  long double s0 = 0, s1 = 0;
  const bool slopes = KeepsDerivativeTrees(win);
  // Dots take the curve's own (effective) colour, as the monochrome
  // switch and black-and-white printing ask.
  CurveStroke stroke(win, dc, pen, item.polarFlag ? pen.color : -1);
  int key = 0;
  ForEachFamilyMember(win, dc, item, key, [&] {
    ResetIntegralCaches(item.tree[1], 'X');
    stroke.Begin(steps);
    long double x = lo;
    for (int64_t j = 0; j <= steps && key != kStopKey; ++j) {
      win.Interp.VariableTable[kX].re = x;
      win.Interp.BranchChanged = 0;
      long double y = 0;
      const bool ok = EvaluateValue(win.Interp, item.tree[1], &y);
      if (ok) {
        if (j == 0) first = {x, y}, haveFirst = true;
        if (j == steps) last = {x, y}, haveLast = true;
      }
      // A failed value or a branch change ends the current stroke, so no line is drawn across the
      // gap.
      if (!ok || win.Interp.BranchChanged) {
        stroke.Break();
      } else {
        // Slopes serve only the end arrows. Where none is obtained, the value stays 0 and the
        // arrow lies flat.
        if ((j == 0 || j == steps) && item.tree[5]) {
          long double slope = 0;
          if (EvaluateValue(win.Interp, item.tree[5], &slope) && slopes) (j == 0 ? s0 : s1) = slope;
        }
        stroke.Add({x, y});
      }
      key = PollUnlessSuspended(win);
      // The last abscissa is set to hi itself, since repeated adding of h would drift by rounding.
      x = j + 1 == steps ? hi : x + h;
    }
    if (item.flag60) {
      dc.SelectObject(savedPen);
      DrawWebDiagram(win, dc, index);
      dc.SelectObject(curvePen);
    }
    stroke.End();
  });

  dc.SelectObject(savedBrush);
  if (key != kStopKey) {
    if (haveFirst) {
      DrawEndMarker(win, dc, first, ends.lowCircle, pen, brush);
      // Arrows point out of the interval: slope 2 at the low end gives (-1, -2), at the high end
      // (1, 2).
      DrawEndArrow(win, dc, first, ends.lowArrow, {-1, -s0}, pen, brush);
    }
    if (haveLast) {
      DrawEndMarker(win, dc, last, ends.highCircle, pen, brush);
      DrawEndArrow(win, dc, last, ends.highArrow, {1, s1}, pen, brush);
    }
  }
  dc.SelectObject(savedPen);
  win.Interp.BranchTracking = 1;
  return key;
}
