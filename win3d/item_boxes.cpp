// The boxes of the 3D items, the vertex grids of the surfaces, the cut of
// a too elongated box, and the window box built from them.
#include <algorithm>
#include <cmath>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "services/point_items.h"
#include "shell/constants.h"
#include "shell/vectors.h"
#include "traject/intrinsic_curves.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr long double kTinyExtent = 1e-13L;
constexpr long double kPointHalfSize = 0.25L;
constexpr int kMaxIntrinsicSteps = 100000;
constexpr int kMinIntrinsicSteps = 10;
constexpr int kLetterT = NodeCode::LetterT - NodeCode::LetterAt;

// The ends start inverted, so the first point added sets both of them. Until then lo > hi, and
// BoxUsable rejects the box.
void StartEmpty(LdVec3& lo, LdVec3& hi) {
  lo = {Exp42, Exp42, Exp42};
  hi = {-Exp42, -Exp42, -Exp42};
}

// An axis that holds something: lo <= hi, both finite.
bool AxisUsable(long double lo, long double hi) { return std::isfinite(lo) && std::isfinite(hi) && lo <= hi; }

bool BoxUsable(const LdVec3& lo, const LdVec3& hi) {
  return AxisUsable(lo.x, hi.x) && AxisUsable(lo.y, hi.y) && AxisUsable(lo.z, hi.z);
}

long double& Axis(LdVec3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

}  // namespace

void GrowBox(LdVec3& lo, LdVec3& hi) {
  // An empty or unbounded box stays as it is rather than turning inside out.
  if (!BoxUsable(lo, hi)) return;
  // The tenth is taken from the old extent before either end moves, so both ends shift equally:
  // 0..10 becomes -1..11.
  const LdVec3 d = 0.1L * (hi - lo);
  hi = hi + d;
  lo = lo - d;
}

// Widens a flat axis by margin at both ends: 2..2 with a margin of 0.5 becomes 1.5..2.5. An axis
// that is already wide enough, empty or not finite is left alone.
void EnsureBoxExtent(long double& lo, long double& hi, long double margin) {
  if (!AxisUsable(lo, hi)) return;
  if (hi < lo + kTinyExtent) {
    lo -= margin;
    hi += margin;
  }
}

bool IsMeshSurface(const PlotItem& item) { return IsSurfaceItem(item, true); }

// Works only on an item whose box is left to be computed; with flag54 at 0 it returns at once and
// the locked box stands. Kinds without a case here also keep their box.
void TPlotRWin::ComputeItemBox3D(int index) {
  PlotItem& it = Item(index);
  if (!it.flag54) return;
  switch (it.kind) {
    case ItemKind::SpacePoint: {
      LdVec3 p;
      // A point whose trees fail keeps its box.
      if (!PointItemPosition(*this, index, p)) return;
      const LdVec3 d{kPointHalfSize, kPointHalfSize, kPointHalfSize};
      it.boxMin = p - d;
      it.boxMax = p + d;
      return;
    }
    case ItemKind::SpaceIntrinsic: IntrinsicCurveBoxes(index); return;
    case ItemKind::SpaceCurve:
    case ItemKind::SpaceSegment: {
      StartEmpty(it.boxMin, it.boxMax);
      // A curve is sampled at 101 points over its range, while a segment needs just its two ends.
      const int m = it.kind == ItemKind::SpaceCurve ? 100 : 1;
      const long double t0 = it.rangeLo[0], dt = (it.rangeHi[0] - it.rangeLo[0]) / m;
      for (int k = 0; k <= m; ++k) {
        Interp.VariableTable[kLetterT] = Complex(t0 + k * dt, 0);
        LdVec3 p;
        for (int c = 0; c < 3; ++c) {
          long double v = 0;
          // If the very first point fails, the ends are still Exp42 and -Exp42, so the middle is
          // 0. Later failures fall inside the box and cannot stretch it.
          const bool ok = it.tree[c] && EvaluateValue(Interp, it.tree[c], &v) && std::isfinite(v);
          // A failed coordinate takes the middle of the box so far.
          Axis(p, c) = ok ? v : (Axis(it.boxMin, c) + Axis(it.boxMax, c)) / 2;
        }
        ExtendBoundsVec3(it.boxMin, p, it.boxMax);
      }
      // Flat axes are widened first, because a tenth of a zero extent would leave them flat. An
      // axis at 2 becomes 1.5..2.5 here and 1.4..2.6 after GrowBox.
      for (int c = 0; c < 3; ++c) EnsureBoxExtent(Axis(it.boxMin, c), Axis(it.boxMax, c), 0.5L);
      GrowBox(it.boxMin, it.boxMax);
      return;
    }
    default: return;
  }
}

