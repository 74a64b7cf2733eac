/*
 * Makes moved copies of plotted items by rewriting their expression trees, so an image is again
 * made of formulas. ApplyTransform2D walks the chosen items; for each, a copy is appended with its
 * source index, operation code and texts, and then built. A build starts from the source's trees,
 * compiles the texts into a map, applies it according to the item's kind and finishes with
 * derivatives or a line or segment function. Because a copy keeps its recipe,
 * RebuildTransformedItem can run the same build later. Trees have one owner, so nodes are copied
 * unless a call takes them over.
 */
#include "win2d/transformed_items.h"

#include <cmath>
#include <string>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "items/usage_table.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "shell/pre_win.h"
#include "win2d/plot_a_win.h"

namespace {

using namespace NodeCode;
namespace K = ItemKind;
namespace Op = TransformOp;

constexpr int kInventoryFull = 4;
constexpr int kNotUnderstood = 1;
constexpr int kInconsistent = 6;
constexpr int kTooManyArguments = 101;
constexpr int kItemDialogOpen = 111;
// Smallest a² + b² accepted for a mirror line, since the map divides by it.
constexpr long double kDegenerateNormal = 1e-16L;
// Stands for X while X and Y are replaced at once; no compiled tree holds
// it and it is gone before anything is evaluated.
constexpr uint16_t kSwapPlaceholder = 3;
constexpr int kDottedStyle = 1;

ExprNode* Leaf(uint16_t code) { return NewCodeNode(code); }
ExprNode* Num(long double v) { return NewNumberNode(v); }
ExprNode* Node(uint16_t code, ExprNode* a, ExprNode* b) { return NewNode(code, a, b); }
// The argument of a function goes into the second child; the first stays null.
ExprNode* Fn(uint16_t code, ExprNode* arg) { return NewNode(code, nullptr, arg); }

// True for a bare number leaf with exactly this value. An expression such as 2-1 does not count as
// 1, so it is written out in full by Term.
bool IsNumber(const ExprNode* t, long double v) {
  return t && t->code == Number && !t->child[0] && !t->child[1] && t->value.re == v && t->value.im == 0;
}

// Takes over tree and frees the old one first. The new tree must therefore share no nodes with the
// old, and anything still to be read from the old must be copied before the call.
void Replace(ExprNode*& slot, ExprNode* tree) {
  FreeTree(slot);
  slot = tree;
}

// coefficient * p, with the coefficients 0, 1 and -1 written out; null for 0.
ExprNode* Term(const ExprNode* coefficient, const ExprNode* p) {
  if (IsNumber(coefficient, 0)) return nullptr;
  if (IsNumber(coefficient, 1)) return CopyTree(p);
  if (IsNumber(coefficient, -1)) {
    ExprNode* t = CopyTree(p);
    NegateTreeInPlace(t);
    return t;
  }
  return Node(Times, CopyTree(coefficient), CopyTree(p));
}

// a + b, either of which may be null (a zero term).
ExprNode* Sum(ExprNode* a, ExprNode* b) {
  // Takes over both trees and hands back the other one untouched when one is null, so zero terms
  // leave no trace in the formula.
  if (!a) return b;
  if (!b) return a;
  return Node(Plus, a, b);
}

ExprNode* OrZero(ExprNode* t) { return t ? t : Num(0); }
ExprNode* Constant(const ExprNode* c) { return IsNumber(c, 0) ? nullptr : CopyTree(c); }

// The plane map p -> t + M p as trees. Null translation parts are 0.
struct AffineMap {
  // The map owns its trees. The four linear entries have to be set before Row is used, whereas a
  // translation part may stay null.
  ExprNode* m[4] = {};  // m11, m12, m21, m22
  ExprNode* t[2] = {};
  AffineMap() = default;
  AffineMap(const AffineMap&) = delete;
  AffineMap& operator=(const AffineMap&) = delete;
  ~AffineMap() {
    for (ExprNode* e : m) FreeTree(e);
    for (ExprNode* e : t) FreeTree(e);
  }
  void SetLinear(long double a, long double b, long double c, long double d) {
    const long double v[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) Replace(m[k], Num(v[k]));
  }
  // Row r of the map applied to (x, y); null when either is null.
  ExprNode* Row(int r, const ExprNode* x, const ExprNode* y, bool withTranslation = true) const {
    // Copies what it needs and leaves x and y with the caller. For the diagonal, row 0 has
    // coefficients 0 and 1: the first term vanishes, the second is a copy of y, and the image is
    // plain y.
    if (!x || !y) return nullptr;
    ExprNode* linear = Sum(Term(m[2 * r], x), Term(m[2 * r + 1], y));
    if (withTranslation && t[r]) return Sum(CopyTree(t[r]), OrZero(linear));
    return OrZero(linear);
  }
};

// The six trees of one build: the images of X and Y, and of the pairs
// (tree 0, tree 1) and (tree 2, tree 3). A null input pair gives null.
struct TransformImage {
  ExprNode* image[6] = {};
  TransformImage() = default;
  TransformImage(const TransformImage&) = delete;
  TransformImage& operator=(const TransformImage&) = delete;
  ~TransformImage() {
    for (ExprNode* e : image) FreeTree(e);
  }
  // Hands the tree to the caller and clears the entry, so the destructor does not free it a second
  // time.
  ExprNode* Take(int k) {
    ExprNode* e = image[k];
    image[k] = nullptr;
    return e;
  }
};

// Reads the copy's trees as they are now, so it must run after a graph has been made parametric or
// polar pairs Cartesian, and before a tree is replaced by its image.
void FillImages(const AffineMap& map, const PlotItem& copy, TransformImage* out) {
  TreePtr x(Leaf(LetterX)), y(Leaf(LetterY));
  out->image[0] = map.Row(0, x.get(), y.get());
  out->image[1] = map.Row(1, x.get(), y.get());
  for (int pair = 0; pair < 2; ++pair) {
    const ExprNode* a = copy.tree[2 * pair];
    const ExprNode* b = copy.tree[2 * pair + 1];
    out->image[2 + 2 * pair] = map.Row(0, a, b);
    out->image[3 + 2 * pair] = map.Row(1, a, b);
  }
}

ExprNode* CompileText(TPlotAWin& w, const char* text) { return CompileItemText(w.Interp, text); }

void XAxisMap(AffineMap* map) { map->SetLinear(1, 0, 0, -1); }
void YAxisMap(AffineMap* map) { map->SetLinear(-1, 0, 0, 1); }
void DiagonalMap(AffineMap* map) { map->SetLinear(0, 1, 1, 0); }

// The reflection in a x + b y = c; 1 when a text does not compile, 6 when
// a² + b² vanishes (the map divides by it).
int LineMirrorMap(TPlotAWin& w, const ExprNode* a, const ExprNode* b, const ExprNode* c, AffineMap* map) {
  // With S = a² + b² the matrix is (b²-a², -2ab; -2ab, a²-b²)/S and the translation (2ac, 2bc)/S.
  // For the line y = 3, a=0, b=1, c=3 gives S=1, so x stays and y becomes 6 - y.
  if (!a || !b || !c) return kNotUnderstood;
  TreePtr s(NewSumOfSquares(a, b));
  long double sv = 0;
  // Written as a negated comparison so that a sum that is not a number is refused too.
  if (!EvaluateItemTree(w.Interp, s.get(), &sv) || !(std::fabs(sv) >= kDegenerateNormal)) return kInconsistent;
  auto over = [&](ExprNode* e) { return Node(Divide, e, CopyTree(s.get())); };
  ExprNode* b2a2 = Node(Minus, Node(Times, CopyTree(b), CopyTree(b)), Node(Times, CopyTree(a), CopyTree(a)));
  ExprNode* ab2 = NewScaledProduct(-2, a, b);
  Replace(map->m[0], over(CopyTree(b2a2)));
  Replace(map->m[1], over(CopyTree(ab2)));
  // The last use of ab2 takes the tree itself, and b2a2 is negated for its last use. Both must
  // come after the copies made above.
  Replace(map->m[2], over(ab2));
  NegateTreeInPlace(b2a2);
  Replace(map->m[3], over(b2a2));
  Replace(map->t[0], over(NewScaledProduct(2, a, c)));
  Replace(map->t[1], over(NewScaledProduct(2, b, c)));
  return 0;
}

// A point p goes to 2c - p: about cx = 3, x = 1 goes to 5. The same map leads back, so TurnItem
// uses it as its own inverse.
void HalfTurnMap(const ExprNode* cx, const ExprNode* cy, AffineMap* map) {
  map->SetLinear(-1, 0, 0, -1);
  Replace(map->t[0], NewScaledTree(2, cx));
  Replace(map->t[1], NewScaledTree(2, cy));
}

// The turn by theta about (cx, cy): p -> c + R (p - c), written with its
// translation part c - R c.
void RotationMap(const ExprNode* theta, const ExprNode* cx, const ExprNode* cy, AffineMap* map) {
  ExprNode* cosine = Fn(Cos, CopyTree(theta));
  ExprNode* sine = Fn(Sin, CopyTree(theta));
  Replace(map->m[0], CopyTree(cosine));
  ExprNode* minusSine = CopyTree(sine);
  NegateTreeInPlace(minusSine);
  Replace(map->m[1], minusSine);
  Replace(map->m[2], CopyTree(sine));
  Replace(map->m[3], CopyTree(cosine));
  // From here the two trees are freed on return; the matrix entries above hold copies.
  TreePtr c(cosine), s(sine);
  // cx - (cx cos - cy sin), cy - (cx sin + cy cos)
  Replace(map->t[0], Node(Minus, CopyTree(cx), NewDifferenceOfProducts(cx, c.get(), cy, s.get())));
  Replace(map->t[1], Node(Minus, CopyTree(cy), NewSumOfProducts(cx, s.get(), cy, c.get())));
}

// In trees 0..2, X and Y become x and y at once.
void SubstituteXY(PlotItem& it, const ExprNode* x, const ExprNode* y) {
  if (!x || !y) return;
  // Without the placeholder a swap would go wrong: in X-2Y, X to Y gives Y-2Y, and Y to X then
  // gives X-2X. Holding X back gives P-2Y, P-2X and at last Y-2X.
  TreePtr hold(Leaf(kSwapPlaceholder));
  for (int k = 0; k < 3; ++k) {
    if (!it.tree[k]) continue;
    ReplaceCode(it.tree[k], LetterX, hold.get());
    ReplaceCode(it.tree[k], LetterY, y);
    ReplaceCode(it.tree[k], kSwapPlaceholder, x);
  }
}

// The fields move with the plane: a flow's vector takes the linear part
// of the map, a slope h becomes (m21 + m22 h) / (m11 + m12 h), a map's next
// point takes the whole map; then the arguments take the inverse map.
void TransformFieldItem(PlotItem& it, const AffineMap& forward, const ExprNode* inverseX,
                        const ExprNode* inverseY, TransformImage& images) {
  switch (it.kind) {
    case K::Flow: {
      // Both rows are made before either tree is replaced, because each reads both old components.
      // The translation is left out, as moving the plane does not change a vector.
      ExprNode* v0 = forward.Row(0, it.tree[0], it.tree[1], false);
      ExprNode* v1 = forward.Row(1, it.tree[0], it.tree[1], false);
      if (v0) {
        Replace(it.tree[0], v0);
        Replace(it.tree[1], v1);
      }
      break;
    }
    case K::Slope:
      if (it.tree[2]) {
        const ExprNode* h = it.tree[2];
        // In the x axis the numerator is -h and the denominator 1, so the slope is -h. In the
        // diagonal they are 1 and h, giving 1/h. The old h is copied into these trees, so it can
        // be freed by the Replace below.
        ExprNode* num = OrZero(Sum(Constant(forward.m[2]), Term(forward.m[3], h)));
        ExprNode* den = OrZero(Sum(Constant(forward.m[0]), Term(forward.m[1], h)));
        ExprNode* quotient;
        if (IsNumber(den, 1)) {
          FreeTree(den);
          quotient = num;
        } else if (IsNumber(den, -1)) {
          FreeTree(den);
          NegateTreeInPlace(num);
          quotient = num;
        } else {
          quotient = Node(Divide, num, den);
        }
        Replace(it.tree[2], quotient);
      }
      break;
    default:  // a recursive sequence
      if (images.image[2]) {
        Replace(it.tree[0], images.Take(2));
        Replace(it.tree[1], images.Take(3));
      }
      break;
  }
  // This comes after the values are mapped: the image field at a point is the mapped value found
  // at the point it came from.
  SubstituteXY(it, inverseX, inverseY);
}

}  // namespace

