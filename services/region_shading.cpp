/*
 * Shades the region between an upper and a lower boundary, each an expression tree in X, as
 * lattice dots, filled polygons or PicTeX vshade blocks. One shade record, or all records of the
 * window together, first becomes a pair of trees built from copies, which the drawing function
 * owns, and an X interval. The dot and band renderers step over pixel columns and evaluate both
 * trees at each; the PicTeX writer splits the interval at the roots where boundaries bend or cross
 * and samples each piece. X lives in the shared interpreter, so it must be set before evaluating.
 */
#include "services/region_shading.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/number_lists.h"
#include "interp/root_search.h"
#include "interp/tree_builders.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"

namespace {

using namespace NodeCode;

constexpr int kX = LetterX - LetterAt;
constexpr long double kMergeTolerance = 1e-13L;
constexpr int kShadeBreakpoints = 50, kShadeRootsPerCall = 25;
constexpr int kIntersectionBreakpoints = 100, kIntersectionRootsPerCall = 50;
constexpr int kTestPointTries = 3;
// The nine cells of the 3 x 3 dot lattice.
constexpr int kXPhase[9] = {0, 2, 0, 1, 2, 0, 2, 1, 1};
// Read together with kXPhase: the nine (x, y) pairs are all different, so shades with different
// patterns put their dots on different lattice cells and stay visible where they overlap.
constexpr int kYPhase[9] = {0, 1, 2, 0, 2, 1, 0, 2, 1};

ExprNode* Num(long double v) { return NewNumberNode(v); }
// The new node takes over its operands. A tree that must survive, such as an item's own, goes in
// through CopyTree.
ExprNode* MaxOf(ExprNode* a, ExprNode* b) { return NewNode(Max, a, b); }
ExprNode* MinOf(ExprNode* a, ExprNode* b) { return NewNode(Min, a, b); }

// Item indices lie below kShadeToAxis; values from there up are codes for a bound that is no graph
// and must not reach GraphTree.
bool IsGraphBound(uint16_t second) { return second < kShadeToAxis; }

// The function tree of an explicit graph, or null.
ExprNode* GraphTree(TPlot0Win& win, int index) {
  // The tree returned still belongs to the item: callers copy it or read it, and never free it.
  if (!win.IsUsedItem(index)) return nullptr;
  PlotItem& it = win.Item(index);
  return it.kind == ItemKind::Explicit ? it.tree[1] : nullptr;
}

bool ShadeItemsUsable(TPlot0Win& win, const ShadeRecord& s) {
  return GraphTree(win, s.firstItem) && (!IsGraphBound(s.secondBound) || GraphTree(win, s.secondBound));
}

// rowU and rowL are clamped to the client area, diff is not. Rows grow downwards, so a diff of 1
// or more means that U lies below L and the region is empty in this column.
struct Column {
  bool ok = false;
  int rowU = 0, rowL = 0, diff = 0;
  long double yU = 0, yL = 0;
};

int RowOf(TPlot0Win& win, long double y) { return RoundToInt(win.WorldToScreenYExact(y)) - win.DrawOffsetY; }

// Both boundaries at the X already set.
Column EvalShadeColumn(TPlot0Win& win, ExprNode* U, ExprNode* L) {
  Column c;
  long double v;
  if (!EvaluateValue(win.Interp, U, &v)) return c;
  c.yU = v;
  if (!EvaluateValue(win.Interp, L, &v)) return c;
  c.yL = v;
  c.rowU = RowOf(win, c.yU);
  c.rowL = RowOf(win, c.yL);
  // Taken before the clamping, so the order of the boundaries survives off screen: rows -50 and
  // -20 both clamp to 0, but diff stays -30.
  c.diff = c.rowU - c.rowL;
  c.rowU = std::clamp(c.rowU, 0, static_cast<int>(win.ClientHeight));
  c.rowL = std::clamp(c.rowL, 0, static_cast<int>(win.ClientHeight));
  c.ok = true;
  return c;
}

bool OnScreen(const TPlot0Win& win) { return !win.Printing && !win.EmfRecording; }

void DrawShadeDots(TPlot0Win& win, TDC& dc, ExprNode* U, ExprNode* L, long double xlo, long double xhi,
                   int colourIndex, int xPhase, int yPhase, ColorRef colour, bool onlyNonEmpty) {
  int step = win.DotStep > 0 ? win.DotStep : 3;
  // The half size of a dot comes first because the printing step depends on it: PrinterPenExtra 1
  // gives half 2 and a step of 18.
  int half = win.PrinterPenExtra + 1;
  if (win.EmfRecording) half = 3;
  if (win.Printing) step = 9 * half;
  if (win.EmfRecording) step *= std::max<int>(1, win.EmfScale);
  // Dots are aligned to column 0 of the drawing area, not to the start of the shade, so the
  // lattices of different shades keep their distance. With step 3 and phase 2, a start at column
  // 10 moves to 11.
  int c0 = std::max(0, win.WorldToScreenX(xlo) - win.DrawOffsetX);
  const int c1 = win.WorldToScreenX(xhi) - win.DrawOffsetX;
  while (c0 % step != xPhase % step) ++c0;
  const PenSpec svgPen{static_cast<int16_t>(colourIndex), 1, 0};
  for (int c = c0; c < c1; c += step) {
    const long double X = win.ScreenToWorldX(win.DrawOffsetX + c);
    win.Interp.SetVariable(kX, X);
    const Column col = EvalShadeColumn(win, U, L);
    if (!col.ok || (onlyNonEmpty && col.diff >= 1)) continue;
    int r0 = std::min(col.rowU, col.rowL);
    const int r1 = std::max(col.rowU, col.rowL);
    // With equal rows the loop below draws nothing, so the alignment is left out; otherwise r0
    // goes down to the next row of the pattern, as c0 did for columns.
    if (r0 != r1)
      while (r0 % step != yPhase % step) ++r0;
    for (int r = r0; r < r1; r += step) {
      const int x = win.DrawOffsetX + c, y = win.DrawOffsetY + r;
      // EPS takes the dot in world units and skips the device context. SVG output is written in
      // addition to the drawing on dc below.
      if (win.EpsMode) {
        win.EpsCircle({X, win.ScreenToWorldY(y)}, 0.2L * win.UnitsPerPixel.x, 0, colourIndex, colourIndex, 0);
        continue;
      }
      if (win.SvgMode) win.SvgCircle(x, y, 1, svgPen, colourIndex, 0);
      if (OnScreen(win))
        dc.SetPixel(x, y, colour);
      else
        dc.Rectangle(x - half, y - half, x + half + 1, y + half + 1);
    }
  }
}

// The pixel and world points of the open band: the upper edge left to
// right, the lower edge kept right to left.
struct Band {
  std::vector<TPoint> upper, lower;
  std::vector<LdVec2> upperW, lowerW;
  void Clear() {
    upper.clear();
    lower.clear();
    upperW.clear();
    lowerW.clear();
  }
};

void AddBandPoints(TPlot0Win& win, Band& b, int c, int rowU, int rowL, long double x, long double yU,
                   long double yL) {
  b.upper.push_back({win.DrawOffsetX + c, win.DrawOffsetY + rowU});
  b.lower.push_back({win.DrawOffsetX + c, win.DrawOffsetY + rowL});
  if (win.EpsMode) {
    b.upperW.push_back({x, yU});
    b.lowerW.push_back({x, yL});
  }
}

template <class P>
std::vector<P> Outline(const std::vector<P>& upper, const std::vector<P>& lower, size_t capacity) {
  std::vector<P> out(upper);
  // The lower edge goes in backwards so that the outline runs once round the band: columns 1, 2, 3
  // give upper 1, 2, 3 and then lower 3, 2, 1.
  out.insert(out.end(), lower.rbegin(), lower.rend());
  if (out.size() > capacity) out.resize(capacity);
  return out;
}

void DrawBand(TPlot0Win& win, TDC& dc, const Band& b, size_t capacity, int colourIndex) {
  const ColorRef colour = win.EffectiveColor(colourIndex);
  if (win.EpsMode) {
    const std::vector<LdVec2> p = Outline(b.upperW, b.lowerW, capacity);
    // A column gives two points, so a band needs at least three columns to be drawn; the pixel
    // outline below has the same limit.
    if (p.size() >= 5) win.EpsPolygon(p.data(), static_cast<int>(p.size()), false, colour, 1, colour, 0);
    return;
  }
  const std::vector<TPoint> p = Outline(b.upper, b.lower, capacity);
  if (p.size() < 5) return;
  if (win.SvgMode)
    win.SvgPolygon(p.data(), static_cast<int>(p.size()), false, colour, 1, colour, 0);
  else
    dc.Polygon(p.data(), static_cast<int>(p.size()));
}

// Copies of the bounding graphs' function trees.
struct BoundTrees {
  ExprNode* a = nullptr;
  ExprNode* b = nullptr;
};

// The roots of f = g on [lo, hi] merged into the breakpoints.
void AddRoots(TPlot0Win& win, const ExprNode* f, const ExprNode* g, long double lo, long double hi,
              std::vector<long double>& points, int& count, int capacity, int perCall) {
  std::vector<long double> roots(static_cast<size_t>(perCall));
  // Goes in as the room in roots and comes back as the number of roots found.
  int found = perCall;
  if (ScanForRoots(win.Interp, f, g, lo, hi, roots.data(), &found, 50, kX) && found > 0)
    SortMergeValues(points.data(), &count, capacity, roots.data(), found);
}

// The line "X L U" of the vshade block at x; false when a boundary does not
// evaluate there.
bool VShadeLine(TPlot0Win& win, ExprNode* U, ExprNode* L, long double x, std::string& out) {
  win.Interp.SetVariable(kX, x);
  if (!EvaluateTree(win.Interp, L)) return false;
  const long double l = L->value.re;
  if (!EvaluateTree(win.Interp, U)) return false;
  const long double u = U->value.re;
  // Through the frame mapping, as every other primitive of a frame.
  const LdVec2 low = win.FramePoint({x, l}), high = win.FramePoint({x, u});
  char a[64], b[64], c[64];
  FormatFixed(low.x, 8, 6, a, sizeof a);
  FormatFixed(low.y, 8, 6, b, sizeof b);
  FormatFixed(high.y, 8, 6, c, sizeof c);
  out = std::string(a) + " " + b + " " + c + "\r\n";
  return true;
}

// True when the region is not empty at a random inner point of the piece;
// a point where a boundary fails is tried again, up to three times.
bool PieceNotEmpty(TPlot0Win& win, ExprNode* U, ExprNode* L, long double x0, long double x1) {
  for (int k = 0; k < kTestPointTries; ++k) {
    const long double t = RandomBetween(0.2L, 0.8L);
    // t stays between 0.2 and 0.8, so a piece from 0 to 10 is tested between 2 and 8. The ends are
    // no use for the test, since the boundaries may meet there.
    win.Interp.SetVariable(kX, t * x0 + (1 - t) * x1);
    if (!EvaluateTree(win.Interp, U) || !EvaluateTree(win.Interp, L)) continue;
    // One point decides for the whole piece, because the pieces are cut where the boundaries
    // cross.
    return U->value.re >= L->value.re + kMergeTolerance;
  }
  return false;
}

void WriteVShade(TPlot0Win& win, ExprNode* U, ExprNode* L, const long double* points, int count,
                 int colourIndex) {
  if (!win.TeXSetShadeGrid(colourIndex)) return;
  const std::string header = std::string(win.TeXEscapeText) + "vshade\r\n";
  for (int i = 0; i + 1 < count; ++i) {
    const long double x0 = points[i], x1 = points[i + 1];
    // The number of steps follows the width of the piece: with HalfExtents.x 5, a piece 10 wide
    // gets 50 steps, while one 0.4 wide would get 2 and is raised to 4.
    int n = RoundToInt((x1 - x0) * 25 / win.HalfExtents.x);
    n = std::max(n, 4);
    const long double h = (x1 - x0) / n;
    if (!PieceNotEmpty(win, U, L, x0, x1)) continue;
    // A failed evaluation ends the block; the next X that evaluates starts
    // a new one. A block needs two lines to shade anything.
    std::string block;
    int lines = 0;
    auto flush = [&] {
      if (lines >= 2) win.ExportWrite(header + block + " /\r\n");
      block.clear();
      lines = 0;
    };
    // Both ends are sampled, so neighbouring pieces share the X of their common breakpoint and
    // leave no gap.
    for (int k = 0; k <= n; ++k) {
      std::string line;
      if (VShadeLine(win, U, L, x0 + k * h, line)) {
        block += line;
        ++lines;
      } else {
        flush();
      }
    }
    flush();
  }
}

// The interval cut to the view; false when nothing is left of it.
bool ClipToView(TPlot0Win& win, long double& lo, long double& hi) {
  // Changes the caller's interval in place. An interval narrower than the merge tolerance counts
  // as empty.
  lo = std::max(lo, win.ViewBox.xmin);
  hi = std::min(hi, win.ViewBox.xmax);
  return !(hi < lo + kMergeTolerance);
}

int WriteShadeTeX(TPlot0Win& win, const ShadeRecord& shade) {
  if (shade.color == 1) return 0;
  ExprNode *U, *L;
  long double lo, hi;
  if (!BuildShadeBoundaryTrees(win, shade, &U, &L, &lo, &hi)) return 0;
  TreePtr u(U), l(L);
  if (!ClipToView(win, lo, hi)) return 0;
  std::vector<long double> points(kShadeBreakpoints);
  // The list starts as the two interval ends in ascending order, which SortMergeValues relies on
  // when it inserts the roots.
  points[0] = lo;
  points[1] = hi;
  int count = 2;
  TreePtr top(Num(win.ViewBox.ymax)), bottom(Num(win.ViewBox.ymin));
  const ExprNode* fA = GraphTree(win, shade.firstItem);
  auto roots = [&](const ExprNode* f, const ExprNode* g) {
    AddRoots(win, f, g, lo, hi, points, count, kShadeBreakpoints, kShadeRootsPerCall);
  };
  // U and L are cut at the view's top and bottom, so they bend where a graph passes these lines.
  // Making each such X a breakpoint puts a sample exactly on the bend.
  roots(fA, top.get());
  roots(fA, bottom.get());
  if (IsGraphBound(shade.secondBound)) {
    const ExprNode* fB = GraphTree(win, shade.secondBound);
    roots(fB, bottom.get());
    roots(fB, top.get());
    roots(fB, fA);
  }
  WriteVShade(win, U, L, points.data(), count, win.EffectiveColorIndex(shade.color));
  return 0;
}

struct IntersectionTrees {
  ExprNode* U = nullptr;
  ExprNode* L = nullptr;
  long double lo = 0, hi = 0;
  uint16_t colour = 0;
};

int BuildShadeIntersectionTrees(TPlot0Win& win, IntersectionTrees& t) {
  if (!win.Shades) return 6;
  // All records are checked before the first tree is built, so this return has nothing to free.
  for (const ShadeRecord* s = win.Shades; s; s = s->next)
    if (!ShadeItemsUsable(win, *s)) return 6;
  const long double ymin = win.ViewBox.ymin, ymax = win.ViewBox.ymax;
  t.lo = win.ViewBox.xmin;
  t.hi = win.ViewBox.xmax;
  ExprNode* u = nullptr;
  ExprNode* l = nullptr;
  for (const ShadeRecord* s = win.Shades; s; s = s->next) {
    // This copy is consumed once in each branch, by su or by sl; where a second one is needed it
    // is copied again.
    ExprNode* fA = CopyTree(GraphTree(win, s->firstItem));
    ExprNode *su, *sl;
    if (IsGraphBound(s->secondBound)) {
      ExprNode* fB = GraphTree(win, s->secondBound);
      su = MaxOf(CopyTree(fA), CopyTree(fB));
      sl = MinOf(fA, CopyTree(fB));
    } else if (s->secondBound == kShadeAbove) {
      su = Num(ymax);
      sl = fA;
    } else {
      su = fA;
      sl = Num(ymin);
    }
    // A point in every shade lies below the lowest upper boundary and above the highest lower one:
    // ranges 0 to 4 and 1 to 6 at some X leave 1 to 4. Where the result has U below L, the
    // intersection is empty at that X.
    u = u ? MinOf(u, su) : su;
    l = l ? MaxOf(l, sl) : sl;
    if (s->restricted) {
      t.lo = std::max(t.lo, s->leftEnd);
      t.hi = std::min(t.hi, s->rightEnd);
    }
    // The last record of the list decides the colour of the whole intersection.
    t.colour = s->color;
  }
  t.U = MaxOf(Num(ymin), MinOf(Num(ymax), u));
  t.L = MinOf(Num(ymax), MaxOf(Num(ymin), l));
  ResetIntegralCaches(t.U, 'X');
  ResetIntegralCaches(t.L, 'X');
  // Restricted shades may have no X in common. The trees are freed here because callers take
  // ownership only after a result of 0.
  if (t.hi < t.lo + kMergeTolerance) {
    FreeTree(t.U);
    FreeTree(t.L);
    t.U = t.L = nullptr;
    return 6;
  }
  return 0;
}

void WriteShadeIntersectionTeX(TPlot0Win& win, const IntersectionTrees& t) {
  long double lo = t.lo, hi = t.hi;
  if (!ClipToView(win, lo, hi)) return;
  std::vector<long double> points(kIntersectionBreakpoints);
  points[0] = lo;
  points[1] = hi;
  int count = 2;
  TreePtr top(Num(win.ViewBox.ymax)), bottom(Num(win.ViewBox.ymin));
  auto roots = [&](const ExprNode* f, const ExprNode* g) {
    AddRoots(win, f, g, lo, hi, points, count, kIntersectionBreakpoints, kIntersectionRootsPerCall);
  };
  for (const ShadeRecord* s = win.Shades; s; s = s->next) {
    const ExprNode* fA = GraphTree(win, s->firstItem);
    const ExprNode* fB = IsGraphBound(s->secondBound) ? GraphTree(win, s->secondBound) : nullptr;
    roots(fA, top.get());
    roots(fA, bottom.get());
    if (fB) {
      roots(fB, top.get());
      roots(fB, bottom.get());
      roots(fA, fB);
    }
    // Starting at s->next compares each pair of shades once. The boundary of the intersection can
    // change from one graph to another at any of these crossings.
    for (const ShadeRecord* o = s->next; o; o = o->next) {
      const ExprNode* gA = GraphTree(win, o->firstItem);
      const ExprNode* gB = IsGraphBound(o->secondBound) ? GraphTree(win, o->secondBound) : nullptr;
      roots(fA, gA);
      if (fB) roots(fB, gA);
      if (fB && gB) roots(fB, gB);
      if (gB) roots(fA, gB);
    }
  }
  if (t.colour == 1) return;
  WriteVShade(win, t.U, t.L, points.data(), count, win.EffectiveColorIndex(t.colour));
}

}  // namespace

