// Fitting the 2D view to its items (Home), keeping explicit curves across
// the view, the hooks of view moves, and the redraw commands with the
// dropping of the implicit curves' traces.
#include <cmath>
#include <cstdint>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "shell/constants.h"
#include "shell/vectors.h"
#include "win2d/plot_c_win.h"

namespace {

// Letters are indexed by their distance from LetterAt, the same count the series case derives from
// its node code.
constexpr int kLetterT = NodeCode::LetterT - NodeCode::LetterAt;
constexpr int kLetterX = NodeCode::LetterX - NodeCode::LetterAt;
constexpr long double kMargin = 1.03L;
constexpr long double kFlatExtent = 1e-13L;
constexpr long double kSingleHalfExtent = 10;

// False for a missing tree or a failed evaluation, and out is then untouched. Only the real part
// is passed on.
bool Value(Interpreter& in, ExprNode* tree, long double& out) {
  if (!tree || !EvaluateTree(in, tree)) return false;
  out = tree->value.re;
  return true;
}

// The box starts inside out, lo at Exp42 and hi at -Exp42, so that the first point added sets both
// corners.
class FitBox {
 public:
  explicit FitBox(TPlotCWin& w) : w_(w), lo_{Exp42, Exp42}, hi_{-Exp42, -Exp42} {}
  // In plot coordinates: a point the mapping refuses is left out.
  void Add(LdVec2 p) {
    if (w_.MapPoint2D(p)) ExtendBoundsVec2(lo_, p, hi_);
  }
  // The conversion comes before the mapping of Add; a pair it refuses is dropped like an
  // unmappable point.
  void AddMaybePolar(LdVec2 p, bool polar) {
    if (polar && !PolarToCartesianVec2(p)) return;
    Add(p);
  }
  LdVec2 Centre() const { return {(lo_.x + hi_.x) / 2, (lo_.y + hi_.y) / 2}; }
  // Magnitudes: with nothing added the corners are still crossed.
  LdVec2 HalfExtents() const {
    const LdVec2 c = Centre();
    return {std::fabs(hi_.x - c.x), std::fabs(hi_.y - c.y)};
  }

 private:
  TPlotCWin& w_;
  LdVec2 lo_, hi_;
};

}  // namespace

void TPlotCWin::FitWindowToItems() {
  if (Inv->LastUsedIndex < 0) return;
  Interpreter& in = Interp;
  // Sampling overwrites variables of the shared interpreter. The cases below leave by break, never
  // by return, so that RestoreVariables is reached.
  in.SaveVariables();
  FitBox box(*this);
  bool found = false;
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    PlotItem& it = Item(i);
    // Internal items (the mapper's grid) read variables the fit never sets.
    if (it.opt26 < 0) continue;
    const bool shown = it.visible != 0;
    switch (it.kind) {
      case ItemKind::Explicit:
      case ItemKind::Polar:
      case ItemKind::Parametric: {
        if (!shown) break;
        found = true;
        const bool explicitCurve = it.kind == ItemKind::Explicit;
        const int letter = explicitCurve ? kLetterX : kLetterT;
        const long double lo = it.rangeLo[0], hi = it.rangeHi[0];
        // One sample per five pixels at density 1: a ClientWidth of 999 gives n = 200, and a range
        // from -5 to 5 then has h = 0.05. Density 0 makes h infinite or NaN, so k * h is NaN at k
        // = 0 and the negated test below ends the loop at once.
        const long double n = 0.2L * (ClientWidth + 1) * std::fabs(static_cast<long double>(it.density));
        const long double h = (hi - lo) / n;
        // Counted from lo: adding h to t could stay below t's resolution.
        for (int64_t k = 0;; ++k) {
          const long double t = lo + 1e-16L + k * h;
          if (!(t < hi)) break;
          in.SetVariable(letter, t);
          long double x = t, y = 0;
          // A failed sample leaves a gap and the curve goes on. An explicit curve has no use for
          // tree[0], as its x is the parameter itself.
          if (!Value(in, it.tree[1], y)) continue;
          if (!explicitCurve && !Value(in, it.tree[0], x)) continue;
          box.Add({x, y});
        }
        break;
      }
      case ItemKind::Segment: {
        if (!shown) break;
        long double v[4];
        bool ok = true;
        // Both ends must evaluate before either is added, so a half-defined segment neither widens
        // the box nor sets found.
        for (int k = 0; k < 4 && ok; ++k) ok = Value(in, it.tree[k], v[k]);
        if (!ok) break;
        box.AddMaybePolar({v[0], v[1]}, it.polarFlag != 0);
        box.AddMaybePolar({v[2], v[3]}, it.polarFlag != 0);
        found = true;
        break;
      }
      case ItemKind::Point: {
        if (!shown) break;
        long double x = 0, y = 0;
        if (!Value(in, it.tree[0], x) || !Value(in, it.tree[1], y)) break;
        box.AddMaybePolar({x, y}, it.polarFlag != 0);
        found = true;
        break;
      }
      case ItemKind::Series: {
        if (!in.ComplexSyntax || !it.tree[0] || !it.tree[1]) break;
        // The index letter is the one the first tree names.
        const int letter = it.tree[0]->code - NodeCode::LetterAt;
        // A first tree that is no single letter gives a number outside 1 to 26 and must not index
        // VariableTable.
        if (letter < 1 || letter > 26) break;
        Complex sum(0, 0);
        for (int32_t k = it.gridU; k <= it.gridV; ++k) {
          in.VariableTable[letter] = Complex(k, 0);
          if (!EvaluateTree(in, it.tree[1])) continue;
          // The points are the partial sums, not the terms: terms 1, i and -1 add (1, 0), (1, 1)
          // and (0, 1). A term that fails is passed over and the sum stays as it was.
          sum = Complex(sum.re + it.tree[1]->value.re, sum.im + it.tree[1]->value.im);
          box.Add({sum.re, sum.im});
        }
        break;
      }
      default:
        break;
    }
  }
  in.RestoreVariables();
  // Leaves the view and the stored traces alone when no curve, segment or point was found.
  if (!found) return;
  if (RedrawImplicitFlag) InvalidateImplicitCurves();
  const LdVec2 c = box.Centre();
  LdVec2 half = box.HalfExtents();
  // A box flat in one direction takes the other's extent; a point gets 10.
  if (half.x < kFlatExtent && half.y < kFlatExtent) {
    // A horizontal segment from x = -5 to 5 has half extents 5 and 0; the 0 becomes 5, and the
    // margin makes both 5.15. The first test must catch a single point, since copying one zero to
    // the other would leave an empty view.
    half = {kSingleHalfExtent, kSingleHalfExtent};
  } else if (half.x < kFlatExtent) {
    half.x = half.y;
  } else if (half.y < kFlatExtent) {
    half.y = half.x;
  }
  SetViewBox(c.x, c.y, half.x * kMargin, half.y * kMargin, false);
}

