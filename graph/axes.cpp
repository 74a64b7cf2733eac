/*
 * Draws the x and y axes of a graph, with arrowheads, ticks and numbers, on the device context and
 * in the PicTeX, SVG or EPS picture being written. DrawXAxis and DrawYAxis take the same path:
 * decide whether the axis is in view, find its ends, pass the line to DrawAxisLine, then compute
 * where ticks and numbers go and hand two callbacks to WalkAxisTicks. That loop chooses which
 * ticks and numbers appear, while the callbacks know how to draw them. Tick ranges, tick lengths
 * and ArrowLen are only read here, so they must be up to date beforehand.
 */
#include <cmath>
#include <cstdio>
#include <optional>

#include "graph/dvk_wing.h"
#include "graph/tick_number_pass.h"

namespace {

// Exactly GridRect with quadrant I among the quadrant and kind bits: both
// axes then start at the origin.
bool FirstQuadrantGrid(int16_t gridFlags) { return (gridFlags & 0x1F) == (GridRect | GridQ1); }

}  // namespace

// The axis line in the active output and on the device, then its
// arrowhead at tip pointing along direction; framed by the export's
// comments "<name> begin" and "<name> end".
void TDvkWing::DrawAxisLine(TDC& dc, const TPen& axisPen, const TBrush& axisBrush, PenSpec axisSpec, LdVec2 p1,
                            LdVec2 p2, LdVec2 tip, LdVec2 direction, const char* name) {
  char comment[24];
  const TPen previousPen = dc.GetPen();
  dc.SelectObject(axisPen);
  std::snprintf(comment, sizeof comment, "%s begin", name);
  ExportComment(comment);
  ExportAxisSegment(p1, p2, axisSpec, std::nullopt);
  DrawWorldLine(dc, p1, p2, false);
  if (ArrowsShown) {
    // DrawArrowhead has no PicTeX branch, so the picture gets its arrow here and the call below
    // still draws the one on the device.
    if (TeXMode) TeXArrow(direction, tip, ArrowLen, AxisArrowFlag);
    // ArrowheadVectors leaves the barbs untouched when the direction has almost no length;
    // starting from zero, the head then shrinks to the tip.
    LdVec2 barbA{0.0L, 0.0L}, barbB{0.0L, 0.0L};
    ArrowheadVectors(direction, ArrowLen, &barbA, &barbB);
    const TBrush previousBrush = dc.GetBrush();
    dc.SelectObject(axisBrush);
    DrawArrowhead(dc, tip + barbA, tip, tip + barbB, AxisArrowFlag, axisSpec);
    dc.SelectObject(previousBrush);
  }
  dc.SelectObject(previousPen);
  std::snprintf(comment, sizeof comment, "%s end", name);
  ExportComment(comment);
}

// An axis or tick segment in the picture file being written, if any. A
// PicTeX tick is first cut to the alternative view (texClampHorizontal tells along
// which direction); the axis line is not.
void TDvkWing::ExportAxisSegment(LdVec2 a, LdVec2 b, PenSpec axisSpec, std::optional<bool> texClampHorizontal) {
  if (TeXMode) {
    if (!texClampHorizontal || ClampToAltViewBox(*texClampHorizontal, a, b)) TeXRule(a, b, true);
  } else if (SvgMode) {
    SvgLineWorld(a, b, axisSpec);
  } else if (EpsMode) {
    EpsLineWorld(a, b, axisSpec);
  }
}

