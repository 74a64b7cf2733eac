/*
 * Integrates a first-order slope equation from a record's start and outputs the solution as a
 * curve or as table rows. The drawing loop advances the unmapped point with one step of the chosen
 * method, maps it to the plot, classifies it against the view and then extends, breaks or resumes
 * the curve. Each slope evaluation sets X and Y in the window's shared interpreter. The loop ends
 * on a failed step, a limit, the view boundary, a full table or the stop key.
 */
#include "traject/slope_solutions.h"

#include <cmath>
#include <cstdint>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter_host.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "shell/helpers.h"
#include "traject/drawing_aborted.h"
#include "traject/table_rows.h"

namespace {

constexpr int kX = NodeCode::LetterX - NodeCode::LetterAt, kY = NodeCode::LetterY - NodeCode::LetterAt;
constexpr int kSlopeTree = 2;
constexpr int kSlopeRowKind = 11;
constexpr int32_t kUnlimitedSteps = 2147483647;
constexpr long double kSteepSlope = 5;

// On failure k keeps its old value, but X and Y have already been changed.
bool SlopeAt(TPlotWin& win, ExprNode* f, long double x, long double y, long double& k) {
  Interpreter& in = win.Interp;
  in.VariableTable[kX].re = x;
  in.VariableTable[kY].re = y;
  long double v;
  if (!f || !EvaluateValue(in, f, &v)) return false;
  k = v;
  return true;
}

// The busy pause of slow drawing: 100 x delay sines, counted in 64 bits.
void LivePause(TPlotWin& win) {
  // volatile keeps the compiler from removing a loop whose result is not used.
  volatile long double sink = 0;
  const int64_t count = 100LL * static_cast<int64_t>(win.Tools.IvpDelay);
  for (int64_t k = 0; k < count; ++k) sink = sink + std::sin(0.123456789L);
}

}  // namespace

// Returns 0 with p advanced by h, or 1 when the step fails; p may then already hold a trial point,
// so the caller must not use it.
int IvpStep1(TPlotWin& win, ExprNode* f, uint16_t method, LdVec2& p, long double h) {
  const bool rungeKutta = method != kEulerMethod && method != kModifiedEulerMethod;
  // Runge-Kutta works in half steps: h = 0.2 gives h1 = 0.1, and the far end is reached as 2 * h1.
  const long double h1 = rungeKutta ? h / 2 : h;
  const LdVec2 p0 = p;
  long double k1 = 0, k2 = 0;
  if (!SlopeAt(win, f, p0.x, p0.y, k1)) return 1;
  p = {p0.x + h1, p0.y + h1 * k1};
  // Euler needs this second slope too: a failure or a steep change of sign at the new point
  // rejects the step.
  if (!SlopeAt(win, f, p.x, p.y, k2)) return 1;
  // A sign change with a slope steeper than 5 is taken as a vertical tangent: 8 and -3 stop the
  // solution, 2 and -3 do not.
  if (win.InfiniteSlope && k1 * k2 < 0 && (std::fabs(k1) > kSteepSlope || std::fabs(k2) > kSteepSlope)) return 1;
  if (method == kEulerMethod) return 0;
  if (method == kModifiedEulerMethod) {
    // Y moves by the mean of the two slopes: k1 = 1, k2 = 3 and h = 0.1 add 0.2.
    p = {p0.x + (h1 + h1) / 2, p0.y + (h1 * k1 + h1 * k2) / 2};
    return 0;
  }
  // X keeps x0 + h/2 from the second slope: only Y is written.
  long double k3 = 0, k4 = 0;
  win.Interp.VariableTable[kY].re = p0.y + h1 * k2;
  if (!f || !EvaluateValue(win.Interp, f, &k3)) return 1;
  if (!SlopeAt(win, f, p0.x + 2 * h1, p0.y + 2 * h1 * k3, k4)) return 1;
  // The weights 1, 2, 2, 1 add up to 6 half steps, and a third of that is h: with h1 = 0.1, sx is
  // 0.6 and x advances by 0.2.
  const long double sx = h1 + 2 * h1 + 2 * h1 + h1;
  const long double sy = h1 * k1 + 2 * h1 * k2 + 2 * h1 * k3 + h1 * k4;
  p = {p0.x + sx * (1.0L / 3), p0.y + sy * (1.0L / 3)};
  return 0;
}

