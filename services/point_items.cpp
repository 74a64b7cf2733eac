/*
 * Evaluates the expression trees of point items, surfaces and curves through the window's
 * interpreter and sends the results to the screen, a device or the active file writer. A point
 * goes from its trees through coordinate conversion and mapping to pixels, and on the way its
 * unmapped position is left in the item's aux for most kinds. The interpreter's variable table is
 * shared state: parameters are passed by writing letters into it before a tree is evaluated. Only
 * the letter of a marked point is put back; the surface and curve helpers leave their letters
 * changed.
 */
#include "services/point_items.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "services/plot0_win.h"
#include "shell/vectors.h"

namespace {

using namespace NodeCode;

// The derivedOp of a point that sits at a parameter value, which is read from the item's text[3].
constexpr int16_t kMarkedPointOp = 109;
// Indexes into the interpreter's VariableTable, which counts its letters from LetterAt.
constexpr int kX = LetterX - LetterAt, kY = LetterY - LetterAt, kT = LetterT - LetterAt;
constexpr int kR = LetterR - LetterAt, kU = LetterU - LetterAt;
constexpr int kFilledCircle = 1;

// The real part of the tree's value. A null tree counts as a failure, and out keeps its old
// content when the result is false.
bool Value(TPlotWin& win, ExprNode* tree, long double& out) {
  if (!tree || !EvaluateTree(win.Interp, tree)) return false;
  out = tree->value.re;
  return true;
}

bool ComplexValue(TPlotWin& win, ExprNode* tree, LdVec2& out) {
  if (!tree || !EvaluateTree(win.Interp, tree)) return false;
  out = {tree->value.re, tree->value.im};
  return true;
}

bool IsSpaceKind(int kind) { return kind == ItemKind::SpaceCurve || kind == ItemKind::SpacePoint; }
bool IsPlaneListKind(int kind) {
  return kind == ItemKind::Polar || kind == ItemKind::Parametric || kind == ItemKind::Point;
}

// A picture file, a printer page or a metafile is not the window's screen.
bool OnScreen(const TPlotWin& win) {
  // Watch mode depends on this: its copies to the window and its delays make sense only when the
  // window itself is being drawn.
  return !win.Printing && !win.EmfRecording && !win.TeXMode && !win.EpsMode && !win.SvgMode;
}

// The point of list entry (or single point) for its kind; false when it
// cannot be shown. aux takes the point before mapping once it is known.
bool ComputePoint(TPlot0Win& win, PlotItem& item, int kind, bool complexPoint, long double listValue, LdVec3& point) {
  LdVec2 p;
  if (kind == ItemKind::Explicit) {
    // The caller has already put listValue into the list's variable, so tree[1] gives the y that
    // belongs to this x.
    if (!Value(win, item.tree[1], p.y)) return false;
    p.x = listValue;
  } else if (IsPlaneListKind(kind) || IsSpaceKind(kind)) {
    if (complexPoint) {
      if (!ComplexValue(win, item.tree[0], p)) return false;
    } else if (!Value(win, item.tree[0], p.x) || !Value(win, item.tree[1], p.y)) {
      return false;
    }
    if (kind == ItemKind::Point && item.polarFlag && !PolarToCartesianVec2(p)) return false;
    if (!IsSpaceKind(kind)) {
      // Stored before MapPoint2D gets p, so aux keeps the unmapped position. For space kinds this
      // waits until z is known.
      item.aux[0] = p.x;
      item.aux[1] = p.y;
      item.aux[2] = 0;
    }
  } else {
    return false;  // no list is made of other kinds
  }
  // A space point skips the plane mapping because its first two values may still be cylindrical or
  // spherical coordinates. A space curve's x and y do pass through it.
  if (kind != ItemKind::SpacePoint && !win.MapPoint2D(p)) return false;
  point = {p.x, p.y, 0};
  if (!IsSpaceKind(kind)) return true;
  if (!Value(win, item.tree[2], point.z)) return false;
  if (kind == ItemKind::SpacePoint) {
    if (item.opt32 == 1 && !CylindricalToCartesianVec3(point)) return false;
    if (item.opt32 == 2 && !SphericalToCartesianVec3(point)) return false;
  }
  item.aux[0] = point.x;
  item.aux[1] = point.y;
  item.aux[2] = point.z;
  // The visibility test comes first and sees the unmapped point; a point that fails it is never
  // mapped.
  return win.PointVisible(point) && win.MapPoint3D(point);
}

// The pens and the brush of the dots, on the drawing DC and (for watch
// mode) on the window's own.
struct DotTools {
  TPen solid, dotted, wide;
  TBrush fill;
};

void SelectTools(TDC& dc, const DotTools& t) {
  dc.SelectObject(t.fill);
  dc.SelectObject(t.solid);
}

}  // namespace

