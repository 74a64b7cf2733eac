/*
 * Builds new expression trees from the trees already compiled for an item, so that segments,
 * curvatures, tubes, surfaces of revolution and planes can be evaluated like typed formulas. The
 * builders take an item by index, read some of its tree slots and store results in slots of that
 * item, often the same ones, so the compiled inputs must be in place first and a second run would
 * start from the results. Op takes over the children handed to it, while the NewXxx helpers for
 * products, norms and affine sums leave their arguments with the caller. That is why inputs shared
 * by several results sit in TreePtr or are freed at the end.
 */
#include "items/derived_expressions.h"

#include <cmath>

#include "interp/expr_node.h"
#include "interp/simplify.h"
#include "interp/tree_builders.h"
#include "items/item_compiler.h"
#include "items/plot_win.h"
#include "shell/helpers.h"
#include "shell/space_geometry.h"
#include "shell/vectors.h"

namespace {

using namespace NodeCode;

ExprNode* Num(long double v) { return NewNumberNode(v); }
ExprNode* Leaf(int code) { return NewCodeNode(static_cast<uint16_t>(code)); }
ExprNode* Op(uint16_t code, ExprNode* a, ExprNode* b) { return NewNode(code, a, b); }
ExprNode* Cp(const ExprNode* t) { return CopyTree(t); }

// The old tree is freed before the new one is stored, so the new tree must not contain any part of
// the old. Passing null just empties the slot.
void Replace(ExprNode*& slot, ExprNode* tree) {
  FreeTree(slot);
  slot = tree;
}

void Simplified(Interpreter& in, ExprNode* tree) {
  if (tree) SimplifyTree(in, tree);
}

bool AllPresent(std::initializer_list<const ExprNode*> trees) {
  for (const ExprNode* t : trees) {
    if (!t) return false;
  }
  return true;
}

ExprNode* WaveNode(int code, int n) {
  ExprNode* node = NewCodeNode(static_cast<uint16_t>(code));
  node->param = n;
  return node;
}

// x' (y')' - y' (x')' with the derivatives in T; null when any is missing.
ExprNode* CrossNumerator(Interpreter& in, const ExprNode* xd, const ExprNode* yd) {
  TreePtr xdd(DerivativeTree(in, xd, LetterT));
  TreePtr ydd(DerivativeTree(in, yd, LetterT));
  if (!AllPresent({xd, yd, xdd.get(), ydd.get()})) return nullptr;
  return NewDifferenceOfProducts(xd, ydd.get(), yd, xdd.get());
}

// The axis (a, b, c) of a surface of revolution made unit in (a, b); false
// for a zero axis, which has no direction to turn about.
bool UnitAxis(const PlotItem& it, long double* a, long double* b, long double* c) {
  const long double n = std::sqrt(it.aux[0] * it.aux[0] + it.aux[1] * it.aux[1]);
  // Written as a negated comparison so that a NaN length is rejected along with 0. The third value
  // is divided by the same length, which keeps the line a x + b y = c unchanged: 3, 4, 10 becomes
  // 0.6, 0.8, 2.
  if (!(n > 0.0L) || !std::isfinite(n)) return false;
  *a = it.aux[0] / n;
  *b = it.aux[1] / n;
  *c = it.aux[2] / n;
  return true;
}

// A packed letter of the linked intervals, or null for none: only A..W name
// a parameter.
ExprNode* LetterOrConstant(int letter, long double constant) {
  // Letter 0 and anything from 24 up fall back to the constant; 1 gives A and 23 gives W.
  if (letter >= 1 && letter <= 23) return Leaf(LetterAt + letter);
  return Num(constant);
}

}  // namespace

bool HasWaveDecoration(const PlotItem& item) { return item.opt26 >= 1 && item.opt26 <= 20; }

// A userGridU of 0 or less means no count has been stored yet, so gridU stands in for it.
int16_t UserGridCount(const PlotItem& item) { return item.userGridU > 0 ? item.userGridU : item.gridU; }

ExprNode* MultiplyByWaveNode(ExprNode* tree, int n) { return Op(Times, WaveNode(WaveLast, n), tree); }

