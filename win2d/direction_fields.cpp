#include "win2d/direction_fields.h"

#include <cmath>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "shell/vectors.h"
#include "traject/flow_step.h"
#include "traject/trajectory_steps.h"
#include "win2d/curve_sampling.h"

namespace {

constexpr int kX = 'X' - '@';
constexpr int kY = 'Y' - '@';
constexpr int16_t kSlopeMarks = 1;
constexpr int16_t kArrows = 2;
// The field's rectangle lies this far inside the view.
constexpr long double kInset = 1e-16L;
constexpr long double kRest = 1e-13L;
constexpr long double kRestrictionFloor = 1e-16L;
// Past this ratio of the screen components a direction is vertical.
const long double kVerticalRatio = std::exp(42.0L);
// The arrowhead's share of the arrow.
constexpr long double kHeadShare = 0.3L;
// The range window maps P and P + v with |v| this share of a pixel.
constexpr long double kMappedProbe = 0.1L;
// Table settings the drawing passes; they matter only for tables.
constexpr int kSolutionColumnWidth = 8, kSolutionDecimals = 4;

bool GridCountUsable(int16_t n) { return n >= kMinFieldRows && n <= kMaxFieldRows; }

LdVec2 FieldLow(const PlotItem& it) { return {it.rangeLo[0], it.rangeLo[1]}; }

// The points C + (+-i dx, +-j dy) inside the item's field rectangle, four
// per step of the walk (the central row and column come twice), a poll
// after each column; the poll's key ends the walk and is returned.
template <class Poll, class Mark>
int WalkFieldGrid(const PlotItem& it, LdVec2 c, LdVec2 spacing, Poll poll, Mark mark) {
  const LdVec2 low = FieldLow(it);
  int key = 0;
  // A step too small to move a coordinate would never end the walk.
  for (long double x = c.x; x > low.x && key == 0 && x - spacing.x != x;) {
    for (long double y = c.y; y > low.y && y - spacing.y != y; y -= spacing.y) {
      mark(LdVec2{x, y});
      mark(LdVec2{2 * c.x - x, y});
      mark(LdVec2{2 * c.x - x, 2 * c.y - y});
      mark(LdVec2{x, 2 * c.y - y});
    }
    x -= spacing.x;
    key = poll();
  }
  return key;
}

// The item's trees 0 and 1 in plot coordinates of the log-axes window,
// for one call; its own trees come back on every exit.
class LogAxesTrees {
 public:
  LogAxesTrees(TPlot0Win& win, PlotItem& it) : it_(it), active_(win.LogAxesMode > 0) {
    if (!active_) return;
    for (int k = 0; k < 2; ++k) {
      own_[k] = it.tree[k];
      it.tree[k] = RewriteTreeForLogAxes(win, own_[k], k == 0 ? 'X' : 'Y');
    }
  }
  ~LogAxesTrees() {
    if (!active_) return;
    for (int k = 0; k < 2; ++k) {
      FreeTree(it_.tree[k]);
      it_.tree[k] = own_[k];
    }
  }
  LogAxesTrees(const LogAxesTrees&) = delete;
  LogAxesTrees& operator=(const LogAxesTrees&) = delete;

 private:
  PlotItem& it_;
  bool active_;
  ExprNode* own_[2] = {};
};

// The mark length in device pixels of this drawing.
long double FieldMarkLength(TPlot0Win& win, const PlotItem& it) {
  long double length = it.opt18;
  if (it.opt32 > 0) length = RoundToInt(10 * win.Interp.GetVariable(it.opt32));
  if (it.opt16 == kSlopeMarks) length /= 2;
  if (win.Printing) length *= win.PrintScale;
  if (win.EmfRecording) length *= win.EmfScale;
  return length;
}

// The rectangle of the field into the item; its centre.
LdVec2 StoreFieldRectangle(TPlot0Win& win, PlotItem& it) {
  if (win.RangeWindow) return win.ViewCentre;  // the domain window stored it
  if (win.LogAxesMode > 0) {
    const LdBox& b = win.AltViewBox;
    it.rangeLo[0] = b.xmin;
    it.rangeLo[1] = b.ymin;
    it.rangeHi[0] = b.xmax;
    it.rangeHi[1] = b.ymax;
    LdVec2 c;
    return MidpointVec2(c, {b.xmin, b.ymin}, {b.xmax, b.ymax});
  }
  const LdBox& v = win.ViewBox;
  it.rangeLo[0] = v.xmin + kInset;
  it.rangeLo[1] = v.ymin + kInset;
  it.rangeHi[0] = v.xmax - kInset;
  it.rangeHi[1] = v.ymax - kInset;
  return win.ViewCentre;
}

// Rows n to the field's height, columns as many pixels apart. The height
// is the rectangle's before its inset, which bounds only the walk: with
// it, a spacing a hair short puts one more column at each edge.
LdVec2 FieldSpacing(const TPlot0Win& win, const PlotItem& it) {
  long double height = it.rangeHi[1] - it.rangeLo[1];
  if (win.LogAxesMode <= 0) height += 2 * kInset;
  const long double dy = height / it.opt14;
  const long double dx = dy * (win.ClientHeight * win.HalfExtents.x) / (win.ClientWidth * win.HalfExtents.y);
  return {dx, dy};
}

}  // namespace

long double MaxFieldVectorLength(TPlot0Win& win, int index, LdVec2 centre, LdVec2 spacing) {
  PlotItem& it = win.Item(index);
  ExprNode* const trees[2] = {it.tree[0], it.tree[1]};
  long double largest = 0;
  WalkFieldGrid(
      it, centre, spacing, [&win] { return win.PollKey(); },
      [&](LdVec2 p) {
        LdVec2 v;
        EvalVectorField2D(win, p, trees, &v);  // a failed point is the zero vector
        const long double square = v.x * v.x + v.y * v.y;
        if (square > largest) largest = square;
      });
  return std::sqrt(largest);
}

