#include "traject/implicit_seeds.h"

#include <cmath>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "traject/flow_step.h"

namespace {

constexpr int kSegmentsPerSeed = 15;

// [0, 1), from the program's generator.
long double UnitRandom() { return static_cast<long double>(NextRandom()) / 2147483648.0L; }

LdVec3 RandomPointIn(const LdVec3& origin, const LdVec3& size) {
  // Three draws in coordinate order, so that a fixed seed gives fixed points.
  const long double rx = UnitRandom(), ry = UnitRandom(), rz = UnitRandom();
  return {origin.x + rx * size.x, origin.y + ry * size.y, origin.z + rz * size.z};
}

// F at p; false when it cannot be evaluated.
bool ValueAt(TPlotWin& win, ExprNode* F, const LdVec3& p, long double& value) {
  SetPointVariables(win, p);
  long double v;
  if (!EvaluateValue(win.Interp, F, &v)) return false;
  value = v;
  return !std::isnan(value);
}

long double Distance1(const LdVec3& a, const LdVec3& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

}  // namespace

bool FindImplicitSeed(TPlotWin& win, ExprNode* F, const LdVec3& origin, const LdVec3& size, LdVec3& out) {
  if (!F) return false;
  const long double tolerance = 1e-4L * (win.UnitsPerPixel.x + win.UnitsPerPixel.y);
  for (int k = 0; k < kSegmentsPerSeed; ++k) {
    LdVec3 a = RandomPointIn(origin, size), b = RandomPointIn(origin, size);
    long double fa = 0, fb = 0;
    if (!ValueAt(win, F, a, fa) || !ValueAt(win, F, b, fb)) continue;
    const bool positiveA = fa > 0;
    if (positiveA == (fb > 0)) continue;
    bool failed = false;
    LdVec3 mid = a;
    // Halving ends within a few hundred steps; below the type's resolution
    // (a deep zoom) the midpoint becomes an end, and that ends it too.
    for (int step = 0; step < 400 && Distance1(a, b) > tolerance; ++step) {
      mid = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
      if ((mid.x == a.x && mid.y == a.y && mid.z == a.z) || (mid.x == b.x && mid.y == b.y && mid.z == b.z)) break;
      long double fm = 0;
      if (!ValueAt(win, F, mid, fm)) {
        failed = true;
        break;
      }
      if ((fm > 0) == positiveA) {
        a = mid;
      } else {
        b = mid;
      }
    }
    if (failed) continue;
    out = mid;
    return true;
  }
  return false;
}

bool IsPointAlreadyDrawn(TPlotWin& win, TDC& dc, const LdVec3& p, const ColorRef* colour) {
  LdVec2 q{p.x, p.y};
  win.SelectPlotCoordinates(p, q, 0.0L);
  TPoint px;
  if (!win.WorldToScreen(q, &px)) return false;
  if (!win.IsPixelInDrawingArea(px.x, px.y)) return false;
  const ColorRef background = win.BackgroundColor();
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const TColor c = dc.GetPixel(px.x + dx, px.y + dy);
      // A neighbour beyond the layer shows nothing either way.
      if (c == CLR_INVALID) continue;
      if (colour ? c == *colour : c != background) return true;
    }
  }
  return false;
}
