// Whether a surface stands between a point and the observer: explicit,
// cylindrical and implicit surfaces by a sign change of their equation
// along the line of sight, parametric surfaces and planes by the facet
// planes and the projected outline.
#include <algorithm>
#include <cmath>
#include <limits>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "shell/vectors.h"
#include "win3d/plot_r_win.h"
#include "win3d/surface_painter.h"

namespace {

constexpr long double kTiny = 1e-16L;
constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;
constexpr int kX = 'X' - '@', kY = 'Y' - '@', kZ = 'Z' - '@', kR = 'R' - '@', kT = 'T' - '@';
constexpr int kExplicitTree = 2;
constexpr int kImplicitTree = 3;

bool ImplicitKind(const PlotItem& it) {
  return it.kind == ItemKind::ImplicitSurface || (it.kind == ItemKind::Revolution && it.opt24 == kImplicitProfile);
}

int SignOf(bool ok, long double v) {
  if (!ok || !(std::fabs(v) >= kTiny)) return 0;
  return v >= 0 ? 1 : -1;
}

bool Evaluate(TPlotRWin& w, ExprNode* tree, long double& out) {
  long double v;
  if (!tree || !EvaluateValue(w.Interp, tree, &v)) return false;
  out = v;
  return true;
}

void SetXYZ(TPlotRWin& w, LdVec3 q) {
  w.Interp.VariableTable[kX].re = q.x;
  w.Interp.VariableTable[kY].re = q.y;
  w.Interp.VariableTable[kZ].re = q.z;
}

// The turns of the angle interval, from the interval itself: the stored
// count may be stale or come unchecked from a document.
int TurnCount(const PlotItem& it) {
  const long double k = std::trunc((it.rangeHi[1] - it.rangeLo[1] - 0.01L) / kTwoPi);
  if (!(k > 0)) return 0;
  return k > 32767 ? 32767 : static_cast<int>(k);
}

}  // namespace

bool TPlotRWin::ClipViewRayToBox(int index, LdVec3 p, LdVec3& nearEnd, LdVec3& farEnd, bool asLine) {
  const PlotItem& it = Item(index);
  LdBox r;
  if (ImplicitKind(it))
    r = {it.boxMin.x, it.boxMax.x, it.boxMin.y, it.boxMax.y};
  else
    r = {it.rangeLo[0], it.rangeHi[0], it.rangeLo[1], it.rangeHi[1]};
  const LdVec3 e = Camera.observer;
  const LdVec3 d = e - p;
  if (std::fabs(d.x) <= kTiny && std::fabs(d.y) <= kTiny) {
    // A vertical line of sight: over the rectangle whole, or not at all.
    if (!(r.xmin <= p.x && p.x <= r.xmax && r.ymin <= p.y && p.y <= r.ymax)) return false;
    farEnd = p;
    nearEnd = e;
    return true;
  }
  LdVec2 c1{p.x, p.y}, c2{e.x, e.y};
  if (!ClipToRect(r, &c1, &c2, asLine)) return false;
  auto lift = [&](LdVec2 c) {
    const long double s = std::fabs(d.x) > kTiny ? (c.x - p.x) / d.x : (c.y - p.y) / d.y;
    return p + s * d;
  };
  farEnd = lift(c1);
  nearEnd = lift(c2);
  return true;
}

bool TPlotRWin::ClipViewRayToCylinder(int index, LdVec3 p, LdVec3& nearEnd, LdVec3& farEnd) {
  const PlotItem& it = Item(index);
  const long double rmax = it.rangeHi[0];
  const LdVec3 e = Camera.observer;
  const LdVec3 d = e - p;
  const long double len2 = d.x * d.x + d.y * d.y;
  if (len2 <= kTiny * kTiny) {
    if (!(p.x * p.x + p.y * p.y < rmax * rmax)) return false;
    farEnd = p;
    nearEnd = e;
    return true;
  }
  LdVec2 a{p.x, p.y}, b{e.x, e.y};
  if (CircleLineIntersection({0, 0}, rmax, a, b, false) != 0) return false;
  // Signed and cut to the segment: a chord behind P or beyond E is no part
  // of the line of sight.
  auto param = [&](LdVec2 c) {
    const long double s = ((c.x - p.x) * d.x + (c.y - p.y) * d.y) / len2;
    return s < 0 ? 0.0L : s > 1 ? 1.0L : s;
  };
  const long double s1 = param(a), s2 = param(b);
  if (!(s2 > s1)) return false;
  farEnd = p + s1 * d;
  nearEnd = p + s2 * d;
  return true;
}

