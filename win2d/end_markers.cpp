/*
 * Draws a circle or an arrowhead at a curve end, choosing the output call by the window's mode.
 * Both functions return at once for size 0, then hold a MarkerFill, whose destructor gives the
 * caller's brush back on every return path.
 */
#include "win2d/end_markers.h"

#include <cmath>
#include <cstdlib>

#include "services/plot0_win.h"
#include "shell/vectors.h"

namespace {

// Selects the fill of a marker and puts the caller's brush back when it
// goes.
class MarkerFill {
 public:
  // The sign picks the fill. The index is kept beside the selected brush because the SVG and EPS
  // calls take a colour index.
  MarkerFill(TPlot0Win& win, TDC& dc, int32_t size, PenSpec pen, const TBrush& brush)
      : dc_(dc), saved_(dc.GetBrush()) {
    const int16_t background = win.ColourIndexTable[0];
    if (size > 0) {
      dc.SelectObject(brush);
      fillIndex = pen.color;
    } else {
      dc.SelectObject(TBrush(win.PaletteColor(background)));
      fillIndex = background;
    }
  }
  ~MarkerFill() { dc_.SelectObject(saved_); }
  int fillIndex = 0;

 private:
  TDC& dc_;
  TBrush saved_;
};

}  // namespace

void DrawEndMarker(TPlot0Win& win, TDC& dc, LdVec2 point, int32_t size, PenSpec pen, const TBrush& brush) {
  if (size == 0) return;
  const MarkerFill fill(win, dc, size, pen, brush);
  const int r = std::abs(size);
  if (win.TeXMode) {
    // Always the bullet, and written whether in view or not.
    win.TeXPutPointMark(point, r, false);
    return;
  }
  TPoint px;
  if (!win.WorldToScreen(point, &px)) return;
  if (win.SvgMode) {
    PenSpec stroke = pen;
    if (stroke.width < 1) stroke.width = 1;
    win.SvgCircle(px.x, px.y, r, stroke, fill.fillIndex, 0);
  } else if (win.EpsMode) {
    win.EpsCirclePixels(px.x, px.y, r, 1, fill.fillIndex, pen.color, 0);
  } else {
    // The printer's marker routine scales by itself.
    const int radius = win.Printing ? r : win.LineWidthForDevice(dc, r);
    win.DrawMarker(dc, px.x, px.y, 1, radius);
  }
}

void DrawEndArrow(TPlot0Win& win, TDC& dc, LdVec2 tip, int32_t size, LdVec2 direction, PenSpec pen,
                  const TBrush& brush) {
  if (size == 0) return;
  const MarkerFill fill(win, dc, size, pen, brush);
  const int w = win.LineWidthForDevice(dc, std::abs(size));
  // The factor √3 makes the head longer than w: w = 4 gives about 6.9 pixels, here turned into
  // world units.
  const long double length = w * std::sqrt(3.0L) * win.UnitsPerPixel.x;
  LdVec2 barbA, barbB;
  if (!win.ArrowheadVectors(direction, length, &barbA, &barbB)) return;
  // Shortened to one pixel only after the barbs are computed; direction is a by-value copy, so the
  // caller's vector is unchanged.
  SetLengthVec2(direction, win.UnitsPerPixel.x);
  if (win.TeXMode) {
    win.TeXArrow(direction, tip, length, size > 0);
    return;
  }
  win.DrawArrowhead(dc, {tip.x + barbA.x, tip.y + barbA.y}, tip, {tip.x + barbB.x, tip.y + barbB.y}, size > 0, pen);
}