namespace {

// The copy's kind and trees 0..3 again from its source; null when the
// item has no usable source.
const PlotItem* StartBuild(TPlotAWin& w, int index) {
  if (!w.IsUsedItem(index)) return nullptr;
  PlotItem& it = w.Item(index);
  // An item that names itself as its source is refused, since it would replace its trees while
  // reading them.
  if (!w.IsUsedItem(it.sourceA) || it.sourceA == index) return nullptr;
  const PlotItem& src = w.Item(it.sourceA);
  // The kind is restored as well, because an earlier build may have turned this copy into a
  // parametric curve. Starting from the source each time keeps repeated builds from adding up.
  it.kind = src.kind;
  for (int k = 0; k < 4; ++k) Replace(it.tree[k], CopyTree(src.tree[k]));
  // A parametric source's polar pair is already in x and y.
  if (it.kind == K::Parametric) it.flag60 = 0;
  return &src;
}

// y = f(x) as the parametric curve (t, f(t)).
void MakeParametric(TPlotAWin& w, int index) {
  // Needed where x and y mix, because the image of a graph need not be a graph. For y = X² the
  // pair becomes (T, T²).
  PlotItem& it = w.Item(index);
  Replace(it.tree[0], Leaf(LetterT));
  ReplaceCodeByLeaf(it.tree[1], LetterX, LetterT);
  it.kind = K::Parametric;
  it.opt32 = 0;
  it.flag60 = 0;
  PrepareItemExpressions(w, index);
}

// The (r, t) pairs of a polar point or segment in x and y; the copy is then
// Cartesian (its renderer would convert the pairs a second time).
void MakeCartesianPairs(PlotItem& it, const PlotItem& src) {
  if ((it.kind != K::Segment && it.kind != K::Point) || !src.polarFlag) return;
  for (int pair = 0; pair < (it.kind == K::Segment ? 2 : 1); ++pair) {
    ExprNode*& r = it.tree[2 * pair];
    ExprNode*& t = it.tree[2 * pair + 1];
    if (!r || !t) continue;
    ExprNode *x = nullptr, *y = nullptr;
    // Both components are made before r and t are replaced, as each depends on both.
    NewPolarComponents(r, t, &x, &y);
    Replace(r, x);
    Replace(t, y);
  }
  it.polarFlag = 0;
}

// Keeps the two images as the children of one Plus node in TransformTrees, replacing an earlier
// pair; a missing image clears the entry.
void SetPairTree(TPlotAWin& w, int index, const ExprNode* x, const ExprNode* y) {
  Replace(w.Inv->TransformTrees[index], x && y ? Node(Plus, CopyTree(x), CopyTree(y)) : nullptr);
}

// The last step of every build.
void FinishBuild(TPlotAWin& w, int index) {
  // Failed builds come through here too, so the derivatives or line function then match the
  // untransformed trees.
  const uint16_t kind = w.Item(index).kind;
  if (kind == K::Line) {
    BuildLineFunction(w, index);
  } else if (kind == K::Segment) {
    BuildSegmentFunction(w, index);
  } else {
    MakeItemDerivatives(w, index);
  }
}

// Kinds below the implicit curve get their interval trees from text 6.
void PrepareCurve(TPlotAWin& w, int index) {
  PlotItem& it = w.Item(index);
  // The trees hold x and y by now, so the curve may no longer be drawn as a polar one.
  if (it.kind == K::Polar) {
    it.kind = K::Parametric;
    it.flag60 = 0;
  }
  if (it.kind >= K::Implicit) return;
  PrepareItemExpressions(w, index);
  EvaluateItemRange(w, index);
}

// x' = -x on an explicit graph: y = f(-x) over (-hi, -lo) of the source.
void MirrorExplicitInYAxis(TPlotAWin& w, int index, const PlotItem& src, const ExprNode* minusX) {
  PlotItem& it = w.Item(index);
  if (it.tree[1]) {
    ReplaceCode(it.tree[1], LetterX, minusX);
    ExprNode* root = it.tree[1];
    if (src.periodicFlag && root->code == PeriodicInX && root->child[0] && root->child[2]) {
      // The mirrored period starts at the negated end of the old one: a start of 1 with 3 in
      // child[2] gives -(1+3) = -4. The old start moves into the new node, while child[2] stays in
      // place and is therefore copied.
      ExprNode* start = Node(Plus, root->child[0], CopyTree(root->child[2]));
      NegateTreeInPlace(start);
      root->child[0] = start;
    }
  }
  // This evaluates a range of its own, so it has to come before the mirrored range is set below.
  PrepareCurve(w, index);
  const int s = it.sourceA;
  if (ItemHasRangeText(it) && w.Inv->LowTrees[s] && w.Inv->HighTrees[s]) {
    // Negation reverses the order, so the ends change places: the range 1 to 4 becomes -4 to -1.
    ExprNode* lo = CopyTree(w.Inv->HighTrees[s]);
    ExprNode* hi = CopyTree(w.Inv->LowTrees[s]);
    NegateTreeInPlace(lo);
    NegateTreeInPlace(hi);
    Replace(w.Inv->LowTrees[index], lo);
    Replace(w.Inv->HighTrees[index], hi);
    EvaluateItemRange(w, index);
  } else {
    // Without usable range trees the source's numbers are mirrored instead, with the same exchange
    // of ends.
    it.rangeLo[0] = -src.rangeHi[0];
    it.rangeHi[0] = -src.rangeLo[0];
  }
}

// The image line of a x + b y = c under the reflection in the line
// (ma, mb, mc), multiplied through by S = ma² + mb².
void MirrorLineCoefficients(PlotItem& it, const ExprNode* ma, const ExprNode* mb, const ExprNode* mc) {
  const ExprNode* a = it.tree[0];
  const ExprNode* b = it.tree[1];
  const ExprNode* c = it.tree[2];
  if (!a || !b || !c) return;
  TreePtr b2a2(Node(Minus, Node(Times, CopyTree(mb), CopyTree(mb)), Node(Times, CopyTree(ma), CopyTree(ma))));
  TreePtr ab2(NewScaledProduct(-2, ma, mb));
  TreePtr a2b2(CopyTree(b2a2.get()));
  NegateTreeInPlace(a2b2.get());
  TreePtr s(NewSumOfSquares(ma, mb));
  TreePtr ac2(NewScaledProduct(2, ma, mc)), bc2(NewScaledProduct(2, mb, mc));
  // The three results are built before a tree is replaced, since a, b and c point into the old
  // ones. For x = 1 mirrored in x = 3 they are -1, 0 and 1 - 6 = -5, which is the line x = 5.
  ExprNode* na = NewSumOfProducts(b2a2.get(), a, ab2.get(), b);
  ExprNode* nb = NewSumOfProducts(ab2.get(), a, a2b2.get(), b);
  ExprNode* nc = Node(Minus, Node(Times, CopyTree(c), CopyTree(s.get())), NewSumOfProducts(ac2.get(), a, bc2.get(), b));
  Replace(it.tree[0], na);
  Replace(it.tree[1], nb);
  Replace(it.tree[2], nc);
}

// 0, or the code of a failed build (the copy keeps the untransformed trees).
int ReflectItem(TPlotAWin& w, int index) {
  const PlotItem* srcp = StartBuild(w, index);
  if (!srcp) return kNotUnderstood;
  const PlotItem& src = *srcp;
  PlotItem& it = w.Item(index);
  const int16_t code = it.derivedOp;
  // The x axis and the y axis turn a graph into a graph, so those codes keep the explicit kind.
  if (src.kind == K::Explicit && (code == Op::Diagonal || code == Op::Line)) MakeParametric(w, index);
  MakeCartesianPairs(it, src);
  AffineMap map;
  TreePtr a, b, c;
  switch (code) {
    case Op::XAxis: XAxisMap(&map); break;
    case Op::YAxis: YAxisMap(&map); break;
    case Op::Diagonal: DiagonalMap(&map); break;
    default: {
      // The mirror texts are compiled anew in each build, from the copy's own fields.
      a.reset(CompileText(w, it.text[0]));
      b.reset(CompileText(w, it.text[1]));
      c.reset(CompileText(w, it.text[2]));
      if (const int e = LineMirrorMap(w, a.get(), b.get(), c.get(), &map)) {
        FinishBuild(w, index);
        return e;
      }
      break;
    }
  }
  TransformImage img;
  // A reflection is its own inverse, so images 0 and 1 serve below both as the forward map and as
  // the replacement for X and Y.
  FillImages(map, it, &img);
  if (code == Op::Line) SetPairTree(w, index, img.image[0], img.image[1]);
  if (it.kind == K::Line) {
    if (code == Op::Line) {
      MirrorLineCoefficients(it, a.get(), b.get(), c.get());
    } else if (img.image[2]) {
      // These mirrors pass through the origin, so c stays and (a, b) moves like a point: 2x+3y=6
      // in the diagonal becomes 3x+2y=6.
      Replace(it.tree[0], img.Take(2));
      Replace(it.tree[1], img.Take(3));
    }
  } else if (it.kind == K::Segment) {
    for (int k = 0; k < 4; ++k)
      if (img.image[2 + k]) Replace(it.tree[k], img.Take(2 + k));
  } else if (it.kind >= K::Flow && it.kind <= K::Sequence) {
    TransformFieldItem(it, map, img.image[0], img.image[1], img);
  } else if (it.kind == K::Implicit || it.kind > K::Sequence) {
    SubstituteXY(it, img.image[0], img.image[1]);
  } else if (it.kind == K::Explicit && code == Op::YAxis) {
    // This case changes the argument and the range of f rather than its value, so it cannot take
    // the general path below.
    MirrorExplicitInYAxis(w, index, src, img.image[0]);
  } else {
    if (img.image[2]) {
      Replace(it.tree[0], img.Take(2));
      Replace(it.tree[1], img.Take(3));
    }
    PrepareCurve(w, index);
  }
  FinishBuild(w, index);
  return 0;
}

// The image line of a x + b y = c under p -> c + M (p - c):
// (a', b') = M (a, b), c' = c + (a' - a) cx + (b' - b) cy.
void TurnLine(PlotItem& it, const AffineMap& map, const ExprNode* cx, const ExprNode* cy) {
  if (!it.tree[0] || !it.tree[1] || !it.tree[2]) return;
  // For x = 1 under a half turn about (3, 0), (a, b) becomes (-1, 0) and c' = 1 + (-2)*3 = -5, the
  // line x = 5. The differences need the old coefficients, so replacing waits until the end.
  ExprNode* a2 = map.Row(0, it.tree[0], it.tree[1], false);
  ExprNode* b2 = map.Row(1, it.tree[0], it.tree[1], false);
  TreePtr da(Node(Minus, CopyTree(a2), CopyTree(it.tree[0])));
  TreePtr db(Node(Minus, CopyTree(b2), CopyTree(it.tree[1])));
  ExprNode* c2 = Node(Plus, CopyTree(it.tree[2]), NewSumOfProducts(da.get(), cx, db.get(), cy));
  Replace(it.tree[0], a2);
  Replace(it.tree[1], b2);
  Replace(it.tree[2], c2);
}

int TurnItem(TPlotAWin& w, int index) {
  const PlotItem* srcp = StartBuild(w, index);
  if (!srcp) return kNotUnderstood;
  const PlotItem& src = *srcp;
  PlotItem& it = w.Item(index);
  const int16_t code = it.derivedOp;
  // A half turn keeps a graph a graph, so only a general rotation needs the parametric form.
  if (src.kind == K::Explicit && code == Op::Rotation) MakeParametric(w, index);
  MakeCartesianPairs(it, src);
  TreePtr cx(CompileText(w, it.text[1])), cy(CompileText(w, it.text[2]));
  TreePtr theta(code == Op::Rotation ? CompileText(w, it.text[0]) : nullptr);
  // Text 0 counts only for a rotation; the centre in texts 1 and 2 is needed by both codes.
  if (!cx || !cy || (code == Op::Rotation && !theta)) {
    FinishBuild(w, index);
    return kNotUnderstood;
  }
  AffineMap map, inverse;
  if (code == Op::HalfTurn) {
    HalfTurnMap(cx.get(), cy.get(), &map);
    HalfTurnMap(cx.get(), cy.get(), &inverse);
  } else {
    RotationMap(theta.get(), cx.get(), cy.get(), &map);
    // The inverse turn, as "-(" + theta + ")" compiles.
    TreePtr back(CopyTree(theta.get()));
    NegateTreeInPlace(back.get());
    RotationMap(back.get(), cx.get(), cy.get(), &inverse);
  }
  TransformImage img;
  FillImages(map, it, &img);
  TreePtr x(Leaf(LetterX)), y(Leaf(LetterY));
  // Fields and implicit curves are changed through their arguments, which need the map from the
  // image back to the source.
  TreePtr inverseX(inverse.Row(0, x.get(), y.get())), inverseY(inverse.Row(1, x.get(), y.get()));
  SetPairTree(w, index, img.image[0], img.image[1]);
  if (it.kind == K::Line) {
    TurnLine(it, map, cx.get(), cy.get());
  } else if (it.kind >= K::Flow && it.kind <= K::Sequence) {
    TransformFieldItem(it, map, inverseX.get(), inverseY.get(), img);
  } else if (it.kind == K::Implicit || it.kind > K::Sequence) {
    SubstituteXY(it, inverseX.get(), inverseY.get());
  } else {
    if (img.image[2]) {
      Replace(it.tree[0], img.Take(2));
      Replace(it.tree[1], img.Take(3));
    }
    if (it.kind == K::Segment && img.image[4]) {
      Replace(it.tree[2], img.Take(4));
      Replace(it.tree[3], img.Take(5));
    }
    // The pair has just become (2cx-X, 2cy-f(X)); putting 2cx-X for X brings the first back to X.
    // With f = X² about (1, 0) the second ends as -(2-X)².
    if (it.kind == K::Explicit && code == Op::HalfTurn) SubstituteXY(it, inverseX.get(), inverseY.get());
    PrepareCurve(w, index);
    long double centre = 0;
    if (code == Op::HalfTurn && it.rangeLocked && EvaluateItemTree(w.Interp, cx.get(), &centre)) {
      // The ends change places as in a mirror: about centre 3, a range of 1 to 4 becomes 6-4 = 2
      // to 6-1 = 5. It follows PrepareCurve, which evaluates the range itself.
      it.rangeLo[0] = 2 * centre - src.rangeHi[0];
      it.rangeHi[0] = 2 * centre - src.rangeLo[0];
    }
  }
  FinishBuild(w, index);
  return 0;
}

// The translated trees; false when a or b does not compile or evaluate.
bool TranslateItem(TPlotAWin& w, int index) {
  const PlotItem* srcp = StartBuild(w, index);
  if (!srcp) return false;
  const PlotItem& src = *srcp;
  PlotItem& it = w.Item(index);
  MakeCartesianPairs(it, src);
  TreePtr a(CompileText(w, it.text[0])), b(CompileText(w, it.text[1]));
  long double av = 0, bv = 0;
  // The shift is needed as numbers for TranslateInVariable and as trees for the terms that are
  // added, so both forms must be available before a tree is changed.
  if (!a || !b || !EvaluateItemTree(w.Interp, a.get(), &av) || !EvaluateItemTree(w.Interp, b.get(), &bv)) {
    FinishBuild(w, index);
    return false;
  }
  Replace(w.Inv->TransformTrees[index],
          Node(Plus, Node(Plus, Leaf(LetterX), CopyTree(a.get())), Node(Plus, Leaf(LetterY), CopyTree(b.get()))));
  // The old tree becomes part of the new sum, so it is not freed here; a null tree stays null.
  auto plus = [](ExprNode*& t, const ExprNode* d) {
    if (t) t = Node(Plus, t, CopyTree(d));
  };
  const int s = it.sourceA;
  switch (it.kind) {
    case K::Explicit:
      if (it.tree[1]) {
        TranslateInVariable(it.tree[1], LetterX, av);
        plus(it.tree[1], b.get());
      }
      MakeItemDerivatives(w, index);
      BuildCurvatureTree(w, index);
      // The ends come from the source, not from the copy, so building again does not shift the
      // range twice. Their order is kept.
      if (w.Inv->LowTrees[s] && w.Inv->HighTrees[s]) {
        Replace(w.Inv->LowTrees[index], Node(Plus, CopyTree(w.Inv->LowTrees[s]), CopyTree(a.get())));
        Replace(w.Inv->HighTrees[index], Node(Plus, CopyTree(w.Inv->HighTrees[s]), CopyTree(a.get())));
      }
      EvaluateItemRange(w, index);
      EvaluateArrowParameter(w, index);
      return true;
    case K::Parametric:
      plus(it.tree[0], a.get());
      plus(it.tree[1], b.get());
      PrepareItemExpressions(w, index);
      EvaluateItemRange(w, index);
      MakeItemDerivatives(w, index);
      BuildCurvatureTree(w, index);
      return true;
    case K::Implicit:
      TranslateInVariable(it.tree[2], LetterX, av);
      TranslateInVariable(it.tree[2], LetterY, bv);
      MakeItemDerivatives(w, index);
      return true;
    case K::Segment:
    case K::Point:
      // Even trees are x coordinates and take a; odd ones are y coordinates and take b. A segment
      // has two pairs, a point one.
      for (int k = 0; k < (it.kind == K::Segment ? 4 : 2); ++k) plus(it.tree[k], k % 2 ? b.get() : a.get());
      FinishBuild(w, index);
      return true;
    case K::Line:
      if (it.tree[0] && it.tree[1] && it.tree[2]) {
        // The direction stays and c grows by the shift: 2x+3y=6 moved by (1, 2) gets 3*2 + (2*1 +
        // 6) = 14.
        ExprNode* c2 = Node(Plus, Node(Times, CopyTree(it.tree[1]), CopyTree(b.get())),
                            Node(Plus, Node(Times, CopyTree(it.tree[0]), CopyTree(a.get())), CopyTree(it.tree[2])));
        Replace(it.tree[2], c2);
      }
      BuildLineFunction(w, index);
      return true;
    default:
      return true;
  }
}

// A companion (mirror line or axes image) of the copy, when a slot is free.
void AddCompanion(TPlotAWin& w, uint16_t kind, int16_t op, int copy, const char* a, const char* b, const char* c) {
  PlotInventory& inv = *w.Inv;
  // A full inventory just leaves the companion out; the copy already made stays and no error is
  // reported.
  if (inv.LastUsedIndex >= inv.LastAllowedIndex) return;
  if (!w.AddItem(kind, 0, 1, a, b, c)) return;
  const int n = inv.LastUsedIndex;
  PlotItem& it = inv.Items[n];
  it.pen.color = 0;
  it.pen.width = 1;
  it.pen.style = kDottedStyle;
  it.derivedOp = op;
  // The source is the transformed copy, not the item it was made from.
  it.sourceA = static_cast<int16_t>(copy);
  if (op == Op::MirrorLine) {
    RebuildReflectionLine(w, n);
  } else {
    it.opt38 = static_cast<int16_t>(inv.Items[copy].opt38);
  }
  AddItemLabel(&w);
  inv.Marks[n] = 0;
}

// 111 while an item dialog is open, 4 when the inventory is full.
int AppendRefusal(TPlotAWin& w) {
  if (w.OpenItemDialogs > 0) return kItemDialogOpen;
  // The last allowed index is itself usable, so the list is full once the two are equal.
  if (w.Inv->LastUsedIndex >= w.Inv->LastAllowedIndex) return kInventoryFull;
  return 0;
}

// The copy of s appended with the transform's code and texts.
int AppendCopy(TPlotAWin& w, int s, int16_t code, const char* t1, const char* t2, const char* t3) {
  // Does not test for room; callers ask AppendRefusal first. The new slot is cleared of leftover
  // trees before it is filled.
  PlotInventory& inv = *w.Inv;
  const int n = ++inv.LastUsedIndex;
  FreeEntryTrees(&inv, n);
  PlotItem& it = inv.Items[n];
  const PlotItem& src = inv.Items[s];
  InitPlotItem(&it, static_cast<int16_t>(src.kind), src.pen.color, src.tableSteps);
  CopyPlotItem(&it, src, false);
  it.derivedOp = code;
  it.sourceA = static_cast<int16_t>(s);
  it.sourceB = -1;
  // Counts one more than the source: a copy of an item with 0 has 1, and a copy of that copy has
  // 2.
  it.opt38 = static_cast<int16_t>(src.opt38 + 1);
  const char* texts[3] = {t1, t2, t3};
  for (int k = 0; k < 3; ++k) CopyBounded(it.text[k], kItemTextSize, texts[k] ? texts[k] : "");
  FreeItemOrbits(&it);
  FreeItemMarkedPoints(&it);
  inv.Names[n][0] = 0;
  inv.Marks[n] = 0;
  return n;
}

// Takes back AppendCopy, and so must run while the copy is still the last item. The entry is freed
// before the index is lowered.
void DropLastItem(TPlotAWin& w) {
  PlotInventory& inv = *w.Inv;
  const int n = inv.LastUsedIndex;
  FreePlotItem(&inv.Items[n]);
  FreeEntryTrees(&inv, n);
  inv.Names[n][0] = 0;
  --inv.LastUsedIndex;
}

}  // namespace

