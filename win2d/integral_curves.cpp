// F(x), the integral of f from x0, walked across the item's interval in
// steps of about half a pixel, one Simpson panel per step.
#include <algorithm>
#include <cmath>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "interp/simpson.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "win2d/curve_renderers.h"
#include "win2d/curve_sampling.h"
#include "win2d/integral_curves.h"
#include "win2d/end_markers.h"

namespace {

constexpr int kX = 'X' - '@';
constexpr int32_t kPanelsPerUnit = 40;
constexpr int kLowArrowAux = 3, kHighArrowAux = 4, kLowCircleAux = 15, kHighCircleAux = 16;

long double ValueOrZero(TPlot0Win& win, ExprNode* f, long double x) {
  long double y = 0;
  if (!f || !EvaluateValueAt(win.Interp, f, kX, x, &y) || !std::isfinite(y)) return 0;
  return y;
}

long double Integral(TPlot0Win& win, ExprNode* f, long double from, long double to) {
  long double out = 0;
  if (f) SimpsonIntegral(win.Interp, f, kX, from, to, kPanelsPerUnit, &out);
  return out;
}

}  // namespace

IntegralWalk PlanIntegralWalk(const TPlot0Win& win, const PlotItem& item) {
  const long double h0 = win.UnitsPerPixel.x / 2;
  const long double d = item.density;
  const long double step = d > 0 ? h0 / d : d < 0 ? h0 * -d : h0;
  const long double lo = item.rangeLo[0], hi = item.rangeHi[0];
  const LdBox& view = win.ViewBox;
  // Through a coordinate map the view's x range says nothing of the
  // item's: its own interval is walked and every point mapped.
  IntegralWalk w;
  w.a = IsMappingWindow(win) ? lo : std::max(view.xmin, lo);
  w.b = IsMappingWindow(win) ? hi : std::min(view.xmax, hi);
  if (!(w.b > w.a) || !(step > 0)) return w;
  const long double v = (w.b - w.a) / step;
  w.n = v + 100 < kMaxCurveSteps ? std::max<int32_t>(1, RoundToInt(v)) : kMaxCurveSteps;
  w.h = (w.b - w.a) / w.n;
  return w;
}

int DrawIntegralItem(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& item = win.Item(index);
  const bool mapping = IsMappingWindow(win);
  if (mapping && ExcludedFromRange(item)) return 0;
  ExprNode* f = item.tree[1];
  const PenSpec pen = CurvePen(win, item);
  const TPen curvePen = win.MakePen(pen);
  const TPen savedPen = dc.GetPen();
  dc.SelectObject(curvePen);

  const IntegralWalk walk = PlanIntegralWalk(win, item);
  const long double a = walk.a, b = walk.b, h = walk.h, lo = item.rangeLo[0], hi = item.rangeHi[0];
  const int32_t n = walk.n;
  const LdBox& view = win.ViewBox;
  const long double across = h > 0 ? 2 * win.HalfExtents.x / h : 0;
  const int32_t perView = across + 100 < kMaxCurveSteps ? RoundToInt(across) : kMaxCurveSteps;
  const long double x0 = item.tree[0] ? item.tree[0]->value.re : 0;
  const bool markers = item.rangeLocked && !mapping;
  const TBrush brush(win.EffectiveColor(pen.color));

  CurveStroke stroke(win, dc, pen, item.polarFlag ? pen.color : -1);
  int key = 0;
  ForEachFamilyMember(win, dc, item, key, [&] {
    if (n == 0) {
      key = PollUnlessSuspended(win);
      return;
    }
    const long double fa = ValueOrZero(win, f, lo), fb = ValueOrZero(win, f, hi);
    // Mapped, the walk is not the view's width: room for all of it.
    stroke.Begin(mapping ? n : perView);
    const bool right = x0 < (a + b) / 2;
    const long double stepSigned = right ? h : -h, farEnd = right ? b : a;
    long double x = right ? a : b;
    long double F = Integral(win, f, x0, x);
    const LdVec2 first{x, F};
    LdVec2 P = first;
    for (int32_t i = 0; i < n; ++i) {
      stroke.Add(P);
      const long double next = i + 2 < n ? x + stepSigned : farEnd;
      F += Integral(win, f, x, next);
      x = next;
      P = {x, F};
    }
    stroke.End();
    if (markers) {
      // The point at a is the start when the walk went right, else the
      // last point computed; likewise at b.
      const LdVec2 atA = right ? first : P, atB = right ? P : first;
      if (lo >= view.xmin) {
        DrawEndMarker(win, dc, atA, MarkerSize(item.aux[kLowCircleAux]), pen, brush);
        DrawEndArrow(win, dc, atA, MarkerSize(item.aux[kLowArrowAux]), {-1, -fa}, pen, brush);
      }
      if (hi <= view.xmax) {
        DrawEndMarker(win, dc, atB, MarkerSize(item.aux[kHighCircleAux]), pen, brush);
        DrawEndArrow(win, dc, atB, MarkerSize(item.aux[kHighArrowAux]), {1, fb}, pen, brush);
      }
    }
    key = PollUnlessSuspended(win);
  });
  dc.SelectObject(savedPen);
  return key;
}
