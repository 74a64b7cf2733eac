// The top layer of the 2D window: what is drawn over the cached item layer
// at every paint and into every picture file, and never into the item layer
// itself, so that a tool dialog's change repaints only this layer.
#include <cmath>

#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "items/sketch.h"
#include "services/centroid_dlg.h"
#include "services/darts.h"
#include "services/tools/overlay_pens.h"
#include "services/tools/trace_dlg.h"
#include "services/tools/trace_traj_dlg.h"
#include "shell/constants.h"
#include "traject/windows/ivp_dialogs.h"
#include "win2d/curve_renderers.h"
#include "win2d/extremes_dlg.h"
#include "win2d/intersections_dlg.h"
#include "win2d/plot_c_win.h"
#include "win2d/solid_dlgs.h"
#include "win2d/straight_items.h"
#include "win2d/zeros_dlg.h"

namespace {

// Absolute, not scaled to the view: a vector whose |x| + |y| does not exceed it counts as having
// no direction, and a curvature that small as a straight curve without a circle.
constexpr long double kTiny = 1e-16L;
constexpr uint16_t kLagrangeMouseMode = 126;
// Entries of the colour table the overlays use.
constexpr int kLabelBackgroundRole = 0;
constexpr int kMarkRole = 1;
constexpr int kTangentRole = 4;
constexpr int kSecantRole = 5;
constexpr int kEquationLabelFont = 2;

// Gives null both for a dialog that is not shown and for one of another class, so callers test one
// pointer before reading the dialog's fields.
template <class Dialog>
Dialog* ShownAs(TDlg* d) {
  return IsDialogShown(d) ? dynamic_cast<Dialog*>(d) : nullptr;
}

}  // namespace