int IvpPointInView(TPlotWin& win, LdVec2 q) {
  const LdBox& v = win.ViewBox;
  // x is tested first, so a point outside both ways gives 2. Points on the border count as inside.
  if (q.x < v.xmin || q.x > v.xmax) return 2;
  if (q.y < v.ymin || q.y > v.ymax) return 1;
  return 0;
}

int DrawSlopeSolution(TPlotWin& win, TDC& dc, int itemIndex, OrbitRecord& rec, TableText* table, int width,
                      int decimals) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  PlotItem& item = win.Item(itemIndex);
  ExprNode* f = item.tree[kSlopeTree];
  const bool screenLimit = item.flag52 != 0;
  const bool drawing = table == nullptr;

  TClientDC echo(win);
  PenSpec pen = rec.orbitPen;
  pen.color = win.Monochrome ? 0 : static_cast<int16_t>(win.EffectiveColorIndex(rec.orbitPen.color));
  const TPen tpen = win.MakePen(pen);
  dc.SelectObject(tpen);
  echo.SelectObject(tpen);

  int32_t limit = kUnlimitedSteps;
  if (table) {
    const int32_t n = RoundToInt(rec.endT);
    // A count below 2 leaves the table without a step limit. The start row is not a step, so a
    // count of 10 gives up to 11 rows.
    if (n >= 2) limit = n;
  }
  auto row = [&](LdVec2 q) {
    AppendTableRow(win, *table, kSlopeRowKind, width, decimals, nullptr, {q.x, q.y, 0});
    // A full table ends the solution: with no step limit nothing else would.
    return !table->Closed();
  };
  auto mapped = [&](LdVec2 p, LdVec2& q) {
    q = p;
    return win.MapPoint2D(q);
  };

  LdVec2 p{rec.startX, rec.startY};
  LdVec2 q;
  // A point that cannot be mapped is treated like one outside in x.
  int c = mapped(p, q) ? IvpPointInView(win, q) : 2;
  bool onScreen = c == 0;
  bool go = true;
  // Leaving in x ends a drawing; leaving in y ends it only with the screen limit, since the curve
  // may come back. Tables ignore the view.
  if (drawing && (c == 2 || (c == 1 && screenLimit))) go = false;
  if (table && !row(q)) go = false;

  win.ExportPathBegin(2000);
  if (drawing && onScreen) {
    win.TeXBeginPlot();
    win.TeXPlotPoint(q);
    win.ExportPathAddColored(q, pen);
  }
  LdVec2 previous = q;
  int32_t steps = 0;
  int key = 0;
  while (go) {
    const long double x0 = p.x;
    if (IvpStep1(win, f, static_cast<uint16_t>(rec.axisCode), p, rec.stepSize) != 0) break;
    // A step below x's resolution would never leave the view.
    if (p.x == x0) break;
    c = mapped(p, q) ? IvpPointInView(win, q) : 2;
    if (drawing && (c == 2 || (c == 1 && screenLimit))) go = false;
    if (table && !row(q)) go = false;
    if (drawing) {
      // The curve is closed at its last visible point, with no segment towards the outside one.
      if (onScreen && c != 0) {
        onScreen = false;
        win.ExportPathBreak();
        win.TeXEndPlot();
      } else if (onScreen) {
        win.TeXPlotPoint(q);
        win.ExportPathAddColored(q, pen);
        win.DrawWorldLine(dc, previous, q, false);
        if (win.Trajectory.LiveDrawing) win.DrawWorldLine(echo, previous, q, false);
      } else if (c == 0) {
        // Back in view: every output resumes here, with no segment.
        onScreen = true;
        win.TeXBeginPlot();
        win.TeXPlotPoint(q);
        win.ExportPathAddColored(q, pen);
      }
    }
    previous = q;
    if (++steps >= limit) go = false;
    if (!win.SuppressKeyPolling) {
      key = DrawingAborted(&win) ? kStopKey : win.PollKey();
      if (key == kStopKey) go = false;
    }
    if (win.Trajectory.LiveDrawing) LivePause(win);
  }
  // A curve that left the view has already been ended in the loop, so only an open one is ended
  // here.
  if (drawing && onScreen) win.TeXEndPlot();
  win.ExportPathFlushColor(pen);
  dc.RestorePen();
  echo.RestorePen();
  return key;
}
