/*
 * Builds integrand trees from the expression trees of items and sums their values over equal
 * subintervals. IntegrateAlongItem and SimpsonOverInterval sample a tree through ValueAt, note
 * failed points in a Failures and let SettleSum decide what is reported. SimpsonDouble runs
 * SimpsonOverInterval once for each outer point, passing the outer value through the interpreter's
 * variable table. The area, arc, line and flux routines check that the trees they need exist,
 * build temporary trees owned by TreePtr and hand them to these. Intervals and counts kept in
 * win.Integration must be set before a routine that reads them runs.
 */
#include "services/integration.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "interp/differentiate.h"
#include "interp/evaluate_entry.h"
#include "interp/interpreter_host.h"
#include "interp/expr_node.h"
#include "interp/simplify.h"
#include "interp/tree_builders.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

namespace K = ItemKind;
// String resource shown in place of a sum that is undefined.
constexpr int kUndefinedText = 85;
constexpr long double kSixth = 1.0L / 6.0L;
// Room for any long double in fixed point with the widest format.
constexpr size_t kSumTextRoom = 5200;

// The tree's value at x; false (and 0) when it cannot be evaluated there.
bool ValueAt(Interpreter& in, ExprNode* tree, int variable, long double x, long double* out) {
  // The finiteness test also refuses an evaluation that succeeds with an infinity or a NaN; one
  // such term would spoil the whole sum. The 0 stored instead keeps the sum finite, and the caller
  // must record the failure from the return value.
  if (tree && EvaluateValueAt(in, tree, variable, x, out) && std::isfinite(*out)) return true;
  *out = 0;
  return false;
}

// Where the evaluations of one integration failed.
struct Failures {
  // The two ends are kept apart from the inner subdivision points because only failures at the
  // ends can be mended by the midpoint sum. With one subinterval there are no inner points, so
  // inside stays false.
  bool atA = false, atB = false, inside = false, midpoint = false;
};

// The busy caption while a routine runs; the window's own caption after.
class BusyCaption {
 public:
  explicit BusyCaption(TPlotWin& w) : w_(w) {
    if (w_.GetHandle()) w_.SetFocus();
    w_.ShowAnimationStatus(1, 0, 1);
  }
  // Runs on every way out of the routine, early returns included. Copying is deleted so that the
  // caption is put back once only.
  ~BusyCaption() { w_.UpdateCaption(false, nullptr); }
  BusyCaption(const BusyCaption&) = delete;
  BusyCaption& operator=(const BusyCaption&) = delete;

 private:
  TPlotWin& w_;
};

// The key an integration hands back: S once seen, else the last other key.
struct KeyState {
  int other = 0;
  bool stopped = false;
  // A stop is never cleared by a later key, and a poll that returns 0 does not erase a key noted
  // earlier.
  void Note(int key) {
    if (key == kStopKey)
      stopped = true;
    else if (key != 0)
      other = key;
  }
  int Result() const { return stopped ? kStopKey : other; }
};

// A sum from the values at the subdivision points (and, for Simpson, the
// midpoints): the midpoint sum when only the ends it uses failed.
void SettleSum(const Failures& f, bool usesMidpoints, long double midpoint, long double* out, bool* defined) {
  // For 1/sqrt(x) on [0, 1] with two subintervals only atA is set: the midpoints 0.25 and 0.75
  // give (2 + 1.1547) * 0.5 = 1.577, which replaces the sum that lacks its first value. A failed
  // midpoint leaves nothing to fall back on. The midpoint sum passed in must already be scaled by
  // the width.
  if (f.inside || (usesMidpoints && f.midpoint)) {
    *defined = false;
  } else if (f.atA || f.atB) {
    *out = midpoint;
    *defined = !f.midpoint;
  } else {
    *defined = true;
  }
}

std::string SumText(TPlotWin& w, long double v, bool defined) {
  if (!defined) return StringResource(kUndefinedText);
  std::string text(kSumTextRoom, '\0');
  const int n = w.FormatValue(v, text.data(), text.size(), false);
  // The buffer starts at full room and is cut to the length FormatValue returns, so no padding
  // zeros stay in the text.
  text.resize(static_cast<size_t>(n));
  return text;
}