// Draws one dot per family member and list entry. A point that cannot be computed is skipped
// without ending the drawing; only a failing parameter text returns early, before any variable,
// pen or arithmetic mode has been changed.
int DrawPointItem(TPlot0Win& win, TDC& dc, PlotItem& item) {
  Interpreter& in = win.Interp;
  const bool marked = item.derivedOp == kMarkedPointOp;
  int markedLetter = kT;
  Complex savedMarked;
  if (marked) {
    // The parameter is T unless the source item is an explicit curve, where it is X. With such a
    // source and text[3] giving 2, X holds 2 while the trees are evaluated, and its former value
    // returns at the end.
    if (win.IsUsedItem(item.sourceA) && win.Item(item.sourceA).kind == ItemKind::Explicit) markedLetter = kX;
    long double v = 0;
    if (win.EvaluateText(item.text[3], &v) != 0) return 1;
    savedMarked = in.VariableTable[markedLetter];
    in.VariableTable[markedLetter] = Complex(v, 0);
  }

  const int w = win.Printing ? item.pen.width : win.LineWidthForDevice(dc, item.pen.width);
  // A list keeps the kind of its entries in opt24, so from here on its entries are treated like
  // items of that kind.
  const int kind = item.kind == ItemKind::PointList ? item.opt24 : item.kind;
  const int c = win.Monochrome ? 0 : win.EffectiveColorIndex(item.pen.color);
  // A positive pen style means a hollow dot: its inside takes colour entry 0 instead of the pen's
  // colour.
  const int fill = item.pen.style > 0 ? win.ColourIndexTable[0] : c;
  const int thin = win.EmfRecording ? win.EmfScale : 1;
  // A hollow point is filled with the background itself.
  const ColorRef ink = win.EffectiveColor(c), inside = fill == c ? ink : win.PaletteColor(fill);
  const DotTools tools{TPen(ink, thin, PS_SOLID), TPen(ink, 1, PS_DOT), TPen(ink, 2, PS_SOLID), TBrush(inside)};
  SelectTools(dc, tools);
  // A negative step count asks for watch mode: each family member is copied to the window as soon
  // as it is drawn. The count's size still gives the number of steps.
  const bool watch = item.familyOn && item.familySteps < 0 && OnScreen(win);
  std::unique_ptr<TClientDC> client;
  if (watch) {
    client = std::make_unique<TClientDC>(win);
    SelectTools(*client, tools);
  }
  const bool complexPoint = item.flag55 && in.ComplexSyntax;
  if (complexPoint) in.ComplexArithmetic = 1;

  // The number of steps, one less than the number of members drawn. From 0 to 10 with 5 steps,
  // step is 2 and the letter takes 0, 2, 4, 6, 8 and 10. Without a family the outer loop runs
  // once.
  const int members = item.familyOn ? std::abs(static_cast<int>(item.familySteps)) : 0;
  long double step = 0;
  if (item.familyOn) {
    in.SetVariable(item.familyLetter, item.familyFrom);
    if (members > 0) step = (item.familyTo - item.familyFrom) / members;
  }
  const bool single = kind == ItemKind::Point || kind == ItemKind::SpacePoint;
  // The document gives the count; the list holds kListNumbers.
  const int count = single ? 1 : (item.numbers ? std::clamp<int>(item.opt36, 0, kListNumbers) : 0);
  // opt38 is used as an index into VariableTable, so a list with an index outside the table draws
  // nothing.
  const bool listVariableUsable = item.opt38 >= 0 && item.opt38 < kVariableCount;
  // The 3D window also draws points of its own, outside the inventory.
  int index = -1;
  // Found by address, since the item does not carry its own index. It stays -1 for an item outside
  // the inventory, which then gets no guide lines.
  for (int i = 0; i <= win.Inv->LastUsedIndex && index < 0; ++i)
    if (&win.Item(i) == &item) index = i;
  const bool inInventory = index >= 0;

  for (int k = 0; k <= members; ++k) {
    for (int j = 0; j < count; ++j) {
      long double v = 0;
      if (!single) {
        if (!listVariableUsable) continue;
        v = item.numbers[j];
        in.VariableTable[item.opt38] = Complex(v, 0);
        // Only entries within aux[3]..aux[4], ends included, are drawn. With limits 0 and 5, an
        // entry of 5 is kept and one of 6 is skipped.
        if (v < item.aux[3] || v > item.aux[4]) continue;
      }
      LdVec3 point;
      if (!ComputePoint(win, item, kind, complexPoint, v, point)) continue;
      LdVec2 q{point.x, point.y};
      win.SelectPlotCoordinates(point, q, 0.0L);
      // Only plane kinds, numbered below 300, are tested against the view here; space kinds had
      // their visibility test in ComputePoint.
      if (kind < 300 && !win.IsInView(q)) continue;
      // Set before the visibility check, so a hidden item still records where it lies. With
      // several points the last one in view remains.
      item.rangeLo[0] = q.x;
      item.rangeLo[1] = q.y;
      if (!item.visible) continue;
      TPoint px;
      win.WorldToScreen(q, &px);
      if (item.polynomialFlag && item.opt24 > 0 && !win.RangeWindow && inInventory)
        win.DrawGuideLines(dc, static_cast<int16_t>(index), tools.solid, tools.dotted, tools.wide, item.pen);
      if (win.TeXMode) {
        win.TeXPutPointMark(q, item.pen.width, false);
      } else if (win.EpsMode) {
        win.EpsCirclePixels(px.x, px.y, w, 1, fill, c, 0);
      } else if (win.SvgMode) {
        win.SvgCircle(px.x, px.y, w, item.pen, fill, 0);
      } else {
        // Guide lines use the same DC with other pens, so the dot's pen and brush are selected
        // again for every marker.
        SelectTools(dc, tools);
        win.DrawMarker(dc, px.x, px.y, kFilledCircle, w);
      }
    }
    // Stands outside the list loop, so entries skipped by continue cannot hold back the family
    // letter. After the last member the letter is one step past familyTo.
    if (item.familyOn) in.AddToVariable(item.familyLetter, step);
    if (watch && item.visible) {
      // Copies the whole picture drawn so far from dc to the window, then waits so that the member
      // can be seen.
      client->BitBlt(win.DrawOffsetX, win.DrawOffsetY, win.ClientWidth, win.ClientHeight, dc, 0, 0);
      BusyDelay(item.familyDelay);
    }
  }

  if (complexPoint) in.ComplexArithmetic = 0;
  // The tools are locals of this function, so both DCs must let go of them before the pens and
  // brush are destroyed.
  dc.RestoreObjects();
  if (client) client->RestoreObjects();
  if (marked) in.VariableTable[markedLetter] = savedMarked;
  return win.QuickRedraw ? 0 : win.PollKey();
}

