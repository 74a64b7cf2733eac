/*
 * Draws the web of an iteration, vertical steps to the next iterate alternating with horizontal
 * steps to the line y = x, and that diagonal itself. DrawWebDiagram obtains the iterates, selects
 * the pen and chains the steps, and DrawWebStep rejects or clips each one in pixels before sending
 * it to TeX or to the device, with EPS and SVG alongside. The chevron's world size is kept in the
 * item, so that printing and metafile recording use the value left by an earlier drawing.
 */
#include "win2d/web_diagrams.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "services/plot0_win.h"

namespace {

constexpr int kWebChevronAux = 10;  // the chevron's world size, kept for printing
constexpr int kDiagonalRole = 12;

struct PixelFlags {
  bool left, right, above, below;
};

// Expects pixels without the drawing offset. The edges 0, ClientWidth and ClientHeight themselves
// count as inside, and y grows downwards.
PixelFlags FlagsOf(const TPlot0Win& win, TPoint p) {
  return {p.x < 0, p.x > win.ClientWidth, p.y < 0, p.y > win.ClientHeight};
}

// The line a -> b on the device and, in EPS and SVG, in the file.
void PixelLine(TPlot0Win& win, TDC& dc, TPoint a, TPoint b, PenSpec pen) {
  // The device line uses whatever pen the caller has selected; the pen argument reaches only the
  // file output.
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
  if (win.EpsMode) win.EpsLinePixels(a.x, a.y, b.x, b.y, pen);
  if (win.SvgMode) win.SvgLinePixels(a.x, a.y, b.x, b.y, pen);
}

}  // namespace

// Both stored forms give the same count: 30012 and 12 each mean 12 steps.
int WebStepCount(int16_t stored) { return stored >= 30000 ? stored - 30000 : stored; }