bool TPlotRWin::ClipSegmentToItemBox(int index, LdVec3& a, LdVec3& b, LdVec3& d) {
  const PlotItem& it = Item(index);
  const long double zmin = it.boxMin.z, zmax = it.boxMax.z;
  if ((a.z < zmin && b.z < zmin) || (a.z > zmax && b.z > zmax)) return false;
  d = a - b;
  if (std::fabs(d.z) >= kTiny) {
    const long double k = std::fabs(1 / d.z);
    if (b.z > zmax) b = b + (k * (b.z - zmax)) * d;
    if (b.z < zmin) b = b + (k * (zmin - b.z)) * d;
    if (a.z > zmax) a = a - (k * (a.z - zmax)) * d;
    if (a.z < zmin) a = a - (k * (zmin - a.z)) * d;
  }
  d = a - b;
  return true;
}

int TPlotRWin::ImplicitSignAt(int index, LdVec3 q) {
  SetXYZ(*this, q);
  long double v = 0;
  const bool ok = Evaluate(*this, Item(index).tree[kImplicitTree], v);
  return SignOf(ok, v);
}

int TPlotRWin::ExplicitSignAt(int index, LdVec3 q) {
  SetXYZ(*this, q);
  long double f = 0;
  const bool ok = Evaluate(*this, Item(index).tree[kExplicitTree], f);
  return SignOf(ok, q.z - f);
}

int TPlotRWin::CylindricalSignAt(int index, LdVec3 q, int turn) {
  const PlotItem& it = Item(index);
  long double theta = Atan2(q.x, q.y);
  const long double from = it.rangeLo[1] + kTwoPi * turn;
  if (theta < from) {
    // Whole turns at once: a far interval start must not loop for ever.
    theta += kTwoPi * std::ceil((from - theta) / kTwoPi);
    if (theta < from) theta += kTwoPi;
  }
  Interp.VariableTable[kR].re = std::sqrt(q.x * q.x + q.y * q.y);
  Interp.VariableTable[kT].re = theta;
  long double f = 0;
  const bool ok = Evaluate(*this, it.tree[kExplicitTree], f);
  return SignOf(ok, q.z - f);
}

namespace {

// From the far end b towards the near end: true at a change of sign.
template <class Sign>
bool MarchHits(const CameraState& cam, LdVec3 b, LdVec3 d, Sign sign) {
  const int s0 = sign(b);
  if (s0 == 0) return false;
  LdVec3 q = b;
  for (int k = 1; k <= cam.marchSteps; ++k) {
    q = q + d;
    if (sign(q) * s0 < 0) return true;
  }
  return false;
}

// The march over the surface's rectangle within its z range.
template <class Sign>
bool MarchOverRectangle(TPlotRWin& w, int index, const LdVec3& point, Sign sign) {
  LdVec3 a, b, d;
  if (!w.ClipViewRayToBox(index, point, a, b, false) || !w.ClipSegmentToItemBox(index, a, b, d)) return false;
  w.Interp.SaveVariables();
  const bool hit = MarchHits(w.Camera, b, w.Camera.marchStepInverse * d, sign);
  w.Interp.RestoreVariables();
  return hit;
}

}  // namespace

bool TPlotRWin::RayHitsExplicitSurface(int index, const LdVec3& point) {
  return MarchOverRectangle(*this, index, point, [&](LdVec3 q) { return ExplicitSignAt(index, q); });
}