int DrawPointItemAt(TPlot0Win& win, TDC& dc, int itemIndex) {
  if (!win.IsUsedItem(itemIndex)) return 0;
  return DrawPointItem(win, dc, win.Item(itemIndex));
}

// Follows the same parameter and complex-arithmetic steps as DrawPointItem but stops before
// mapping and leaves the item's aux alone. When it returns false, out may be unchanged or partly
// filled.
bool PointItemPosition(TPlot0Win& win, int itemIndex, LdVec3& out) {
  if (!win.IsUsedItem(itemIndex)) return false;
  PlotItem& item = win.Item(itemIndex);
  if (item.kind != ItemKind::Point && item.kind != ItemKind::SpacePoint) return false;
  Interpreter& in = win.Interp;
  const bool marked = item.derivedOp == kMarkedPointOp;
  int markedLetter = kT;
  Complex savedMarked;
  if (marked) {
    if (win.IsUsedItem(item.sourceA) && win.Item(item.sourceA).kind == ItemKind::Explicit) markedLetter = kX;
    long double v = 0;
    if (win.EvaluateText(item.text[3], &v) != 0) return false;
    savedMarked = in.VariableTable[markedLetter];
    in.VariableTable[markedLetter] = Complex(v, 0);
  }
  const bool complexPoint = item.flag55 && in.ComplexSyntax;
  if (complexPoint) in.ComplexArithmetic = 1;
  LdVec2 p;
  bool ok = complexPoint ? ComplexValue(win, item.tree[0], p)
                         : Value(win, item.tree[0], p.x) && Value(win, item.tree[1], p.y);
  out = {p.x, p.y, 0};
  if (ok && item.kind == ItemKind::Point && item.polarFlag) {
    // The conversion works on p, so out has to be filled again from it.
    ok = PolarToCartesianVec2(p);
    out = {p.x, p.y, 0};
  }
  if (ok && item.kind == ItemKind::SpacePoint) {
    ok = Value(win, item.tree[2], out.z);
    if (ok && item.opt32 == 1) ok = CylindricalToCartesianVec3(out);
    if (ok && item.opt32 == 2) ok = SphericalToCartesianVec3(out);
  }
  // Evaluation failures only clear ok and fall through to here, so the arithmetic mode and the
  // marked letter are restored on every path that changed them.
  if (complexPoint) in.ComplexArithmetic = 0;
  if (marked) in.VariableTable[markedLetter] = savedMarked;
  return ok;
}