// Builds y = b + (d - b) / (c - a) * (x - a) for the ends (a, b) and (c, d) in trees 0 to 3. The
// ends (1, 2) and (3, 6) give 2 + 2 * (x - 1). The function goes to tree 6 and its derivative to
// tree 5.
void BuildSegmentFunction(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  // Both results are emptied before the inputs are checked, so a text that no longer compiles
  // leaves null and not the previous formula.
  Replace(it.tree[6], nullptr);
  Replace(it.tree[5], nullptr);
  const ExprNode *a = it.tree[0], *b = it.tree[1], *c = it.tree[2], *d = it.tree[3];
  if (!AllPresent({a, b, c, d})) return;
  ExprNode* slope = NewQuotientOfDifferences(d, b, c, a);
  it.tree[6] = Op(Plus, Cp(b), Op(Times, slope, Op(Minus, Leaf(LetterX), Cp(a))));
  Simplified(in, it.tree[6]);
  it.tree[5] = DerivativeTree(in, it.tree[6], LetterX);
  Simplified(in, it.tree[5]);
}

void BuildLineFunction(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  Replace(it.tree[6], nullptr);
  Replace(it.tree[5], nullptr);
  if (!AllPresent({it.tree[0], it.tree[1], it.tree[2]})) return;
  it.tree[6] = NewLineSolvedForY(it.tree[0], it.tree[1], it.tree[2]);
  Simplified(in, it.tree[6]);
  it.tree[5] = DerivativeTree(in, it.tree[6], LetterX);
  Simplified(in, it.tree[5]);
}

// Signed curvature, (x'y'' - y'x'') / |(x', y')|^3, from the first derivatives in trees 4 and 5. A
// circle of radius 2 run counterclockwise has numerator 4 and speed 2, so 4 / 8 = 1/2.
void BuildCurvatureTree(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  Replace(it.tree[3], nullptr);
  const ExprNode *xd = it.tree[4], *yd = it.tree[5];
  if (!AllPresent({xd, yd})) return;
  ExprNode* numerator = nullptr;
  // These kinds take tree 6 as the numerator instead of deriving it; for a graph, where x' = 1 and
  // x'' = 0, the cross product reduces to y''.
  if (it.kind == ItemKind::IndefiniteIntegral || it.kind <= ItemKind::Explicit) {
    numerator = Cp(it.tree[6]);
  } else {
    numerator = CrossNumerator(in, xd, yd);
  }
  if (!numerator) return;
  it.tree[3] = Op(Divide, numerator, Op(Power, NewNorm2(xd, yd), Num(3)));
}

// Packs the second derivatives and the curvature |v x a| / |v|^3 into one marker node in tree 3,
// with v read from trees 4 to 6.
void BuildSpaceCurvatureTree(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  Replace(it.tree[3], nullptr);
  ExprNode* node = NewCodeNode(ItemMarker6);
  // For these two operations all children are set to 0 and no derivative is taken.
  if (it.derivedOp == 76 || it.derivedOp == 81) {
    for (ExprNode*& c : node->child) c = Num(0);
    it.tree[3] = node;
    return;
  }
  ExprNode* const v[3] = {it.tree[4], it.tree[5], it.tree[6]};
  ExprNode* a[3] = {};
  for (int k = 0; k < 3; ++k) a[k] = DerivativeTree(in, v[k], LetterT);
  if (!AllPresent({v[0], v[1], v[2], a[0], a[1], a[2]})) {
    // Some derivatives may have succeeded, so each is freed along with the unused node.
    for (ExprNode* t : a) FreeTree(t);
    FreeTree(node);
    return;
  }
  ExprNode* cross[3] = {};
  NewCrossProduct(cross, v, a);
  ExprNode* curvature =
      Op(Divide, NewNorm3(cross[0], cross[1], cross[2]), Op(Power, NewNorm3(v[0], v[1], v[2]), Num(3)));
  for (ExprNode* t : cross) FreeTree(t);
  // The node takes over the second derivatives, which is why only the cross product is freed
  // above. They are stored in the order x, z, y, and code reading the children by position must
  // follow it.
  node->child[0] = a[0];
  node->child[1] = a[2];
  node->child[2] = a[1];
  node->child[3] = curvature;
  it.tree[3] = node;
}

