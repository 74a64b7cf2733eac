/*
 * Turns a curve or a pair of graphs into an expression tree, integrates that tree over the
 * window's current interval and scales the Simpson sum into a volume or an area. Constants such as
 * pi and the length of the axis normal are kept out of the single-curve integrands and applied at
 * the end by SettleSimpson. Segments bypass integration through a closed formula. Integrand trees
 * are built from copies, because integration simplifies them in place and they are freed
 * separately from the items.
 */
#include "win2d/revolution_measures.h"

#include <cmath>

#include "interp/expr_node.h"
#include "interp/simplify.h"
#include "interp/tree_builders.h"
#include "items/item_compiler.h"
#include "items/item_text.h"
#include "items/plot_item.h"
#include "services/integration.h"
#include "shell/helpers.h"
#include "win2d/plot_a_win.h"

namespace {

using namespace NodeCode;

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kDegenerateNormal = 1e-16L;
constexpr long double kAxisShift = 1e-13L;
constexpr int kNotUnderstood = 1;
constexpr int kUndefined = 102;
constexpr int kSimpson = static_cast<int>(IntegrationSum::Simpson);

ExprNode* Num(long double v) { return NewNumberNode(v); }
ExprNode* Node(uint16_t code, ExprNode* a, ExprNode* b) { return NewNode(code, a, b); }
ExprNode* Fn(uint16_t code, ExprNode* arg) { return NewNode(code, nullptr, arg); }
ExprNode* Cp(const ExprNode* t) { return CopyTree(t); }

// The curve's x, y, x', y' and its variable; false when a tree is missing.
struct CurveTrees {
  ExprNode* x = nullptr;
  ExprNode* y = nullptr;
  ExprNode* dx = nullptr;
  ExprNode* dy = nullptr;
  int variable = kVariableT;
  // Own the trees made for an explicit graph; for other kinds x and dx point into the item, as y
  // and dy do for all. The struct must outlive its use.
  TreePtr ownX, ownDx;
};

bool GetCurveTrees(TPlotAWin& win, int item, CurveTrees* c) {
  if (!win.IsUsedItem(item)) return false;
  PlotItem& it = win.Item(item);
  if (it.kind == ItemKind::Explicit) {
    // An explicit graph runs in X with x' = 1.
    c->ownX.reset(NewCodeNode(LetterX));
    c->ownDx.reset(Num(1));
    c->x = c->ownX.get();
    c->dx = c->ownDx.get();
    c->variable = kVariableX;
  } else {
    c->x = it.tree[0];
    c->dx = it.tree[4];
  }
  c->y = it.tree[1];
  c->dy = it.tree[5];
  return c->x && c->y && c->dx && c->dy;
}

// The Simpson sum times the factor, made positive and printed; 102 when
// it is undefined.
int SettleSimpson(TPlotAWin& win, long double factor) {
  IntegrationState& s = win.Integration;
  if (!s.SumDefined[kSimpson]) return kUndefined;
  // The absolute value makes the result independent of the direction in which the curve runs.
  s.Sums[kSimpson] = std::fabs(s.Sums[kSimpson] * factor);
  char text[1200];
  win.FormatValue(s.Sums[kSimpson], text, sizeof text, false);
  s.SumTexts[kSimpson] = text;
  return 0;
}

// Every result the segment's frustum value, the Simpson one printed.
int SegmentMeasure(TPlotAWin& win, int item, const RevolutionAxis& axis, bool area) {
  LdVec2 p{}, q{};
  if (SegmentEndPoints(win, item, &p, &q)) return kNotUnderstood;
  const LdVec2 r = RevolvedSegmentAreaVolume(p, q, axis);
  IntegrationState& s = win.Integration;
  // No integral runs for a segment, so whatever an earlier one left in the sums and their flags is
  // replaced throughout.
  for (int k = 0; k < kIntegrationSumCount; ++k) {
    s.Sums[k] = area ? r.x : r.y;
    s.SumDefined[k] = true;
  }
  return SettleSimpson(win, 1);
}

// a x + (b y - c)
ExprNode* AxisForm(const CurveTrees& t, const RevolutionAxis& axis) {
  // This is the signed distance from the axis times the length of (a, b). For 3x + 4y = 10 and the
  // point (5, 5) it gives 25, five times the distance 5; the callers divide the length out.
  return Node(Plus, Node(Times, Num(axis.a), Cp(t.x)), Node(Minus, Node(Times, Num(axis.b), Cp(t.y)), Num(axis.c)));
}

ExprNode* MaxOf(ExprNode* a, ExprNode* b) { return Node(Max, a, b); }
ExprNode* MinOf(ExprNode* a, ExprNode* b) { return Node(Min, a, b); }
// out takes the built tree's place; what it held is freed.
void Fill(ExprNode* out, ExprNode* built) {
  // The node out stays at its address, so a caller's owning pointer to it remains valid while its
  // contents change.
  for (ExprNode*& c : out->child) {
    FreeTree(c);
    c = nullptr;
  }
  TakeOverNode(out, built);
}

// Changes its argument, so callers pass a fresh copy; returning it allows nesting.
ExprNode* Negated(ExprNode* t) {
  NegateTreeInPlace(t);
  return t;
}

}  // namespace