// The kind decides which letters carry s and t: X and Y, R and T, or T and U for the remaining
// kind. Only their real parts are written, and they are not restored.
bool SurfacePoint(TPlotWin& win, int itemIndex, LdVec3& out, long double s, long double t) {
  if (!win.IsUsedItem(itemIndex)) return false;
  PlotItem& item = win.Item(itemIndex);
  Interpreter& in = win.Interp;
  bool ok = true;
  // A failed tree yields 0 and clears ok, but the other trees are still evaluated.
  auto eval = [&](int k) {
    long double v = 0;
    if (!Value(win, item.tree[k], v)) ok = false;
    return v;
  };
  if (item.kind == ItemKind::ExplicitSurface) {
    in.VariableTable[kX].re = s;
    in.VariableTable[kY].re = t;
    out = {s, t, eval(2)};
  } else if (item.kind == ItemKind::CylindricalSurface) {
    in.VariableTable[kR].re = s;
    in.VariableTable[kT].re = t;
    // s is the radius and t the angle in radians: s = 2 and t = 0 give (2, 0, z).
    out = {s * std::cos(t), s * std::sin(t), eval(2)};
  } else {
    in.VariableTable[kT].re = s;
    in.VariableTable[kU].re = t;
    out.x = eval(0);
    out.y = eval(1);
    out.z = eval(2);
  }
  return ok;
}

