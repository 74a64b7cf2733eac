/*
 * Runs an orbit system from its initial state and turns each computed position into trail segments
 * or into one body's path. On screen a single run moves all bodies together; an export repeats the
 * whole run for each body, because the path buffer holds one body at a time. The runs share the
 * item's state array, its last-pixel array and its positions value, which each run overwrites with
 * the count it reached. Marks are drawn after the runs, since the end marks read the display
 * positions the last run left behind.
 */
#include "traject/orbit_system_run.h"

#include <cstdint>
#include <memory>
#include <new>

#include "interp/interpreter_host.h"
#include "items/orbit_record.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "platform/input_queue.h"
#include "platform/system.h"
#include "shell/helpers.h"
#include "traject/orbit_system.h"

namespace {

constexpr int kOutside = -1;
// What stops a run besides S: a close request, a new size or state, a
// right click. The loss of activation does not: the inventory dialog takes
// it as the window opens, and the first run would stop after one position.
constexpr unsigned kRunStoppingEvents =
    MessageKindBit(TMessage::Close) | MessageKindBit(TMessage::Size) | MessageKindBit(TMessage::RButtonDown);

bool RunAborted(TPlotWin& win) { return PeekWindowMessage(&win, kRunStoppingEvents, nullptr, false); }

// The last-pixel array: one pixel a body, x and y as the two halves.
TPoint LastPixel(const PlotItem& it, int i) {
  const uint64_t v = it.meshAux[i];
  return {static_cast<int32_t>(static_cast<uint32_t>(v)), static_cast<int32_t>(static_cast<uint32_t>(v >> 32))};
}

void SetLastPixel(PlotItem& it, int i, TPoint p) {
  // Both halves pass through uint32_t so that a negative x cannot spread its sign bits into y: x =
  // -1, y = 5 is stored as 0x00000005FFFFFFFF.
  it.meshAux[i] = static_cast<uint64_t>(static_cast<uint32_t>(p.x)) | (static_cast<uint64_t>(static_cast<uint32_t>(p.y)) << 32);
}

LdVec2 PlanePoint(TPlotWin& win, LdVec3 state) {
  LdVec2 out;
  win.SelectPlotCoordinates(state, out, 0);
  return out;
}

// The pixel of a state, x = -1 when it is outside the window.
TPoint PixelOf(TPlotWin& win, LdVec3 state) {
  TPoint px;
  // Only x carries the outside marker, so callers must test x before they use y.
  if (!win.WorldToScreen(PlanePoint(win, state), &px)) px.x = kOutside;
  return px;
}

int16_t BodyColour(const TPlotWin& win, const OrbitRecord& rec) {
  return win.Monochrome ? 0 : static_cast<int16_t>(rec.orbitPen.color);
}

}  // namespace

bool DrawOrbitTrailSegments(TPlotWin& win, TDC& dc, int item, TDC* echo) {
  PlotItem& it = win.Item(item);
  const bool onEcho = echo && win.Trajectory.LiveDrawing && !win.Printing;
  bool allInside = true;
  OrbitRecord* rec = it.orbits;
  for (int i = 0; i < OrbitBodyCount(it) && rec; ++i, rec = rec->next) {
    const TPoint px = PixelOf(win, OrbitSlot(it, OrbitBlock::Display, i));
    const TPoint last = LastPixel(it, i);
    // The loop goes on after a body is found outside, so the other bodies still get their segments
    // and their last pixels.
    if (px.x == kOutside) allInside = false;
    // A body that comes back into the window draws nothing on its first visible position; its
    // trail resumes from that pixel.
    if (px.x != kOutside && last.x != kOutside) {
      PenSpec pen = rec->orbitPen;
      pen.color = static_cast<uint16_t>(BodyColour(win, *rec));
      const TPen tpen = win.MakePen(pen);
      dc.SelectObject(tpen);
      dc.MoveTo(last.x, last.y);
      dc.LineTo(px.x, px.y);
      dc.RestorePen();
      if (onEcho) {
        echo->SelectObject(tpen);
        echo->MoveTo(last.x, last.y);
        echo->LineTo(px.x, px.y);
        echo->RestorePen();
      }
    }
    // Stored even when the body is outside, because the marker in x is what breaks the trail at
    // the next position.
    SetLastPixel(it, i, px);
  }
  return allInside;
}

int StepOrbitSystem(TPlotWin& win, TDC& dc, int item, LdVec2* path, int body) {
  PlotItem& it = win.Item(item);
  TClientDC echo(win);
  // Live drawing is on only for a run that draws and whose item asks for it; it is cleared again
  // when the loop ends.
  win.Trajectory.LiveDrawing = !path && OrbitLive(it) ? 1 : 0;
  const int32_t positions = RoundToInt(OrbitPositions(it));
  const int32_t calculations = RoundToInt(OrbitCalculations(it));
  ResetOrbitSystem(win, item);
  // This must follow the reset, which recomputes the display positions: the first segment of each
  // trail then begins at the body's start.
  for (int i = 0; i < OrbitBodyCount(it); ++i) SetLastPixel(it, i, PixelOf(win, OrbitSlot(it, OrbitBlock::Display, i)));
  if (path) path[0] = PlanePoint(win, OrbitSlot(it, OrbitBlock::Display, body));
  int32_t count = 0;
  int status = 0;
  bool stopped = false;
  while (status != kStopKey && count < positions && !stopped) {
    ++count;
    // A close encounter lets the current sub-step finish and skips the remaining ones of this
    // position. With 10 calculations and an encounter at s = 4, sub-steps 5 to 10 are not run.
    for (int32_t s = 1; s <= calculations && status == 0; ++s) {
      status = OrbitPairCoefficients(win, item);
      OrbitVelocityDisplacements(win, item);
      OrbitAccelerations(win, item);
      OrbitAdvancePositions(win, item, s == calculations);
    }
    if (path) {
      path[count] = PlanePoint(win, OrbitSlot(it, OrbitBlock::Display, body));
    } else {
      const bool visible = DrawOrbitTrailSegments(win, dc, item, &echo);
      if (OrbitStopsAtBoundary(it) && !visible) stopped = true;
    }
    // A close request, a move or a right click ends the run as S does; a
    // key other than S is dropped, so every repaint shows the same trails.
    status = RunAborted(win) ? kStopKey : win.PollKey();
    // Clears a close encounter as well as other keys, so that only the stop key outlives a
    // position and can be returned.
    if (status != kStopKey) status = 0;
  }
  win.Trajectory.LiveDrawing = 0;
  // A run stopped at 120 of 500 positions leaves 120 here, so the next repaint ends at the same
  // place.
  OrbitPositions(it) = count;
  return status;
}