int IntegrateWithStatus(TPlotAWin& win, ExprNode* integrand, int variable) {
  SimplifyTree(win.Interp, integrand);
  // The window takes the focus first because a key pressed during the integration can end it.
  win.SetFocus();
  win.ShowAnimationStatus(1, 0, 1);
  const int key = IntegrateAlongItem(win, integrand, variable);
  win.UpdateCaption(false, nullptr);
  return key;
}

LdVec2 RevolvedSegmentAreaVolume(LdVec2 p1, LdVec2 p2, const RevolutionAxis& axis) {
  const long double n = axis.a * axis.a + axis.b * axis.b;
  // Phrased so that a NaN in the axis also gives (0, 0).
  if (!(n >= kDegenerateNormal)) return {0, 0};
  const long double k = 1 / std::sqrt(n);
  const long double a = k * axis.a, b = k * axis.b, c = k * axis.c;
  // With a unit normal, d1 and d2 are the radii at the two ends and h is the length along the
  // axis. For (0, 1) and (4, 4) about y = 0 they are 1, 4 and -4, the slant is 5, the area 25 pi
  // and the volume 28 pi.
  const long double d1 = std::fabs(c - a * p1.x - b * p1.y);
  const long double d2 = std::fabs(c - a * p2.x - b * p2.y);
  const long double h = (p1.x - p2.x) * b - (p1.y - p2.y) * a;
  const long double slant = std::sqrt((d2 - d1) * (d2 - d1) + h * h);
  return {kPi * (d1 + d2) * slant, kPi / 3 * std::fabs(h) * (d1 * d1 + d1 * d2 + d2 * d2)};
}

int VolumeOfRevolution(TPlotAWin& win, int item, const RevolutionAxis& axis) {
  if (!win.IsUsedItem(item)) return kNotUnderstood;
  if (win.Item(item).kind == ItemKind::Segment) return SegmentMeasure(win, item, axis, false);
  CurveTrees t;
  TreePtr integrand;
  if (GetCurveTrees(win, item, &t)) {
    // sq(a x + (b y - c)) (a y' - b x')
    ExprNode* advance = Node(Minus, Node(Times, Num(axis.a), Cp(t.dy)), Node(Times, Num(axis.b), Cp(t.dx)));
    integrand.reset(Node(Times, Fn(Square, AxisForm(t, axis)), advance));
  }
  const int key = IntegrateWithStatus(win, integrand.get(), t.variable);
  const long double n = axis.a * axis.a + axis.b * axis.b;
  const long double k = n > 0 ? 1 / std::sqrt(n) : 0;
  // Two factors k turn the squared axis form into a squared distance, the third scales the advance
  // along the axis. For y = 2 over 0 to 3 about y = 0 the integrand is -4, the sum -12 and the
  // volume 12 pi.
  const int settled = SettleSimpson(win, kPi * k * k * k);
  // An undefined sum outranks the key that ended the integration.
  return settled ? settled : key;
}