// The order of the calls is the stacking order: labels, pictures and the sketch come first, so the
// markers and trace vectors drawn later lie over them.
int TPlotCWin::PaintOverlays(TDC& dc) {
  DrawTickLabels(dc);
  DrawTextLabels(dc, MouseTextList, false, false, kLabelBackgroundRole, -1);
  DrawTextLabels(dc, EvalTextList, false, true, kLabelBackgroundRole, -1);
  DrawTextLabels(dc, EquationLabelList, false, false, kLabelBackgroundRole, OverlayFlag ? kEquationLabelFont : -1);
  DrawPictures(dc);
  DrawSketch(*this, dc);

  // On the screen the region dialog draws its darts itself.
  if (auto* c = ShownAs<TCentroidDlg>(Tool(ToolDialog::ImplicitInequalities));
      c && c->DartsShown() && (Printing || EpsMode || SvgMode)) {
    LdVec3 centroid{0, 0, 0};
    ThrowDarts(*this, dc, &centroid, c->SelectedRegion(), true);
  }

  // LastUsedIndex is inclusive and slots below it may be unused, hence the IsUsedItem test before
  // the item is read. In the Lagrange mouse mode every visible polynomial item shows its points,
  // otherwise just those with flag55 set.
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    if (!IsUsedItem(i) || !IsPolynomialItem(*this, i) || !Item(i).visible) continue;
    if (MouseMode == kLagrangeMouseMode || Item(i).flag55) DrawItemPoints(dc, i);
  }

  PaintRiemannStrips(dc);

  // The arc of a surface of revolution: its item again over (t0, t1), wider.
  if (auto* s = ShownAs<TSurfDlg>(SurfaceDialog); s && IsUsedItem(s->SelectedItem) && s->ReadSurfaceLimits() == 0) {
    // The real inventory item is altered for the drawing and put back afterwards, so no exit may
    // be added between here and the restore. The range comes back from lo and hi, the width by
    // subtraction: a pen of width 1 draws at 3 and returns to 1.
    PlotItem& it = Item(s->SelectedItem);
    const long double lo = it.rangeLo[0], hi = it.rangeHi[0];
    it.rangeLo[0] = Revolution.arcStart;
    it.rangeHi[0] = Revolution.arcEnd;
    it.pen.width = static_cast<int16_t>(it.pen.width + 2);
    const int index = s->SelectedItem;
    Interp.SaveVariables();
    switch (it.kind) {
      case ItemKind::Segment: DrawSegmentItem(*this, dc, index); break;
      case ItemKind::Explicit: DrawExplicitItem(*this, dc, index); break;
      case ItemKind::Polar: DrawPolarItem(*this, dc, index); break;
      case ItemKind::Parametric: DrawParametricItem(*this, dc, index); break;
      default: break;
    }
    Interp.RestoreVariables();
    // The item is looked up again by index instead of through the reference taken before the
    // drawing calls.
    PlotItem& after = Item(index);
    after.rangeLo[0] = lo;
    after.rangeHi[0] = hi;
    after.pen.width = static_cast<int16_t>(after.pen.width - 2);
  }

  // The markers of the tool dialogs' results.
  const int16_t markIndex = ColourIndexTable[kMarkRole];
  // As on the screen: a mark in the background's colour would not show.
  const ColorRef markColour = PaletteColor(OverlayColourIndex(*this, markIndex));
  const TPen savedPen = dc.GetPen();
  dc.SelectObject(MakePen(PenSpec{markIndex, 1, 0}));
  // epsAlways: into EPS also when out of view.
  auto mark = [&](LdVec2 p, bool mapped, int shape, int size, bool epsAlways) {
    // p is a copy, so mapping it for logarithmic axes leaves the dialog's result alone; a point
    // that cannot be mapped gets no marker.
    if (mapped && LogAxesMode > 0 && !MapPoint2D(p)) return;
    const bool inView = IsInView(p);
    // The outputs filter differently: EPS takes points in view or forced by epsAlways, SVG takes
    // them all, TeX none, and the device context just those in view.
    if (EpsMode) {
      if (inView || epsAlways) EpsMarker(p, shape, size, markColour);
    } else if (SvgMode) {
      SvgMarkerAtWorld(p, shape, size, markColour);
    } else if (!TeXMode && inView) {
      DrawMarkerAtWorld(dc, p, shape, size);
    }
  };
  if (auto* z = ShownAs<TZeroDlg>(ZerosDialog); z && z->Found) mark({z->Root, 0}, true, 11, 5, true);
  if (auto* e = ShownAs<TExtrDlg>(ExtremesDialog); e && e->Found) mark({e->X, e->Y}, true, 8, 7, true);
  TTraceDlg* trace = IsDialogShown(TraceDialog) ? TraceDialog : nullptr;
  if (trace && trace->State().PointValid)
    mark({trace->State().Point.x, trace->State().Point.y}, true, 9, 7, false);
  if (auto* x = ShownAs<TInterCCDlg>(IntersectionsDialog); x && x->Status == 1)
    mark({x->X, x->Y}, true, 9, 7, true);
  // This marker needs a selected record, while the slope dialog below marks its start point for as
  // long as it is shown.
  if (auto* v = ShownAs<TIvp0Dlg>(Tool(ToolDialog::Ivp10)); v && v->SelectedRecord)
    mark({v->MarkedStart.x, v->MarkedStart.y}, false, 8, 7, false);
  if (TIvp0Dlg* d = IsDialogShown(SlopeIvpDialog) ? SlopeIvpDialog : nullptr)
    mark({d->MarkedStart.x, d->MarkedStart.y}, false, 8, 7, false);
  dc.SelectObject(savedPen);

  if (trace) {
    // The secant goes first so that the tangent lies over it. With neither shown, the vector text
    // is cleared here, because DrawTraceDemo does not run.
    if (trace->SecantShown()) DrawTraceDemo(dc, 0);
    if (trace->TangentShown()) DrawTraceDemo(dc, 1);
    if (!trace->SecantShown() && !trace->TangentShown()) trace->ClearVectorText();
  }
  if (IsDialogShown(TrajectoryTraceDialog) && TrajectoryTraceDialog->Record()) DrawTrajectoryTrace(dc);
  return 0;
}