bool BuildReflectedItem(TPlotAWin& w, int index) { return ReflectItem(w, index) == 0; }
bool BuildRotatedItem(TPlotAWin& w, int index) { return TurnItem(w, index) == 0; }
bool BuildTranslatedItem(TPlotAWin& w, int index) { return TranslateItem(w, index); }

void RebuildReflectionLine(TPlotAWin& w, int index) {
  if (w.IsUsedItem(index)) CompileItem(w, index);
}

// The stored code selects the build. An axes image has no trees to renew here and reports success,
// while an unknown code reports false.
bool RebuildTransformedItem(TPlotAWin& w, int index) {
  if (!w.IsUsedItem(index)) return false;
  switch (w.Item(index).derivedOp) {
    case Op::MirrorLine: RebuildReflectionLine(w, index); return true;
    case Op::XAxis: case Op::YAxis: case Op::Diagonal: case Op::Line: return BuildReflectedItem(w, index);
    case Op::HalfTurn: case Op::Rotation: return BuildRotatedItem(w, index);
    case Op::Translation: return BuildTranslatedItem(w, index);
    case Op::AxesImage: return true;
    default: return false;
  }
}

int AddTransformedItem(TPlotAWin& w, bool turn, int s, int16_t code, const char* t1, const char* t2,
                       const char* t3, bool showLine, bool axesImage) {
  if (const int e = AppendRefusal(w)) return e;
  if (!w.IsUsedItem(s)) return kInconsistent;
  // An item with a join is accepted for the x axis alone, and this is settled before a copy is
  // appended.
  if (ItemHasJoin(w, s) && code != Op::XAxis) return kTooManyArguments;
  const int n = AppendCopy(w, s, code, t1, t2, t3);
  PlotItem& it = w.Item(n);
  if (it.kind == K::Explicit) ClearItemOptionFlags(&it);
  const int built = turn ? TurnItem(w, n) : ReflectItem(w, n);
  if (built != 0) {
    // A first build that fails removes the copy again; in a later rebuild the item stays, with its
    // untransformed trees.
    DropLastItem(w);
    return built;
  }
  const PlotItem& src = w.Item(s);
  if (ItemHasRangeText(src)) {
    if (code == Op::HalfTurn && src.kind == K::Explicit) {
      char lo[kItemTextSize], hi[kItemTextSize];
      SplitRangeText(src, RangeTextIndex(w), lo, hi);
      const std::string cx = it.text[1];
      // With centre 1 and range 0 to 3 the text reads 2(1)-(3);2*(1)-(0), that is -1 to 2. The
      // brackets keep a centre or end such as a+1 together.
      const std::string range = "2(" + cx + ")-(" + hi + ");2*(" + cx + ")-(" + lo + ")";
      CopyBounded(it.text[6], kItemTextSize, range.c_str());
      CompileItemRangeTrees(w, n);
      CompileArrowParameter(w, n);
      EvaluateItemRange(w, n);
      EvaluateArrowParameter(w, n);
    } else {
      CopyBounded(it.text[6], kItemTextSize, src.text[6]);
    }
  }
  AddItemLabel(&w);
  w.Inv->Names[n][0] = 0;
  w.Inv->Marks[n] = 0;
  if (it.kind == K::Implicit) it.flag56 = 1;
  if (showLine) {
    switch (code) {
      // The texts are the a, b, c of the mirror: 0, 1, 0 is y = 0 and 1, -1, 0 is x = y.
      // Companions come after the finished copy because they refer to its index n.
      case Op::XAxis: AddCompanion(w, K::Line, Op::MirrorLine, n, "0", "1", "0"); break;
      case Op::YAxis: AddCompanion(w, K::Line, Op::MirrorLine, n, "1", "0", "0"); break;
      case Op::Diagonal: AddCompanion(w, K::Line, Op::MirrorLine, n, "1", "-1", "0"); break;
      case Op::Line: AddCompanion(w, K::Line, Op::MirrorLine, n, t1, t2, t3); break;
      default: break;
    }
  }
  if (axesImage && (code == Op::Line || code == Op::HalfTurn || code == Op::Rotation))
    AddCompanion(w, K::DerivedCurve, Op::AxesImage, n, "", "", "");
  return 0;
}

