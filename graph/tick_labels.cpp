// The numbers at the ticks of the axes and the origin label, on every
// output, and the step that applies new axis settings.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graph/dvk_wing.h"
#include "graph/tick_number_pass.h"
#include "shell/helpers.h"

namespace {

// Units per pixel of the output being drawn: recorded metafiles have
// EmfScale pixels to one on the screen.
LdVec2 OutputUnits(const TDvkWing& w) {
  const long double s = w.EmfRecording ? w.EmfScale : 1;
  return {w.UnitsPerPixel.x * s, w.UnitsPerPixel.y * s};
}

// Every n-th tick carries a number; a count below 1, which only damaged
// settings hold, counts as 1.
bool Numbered(int64_t index, int16_t every) { return index % (every < 1 ? 1 : every) == 0; }

void MoveRect(TRect& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

bool Inside(const TDvkWing& w, bool inArea, const TRect& r) { return inArea && w.DrawLabelBox(r); }

std::vector<DrawnTickNumber>* numberProbe = nullptr;

void NoteNumber(bool xAxis, const TRect& r) {
  if (numberProbe) numberProbe->push_back({xAxis, r});
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Within a pass along an axis, a number that would cover the previous one
// drawn is left out (its tick stays); one that is drawn becomes the
// previous. Outside a pass (left kNoNumberPass) a number stands alone.
bool TakesItsPlace(TDvkWing& w, const TRect& r) {
  if (w.PreviousNumberRect.left == kNoNumberPass) return true;
  if (w.PreviousNumberRect.left > -1 && Overlap(r, w.PreviousNumberRect)) return false;
  w.PreviousNumberRect = r;
  return true;
}

// A placed text on the active output. The picture code gets the label
// point with the letters of its placement, so it stands where the screen
// shows it; every other output the rectangle's corner. The picture code
// gets the text as made (texText): its math '-' is the minus sign, where a
// replacement character would be lost in TeX's math fonts.
void PutText(TDvkWing& w, TDC& dc, const char* text, const char* texText, LdVec2 labelPoint, int h, int v,
             const TRect& r, ColorRef color, int fontIndex, const ColorRef* background) {
  if (w.TeXMode) {
    char placement[5];
    TDvkWing::TeXPlacement(h, v, placement);
    w.TeXPutText(texText, placement, labelPoint, true);
    return;
  }
  dc.SetTextColor(color);
  w.DrawTextAtPixel(dc, text, {r.left, r.top}, color, fontIndex, background);
}

// The two texts of a pi fraction placed at one point, with the bar.
struct Fraction {
  char numerator[TDvkWing::LabelTextMax];
  char texNumerator[TDvkWing::LabelTextMax];  // before the minus signs are replaced
  char denominator[TDvkWing::DenominatorTextMax];
  TRect r1, r2;
  int barLeft = 0, barRight = 0;
};

// Both texts at p with placement (h, v); false when either does not fit.
bool PlaceFraction(TDvkWing& w, TDC& dc, Fraction& f, LdVec2 p, int h, int v) {
  CopyBounded(f.texNumerator, sizeof f.texNumerator, f.numerator);
  LdVec2 p1 = p, p2 = p;
  const bool in1 = w.TextRectAt(dc, f.numerator, sizeof f.numerator, &p1, h, v, &f.r1);
  const bool in2 = w.TextRectAt(dc, f.denominator, sizeof f.denominator, &p2, h, v, &f.r2);
  return Inside(w, in1, f.r1) && Inside(w, in2, f.r2);
}

// The texts where they are drawn, after they were stacked: a fraction
// that would cross the drawing area's edge is left out like any number.
bool StackedInside(const TDvkWing& w, const Fraction& f) {
  const bool numerator = w.RectInDrawingArea(f.r1) && w.DrawLabelBox(f.r1);
  return numerator && (!f.denominator[0] || (w.RectInDrawingArea(f.r2) && w.DrawLabelBox(f.r2)));
}

void SpanBar(Fraction& f) {
  const TRect& r = f.r1.left <= f.r2.left ? f.r1 : f.r2;
  f.barLeft = r.left;
  f.barRight = r.right;
}

// The fraction's own picture-code text: numerator, "/", denominator.
void PutJoinedFraction(TDvkWing& w, TDC& dc, const Fraction& f, LdVec2 labelPoint, int h, int v) {
  char joined[TDvkWing::LabelTextMax + TDvkWing::DenominatorTextMax];
  CopyBounded(joined, sizeof joined, f.texNumerator);
  if (f.denominator[0]) {
    AppendBounded(joined, sizeof joined, "/");
    AppendBounded(joined, sizeof joined, f.denominator);
  }
  char measured[sizeof joined];
  CopyBounded(measured, sizeof measured, joined);
  LdVec2 p = labelPoint;
  TRect r;
  if (!Inside(w, w.TextRectAt(dc, measured, sizeof measured, &p, h, v, &r), r)) return;
  char placement[5];
  TDvkWing::TeXPlacement(h, v, placement);
  w.TeXPutText(joined, placement, labelPoint, true);
}

// Numerator, denominator and bar on the device or a picture file. The
// device bar lies on the denominator's top row, drawn last so that an
// opaque denominator does not cover it.
void PutFraction(TDvkWing& w, TDC& dc, const Fraction& f, ColorRef color, int fontIndex, PenSpec bar,
                 const ColorRef* background) {
  dc.SetTextColor(color);
  w.DrawTextAtPixel(dc, f.numerator, {f.r1.left, f.r1.top}, color, fontIndex, background);
  if (!f.denominator[0]) return;
  w.DrawTextAtPixel(dc, f.denominator, {f.r2.left, f.r2.top}, color, fontIndex, background);
  if (w.SvgMode) {
    w.SvgLinePixels(f.barLeft, f.r1.bottom, f.barRight, f.r1.bottom, bar);
  } else if (w.EpsMode) {
    w.EpsLinePixels(f.barLeft, f.r1.bottom, f.barRight, f.r1.bottom, bar);
  } else {
    dc.MoveTo(f.barLeft, f.r2.top);
    dc.LineTo(f.barRight, f.r2.top);
  }
}

// The y overlap rule: with both axes numbered along the view edges, the
// lowest y number gives way to the first x number in the corner.
bool CoversFirstXNumber(const TDvkWing& w, bool avoidOverlap, int bottom, int right) {
  const TRect& last = w.LastLabelRect;
  return w.NumberOptions == 7 && avoidOverlap && last.left > -1 && bottom + 1 > last.top && last.left < right;
}

}  // namespace

void SetTickNumberProbe(std::vector<DrawnTickNumber>* probe) { numberProbe = probe; }

ColorRef TDvkWing::AxisTextColor() const {
  return Monochrome ? PaletteColor(0) : EffectiveColor(ColourIndexTable[3]);
}

// ---- the pass -----------------------------------------------------------------------------

void TDvkWing::DrawTickLabels(TDC& dc) {
  const ColorRef color = AxisTextColor();
  const ColorRef background = BackgroundColor();
  const TPen oldPen = dc.GetPen();
  const TFont oldFont = dc.GetFont();
  dc.SelectObject(TPen(color, 1, PS_SOLID));  // the bars of stacked fractions
  dc.SelectObject(MakeFont(1));
  LastLabelRect.left = -1;
  if (!XLabelsWithTicks) DrawAxisNumbers(dc, true);
  if (!YLabelsWithTicks) DrawAxisNumbers(dc, false);

  if (OriginLabelShown && !(NumberOptions & 4)) {
    char text[8] = "O";
    LdVec2 p{-TickHalfLength.x, -TickHalfLength.y};
    TRect r;
    if (TextRectAt(dc, text, sizeof text, &p, -1, -1, &r)) {
      dc.SetTextColor(color);
      DrawTextAtPixel(dc, text, {r.left, r.top}, color, 1, &background);
    }
  }
  dc.SelectObject(oldFont);
  dc.SelectObject(oldPen);
  if (OpaqueAxisText) DrawAxisNames(dc);
}

void TDvkWing::DrawAxisNumbers(TDC& dc, bool xAxis) {
  if (!(NumberOptions & (xAxis ? 1 : 2))) return;
  const ColorRef color = AxisTextColor();
  const ColorRef background = BackgroundColor();
  dc.SetTextColor(color);
  const uint8_t useAlt = UseAltViewBox;
  const LdBox& v = useAlt ? AltViewBox : ViewBox;
  const bool onFrame = (NumberOptions & 4) != 0;
  // Along the axis: the tick positions; across: where the numbers stand.
  int pixel;
  bool alongAxis;
  long double acrossLow, acrossHigh, acrossHalfTick, frameLow, altFrameLow;
  if (xAxis) {
    alongAxis = AxesShown && WorldToScreenYChecked(0.0L, &pixel) &&
                (AxisChoice == 1 || AxisChoice == 3 || AxisChoice == 4);
    acrossLow = v.ymin, acrossHigh = v.ymax, acrossHalfTick = TickHalfLength.y;
    frameLow = ViewBox.ymin, altFrameLow = AltViewBox.ymin;
  } else {
    alongAxis = AxesShown && WorldToScreenXChecked(0.0L, &pixel) && (AxisChoice == 2 || AxisChoice == 3);
    acrossLow = v.xmin, acrossHigh = v.xmax, acrossHalfTick = TickHalfLength.x;
    frameLow = ViewBox.xmin, altFrameLow = AltViewBox.xmin;
  }
  if (useAlt && !(acrossLow <= 0.0L && 0.0L <= acrossHigh)) alongAxis = false;
  if (!alongAxis && !onFrame) return;
  const bool skipZero = AxesShown && (AxisChoice == (xAxis ? 2 : 1) || AxisChoice == 3);
  long double across = -acrossHalfTick;
  if (onFrame) across = useAlt ? altFrameLow - (Printing ? acrossHalfTick : 0.0L) : frameLow;
  const bool stacked = xAxis ? XPiLabels && XPiStacked : YPiLabels && YPiStacked;
  const PenSpec bar{ColourIndexTable[3], 1, 0};
  int64_t first = xAxis ? TickFirstX : TickFirstY;
  const int64_t last = xAxis ? TickLastX : TickLastY;
  const long double spacing = xAxis ? TickSpacing.x : TickSpacing.y;
  const int16_t every = xAxis ? XLabelEvery : YLabelEvery;
  if ((GridFlags & 0x1F) == 0x11 && first < 0) first = 0;
  if (xAxis && AxisChoice == 4 && first < 0) first = 1;
  PreviousNumberRect.left = -1;

  for (int64_t i = first; i <= last; ++i) {
    const long double along = i * spacing;
    if (!Numbered(i, every)) continue;
    if (std::fabs(along) <= 1e-13L && skipZero && LogAxesMode == 0) continue;
    if (LogAxesMode != 0) UseAltViewBox = 0;
    const bool firstNumber = i == first;
    if (xAxis && stacked)
      DrawXPiFraction(dc, along, across, onFrame, firstNumber, color, 1, bar, &background);
    else if (xAxis)
      DrawXTickLabel(dc, along, across, onFrame, firstNumber, color, 1, &background);
    else if (stacked)
      DrawYPiFraction(dc, across, along, onFrame, firstNumber, color, 1, bar, &background);
    else
      DrawYTickLabel(dc, across, along, onFrame, firstNumber, color, 1, &background);
    UseAltViewBox = useAlt;
  }
  PreviousNumberRect.left = kNoNumberPass;
}

// ---- one number ---------------------------------------------------------------------------

void TDvkWing::DrawXTickLabel(TDC& dc, long double x, long double y, bool above, bool remember, ColorRef color,
                              int fontIndex, const ColorRef* background) {
  const int dir = above && !UseAltViewBox && LogAxesMode == 0 ? 1 : -1;
  const LdVec2 point{x, y + dir * TickLabelGap.x * OutputUnits(*this).y};
  char text[LabelTextMax];
  XTickLabel(text, sizeof text, x);
  char texText[LabelTextMax];
  CopyBounded(texText, sizeof texText, text);
  if (!OpaqueAxisText) background = nullptr;
  LdVec2 p = point;
  TRect r;
  if (!Inside(*this, TextRectAt(dc, text, sizeof text, &p, 0, dir, &r), r)) return;
  if (!TakesItsPlace(*this, r)) return;
  if (remember) LastLabelRect = r;
  NoteNumber(true, r);
  PutText(*this, dc, text, texText, point, 0, dir, r, color, fontIndex, background);
}

void TDvkWing::DrawXPiFraction(TDC& dc, long double x, long double y, bool above, bool remember, ColorRef color,
                               int fontIndex, PenSpec bar, const ColorRef* background) {
  const int dir = above && !UseAltViewBox && LogAxesMode == 0 ? 1 : -1;
  const LdVec2 point{x, y + dir * TickLabelGap.x * OutputUnits(*this).y};
  Fraction f;
  PiMultipleLabel(f.numerator, sizeof f.numerator, f.denominator, sizeof f.denominator, x, 100, PiChar);
  if (!OpaqueAxisText) background = nullptr;
  if (!PlaceFraction(*this, dc, f, point, 0, dir)) return;
  // The numerator goes up over texts placed above the point, the
  // denominator down under texts placed below it.
  const int h = f.r1.Height();
  // The flag, not the direction: log axes place every label below.
  if (above)
    MoveRect(f.r1, 0, -h);
  else
    MoveRect(f.r2, 0, h);
  SpanBar(f);
  if (!f.denominator[0]) MoveRect(f.r1, 0, h / 2);
  if (!StackedInside(*this, f)) return;
  const TRect whole{std::min(f.r1.left, f.r2.left), f.r1.top, std::max(f.r1.right, f.r2.right), f.r2.bottom};
  if (!TakesItsPlace(*this, f.denominator[0] ? whole : f.r1)) return;
  if (remember) LastLabelRect = {f.barLeft, f.r1.top, f.barRight, f.r2.bottom};
  NoteNumber(true, f.denominator[0] ? whole : f.r1);
  if (TeXMode)
    PutJoinedFraction(*this, dc, f, point, 0, dir);
  else
    PutFraction(*this, dc, f, color, fontIndex, bar, background);
}

void TDvkWing::DrawYTickLabel(TDC& dc, long double x, long double y, bool right, bool avoidOverlap, ColorRef color,
                              int fontIndex, const ColorRef* background) {
  if (y < ViewBox.ymin) return;
  const int dir = right && !UseAltViewBox && LogAxesMode == 0 ? 1 : -1;
  const LdVec2 point{x + dir * 3 * OutputUnits(*this).x, y};
  char text[LabelTextMax];
  YTickLabel(text, sizeof text, y);
  char texText[LabelTextMax];
  CopyBounded(texText, sizeof texText, text);
  if (!OpaqueAxisText) background = nullptr;
  LdVec2 p = point;
  TRect r;
  if (!Inside(*this, TextRectAt(dc, text, sizeof text, &p, dir, 0, &r), r)) return;
  if (CoversFirstXNumber(*this, avoidOverlap, r.bottom, r.right)) return;
  if (!TakesItsPlace(*this, r)) return;
  NoteNumber(false, r);
  PutText(*this, dc, text, texText, point, dir, 0, r, color, fontIndex, background);
}

void TDvkWing::DrawYPiFraction(TDC& dc, long double x, long double y, bool right, bool avoidOverlap, ColorRef color,
                               int fontIndex, PenSpec bar, const ColorRef* background) {
  if (y < ViewBox.ymin) return;
  const int dir = right && !UseAltViewBox && LogAxesMode == 0 ? 1 : -1;
  const LdVec2 point{x + dir * 3 * OutputUnits(*this).x, y};
  Fraction f;
  PiMultipleLabel(f.numerator, sizeof f.numerator, f.denominator, sizeof f.denominator, y, 100, PiChar);
  if (!OpaqueAxisText) background = nullptr;
  // Above the point, so the bar lies at the tick's height.
  if (!PlaceFraction(*this, dc, f, point, dir, 1)) return;
  const int h = f.r1.Height();
  MoveRect(f.r2, 0, h);
  // The narrower text is centred on the wider.
  const int d = (f.r1.Width() - f.r2.Width()) / 2;
  if (d < 0) MoveRect(f.r1, -d, 0);
  if (d > 0) MoveRect(f.r2, f.r1.left + d - f.r2.left, 0);
  SpanBar(f);
  if (!f.denominator[0]) MoveRect(f.r1, 0, h / 2);
  if (!StackedInside(*this, f)) return;
  if (CoversFirstXNumber(*this, avoidOverlap, f.r2.bottom, f.barRight)) return;
  const TRect whole{std::min(f.r1.left, f.r2.left), f.r1.top, std::max(f.r1.right, f.r2.right), f.r2.bottom};
  if (!TakesItsPlace(*this, f.denominator[0] ? whole : f.r1)) return;
  NoteNumber(false, f.denominator[0] ? whole : f.r1);
  if (TeXMode)
    PutJoinedFraction(*this, dc, f, point, dir, 0);
  else
    PutFraction(*this, dc, f, color, fontIndex, bar, background);
}

// ---- new settings -------------------------------------------------------------------------

void TDvkWing::ApplyAxisSettings() {
  FitLabelMargins();
  ComputeTickLengths();
  Modified = 1;
  AxisRedrawPending = 1;
  InvalidateLayers(LayerLevel);
  Invalidate(false);
}