namespace {

// The dot of the trace demonstrations: 3 pixels on a printer, else the
// device width of thickness 3.
int TraceDotSize(TPlotCWin& w, TDC& dc) { return w.Printing ? 3 : w.LineWidthForDevice(dc, 3); }

// While an EMF is recorded the width follows its scale alone, and ThickLines has no effect.
int TracePenWidth(TPlotCWin& w) {
  if (w.EmfRecording) return w.EmfScale;
  return w.ThickLines ? 2 : 1;
}

// A filled dot at p, when its pixel lies in the drawing area.
void TraceDot(TPlotCWin& w, TDC& dc, LdVec2 p, int size, int16_t colourIndex, PenSpec pen, bool svgEllipse) {
  // The test is on the centre pixel and applies to every output, so a dot centred just outside the
  // drawing area vanishes whole, even in EPS and SVG.
  TPoint px;
  w.WorldToScreen(p, &px);
  if (!w.IsPixelInDrawingArea(px.x, px.y)) return;
  if (w.EpsMode) {
    w.EpsCirclePixels(px.x, px.y, size, pen.width, colourIndex, colourIndex, 0);
  } else if (w.SvgMode) {
    const ColorRef c = w.PaletteColor(colourIndex);
    if (svgEllipse)
      w.SvgEllipse(px.x, px.y, size, c, c);
    else
      w.SvgCircle(px.x, px.y, size, pen, colourIndex, 0);
  } else if (!w.TeXMode) {
    w.DrawMarker(dc, px.x, px.y, 1, size);
  }
}

// The segment a..b on the active output, the screen clipped to the view.
void TraceLine(TPlotCWin& w, TDC& dc, LdVec2 a, LdVec2 b, PenSpec pen) {
  // EPS and SVG receive the pen with the call; the device context draws with what is selected in
  // it, so the caller must have selected its pen beforehand.
  if (w.EpsMode)
    w.EpsLineWorld(a, b, pen);
  else if (w.SvgMode)
    w.SvgLineWorld(a, b, pen);
  else if (!w.TeXMode)
    w.DrawWorldLine(dc, a, b, true);
}

}  // namespace

// Mode 0 draws the secant vector with a dot at the base point, mode 1 the velocity vector. While
// the secant is shown too, mode 1 moves to the base point, and the validity test makes the same
// choice.
void TPlotCWin::DrawTraceDemo(TDC& dc, int mode) {
  if (!TraceDialog) return;
  const CurveTraceState& s = TraceDialog->State();
  const bool secant = TraceDialog->SecantShown();
  if (mode == 1 && (secant ? !s.BaseVelocityValid : !s.VelocityValid)) return;
  const int w = TraceDotSize(*this, dc);
  const int16_t colour = OverlayColourIndex(*this, ColourIndexTable[mode == 1 ? kTangentRole : kSecantRole]);
  const PenSpec pen{colour, static_cast<int16_t>(TracePenWidth(*this)), 0};
  OverlayPens pens(*this, dc, pen, EffectiveColor(colour));

  const LdVec2 P{s.Point.x, s.Point.y}, B{s.BasePoint.x, s.BasePoint.y};
  const bool graph = s.Graph != 0;
  LdVec2 A, v;
  if (mode == 0) {
    TraceDot(*this, dc, B, w, colour, pen, false);
    A = B;
    v = {s.Secant.x, s.Secant.y};
    // The arrow starts at the point of smaller parameter.
    if (!graph && s.BaseParameter > s.Parameter) A = P;
  } else if (secant) {
    A = B;
    v = {s.BaseVelocity.x, s.BaseVelocity.y};
  } else {
    A = P;
    v = {s.Velocity.x, s.Velocity.y};
  }
  const LdVec2 E = A + v;
  const bool longEnough = std::fabs(v.x) + std::fabs(v.y) > kTiny;
  // An arrow head is drawn only for a curve that is not a graph and whose tip is in view.
  // Otherwise a plain line is clipped to the view, shrunk by one pixel on each side, and a vector
  // without length draws nothing.
  if (!graph && IsInView(E)) {
    DrawWorldSegment(dc, A, E, 2 * ArrowLen, pen, false, 3);
  } else if (longEnough) {
    LdVec2 a = A, b = E;
    const LdBox& view = ViewBox;
    if (ClipSegmentToRect(view.xmin + UnitsPerPixel.x, view.xmax - UnitsPerPixel.x, view.ymin + UnitsPerPixel.y,
                          view.ymax - UnitsPerPixel.y, &a, &b, graph))
      TraceLine(*this, dc, a, b, pen);
  }

  // The osculating circle, on the device context only.
  if (mode == 1 && !EpsMode && !SvgMode && !TeXMode && TraceDialog->TaylorDegree() >= 2 && longEnough &&
      std::fabs(s.Curvature) > kTiny) {
    // The radius is the reciprocal of the curvature: 0.5 gives 2. With v = (3, 4) the normal (-4,
    // 3) has length 5 and is scaled to (-1.6, 1.2); longEnough keeps that division away from zero.
    const long double r = 1 / std::fabs(s.Curvature);
    LdVec2 n{-v.y, v.x};
    const long double length = std::sqrt(n.x * n.x + n.y * n.y);
    n = {n.x * r / length, n.y * r / length};
    // The centre belongs on the side the acceleration points to. For acceleration (1, 0) the
    // normal (-1.6, 1.2) gives -1.6, so it is flipped to (1.6, -1.2).
    if (n.x * s.Acceleration.x + n.y * s.Acceleration.y < kTiny) n = {-n.x, -n.y};
    const LdVec2 C = P + n;
    long double a0 = 0, a1 = TwoPiD;
    AngleRangeOfRect(ViewBox, C, &a0, &a1);
    DrawArcChords(dc, C, r, a0, a1, 50);
  }
}