// Traces the centre of curvature (x - y'R, y + x'R) of the source curve, where R = (x'^2 + y'^2) /
// (x'y'' - y'x''). For y = x^2 at x = 0 the numerator is 2 and R is 1/2, which gives the point (0,
// 1/2).
void BuildEvoluteTrees(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  // A source index out of range returns before the slots are emptied, so the old trees stay; later
  // failures leave them null.
  if (it.sourceA < 0 || it.sourceA > w.Inv->LastUsedIndex) return;
  Replace(it.tree[0], nullptr);
  Replace(it.tree[1], nullptr);
  const PlotItem& src = w.Item(it.sourceA);
  const ExprNode *xd = src.tree[4], *yd = src.tree[5];
  if (!AllPresent({src.tree[0], src.tree[1], xd, yd})) return;
  const bool explicitSource = src.kind == ItemKind::Explicit;
  TreePtr numerator(explicitSource ? DerivativeTree(in, yd, LetterX) : CrossNumerator(in, xd, yd));
  if (!numerator) return;
  TreePtr radius(Op(Divide, NewSumOfSquares(xd, yd), Cp(numerator.get())));
  it.tree[0] = Op(Minus, Cp(src.tree[0]), Op(Times, Cp(yd), Cp(radius.get())));
  it.tree[1] = Op(Plus, Cp(src.tree[1]), Op(Times, Cp(xd), Cp(radius.get())));
  // An explicit source is written in x, while the other sources are in t. Renaming lets both kinds
  // of result use t as the parameter.
  if (explicitSource) {
    RenameXToT(it.tree[0]);
    RenameXToT(it.tree[1]);
  }
}

// Sweeps a circle along the spine r(t): r + radius * (cos u * N + sin u * B). T is r' / |r'|, N is
// (b x r') / (|r'| |b|) with b = r' x r'', and B is T x N.
void BuildTubeTrees(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  ExprNode* const r[3] = {it.tree[0], it.tree[1], it.tree[2]};
  const ExprNode* radius = it.tree[3];
  if (!AllPresent({r[0], r[1], r[2], radius})) {
    for (int k = 0; k < 3; ++k) Replace(it.tree[k], nullptr);
    return;
  }
  // From here on there is no early return, so UpdateCaption at the end is reached whether or not
  // the derivatives succeed.
  w.ShowAnimationStatus(2, 0, 0);
  ExprNode* d1[3] = {};
  ExprNode* d2[3] = {};
  for (int k = 0; k < 3; ++k) d1[k] = DerivativeTree(in, r[k], LetterT);
  for (int k = 0; k < 3; ++k) d2[k] = DerivativeTree(in, d1[k], LetterT);
  ExprNode* tangent[3] = {};
  ExprNode* normal[3] = {};
  ExprNode* binormal[3] = {};
  ExprNode* b[3] = {};
  ExprNode* speed = nullptr;
  ExprNode* bLength = nullptr;
  const bool derived = AllPresent({d1[0], d1[1], d1[2], d2[0], d2[1], d2[2]});
  if (derived) {
    speed = NewNorm3(d1[0], d1[1], d1[2]);
    for (int k = 0; k < 3; ++k) tangent[k] = NewQuotient(d1[k], speed);
    NewCrossProduct(b, d1, d2);
    bLength = NewNorm3(b[0], b[1], b[2]);
    // Whether the spine bends: |b| at one random point.
    Complex& t = in.VariableTable[LetterT - LetterAt];
    // The variable table belongs to the shared interpreter, so the value of t is put back right
    // after the sample.
    const Complex saved = t;
    t = Complex(RandomBetween(0.0L, 1.0L));
    long double bend = 0.0L;
    const bool bendOk = EvaluateItemTree(in, bLength, &bend);
    t = saved;
    // On a straight spine r' x r'' is zero and the normal would be divided by |b| = 0, hence the
    // separate branch.
    if (bendOk && !(std::fabs(bend) < 1e-16L)) {
      ExprNode* bxr[3] = {};
      NewCrossProduct(bxr, b, d1);
      TreePtr denominator(Op(Times, Cp(speed), Cp(bLength)));
      for (int k = 0; k < 3; ++k) normal[k] = NewQuotient(bxr[k], denominator.get());
      for (ExprNode* x : bxr) FreeTree(x);
    } else {
      // A straight spine: a constant perpendicular of the tangent here.
      LdVec3 unit{1, 0, 0};
      // A straight spine keeps its direction along t, up to sign, so whatever value t now holds
      // will do. If a component fails to evaluate, the x axis stands in.
      long double v[3] = {};
      if (EvaluateItemTree(in, tangent[0], &v[0]) && EvaluateItemTree(in, tangent[1], &v[1]) &&
          EvaluateItemTree(in, tangent[2], &v[2])) {
        unit = LdVec3(v[0], v[1], v[2]);
      }
      LdVec3 u, other;
      PerpendicularsVec3(unit, u, other, true);
      normal[0] = Num(u.x);
      normal[1] = Num(u.y);
      normal[2] = Num(u.z);
    }
    NewCrossProduct(binormal, tangent, normal);
    TreePtr rCos(Op(Times, Cp(radius), Op(Cos, nullptr, Leaf(LetterU))));
    TreePtr rSin(Op(Times, Cp(radius), Op(Sin, nullptr, Leaf(LetterU))));
    ExprNode* tube[3] = {};
    for (int k = 0; k < 3; ++k) tube[k] = NewSumPlusProducts(r[k], rCos.get(), normal[k], rSin.get(), binormal[k]);
    // r and radius point into the item's own slots, so these are replaced only after the tube
    // trees are built.
    for (int k = 0; k < 3; ++k) Replace(it.tree[k], tube[k]);
  } else {
    for (int k = 0; k < 3; ++k) Replace(it.tree[k], nullptr);
  }
  // The arrays start out null, so this also cleans up when only some derivatives were made.
  for (ExprNode** group : {d1, d2, tangent, normal, binormal, b}) {
    for (int k = 0; k < 3; ++k) FreeTree(group[k]);
  }
  FreeTree(speed);
  FreeTree(bLength);
  w.UpdateCaption(false, "");
}

