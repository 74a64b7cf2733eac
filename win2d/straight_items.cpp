#include "win2d/straight_items.h"

#include <algorithm>
#include <cmath>

#include "items/item_compiler.h"
#include "services/plot0_win.h"
#include "shell/constants.h"
#include "win2d/curve_sampling.h"

namespace {

constexpr long double kDirectionZero = 1e-16L;
// The mapped stroke has this many steps whatever the zoom.
constexpr int kMappedSteps = 100;
// "\setdots" spacing of a segment or line drawn in a broken style.
constexpr int32_t kTeXDotSpacing = 2;
// Where a segment keeps its arrowhead length and a line its chord.
constexpr int kArrowLengthAux = 10;
constexpr int kChordAux = 12;

bool LogsX(const TPlot0Win& win) { return win.LogAxesMode == 1 || win.LogAxesMode == 3; }
bool LogsY(const TPlot0Win& win) { return win.LogAxesMode >= 2; }

LdBox ViewNarrowedByPixel(const TPlot0Win& win) {
  const LdBox& v = win.ViewBox;
  const LdVec2& u = win.UnitsPerPixel;
  return {v.xmin + u.x, v.xmax - u.x, v.ymin + u.y, v.ymax - u.y};
}

void StoreExtent(PlotItem& item, LdVec2 a, LdVec2 b) {
  item.rangeLo[0] = std::min(a.x, b.x);
  item.rangeHi[0] = std::max(a.x, b.x);
  item.rangeLo[1] = std::min(a.y, b.y);
  item.rangeHi[1] = std::max(a.y, b.y);
}

// The pen (and for segments the brush of filled arrowheads) selected for
// one call; the caller's come back on every exit.
class SelectedPen {
 public:
  SelectedPen(TPlot0Win& win, TDC& dc, PenSpec pen, bool brush)
      : dc_(dc), savedPen_(dc.GetPen()), savedBrush_(dc.GetBrush()), pen_(win.MakePen(pen)) {
    dc.SelectObject(pen_);
    if (brush) {
      brush_ = TBrush(win.EffectiveColor(pen.color));
      dc.SelectObject(brush_);
    }
  }
  ~SelectedPen() {
    dc_.SelectObject(savedBrush_);
    dc_.SelectObject(savedPen_);
  }

 private:
  TDC& dc_;
  TPen savedPen_;
  TBrush savedBrush_;
  TPen pen_;
  TBrush brush_;
};

// One member of a segment item: 0 or the code that ends the call.
int DrawSegmentMember(TPlot0Win& win, TDC& dc, int index, PenSpec pen) {
  PlotItem& item = win.Item(index);
  LdVec2 p1, p2;
  if (SegmentEndPoints(win, index, &p1, &p2)) return kSegmentEndFailed;
  const bool in1 = win.IsInView(p1), in2 = win.IsInView(p2);
  const bool mapped = IsMappingWindow(win);
  if (!win.RangeWindow) {
    const LdBox clip = win.LogAxesMode > 0 ? NarrowedValueRanges(win) : win.ViewBox;
    if (!TPlot0Win::ClipToRect(clip, &p1, &p2, false)) return kSegmentOutside;
  }
  if (mapped) {
    DrawMappedSegment(win, dc, p1, p2, pen);
    return 0;
  }
  DrawStraightPiece(win, dc, p1, p2, pen);
  StoreExtent(item, p1, p2);
  item.flag60 = std::fabs(p1.x - p2.x) > kDirectionZero;
  if (item.opt32 == 0) return 0;
  // Printed and recorded arrowheads keep the screen's length, so that they
  // keep their size relative to the drawing.
  if (!win.Printing && !win.EmfRecording) item.aux[kArrowLengthAux] = (item.opt30 + 10) * win.UnitsPerPixel.x;
  const long double length = item.aux[kArrowLengthAux];
  const LdVec2 d = p2 - p1;
  if ((item.opt32 == 2 || item.opt32 == 3) && in2) win.DrawWorldSegment(dc, p1, p1 + d, length, pen, false, 3);
  if ((item.opt32 == 1 || item.opt32 == 3) && in1) win.DrawWorldSegment(dc, p2, p2 - d, length, pen, false, 3);
  return 0;
}

// The chord of a x + b y = c through the rectangle of side R about the
// origin; false when a = b = 0.
bool LineChord(long double a, long double b, long double c, long double r, LdVec2* p, LdVec2* q) {
  if (std::fabs(a) > kDirectionZero) {
    *p = {(c - b * r) / a, r};
    *q = {(c + b * r) / a, -r};
    return true;
  }
  if (std::fabs(b) > kDirectionZero) {
    *p = {r, c / b};
    *q = {-r, c / b};
    return true;
  }
  return false;
}

void DrawLineMember(TPlot0Win& win, TDC& dc, PlotItem& item, PenSpec pen) {
  const LdBox& v = win.ViewBox;
  const long double r = std::fabs(v.xmin) + std::fabs(v.xmax) + std::fabs(v.ymin) + std::fabs(v.ymax);
  // The range window draws the chord its domain window stored.
  if (!win.RangeWindow) {
    long double a = 0, b = 0, c = 0;
    LdVec2 p, q;
    const bool evaluated = EvaluateItemTree(win.Interp, item.tree[0], &a) &&
                           EvaluateItemTree(win.Interp, item.tree[1], &b) &&
                           EvaluateItemTree(win.Interp, item.tree[2], &c);
    const LdBox clip = win.LogAxesMode > 0 ? NarrowedValueRanges(win) : ViewNarrowedByPixel(win);
    if (evaluated && LineChord(a, b, c, r, &p, &q) && TPlot0Win::ClipToRect(clip, &p, &q, true)) {
      if (!IsMappingWindow(win)) DrawStraightPiece(win, dc, p, q, pen);
      item.aux[kChordAux] = p.x;
      item.aux[kChordAux + 1] = p.y;
      item.aux[kChordAux + 2] = q.x;
      item.aux[kChordAux + 3] = q.y;
      item.flag55 = 1;
      item.flag60 = std::fabs(b) > kDirectionZero;
      StoreExtent(item, p, q);
    }
  }
  if (IsMappingWindow(win) && item.flag55) {
    const LdVec2 p{item.aux[kChordAux], item.aux[kChordAux + 1]};
    const LdVec2 q{item.aux[kChordAux + 2], item.aux[kChordAux + 3]};
    DrawMappedSegment(win, dc, p, q, pen);
  }
}

// The line through a and b, clipped to the view narrowed by a pixel.
void DrawInfiniteLine(TPlot0Win& win, TDC& dc, LdVec2 a, LdVec2 b, PenSpec pen) {
  if (TPlot0Win::ClipToRect(ViewNarrowedByPixel(win), &a, &b, true)) DrawStraightPiece(win, dc, a, b, pen);
}

}  // namespace