void PolylineToAllSinks(TPlotWin& win, TDC& dc, LdVec2* points, int last, const uint8_t* flags, PenSpec pen) {
  // last is an index, so below 1 there are fewer than two points and no segment.
  if (last < 1) return;
  if (pen.width < 1) pen.width = 1;
  constexpr int kDashedRuns = 1;
  if (win.EpsMode) win.EpsVisibleSegments(points, flags, last, pen, kDashedRuns);
  if (win.SvgMode) win.SvgVisibleSegments(points, flags, last, pen, kDashedRuns);
  if (win.TeXMode) win.TeXVisibleSegments(points, flags, last, kDashedRuns);
  dc.SelectObject(win.MakePen(pen));
  win.DrawVisibleSegments(dc, points, flags, last, kDashedRuns);
  dc.RestorePen();
}

namespace {

// Samples i = 0..n of T from t0 to t1 (exactly t1 at the end) through
// sample, which answers false for a dropped sample.
template <class Sample>
void DrawSampledCurve(TPlotWin& win, TDC& dc, long double t0, long double t1, int n, const PenSpec& pen,
                      Sample sample) {
  if (n < 1) return;
  const long double dt = (t1 - t0) / n;
  std::unique_ptr<LdVec2[]> points(new LdVec2[n + 10]);
  std::unique_ptr<uint8_t[]> flags(new uint8_t[n + 10]);
  int kept = 0;
  for (int i = 0; i <= n; ++i) {
    // The last sample uses t1 itself, because t0 + n * dt can miss it by rounding. With t0 = 0, t1
    // = 1 and n = 4 the samples are 0, 0.25, 0.5, 0.75 and 1.
    win.Interp.VariableTable[kT] = Complex(i == n ? t1 : t0 + i * dt, 0);
    uint8_t flag = 0;
    // A dropped sample does not advance kept, so the next one overwrites its slot and points and
    // flags stay in step.
    if (sample(points[kept], flag)) flags[kept++] = flag;
  }
  if (kept >= 3) PolylineToAllSinks(win, dc, points.get(), kept - 1, flags.get(), pen);
}

}  // namespace

void DrawSampledCurve2D(TPlotWin& win, TDC& dc, ExprNode* xTree, ExprNode* yTree, long double t0, long double t1,
                        int n, bool dashed, const PenSpec& pen) {
  DrawSampledCurve(win, dc, t0, t1, n, pen, [&](LdVec2& p, uint8_t& flag) {
    if (!Value(win, xTree, p.x) || !Value(win, yTree, p.y) || !win.IsInView(p)) return false;
    flag = dashed ? 0 : 1;
    return true;
  });
}

void DrawSampledCurve3D(TPlotWin& win, TDC& dc, ExprNode* xTree, ExprNode* yTree, ExprNode* zTree, long double t0,
                        long double t1, int n, bool dashed, const PenSpec& pen) {
  DrawSampledCurve(win, dc, t0, t1, n, pen, [&](LdVec2& p, uint8_t& flag) {
    LdVec3 s;
    if (!Value(win, xTree, s.x) || !Value(win, yTree, s.y) || !Value(win, zTree, s.z)) return false;
    win.ProjectPoint3D(s, p);
    if (!win.IsInView(p)) return false;
    // The hidden-point test uses the space point, not its projection, and is skipped for a dashed
    // curve, where the flag is 0 anyway.
    flag = !dashed && !win.PointHiddenBySurfaces(s) ? 1 : 0;
    return true;
  });
}

void SelectGuidePen(TDC& dc, int digit, const TPen& thin, const TPen& dotted, const TPen& thick,
                    uint32_t background, PenSpec& guide) {
  constexpr int kThinGuide = 1, kDottedGuide = 2;
  constexpr int16_t kDottedStyle = 1;
  // Starts from a thin solid record; the branches change only what differs. The guide's colour is
  // left as the caller set it.
  guide.width = 1;
  guide.style = 0;
  if (digit == kThinGuide) {
    dc.SelectObject(thin);
  } else if (digit == kDottedGuide) {
    guide.style = kDottedStyle;
    dc.SelectObject(dotted);
    // Windows paints the gaps of a dotted pen in the DC's background colour when the background
    // mode is opaque.
    dc.SetBkColor(background);
  } else {
    guide.width = 2;
    dc.SelectObject(thick);
  }
}