int AddTranslatedItem(TPlotAWin& w, int s, const char* ta, const char* tb, const char* tc, bool axesImage) {
  if (const int e = AppendRefusal(w)) return e;
  if (!w.IsUsedItem(s)) return kInconsistent;
  // Both shifts are checked before a copy exists, so a bad text leaves the inventory untouched. A
  // shift that contains X or Y is refused, and the third text is stored unchecked.
  for (const char* t : {ta, tb}) {
    const int e = w.Interp.CompileExpression(t ? t : "");
    TreePtr tree(e == 0 ? w.Interp.TakeCompiledTree() : nullptr);
    if (e != 0) return e;
    if (CheckFreeOfXY(tree.get())) return kInconsistent;
  }
  const int n = AppendCopy(w, s, Op::Translation, ta, tb, tc);
  PlotItem& it = w.Item(n);
  if (it.kind == K::Implicit) it.flag56 = 1;
  if (it.kind == K::Explicit) it.polynomialFlag = 0;
  BuildTranslatedItem(w, n);
  w.Inv->Names[n][0] = 0;
  w.Inv->Marks[n] = 0;
  AddItemLabel(&w);
  if (axesImage) AddCompanion(w, K::DerivedCurve, Op::AxesImage, n, "", "", "");
  return 0;
}

