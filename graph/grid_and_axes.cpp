/*
 * Draws the grid, the dots and the axes of a plot window, on a device context or into a TeX, SVG
 * or EPS picture. DrawGridAndAxes settles colours and widths once, as pens for the device and as
 * PenSpec records for the picture writers, then runs the grid passes before the axes so that the
 * axes lie on top. The passes loop over the tick indices and spacing, which FitTickSpacing must
 * have brought up to date first.
 */
#include <cmath>

#include "graph/dvk_wing.h"
#include "graph/writer_primitives.h"

int32_t TDvkWing::WholePixels(long double pixels) {
  pixels = std::fabs(pixels);
  if (!(pixels < 2147483647.0L)) return pixels > 0.0L ? 2147483647 : 0;  // NaN too
  // The tiny factor lifts a product that rounding left just under a whole number: 2.9999999999999
  // gives 3, not 2. The range test above comes first because converting a value too large for the
  // integer type is undefined.
  return static_cast<int32_t>(std::trunc(pixels * (1.0L + 1e-12L)));
}

void TDvkWing::DrawGridAndAxes(TDC& dc) {
  if (!AxesShown && !GridDots && GridFlags == 0) return;

  const bool grey = Printing && !PrintLayout.ColourPrinter;
  const ColorRef monoColor = grey ? PaletteColor(0) : ColorRef{0};
  const ColorRef axesColor = grey ? PaletteColor(0) : Monochrome ? ColorRef{0} : EffectiveColor(ColourIndexTable[3]);
  // The picture files take the colour the screen shows: an axes colour equal
  // to the background would leave the exported axes invisible.
  const int16_t axesIndex = Monochrome ? 0 : static_cast<int16_t>(VisibleColorIndex(ColourIndexTable[3]));
  const int scale = EmfRecording ? EmfScale : 1;

  const int16_t axisWidth = static_cast<int16_t>((Printing ? AxisPenWidthPrint : AxisPenWidth) * scale);
  const PenSpec axisSpec{axesIndex, axisWidth, 0};
  const TPen axisPen(axesColor, axisWidth, PS_SOLID);
  const TBrush axisBrush(axesColor);

  // The default grid colour is the background's: it is drawn in the colour
  // that stays visible, as the axes are.
  const ColorRef gridColor = Monochrome ? monoColor : EffectiveColor(ColourIndexTable[10]);
  const int16_t gridIndex = Monochrome ? 0 : static_cast<int16_t>(VisibleColorIndex(ColourIndexTable[10]));
  const int g = Printing ? GridPenWidthPrint : GridPenWidth;
  // Minor lines are one pixel thinner, but a width of 1 stays 1 instead of falling to 0: 3 gives
  // 2, 1 gives 1.
  const int thin = g - 1 == 0 ? 1 : g - 1;
  PenSpec gridSpec{gridIndex, static_cast<int16_t>(g * scale), 0};
  PenSpec thinSpec{gridIndex, static_cast<int16_t>(thin * scale), 0};
  const bool dotted = GridFlags & GridDotted;
  if (dotted) {
    gridSpec.style = thinSpec.style = 2;
    if (TeXMode) TeXSetDash(1, false);
  }
  // The pen takes the record's style as it stands: 2 is the dotted pen.
  const TPen gridPen(gridColor, gridSpec.width, gridSpec.style);
  const TPen thinPen(gridColor, thinSpec.width, thinSpec.style);

  // The pens and the brush made here end with this method, so the earlier objects have to be
  // selected again before it returns.
  const TPen previousPen = dc.GetPen();
  const TBrush previousBrush = dc.GetBrush();
  const TFont previousFont = dc.GetFont();

  FitTickSpacing();
  DrawRectGrid(dc, gridPen, thinPen, gridSpec, thinSpec);
  DrawPolarGrid(dc, gridPen, gridSpec);
  // The dash setting spans the rectangular and polar grids only; the dots and the axes are drawn
  // after this second call.
  if (TeXMode && dotted) TeXSetDash(1, true);
  DrawDotGrid(dc, gridPen, gridSpec);
  DrawXAxis(dc, axisPen, axisBrush, axisSpec);
  DrawYAxis(dc, axisPen, axisBrush, axisSpec);
  if (!OpaqueAxisText) DrawAxisNames(dc);

  dc.SelectObject(previousPen);
  dc.SelectObject(previousBrush);
  dc.SelectObject(previousFont);
  AxisRedrawPending = 0;
}

