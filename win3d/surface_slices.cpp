/*
 * Draws items in space as curves on which one parameter is held fixed. DrawItemSlices steps
 * through the family members and the fixed values, and DrawSurfaceSlice samples each curve and
 * joins neighbouring visible points, or passes them to the export in progress; segments branch off
 * to their own straight-line drawing. The interpreter's variables and the item's pen colour change
 * during this work and are put back at the end. AnimateSliceValue separately moves a caller's
 * value through its interval, repainting the top layer until S is pressed.
 */
#include "win3d/surface_slices.h"

#include <cmath>
#include <cstdlib>

#include "items/plot_item.h"
#include "platform/dc.h"
#include "services/point_items.h"
#include "shell/helpers.h"
#include "win3d/segments_3d.h"

namespace {

constexpr int kSliceBarEntry = 29;
constexpr int kExportCapacity = 2000;
constexpr int kMaxRadialSamples = 32020;

// The layer copied to the window: the member just drawn shows before the
// next one. Only while the window's own item layer is drawn on the screen.
bool ShowOnScreen(TPlotQWin& w, TDC& dc) {
  // The cast gives null for a device context that is not a memory one, so nothing is copied then.
  auto* layer = dynamic_cast<TMemoryDC*>(&dc);
  if (!layer || !layer->GetBitmap() || layer->GetBitmap() != w.Layer(kItemLayer)) return false;
  if (w.Printing || w.EmfRecording || w.TeXMode || w.EpsMode || w.SvgMode) return false;
  TClientDC screen(w);
  screen.BitBlt(w.DrawOffsetX, w.DrawOffsetY, w.ClientWidth, w.ClientHeight, dc, 0, 0, SRCCOPY);
  return true;
}

}  // namespace

// Samples grow with the distance from zero, plus 20: samples = 100, value = 0.5 and high = 2 give
// 45. The result is kept within 1..kMaxRadialSamples, so the caller can divide by it.
int RadialLineSamples(int samples, long double value, long double high) {
  // |value / high|: a negative angle keeps its line; a high end 0 divides by nothing.
  const long double n = std::fabs(high) < 1e-16L ? samples + 20.0L : samples * std::fabs(value / high) + 20;
  const int32_t r = RoundToInt(n);
  return r > kMaxRadialSamples ? kMaxRadialSamples : r < 1 ? 1 : r;
}

void DrawSegmentItem3D(TPlotQWin& w, TDC& dc, int item) {
  PlotItem& it = w.Item(item);
  // The arrow size is opt30 + 10 pixels in world units. Printing keeps the stored size instead of
  // recomputing it from the current scale.
  if (!w.Printing) it.aux[10] = (it.opt30 + 10) * w.UnitsPerPixel.x;
  long double c[6] = {};
  const int texts[6] = {0, 1, 2, 3, 5, 6};
  // An end text that does not evaluate counts as 0: the segment still shows.
  for (int k = 0; k < 6; ++k)
    if (w.EvaluateText(it.text[texts[k]], &c[k]) != 0) c[k] = 0;
  const LdVec3 a{c[0], c[1], c[2]}, b{c[3], c[4], c[5]};
  DrawSegment3D(w, dc, a, b, it.pen, false, true, it.opt117 < 1 ? 1 : it.opt117, 0);
  // opt32 = 1 puts an arrow at the first end, 2 at the second and 3 at both; each points away from
  // the segment.
  if (it.opt32 % 2) DrawArrow3D(w, dc, a, a - b, it.aux[10], it.pen.color, it.pen.width);
  if (it.opt32 > 1) DrawArrow3D(w, dc, b, b - a, it.aux[10], it.pen.color, it.pen.width);
}

// Direction 1 runs the first parameter with the second held at value; any other direction does the
// reverse.
void DrawSurfaceSlice(TPlotQWin& w, TDC& dc, int item, int direction, int n, long double value) {
  if (w.Item(item).kind == ItemKind::SpaceSegment) {
    DrawSegmentItem3D(w, dc, item);
    return;
  }
  const PlotItem& it = w.Item(item);
  if (n < 1) n = 1;
  const int run = direction == 1 ? 0 : 1;
  const long double lo = it.rangeLo[run], hi = it.rangeHi[run];
  const long double step = (hi - lo) / n;
  w.ExportPathBegin(kExportCapacity);
  if (w.EpsMode) w.ExportComment("begin one slice");
  bool down = false, plotOpen = false;
  LdVec2 previous{};
  for (int i = 0; i <= n; ++i) {
    // The last sample takes hi itself, so rounding in lo + i * step cannot leave the curve short
    // of its end.
    const long double s = i == n ? hi : lo + i * step;
    LdVec3 x;
    const bool ok = direction == 1 ? SurfacePoint(w, item, x, s, value) : SurfacePoint(w, item, x, value, s);
    const bool visible = ok && w.PointVisible(x);
    LdVec2 px;
    w.ProjectPoint3D(x, px);
    const bool good = visible && w.IsInView(px);
    if (w.TeXMode) {
      if (good) {
        if (!plotOpen) w.TeXBeginPlot();
        plotOpen = true;
        w.TeXPlotPoint(px);
      } else if (plotOpen) {
        // Each visible stretch becomes a plot of its own, so TeX does not join points across a
        // gap.
        w.TeXEndPlot();
        plotOpen = false;
      }
    } else if (!good) {
      // Lifting the pen prevents a line across the hidden part: for points good, bad, good, good
      // only the last two are joined.
      down = false;
      w.ExportPathBreak();
    } else {
      if (down) w.DrawWorldLine(dc, previous, px, false);
      down = true;
      w.ExportPathAddColored(px, it.pen);
    }
    previous = px;
  }
  if (plotOpen) w.TeXEndPlot();
  w.ExportPathFlushColor(it.pen);
}