// Turns the profile (x, y) about the line a x + b y = c. Each point splits into its foot (fx, fy)
// on the axis and its signed distance from it; the result is foot + dist * cos u * (a, b), with
// dist * sin u as z. For the axis y = 0 (a = 0, b = 1, c = 0) this gives (x, y cos u, y sin u).
void BuildRevolutionTrees(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  long double a = 0, b = 0, c = 0;
  const bool haveAxis = UnitAxis(it, &a, &b, &c);
  if (!haveAxis || !AllPresent({it.tree[0], it.tree[1]})) {
    for (int k = 0; k < 3; ++k) Replace(it.tree[k], nullptr);
    return;
  }
  // The profile trees are taken out of the item because slots 0 and 1 receive results made from
  // them.
  TreePtr x(it.tree[0]), y(it.tree[1]);
  it.tree[0] = it.tree[1] = nullptr;
  Replace(it.tree[2], nullptr);
  TreePtr angle(Leaf(LetterU));
  if (it.flag56) {
    // Two letters are packed in one number, the first in the last two digits: 201 gives 1 (A) for
    // the first and 2 (B) for the second.
    const int packedT = RoundToInt(it.aux[3]), packedU = RoundToInt(it.aux[4]);
    TreePtr p(LetterOrConstant(packedT % 100, it.aux[6])), q(LetterOrConstant(packedT / 100, it.aux[7]));
    TreePtr rr(LetterOrConstant(packedU % 100, it.aux[9])), s(LetterOrConstant(packedU / 100, it.aux[10]));
    TreePtr blendT(NewBlendTree(LetterT, p.get(), q.get()));
    // This must come before fx, fy and dist are built, since they are made from x and y and carry
    // the blend along.
    ReplaceCode(x.get(), LetterT, blendT.get());
    ReplaceCode(y.get(), LetterT, blendT.get());
    angle.reset(NewBlendTree(LetterU, rr.get(), s.get()));
  }
  TreePtr fx(NewAffine2(b * b, -a * b, a * c, x.get(), y.get()));
  TreePtr fy(NewAffine2(-a * b, a * a, b * c, x.get(), y.get()));
  TreePtr dist(NewAffine2(a, b, -c, x.get(), y.get()));
  const bool waves = HasWaveDecoration(it);
  // The count is saved before gridU is overwritten below. With opt26 = 12 and a count of 50, gridU
  // becomes 2 + 100 - 1 = 101; starting again from 101 would give 203.
  if (it.userGridU <= 0) it.userGridU = it.gridU;
  const int16_t count = UserGridCount(it);
  if (waves) {
    TreePtr distWave(WaveNode(WaveFirst + it.opt26, count));
    TreePtr footWave(WaveNode(it.opt26 >= 4 ? WaveFirst + 10 : WaveFirst, count));
    ReplaceCode(dist.get(), LetterT, distWave.get());
    ReplaceCode(fx.get(), LetterT, footWave.get());
    ReplaceCode(fy.get(), LetterT, footWave.get());
    // Derived afresh from the user's count, so recompiling keeps it.
    it.gridU = static_cast<int16_t>(2 * (it.opt26 / 10) + 2 * count - 1);
  }
  // Each call returns a new tree because the node it goes into takes it over; the three
  // coordinates cannot share one.
  auto distFactor = [&]() {
    ExprNode* d = Cp(dist.get());
    return waves && it.opt26 >= 4 ? MultiplyByWaveNode(d, count) : d;
  };
  auto cosU = [&]() { return Op(Cos, nullptr, Cp(angle.get())); };
  it.tree[0] = Op(Plus, Cp(fx.get()), Op(Times, Num(a), Op(Times, distFactor(), cosU())));
  it.tree[1] = Op(Plus, Cp(fy.get()), Op(Times, Num(b), Op(Times, distFactor(), cosU())));
  it.tree[2] = Op(Times, distFactor(), Op(Sin, nullptr, Cp(angle.get())));
  for (int k = 0; k < 3; ++k) Simplified(in, it.tree[k]);
}

