// Fitting the 2D view to the projected box, the axis end points, and the
// range the observer is kept in.
#include <algorithm>

#include "shell/constants.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int kRangeSteps = 16;
constexpr long double kFitMargin = 0.55L;
constexpr long double kFitPad = 0.01L;

void Widen(LdVec3& lo, LdVec3& hi, const LdVec3& p) {
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

}  // namespace

void TPlotRWin::ComputeAxisEnds() {
  // Both ends are tested against +0.001: a box starting at 0 leaves its
  // negative half-axes without length.
  auto plus = [](long double v) { return v * 1.3L < 0.001L ? 1.0L : v * 1.3L; };
  auto minus = [](long double v) { return v * 1.3L > 0.001L ? -1.0L : v * 1.3L; };
  const LdVec3& hi = Camera.boxMax;
  const LdVec3& lo = Camera.boxMin;
  Camera.axisEndPlus = {plus(hi.x), plus(hi.y), plus(hi.z)};
  Camera.axisEndMinus = {minus(lo.x), minus(lo.y), minus(lo.z)};
}

void TPlotRWin::FitViewToBox() {
  if (AxesShown && !Camera.userAxisEnds) ComputeAxisEnds();
  LdVec3 lo = Camera.boxMin, hi = Camera.boxMax;
  if (AxesShown) {
    Widen(lo, hi, Camera.axisEndPlus);
    Widen(lo, hi, Camera.axisEndMinus);
  }
  const LdVec2 oldHalf = HalfExtents;
  ComputeViewDirection();
  long double umin = Exp42, umax = -Exp42, vmin = Exp42, vmax = -Exp42;
  for (long double x : {hi.x, lo.x})
    for (long double y : {hi.y, lo.y})
      for (long double z : {hi.z, lo.z}) {
        const LdVec2 p = Camera.Project({x, y, z});
        umin = std::min(umin, p.x);
        umax = std::max(umax, p.x);
        vmin = std::min(vmin, p.y);
        vmax = std::max(vmax, p.y);
      }
  ViewCentre = {(umin + umax) / 2, (vmin + vmax) / 2};
  const long double halfHeight = kFitMargin * ((vmax + kFitPad) - vmin);
  HalfExtents = {kFitMargin * ((umax + kFitPad) - umin), halfHeight};
  UpdateView();
  // A box taller than the window: widened until it fits vertically.
  if (HalfExtents.y < halfHeight && HalfExtents.y > 0) {
    HalfExtents.x *= halfHeight / HalfExtents.y;
    UpdateView();
  }
  RescaleLabels(HalfExtents, oldHalf);
}

void TPlotRWin::KeepObserverInRange() {
  LdVec3& e = Camera.observer;
  for (int k = 0; k < kRangeSteps && Camera.ObserverTooFar(e); ++k) e = 0.5L * e;
  for (int k = 0; k < kRangeSteps && Camera.ObserverTooNear(e); ++k) e = 2.0L * e;
  RefreshObserverDialog();
}