LdBox NarrowedValueRanges(const TPlot0Win& win) {
  const LdVec2& u = win.UnitsPerPixel;
  LdBox b{win.LogRangeX.x, win.LogRangeX.y, win.LogRangeY.x, win.LogRangeY.y};
  // On a logarithmic axis upp is a length of the exponent.
  if (LogsX(win)) {
    const long double k = std::exp(Ln10 * u.x);
    b.xmin *= k;
    b.xmax /= k;
  } else {
    b.xmin += u.x;
    b.xmax -= u.x;
  }
  if (LogsY(win)) {
    const long double k = std::exp(Ln10 * u.y);
    b.ymin *= k;
    b.ymax /= k;
  } else {
    b.ymin += u.y;
    b.ymax -= u.y;
  }
  return b;
}

void DrawStraightPiece(TPlot0Win& win, TDC& dc, LdVec2 a, LdVec2 b, PenSpec pen) {
  if (win.TeXMode) {
    win.TeXLine(a, b, pen.style == 0 ? 0 : kTeXDotSpacing);
    return;
  }
  win.DrawWorldSegment(dc, a, b, 0, pen, false, 1);
}

void DrawMappedSegment(TPlot0Win& win, TDC& dc, LdVec2 p1, LdVec2 p2, PenSpec pen) {
  const LdVec2 step = (1.0L / kMappedSteps) * (p2 - p1);
  CurveStroke stroke(win, dc, pen, -1);
  stroke.Begin(kMappedSteps);
  LdVec2 q = p1;
  for (int i = 0; i <= kMappedSteps; ++i) {
    if (i == kMappedSteps)
      q = p2;
    else if (i > 0)
      q = q + step;
    stroke.Add(q);
  }
  stroke.End();
}

int DrawSegmentItem(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& item = win.Item(index);
  if (IsMappingWindow(win) && ExcludedFromRange(item)) return 0;
  const PenSpec pen = CurvePen(win, item);
  const SelectedPen selected(win, dc, pen, true);
  int members = 0;
  long double step = 0;
  StartFamily(win, item, &members, &step);
  for (int k = 0; k <= members; ++k) {
    if (const int code = DrawSegmentMember(win, dc, index, pen)) return code;
    StepFamily(win, item, step);
    if (item.familyOn && item.familySteps < 0) ShowFamilyMember(win, dc, item);
  }
  return 0;
}

int DrawLineItem(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& item = win.Item(index);
  if (IsMappingWindow(win) && ExcludedFromRange(item)) return 0;
  const PenSpec pen = CurvePen(win, item);
  const SelectedPen selected(win, dc, pen, false);
  int members = 0;
  long double step = 0;
  StartFamily(win, item, &members, &step);
  int key = 0;
  for (int k = 0; k <= members && key == 0; ++k) {
    DrawLineMember(win, dc, item, pen);
    StepFamily(win, item, step);
    if (item.familyOn && item.familySteps < 0) ShowFamilyMember(win, dc, item);
    key = PollUnlessSuspended(win);
  }
  return key;
}

int DrawDerivedItem(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& item = win.Item(index);
  if (IsMappingWindow(win) && ExcludedFromRange(item)) return 0;
  // The item check lets a document name no source (-1).
  if (!win.IsUsedItem(item.sourceA)) return 0;
  const PlotItem& source = win.Item(item.sourceA);
  const LdVec2 o{source.boxMin.x, source.boxMin.y};
  const LdVec2 e1{source.boxMin.z, source.boxMax.x};
  const LdVec2 e2{source.boxMax.y, source.boxMax.z};
  const PenSpec pen = CurvePen(win, item);
  const SelectedPen selected(win, dc, pen, false);
  DrawInfiniteLine(win, dc, o, e1, pen);
  DrawInfiniteLine(win, dc, o, e2, pen);
  return 0;
}
