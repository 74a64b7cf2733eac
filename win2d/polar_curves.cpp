// r = f(t): the compiler put r cos t and r sin t in trees 0 and 1, r in
// tree 2.
#include "services/plot0_win.h"
#include "win2d/curve_renderers.h"
#include "win2d/curve_sampling.h"
#include "win2d/polar_parametric_sampling.h"

int DrawPolarItem(TPlot0Win& win, TDC& dc, int index) {
  const PlotItem& item = win.Item(index);
  ParameterCurve curve;
  curve.variable = 'T' - '@';
  curve.writeRealPart = true;
  curve.positiveRadius = item.flag50 != 0;
  curve.readCircles = !IsMappingWindow(win);
  curve.circlesOnlyInView = true;
  curve.penWidth = item.pen.width;
  curve.dots = item.polarFlag != 0;
  return DrawParameterCurve(win, dc, index, curve);
}
