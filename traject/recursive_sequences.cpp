/*
 * Iterates an item's expression trees from a record's start and shows each term as a dot, a joined
 * dot, an arrow or a table row. Each pass outputs the current term first, then computes the next
 * one and tests it for a return to the start and for leaving the allowed region. The term is
 * carried in plotted coordinates on log axes and in plain values otherwise. Complex arithmetic is
 * switched on in the shared interpreter during the loop and must be off again when the function
 * returns.
 */
#include "traject/recursive_sequences.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "traject/drawing_aborted.h"
#include "traject/flow_step.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "traject/table_rows.h"
#include "traject/trajectory_steps.h"

namespace {

using namespace NodeCode;

constexpr int kX = LetterX - LetterAt, kY = LetterY - LetterAt;

// A null tree or a failed evaluation returns false and leaves out unchanged; callers then end the
// orbit.
bool Value(TPlotWin& win, ExprNode* tree, Complex* out) {
  if (!tree || !EvaluateTree(win.Interp, tree)) return false;
  *out = tree->value;
  return true;
}

// Complex arithmetic is on only while an orbit of a complex item is drawn.
struct ComplexArithmeticScope {
  explicit ComplexArithmeticScope(Interpreter& in) : in_(in) {}
  // Clearing the switch in the destructor covers each way out of the drawing function, including
  // an exception.
  ~ComplexArithmeticScope() { in_.ComplexArithmetic = 0; }
  Interpreter& in_;
};

}  // namespace