// Callers test the slots before they copy, differentiate or combine the trees, and leave the
// result undefined when one is null.
bool HasTrees(const PlotItem& it, std::initializer_list<int> slots) {
  for (int s : slots)
    if (!it.tree[s]) return false;
  return true;
}

// The field's components with X, Y (and Z) replaced by the target item's
// coordinate trees.
void FieldAlong(const PlotItem& field, const PlotItem& target, int dim, TreePtr out[3]) {
  // With the field (-Y, X) and the curve (cos T, sin T) this gives (-sin T, cos T). The work is
  // done on copies, so the field item keeps its own trees. The letters are replaced one after
  // another, so the target's trees must be free of X, Y and Z: a Y brought in for X would be
  // replaced in the next pass.
  static const int kCodes[3] = {NodeCode::LetterX, NodeCode::LetterY, NodeCode::LetterZ};
  for (int i = 0; i < dim; ++i) {
    out[i].reset(CopyTree(field.tree[i]));
    for (int k = 0; k < dim; ++k) ReplaceCode(out[i].get(), kCodes[k], target.tree[k]);
  }
}

// d/dT and d/dU of the surface's three coordinate trees; false when one
// cannot be differentiated.
bool SurfaceTangents(Interpreter& in, const PlotItem& s, TreePtr rt[3], TreePtr ru[3]) {
  for (int j = 0; j < 3; ++j) {
    ExprNode* t = nullptr;
    ExprNode* u = nullptr;
    const bool okT = Differentiate(in, s.tree[j], 'T', &t);
    // Each result goes to its owner before the success test, so a tree made by one half of a
    // failed pair is still freed.
    rt[j].reset(t);
    const bool okU = Differentiate(in, s.tree[j], 'U', &u);
    ru[j].reset(u);
    if (!okT || !okU || !t || !u) return false;
  }
  return true;
}

// Lends the pointers as a plain array for the tree builders; the TreePtr array keeps ownership and
// must outlive their use.
ExprNode* const* Raw(TreePtr p[3], ExprNode* out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = p[i].get();
  return out;
}

void Undefined(long double* out, bool* defined) {
  *out = 0;
  *defined = false;
}

}  // namespace

// The sums are, in order, left, midpoint, right, trapezoid, Simpson and one random point per
// subinterval. For x^2 on [0, 2] with n = 2, h is 1 and the first five are 1, 2.5, 5, 3 and 16 / 6
// = 2.667.
int IntegrateAlongItem(TPlotWin& win, ExprNode* tree, int variable) {
  IntegrationState& s = win.Integration;
  Interpreter& in = win.Interp;
  const int n = s.SubintervalCount;
  const long double a = s.Interval.a, b = s.Interval.b;
  long double sums[kIntegrationSumCount] = {};
  bool defined[kIntegrationSumCount] = {};
  int key = 0;
  // With a count below 1 the division is skipped, and the zeros and false flags set above are what
  // gets stored.
  if (n >= 1) {
    const long double h = (b - a) / n;
    long double x0 = a, f0 = 0, f1 = 0, fr = 0, fm = 0;
    Failures ends;
    bool randomFailed = false;
    ends.atA = !ValueAt(in, tree, variable, x0, &f0);
    for (int i = 1; i <= n && key != kStopKey; ++i) {
      // The last point is b itself, not a sum of rounded steps, so the integrand is not evaluated
      // slightly beyond the interval.
      const long double x1 = i == n ? b : x0 + h;
      const long double xr = x0 + RandomBetween(0, 1) * h;
      const long double xm = (x0 + x1) * 0.5L;
      if (!ValueAt(in, tree, variable, x1, &f1)) (i == n ? ends.atB : ends.inside) = true;
      if (!ValueAt(in, tree, variable, xr, &fr)) randomFailed = true;
      if (!ValueAt(in, tree, variable, xm, &fm)) ends.midpoint = true;
      sums[0] += f0;
      sums[1] += fm;
      sums[2] += f1;
      sums[3] += f0 + f1;
      sums[4] += f0 + 4 * fm + f1;
      sums[5] += fr;
      x0 = x1;
      // The right value becomes the next left value, so each subdivision point is evaluated once.
      // A failed point carries its 0 along, and its flag is already set.
      f0 = f1;
      key = win.PollKey();
    }
    // After a stop the same h still applies: stopped after 3 of 10 subintervals of [0, 1], the
    // sums cover [0, 0.3].
    sums[0] *= h;
    sums[1] *= h;
    sums[2] *= h;
    sums[3] *= 0.5L * h;
    sums[4] *= h * kSixth;
    sums[5] *= h;
    const long double mid = sums[1];
    defined[1] = !ends.midpoint;
    defined[5] = !randomFailed;
    // The left sum never uses b, the right one never a.
    Failures left = ends, right = ends;
    left.atB = false;
    right.atA = false;
    SettleSum(left, false, mid, &sums[0], &defined[0]);
    SettleSum(right, false, mid, &sums[2], &defined[2]);
    SettleSum(ends, false, mid, &sums[3], &defined[3]);
    SettleSum(ends, true, mid, &sums[4], &defined[4]);
  }
  for (int k = 0; k < kIntegrationSumCount; ++k) {
    s.Sums[k] = sums[k];
    s.SumDefined[k] = defined[k];
    s.SumTexts[k] = SumText(win, sums[k], defined[k]);
  }
  return key;
}

