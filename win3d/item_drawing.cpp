// The 3D items by kind: the dispatcher, space curves (with their Frenet
// indicatrices and arrows), segments and the family loops.
#include <cstdlib>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "services/implicit_curves.h"
#include "services/point_items.h"
#include "services/tools/traced_items.h"
#include "shell/vectors.h"
#include "traject/intrinsic_curves.h"
#include "traject/item_trajectories.h"
#include "win3d/plot_r_win.h"
#include "win3d/segments_3d.h"
#include "win3d/surface_slices.h"

namespace {

constexpr int kCurveExportCapacity = 2000;
constexpr int kIndexT = 20;
constexpr int16_t kIndicatrixItem = 190;

// The member just drawn copied to the window, then the pause; only while
// the window's own item layer is drawn for the screen.
void ShowWatchedMember(TPlotRWin& w, TDC& dc, const PlotItem& it) {
  // The cast gives null for any context that is not in memory, such as a printer's, and the bitmap
  // test then rules out memory contexts drawn for other purposes.
  auto* layer = dynamic_cast<TMemoryDC*>(&dc);
  if (!layer || !layer->GetBitmap() || layer->GetBitmap() != w.Layer(kItemLayer)) return;
  if (w.Printing || w.EmfRecording || w.TeXMode || w.EpsMode || w.SvgMode) return;
  {
    // The inner block releases the screen context before the pause begins.
    TClientDC screen(w);
    screen.BitBlt(w.DrawOffsetX, w.DrawOffsetY, w.ClientWidth, w.ClientHeight, dc, 0, 0, SRCCOPY);
  }
  BusyDelay(it.familyDelay);
}

// Members 0..|steps| while the key stays 0; member() gives the member's key.
template <class Member>
int ForEachMember(TPlotRWin& w, TDC& dc, const PlotItem& it, Member member) {
  // A negative step count asks for each member to be shown as it is drawn; its absolute value is
  // the number of steps. With -4 there are five members, a quarter of the range apart. Without a
  // family, n stays 0 and member() runs once.
  const bool watch = it.familyOn && it.familySteps < 0;
  int n = 0;
  long double step = 0;
  if (it.familyOn) {
    n = std::abs(static_cast<int>(it.familySteps));
    w.Interp.SetVariable(it.familyLetter, it.familyFrom);
    if (n > 0) step = (it.familyTo - it.familyFrom) / n;
  }
  int key = 0;
  for (int k = 0; k <= n && key == 0; ++k) {
    key = member();
    // The letter moves on after the last member too, and so ends one step past familyTo. Callers
    // have to save and restore the variables around the loop.
    if (it.familyOn) w.Interp.AddToVariable(it.familyLetter, step);
    if (watch && key != kStopKeyS) ShowWatchedMember(w, dc, it);
  }
  return key;
}

bool IsSlicedSurface(uint16_t kind) {
  switch (kind) {
    case ItemKind::ExplicitSurface:
    case ItemKind::CylindricalSurface:
    case ItemKind::ParametricSurface:
    case ItemKind::Tube:
    case ItemKind::Revolution:
    case ItemKind::Plane:
    case ItemKind::SphericalSurface: return true;
    default: return false;
  }
}

}  // namespace

// Draws one item and returns the key that stopped it, or 0. Points go through without the visible
// and kind range tests made for the other items. The branches share one exit, so that the saved
// variables are restored on each path that drew something.
int TPlotRWin::DrawItem(TDC& dc, int16_t item) {
  if (!IsUsedItem(item)) return 0;
  const PlotItem& it = Item(item);
  const bool point = it.kind == ItemKind::SpacePoint || it.kind == ItemKind::PointList;
  if (!point && (!it.visible || it.kind < 301 || it.kind > 325)) return 0;
  Interp.SaveVariables();
  int key = 0;
  if (point) {
    key = DrawPointItemAt(*this, dc, item);
  } else if (IsSlicedSurface(it.kind)) {
    // Planes and spherical surfaces are sliced whatever opt24 holds; the other sliced kinds go to
    // DrawFlowItem when it asks for the implicit profile.
    const bool profiled = it.kind != ItemKind::Plane && it.kind != ItemKind::SphericalSurface &&
                          it.opt24 == kImplicitProfile;
    if (profiled) {
      key = DrawFlowItem(*this, dc, item);
    } else {
      if (it.polarFlag) {
        // The second pass, and the implicit curve of an explicit surface after it, run only while
        // no key has stopped the drawing.
        key = DrawItemSlices(*this, dc, item, 1);
        if (key == 0) key = DrawItemSlices(*this, dc, item, 2);
      }
      if (key == 0 && it.kind == ItemKind::ExplicitSurface) key = DrawImplicitCurve(*this, dc, item);
    }
  } else {
    switch (it.kind) {
      case ItemKind::SpaceCurve:
      case ItemKind::SpaceSegment: key = DrawSpaceCurve(dc, item); break;
      case ItemKind::ImplicitSurface:
      case ItemKind::SpaceFlow: key = DrawFlowItem(*this, dc, item); break;
      case ItemKind::SpaceSequence: key = DrawSequenceItem(*this, dc, item); break;
      case ItemKind::Intersection: key = DrawImplicitCurve(*this, dc, item); break;
      case ItemKind::SpaceIntrinsic: key = DrawIntrinsicItem3D(dc, item); break;
      default: break;
    }
  }
  Interp.RestoreVariables();
  return key;
}

