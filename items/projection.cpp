// From the item's own coordinates to the world coordinates of the view: log
// axes, the mapper's mapping item, the 3D camera and the choice of plane.
#include <cmath>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_win.h"
#include "shell/constants.h"
#include "shell/vectors.h"

namespace {

using namespace NodeCode;

// Values of 0 or less have no logarithm, whatever the interval admits.
bool LogOfAdmissible(long double& v, const LdVec2& range) {
  if (!(v > 0.0L) || v < range.x || v > range.y) return false;
  v = std::log(v) * InvLn10;
  return true;
}

bool LogsX(int32_t mode) { return mode != 2; }
bool LogsY(int32_t mode) { return mode >= 2; }

// A scale of 1 / extent, or the previous one for an extent that is not
// finite and positive.
void AxisScale(long double lo, long double hi, long double& scale) {
  const long double extent = hi - lo;
  if (std::isfinite(extent) && extent > 0.0L && std::isfinite(1.0L / extent)) scale = 1.0L / extent;
}

}  // namespace

// Through the mapping item: z to F(z) in complex mode, else the first n
// coordinates to the values of trees 0 .. n-1. p is written only on success.
static bool MapThroughItem(TPlotWin& w, LdVec3& p, int n) {
  // A document may store an index beyond the items, or a text that did not
  // compile.
  if (w.MappingItemIndex > w.Inv->LastUsedIndex) return false;
  PlotItem& map = w.Item(w.MappingItemIndex);
  Interpreter& in = w.Interp;
  if (in.ComplexSyntax) {
    if (!map.tree[0]) return false;
    in.VariableTable[LetterZ - LetterAt] = Complex(p.x, p.y);
    in.ComplexArithmetic = 1;
    const bool ok = EvaluateTree(in, map.tree[0]);
    in.ComplexArithmetic = 0;
    if (!ok) return false;
    p = {map.tree[0]->value.re, map.tree[0]->value.im, 0};
    return true;
  }
  const long double coords[3] = {p.x, p.y, p.z};
  for (int k = 0; k < n; ++k) in.VariableTable[LetterX - LetterAt + k].re = coords[k];
  long double out[3] = {0, 0, p.z};
  for (int k = 0; k < n; ++k) {
    ExprNode* tree = map.tree[k];
    if (!tree || !EvaluateTree(in, tree)) return false;
    out[k] = tree->value.re;
  }
  p = {out[0], out[1], out[2]};
  return true;
}

bool TPlotWin::MapPoint2D(LdVec2& p) {
  if (LogAxesMode > 0) {
    if (LogsX(LogAxesMode) && !LogOfAdmissible(p.x, LogRangeX)) return false;
    if (LogsY(LogAxesMode) && !LogOfAdmissible(p.y, LogRangeY)) return false;
    return true;
  }
  if (MappingItemIndex < 0 || !RangeWindow) return true;
  LdVec3 q{p.x, p.y, 0};
  if (!MapThroughItem(*this, q, 2)) return false;
  p = {q.x, q.y};
  return true;
}

bool TPlotWin::MapPoint3D(LdVec3& p) {
  if (LogAxesMode > 0) {
    LdVec2 xy{p.x, p.y};
    const bool ok = MapPoint2D(xy);
    p.x = xy.x;
    p.y = xy.y;
    return ok;
  }
  if (MappingItemIndex < 0 || !RangeWindow) return true;
  return MapThroughItem(*this, p, 3);
}

void TPlotWin::LogAxisToValue(LdVec2& p) const {
  if (LogAxesMode < 1) return;
  if (LogsX(LogAxesMode)) p.x = std::exp(Ln10 * p.x);
  if (LogsY(LogAxesMode)) p.y = std::exp(Ln10 * p.y);
}

bool TPlotWin::TangentToLogAxes(LdVec2 point, LdVec2& d) const {
  const bool x = LogsX(LogAxesMode), y = LogsY(LogAxesMode);
  if ((x && !(point.x > 0.0L)) || (y && !(point.y > 0.0L))) return false;
  if (x) d.x = d.x / (Ln10 * point.x);
  if (y) d.y = d.y / (Ln10 * point.y);
  return true;
}

void TPlotWin::NormalizeBoxPoint(LdVec3& p) const { Camera.NormalizeBoxPoint(p); }

void TPlotWin::DenormalizeBoxPoint(LdVec3& p) const {
  p = {p.x / Camera.boxScale.x + Camera.boxCentre.x, p.y / Camera.boxScale.y + Camera.boxCentre.y,
       p.z / Camera.boxScale.z + Camera.boxCentre.z};
}

void TPlotWin::ComputeBoxScale() {
  AxisScale(Camera.boxMin.x, Camera.boxMax.x, Camera.boxScale.x);
  AxisScale(Camera.boxMin.y, Camera.boxMax.y, Camera.boxScale.y);
  AxisScale(Camera.boxMin.z, Camera.boxMax.z, Camera.boxScale.z);
}

void TPlotWin::ProjectPoint3D(LdVec3 p, LdVec2& out) { out = Camera.Project(p); }

const LdVec3& TPlotWin::SetViewHorizontalAxis() {
  if (Camera.rxy >= 1e-16L)
    Camera.horizontalAxis = {-Camera.viewDirection.y / Camera.rxy, Camera.viewDirection.x / Camera.rxy, 0};
  return Camera.horizontalAxis;
}

void TPlotWin::ProjectToPixel(LdVec3 p, TPoint& out) {
  LdVec2 w;
  ProjectPoint3D(p, w);
  if (!WorldToScreen(w, &out)) out.x = -1;
}

void TPlotWin::SelectPlotCoordinates(LdVec3 s, LdVec2& out, long double t) {
  switch (PlaneCode) {
    case 3: out = {s.x, s.y}; break;
    case 5: out = {s.z, s.x}; break;
    case 6: out = {s.y, s.z}; break;
    case 7: ProjectPoint3D(s, out); break;
    case 9: out = {t, s.x}; break;
    case 10: out = {t, s.y}; break;
    case 11: out = {t, Dimension == 3 ? s.z : s.x}; break;
    case 12: out = {t, s.z}; break;
    default: break;
  }
}

bool TPlotWin::IsPointInView(LdVec3 state) {
  LdVec2 p{state.x, state.y};
  SelectPlotCoordinates(state, p, 0.0L);
  return IsInView(p);
}