int SurfaceAreaOfRevolution(TPlotAWin& win, int item, const RevolutionAxis& axis) {
  if (!win.IsUsedItem(item)) return kNotUnderstood;
  if (win.Item(item).kind == ItemKind::Segment) return SegmentMeasure(win, item, axis, true);
  CurveTrees t;
  TreePtr integrand;
  if (GetCurveTrees(win, item, &t)) {
    TreePtr zero(Num(0));
    // Arc speed times radius; the absolute value keeps parts on opposite sides of the axis from
    // cancelling.
    integrand.reset(Node(Times, NewNorm3(t.dx, t.dy, zero.get()), Fn(Abs, AxisForm(t, axis))));
  }
  const int key = IntegrateWithStatus(win, integrand.get(), t.variable);
  const long double n = std::sqrt(axis.a * axis.a + axis.b * axis.b);
  // The distance enters once here, so one division by the normal's length is enough.
  const int settled = SettleSimpson(win, n > 0 ? 2 * kPi / n : 0);
  return settled ? settled : key;
}

int SectorArea(TPlotAWin& win, int item) {
  CurveTrees t;
  TreePtr integrand;
  // Half the integral of x y' - y x'. For x = cos t, y = sin t the integrand is 1, and a full turn
  // gives pi.
  if (GetCurveTrees(win, item, &t)) integrand.reset(NewDifferenceOfProducts(t.x, t.dy, t.y, t.dx));
  const int key = IntegrateWithStatus(win, integrand.get(), t.variable);
  const int settled = SettleSimpson(win, 0.5L);
  return settled ? settled : key;
}

// The result is a function of X measured from the axis, so the caller must shift its integration
// limits by c as well. F is taken as the top of the region and G as its bottom.
void BuildRevolutionIntegrand(TPlotAWin& win, ExprNode* out, const ExprNode* f, const ExprNode* g, long double c,
                              bool overlap) {
  (void)win;
  if (!out) return;
  TreePtr F(Cp(f)), G(Cp(g));
  if (std::fabs(c) > kAxisShift) {
    TreePtr shifted(Node(Plus, NewCodeNode(LetterX), Num(c)));
    ReplaceCode(F.get(), LetterX, shifted.get());
    ReplaceCode(G.get(), LetterX, shifted.get());
  }
  ExprNode* D = nullptr;
  if (F && G) {
    D = Node(Minus, Cp(F.get()), Cp(G.get()));
    if (overlap) {
      // The mirror is formed after the shift, so that X to -X reflects across the line itself.
      TreePtr mirror(Node(Minus, Num(0), NewCodeNode(LetterX)));
      TreePtr Fm(Cp(F.get())), Gm(Cp(G.get()));
      ReplaceCode(Fm.get(), LetterX, mirror.get());
      ReplaceCode(Gm.get(), LetterX, mirror.get());
      ExprNode* lowTop = MinOf(Cp(F.get()), Cp(Fm.get()));
      ExprNode* highBottom = MaxOf(Cp(G.get()), Cp(Gm.get()));
      // The height shared by a column and its mirror image, zero when they are apart. Columns 0 to
      // 3 and 2 to 5 share 1, so the height of the union is 3 + 3 - 1 = 5.
      ExprNode* common = MaxOf(Num(0), Node(Minus, lowTop, highBottom));
      D = Node(Plus, D, Node(Minus, Node(Minus, Cp(Fm.get()), Cp(Gm.get())), common));
    }
  }
  // A missing function gives a zero integrand.
  ExprNode* built = D ? Node(Times, Num(2 * kPi), Node(Times, NewCodeNode(LetterX), D)) : Num(0);
  Fill(out, built);
}

