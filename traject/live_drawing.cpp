/*
 * Each entry point wraps its tracing call in a lambda and hands it to DrawLive, which owns the
 * layers, the device contexts and the copying. The lambda draws into the item layer; DrawLive then
 * copies that layer to the top layer, finishes it according to how the trace ended, and puts it on
 * the screen. Entry points that need a new record create it inside the lambda, just before tracing
 * it. The number that comes back is 0 or the result that stopped the drawing.
 */
#include "traject/live_drawing.h"

#include "items/plot_win.h"
#include "platform/dc.h"
#include "platform/gdi_objects.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "items/usage_table.h"
#include "traject/recursive_sequences.h"
#include "traject/xdot_equations.h"

// The flag lives in the window, not in the guard, so guards must not be nested: the inner
// destructor would clear the flag while the outer one still needs it.
LiveWhileClicked::LiveWhileClicked(TPlotWin& w, bool slow) : w_(w) { w_.Trajectory.LiveDrawing = slow ? 1 : 0; }
LiveWhileClicked::~LiveWhileClicked() { w_.Trajectory.LiveDrawing = 0; }

namespace {

// The colour-table entry of new trajectories.
constexpr int kTrajectoryColourIndexRole = 8;

// Traces into the item layer, copies it into the top layer with the
// overlays and that to the screen. A stopped trace leaves on the top layer,
// by afterKey: the tick labels after S (other keys get the overlays),
// nothing, or the tick labels after any key.
enum class AfterKey { TickLabels, Nothing, TickLabelsOnAnyKey };

template <class Trace>
int DrawLive(TPlotWin& win, Trace trace, AfterKey afterKey = AfterKey::TickLabels) {
  win.SetFocus();
  win.ShowAnimationStatus(1, 0, 1);
  TClientDC screen(win);
  TBitmap* items = win.Layer(kItemLayer);
  TBitmap* top = win.Layer(kTopLayer);
  int result = 0;
  if (!items || !top) {
    // No layers before the first size: the record is traced all the same.
    TMemoryDC scratch(screen);
    result = trace(scratch);
  } else {
    // The item layer stays selected after the trace because it is the source of the copy into the
    // top layer below.
    TMemoryDC itemDc(screen);
    itemDc.SelectObject(*items);
    const int key = trace(itemDc);
    TMemoryDC topDc(screen);
    topDc.SelectObject(*top);
    topDc.BitBlt(0, 0, win.ClientWidth, win.ClientHeight, itemDc, 0, 0, SRCCOPY);
    // A key of 0 gets the overlays in each mode. With TickLabels, key 83 draws only the tick
    // labels and returns 83, while key 27 still paints the overlays and returns their result
    // instead of 27.
    if (afterKey == AfterKey::Nothing) {
      result = key == 0 ? win.PaintOverlays(topDc) : key;
    } else if (afterKey == AfterKey::TickLabelsOnAnyKey ? key == 0 : key != 83) {
      result = win.PaintOverlays(topDc);
    } else {
      win.DrawTickLabels(topDc);
      result = key;
    }
    // Reached after a stopped trace too, so the part drawn so far becomes visible.
    screen.BitBlt(0, 0, win.ClientWidth, win.ClientHeight, topDc, 0, 0, SRCCOPY);
    // GDI lets a bitmap be selected into only one memory DC at a time, so both layers are released
    // before anything else selects them.
    topDc.RestoreBitmap();
    itemDc.RestoreBitmap();
  }
  win.Modified = 1;
  win.UpdateCaption(false, nullptr);
  return result;
}

}  // namespace

int DrawOrbitLive(TPlotWin& win, int itemIndex, OrbitRecord& rec) {
  return DrawLive(win, [&](TDC& dc) {
    bool closed = false;
    long double reached = 0;
    return DrawOdeTrajectory(win, dc, itemIndex, rec, &closed, &reached, nullptr, 10, 5);
  });
}

int AddFlowOrbitLive(TPlotWin& win, int itemIndex, LdVec3 start, long double t0, int direction,
                     long double duration, int width) {
  return DrawLive(win, [&](TDC& dc) {
    return TraceNewOrbit(win, dc, itemIndex, start, t0, direction, 0, 1, 2, 0, 0, width, duration);
  });
}

// An unused item returns before DrawLive, so focus, layers and the modified mark stay untouched.
int AddSequenceOrbitLive(TPlotWin& win, int itemIndex, LdVec3 start, int width, int terms) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  return DrawLive(win, [&](TDC& dc) {
    // The record is in the item's list before it is drawn, so a stopped trace still keeps it.
    OrbitRecord* rec = NewSequenceOrbit(win, itemIndex, start, win.ColourIndexTable[kTrajectoryColourIndexRole], width, terms);
    return DrawRecursiveOrbit(win, dc, itemIndex, *rec, nullptr, 8, 4);
  });
}

int AddXdotOrbitLive(TPlotWin& win, int itemIndex, const char* values, long double t0, long double h, int order,
                     int method, int width) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  return DrawLive(
      win,
      [&](TDC& dc) {
        OrbitRecord* rec = NewXdotOrbit(win, itemIndex, values, t0, h, static_cast<int16_t>(order),
                                        static_cast<int16_t>(method), width);
        MarkItemSymbols(win, itemIndex);
        return DrawXdotTrajectory(win, dc, itemIndex, *rec, nullptr, 10, 5);
      },
      AfterKey::TickLabelsOnAnyKey);
}

int AddSlopeOrbitLive(TPlotWin& win, int itemIndex, LdVec3 start, long double h, int method, int width) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  return DrawLive(
      win,
      [&](TDC& dc) {
        OrbitRecord* rec = NewSlopeOrbit(win, itemIndex, start, h, win.ColourIndexTable[kTrajectoryColourIndexRole],
                                         static_cast<int16_t>(method), width);
        return win.DrawIvpSolution(dc, itemIndex, *rec, nullptr, 8, 4);
      },
      AfterKey::Nothing);
}