void SortMergeValues(long double values[], int* count, int capacity, const long double more[], int moreCount) {
  // Works on a copy, because the loop below writes its result over values.
  std::vector<long double> merged(values, values + *count);
  for (int i = 0; i < moreCount; ++i) {
    auto at = std::find_if(merged.begin(), merged.end(), [&](long double v) { return !(v < more[i]); });
    merged.insert(at, more[i]);
  }
  int n = 0;
  for (long double v : merged) {
    // Compares with the last value kept, not the last one seen: of 0, 0.6e-13 and 1.2e-13 the
    // second is dropped and the third stays.
    if (n > 0 && !(v > values[n - 1] + kMergeTolerance)) continue;
    // The merged list is ascending, so a full array leaves out the largest values.
    if (n >= capacity) break;
    values[n++] = v;
  }
  *count = n;
}

bool BuildShadeBoundaryTrees(TPlot0Win& win, const ShadeRecord& shade, ExprNode** upper, ExprNode** lower,
                             long double* lo, long double* hi) {
  *upper = *lower = nullptr;
  // Checked before anything is built, so on false the caller has no tree to free and lo and hi are
  // not set.
  if (!ShadeItemsUsable(win, shade)) return false;
  const long double ymin = win.ViewBox.ymin, ymax = win.ViewBox.ymax;
  const ExprNode* fA = GraphTree(win, shade.firstItem);
  ExprNode *U, *L;
  switch (shade.secondBound) {
    case kShadeAbove:
      U = Num(ymax);
      L = MaxOf(Num(ymin), MinOf(CopyTree(fA), Num(ymax)));
      break;
    case kShadeBelow:
      U = MinOf(Num(ymax), MaxOf(CopyTree(fA), Num(ymin)));
      L = Num(ymin);
      break;
    // The graph may lie on either side of the axis. With f = -2 and a view from -1 to 5, U is
    // min(5, max(-2, 0)) = 0 and L is max(-1, min(-2, 0)) = -1.
    case kShadeToAxis:
      U = MinOf(Num(ymax), MaxOf(CopyTree(fA), Num(0)));
      L = MaxOf(Num(ymin), MinOf(CopyTree(fA), Num(0)));
      break;
    default: {
      const ExprNode* fB = GraphTree(win, shade.secondBound);
      U = MinOf(Num(ymax), MaxOf(CopyTree(fA), CopyTree(fB)));
      L = MaxOf(Num(ymin), MinOf(CopyTree(fA), CopyTree(fB)));
    }
  }
  ResetIntegralCaches(U, 'X');
  ResetIntegralCaches(L, 'X');
  *upper = U;
  *lower = L;
  *lo = shade.restricted ? shade.leftEnd : win.ViewBox.xmin;
  *hi = shade.restricted ? shade.rightEnd : win.ViewBox.xmax;
  return true;
}

