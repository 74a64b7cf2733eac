// A plain walker behind the tracer entries, until the trajectory engine
// traces these records itself: one unit-speed Heun step of a pixel along
// the flow the record's codes name, each step a segment on the active
// output.
#include <cmath>
#include <memory>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "traject/flow_step.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"

namespace {

constexpr int kMaxSteps = 20000;
constexpr int kStepsBeforeClosing = 5;
constexpr long double kClosingPixels = 0.7L;
constexpr int kT = NodeCode::LetterT - NodeCode::LetterAt;


long double PixelDistance(TPlotWin& win, const LdVec3& a, const LdVec3& b) {
  LdVec2 pa{a.x, a.y}, pb{b.x, b.y};
  win.SelectPlotCoordinates(a, pa, 0.0L);
  win.SelectPlotCoordinates(b, pb, 0.0L);
  return std::hypot((pa.x - pb.x) * win.PixelsPerUnit.x, (pa.y - pb.y) * win.PixelsPerUnit.y);
}

bool Inside(TPlotWin& win, const LdVec3& p) {
  return win.Dimension == 3 ? win.PointInViewBox(p) : win.IsPointInView(p);
}

// The curve's own F: how far the walk may drift from F = 0, measured
// against the speed of the field (the gradient's length for a curve).
ExprNode* CurveTree(TPlotWin& win, PlotItem& item) { return item.tree[win.Dimension == 3 ? 3 : 2]; }

// Walks the record from its start in its direction; true when it came back
// to its start.
bool Walk(TPlotWin& win, TDC& dc, PlotItem& item, const OrbitRecord& rec) {
  const int16_t codes[3] = {rec.link1, rec.link2, rec.link3};
  TreePtr owned[3];
  ExprNode* trees[kFlowTreeCount] = {};
  for (int k = 0; k < 3; ++k) {
    owned[k].reset(NewFieldComponent(item, codes[k]));
    trees[k] = owned[k].get();
  }
  if (rec.paramLetter > 0) win.Interp.SetVariable(rec.paramLetter, rec.paramValue);
  ExprNode* F = CurveTree(win, item);
  const long double pixel = win.UnitsPerPixel.x;
  const long double direction = rec.endT < rec.startT ? -1.0L : 1.0L;
  const PenSpec pen = rec.orbitPen;
  dc.SelectObject(TPen(TracerColour(win, pen.color), win.LineWidthForDevice(dc, pen.width)));

  const LdVec3 start{rec.startX, rec.startY, rec.startZ};
  LdVec3 p = start;
  win.Interp.VariableTable[kT].re = rec.startT;
  bool closed = false;
  for (int step = 0; step < kMaxSteps && Inside(win, p); ++step) {
    LdVec3 next = p;
    long double h = direction * pixel;
    bool stopped = false, ok = true;
    HeunFlowStep(win, trees, next, h, direction * 1e4000L, stopped, ok, true, false, true);
    if (stopped || !ok) break;
    LdVec3 f;
    if (!EvalVectorField3D(win, next, trees, &f)) break;
    if (F) {
      SetPointVariables(win, next);
      if (!EvaluateTree(win.Interp, F)) break;
      const long double speed = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
      if (!(std::fabs(F->value.re) <= pixel * speed)) break;
    }
    LdVec2 a{p.x, p.y}, b{next.x, next.y};
    win.SelectPlotCoordinates(p, a, 0.0L);
    win.SelectPlotCoordinates(next, b, 0.0L);
    win.DrawWorldSegment(dc, a, b, 0, pen, true, 1);
    p = next;
    if (step + 1 >= kStepsBeforeClosing && PixelDistance(win, p, start) < kClosingPixels) {
      closed = true;
      break;
    }
  }
  dc.RestorePen();
  return closed;
}

}  // namespace

ColorRef TracerColour(TPlotWin& win, int16_t colourIndex) {
  return win.Monochrome ? win.PaletteColor(0) : win.PaletteColor(win.EffectiveColorIndex(colourIndex));
}

int TraceNewOrbit(TPlotWin& win, TDC& dc, int itemIndex, LdVec3 start, long double t0, int direction, int code1,
                  int code2, int code3, int levelAxis, int parameter, int width, long double duration) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  PlotItem& item = win.Item(itemIndex);
  win.Interp.SaveVariables();
  bool closed = false;
  auto add = [&](int16_t dir) {
    OrbitRecord* rec = NewFlowOrbit(win, itemIndex, start, t0, dir, static_cast<int16_t>(code1),
                                    static_cast<int16_t>(code2), static_cast<int16_t>(code3),
                                    static_cast<int16_t>(levelAxis), static_cast<int16_t>(parameter), width, duration);
    return Walk(win, dc, item, *rec);
  };
  if (direction >= 0) closed = add(1);
  if (direction <= 0 && !closed) add(-1);
  win.Interp.RestoreVariables();
  return 0;
}

int DrawOrbitList(TPlotWin& win, TDC& dc, int itemIndex) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  PlotItem& item = win.Item(itemIndex);
  // The list is newest first; drawn oldest first.
  const int n = CountOrbitRecords(item.orbits);
  if (n == 0) return 0;
  std::unique_ptr<const OrbitRecord*[]> order(new const OrbitRecord*[n]);
  int k = n;
  for (const OrbitRecord* r = item.orbits; r && k > 0; r = r->next) order[--k] = r;
  win.Interp.SaveVariables();
  for (int i = k; i < n; ++i) Walk(win, dc, item, *order[i]);
  win.Interp.RestoreVariables();
  return 0;
}
