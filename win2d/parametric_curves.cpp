// (f(t), g(t)) in trees 0 and 1, with its direction arrow at t0.
#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "services/plot0_win.h"
#include "shell/vectors.h"
#include "win2d/curve_renderers.h"
#include "win2d/curve_sampling.h"
#include "win2d/polar_parametric_sampling.h"

namespace {

constexpr int kGridFamilyVariable = 27;
constexpr int kArrowParameterAux = 9, kArrowLengthAux = 10;

// The head at the curve point of t0, pointing the way t grows.
void DrawDirectionArrow(TPlot0Win& win, TDC& dc, PlotItem& item, int variable, PenSpec pen) {
  // World length of the head, refreshed on the screen and reused as stored when printing or
  // recording an EMF. With opt30 = 5 and 0.02 units per pixel it is 15 * 0.02 = 0.3.
  if (!win.Printing && !win.EmfRecording) item.aux[kArrowLengthAux] = (item.opt30 + 10) * win.UnitsPerPixel.x;
  const long double length = item.aux[kArrowLengthAux];
  const long double t0 = item.aux[kArrowParameterAux];
  win.Interp.SetVariable(variable, t0);
  LdVec2 p, v;
  if (!EvaluateValue(win.Interp, item.tree[0], &p.x)) return;
  // Written as a negation so that a NaN parameter is rejected as well.
  if (!(t0 >= item.rangeLo[0] && t0 <= item.rangeHi[0])) return;
  if (!EvaluateValue(win.Interp, item.tree[1], &p.y) || !EvaluateValue(win.Interp, item.tree[4], &v.x) ||
      !EvaluateValue(win.Interp, item.tree[5], &v.y))
    return;
  // The derivative serves just as a direction: cut to a hundredth of a pixel, it keeps the tip on
  // the curve point, and mapping both ends below yields the direction of the image.
  if (!SetLengthVec2(v, 0.01L * win.UnitsPerPixel.x)) return;
  LdVec2 tip{p.x + v.x, p.y + v.y};
  if (IsMappingWindow(win)) {
    if (!win.MapPoint2D(p) || !win.MapPoint2D(tip) || !win.IsInView(p)) return;
  }
  win.DrawWorldSegment(dc, p, tip, length, pen, false, 3);
}

}  // namespace

int DrawParametricItem(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& item = win.Item(index);
  ParameterCurve curve;
  // Without a variable in opt32 the parameter is T, index 84 - 64 = 20.
  curve.variable = item.opt32 > 0 ? item.opt32 : 'T' - '@';
  const bool gridFamily = item.opt32 == kGridFamilyVariable;
  if (gridFamily) item.pen.width = win.Printing ? win.GridPenWidthPrint : win.GridPenWidth;
  curve.readCircles = !IsMappingWindow(win) && !gridFamily;
  curve.dots = item.opt8 == 1;
  curve.penWidth = curve.dots ? 1 : item.pen.width;
  if (item.polarFlag) {
    PenSpec pen = CurvePen(win, item);
    pen.width = curve.penWidth;
    const int variable = curve.variable;
    // The item is captured by reference, so this callback must not outlive the DrawParameterCurve
    // call below.
    curve.afterMember = [&win, &dc, &item, variable, pen](int key) {
      if (key != kStopKey) DrawDirectionArrow(win, dc, item, variable, pen);
    };
  }
  return DrawParameterCurve(win, dc, index, curve);
}