void FillShadeBandsBetween(TPlot0Win& win, TDC& dc, ExprNode* U, ExprNode* L, long double xlo, long double xhi,
                           bool onlyNonEmpty, int colourIndex) {
  // The difference U - L, whose root is the crossing that the bisection below looks for.
  TreePtr D(NewNode(Minus, CopyTree(U), CopyTree(L)));
  xlo = std::max(xlo, win.ViewBox.xmin);
  xhi = std::min(xhi, win.ViewBox.xmax);
  if (xhi < xlo) return;
  int c = std::max(0, win.WorldToScreenX(xlo) - win.DrawOffsetX);
  const int cEnd = std::min(win.WorldToScreenX(xhi) - win.DrawOffsetX, static_cast<int>(win.ClientWidth));
  long double x = xlo;
  // One column in four pixels is evaluated, one in 32 when printing. dx is the same step in world
  // units, so c and x must always advance together.
  int step = 4;
  if (win.Printing) step *= 8;
  if (win.EmfRecording) step *= std::max<int>(1, win.EmfScale);
  const long double dx = step * win.UnitsPerPixel.x;
  // Room for two points per column plus a reserve: 800 pixels at step 4 give 1600 / 4 + 100 = 500,
  // while the 201 columns need 402.
  const size_t capacity = 2 * static_cast<size_t>(std::max(0, static_cast<int>(win.ClientWidth))) / step + 100;
  Band band;
  int prevDiff = 0;
  for (;;) {
    win.Interp.SetVariable(kX, x);
    Column col = EvalShadeColumn(win, U, L);
    if (col.ok) {
      bool close = false, split = false;
      // Both boundaries are at or above the top edge. The band ends here, and the zero diff keeps
      // the next column from looking for a crossing.
      if (col.rowU == 0 && col.rowL == 0) {
        col.diff = 0;
        close = true;
      } else if (col.diff == 0) {
        // The boundaries meet in this column: its point ends one band and, through split, also
        // starts the next.
        close = split = true;
      } else if (static_cast<long long>(col.diff) * prevDiff < 0) {
        // The sign of diff changed since the last column, so the boundaries crossed within the
        // last dx. Joining the two columns directly would twist the polygon; the column is moved
        // back to the crossing instead.
        close = split = true;
        long double xr = x;
        // Down to a residual BisectRoot takes as a root.
        const long double tolerance = win.Interp.RootTolerance;
        win.Interp.RootTolerance = win.UnitsPerPixel.x * 1e-9L;
        if (BisectRoot(win.Interp, D.get(), kX, x - dx, x, &xr) != RootResult::Found) xr = x;
        // The interpreter's tolerance is shared, so it is put back as soon as the bisection is
        // done, whether or not it found a root.
        win.Interp.RootTolerance = tolerance;
        c = win.WorldToScreenX(xr) - win.DrawOffsetX;
        x = c * win.UnitsPerPixel.x + win.ViewBox.xmin;
        win.Interp.SetVariable(kX, x);
        const Column at = EvalShadeColumn(win, U, L);
        if (at.ok) col = at;
        // Both edges get the mean of their rows, so the band closes in a single point even when
        // the rounded rows still differ.
        col.rowU = col.rowL = (col.rowU + col.rowL) / 2;
        col.yU = col.yL = (col.yU + col.yL) / 2;
        col.diff = 0;
      } else if (c == cEnd) {
        close = true;
      }
      if (!(onlyNonEmpty && col.diff >= 1)) AddBandPoints(win, band, c, col.rowU, col.rowL, x, col.yU, col.yL);
      if (close) {
        DrawBand(win, dc, band, capacity, colourIndex);
        band.Clear();
      }
      if (split) AddBandPoints(win, band, c, col.rowU, col.rowL, x, col.yU, col.yL);
      // After a crossing this is 0, so the next column does not bisect the same crossing again.
      prevDiff = col.diff;
    }
    if (c >= cEnd) break;
    c += step;
    x += dx;
    // The last step is shortened to land on the right end, where c == cEnd closes the open band.
    if (c > cEnd) {
      c = cEnd;
      x = xhi;
    }
    if (!win.QuickRedraw && win.PollKey() == 'S') break;
  }
}