int DrawRecursiveOrbit(TPlotWin& win, TDC& dc, int itemIndex, OrbitRecord& rec, TableText* table, int width,
                       int decimals) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  PlotItem& item = win.Item(itemIndex);
  const bool threeD = win.Dimension == 3;
  const bool logAxes = win.LogAxesMode != 0;
  const bool complexItem = win.Interp.ComplexSyntax && item.flag55;
  const bool connect = item.flag60 != 0, arrows = item.polynomialFlag != 0;  // the arrows box of a sequence
  // 0 gives separate dots, 1 dots joined by lines, 3 arrows without dots. The arrows box has no
  // effect unless the terms are connected.
  const int mode = !connect ? 0 : arrows ? 3 : 1;
  // True for plane code 11 in two dimensions and 12 in three: each component is then plotted
  // against the term number.
  const bool allComponents = win.PlaneCode == win.Dimension + 9;
  const int rowKind = threeD ? 32 : 12;
  ComplexArithmeticScope complexOff(win.Interp);

  EvaluateOrbitStart(win, rec);
  LdVec3 term{rec.startX, rec.startY, threeD ? rec.startZ : 0};
  const LdVec3 start = term;

  PenSpec pen = rec.orbitPen;
  pen.color = win.Monochrome ? 0 : static_cast<int16_t>(win.EffectiveColorIndex(rec.orbitPen.color));
  const TPen tpen = win.MakePenOf(pen.color, 1, pen.style);
  const TBrush brush(win.EffectiveColor(pen.color));
  TClientDC echo(win);
  TDC* live = win.Trajectory.LiveDrawing ? &echo : nullptr;
  for (TDC* d : {&dc, static_cast<TDC*>(&echo)}) {
    d->SelectObject(tpen);
    d->SelectObject(brush);
  }
  const int32_t dotSize = win.Printing ? pen.width : win.LineWidthForDevice(dc, pen.width);
  const long double arrowSize = win.TickSizePx * win.UnitsPerPixel.x;
  const long double closing = win.CompanionLengths[0];

  // A term count from a document may be anything: below 0 it is 0.
  const long long N = std::max<long long>(0, static_cast<long long>(RoundToInt(rec.endT)));
  std::vector<LdVec2> multiput;
  if (connect) win.ExportPathBegin(2000);

  LdVec2 P, previousP;
  LdVec2 previousComponents[2];
  bool previousVisible = false, returned = false, ended = false;
  int key = 0;
  long long n = 0;
  for (;; ++n) {
    if (complexItem) win.Interp.ComplexArithmetic = 1;
    const long double t = static_cast<long double>(n);
    LdVec3 q = term;
    MapPlotPoint(win, q);
    win.SelectPlotCoordinates(q, P, t);
    // The first component replaces the projected point here; the remaining ones are added further
    // down.
    if (allComponents) P = {t, term.x};
    // In two dimensions each term counts as shown, and the drawing calls decide whether it is
    // visible.
    const bool shown = !threeD || (win.IsInView(P) && !win.PointHiddenBySurfaces(term));
    if (shown) {
      bool visible = false;
      if (table) {
        AppendTableRow(win, *table, rowKind, width, decimals, &t, term);
      } else {
        if (mode != 3) {
          visible = DrawDot(win, dc, P, pen.color, dotSize);
          if (live) DrawDot(win, *live, P, pen.color, dotSize);
        } else {
          // No dot is drawn in arrow mode, so visibility has to come from the conversion to
          // pixels.
          TPoint px;
          visible = win.WorldToScreen(P, &px);
        }
        if (win.TeXMode && win.IsInView(P)) multiput.push_back(P);
        // Both ends must be visible. The flag starts false, so term 0 never gets a segment.
        if (mode != 0 && visible && previousVisible) {
          win.DrawWorldSegment(dc, previousP, P, arrowSize, pen, false, mode);
          if (live) win.DrawWorldSegment(*live, previousP, P, arrowSize, pen, false, mode);
        }
        if (allComponents) {
          const long double others[2] = {term.y, term.z};
          for (int c = 0; c < (threeD ? 2 : 1); ++c) {
            const LdVec2 point{t, others[c]};
            visible = DrawDot(win, dc, point, pen.color, dotSize);
            if (live) DrawDot(win, *live, point, pen.color, dotSize);
            if (win.TeXMode && win.IsInView(point)) multiput.push_back(point);
            if (connect && visible && previousVisible) {
              if (win.TeXMode) {
                win.TeXLine(previousComponents[c], point, 0);
              } else {
                win.DrawWorldLine(dc, previousComponents[c], point, false);
                if (live) win.DrawWorldLine(*live, previousComponents[c], point, false);
              }
            }
            previousComponents[c] = point;
          }
        }
      }
      previousP = P;
      previousVisible = visible;
    }
    // Decided before the next term is computed, so a return found in one pass still lets the
    // repeated start be output in the following pass. With period 3 and N = 10, term 3 is output
    // and the loop ends with n = 3.
    const bool last = n >= N || returned;

    // The next term, also after the last one (for the closing test).
    LdVec3 next = term;
    // On log axes the term holds axis coordinates: they are turned into values for the trees, and
    // the result is mapped back. A result that cannot be mapped ends the orbit.
    if (logAxes) {
      LdVec2 v{term.x, term.y};
      win.LogAxisToValue(v);
      win.Interp.VariableTable[kX] = Complex(v.x, 0);
      win.Interp.VariableTable[kY] = Complex(v.y, 0);
      Complex a, b;
      if (!Value(win, item.tree[0], &a) || !Value(win, item.tree[1], &b)) break;
      LdVec2 m{a.re, b.re};
      if (!win.MapPoint2D(m)) break;
      next = {m.x, m.y, 0};
    } else if (win.Interp.ComplexArithmetic) {
      SetPointVariables(win, term);
      Complex z;
      if (!Value(win, item.tree[0], &z)) break;
      next = {z.re, z.im, 0};
    } else {
      SetPointVariables(win, term);
      Complex a, b, c;
      if (!Value(win, item.tree[0], &a) || !Value(win, item.tree[1], &b)) break;
      if (threeD && !Value(win, item.tree[2], &c)) break;
      next = {a.re, b.re, threeD ? c.re : 0};
    }
    // The last term is polled and tested for closing too: an orbit whose
    // next term is its start gets its closing line.
    if (!win.SuppressKeyPolling) key = DrawingAborted(&win) ? 83 : win.PollKey();
    // The distance is the sum of the absolute coordinate differences, compared with the window's
    // closing length.
    if (std::fabs(next.x - start.x) + std::fabs(next.y - start.y) + std::fabs(next.z - start.z) < closing) {
      returned = true;
      if (connect && previousVisible && !table) {
        LdVec3 s = start;
        MapPlotPoint(win, s);
        LdVec2 back;
        win.SelectPlotCoordinates(s, back, 0);
        // Plotted against the term number, the start lies at 0 on the horizontal axis.
        if (allComponents) back = {0, start.x};
        if (win.TeXMode) {
          win.TeXLine(previousP, back, 0);
        } else {
          win.DrawWorldLine(dc, previousP, back, false);
          if (live) win.DrawWorldLine(*live, previousP, back, false);
        }
      }
    }
    if (last) break;
    term = next;
    // A term outside the box is never output. The break also skips the increment, so if term 5
    // leaves, n stays 4, the last term handled.
    if (threeD && !PointInItemBox(item, term.x, term.y, term.z)) ended = true;
    if (!threeD && item.flag52 && !win.IsPointInView(term)) ended = true;
    if (ended || key == 83) break;
  }

  // The collected dots go out as one group with a single pen width; arrow mode has no dots to
  // write.
  if (win.TeXMode && mode != 3 && !multiput.empty()) {
    win.TeXBeginMultiput(pen.width);
    for (const LdVec2& p : multiput) win.TeXMultiputPoint(p);
    win.TeXEndMultiput();
  }
  win.Interp.ComplexArithmetic = 0;
  if (connect) win.ExportPathFlushColor(pen);
  // A flagged record takes the term number reached as its end value. Clearing the flag makes later
  // drawings keep that length.
  if (rec.orbitFlag) {
    rec.endT = static_cast<long double>(n);
    rec.orbitFlag = 0;
  }
  for (TDC* d : {&dc, static_cast<TDC*>(&echo)}) {
    d->RestorePen();
    d->RestoreBrush();
  }
  return key;
}