void TDvkWing::DrawXAxis(TDC& dc, const TPen& axisPen, const TBrush& axisBrush, PenSpec axisSpec) {
  const LdBox& b = UseAltViewBox ? AltViewBox : ViewBox;
  const long double onePixel = UnitsPerPixel.x * (EmfRecording ? EmfScale : 1);
  const bool frameMode = NumberOptions & 4;
  const long double printExtra = Printing ? TickHalfLength.y : 0.0L;
  int row0 = 0;
  // Choices 1, 3 and 4 draw this axis. If the test stops early, row0 stays 0, which does no harm
  // because ticks are walked only when drawAxis holds.
  bool drawAxis = AxesShown && WorldToScreenYChecked(0.0L, &row0) && AxisChoice != 0 && AxisChoice != 2;
  const bool otherAxis = AxesShown && (AxisChoice == 2 || AxisChoice == 3);

  // The ends stay 0.2 % of the half extent inside the view: with xmin = -5 and a half extent of 5
  // the line starts at -4.99.
  LdVec2 p1{b.xmin + 0.002L * HalfExtents.x, 0.0L}, p2{b.xmax - 0.002L * HalfExtents.x, 0.0L};
  if ((FirstQuadrantGrid(GridFlags) || AxisChoice == 4) && p1.x < 0.0L) p1 = {0.0L, 0.0L};
  ClampToAltViewBox(true, p1, p2);
  if (UseAltViewBox) drawAxis = drawAxis && b.ymin <= 0.0L && 0.0L <= b.ymax;

  if (drawAxis)
    DrawAxisLine(dc, axisPen, axisBrush, axisSpec, p1, p2, {p2.x - onePixel, p2.y}, {ArrowLen, 0.0L}, "x axis");

  // Numbers hang half a tick below the axis, or in frame mode at the bottom edge of the view,
  // whether or not the axis itself is visible.
  long double numberY = -TickHalfLength.y;
  if (frameMode) numberY = UseAltViewBox ? AltViewBox.ymin - printExtra : ViewBox.ymin;

  const int t = WholePixels(TickHalfLength.y * PixelsPerUnit.y);
  // Rows grow downwards and LineTo leaves out its end pixel, hence the extra 1: with row0 = 400
  // and t = 5 the tick runs from 405 towards 394 and paints rows 405 to 395, five on each side of
  // the axis.
  int bottom = row0 + t, top = row0 - t - 1;
  if (UseAltViewBox) {
    int lowest = 0, highest = 0;
    WorldToScreenYChecked(AltViewBox.ymin, &lowest);
    WorldToScreenYChecked(AltViewBox.ymax, &highest);
    // The row of ymin is the larger number, so bottom is limited from above and top from below.
    if (bottom > lowest) bottom = lowest;
    if (top < highest) top = highest;
  }

  int64_t first = TickFirstX;
  if (FirstQuadrantGrid(GridFlags) && first < 0) first = 0;
  if (AxisChoice == 4 && first < 0) first = 1;
  LastLabelRect.left = -1;
  // The left edge is reset before the walk and set to kNoNumberPass after it, so one left by an
  // earlier walk does not reach these numbers.
  PreviousNumberRect.left = -1;
  const bool piStacked = XPiLabels && XPiStacked;
  const AxisTickWalk walk{"x-ticks", first, TickLastX, TickSpacing.x, XLabelEvery, TicksShown && drawAxis,
                          XLabelsWithTicks && (drawAxis || frameMode), 1, otherAxis};
  WalkAxisTicks(
      dc, walk, axisPen,
      [&](long double x) {
        // The picture file gets the tick in world units, while the device uses the pixel rows
        // computed once before the walk.
        ExportAxisSegment({x, -TickHalfLength.y}, {x, TickHalfLength.y}, axisSpec, false);
        const int px = WorldToScreenX(x);
        dc.MoveTo(px, bottom);
        dc.LineTo(px, top);
      },
      [&](long double x, bool firstNumber, ColorRef text, const ColorRef* background) {
        if (piStacked)
          DrawXPiFraction(dc, x, numberY, frameMode, firstNumber, text, 1, axisSpec, background);
        else
          DrawXTickLabel(dc, x, numberY, frameMode, firstNumber, text, 1, background);
      });
  PreviousNumberRect.left = kNoNumberPass;
}