int TPlotRWin::DrawSpaceCurve(TDC& dc, int item) {
  PlotItem& it = Item(item);
  Interp.SaveVariables();
  const int16_t colour = it.pen.color;
  // The colour is changed in the item itself, because TraceSpaceCurve reads it.pen for the export
  // path and the arrow. It must be put back below, so an early return in between would lose the
  // item's colour.
  if (Monochrome) it.pen.color = 0;
  dc.SelectObject(MakePen(it.pen));
  const int key = ForEachMember(*this, dc, it, [&] {
    TraceSpaceCurve(dc, item);
    return PollKey3D(*this);
  });
  dc.RestorePen();
  Interp.RestoreVariables();
  it.pen.color = colour;
  return key;
}

// Samples the curve at n + 1 parameters and joins neighbouring good points. A point that fails, is
// hidden or lies outside the view breaks the line. The return value is 0 on every path;
// DrawSpaceCurve polls for keys itself.
int TPlotRWin::TraceSpaceCurve(TDC& dc, int item) {
  PlotItem& it = Item(item);
  if (it.kind == ItemKind::SpaceSegment) {
    DrawSegmentItem3D(*this, dc, item);
    return 0;
  }
  // For an indicatrix, opt36 picks the vector drawn in place of the point: 1 takes a, 3 the cross
  // product of a and b, other positive values b. With m at 0 the curve itself is drawn.
  const int m = it.derivedOp == kIndicatrixItem ? it.opt36 : 0;
  // At least one interval, since the step below divides by n.
  const int n = it.opt117 < 1 ? 1 : it.opt117;
  const long double t0 = it.rangeLo[0], t1 = it.rangeHi[0], h = (t1 - t0) / n;
  bool down = false;
  LdVec2 previous{};
  ExportPathBegin(kCurveExportCapacity);
  if (EpsMode) ExportComment("begin curve");
  for (int i = 0; i <= n; ++i) {
    // The last sample takes t1 itself, so rounding in i * h cannot make the curve stop short of
    // its end.
    const long double t = i == n ? t1 : t0 + i * h;
    LdVec3 q;
    Interp.SetVariable(kIndexT, t);
    bool ok = EvaluateItemTree(Interp, it.tree[0], &q.x) && EvaluateItemTree(Interp, it.tree[1], &q.y) &&
              EvaluateItemTree(Interp, it.tree[2], &q.z);
    if (ok && m > 0) {
      LdVec3 a, b;
      bool tangentOk = false, curvatureOk = false, normalOk = false;
      long double speed = 0, curvature = 0;
      FrenetFrame(*this, static_cast<int16_t>(item), t, a, b, tangentOk, curvatureOk, normalOk, speed, curvature);
      ok = tangentOk;
      if (m == 3) CrossVec3(q, a, b);
      else q = m == 1 ? a : b;
    }
    const bool vis = ok && PointVisible(q);
    LdVec2 s;
    ProjectPoint3D(q, s);
    const bool good = ok && vis && IsInView(s);
    if (TeXMode) {
      if (good) {
        if (!down) TeXBeginPlot();
        TeXPlotPoint(s);
        down = true;
      } else {
        if (down) TeXEndPlot();
        down = false;
      }
    } else if (good) {
      // The first good point after a gap only starts a stretch. Points good, good, bad, good, good
      // give two lines, with none across the gap.
      if (down) DrawWorldLine(dc, previous, s, false);
      down = true;
      ExportPathAddColored(s, it.pen);
    } else {
      down = false;
      ExportPathBreak();
    }
    // Stored for bad points as well, which does no harm: previous is read only while down is set,
    // that is, after a good point.
    previous = s;
  }
  if (TeXMode && down) TeXEndPlot();
  ExportPathFlushColor(it.pen);
  if (m != 0 || !it.polarFlag) return 0;
  // The arrow length is opt30 + 10 pixels in world units, so opt30 = 5 gives 15 pixels. It is not
  // renewed while printing, when the length from the last screen drawing is kept.
  if (!Printing) it.aux[10] = (it.opt30 + 10) * UnitsPerPixel.x;
  // aux[9] is the parameter at which the arrow sits. Trees 0 to 2 give its foot and trees 4 to 6
  // its direction; if one of them fails, no arrow is drawn.
  Interp.SetVariable(kIndexT, it.aux[9]);
  LdVec3 a, v;
  if (EvaluateItemTree(Interp, it.tree[0], &a.x) && EvaluateItemTree(Interp, it.tree[1], &a.y) &&
      EvaluateItemTree(Interp, it.tree[2], &a.z) && EvaluateItemTree(Interp, it.tree[4], &v.x) &&
      EvaluateItemTree(Interp, it.tree[5], &v.y) && EvaluateItemTree(Interp, it.tree[6], &v.z) && PointVisible(a))
    DrawArrow3D(*this, dc, a, v, it.aux[10], it.pen.color, it.pen.width);
  return 0;
}

// Saves no variables itself, so it relies on DrawItem to restore the family letter that the loop
// moves.
int TPlotRWin::DrawIntrinsicItem3D(TDC& dc, int item) {
  // A member's own stop is kept; the poll only follows a member that
  // went through.
  return ForEachMember(*this, dc, Item(item), [&] {
    int key = DrawIntrinsicCurve3D(*this, dc, item, nullptr, 0, 0);
    if (key == 0) key = PollKey3D(*this);
    return key;
  });
}
