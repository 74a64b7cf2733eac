/*
 * Turns the samples of a curve into strokes and runs the family loop around them. A renderer calls
 * Begin, then Add for each sample or Break at a gap, then End; CurveStroke remembers whether the
 * pen is down and where the last pixel was, and feeds the device, PicTeX or the export polyline.
 * For families, StartFamily sets the letter and the step, and after each member StepFamily moves
 * the letter before ShowFamilyMember may copy the picture to the window.
 */
#include "win2d/curve_sampling.h"

#include <algorithm>
#include <cmath>

#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "traject/trajectory_steps.h"

bool IsMappingWindow(const TPlot0Win& win) { return win.RangeWindow || win.LogAxesMode > 0; }

bool KeepsDerivativeTrees(const TPlot0Win& win) { return !win.GameWindow; }

bool KeyPollingSuspended(const TPlot0Win& win) { return win.SuppressKeyPolling || win.QuickRedraw; }

// A suspended poll looks like no key, so loops that run while the key is 0 go on.
int PollUnlessSuspended(TPlot0Win& win) { return KeyPollingSuspended(win) ? 0 : win.PollKey(); }

int32_t MarkerSize(long double stored) {
  // The negated test also turns NaN and infinities into 0 and keeps the cast in range. 2.9 gives 2
  // and -2.9 gives -2.
  if (!(std::fabs(stored) < 2147483647.0L)) return 0;
  return static_cast<int32_t>(std::trunc(stored));
}

int32_t DensitySteps(const TPlot0Win& win, int16_t density) {
  const int64_t columns = static_cast<int64_t>(win.ClientWidth) + 1;
  // With 501 columns, density 3 gives 1503, -2 gives 250 and 0 gives 501; -1000 divides to 0 and
  // is raised to 1.
  int64_t n = density > 0 ? density * columns : density < 0 ? columns / -static_cast<int64_t>(density) : columns;
  return static_cast<int32_t>(std::clamp<int64_t>(n, 1, kMaxCurveSteps));
}

PenSpec CurvePen(const TPlot0Win& win, const PlotItem& item) {
  PenSpec pen = item.pen;
  pen.color = win.Monochrome ? 0 : static_cast<int16_t>(win.EffectiveColorIndex(item.pen.color));
  return pen;
}

// ---- the stroke ------------------------------------------------------------------

CurveStroke::CurveStroke(TPlot0Win& win, TDC& dc, PenSpec pen, int16_t dotColour)
    : win_(win), dc_(dc), pen_(pen), dotColour_(dotColour) {}

void CurveStroke::Begin(int64_t steps, int32_t maxPoints) {
  // Room for steps + 11 points, bounded: a full buffer is written and
  // goes on from its last point.
  capacity_ = static_cast<int32_t>(std::min<int64_t>(steps + 10, maxPoints));
  win_.ExportPathBegin(capacity_);
  // previous_ may still hold a pixel of an earlier member; with the pen up it is not joined to.
  down_ = false;
}

void CurveStroke::Break() {
  if (win_.TeXMode) win_.TeXEndPlot();
  down_ = false;
  win_.ExportPathBreak();
}

void CurveStroke::Add(LdVec2 point) {
  if (!win_.MapPoint2D(point) || !win_.IsInView(point)) {
    Break();
    return;
  }
  // PicTeX takes the mapped point itself, so neither the pixel state nor the export polyline is
  // touched.
  if (win_.TeXMode) {
    if (!down_) win_.TeXBeginPlot();
    win_.TeXPlotPoint(point);
    down_ = true;
    return;
  }
  TPoint pixel;
  const bool inside = win_.WorldToScreen(point, &pixel);
  // A line needs the pen down and the previous point inside; the new point's own flag decides
  // about the next segment.
  if (dotColour_ >= 0) {
    DrawDot(win_, dc_, point, dotColour_, 0);
  } else if (down_ && previousInside_) {
    dc_.MoveTo(previous_.x, previous_.y);
    dc_.LineTo(pixel.x, pixel.y);
  }
  previous_ = pixel;
  previousInside_ = inside;
  down_ = true;
  Export(point, pixel);
}

void CurveStroke::StartAt(LdVec2 mapped) {
  if (win_.TeXMode) return;
  previousInside_ = win_.WorldToScreen(mapped, &previous_);
  down_ = true;
}

void CurveStroke::Export(LdVec2 world, TPoint pixel) {
  if (win_.ExportPathAdd(world, pixel) || !win_.ExportPathBegun()) return;
  // Full: the runs so far are written and the stroke goes on from its last
  // point, unless a break ended it there.
  ExportPathBuffer& p = win_.ExportPath;
  // Repeating the last point closes the gap between pieces: if P fills the buffer and Q follows,
  // the next piece starts P, Q. After a break only Q is added, or the two runs would be joined.
  const bool carry = p.Last >= 0 && !p.BreakFlags[p.Last];
  LdVec2 lastWorld{};
  TPoint lastPixel{};
  if (carry && p.WorldPoints) lastWorld = p.WorldPoints[p.Last];
  if (carry && p.PixelPoints) lastPixel = p.PixelPoints[p.Last];
  win_.ExportPathFlushColor(pen_);
  win_.ExportPathBegin(capacity_);
  if (carry) win_.ExportPathAdd(lastWorld, lastPixel);
  win_.ExportPathAdd(world, pixel);
}

void CurveStroke::End() {
  win_.ExportPathFlushColor(pen_);
  if (win_.TeXMode) win_.TeXEndPlot();
  down_ = false;
}

// ---- families ---------------------------------------------------------------------

void StartFamily(TPlot0Win& win, const PlotItem& item, int* members, long double* step) {
  *members = 0;
  *step = 0;
  // Without a family, members = 0 and step = 0 make the loop draw the curve once.
  if (!item.familyOn) return;
  win.Interp.SetVariable(item.familyLetter, item.familyFrom);
  const int steps = item.familySteps < 0 ? -item.familySteps : item.familySteps;
  *members = steps;
  // From 0 to 2 in 4 steps gives 0.5 and five members, k = 0 to 4. Zero steps keep step at 0 and
  // avoid the division.
  if (steps > 0) *step = (item.familyTo - item.familyFrom) / steps;
}

// The letter is advanced after the last member too, so it ends one step past familyTo.
void StepFamily(TPlot0Win& win, const PlotItem& item, long double step) {
  if (item.familyOn) win.Interp.AddToVariable(item.familyLetter, step);
}

void ShowFamilyMember(TPlot0Win& win, TDC& dc, const PlotItem& item) {
  // Printing, recording and the picture files draw elsewhere than the
  // window shows.
  auto* layer = dynamic_cast<TMemoryDC*>(&dc);
  // The last test matters when both bitmaps are null and so compare equal.
  if (!layer || layer->GetBitmap() != win.Layer(kItemLayer) || !layer->GetBitmap()) return;
  if (win.Printing || win.EmfRecording || win.TeXMode || win.EpsMode || win.SvgMode) return;
  {
    // The inner block ends the client DC before the delay starts.
    TClientDC screen(win);
    screen.BitBlt(0, 0, win.ClientWidth, win.ClientHeight, dc, 0, 0, SRCCOPY);
  }
  BusyDelay(item.familyDelay);
}