bool TPlotRWin::RayHitsImplicitSurface(int index, const LdVec3& point) {
  return MarchOverRectangle(*this, index, point, [&](LdVec3 q) { return ImplicitSignAt(index, q); });
}

bool TPlotRWin::RayHitsCylindricalSurface(int index, const LdVec3& point) {
  LdVec3 a, b, d;
  if (!ClipViewRayToCylinder(index, point, a, b) || !ClipSegmentToItemBox(index, a, b, d)) return false;
  d = Camera.marchStepInverse * d;
  const int turns = TurnCount(Item(index));
  Interp.SaveVariables();
  bool hit = false;
  for (int c = 0; c <= turns && !hit; ++c)
    hit = MarchHits(Camera, b, d, [&](LdVec3 q) { return CylindricalSignAt(index, q, c); });
  Interp.RestoreVariables();
  return hit;
}

bool TPlotRWin::PointBehindParametricSurface(int index, const LdVec3& point) {
  if (!Camera.hideParametric) return false;
  const PlotItem& it = Item(index);
  if (!it.meshPoints || !it.meshAux) return false;
  TPoint px;
  ProjectToPixel(point, px);
  if (px.x == -1) return false;
  const LdVec3 e = Camera.observer;
  const int nu = it.gridU, nv = it.gridV;
  if (nu < 1 || nv < 1 || (nu + 1) * (nv + 1) > kMeshElements) return false;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const int k = i * (nv + 1) + j;
      const int v00 = k, v01 = k + 1, v11 = k + nv + 2, v10 = k + nv + 1;
      const TPoint outline[4] = {MeshPixel(it, v00), MeshPixel(it, v01), MeshPixel(it, v11), MeshPixel(it, v10)};
      // A cell not drawn has no outline: it hides nothing. A pixel beside
      // the outline's bounds cannot lie inside it, whatever the planes say.
      bool drawn = true;
      int xmin = outline[0].x, xmax = xmin, ymin = outline[0].y, ymax = ymin;
      for (const TPoint& o : outline) {
        drawn = drawn && o.x != -1;
        xmin = std::min(xmin, o.x), xmax = std::max(xmax, o.x);
        ymin = std::min(ymin, o.y), ymax = std::max(ymax, o.y);
      }
      if (!drawn || px.x < xmin || px.x > xmax || px.y < ymin || px.y > ymax) continue;
      const LdVec3* m = it.meshPoints;
      const int planes[3][3] = {{v00, v01, v11}, {v01, v11, v10}, {v01, v10, v00}};
      bool separates = true;
      for (const auto& pl : planes) {
        if (!SetPlaneThrough(m[pl[0]], m[pl[1]], m[pl[2]]) || PlaneValue(e) * PlaneValue(point) >= PlanarityWorld) {
          separates = false;
          break;
        }
      }
      if (!separates) continue;
      if (TRegion(outline, 4, WINDING).Contains(px)) return true;
    }
  return false;
}

bool TPlotRWin::PointBehindPlane(int index, const LdVec3& point) {
  const PlotItem& it = Item(index);
  if (!it.meshPoints) return false;
  const int nu = it.gridU, nv = it.gridV;
  if (nu < 1 || nv < 1 || (nu + 1) * (nv + 1) > kMeshElements) return false;
  const LdVec3 c[4] = {it.meshPoints[0], it.meshPoints[nv], it.meshPoints[nu * (nv + 1) + nv],
                       it.meshPoints[nu * (nv + 1)]};
  if (!SetPlaneThrough(c[0], c[1], c[2])) return false;
  if (PlaneValue(Camera.observer) * PlaneValue(point) > kTiny) return false;
  // The corners' clamped pixels: an off-screen corner keeps its place.
  TPoint outline[4];
  for (int k = 0; k < 4; ++k) {
    LdVec2 v;
    ProjectPoint3D(c[k], v);
    WorldToScreen(v, &outline[k]);
  }
  TPoint px;
  ProjectToPixel(point, px);
  if (px.x == -1) return false;
  return TRegion(outline, 4, WINDING).Contains(px);
}