// Sine and cosine of the step are computed once, and the radius vector is then turned by that
// rotation for each chord. From 0 to a full turn with n = 4, it goes from (r, 0) to about (0, r)
// first. n below 1 draws nothing, which also avoids the division by zero.
void TPlotCWin::DrawArcChords(TDC& dc, LdVec2 centre, long double r, long double a0, long double a1, int n) {
  if (n < 1) return;
  const long double d = (a1 - a0) / n;
  const long double c = std::cos(d), s = std::sin(d);
  LdVec2 u{r * std::cos(a0), r * std::sin(a0)};
  for (int k = 0; k < n; ++k) {
    const LdVec2 from = centre + u;
    u = {u.x * c - u.y * s, u.x * s + u.y * c};
    DrawWorldLine(dc, from, centre + u, true);
  }
}

void TPlotCWin::DrawTrajectoryTrace(TDC& dc) {
  const OrbitRecord* rec = TrajectoryTraceDialog ? TrajectoryTraceDialog->Record() : nullptr;
  if (!rec) return;
  const TrajectoryTraceState& s = TrajectoryTraceDialog->State();
  const int w = TraceDotSize(*this, dc);
  // The record's colour is replaced by entry 0 in monochrome, but its line style is kept.
  const PenSpec pen{static_cast<int16_t>(Monochrome ? 0 : rec->orbitPen.color),
                    static_cast<int16_t>(TracePenWidth(*this)), rec->orbitPen.style};
  const int16_t dot = OverlayColourIndex(*this, rec->orbitPen.color);
  OverlayPens pens(*this, dc, pen, PaletteColor(dot));
  const LdVec2 P{s.Point.x, s.Point.y};
  const LdVec2 tip = P + LdVec2{s.DrawnVector.x, s.DrawnVector.y};
  TraceDot(*this, dc, P, w, dot, pen, true);
  TraceLine(*this, dc, P, tip, pen);
  // The shaft is already drawn, so a vector whose tip leaves the view still shows its visible
  // part, without a head.
  if (IsInView(tip)) DrawWorldSegment(dc, P, tip, 2 * ArrowLen, pen, false, 3);
}