int FillShadeBands(TPlot0Win& win, TDC& dc, ShadeRecord* shade) {
  ExprNode *U, *L;
  long double lo, hi;
  if (!shade || !BuildShadeBoundaryTrees(win, *shade, &U, &L, &lo, &hi)) return 0;
  TreePtr u(U), l(L);
  const int c = shade->color;
  // A printer without colour gets the grey of the record's own index; otherwise the effective
  // colour is used.
  const ColorRef colour = win.Printing && !win.PrintLayout.ColourPrinter ? win.GreyOfIndex(c)
                                                             : win.EffectiveColor(win.EffectiveColorIndex(c));
  TPen pen = win.MakePenRgb(colour, 1, PS_SOLID);
  TBrush brush(colour);
  dc.SelectObject(brush);
  dc.SelectObject(pen);
  FillShadeBandsBetween(win, dc, U, L, lo, hi, false, win.EffectiveColorIndex(c));
  // The pen and brush are destroyed when the function returns, so they have to be out of the
  // device context before that.
  dc.RestorePen();
  dc.RestoreBrush();
  return 0;
}

int DrawShadeRecord(TPlot0Win& win, TDC& dc, ShadeRecord* shade) {
  if (!shade) return 0;
  // Filled shading is tested first, so it wins over the PicTeX mode.
  if (win.FilledShading) return FillShadeBands(win, dc, shade);
  if (win.TeXMode) return WriteShadeTeX(win, *shade);
  ShadeLetters letters;
  UnpackShadeLetters(&letters, shade);
  // A damaged document's negative word draws pattern 0.
  const int p = shade->packedLetters < 0 ? 0 : std::clamp(letters.pattern, 0, 8);
  ExprNode *U, *L;
  long double lo, hi;
  if (!BuildShadeBoundaryTrees(win, *shade, &U, &L, &lo, &hi)) return 0;
  TreePtr u(U), l(L);
  const int c = win.EffectiveColorIndex(shade->color);
  const ColorRef colour = win.EffectiveColor(c);
  TBrush brush(colour);
  dc.SelectObject(brush);
  DrawShadeDots(win, dc, U, L, lo, hi, c, kXPhase[p], kYPhase[p], colour, false);
  dc.RestoreBrush();
  return 0;
}

