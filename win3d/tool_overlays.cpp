// The marks of the 3D window's open tools over its picture: the points of
// the trace and curve-surface dialogs, the trace dialog's velocities and
// Frenet frame, the trajectory-trace dialog's point and velocity.
#include "win3d/tool_overlays.h"

#include <cmath>

#include "items/orbit_record.h"
#include "platform/dc.h"
#include "services/point_items.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "items/plot_item.h"
#include "services/tools/overlay_pens.h"
#include "services/tools/trace_dlg.h"
#include "services/tools/trace_traj_dlg.h"
#include "shell/vectors.h"
#include "win3d/intersection_dlgs.h"
#include "win3d/level_win.h"
#include "win3d/plot_r_win.h"
#include "win3d/segments_3d.h"

namespace {

// Entries of the colour table the overlays use.
constexpr int kMarkRole = 1;
constexpr int kTangentRole = 4;
constexpr int kSecantRole = 5;
constexpr int kFrenetRole = 9;
constexpr int kPlusShape = 9;
constexpr int kPlusSize = 7;
constexpr int kDotShape = 1;
constexpr int kDotSize = 3;
constexpr int kShaftPieces = 40;
// DrawWorldSegment: the line and the head, or the head alone.
constexpr int kLineAndHead = 3;
constexpr int kHeadOnly = 2;

LdVec2 Projected(TPlotRWin& w, LdVec3 p) {
  LdVec2 q;
  w.ProjectPoint3D(p, q);
  return q;
}

// A marker at p on the active output; onScreenInside: on the DC only when
// p's pixel is inside the window.
void MarkAt(TPlotRWin& w, TDC& dc, LdVec3 p, int shape, int size, ColorRef colour, bool onScreenInside) {
  const LdVec2 q = Projected(w, p);
  if (w.EpsMode) {
    w.EpsMarker(q, shape, size, colour);
  } else if (w.SvgMode) {
    w.SvgMarkerAtWorld(q, shape, size, colour);
  } else if (!w.TeXMode) {
    if (!onScreenInside) {
      w.DrawMarkerAtWorld(dc, q, shape, size);
      return;
    }
    TPoint px;
    if (w.WorldToScreen(q, &px)) w.DrawMarker(dc, px.x, px.y, shape, size);
  }
}

PenSpec VectorPen(TPlotRWin& w, int16_t colourIndex, int16_t style = 0) {
  return PenSpec{OverlayColourIndex(w, colourIndex), static_cast<int16_t>(w.ThickLines ? 2 : 1), style};
}

void Arrow(TPlotRWin& w, TDC& dc, LdVec3 s, LdVec3 v, PenSpec pen) {
  // A vector that failed to evaluate would be drawn to the window's corner.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
  w.DrawWorldSegment(dc, Projected(w, s), Projected(w, s + v), 2 * w.ArrowLen, pen, true, kLineAndHead);
}

}  // namespace

void DrawVelocityOverlay(TPlotRWin& w, TDC& dc, bool instantaneous) {
  TTraceDlg* d = w.TraceDialog;
  if (!d) return;
  const CurveTraceState& s = d->State();
  if (!s.PointValid) return;
  const PenSpec pen = VectorPen(w, w.ColourIndexTable[instantaneous ? kTangentRole : kSecantRole]);
  const ColorRef colour = w.PaletteColor(pen.color);
  OverlayPens pens(w, dc, pen, colour);
  LdVec3 start, v;
  if (instantaneous) {
    const bool fromBase = d->SecantShown();
    if (!(fromBase ? s.BaseVelocityValid : s.VelocityValid)) return;
    start = fromBase ? s.BasePoint : s.Point;
    v = fromBase ? s.BaseVelocity : s.Velocity;
  } else {
    MarkAt(w, dc, s.BasePoint, kDotShape, kDotSize, colour, true);
    // From the point of smaller parameter; the base point on a tie.
    start = s.BaseParameter > s.Parameter ? s.Point : s.BasePoint;
    v = s.Secant;
  }
  Arrow(w, dc, start, v, pen);
}

void DrawFrenetOverlay(TPlotRWin& w, TDC& dc) {
  TTraceDlg* d = w.TraceDialog;
  if (!d || !d->State().PointValid) return;
  const CurveTraceState& s = d->State();
  const PenSpec pen = VectorPen(w, w.ColourIndexTable[kFrenetRole]);
  OverlayPens pens(w, dc, pen, w.PaletteColor(pen.color));
  LdVec3 t = s.Velocity, n = s.Normal, b;
  NormalizeVec3(t);
  NormalizeVec3(n);
  CrossVec3(b, t, n);
  for (const LdVec3& v : {t, n, b}) Arrow(w, dc, s.Point, v, pen);
}

void DrawTrajectoryOverlay(TPlotRWin& w, TDC& dc) {
  TTraceTrajDlg* d = w.TrajectoryTraceDialog;
  const OrbitRecord* rec = d ? d->Record() : nullptr;
  if (!rec) return;
  const TrajectoryTraceState& s = d->State();
  if (!s.PointValid || !s.FieldValid) return;
  const PenSpec pen = VectorPen(w, rec->orbitPen.color, rec->orbitPen.style);
  const ColorRef colour = w.PaletteColor(pen.color);
  OverlayPens pens(w, dc, pen, colour);
  const LdVec3 start = s.Point, tip = s.Point + s.DrawnVector;
  const LdVec2 a = Projected(w, start), b = Projected(w, tip);
  TPoint px;
  if (!w.PointHiddenBySurfaces(start) && w.WorldToScreen(a, &px)) MarkAt(w, dc, start, kDotShape, kDotSize, colour, true);
  DrawSegment3D(w, dc, start, tip, pen, false, false, kShaftPieces, 0);
  if (w.IsInView(b) && !w.PointHiddenBySurfaces(tip)) w.DrawWorldSegment(dc, a, b, 2 * w.ArrowLen, pen, false, kHeadOnly);
}