bool DrawWebStep(TPlot0Win& win, TDC& dc, LdVec2 a, LdVec2 b, bool vertical, PenSpec pen, int chevronPixels,
                 long double chevronWorld) {
  TPoint pa, pb;
  win.WorldToScreen(a, &pa);
  win.WorldToScreen(b, &pb);
  // WorldToScreen adds the drawing offset; the flags are about the area.
  pa.x -= win.DrawOffsetX, pa.y -= win.DrawOffsetY, pb.x -= win.DrawOffsetX, pb.y -= win.DrawOffsetY;
  const PixelFlags fa = FlagsOf(win, pa), fb = FlagsOf(win, pb);
  // A vertical step has one x, so the flags of its first end decide for left and right. In y both
  // ends must lie beyond the same edge: a step from above the area to below it crosses the area
  // and is kept.
  if (vertical ? (fa.left || fa.right || (fa.above && fb.above) || (fa.below && fb.below))
               : (fa.above || fa.below || (fa.left && fb.left) || (fa.right && fb.right)))
    return false;
  // Taken before clamping, which can make the ends equal: from y = -50 to y = 0 both become 0 and
  // the direction would be lost.
  const bool down = pa.y < pb.y, leftwards = pa.x > pb.x;
  auto clampPixel = [&win](TPoint& p, const PixelFlags& f) {
    if (f.left) p.x = 0;
    if (f.right) p.x = win.ClientWidth;
    if (f.above) p.y = 0;
    if (f.below) p.y = win.ClientHeight;
  };
  // Moving one coordinate to the edge is enough because the step is parallel to an axis; a slanted
  // line would change its slope.
  clampPixel(pa, fa);
  clampPixel(pb, fb);
  // One of the two differences is zero, so the sum is the visible length. A chevron of 12 pixels
  // needs a step of at least 48.
  const bool chevron = chevronPixels >= 1 && std::abs(pb.x - pa.x) + std::abs(pb.y - pa.y) >= 4 * chevronPixels;
  if (win.TeXMode) {
    const LdBox& v = win.ViewBox;
    auto clampWorld = [&v](LdVec2& p, const PixelFlags& f) {
      if (f.above) p.y = v.ymax;
      if (f.below) p.y = v.ymin;
      if (f.left) p.x = v.xmin;
      if (f.right) p.x = v.xmax;
    };
    clampWorld(a, fa);
    clampWorld(b, fb);
    win.TeXRule(a, b, true);
    if (!chevron) return true;
    const LdVec2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const long double s = chevronWorld;
    if (vertical) {
      // World y grows upwards, so the sign is the reverse of the pixel branch below. In both, the
      // arms trail behind the midpoint and the tip points along the step.
      const long double t = down ? s : -s;
      win.TeXLine(m, {m.x + s, m.y + t}, 0);
      win.TeXLine(m, {m.x - s, m.y + t}, 0);
    } else {
      const long double t = leftwards ? s : -s;
      win.TeXLine(m, {m.x + t, m.y + s}, 0);
      win.TeXLine(m, {m.x + t, m.y - s}, 0);
    }
    return true;
  }
  const TPoint off{win.DrawOffsetX, win.DrawOffsetY};
  // Puts back the offset that was removed for clipping.
  auto device = [&off](TPoint p) { return TPoint{p.x + off.x, p.y + off.y}; };
  PixelLine(win, dc, device(pa), device(pb), pen);
  if (!chevron) return true;
  const TPoint m{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
  const int s = chevronPixels;
  TPoint arms[2];
  if (vertical) {
    const int dy = down ? -s : s;
    arms[0] = {m.x + s, m.y + dy};
    arms[1] = {m.x - s, m.y + dy};
  } else {
    const int dx = leftwards ? s : -s;
    arms[0] = {m.x + dx, m.y + s};
    arms[1] = {m.x + dx, m.y - s};
  }
  for (const TPoint& end : arms) PixelLine(win, dc, device(m), device(end), pen);
  return true;
}

void DrawWebDiagram(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& item = win.Item(index);
  const int n = WebStepCount(item.opt34);
  if (n < 1) return;
  // The loop below reads x[0] to x[n], n + 1 values, so the array must hold more than n.
  const int capacity = n + 10;
  std::unique_ptr<long double[]> x(new (std::nothrow) long double[static_cast<size_t>(capacity)]);
  if (!x || !ComputeWebIterates(win, x.get(), capacity, index)) return;
  PenSpec pen{static_cast<int16_t>(win.Monochrome ? 0 : win.EffectiveColorIndex(item.frontColor)), 1, 0};
  const TPen saved = dc.GetPen();
  dc.SelectObject(win.MakePen(pen));
  // The path starts on the x axis at (x0, 0) when flag56 is set, otherwise on the diagonal at (x0,
  // x0).
  LdVec2 p{x[0], item.flag56 ? 0.0L : x[0]};
  const int chevron = item.flag55 ? item.opt30 + 10 : 0;
  if (!win.Printing && !win.EmfRecording) item.aux[kWebChevronAux] = chevron * win.UnitsPerPixel.x;
  const long double chevronWorld = item.aux[kWebChevronAux];
  // Iterates 0.5, 0.8, 0.3 give (0.5, 0.5), (0.5, 0.8), (0.8, 0.8), (0.8, 0.3), (0.3, 0.3). A step
  // outside the area does not end the loop, as later ones may come back into view.
  for (int k = 0; k < n; ++k) {
    const LdVec2 q{p.x, x[k + 1]};
    DrawWebStep(win, dc, p, q, true, pen, chevron, chevronWorld);
    const LdVec2 next{x[k + 1], x[k + 1]};
    DrawWebStep(win, dc, q, next, false, pen, chevron, chevronWorld);
    p = next;
  }
  dc.SelectObject(saved);
}

void DrawWebDiagonal(TPlot0Win& win, TDC& dc) {
  if (win.NoWebItems()) return;
  if (win.ColourIndexTable[kDiagonalRole] == win.ColourIndexTable[0]) win.ColourIndexTable[kDiagonalRole] = 0;
  const PenSpec pen{static_cast<int16_t>(win.Monochrome ? 0 : win.ColourIndexTable[kDiagonalRole]), 1, 0};
  const LdBox& v = win.ViewBox;
  // Spans the x range and is then cut to the y range: x from 0 to 10 with y from 2 to 5 leaves (2,
  // 2) to (5, 5).
  LdVec2 p1{v.xmin, v.xmin}, p2{v.xmax, v.xmax};
  if (!TDvkWing::ClipToRect(v, &p1, &p2, true)) return;
  // Inwards by 0.1, or by a tenth of the clipped extent in a narrow view,
  // so that the ends never cross.
  const long double move = std::min(0.1L, (p2.x - p1.x) / 10);
  p1 = {p1.x + move, p1.y + move};
  p2 = {p2.x - move, p2.y - move};
  if (win.TeXMode) {
    win.TeXLine(p1, p2, 0);
  } else if (win.EpsMode) {
    win.EpsLineWorld(p1, p2, pen);
  } else if (win.SvgMode) {
    win.SvgLineWorld(p1, p2, pen);
  } else {
    const TPen saved = dc.GetPen();
    dc.SelectObject(win.MakePen(pen));
    win.DrawWorldLine(dc, p1, p2, false);
    dc.SelectObject(saved);
  }
}