int DrawShadeIntersectionBands(TPlot0Win& win, TDC& dc) {
  IntersectionTrees t;
  if (BuildShadeIntersectionTrees(win, t) != 0) return 6;
  TreePtr u(t.U), l(t.L);
  const int c = win.EffectiveColorIndex(t.colour);
  const ColorRef colour = win.EffectiveColor(c);
  TPen pen = win.MakePenRgb(colour, 1, PS_SOLID);
  TBrush brush(colour);
  dc.SelectObject(brush);
  dc.SelectObject(pen);
  // The combined trees can have U below L, unlike those of a single shade, so the empty columns
  // must be left out.
  FillShadeBandsBetween(win, dc, t.U, t.L, t.lo, t.hi, true, c);
  dc.RestorePen();
  dc.RestoreBrush();
  return 0;
}

int DrawShadeIntersection(TPlot0Win& win, TDC& dc) {
  IntersectionTrees t;
  if (BuildShadeIntersectionTrees(win, t) != 0) return 6;
  TreePtr u(t.U), l(t.L);
  if (win.TeXMode) {
    WriteShadeIntersectionTeX(win, t);
    return 0;
  }
  const int c = win.EffectiveColorIndex(t.colour);
  const ColorRef colour = win.EffectiveColor(c);
  TBrush brush(colour);
  dc.SelectObject(brush);
  // Uses the lattice cell (1, 1), the same as pattern 8 of a single shade.
  DrawShadeDots(win, dc, t.U, t.L, t.lo, t.hi, c, 1, 1, colour, true);
  dc.RestoreBrush();
  return 0;
}