// Both halves are traced outwards from arc length 0 into the same box, so it is emptied here and
// not in IntrinsicCurveBox. A range of 2..5 is therefore boxed over 0..5.
void TPlotRWin::IntrinsicCurveBoxes(int index) {
  PlotItem& it = Item(index);
  StartEmpty(it.boxMin, it.boxMax);
  if (it.rangeHi[0] > 0) IntrinsicCurveBox(index, it.rangeHi[0]);
  if (it.rangeLo[0] < 0) IntrinsicCurveBox(index, it.rangeLo[0]);
}

void TPlotRWin::IntrinsicCurveBox(int index, long double sEnd) {
  PlotItem& it = Item(index);
  if (!std::isfinite(sEnd)) return;
  // Counted in floating point and bounded, so that a long arc at a high
  // density neither overflows nor runs for hours.
  const long double want = std::trunc(std::fabs(sEnd) * it.density);
  // The negated test also sends a NaN product to the minimum, so the cast sees only values that
  // fit an int. An end of 3 at density 50 gives 150 steps of 0.02; a negative end gives a negative
  // h.
  const int n = want >= kMaxIntrinsicSteps ? kMaxIntrinsicSteps
                : !(want >= kMinIntrinsicSteps) ? kMinIntrinsicSteps
                                                : static_cast<int>(want);
  const long double h = sEnd / n;
  long double kappa = 0, tau = 0;
  LdVec3 P, T, N, B;
  IntrinsicPointAt3D(*this, index, 0, kappa, tau, P, T, N);
  // B completes the frame from T and N; each step below then carries the frame, the point and s
  // onwards.
  CrossVec3(B, T, N);
  long double s = 0;
  for (int k = 0; k < n; ++k) {
    IntrinsicStep3D(*this, it.tree[0], it.tree[1], h, T, N, B, kappa, tau, s, P);
    ExtendBoundsVec3(it.boxMin, P, it.boxMax);
  }
}

// Fills the vertex grid and, for an automatic box, the box as well. With a locked box the vertices
// are clamped to it instead. The variables are saved first, since evaluating the surface sets its
// parameters.
void TPlotRWin::ComputeSurfaceMesh(int index) {
  PlotItem& it = Item(index);
  if (!it.meshPoints) return;
  Interp.SaveVariables();
  const int nu = it.gridU, nv = it.gridV;
  // A grid beyond the vertex buffer is not evaluated.
  const bool fits = nu >= 1 && nv >= 1 && static_cast<long>(nu + 1) * (nv + 1) <= kMeshElements;
  const long double u0 = it.rangeLo[0], v0 = it.rangeLo[1];
  const long double du = fits ? (it.rangeHi[0] - u0) / nu : 0, dv = fits ? (it.rangeHi[1] - v0) / nv : 0;
  const bool automatic = it.flag54 != 0;
  if (automatic) StartEmpty(it.boxMin, it.boxMax);
  for (int i = 0; fits && i <= nu; ++i)
    for (int j = 0; j <= nv; ++j) {
      const long double u = u0 + i * du, v = v0 + j * dv;
      LdVec3 p;
      // A point that cannot be evaluated is put at (u, v, 0), so each vertex of the grid still
      // gets a value.
      if (!SurfacePoint(*this, index, p, u, v)) p = {u, v, 0};
      if (automatic) {
        ExtendBoundsVec3(it.boxMin, p, it.boxMax);
      } else {
        // Just outside the locked box, so that the renderer cuts there.
        for (int c = 0; c < 3; ++c) {
          long double& x = Axis(p, c);
          if (x < Axis(it.boxMin, c)) x = Axis(it.boxMin, c) - kTinyExtent;
          if (x > Axis(it.boxMax, c)) x = Axis(it.boxMax, c) + kTinyExtent;
        }
      }
      // Rows run along v with a stride of nv + 1: for nv = 4, vertex i = 2, j = 3 lies at index
      // 13.
      it.meshPoints[i * (nv + 1) + j] = p;
    }
  for (int c = 0; c < 3; ++c) {
    long double &lo = Axis(it.boxMin, c), &hi = Axis(it.boxMax, c);
    if (AxisUsable(lo, hi) && hi - lo < kTinyExtent) {
      lo -= 1e-5L;
      hi += 1e-5L;
    }
  }
  Interp.RestoreVariables();
}

