/*
 * Marches one n-th order equation through state kept in the interpreter: the vector D
 * (Interp.XdotValues) and the variable T, which the tree of f reads and the steps write.
 * DrawXdotTrajectory loads the start values, sets T, evaluates f into D[n] and then repeats
 * XdotStep, sending each (T, D[0]) to the drawing outputs or to a table row. D[n] must hold f at
 * the current state before each step, so each successful step ends by evaluating it again.
 */
#include "traject/xdot_equations.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "shell/helpers.h"
#include "traject/drawing_aborted.h"
#include "traject/table_rows.h"

namespace {

constexpr int kT = NodeCode::LetterT - NodeCode::LetterAt;
constexpr int kWrongKind = 6;
constexpr int kFailedAtStart = 1;
constexpr int kStateSize = kXdotCount;

long double& Time(TPlotWin& win) { return win.Interp.VariableTable[kT].re; }

// D[n] = f at the current state; false when f fails.
bool EvaluateHighest(TPlotWin& win, ExprNode* tree, int n) {
  // D[n] is written only after f succeeds, so a failure keeps its former value.
  long double v = 0;
  if (!tree || !EvaluateValue(win.Interp, tree, &v)) return false;
  win.Interp.XdotValues[n] = v;
  return true;
}

// n is the last index, not a count: n + 1 values are copied, D[0] to D[n].
void Copy(long double* to, const long double* from, int n) { std::memcpy(to, from, sizeof(long double) * (n + 1)); }

// The plotted point of (t, x): through the window's map (log axes, the
// mapper); false when it has no place.
bool PlotPoint(TPlotWin& win, long double t, long double x, LdVec2& p) {
  p = {t, x};
  return win.MapPoint2D(p);
}

}  // namespace

// The slope of D[k] is D[k + 1], so each saved state serves twice: k1[k] is the start value of a
// component and k1[k + 1] its slope there. k2 to k4 hold the later stages in the same layout.
int XdotStep(TPlotWin& win, ExprNode* tree, int method, int n, long double h, long double* k1, long double* k2,
             long double* k3, long double* k4) {
  long double* D = win.Interp.XdotValues;
  Copy(k1, D, n);
  const bool rungeKutta = method != 0 && method != 1;
  const long double h2 = h / 2;
  const long double first = rungeKutta ? h2 : h;
  // Increasing k: each D[k] takes the old D[k + 1].
  for (int k = 0; k < n; ++k) D[k] += first * D[k + 1];
  // f must see the time of its stage: the whole step for the Euler methods, half of it for
  // Runge-Kutta, which adds the other half before its last stage.
  Time(win) += first;
  if (!EvaluateHighest(win, tree, n)) return 1;
  if (method == 0) return 0;
  if (method == 1) {
    // Averages the start slope with the one after the Euler step. D[k + 1] is still the predicted
    // value, as k increases. For x' = x, x = 1, h = 0.1: predicted 1.1, then 1 + 0.1 * 1.05 =
    // 1.105.
    for (int k = 0; k < n; ++k) D[k] = k1[k] + h * ((k1[k + 1] + D[k + 1]) * 0.5L);
    return EvaluateHighest(win, tree, n) ? 0 : 1;
  }
  Copy(k2, D, n);
  // The second midpoint stage: it starts again from k1 with the slopes of k2, and T stays at the
  // half step.
  for (int k = 0; k < n; ++k) D[k] = k1[k] + h2 * k2[k + 1];
  if (!EvaluateHighest(win, tree, n)) return 1;
  Copy(k3, D, n);
  Time(win) += h2;
  for (int k = 0; k < n; ++k) D[k] = k1[k] + h * k3[k + 1];
  if (!EvaluateHighest(win, tree, n)) return 1;
  Copy(k4, D, n);
  for (int k = 0; k < n; ++k)
    D[k] = k1[k] + h * (k1[k + 1] + 2 * k2[k + 1] + 2 * k3[k + 1] + k4[k + 1]) * (1.0L / 6);
  return EvaluateHighest(win, tree, n) ? 0 : 1;
}

int XdotPointInView(TPlotWin& win, long double t, long double x) {
  const LdBox& box = win.UseAltViewBox ? win.AltViewBox : win.ViewBox;
  // The negated tests make a NaN count as outside. t is tested first, so a point outside both
  // ranges gives 2.
  if (!(t >= box.xmin && t <= box.xmax)) return 2;
  if (!(x >= box.ymin && x <= box.ymax)) return 1;
  return 0;
}

// Only values closed by ";" are read: "1;0;2" sets D[0] = 1 and D[1] = 0 and ignores the 2. A
// value that fails still uses up its place, so later ones do not shift.
int LoadXdotInitialValues(TPlotWin& win, const OrbitRecord& rec) {
  if (rec.orbitKind != kNthOrderOrbit) return kWrongKind;
  const char* list = rec.orbitText[0];
  if (!list) return 0;
  // Bounded by the stored size, so the text need not end in a zero byte.
  const size_t length = strnlen(list, rec.orbitTextSize[0]);
  size_t start = 0;
  for (int k = 0; k < kXdotCount && start < length; ++k) {
    const void* found = std::memchr(list + start, ';', length - start);
    if (!found) break;
    const size_t end = static_cast<size_t>(static_cast<const char*>(found) - list);
    const std::string value(list + start, end - start);
    long double v = 0;
    // A value that does not evaluate leaves its place as it was.
    if (win.EvaluateText(value.c_str(), &v) == 0) win.Interp.XdotValues[k] = v;
    start = end + 1;
  }
  return 0;
}