// Replaces the profile F(x, y) by F(foot + rho n) * F(foot - rho n), where n = (a, b) and rho is
// the distance of (x, y, z) from the axis. The product is zero when either side of the profile
// meets the point. For the axis y = 0 and the profile y - 1 it is (rho - 1) * (-rho - 1), the
// cylinder of radius 1.
void BuildImplicitRevolutionTree(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  long double a = 0, b = 0, c = 0;
  if (!UnitAxis(it, &a, &b, &c) || !it.tree[3]) {
    Replace(it.tree[3], nullptr);
    return;
  }
  TreePtr profile(it.tree[3]);
  it.tree[3] = nullptr;
  TreePtr planeDist(NewAffine2(a, b, -c, TreePtr(Leaf(LetterX)).get(), TreePtr(Leaf(LetterY)).get()));
  TreePtr rho(Op(Sqrt, nullptr, Op(Plus, Op(Square, nullptr, Cp(planeDist.get())),
                                   Op(Square, nullptr, Leaf(LetterZ)))));
  TreePtr X(Leaf(LetterX)), Y(Leaf(LetterY));
  ExprNode* side[2] = {};
  for (int s = 0; s < 2; ++s) {
    const long double sign = s == 0 ? 1.0L : -1.0L;
    TreePtr xs(NewAffine3(b * b, -a * b, sign * a, a * c, X.get(), Y.get(), rho.get()));
    TreePtr ys(NewAffine3(-a * b, a * a, sign * b, b * c, X.get(), Y.get(), rho.get()));
    ExprNode* f = Cp(profile.get());
    // The replacements contain x and y themselves. Without placeholders, the y brought in by the
    // first replacement would be replaced again by the second.
    RecodeNodes(f, LetterX, Placeholder1);
    RecodeNodes(f, LetterY, Placeholder2);
    ReplaceCode(f, Placeholder1, xs.get());
    ReplaceCode(f, Placeholder2, ys.get());
    side[s] = f;
  }
  it.tree[3] = Op(Times, side[0], side[1]);
}

// Makes the patch point + t * v + u * u' from the normal in trees 0 to 2 and the point in trees 4
// to 6, where v and u' are perpendicular to the normal and have length h, half the size. The
// normal (1, 0, 0) with size 4 gives (px, py - 2u, pz + 2t).
void BuildPlaneParametrization(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  TreePtr size(CompileItemText(in, it.text[5]));
  ExprNode* const n[3] = {it.tree[0], it.tree[1], it.tree[2]};
  ExprNode* const point[3] = {it.tree[4], it.tree[5], it.tree[6]};
  if (!AllPresent({n[0], n[1], n[2], point[0], point[1], point[2], size.get()})) {
    for (int k = 0; k < 3; ++k) Replace(it.tree[k], nullptr);
    return;
  }
  TreePtr h(Op(Divide, size.release(), Num(2)));
  TreePtr norm(NewNorm3(n[0], n[1], n[2]));
  TreePtr rho(NewNorm2(n[0], n[1]));
  // h (b, -a, 0) / rho and h (-a c, -b c, rho^2) / (|N| rho), falling back
  // to (0, h, 0) and (h, 0, 0) where rho is 0.
  ExprNode* uDir[3] = {Cp(n[1]), Op(Minus, Num(0), Cp(n[0])), Num(0)};
  ExprNode* vDir[3] = {Op(Minus, Num(0), Op(Times, Cp(n[0]), Cp(n[2]))),
                       Op(Minus, Num(0), Op(Times, Cp(n[1]), Cp(n[2]))), Op(Square, nullptr, Cp(rho.get()))};
  TreePtr vDen(Op(Times, Cp(norm.get()), Cp(rho.get())));
  ExprNode* patch[3] = {};
  for (int k = 0; k < 3; ++k) {
    ExprNode* uk = Op(FirstThatSucceeds, Op(Divide, Op(Times, Cp(h.get()), uDir[k]), Cp(rho.get())),
                      k == 1 ? Cp(h.get()) : Num(0));
    ExprNode* vk = Op(FirstThatSucceeds, Op(Divide, Op(Times, Cp(h.get()), vDir[k]), Cp(vDen.get())),
                      k == 0 ? Cp(h.get()) : Num(0));
    patch[k] = Op(Plus, Cp(point[k]),
                  Op(Plus, Op(Times, Leaf(LetterT), vk), Op(Times, Leaf(LetterU), uk)));
  }
  for (int k = 0; k < 3; ++k) Replace(it.tree[k], patch[k]);
}

