// Whether a point of a curve or trajectory may be drawn: inside the view or
// the 3D box, and not behind a surface; and two small geometric services of
// the 3D window.
#include <cmath>

#include "items/plot_win.h"
#include "shell/vectors.h"

// Moves p towards the observer and asks the visible surfaces in turn whether they hide the moved
// point; the first that does ends the search.
bool TPlotWin::PointHiddenBySurfaces(LdVec3 p) {
  if (!Camera.hiddenTests) return false;
  LdVec3 v = Camera.observer - p;
  SetLengthVec3(v, Camera.rayStep);
  if (LongRayStep) v = 10.0L * v;
  // The tests start at q, rayStep nearer to the observer than p, or ten times that with
  // LongRayStep, so that a surface p itself lies on is not met at the very start.
  const LdVec3 q = p + v;
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    const PlotItem& it = Item(i);
    if (!it.visible || !IsSurfaceItem(it, false) || it.flag49) continue;
    bool hidden = false;
    if (IsImplicitSurfaceItem(it)) {
      hidden = RayHitsImplicitSurface(i, q);
    } else {
      switch (it.kind) {
        case ItemKind::ExplicitSurface: hidden = RayHitsExplicitSurface(i, q); break;
        case ItemKind::CylindricalSurface: hidden = RayHitsCylindricalSurface(i, q); break;
        case ItemKind::Plane: hidden = PointBehindPlane(i, q); break;
        case ItemKind::ParametricSurface:
        case ItemKind::SphericalSurface:
        case ItemKind::Revolution:
        case ItemKind::Tube:
          hidden = PointBehindParametricSurface(i, q);
          break;
        default: break;
      }
    }
    if (hidden) return true;
  }
  return false;
}

bool TPlotWin::PointInViewBox(LdVec3 p) const {
  return Camera.boxMin.x <= p.x && p.x <= Camera.boxMax.x && Camera.boxMin.y <= p.y && p.y <= Camera.boxMax.y &&
         Camera.boxMin.z <= p.z && p.z <= Camera.boxMax.z;
}

bool TPlotWin::PointVisible(LdVec3 p) {
  if (Dimension != 3) {
    return ViewBox.xmin < p.x && p.x < ViewBox.xmax && ViewBox.ymin < p.y && p.y < ViewBox.ymax;
  }
  // The box test comes first, so a point outside the box costs no surface tests.
  return PointInViewBox(p) && !PointHiddenBySurfaces(p);
}

void TPlotWin::ComputeWorldTickSize() { WorldTickSize = TickSizePx * UnitsPerPixel.x; }

// Returns 0 for two intersections, -1 for a touching line, and 1 with a and b unchanged when the
// line misses or a and b nearly coincide. With centre (0,0), radius 5, a = (-10,3) and b = (10,3),
// the foot is (0,3), d is 3 and the half chord 4, so a becomes (-4,3) and b (4,3).
int TPlotWin::CircleLineIntersection(LdVec2 centre, long double radius, LdVec2& a, LdVec2& b,
                                     bool replaceBoth) const {
  const LdVec2 ab = b - a;
  const long double len2 = DotVec2(ab, ab);
  if (len2 < 1e-16L) return 1;
  const LdVec2 foot = a + (DotVec2(centre - a, ab) / len2) * ab;
  const LdVec2 off = centre - foot;
  const long double d = std::sqrt(DotVec2(off, off));
  if (std::fabs(d - radius) < 1e-16L) {
    a = b = foot;
    return -1;
  }
  if (d > radius) return 1;
  LdVec2 u = ab;
  SetLengthVec2(u, std::sqrt(radius * radius - d * d));
  const LdVec2 q1 = foot + u, q2 = foot - u;
  if (replaceBoth) {
    a = q2;
    b = q1;
    return 0;
  }
  const auto outside = [&](const LdVec2& p) {
    const LdVec2 r = p - centre;
    return std::sqrt(DotVec2(r, r)) > radius + 0.001L;
  };
  // Without replaceBoth an end inside the circle, or within 0.001 of it, keeps its place.
  if (outside(a)) a = q2;
  if (outside(b)) b = q1;
  return 0;
}
