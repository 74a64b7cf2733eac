/*
 * Projects 3D lines into the view and sends them to TeX, EPS, SVG or a device context.
 * DrawSegment3D either clips one projected line or samples the segment and joins neighbouring
 * visible samples into runs, polling the keyboard after each sample. DrawArrow3D sets the length
 * after projection, which keeps the arrow's size independent of depth and of the vector's length.
 */
#include "win3d/segments_3d.h"

#include "platform/dc.h"
#include "shell/vectors.h"

namespace {

// p-q on the active output, the screen unclipped.
void OutputLine(TPlotQWin& w, TDC& dc, LdVec2 p, LdVec2 q, PenSpec pen, int32_t dotting) {
  // On a device context neither pen nor dotting is passed on, so the line depends on what the
  // caller has set up.
  if (w.TeXMode)
    w.TeXLine(p, q, dotting);
  else if (w.EpsMode)
    w.EpsLineWorld(p, q, pen);
  else if (w.SvgMode)
    w.SvgLineWorld(p, q, pen);
  else
    w.DrawWorldLine(dc, p, q, false);
}

}  // namespace

int PollKey3D(TPlotQWin& w) { return w.SuppressKeyPolling || w.QuickRedraw ? 0 : w.PollKey(); }

int DrawSegment3D(TPlotQWin& w, TDC& dc, LdVec3 p, LdVec3 q, PenSpec pen, bool plain, bool boxTest, int n,
                  int32_t dotting) {
  LdVec2 a, b;
  w.ProjectPoint3D(p, a);
  w.ProjectPoint3D(q, b);
  if (plain || (!w.Camera.hideSegments && !boxTest)) {
    if (!w.ClipSegmentToView(&a, &b)) return 0;
    OutputLine(w, dc, a, b, pen, dotting);
    return 0;
  }
  // Keeps the division below from dividing by zero.
  if (n < 1) n = 1;
  const LdVec3 step = (1.0L / n) * (q - p);
  bool open = false;
  LdVec2 start{}, end{};
  int key = 0;
  for (int i = 0; i <= n; ++i) {
    // The last sample is q itself, free of the rounding in i * step.
    const LdVec3 x = i == n ? q : p + static_cast<long double>(i) * step;
    LdVec2 px;
    w.ProjectPoint3D(x, px);
    const bool visible = !(boxTest && !w.PointInViewBox(x)) && !(w.Camera.hideSegments && w.PointHiddenBySurfaces(x));
    // Sample n never extends a run; it goes to the other branch, which closes an open one. With n
    // = 4 and only sample 2 hidden, the lines drawn are 0-1 and 3-4.
    if (i < n && visible && w.IsInView(px)) {
      if (!open) start = px;
      end = px;
      open = true;
    } else if (open) {
      // The last run reaches the end point, hidden or not.
      if (i == n) end = px;
      OutputLine(w, dc, start, end, pen, dotting);
      open = false;
    }
    key = PollKey3D(w);
    // Stopping here leaves a run that is still open undrawn.
    if (key == kStopKeyS) break;
  }
  return key;
}

void DrawArrow3D(TPlotQWin& w, TDC& dc, LdVec3 p, LdVec3 v, long double l, int16_t colour, int16_t width) {
  LdVec2 a, b;
  w.ProjectPoint3D(p, a);
  w.ProjectPoint3D(p + v, b);
  LdVec2 d = b - a;
  if (!SetLengthVec2(d, l) || !w.IsInView(a)) return;
  const PenSpec arrowPen{colour, width, 0};
  const TPen pen = w.MakePen(arrowPen);
  const TBrush brush(w.PaletteColor(colour));
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  // The tip is at the projected point and the tail lies d before it.
  w.DrawWorldSegment(dc, a - d, a, l, arrowPen, false, 3);
  dc.RestorePen();
  dc.RestoreBrush();
}