int DrawItemSlices(TPlotQWin& w, TDC& dc, int item, int direction) {
  PlotItem& it = w.Item(item);
  Interpreter& in = w.Interp;
  in.SaveVariables();
  const int16_t colour = it.pen.color;
  // The colour is changed in the item itself because the slice code reads the item's pen; it must
  // be restored before returning.
  if (w.Monochrome) it.pen.color = 0;
  dc.SelectObject(w.MakePen(it.pen));
  const bool line = it.kind == ItemKind::SpaceCurve || it.kind == ItemKind::SpaceSegment;
  const int fixed = direction == 1 ? 1 : 0;
  // A grid of 10 steps gives 11 slices, both ends included. Curves and segments have 0 steps and
  // are drawn once.
  const int steps = line ? 0 : direction == 1 ? it.gridV : it.gridU;
  const int samples = direction == 1 ? it.opt117 : it.opt119;
  const long double lo = it.rangeLo[fixed], hi = it.rangeHi[fixed];
  const long double lineStep = steps > 0 ? (hi - lo) / steps : 0;
  int members = 1;
  long double familyStep = 0;
  // A negative step count means the same number of steps, but with a pause after each member when
  // it can be shown on screen.
  const bool watched = it.familyOn && it.familySteps < 0;
  if (it.familyOn) {
    in.SetVariable(it.familyLetter, it.familyFrom);
    const int k = std::abs(static_cast<int>(it.familySteps));
    if (k > 0) {
      // From 0 to 2 in 4 steps gives familyStep 0.5 and 5 members.
      familyStep = (it.familyTo - it.familyFrom) / k;
      members = k + 1;
    }
  }
  int key = 0;
  for (int m = 0; m < members && key != kStopKeyS; ++m) {
    for (int j = 0; j <= steps; ++j) {
      const long double value = j == steps && steps > 0 ? hi : lo + j * lineStep;
      const int n = it.kind == ItemKind::CylindricalSurface && direction == 1 ? RadialLineSamples(samples, value, hi)
                                                                              : samples;
      DrawSurfaceSlice(w, dc, item, direction, n, value);
      key = PollKey3D(w);
      if (w.ProgressiveDrawing && ShowOnScreen(w, dc)) w.PaintOverlays(dc);
      if (key == kStopKeyS) break;
    }
    if (key == kStopKeyS) break;
    // This also runs after the last member, leaving the letter one step past familyTo until
    // RestoreVariables.
    if (it.familyOn) in.AddToVariable(it.familyLetter, familyStep);
    if (watched && ShowOnScreen(w, dc)) BusyDelay(it.familyDelay);
  }
  dc.RestorePen();
  in.RestoreVariables();
  it.pen.color = colour;
  return key == kStopKeyS ? kStopKeyS : 0;
}

// With n = 4, a step up from 4 goes to 3 and turns downward when bouncing, or wraps to 0
// otherwise. n must be at least 1, or a bounce would land outside 0..n.
void StepSlicePosition(int& k, int& d, int n, bool bounce) {
  k += d;
  if (k < 0) {
    if (bounce) {
      k = 1;
      d = 1;
    } else {
      k = n;
    }
  } else if (k > n) {
    if (bounce) {
      k = n - 1;
      d = -1;
    } else {
      k = 0;
    }
  }
}

void AnimateSliceValue(TPlotQWin& w, long double* low, long double* current, long double* high, bool bounce) {
  int n = BarPositionsOf(w, kSliceBarEntry);
  if (n < 1) n = 100;
  const long double span = *high - *low;
  const long double step = span / n;
  // The animation starts at the position nearest the current value: 2.5 in 0..10 with n = 100
  // gives k = 25. An empty interval starts at 0.
  int k = span != 0 ? RoundToInt((*current - *low) * n / span) : 0;
  if (k < 0) k = 0;
  if (k > n) k = n;
  w.SetFocus();
  w.SetCapture();
  w.QuickRedraw = 1;
  w.ShowAnimationStatus(1, 0, 1);
  int d = 1;
  for (;;) {
    *current = *low + k * step;
    w.InvalidateLayers(kTopLayer);
    {
      TClientDC dc(w);
      w.PaintLayers(dc);
    }
    StepSlicePosition(k, d, n, bounce);
    if (w.AnimationDelay > 0) BusyDelay(w.AnimationDelay);
    const int key = w.PollKey();
    if (key == ' ') d = -d;
    if (key == 'L') w.AnimationDelay += 5;
    // R has no effect once the delay is 5 or less, so the delay cannot become negative.
    if (key == 'R' && w.AnimationDelay > 5) w.AnimationDelay -= 5;
    if (key == kStopKeyS) break;
  }
  w.UpdateCaption(false, nullptr);
  w.ReleaseCapture();
  w.QuickRedraw = 0;
}
