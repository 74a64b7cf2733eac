// Segments on whichever output is active, the export polyline that turns a
// curve's points into one path per unbroken run in EPS and SVG, and the
// coordinate readout beside the mouse.
#include <cstddef>
#include <new>

#include "interp/fn_binom_minmax.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "platform/input_queue.h"
#include "shell/vectors.h"

namespace {

constexpr int kReadoutFont = 8;
// Capacity of a path that ExportPathAddWorld has to begin by itself.
constexpr int kRestartCapacity = 2000;

void FreeArrays(ExportPathBuffer& p) {
  delete[] p.WorldPoints;
  delete[] p.PixelPoints;
  delete[] p.BreakFlags;
  p.WorldPoints = nullptr;
  p.PixelPoints = nullptr;
  p.BreakFlags = nullptr;
  // Last is the index of the newest point, so -1 means an empty path. Capacity is left as it was.
  p.Last = -1;
}

}  // namespace

// Bit 0 of mode draws the line and a mode of 2 or more the arrowhead, so 1 is a plain line, 2 a
// head alone and 3 both.
void TPlotWin::DrawWorldSegment(TDC& dc, LdVec2 a, LdVec2 b, long double arrowLength, PenSpec pen, bool clip,
                                int mode) {
  // Direction and tip are taken before clipping, which moves a and b. The head therefore keeps its
  // true place and is left out when the real tip is out of view, even if part of the line shows.
  LdVec2 d = b - a;
  const LdVec2 tip = b;
  bool visible = true;
  if (clip) {
    const LdBox& v = ViewBox;
    visible = ClipSegmentToRect(v.xmin + UnitsPerPixel.x, v.xmax - UnitsPerPixel.x, v.ymin + UnitsPerPixel.y,
                                v.ymax - UnitsPerPixel.y, &a, &b, false);
  }
  if (visible && (mode & 1)) {
    if (TeXMode) {
      TeXLine(a, b, 0);
    } else if (EpsMode) {
      EpsLineWorld(a, b, pen);
    } else if (SvgMode) {
      SvgLineWorld(a, b, pen);
    } else {
      DrawWorldLine(dc, a, b, false);
    }
  }
  if (mode < 2 || !IsInView(tip) || !SetLengthVec2(d, arrowLength)) return;
  if (TeXMode) {
    TeXArrow(d, tip, arrowLength, AxisArrowFlag);
    return;
  }
  LdVec2 u, w;
  if (!ArrowheadVectors(d, arrowLength, &u, &w)) return;
  DrawArrowhead(dc, tip + u, tip, tip + w, AxisArrowFlag, pen);
}

// ---- the export polyline ----------------------------------------------------------

void TPlotWin::ExportPathBegin(int capacity) {
  if (!EpsMode && !SvgMode) return;
  ExportPathBuffer& p = ExportPath;
  // A begin without its flush would leave the old arrays behind.
  FreeArrays(p);
  if (capacity < 0) capacity = 0;
  // One element more than the capacity, because ExportPathAdd lets Last reach Capacity: a capacity
  // of 2000 holds points 0 to 2000.
  const size_t n = static_cast<size_t>(capacity) + 1;
  p.BreakFlags = new (std::nothrow) uint8_t[n];
  if (EpsMode) p.WorldPoints = new (std::nothrow) LdVec2[n];
  if (SvgMode) p.PixelPoints = new (std::nothrow) TPoint[n];
  // Either the arrays needed for the active output all exist or none does, so a failed allocation
  // leaves a path that takes no points.
  if (!p.BreakFlags || (EpsMode && !p.WorldPoints) || (SvgMode && !p.PixelPoints)) FreeArrays(p);
  p.Capacity = capacity;
}

// False means that the point was not stored. Without an export there is nothing to store, and true
// keeps callers from taking that for a full path.
bool TPlotWin::ExportPathAdd(const LdVec2& world, const TPoint& pixel) {
  if (!EpsMode && !SvgMode) return true;
  ExportPathBuffer& p = ExportPath;
  // Not begun, or already written: nothing to store into.
  if (!ExportPathBegun() || p.Last >= p.Capacity) return false;
  ++p.Last;
  if (p.WorldPoints) p.WorldPoints[p.Last] = world;
  if (p.PixelPoints) p.PixelPoints[p.Last] = pixel;
  p.BreakFlags[p.Last] = 0;
  return true;
}

void TPlotWin::ExportPathBreak() {
  if (!EpsMode && !SvgMode) return;
  // The flag sits on the last stored point and ends its run there. A second break in a row changes
  // nothing, and a break before the first point has nothing to mark.
  if (ExportPathBegun() && ExportPath.Last >= 0) ExportPath.BreakFlags[ExportPath.Last] = 1;
}

// Writes one polyline per run and then frees the path, so a second flush finds nothing to write.
void TPlotWin::ExportPathFlush(ColorRef colour, int16_t width, int16_t style) {
  ExportPathBuffer& p = ExportPath;
  if (!ExportPathBegun()) return;
  if (width < 1) width = 1;
  if (EpsMode || SvgMode) {
    int i = 0;
    while (i < p.Last) {
      int j = i;
      while (j < p.Last && !p.BreakFlags[j]) ++j;
      // The length passed is j - i, the number of segments and not of points. With Last = 4 and a
      // break at point 2, the runs are points 0 to 2 with length 2 and points 3 to 4 with length
      // 1.
      if (EpsMode && p.WorldPoints) EpsStrokePolyline(p.WorldPoints + i, j - i, colour, width, style);
      if (SvgMode && p.PixelPoints) SvgPolyline(p.PixelPoints + i, j - i, colour, width, nullptr, style);
      i = j + 1;
    }
  }
  FreeArrays(p);
}