void TDvkWing::DrawYAxis(TDC& dc, const TPen& axisPen, const TBrush& axisBrush, PenSpec axisSpec) {
  const LdBox& b = UseAltViewBox ? AltViewBox : ViewBox;
  const long double onePixel = UnitsPerPixel.y * (EmfRecording ? EmfScale : 1);
  const bool frameMode = NumberOptions & 4;
  const long double printExtra = Printing ? TickHalfLength.x : 0.0L;
  int col0 = 0;
  bool drawAxis = AxesShown && WorldToScreenXChecked(0.0L, &col0) && (AxisChoice == 2 || AxisChoice == 3);
  const bool otherAxis = AxesShown && (AxisChoice == 1 || AxisChoice == 3);

  LdVec2 p1{0.0L, b.ymin + 0.002L * HalfExtents.y}, p2{0.0L, b.ymax - 0.002L * HalfExtents.y};
  if (FirstQuadrantGrid(GridFlags) && p1.y < 0.0L) p1 = {0.0L, 0.0L};
  ClampToAltViewBox(false, p1, p2);
  if (UseAltViewBox) drawAxis = drawAxis && b.xmin <= 0.0L && 0.0L <= b.xmax;

  // The direction is scaled by AspectFactor because ArrowheadVectors divides y by it: {0, r * L}
  // measures L on the screen, the same as the x axis's {L, 0}.
  if (drawAxis)
    DrawAxisLine(dc, axisPen, axisBrush, axisSpec, p1, p2, {p2.x, p2.y - onePixel}, {0.0L, AspectFactor * ArrowLen},
                 "y axis");

  long double numberX = -TickHalfLength.x;
  if (frameMode) numberX = UseAltViewBox ? AltViewBox.xmin - printExtra : ViewBox.xmin;

  const int t = WholePixels(TickHalfLength.x * PixelsPerUnit.x);
  // Mirror of the rows of the x axis: the line goes rightwards, so the pixel LineTo omits is made
  // up by adding 1 on the right.
  int left = col0 - t, right = col0 + t + 1;
  if (UseAltViewBox) {
    int leftmost = 0, rightmost = 0;
    WorldToScreenXChecked(AltViewBox.xmin, &leftmost);
    WorldToScreenXChecked(AltViewBox.xmax, &rightmost);
    if (left < leftmost) left = leftmost;
    if (right > rightmost) right = rightmost;
  }

  // Choice 4 needs no case here, as it never draws the y axis.
  int64_t first = TickFirstY;
  if (FirstQuadrantGrid(GridFlags) && first < 0) first = 0;
  PreviousNumberRect.left = -1;
  const bool piStacked = YPiLabels && YPiStacked;
  const AxisTickWalk walk{"y-ticks", first, TickLastY, TickSpacing.y, YLabelEvery, TicksShown && drawAxis,
                          YLabelsWithTicks && (drawAxis || frameMode), 2, otherAxis};
  WalkAxisTicks(
      dc, walk, axisPen,
      [&](long double y) {
        ExportAxisSegment({-TickHalfLength.x, y}, {TickHalfLength.x, y}, axisSpec, true);
        const int py = WorldToScreenY(y);
        dc.MoveTo(left, py);
        dc.LineTo(right, py);
      },
      [&](long double y, bool firstNumber, ColorRef text, const ColorRef* background) {
        if (piStacked)
          DrawYPiFraction(dc, numberX, y, frameMode, firstNumber, text, 1, axisSpec, background);
        else
          DrawYTickLabel(dc, numberX, y, frameMode, firstNumber, text, 1, background);
      });
  PreviousNumberRect.left = kNoNumberPass;
}

// Visits the tick indices from first to last and calls tick and number for those that qualify.
// Font and pen are restored at the end, the text colour is not.
void TDvkWing::WalkAxisTicks(
    TDC& dc, const AxisTickWalk& walk, const TPen& axisPen, const std::function<void(long double)>& tick,
    const std::function<void(long double, bool first, ColorRef text, const ColorRef* background)>& number) {
  const TPen previousPen = dc.GetPen();
  const TFont previousFont = dc.GetFont();
  dc.SelectObject(MakeFont(1));
  const ColorRef textColor = Monochrome ? PaletteColor(0) : EffectiveColor(ColourIndexTable[3]);
  dc.SetTextColor(textColor);
  const ColorRef background = PaletteColor(ColourIndexTable[0]);
  char comment[24];
  if (walk.ticks) {
    std::snprintf(comment, sizeof comment, "%s begin", walk.name);
    ExportComment(comment);
  }
  // Keeps the remainder below from dividing by zero.
  const int64_t every = walk.labelEvery < 1 ? 1 : walk.labelEvery;  // readers promise at least 1
  if (walk.ticks || walk.numbers) {
    // The 64-bit index can step past a last tick of INT32_MAX without overflowing.
    for (int64_t k = walk.first; k <= walk.last; ++k) {
      // Multiplying instead of adding up the spacing keeps rounding errors from growing along the
      // axis.
      const long double at = k * walk.spacing;
      const bool atOrigin = std::fabs(at) <= 1e-13L;
      // The tick at the origin is drawn only when this axis stands alone, and logarithmic modes
      // draw no ticks here.
      if (walk.ticks && (!atOrigin || AxisChoice == walk.aloneChoice) && LogAxesMode == 0) {
        dc.SelectObject(axisPen);
        tick(at);
        dc.SelectObject(previousPen);
      }
      // Numbering is anchored at index 0 and not at the first tick: from -7 with every = 5 it
      // marks -5, 0, 5. In linear mode the 0 is dropped where the other axis crosses.
      if (walk.numbers && k % every == 0 && !(atOrigin && walk.otherAxis && LogAxesMode <= 0)) {
        const uint8_t alt = UseAltViewBox;
        // In logarithmic modes the number is drawn with the alternative view switched off; the
        // flag must be put back before the next tick.
        if (LogAxesMode > 0) UseAltViewBox = 0;
        number(at, k == walk.first, textColor, &background);
        UseAltViewBox = alt;
      }
    }
  }
  if (walk.ticks) {
    std::snprintf(comment, sizeof comment, "%s end", walk.name);
    ExportComment(comment);
  }
  dc.SelectObject(previousFont);
}