void DrawFieldMark(TPlot0Win& win, TDC& dc, int index, LdVec2 point, PenSpec pen, long double scale) {
  PlotItem& it = win.Item(index);
  long double length = it.fieldScale;
  LdVec2 v;
  if (it.kind == ItemKind::Slope) {
    win.Interp.VariableTable[kX].re = point.x;
    win.Interp.VariableTable[kY].re = point.y;
    long double h = 0;
    if (!EvaluateItemTree(win.Interp, it.tree[2], &h)) return;
    v = {1, h};
    NormalizeVec2(v);
  } else {
    ExprNode* const trees[2] = {it.tree[0], it.tree[1]};
    if (!EvalVectorField2D(win, point, trees, &v)) return;
    if (scale > 0) length = length * std::hypot(v.x, v.y) / scale;
  }
  if (std::fabs(v.x) + std::fabs(v.y) < kRest) return;
  // A document may set the restriction with no text to compile: then
  // there is none, as for the trajectories.
  if (it.kind == ItemKind::Flow && it.flag50 && it.tree[3]) {
    long double r = 0;
    if (!EvaluateItemTree(win.Interp, it.tree[3], &r) || r < kRestrictionFloor) return;
  }
  if (win.RangeWindow) {
    if (!SetLengthVec2(v, kMappedProbe * win.UnitsPerPixel.x)) return;
    LdVec2 p = point, q = point + v;
    if (!win.MapPoint2D(p) || !win.MapPoint2D(q)) return;
    v = q - p;
    point = p;
  }
  const LdBox& view = win.ViewBox;
  const long double alpha =
      ((view.ymax - view.ymin) * win.ClientWidth) / ((view.xmax - view.xmin) * win.ClientHeight);
  long double ex = 0, ey = length;
  if (!(std::fabs(v.x) < kRest || std::fabs(v.y) > alpha * kVerticalRatio * std::fabs(v.x))) {
    const long double s = v.y / (alpha * v.x);
    ex = length / std::sqrt(s * s + 1);
    ey = s * ex;
  }
  LdVec2 d{win.UnitsPerPixel.x * ex, win.UnitsPerPixel.y * ey};
  if (it.opt16 == kSlopeMarks) {
    LdVec2 a = point + d, b = point - d;
    if (!win.IsInView(a)) a = point;
    if (!win.IsInView(b)) b = point;
    win.DrawWorldSegment(dc, b, a, 0, pen, false, 1);
    return;
  }
  if (it.opt16 != kArrows || it.kind != ItemKind::Flow) return;
  if (ex * v.x < 0 || ey * v.y < 0) d = LdVec2{0, 0} - d;
  if (win.IsInView(point + d))
    win.DrawWorldSegment(dc, point, point + d, kHeadShare * length * win.UnitsPerPixel.x, pen, false, 3);
}

int DrawDirectionField2D(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& it = win.Item(index);
  if (win.PlaneCode != 3 || win.Dimension != 2) return 0;
  if (it.opt16 != kSlopeMarks && it.opt16 != kArrows) return 0;
  // A grid count of 0 would divide by zero and a negative one never leave
  // the column.
  if (!GridCountUsable(it.opt14)) return 0;
  it.fieldScale = FieldMarkLength(win, it);
  if (it.fieldScale < 2) return 0;

  PenSpec pen = it.pen;
  pen.color = win.Monochrome ? 0 : static_cast<int16_t>(win.EffectiveColorIndex(it.opt24));
  const TPen savedPen = dc.GetPen();
  const TBrush savedBrush = dc.GetBrush();
  const TPen fieldPen = win.MakePen(pen);
  const TBrush brush(win.EffectiveColor(pen.color));
  dc.SelectObject(fieldPen);
  dc.SelectObject(brush);

  const LogAxesTrees logTrees(win, it);
  const LdVec2 centre = StoreFieldRectangle(win, it);
  const LdVec2 spacing = FieldSpacing(win, it);
  // The range window walks the rectangle its domain stored, which a
  // document may have left empty.
  if (!(spacing.x > 0 && spacing.y > 0 && std::isfinite(spacing.x) && std::isfinite(spacing.y))) return 0;
  long double scale = 0;
  if (it.opt16 == kArrows && it.flag55) {
    const long double largest = MaxFieldVectorLength(win, index, centre, spacing);
    if (largest > kRest) scale = largest;
  }
  const int key = WalkFieldGrid(
      it, centre, spacing, [&win] { return PollUnlessSuspended(win); },
      [&](LdVec2 p) { DrawFieldMark(win, dc, index, p, pen, scale); });

  dc.SelectObject(savedBrush);
  dc.SelectObject(savedPen);
  return key;
}

int DrawSlopeItem(TPlot0Win& win, TDC& dc, int index) {
  PlotItem& it = win.Item(index);
  if (IsMappingWindow(win) && ExcludedFromRange(it)) return 0;
  int members = 0;
  long double step = 0;
  StartFamily(win, it, &members, &step);
  int result = 0;
  for (int k = 0; k <= members && result == 0; ++k) {
    for (OrbitRecord* r = it.orbits; r && result == 0; r = r->next)
      result = win.DrawIvpSolution(dc, index, *r, nullptr, kSolutionColumnWidth, kSolutionDecimals);
    if (result == 0) result = win.DrawDirectionField(dc, index);
    StepFamily(win, it, step);
  }
  return result;
}