void TDvkWing::DrawRectGrid(TDC& dc, const TPen& gridPen, const TPen& thinPen, PenSpec gridSpec, PenSpec thinSpec) {
  if (!(GridFlags & GridRect)) return;
  const LdBox& b = UseAltViewBox ? AltViewBox : ViewBox;
  // Line ends stay a little inside the view: a half extent of 5 leaves a margin of 0.01.
  const long double ex = 0.002L * HalfExtents.x, ey = 0.002L * HalfExtents.y;
  const TPen previousPen = dc.GetPen();

  auto line = [&](LdVec2 p1, LdVec2 p2, bool major) {
    if (TeXMode) {
      TeXRule(p1, p2, true);
    } else if (SvgMode) {
      SvgLineWorld(p1, p2, major ? gridSpec : thinSpec);
    } else if (EpsMode) {
      EpsLineWorld(p1, p2, major ? gridSpec : thinSpec);
    } else {
      // On a printer minor lines use the main pen too; on the screen they get the thin one.
      dc.SelectObject(major || Printing ? gridPen : thinPen);
      DrawWorldLine(dc, p1, p2, false);
    }
  };
  // With every = 5 the indices -5, 0 and 5 are major. Values of 1 or less make every line major
  // and also keep the remainder from dividing by zero.
  auto isMajor = [](int64_t i, int16_t every) { return every <= 1 || i % every == 0; };

  // The groups that run up to the axis from below (from the left) stop at
  // the view's far edge too: for a view wholly below the axis the lines up
  // to 0 would land on the clamped row outside the picture.
  auto horizontal = [&](LdVec2 from, LdVec2 to, int64_t first, int64_t last, bool towardAxis) {
    if (!ClampToAltViewBox(true, from, to)) return;
    // The 64-bit counter lets the loop end even when last is the largest 32-bit index.
    for (int64_t i = first; i <= last; ++i) {
      const long double y = i * TickSpacing.y;
      if (y > b.ymin && !(towardAxis && y > b.ymax)) line({from.x, y}, {to.x, y}, isMajor(i, YLabelEvery));
    }
  };
  auto vertical = [&](LdVec2 from, LdVec2 to, int64_t first, int64_t last, bool towardAxis) {
    if (!ClampToAltViewBox(false, from, to)) return;
    for (int64_t i = first; i <= last; ++i) {
      const long double x = i * TickSpacing.x;
      if (x > b.xmin && !(towardAxis && x > b.xmax)) line({x, from.y}, {x, to.y}, isMajor(i, XLabelEvery));
    }
  };
  const int16_t f = GridFlags;
  // Each group covers one side of an axis, and its quadrant flags decide how far the lines reach.
  // With xmin = -5, a half extent of 5 and only GridQ3 set, the lines below the x axis run from
  // -4.99 to 0; adding GridQ4 carries them on to the right edge.
  if ((f & (GridQ3 | GridQ4)) && TickFirstY < 0)
    horizontal({f & GridQ3 ? b.xmin + ex : 0.0L, 0}, {f & GridQ4 ? b.xmax - ex : 0.0L, 0}, TickFirstY, 0, true);
  if ((f & (GridQ1 | GridQ2)) && TickLastY > 0)
    horizontal({f & GridQ2 ? b.xmin + ex : 0.0L, 0}, {f & GridQ1 ? b.xmax - ex : 0.0L, 0}, 0, TickLastY, false);
  if ((f & (GridQ2 | GridQ3)) && TickFirstX < 0)
    vertical({0, f & GridQ3 ? b.ymin + ey : 0.0L}, {0, f & GridQ2 ? b.ymax - ey : 0.0L}, TickFirstX, 0, true);
  if ((f & (GridQ1 | GridQ4)) && TickLastX > 0)
    vertical({0, f & GridQ4 ? b.ymin + ey : 0.0L}, {0, f & GridQ1 ? b.ymax - ey : 0.0L}, 0, TickLastX, false);

  dc.SelectObject(previousPen);
}

void TDvkWing::DrawDotGrid(TDC& dc, const TPen& gridPen, PenSpec gridSpec) {
  if (!GridDots) return;
  const LdBox& b = UseAltViewBox ? AltViewBox : ViewBox;
  // The two scales nearly cancel, leaving half the dot size in pixels: 5 gives 2.5, cut to 2. For
  // 4 the product may fall just short of 2, which WholePixels makes up for.
  const int hx = WholePixels(UnitsPerPixel.x * DotSizePx / 2 * PixelsPerUnit.x);
  const int hy = WholePixels(UnitsPerPixel.y * DotSizePx / 2 * PixelsPerUnit.y);
  // Wider pens lengthen the left and upper arms: width 1 adds nothing, width 3 adds 4 pixels.
  const int k = 2 * (gridSpec.width - 1);
  const ColorRef svgColor = PaletteColor(gridSpec.color);
  const TPen previousPen = dc.GetPen();
  dc.SelectObject(gridPen);
  for (int64_t j = TickFirstY; j <= TickLastY; ++j) {
    const long double y = j * TickSpacing.y;
    // Dots on the upper and lower edges are dropped, while those on the left and right edges are
    // kept.
    if (!(b.ymin < y && y < b.ymax)) continue;
    for (int64_t i = TickFirstX; i <= TickLastX; ++i) {
      const long double x = i * TickSpacing.x;
      if (!(b.xmin <= x && x <= b.xmax)) continue;
      const int px = WorldToScreenX(x), py = WorldToScreenY(y);
      if (TeXMode) {
        TeXPutPointMark({x, y}, 0, false);
      } else if (SvgMode) {
        SvgCross(*this, px, py, hx, svgColor, false);
      } else {
        dc.MoveTo(px - hx - k, py);
        // LineTo leaves out its end pixel, so one is added to make the arm reach px + hx.
        dc.LineTo(px + hx + 1, py);
        dc.MoveTo(px, py - hy - k);
        dc.LineTo(px, py + hy + 1);
      }
    }
  }
  dc.SelectObject(previousPen);
}

// Cuts the span from a to b to the alternative box in place and tells whether any of it is left; a
// must not lie beyond b. For a box from 2 to 6, a span 0 to 10 becomes 2 to 6, while 7 to 9 ends
// with from = 7 above hi = 6 and gives false. Without an alternative box the points stay as they
// are.
bool TDvkWing::ClampToAltViewBox(bool horizontal, LdVec2& a, LdVec2& b) const {
  if (!UseAltViewBox) return true;
  const long double lo = horizontal ? AltViewBox.xmin : AltViewBox.ymin;
  const long double hi = horizontal ? AltViewBox.xmax : AltViewBox.ymax;
  long double& from = horizontal ? a.x : a.y;
  long double& to = horizontal ? b.x : b.y;
  if (from < lo) from = lo;
  if (to > hi) to = hi;
  return lo <= to && from <= hi;
}
