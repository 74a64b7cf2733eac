// The 3D window's mouse buttons by mouse mode, the point of a surface under
// the mouse (the nearest root of the items' line-of-sight trees in front of
// the observer) and the trajectories a click starts from it.
#include <cmath>

#include "interp/root_search.h"
#include "items/plot_item.h"
#include "traject/windows/ivp_kind_dialogs.h"
#include "traject/live_drawing.h"
#include "traject/orbit_records.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int kNothingPicked = 9;
constexpr uint16_t kTrajectoryMode = 122;
constexpr uint16_t kCoordinatesMode = 125;
constexpr int kParameterT = 'T' - '@';
constexpr int kObserverEntry = 0;  // extension entries 27..29; R in 30..32
constexpr int kRayEntry = 3;
// Farther than any root: exp(42).
const long double kHuge = std::exp(42.0L);

long double Component(const LdVec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The component of R the ray parameters are read from: the largest, so a
// line of sight with R.x = 0 still has them.
int RayAxis(const LdVec3& r) {
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (std::fabs(Component(r, k)) > std::fabs(Component(r, axis))) axis = k;
  return axis;
}

}  // namespace

void TPlotRWin::EvLButtonDown(unsigned keys, const TPoint& point) {
  switch (MouseMode) {
    case kTrajectoryMode: TrajectoryFromClick(point, true); break;
    // The 2D coordinates under the mouse mean nothing in a projection.
    case kCoordinatesMode: break;
    default: TPlotQWin::EvLButtonDown(keys, point); break;
  }
}

void TPlotRWin::EvRButtonDown(unsigned keys, const TPoint& point) {
  if (MouseMode == kTrajectoryMode)
    TrajectoryFromClick(point, false);
  else
    TPlotQWin::EvRButtonDown(keys, point);
}

int TPlotRWin::PickPoint3D(const TPoint& pixel, LdVec3& point) {
  LdVec2 uv;
  ScreenToWorld(pixel, &uv);
  const LdVec3 w = Camera.ViewPlaneToWorld(uv);
  const LdVec3 e = Camera.observer;
  const LdVec3 r = w - e;
  const LdVec3 er[2] = {e, r};
  for (int k = 0; k < 3; ++k) {
    Interp.ExtensionVariables[kObserverEntry + k] = Complex{Component(er[0], k), 0};
    Interp.ExtensionVariables[kRayEntry + k] = Complex{Component(er[1], k), 0};
  }
  const int axis = RayAxis(r);
  const long double ra = Component(r, axis);
  if (ra == 0) return kNothingPicked;
  long double best = kHuge;
  int result = kNothingPicked;
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    ExprNode* tree = Inv->RayTrees ? Inv->RayTrees[i] : nullptr;
    if (!tree || !IsUsedItem(i) || !Item(i).visible) continue;
    LdVec3 a, b;
    if (!ClipViewRayToBox(i, w, a, b, true)) continue;
    long double t0 = (Component(a, axis) - Component(e, axis)) / ra;
    long double t1 = (Component(b, axis) - Component(e, axis)) / ra;
    if (t0 > t1) std::swap(t0, t1);
    // The rectangle may reach behind the eye: only what lies in front of it
    // can be seen, so a root there must not win.
    if (t1 <= 0) continue;
    t0 = std::max(t0, 0.0L);
    const long double dt = (t1 - t0) * Camera.marchStepInverse;
    Interp.RootTolerance = (t1 - t0) * 1e-16L;
    for (int j = 0; j < Camera.marchSteps; ++j) {
      long double t = 0;
      if (BisectRoot(Interp, tree, kParameterT, t0 + j * dt, t0 + (j + 1) * dt, &t) != RootResult::Found) continue;
      if (t < best) {
        best = t;
        point = e + t * r;
        result = 0;
      }
      break;
    }
  }
  return result;
}

int TPlotRWin::TrajectoryFromClick(const TPoint& pixel, bool animated) {
  LdVec3 start;
  const int picked = PickPoint3D(pixel, start);
  const int16_t k = SelectedToolItem();
  if (k < 0) return kNothingPicked;
  if (picked != 0) return picked;
  auto* d = dynamic_cast<TIvp10Dlg*>(Tool(ToolDialog::Ivp10));
  if (!d) return kNothingPicked;
  LiveWhileClicked flag(*this, animated);
  // A refused delay keeps the one before.
  if (animated) d->ReadDelay();
  AddFlowOrbitLive(*this, k, start, 0, d->ReadDirection(), kUnlimitedDuration, d->ReadLineWidth());
  d->FillTrajectoryList();
  NotifyTrajectoryChanged();
  return 0;
}