// Returns true if the box was left alone and false after cutting one axis about its middle. At
// most one axis is cut per call, z being tried first. With aspectLimit at 2 and extents 1, 1 and
// 10, the z limit is 2 * (1 + 1) = 4, so z shrinks to 4.
bool TPlotRWin::LimitBoxAspect(int index) {
  PlotItem& it = Item(index);
  if (it.familyOn) return true;
  // An empty or unbounded box has no proportions to cut.
  if (!BoxUsable(it.boxMin, it.boxMax)) return true;
  const LdVec3 e = it.boxMax - it.boxMin;
  const long double sums[3] = {e.y + e.z, e.z + e.x, e.x + e.y};
  for (int c : {2, 1, 0}) {
    const long double limit = aspectLimit * sums[c];
    long double &lo = Axis(it.boxMin, c), &hi = Axis(it.boxMax, c);
    if (hi - lo > limit) {
      const long double mid = (lo + hi) / 2;
      lo = mid - limit / 2;
      hi = mid + limit / 2;
      return false;
    }
  }
  return true;
}

void TPlotRWin::ComputeItemGeometry(int index) {
  if (IsMeshSurface(Item(index)))
    ComputeSurfaceMesh(index);
  else
    ComputeItemBox3D(index);
}

void TPlotRWin::RecomputeItem(int index) {
  if (!IsUsedItem(index)) return;
  PlotItem& it = Item(index);
  ComputeItemGeometry(index);
  if (it.flag54) {
    GrowBox(it.boxMin, it.boxMax);
    if (!LimitBoxAspect(index)) {
      // The cut box is locked before the second pass. Otherwise a mesh would compute its full box
      // again; now its vertices are clamped to the cut one, and the other kinds return at once.
      it.flag54 = 0;
      ComputeItemGeometry(index);
    }
  }
  if (AxesShown && BoxUsable(it.boxMin, it.boxMax)) ExtendBoundsVec3(it.boxMin, LdVec3Zero, it.boxMax);
  AutoBox3D();
  FitViewToBox();
}

// Builds the window box as the union of the usable boxes of visible items, and returns false,
// leaving the camera alone, when both corners match the old ones.
bool TPlotRWin::AutoBox3D() {
  const LdVec3 oldMin = Camera.boxMin, oldMax = Camera.boxMax;
  LdVec3 lo, hi;
  StartEmpty(lo, hi);
  bool counted = false;
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    const PlotItem& it = Item(i);
    // A box that holds nothing, or nothing finite, would blow the window box up.
    if (!it.visible || !BoxUsable(it.boxMin, it.boxMax)) continue;
    ExtendBoundsVec3(lo, it.boxMin, hi);
    ExtendBoundsVec3(lo, it.boxMax, hi);
    counted = true;
  }
  // The three axis ends also stand in when no item counted, so the corners are never left
  // inverted.
  if (Camera.userAxisEnds || !counted) {
    const LdVec3& a = Camera.axisEndPlus;
    for (const LdVec3& p : {LdVec3{a.x, 0, 0}, LdVec3{0, a.y, 0}, LdVec3{0, 0, a.z}}) ExtendBoundsVec3(lo, p, hi);
  }
  if (L1DistanceVec3(lo, oldMin) < kTinyExtent && L1DistanceVec3(hi, oldMax) < kTinyExtent) return false;
  // A flat axis gets unit length from its lower end, so 0..0 becomes 0..1 and no side of the
  // window box is zero.
  for (int c = 0; c < 3; ++c)
    if (Axis(hi, c) - Axis(lo, c) < kTinyExtent) Axis(hi, c) = Axis(lo, c) + 1;
  Camera.boxMin = lo;
  Camera.boxMax = hi;
  MidpointVec3(Camera.boxCentre, lo, hi);
  Camera.rayStep = (std::fabs(hi.x - lo.x) + std::fabs(hi.y - lo.y)) * rayStepFactor;
  KeepObserverInRange();
  ComputeBoxScale();
  // The observer is copied before it is normalized, so Camera.observer keeps its world
  // coordinates.
  Camera.boxObserver = Camera.observer;
  NormalizeBoxPoint(Camera.boxObserver);
  return true;
}