// The renderers draw their curves in the pen's style, so the export does.
void TPlotWin::ExportPathFlushColor(PenSpec pen) { ExportPathFlush(PaletteColor(pen.color), pen.width, pen.style); }

// Adds a point and begins a path when there is none. When the path is full it is written out and a
// new one of the same capacity begun, so a long curve comes out in several pieces that join.
void TPlotWin::ExportPathAddWorld(const LdVec2& world, ColorRef colour, int16_t width) {
  if (!EpsMode && !SvgMode) return;
  if (!ExportPathBegun()) ExportPathBegin(kRestartCapacity);
  TPoint pixel;
  WorldToScreen(world, &pixel);
  if (ExportPathAdd(world, pixel)) return;
  ExportPathBuffer& p = ExportPath;
  // Still no path here means that the arrays could not be allocated; the point is dropped.
  if (!ExportPathBegun() || p.Last < 0) return;
  // Full: the next path starts at the last point, unless a break ended the
  // stroke there.
  const bool carry = !p.BreakFlags[p.Last];
  LdVec2 lastWorld;
  TPoint lastPixel;
  // Copied out now, because the flush below frees the arrays.
  if (p.WorldPoints) lastWorld = p.WorldPoints[p.Last];
  if (p.PixelPoints) lastPixel = p.PixelPoints[p.Last];
  // At least 1, so that the new path has room for both the carried point and the new one.
  const int capacity = p.Capacity < 1 ? 1 : p.Capacity;
  ExportPathFlush(colour, width);
  ExportPathBegin(capacity);
  if (carry) ExportPathAdd(lastWorld, lastPixel);
  ExportPathAdd(world, pixel);
}

void TPlotWin::ExportPathAddColored(const LdVec2& world, PenSpec pen) {
  ExportPathAddWorld(world, PaletteColor(pen.color), pen.width);
}

// ---- the coordinate readout ---------------------------------------------------------

void TPlotWin::CoordinateReadoutText(unsigned keys, const TPoint& pixel, char* out) {
  LdVec2 world;
  ScreenToWorld(pixel, &world);
  // The key state must match exactly, so a further key or button held down gives the Cartesian
  // pair. Log axes are left out, since there the world coordinates are logarithms until
  // LogAxisToValue turns them back.
  if (keys == (MK_LBUTTON | MK_SHIFT) && LogAxesMode == 0) CartesianToPolar(Interp, world, &world);
  LogAxisToValue(world);
  FormatCoordinatePair(world.x, world.y, out, '(', ')');
}

// Centres the text on the mouse, keeps it inside the window's width and puts it below the mouse
// near the top edge. With a window 300 wide, a text of 80 by 16 and the mouse at (290,10), x goes
// from 250 to 216, and y becomes 34 because 24 + 4 exceeds 10.
TPoint TPlotWin::CoordinateReadoutOrigin(const TPoint& pixel, TSize extent) const {
  const int w = extent.cx, h = extent.cy;
  TPoint at{pixel.x - w / 2, pixel.y};
  if (at.x + w > ClientWidth) at.x = ClientWidth - 4 - w;
  if (at.x < 0) at.x = 4;
  const int below = static_cast<int>(1.5 * h);
  if (below + 4 > pixel.y) at.y = pixel.y + below;
  return at;
}

// Shows the readout until the button is released, in a message loop of its own. The text is drawn
// straight onto the window, and the Invalidate at the end has it painted over.
void TPlotWin::ShowCoordinatesAtMouse(unsigned keys, const TPoint& pixel) {
  char text[64];
  CoordinateReadoutText(keys, pixel, text);
  SetCapture();
  {
    TClientDC dc(*this);
    dc.SelectObject(MakeFont(kReadoutFont));
    dc.SetTextColor(FontTable.Colors[kReadoutFont]);
    // The y of the text is its lower edge, which is what CoordinateReadoutOrigin reckons with.
    dc.SetTextAlign(TA_BOTTOM);
    dc.SetBkMode(TRANSPARENT);
    const TPoint at = CoordinateReadoutOrigin(pixel, dc.GetTextExtent(text));
    dc.TextOut(at.x, at.y, text);
    dc.Flush();
    // The mouse's messages go unanswered while the button is held; a lost
    // capture or a move without the button means the release was missed.
    for (;;) {
      TMessage msg;
      if (!PeekWindowMessage(this, kMouseMessageKinds, &msg, true)) {
        if (!HasCapture()) break;
        WaitForWindowMessage(this, kMouseMessageKinds, kDragWaitMs);
        continue;
      }
      if (msg.kind == TMessage::LButtonUp) break;
      if (msg.kind == TMessage::MouseMove && !(msg.flags & MK_LBUTTON)) break;
    }
    dc.RestoreFont();
  }
  ReleaseCapture();
  Invalidate(false);
}
