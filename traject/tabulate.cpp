#include "traject/tabulate.h"

#include <utility>

#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "interp/expr_node.h"
#include "interp/simpson.h"
#include "items/orbit_record.h"
#include "traject/intrinsic_curves.h"
#include "traject/orbit_tracer.h"
#include "traject/recursive_sequences.h"
#include "traject/xdot_equations.h"

namespace {
testhooks::TabulateStandIns& StandIns() {
  static testhooks::TabulateStandIns standIns;
  return standIns;
}

// The variable's index is its letter's place in the alphabet: 'X' - '@' is 88 - 64 = 24.
constexpr int kX = 'X' - '@';
constexpr int32_t kPanelsPerUnit = 40;
// Below 30 and neither 12 nor 32, so AppendTableRow writes two coordinates and no index.
constexpr int kIntegralRow = 11;
}  // namespace

void TabulateOrbit(TPlotWin& win, TableText& text, int itemIndex, OrbitRecord* trajectory, int width, int decimals) {
  if (StandIns().orbit) {
    StandIns().orbit(win, text, itemIndex, trajectory, width, decimals);
    return;
  }
  if (!win.IsUsedItem(itemIndex) || !trajectory) return;
  // Nothing is drawn in table mode; the tracers still want a context.
  TClientDC dc(win);
  switch (win.Item(itemIndex).kind) {
    case ItemKind::Flow:
    case ItemKind::SpaceFlow:
    case ItemKind::Intersection: {
      // The tracer reports these two through pointers; a table has no use for them.
      bool closed = false;
      long double time = 0;
      DrawOdeTrajectory(win, dc, itemIndex, *trajectory, &closed, &time, &text, width, decimals);
      break;
    }
    case ItemKind::Slope: win.DrawIvpSolution(dc, itemIndex, *trajectory, &text, width, decimals); break;
    case ItemKind::Sequence:
    case ItemKind::SpaceSequence: DrawRecursiveOrbit(win, dc, itemIndex, *trajectory, &text, width, decimals); break;
    case ItemKind::NthOrder: DrawXdotTrajectory(win, dc, itemIndex, *trajectory, &text, width, decimals); break;
    default: break;
  }
}

void TabulateIntegralCurve(TPlotWin& win, TableText& text, int itemIndex, int width, int decimals) {
  if (StandIns().integralCurve) {
    StandIns().integralCurve(win, text, itemIndex, nullptr, width, decimals);
    return;
  }
  if (!win.IsUsedItem(itemIndex)) return;
  const PlotItem& item = win.Item(itemIndex);
  ExprNode* f = item.tree[1];
  if (item.kind != ItemKind::IndefiniteIntegral || !f) return;
  const long double lo = item.tableFrom, hi = item.tableTo;
  const int n = item.tableSteps;
  // Without steps the table is the single row at lo, and the division by zero is avoided.
  const long double step = n > 0 ? (hi - lo) / n : 0;
  // The lower limit is read straight from the root node of the first tree, without evaluating it;
  // with no tree it is 0.
  const long double base = item.tree[0] ? item.tree[0]->value.re : 0;
  Interpreter& in = win.Interp;
  // The integration works on the interpreter's X, so the variables are put back at the end; an
  // early return added in between would skip that.
  in.SaveVariables();
  long double x = lo, y = 0;
  // The integral from base to lo gives the first y, and each later row adds only its own piece.
  // For f = x, base 0, from 1 to 2 in 2 steps, y runs 0.5, 0.5 + 0.625 = 1.125, 1.125 + 0.875 = 2.
  bool ok = SimpsonIntegral(in, f, kX, base, x, kPanelsPerUnit, &y);
  AppendTableRow(win, text, kIntegralRow, width, decimals, nullptr, LdVec3{x, y, 0});
  for (int i = 1; i <= n && ok; ++i) {
    // The last row takes hi itself, so rounding gathered by repeated adding of step does not shift
    // the end.
    const long double next = i == n ? hi : x + step;
    long double piece = 0;
    ok = SimpsonIntegral(in, f, kX, x, next, kPanelsPerUnit, &piece);
    y += piece;
    x = next;
    AppendTableRow(win, text, kIntegralRow, width, decimals, nullptr, LdVec3{x, y, 0});
  }
  in.RestoreVariables();
}

void TabulateIntrinsicCurve(TPlotWin& win, TableText& text, int itemIndex, int width, int decimals) {
  if (StandIns().intrinsicCurve) {
    StandIns().intrinsicCurve(win, text, itemIndex, nullptr, width, decimals);
    return;
  }
  if (!win.IsUsedItem(itemIndex)) return;
  const int kind = win.Item(itemIndex).kind;
  if (kind != ItemKind::Intrinsic && kind != ItemKind::SpaceIntrinsic) return;
  // Tabulating draws the curve on the window too.
  TClientDC dc(win);
  if (kind == ItemKind::SpaceIntrinsic) {
    DrawIntrinsicCurve3D(win, dc, itemIndex, &text, width, decimals);
  } else {
    DrawIntrinsicCurve(win, dc, itemIndex, &text, width, decimals);
  }
}

void testhooks::SetTabulateStandIns(TabulateStandIns standIns) { StandIns() = std::move(standIns); }