// Simpson's rule on each subinterval: left value, four times the midpoint, right value, times h /
// 6. It takes 2n + 1 evaluations, and the plain midpoint sum is gathered beside it as the fallback
// for failed ends.
int SimpsonOverInterval(TPlotWin& win, ExprNode* tree, int variable, int n, long double a, long double b,
                        long double* out, bool* defined) {
  Undefined(out, defined);
  if (n < 1) return 0;
  Interpreter& in = win.Interp;
  const long double h = (b - a) / n, half = h * 0.5L;
  Failures f;
  long double x0 = a, f0 = 0, fm = 0, f1 = 0, sum = 0, mid = 0;
  f.atA = !ValueAt(in, tree, variable, a, &f0);
  int key = 0;
  for (int i = 1; i <= n && key != kStopKey; ++i) {
    const long double x1 = i == n ? b : x0 + h;
    if (!ValueAt(in, tree, variable, x0 + half, &fm)) f.midpoint = true;
    if (!ValueAt(in, tree, variable, x1, &f1)) (i == n ? f.atB : f.inside) = true;
    sum += f0 + 4 * fm + f1;
    mid += fm;
    x0 = x1;
    f0 = f1;
    key = win.PollKey();
  }
  *out = sum * h * kSixth;
  SettleSum(f, true, mid * h, out, defined);
  return key;
}

// The outer rule treats each inner integral as one function value. With 10 subintervals each way
// that is 21 inner integrals of 21 evaluations, 441 in all.
int SimpsonDouble(TPlotWin& win, ExprNode* tree, int inner, int outer, int innerCount, int outerCount,
                  long double innerA, long double innerB, long double outerA, long double outerB, long double* out,
                  bool* defined) {
  BusyCaption busy(win);
  Undefined(out, defined);
  if (innerCount < 1 || outerCount < 1 || outer < 0 || outer >= kVariableCount) return 0;
  // The index is checked before the table is touched. The reference reaches the variable that the
  // inner evaluations read, so inner and outer must be different variables.
  Complex& outerVariable = win.Interp.VariableTable[outer];
  const long double H = (outerB - outerA) / outerCount, half = H * 0.5L;
  KeyState keys;
  Failures f;
  // One inner integral at the outer value u.
  auto innerAt = [&](long double u, long double* g, bool* ok) {
    outerVariable.re = u;
    keys.Note(SimpsonOverInterval(win, tree, inner, innerCount, innerA, innerB, g, ok));
  };
  long double u0 = outerA, g0 = 0, gm = 0, g1 = 0, sum = 0, mid = 0;
  bool ok = false;
  innerAt(u0, &g0, &ok);
  // An inner integral counts as failed only when it is undefined; one that fell back on its
  // midpoint sum is used like any other value.
  f.atA = !ok;
  for (int j = 1; j <= outerCount && !keys.stopped; ++j) {
    const long double u1 = j == outerCount ? outerB : u0 + H;
    innerAt(u0 + half, &gm, &ok);
    if (!ok) f.midpoint = true;
    // A stop during the midpoint integral leaves gm partial, so this outer subinterval is left out
    // of both sums.
    if (keys.stopped) break;
    innerAt(u1, &g1, &ok);
    if (!ok) (j == outerCount ? f.atB : f.inside) = true;
    sum += g0 + 4 * gm + g1;
    mid += gm;
    u0 = u1;
    g0 = g1;
    if (!keys.stopped) keys.Note(win.PollKey());
  }
  *out = sum * H * kSixth;
  SettleSum(f, true, mid * H, out, defined);
  return keys.Result();
}