void ApplyTransform2D(TPlotAWin& w, const int16_t* items, int16_t code, const char* t1, const char* t2,
                      const char* t3, bool showLine, bool axesImage) {
  if (!items) return;
  const int before = w.Inv->LastUsedIndex;
  int error = 0;
  for (int k = 0; items[k] >= 0 && error == 0; ++k) {
    // Looks ahead to the end mark so that one mirror line or axes image is made for the whole
    // group. For 5, 7, -1 it goes with item 7.
    const bool last = items[k + 1] < 0;
    const int i = items[k];
    if (code == Op::Translation) {
      error = AddTranslatedItem(w, i, t1, t2, t3, axesImage && last);
    } else if (code == Op::HalfTurn || code == Op::Rotation) {
      error = AddTransformedItem(w, true, i, code, t1, t2, t3, false, axesImage && last);
    } else if (code >= Op::XAxis && code <= Op::Line) {
      error = AddTransformedItem(w, false, i, code, t1, t2, t3, showLine && last, axesImage && last);
    }
  }
  // Copies made before an error stay, so the window is brought up to date even when the loop
  // stopped early. The message comes last.
  if (w.Inv->LastUsedIndex > before) {
    w.InventoryChanged(true);
    MarkAllUsedSymbols(w);
    w.InvalidateLayers(kItemLayer);
    w.Invalidate(false);
  }
  if (error) w.ErrorBox(static_cast<int16_t>(error));
}