// Turns each direction and point pair into direction * t + point in slot k and moves the direction
// to slot k + 4, where it serves as the derivative in t. Direction 2 and point 1 give 2t + 1 and
// 2. It must run once per compile, since a second run would take the line for a direction.
void MakeLineFromPointDirection(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  for (int k = 0; k < 3; ++k) {
    ExprNode* direction = it.tree[k];
    ExprNode* point = it.tree[k + 4];
    ExprNode* line = nullptr;
    if (direction && point) {
      TreePtr t(Leaf(LetterT));
      line = NewProductPlus(t.get(), direction, point);
    }
    FreeTree(point);
    it.tree[k + 4] = direction;
    it.tree[k] = line;
  }
  if (!it.tree[3]) it.tree[3] = Num(0);
}

ExprNode* PlaneThroughItemPoints(TPlotWin& w, int index, int* mode) {
  PlotItem& it = w.Item(index);
  const bool meshed = it.meshPoints && KindHasMesh(it.kind) && !IsImplicitSurfaceItem(it);
  // The bound on gridV keeps the index gridV + 1 inside the mesh array.
  if (!meshed || it.gridV < 0 || it.gridV + 1 >= kMeshElements) {
    *mode = -6;
    return nullptr;
  }
  return PlaneThroughPoints(it.meshPoints[0], it.meshPoints[1], it.meshPoints[it.gridV + 1], mode);
}

// The normal is (p1 - p0) x (p2 - p0), and the unsolved tree is its dot product with (x, y, z) -
// p0, zero on the plane. For (0, 0, 1), (1, 0, 2) and (0, 1, 1) the normal is (-1, 0, 1), so
// solving gives z = 1 - (-x) / 1 = 1 + x and mode 3.
ExprNode* PlaneThroughPoints(const LdVec3& p0, const LdVec3& p1, const LdVec3& p2, int* mode) {
  LdVec3 n;
  CrossVec3(n, p1 - p0, p2 - p0);
  DivideBySmallestVec3(n);
  ExprNode* coef[3] = {Num(n.x), Num(n.y), Num(n.z)};
  ExprNode* rel[3] = {Op(Minus, Leaf(LetterX), Num(p0.x)), Op(Minus, Leaf(LetterY), Num(p0.y)),
                      Op(Minus, Leaf(LetterZ), Num(p0.z))};
  ExprNode* tree = nullptr;
  if (*mode > 0) {
    const long double comps[3] = {n.x, n.y, n.z};
    int solved = -1;
    // Searching from z down prefers z = f(x, y); y and x are tried only when the later components
    // are practically zero and cannot be divided by.
    for (int k = 2; k >= 0; --k) {
      if (std::fabs(comps[k]) > 1e-16L) {
        solved = k;
        break;
      }
    }
    if (solved >= 0) {
      // p0_k - (the other two terms) / n_k
      ExprNode* others = nullptr;
      for (int k = 0; k < 3; ++k) {
        if (k == solved) continue;
        ExprNode* term = Op(Times, Cp(coef[k]), Cp(rel[k]));
        others = others ? Op(Plus, others, term) : term;
      }
      const long double p0k = solved == 0 ? p0.x : solved == 1 ? p0.y : p0.z;
      tree = Op(Minus, Num(p0k), Op(Divide, others, Cp(coef[solved])));
      *mode = solved + 1;
    } else {
      *mode = -6;
    }
  }
  if (!tree) tree = NewDotProduct(coef, rel);
  // Both forms of the tree hold copies, so the parts are freed here in either case.
  for (int k = 0; k < 3; ++k) {
    FreeTree(coef[k]);
    FreeTree(rel[k]);
  }
  return tree;
}