int PolarDoubleIntegral(TPlotWin& win, ExprNode* tree, int countR, int countT, long double ra, long double rb,
                        long double ta, long double tb, long double* out, bool* defined) {
  Undefined(out, defined);
  if (!tree) return 0;
  // The factor R is the area element of polar coordinates. Both factors are copied, so freeing the
  // product leaves the caller's tree and the interpreter's leaf alone.
  TreePtr weighted(NewNode(NodeCode::Times, CopyTree(win.Interp.LeafR), CopyTree(tree)));
  return SimpsonDouble(win, weighted.get(), kVariableR, kVariableT, countR, countT, ra, rb, ta, tb, out, defined);
}

int SurfaceAreaIntegral(TPlotWin& win, int item, int count1, int count2, long double a1, long double b1,
                        long double a2, long double b2, long double* out, bool* defined) {
  Undefined(out, defined);
  if (!win.IsUsedItem(item)) return 0;
  const PlotItem& it = win.Item(item);
  TreePtr integrand;
  int inner = kVariableX, outer = kVariableY;
  switch (it.kind) {
    case K::ExplicitSurface: {
      if (!HasTrees(it, {4, 5})) return 0;
      TreePtr one(NewNumberNode(1));
      integrand.reset(NewNorm3(it.tree[4], it.tree[5], one.get()));
      break;
    }
    case K::CylindricalSurface: {
      // R * sqrt(zr^2 + (zt / R)^2 + 1) without the division, which fails
      // at the centre: s * sqrt(R^2 (zr^2 + 1) + zt^2), s the sign of R
      // (1 at R = 0).
      if (!HasTrees(it, {4, 5})) return 0;
      const ExprNode* r = win.Interp.LeafR;
      ExprNode* radial = NewNode(NodeCode::Times, NewNode(NodeCode::Square, nullptr, CopyTree(r)),
                                 NewNode(NodeCode::Plus, NewNode(NodeCode::Square, nullptr, CopyTree(it.tree[4])),
                                         NewNumberNode(1)));
      ExprNode* root = NewNode(NodeCode::Sqrt, nullptr,
                               NewNode(NodeCode::Plus, radial, NewNode(NodeCode::Square, nullptr, CopyTree(it.tree[5]))));
      ExprNode* sign = NewNode(NodeCode::Minus, NewNode(NodeCode::Times, NewNumberNode(2),
                                                        NewNode(NodeCode::Hvs, nullptr, CopyTree(r))),
                               NewNumberNode(1));
      // For z = R at R = 2 the slopes are 1 and 0, and the product is 1 * sqrt(4 * (1 + 1) + 0) =
      // 2.828, the same as R * sqrt(2).
      integrand.reset(NewNode(NodeCode::Times, sign, root));
      inner = kVariableR;
      outer = kVariableT;
      break;
    }
    case K::ParametricSurface: {
      if (!HasTrees(it, {0, 1, 2})) return 0;
      TreePtr rt[3], ru[3], normal[3];
      if (!SurfaceTangents(win.Interp, it, rt, ru)) return 0;
      ExprNode *a[3], *b[3], *n[3];
      NewCrossProduct(n, Raw(rt, a), Raw(ru, b));
      // The cross product's trees get their owners here; the bare pointers in n stay usable while
      // normal lives.
      for (int i = 0; i < 3; ++i) normal[i].reset(n[i]);
      integrand.reset(NewNorm3(n[0], n[1], n[2]));
      inner = kVariableT;
      outer = kVariableU;
      break;
    }
    default:
      return 0;
  }
  return SimpsonDouble(win, integrand.get(), inner, outer, count1, count2, a1, b1, a2, b2, out, defined);
}