void DrawOrbitSystemMarks(TPlotWin& win, TDC& dc, int item) {
  PlotItem& it = win.Item(item);
  if (!OrbitMarksShown(it)) return;
  int size = OrbitMarkSize(it);
  if (!win.Printing) size = win.LineWidthForDevice(dc, size);
  const int16_t background = win.ColourIndexTable[0];
  const bool relative = OrbitReferenceMode(it) != 0;
  // Initial positions are stored unshifted, so in reference mode the reference record's start is
  // subtracted: a body at (3, 2) with the reference at (1, 0) is marked at (2, 2). Display
  // positions are used as they are.
  const LdVec3 origin = relative ? OrbitSlot(it, OrbitBlock::InitialPosition, OrbitReference(it)) : LdVec3{};
  OrbitRecord* rec = it.orbits;
  for (int i = 0; i < OrbitBodyCount(it) && rec; ++i, rec = rec->next) {
    const int16_t colour = BodyColour(win, *rec);
    PenSpec pen{};
    SetPenSpec(&pen, static_cast<uint16_t>(colour), 1, 0);
    const TPen tpen = win.MakePen(pen);
    const TBrush fill(win.EffectiveColor(colour));
    const TBrush hollow(win.PaletteColor(background));
    const struct {
      LdVec3 at;
      bool open;
    } marks[] = {{OrbitSlot(it, OrbitBlock::InitialPosition, i) - origin, true},
                 {OrbitSlot(it, OrbitBlock::Display, i), false}};
    // The open start mark comes first, so the filled end mark lies on top where the two meet.
    for (const auto& mark : marks) {
      const LdVec2 p = PlanePoint(win, mark.at);
      TPoint px;
      if (!win.WorldToScreen(p, &px)) continue;
      const int16_t inside = mark.open ? background : colour;
      // TeX output takes the plane point itself, while the other outputs take the pixel.
      if (win.TeXMode) {
        win.TeXPutPointMark(p, size, mark.open);
      } else if (win.EpsMode) {
        win.EpsCirclePixels(px.x, px.y, size, 1, inside, colour, 0);
      } else if (win.SvgMode) {
        win.SvgCircle(px.x, px.y, size, pen, inside, 0);
      } else {
        dc.SelectObject(tpen);
        dc.SelectObject(mark.open ? hollow : fill);
        win.DrawMarker(dc, px.x, px.y, 1, size);
        dc.RestoreBrush();
        dc.RestorePen();
      }
    }
  }
}

int DrawOrbitSystemOnScreen(TPlotWin& win, TDC& dc, int item) {
  const int status = StepOrbitSystem(win, dc, item, nullptr, -1);
  DrawOrbitSystemMarks(win, dc, item);
  return status;
}

int DrawOrbitSystemForExport(TPlotWin& win, TDC& dc, int item) {
  PlotItem& it = win.Item(item);
  const int32_t positions = RoundToInt(OrbitPositions(it));
  // Counted in 64 bits: P + 10 overflows an int for the largest P.
  const unsigned long long points = static_cast<unsigned long long>(positions < 0 ? 0 : positions) + 10;
  // Dividing the budget instead of multiplying the point count keeps the comparison free of
  // overflow.
  if (points > DrawingMemoryBudget() / sizeof(LdVec2)) return kOrbitNoMemory;
  // A run writes indices 0 to count, so 500 positions fill at most 501 of the 510 points. Later
  // runs cannot need more, as the positions value never grows.
  std::unique_ptr<LdVec2[]> path(new (std::nothrow) LdVec2[points]);
  if (!path) return kOrbitNoMemory;
  int status = 0;
  OrbitRecord* rec = it.orbits;
  for (int k = 0; k < OrbitBodyCount(it) && rec && status == 0; ++k, rec = rec->next) {
    status = StepOrbitSystem(win, dc, item, path.get(), k);
    // A stopped run writes no polyline for its body, but the marks below are still drawn.
    if (status != 0) break;
    // Read again after the run, because it now holds the index of the final point written to the
    // path.
    const int32_t last = RoundToInt(OrbitPositions(it));
    const ColorRef colour = win.EffectiveColor(BodyColour(win, *rec));
    if (win.EpsMode) {
      win.EpsStrokePolyline(path.get(), last, colour, 1);
    } else if (win.SvgMode) {
      win.SvgPolylineWorld(path.get(), last, colour, 1);
    } else if (win.TeXMode) {
      win.TeXPolyline(path.get(), last);
    }
  }
  path.reset();
  DrawOrbitSystemMarks(win, dc, item);
  return status;
}