int DrawXdotTrajectory(TPlotWin& win, TDC& dc, int itemIndex, OrbitRecord& rec, TableText* table, int width,
                       int decimals) {
  if (rec.orbitKind != kNthOrderOrbit) return kWrongKind;
  if (!win.IsUsedItem(itemIndex)) return 0;
  const int n = rec.paramLetter;
  // The record check keeps documents to 2..10; D has 11 places.
  if (n < 1 || n >= kStateSize) return kWrongKind;
  PlotItem& item = win.Item(itemIndex);
  ExprNode* f = item.tree[2];
  // When set, leaving the x range ends the drawing too; otherwise the solution runs on unseen and
  // may come back. Leaving the t range ends a drawing in both cases.
  const bool boundary = item.flag52 != 0;
  const int method = rec.axisCode;
  const long double h = rec.stepSize;
  XdotLimitScope limit(win.Interp, n);
  long double* D = win.Interp.XdotValues;

  long double k1[kStateSize], k2[kStateSize], k3[kStateSize], k4[kStateSize];
  TClientDC echo(win);
  const bool live = win.Trajectory.LiveDrawing != 0;

  const int32_t ends = RoundToInt(rec.endT);
  // For a table endT is a number of steps, not a time: 50 gives the start row and up to 50 more.
  // Below 2, or when drawing, the count is in effect unlimited.
  const long long rowLimit = table && ends >= 2 ? ends : INT32_MAX;

  int result = LoadXdotInitialValues(win, rec);
  Time(win) = rec.startT;
  if (result == 0 && !EvaluateHighest(win, f, n)) result = kFailedAtStart;

  PenSpec pen = rec.orbitPen;
  pen.color = win.Monochrome ? 0 : static_cast<int16_t>(win.EffectiveColorIndex(rec.orbitPen.color));
  const TPen tpen = win.MakePen(pen);
  dc.SelectObject(tpen);
  echo.SelectObject(tpen);

  LdVec2 P;
  // A point the map cannot place is treated like one outside the x range, so it ends the drawing
  // only with the boundary flag.
  int v = PlotPoint(win, Time(win), D[0], P) ? XdotPointInView(win, P.x, P.y) : 1;
  bool inView = v == 0;
  bool going = table || !(v == 2 || (v == 1 && boundary));
  auto row = [&](int kind) {
    AppendTableRow(win, *table, kind, width, decimals, &Time(win), {D[0], D[1], 0});
    // A row the text can no longer take ends the table.
    if (table->Closed()) going = false;
  };
  // The start row is written even when f failed there; the loop is then skipped.
  if (table) row(10);
  win.ExportPathBegin(2000);
  if (inView && !table) {
    if (win.TeXMode) {
      win.TeXBeginPlot();
      win.TeXPlotPoint(P);
    }
    win.ExportPathAddColored(P, pen);
  }

  long long count = 0;
  while (going && result == 0) {
    const long double before = Time(win);
    // A failed step, or one too small to move t, adds no point.
    if (XdotStep(win, f, method, n, h, k1, k2, k3, k4) != 0 || Time(win) == before) break;
    // Kept before PlotPoint overwrites P, as the segment needs both ends.
    const LdVec2 previous = P;
    v = PlotPoint(win, Time(win), D[0], P) ? XdotPointInView(win, P.x, P.y) : 1;
    if (!table && (v == 2 || (v == 1 && boundary))) going = false;
    if (table) {
      // Every step is a row, wherever it lies.
      row(11);
    } else if (inView && v != 0) {
      // The segment that leaves the view is not drawn; the line stops at the last point inside.
      win.ExportPathBreak();
      if (win.TeXMode) win.TeXEndPlot();
      inView = false;
    } else if (inView) {
      if (win.TeXMode) win.TeXPlotPoint(P);
      win.ExportPathAddColored(P, pen);
      win.DrawWorldLine(dc, previous, P, false);
      if (live) win.DrawWorldLine(echo, previous, P, false);
    } else if (v == 0) {
      // Back in the view: every output resumes here.
      inView = true;
      // Only the point is put down here. The first segment after the return is drawn by the next
      // step, if that stays in view.
      if (win.TeXMode) {
        win.TeXBeginPlot();
        win.TeXPlotPoint(P);
      }
      win.ExportPathAddColored(P, pen);
    }
    if (++count >= rowLimit) going = false;
    if (!win.SuppressKeyPolling) result = DrawingAborted(&win) ? kStopKey : win.PollKey();
    // The delay is a busy loop, and the volatile sum keeps it from being optimised away.
    if (live) {
      // 64 bits: 100 times a large delay passes the int range.
      volatile long double sink = 0;
      const long long waits = 100LL * win.Tools.IvpDelay;
      for (long long k = 0; k < waits; ++k) sink = sink + std::sin(0.123456789L);
    }
  }

  // A plot left earlier was closed in the loop, so only one still open is closed here.
  if (inView && !table && win.TeXMode) win.TeXEndPlot();
  win.ExportPathFlushColor(pen);
  // Both contexts let go of the pen before tpen is destroyed at the return.
  dc.RestorePen();
  echo.RestorePen();
  return result;
}