int ArcLengthOfItem(TPlotWin& win, int item) {
  IntegrationState& s = win.Integration;
  const bool space = win.Dimension == 3;
  // The used test comes first because the later ones read the item. On refusal all six results and
  // texts are overwritten, so nothing from an earlier integration remains.
  if (!win.IsUsedItem(item) || !HasTrees(win.Item(item), {4, 5}) || (space && !win.Item(item).tree[6])) {
    for (int k = 0; k < kIntegrationSumCount; ++k) {
      s.Sums[k] = 0;
      s.SumDefined[k] = false;
      s.SumTexts[k] = SumText(win, 0, false);
    }
    return 0;
  }
  const PlotItem& it = win.Item(item);
  // A zero third component lets plane curves share the space formula.
  TreePtr third(space ? CopyTree(it.tree[6]) : NewNumberNode(0));
  TreePtr integrand(NewNorm3(it.tree[4], it.tree[5], third.get()));
  SimplifyTree(win.Interp, integrand.get());
  BusyCaption busy(win);
  return IntegrateAlongItem(win, integrand.get(), it.kind == K::Explicit ? kVariableX : kVariableT);
}

int LineIntegral(TPlotWin& win, int field, int curve, long double* out, bool* defined) {
  Undefined(out, defined);
  if (!win.IsUsedItem(field) || !win.IsUsedItem(curve)) return 0;
  const int dim = win.Dimension >= 3 ? 3 : 2;
  const PlotItem& f = win.Item(field);
  const PlotItem& c = win.Item(curve);
  const bool trees = dim == 3 ? HasTrees(f, {0, 1, 2}) && HasTrees(c, {0, 1, 2, 4, 5, 6})
                              : HasTrees(f, {0, 1}) && HasTrees(c, {0, 1, 4, 5});
  if (!trees) return 0;
  BusyCaption busy(win);
  TreePtr along[3];
  FieldAlong(f, c, dim, along);
  TreePtr integrand;
  if (dim < 3) {
    // The field along the curve times the curve's tangent. For (-Y, X) on the unit circle it is
    // sin^2 T + cos^2 T = 1, so T from 0 to 2 pi gives 2 pi.
    integrand.reset(NewSumOfProducts(along[0].get(), c.tree[4], along[1].get(), c.tree[5]));
  } else {
    ExprNode* a[3];
    ExprNode* const tangent[3] = {c.tree[4], c.tree[5], c.tree[6]};
    integrand.reset(NewDotProduct(Raw(along, a), tangent));
  }
  const IntegrationState& s = win.Integration;
  return SimpsonOverInterval(win, integrand.get(), kVariableT, s.LineCount, s.LineInterval.a, s.LineInterval.b, out,
                             defined);
}

int FluxIntegral(TPlotWin& win, int field, int surface, long double* out, bool* defined) {
  Undefined(out, defined);
  if (!win.IsUsedItem(field) || !win.IsUsedItem(surface)) return 0;
  const PlotItem& f = win.Item(field);
  const PlotItem& sf = win.Item(surface);
  if (!HasTrees(f, {0, 1, 2}) || !HasTrees(sf, {0, 1, 2})) return 0;
  TreePtr along[3], rt[3], ru[3], normal[3];
  if (!SurfaceTangents(win.Interp, sf, rt, ru)) return 0;
  FieldAlong(f, sf, 3, along);
  ExprNode *a[3], *b[3], *n[3];
  // The order T before U fixes the direction of the normal: swapping the two would change the sign
  // of the flux. The normal is not scaled to length 1, since its length is the area element.
  NewCrossProduct(n, Raw(rt, a), Raw(ru, b));
  for (int i = 0; i < 3; ++i) normal[i].reset(n[i]);
  TreePtr integrand(NewDotProduct(Raw(along, a), n));
  const IntegrationState& s = win.Integration;
  return SimpsonDouble(win, integrand.get(), kVariableT, kVariableU, s.FluxCountT, s.FluxCountU, s.FluxT.a, s.FluxT.b,
                       s.FluxU.a, s.FluxU.b, out, defined);
}