void BuildWasherIntegrand(TPlotAWin& win, ExprNode* out, const ExprNode* f, const ExprNode* g, long double c) {
  (void)win;
  if (!out) return;
  ExprNode* built = nullptr;
  if (f && g) {
    // Here c is subtracted from the function values and X is untouched, so the limits stay as the
    // user gave them.
    const bool shift = std::fabs(c) >= kAxisShift;
    TreePtr F(shift ? Node(Minus, Cp(f), Num(c)) : Cp(f)), G(shift ? Node(Minus, Cp(g), Num(c)) : Cp(g));
    // With the top F and bottom G measured from the axis, 3 and 1 give radii 3 and 1, hence 8 pi.
    // For 2 and -3 the axis lies inside the region: the outer radius is 3 and the inner one 0,
    // hence 9 pi.
    ExprNode* outer = Fn(Square, MaxOf(Cp(F.get()), Negated(Cp(G.get()))));
    ExprNode* inner = Fn(Square, MaxOf(Num(0), MaxOf(Negated(Cp(F.get())), Cp(G.get()))));
    built = Node(Times, Num(kPi), Node(Minus, outer, inner));
  }
  Fill(out, built ? built : Num(0));
}

namespace {

// Where the surface record keeps its blocks (aux k is record offset
// 281 + 10 k).
constexpr int kAxisAux = 0;
// The letter pairs fill slots 3 to 5, between the three axis values and the arc and angle blocks
// of three slots each.
constexpr int kArcLettersAux = 3;
constexpr int kAngleLettersAux = 4;
constexpr int kThirdLettersAux = 5;
constexpr int kArcAux = 6;
constexpr int kAngleAux = 9;

// Two letter numbers below 100 share one value: start 3 and end 12 become 1203.
long double PackedLetters(int32_t low, int32_t high) { return 100.0L * high + low; }

}  // namespace

void FillRevolutionSurfaceItem(TPlotAWin& win, int s, const RevolutionSettings& r, PlotItem* t) {
  if (!t || !win.IsUsedItem(s)) return;
  const PlotItem& src = win.Item(s);
  for (int k = 0; k < 4; ++k) CopyBounded(t->text[k], kItemTextSize, src.text[k] ? src.text[k] : "");
  t->text[4][0] = 0;
  t->opt24 = static_cast<int16_t>(src.kind);
  t->flag56 = 1;
  t->aux[kArcLettersAux] = PackedLetters(r.arcStartLetter, r.arcEndLetter);
  t->aux[kAngleLettersAux] = PackedLetters(r.angleStartLetter, r.angleEndLetter);
  t->aux[kThirdLettersAux] = 0;
  t->flag60 = (src.kind == ItemKind::Parametric && src.flag60) || (src.kind == ItemKind::Segment && src.polarFlag);
  CopyBounded(t->text[6], kItemTextSize, ItemText(win, s).c_str());
  t->aux[kAxisAux] = r.axis.a;
  t->aux[kAxisAux + 1] = r.axis.b;
  t->aux[kAxisAux + 2] = r.axis.c;
  t->aux[kArcAux] = r.arcStart;
  t->aux[kArcAux + 1] = r.arcEnd;
  t->aux[kArcAux + 2] = 0;
  t->aux[kAngleAux] = r.angleStart;
  t->aux[kAngleAux + 1] = r.angleEnd;
  t->aux[kAngleAux + 2] = 0;
  // Both parameters run from 0 to 1; the real arc and angle limits are in the aux blocks.
  for (int k = 0; k < 2; ++k) {
    t->rangeLo[k] = 0;
    t->rangeHi[k] = 1;
  }
  t->pen = src.pen;
  // The plane view has no depth, so half its width serves on either side of zero: x from -4 to 6
  // gives z from -5 to 5.
  const long double hx = (win.ViewBox.xmax - win.ViewBox.xmin) / 2;
  t->boxMin = {win.ViewBox.xmin, win.ViewBox.ymin, -hx};
  t->boxMax = {win.ViewBox.xmax, win.ViewBox.ymax, hx};
  t->boxMin2 = t->boxMin;
  t->boxMax2 = t->boxMax;
}