void DrawToolMarks(TPlotRWin& w, TDC& dc) {
  auto* cs = IsDialogShown(w.CurveSurfaceDialog) ? dynamic_cast<TIntCSDlg*>(w.CurveSurfaceDialog) : nullptr;
  // Before a search finds a point there is none to mark.
  if (cs && !cs->found) cs = nullptr;
  TTraceDlg* trace = IsDialogShown(w.TraceDialog) ? w.TraceDialog : nullptr;
  if (cs || trace) {
    const int16_t markIndex = OverlayColourIndex(w, w.ColourIndexTable[kMarkRole]);
    const ColorRef colour = w.PaletteColor(markIndex);
    // Width 0 (one pixel); the pen making adds the printer's extra width.
    OverlayPens pens(w, dc, PenSpec{markIndex, 0, 0}, colour);
    if (cs) MarkAt(w, dc, {cs->point[0], cs->point[1], cs->point[2]}, kPlusShape, kPlusSize, colour, false);
    if (trace && trace->State().PointValid) MarkAt(w, dc, trace->State().Point, kPlusShape, kPlusSize, colour, false);
  }
  if (trace) {
    if (trace->SecantShown()) DrawVelocityOverlay(w, dc, false);
    if (trace->TangentShown()) DrawVelocityOverlay(w, dc, true);
    if (trace->FrenetShown()) DrawFrenetOverlay(w, dc);
  }
  if (IsDialogShown(w.TrajectoryTraceDialog) && w.TrajectoryTraceDialog->Record()) DrawTrajectoryOverlay(w, dc);
}

// ---- the level window's point in the 3D view ------------------------------------------

namespace {

constexpr int kLevelLayer = 2;
constexpr int kTraceColourRole = 8;
constexpr long double kFlatHeight = 1e-13L;
constexpr long double kHeightReach = 0.1L;

// The point tool's mark is shown: the cursor mode of a shown level window
// on a used explicit surface.
TLevelWin* LevelPointShown(TPlotRWin& w) {
  auto* level = dynamic_cast<TLevelWin*>(w.LevelWindow);
  if (!level || !level->GetHandle() || level->Hidden || !level->IsWindowVisible()) return nullptr;
  if (level->MouseMode != kLevelCursorMode) return nullptr;
  if (!w.IsUsedItem(level->item) || w.Item(level->item).kind != ItemKind::ExplicitSurface) return nullptr;
  return level;
}

// The level curve of the surface through the point, traced forward and,
// unless it closed, backward on temporary records that go again.
void TraceLevelThrough(TPlotRWin& w, TDC& dc, int surface, LdVec3 point) {
  PlotItem& it = w.Item(surface);
  OrbitRecord* const head = it.orbits;
  for (int16_t direction : {1, -1}) {
    // Field words 13, 4, -1: (-tree 6, tree 5, 0), along the level line.
    OrbitRecord* rec = NewFlowOrbit(w, surface, point, 0, direction, 13, 4, -1, kLevelAxisZ, 0, 1, -1);
    if (!rec) break;
    bool closed = false;
    long double time = 0;
    DrawOdeTrajectory(w, dc, surface, *rec, &closed, &time, nullptr, 0, 0);
    if (closed) break;
  }
  PlotItem& after = w.Item(surface);
  if (after.orbits != head) {
    OrbitRecord* last = after.orbits;
    while (last->next != head) last = last->next;
    last->next = nullptr;
    FreeOrbitList(after.orbits);
    after.orbits = head;
  }
}

}  // namespace

void TPlotRWin::DrawWindowOverlay(TDC& dc) {
  TLevelWin* level = LevelPointShown(*this);
  TBitmap* scratch = Layer(kLevelLayer);
  if (!level || !scratch || !Layer(kTopLayer)) return;
  TMemoryDC over(dc);
  over.SelectObject(*scratch);
  BlitLayer(kTopLayer, over);
  DrawPointItem(*this, over, level->cursorItem);

  const int surface = level->item;
  PlotItem& it = Item(surface);
  const long double zLo = it.boxMin.z, zHi = it.boxMax.z;
  // The curve lies at the surface's height; the box must reach it and z = 0.
  if (it.boxMax.z < kFlatHeight) it.boxMax.z = kHeightReach;
  if (it.boxMin.z + kFlatHeight > 0) it.boxMin.z = -kHeightReach;
  AutoBox3D();
  Interp.SaveVariables();
  const int16_t traceColour = ColourIndexTable[kTraceColourRole];
  ColourIndexTable[kTraceColourRole] = level->cursorItem.pen.color;
  const uint8_t timeLimited = Trajectory.TimeLimited;
  Trajectory.TimeLimited = 1;

  TraceLevelThrough(*this, over, surface, level->cursorPoint);
  dc.BitBlt(0, 0, ClientWidth, ClientHeight, over, 0, 0, SRCCOPY);
  over.RestoreBitmap();

  Interp.RestoreVariables();
  PlotItem& after = Item(surface);
  after.boxMin.z = zLo;
  after.boxMax.z = zHi;
  AutoBox3D();
  Trajectory.TimeLimited = timeLimited;
  ColourIndexTable[kTraceColourRole] = traceColour;
}