// The base class goes first, so the range read next belongs to the updated view. Unlocked explicit
// and integral items then span that range, while a locked range stays as it is.
void TPlotCWin::UpdateView() {
  TPlotBWin::UpdateView();
  const LdVec2 range = PlainViewRangeX();
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    PlotItem& it = Item(i);
    if ((it.kind == ItemKind::Explicit || it.kind == ItemKind::IndefiniteIntegral) && !it.rangeLocked) {
      it.rangeLo[0] = range.x;
      it.rangeHi[0] = range.y;
    }
  }
  // A pass of its own: each unlocked explicit item has its new range before the first transform
  // range is set, whatever the order of the list.
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) SetTransformRangeFromView(*this, i);
}

// With logarithmic axes nothing happens at all: the test stands before ViewMoved and the dropping
// of traces.
void TPlotCWin::ShiftView(long double dx, long double dy) {
  if (LogAxesMode > 0) return;
  ViewMoved = 1;
  if (RedrawImplicitFlag) InvalidateImplicitCurves();
  TPlotBWin::ShiftView(dx, dy);
}

void TPlotCWin::ZoomView(bool out) {
  if (LogAxesMode > 0) return;
  ViewMoved = 1;
  if (RedrawImplicitFlag) InvalidateImplicitCurves();
  TPlotBWin::ZoomView(out);
}

// Unlike shifting and zooming, this also runs with logarithmic axes and leaves ViewMoved alone.
void TPlotCWin::PreviousView() {
  if (RedrawImplicitFlag) InvalidateImplicitCurves();
  TPlotBWin::PreviousView();
}

void TPlotCWin::RestoreDefaultView() {
  if (RedrawImplicitFlag) InvalidateImplicitCurves();
  TPlotBWin::RestoreDefaultView();
}

// A view typed in the view dialog drops the stored traces as the other
// view changes do.
void TPlotCWin::SetView(LdVec2 a, LdVec2 b, bool box) {
  if (RedrawImplicitFlag) InvalidateImplicitCurves();
  TPlotBWin::SetView(a, b, box);
}

// Only the orbits are freed; the items stay in the list, marked by both flags. Callers test
// RedrawImplicitFlag first, as this function does not.
void TPlotCWin::InvalidateImplicitCurves() {
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    PlotItem& it = Item(i);
    if (it.kind != ItemKind::Implicit) continue;
    FreeItemOrbits(&it);
    it.flag56 = 1;
    it.flag52 = 1;
  }
}

// With RedrawImplicitFlag off the item layer is still redrawn, but implicit curves keep their
// stored traces.
void TPlotCWin::Redraw() {
  if (RedrawImplicitFlag) InvalidateImplicitCurves();
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

// Only the switch changes here. Traces are dropped at the next redraw or view change that finds it
// on.
void TPlotCWin::CmToggleRedrawImplicit() {
  RedrawImplicitFlag = !RedrawImplicitFlag;
  UpdateMenuChecks(false);
}
