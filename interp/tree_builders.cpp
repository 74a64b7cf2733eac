/*
 * Builds expression trees for formulas and rewrites existing ones in place. Small helpers wrap
 * node creation; the builders copy their arguments and nest these helpers, so each result owns all
 * its nodes. Rewriters mostly work from the children upwards and change a node without moving it,
 * which keeps the parent's pointer valid. The Taylor part compiles a Horner formula once, tags its
 * numbered places, and later fills copies of it with derivatives and a centre.
 */
#include "interp/tree_builders.h"

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "shell/constants.h"
#include "shell/helpers.h"

using namespace NodeCode;

namespace {

ExprNode* Num(long double v) { return NewNumberNode(v); }
ExprNode* Leaf(int code) { return NewCodeNode(static_cast<uint16_t>(code)); }
// Takes over both operands, so a tree that is still owned elsewhere must go through Cp first.
ExprNode* Op(uint16_t code, ExprNode* a, ExprNode* b) { return NewNode(code, a, b); }
// A function keeps its argument in the second child and leaves the first null.
ExprNode* Fn(uint16_t code, ExprNode* arg) { return NewNode(code, nullptr, arg); }
ExprNode* Cp(const ExprNode* t) { return CopyTree(t); }
ExprNode* Sq(ExprNode* u) { return Fn(Square, u); }

void FreeChildren(ExprNode* node) {
  // The loop variable is a reference so that the node's own pointers are cleared, not copies of
  // them.
  for (ExprNode*& c : node->child) {
    FreeTree(c);
    c = nullptr;
  }
}

// The node takes the fields and children of a freshly built tree.
void Become(ExprNode* node, ExprNode* built) {
  // The old children die here, so built must already hold its own copies of anything it needs from
  // them.
  FreeChildren(node);
  TakeOverNode(node, built);
}

}  // namespace

// ---- searching and rewriting in place ----------------------------------

bool TreeUsesCode(const ExprNode* tree, int code) {
  // Looks at the first two children only; a code that occurs just in the third or fourth, such as
  // in a Join's breakpoints, is not reported.
  if (!tree) return false;
  return tree->code == code || TreeUsesCode(tree->child[0], code) || TreeUsesCode(tree->child[1], code);
}

int CheckFreeOfXY(const ExprNode* tree) {
  if (!tree) return 0;
  if (tree->code == LetterX || tree->code == LetterY) return 6;
  // The fourth child is left out, so a Join's variable leaf does not count as a use of X or Y.
  for (int i : {0, 2, 1})
    if (int e = CheckFreeOfXY(tree->child[i])) return e;
  return 0;
}

void ReplaceCode(ExprNode* tree, int code, const ExprNode* sub) {
  const TreeChange change;
  if (!tree) return;
  // Children go first so that an inserted copy is not searched again. Replacing X by X + 1
  // therefore ends after one pass. The tree sub must lie outside the tree being changed, because
  // matching nodes free their children before the copy is made.
  for (ExprNode* c : tree->child) ReplaceCode(c, code, sub);
  if (tree->code == code) {
    FreeChildren(tree);
    CopyTreeInto(tree, sub);
  }
}

void RecodeNodes(ExprNode* tree, int from, int to) {
  const TreeChange change;
  if (!tree) return;
  for (ExprNode* c : tree->child) RecodeNodes(c, from, to);
  // Only the code changes; value, param and children stay, unlike in ReplaceCodeByLeaf, which
  // drops the children.
  if (tree->code == from) tree->code = static_cast<uint16_t>(to);
}

void ReplaceCodeByLeaf(ExprNode* tree, int from, int to) {
  const TreeChange change;
  // A node on the stack is enough as a pattern, since ReplaceCode copies it into every match.
  ExprNode leaf;
  NodeInit(&leaf, static_cast<uint16_t>(to), 0.0L);
  ReplaceCode(tree, from, &leaf);
}

void ReplaceCodeByNumber(ExprNode* tree, int code, long double v) {
  const TreeChange change;
  if (!tree) return;
  for (int i : {0, 2, 1, 3}) ReplaceCodeByNumber(tree->child[i], code, v);
  if (tree->code == code) {
    tree->code = Number;
    tree->value = Complex(v);
  }
}

ExprNode* CopyWithSubstitution(const ExprNode* tree, int code, const ExprNode* sub) {
  // The smart pointer owns the copy until the substitution is done, then hands it to the caller.
  TreePtr copy(CopyTree(tree));
  ReplaceCode(copy.get(), code, sub);
  return copy.release();
}

void RenameXToT(ExprNode* tree) {
  const TreeChange change;
  if (!tree) return;
  for (ExprNode* c : tree->child) RenameXToT(c);
  if (tree->code == LetterX) tree->code = LetterT;
  // A Join stores its variable as a letter index, not as a character code, so it needs its own
  // test: 24 for X becomes 20 for T.
  if (tree->code == Join && tree->param == LetterX - 64) tree->param = LetterT - 64;
}

void TranslateInVariable(ExprNode* tree, int letter, long double shift) {
  const TreeChange change;
  if (!tree) return;
  TranslateInVariable(tree->child[0], letter, shift);
  TranslateInVariable(tree->child[1], letter, shift);
  if (tree->code == Join && tree->param + 64 == letter) {
    // A branch that switched at x = b must now switch at x - shift = b, so the shift is added:
    // with shift 2 a breakpoint at 3 moves to 5. The old breakpoint tree is reused as an operand,
    // not copied.
    tree->child[2] = Op(Plus, tree->child[2], Num(shift));
    return;  // its breakpoints moved; the join variable leaf stays
  }
  TranslateInVariable(tree->child[2], letter, shift);
  TranslateInVariable(tree->child[3], letter, shift);
  // Comes after the children, so the new leaf inside the difference is not shifted a second time.
  if (tree->code == letter) Become(tree, Op(Minus, Leaf(letter), Num(shift)));
}

void ReflectInVariable(ExprNode* tree, int code, long double k) {
  const TreeChange change;
  if (!tree) return;
  ReflectInVariable(tree->child[0], code, k);
  ReflectInVariable(tree->child[1], code, k);
  // With k = 5 the new tree has at x = 2 the value the old one had at 3. The fresh leaf is not
  // visited again.
  if (tree->code == code) Become(tree, Op(Minus, Num(k), Leaf(code)));
}

void NegateTreeInPlace(ExprNode* node) {
  const TreeChange change;
  // Both allocations come before the node is touched, so a failing one leaves the tree as it was.
  TreePtr zero(Num(0));
  // The shallow copy must be taken before NodeInit resets the node, or the children would be lost.
  ExprNode* old = new ExprNode(*node);  // takes over the children
  NodeInit(node, Minus, 0.0L);
  node->child[0] = zero.release();
  node->child[1] = old;
}

void MakeSqrtOneMinusSquare(ExprNode* node, const ExprNode* x) {
  const TreeChange change;
  // Built before Become runs, because x may be part of the node that is about to lose its
  // children.
  ExprNode* built = Fn(Sqrt, Op(Minus, Num(1), Sq(Cp(x))));
  Become(node, built);
}

void ResetIntegralCaches(ExprNode* tree, int letter) {
  const TreeChange change;
  if (!tree) return;
  ResetIntegralCaches(tree->child[0], letter);
  ResetIntegralCaches(tree->child[1], letter);
  if (tree->code != Integral) return;
  if (tree->child[3]) tree->child[3]->value.re = 0.0L;
  if (tree->child[2]) tree->child[2]->value = Complex(Exp42, Exp42);
  // An integral without operands yields null here, and TreeUsesCode then answers false.
  const ExprNode* integrand = tree->child[0] ? tree->child[0]->child[0] : nullptr;
  // The letter is a character code here, as it is compared with node codes. The param becomes 0
  // when the integrand does not depend on it or when letter is not positive.
  tree->param = (letter > 0 && TreeUsesCode(integrand, letter)) ? letter : 0;
}

// ---- builders ----------------------------------------------------------

ExprNode* NewScaledTree(long double k, const ExprNode* a) { return Op(Times, Num(k), Cp(a)); }

ExprNode* NewQuotient(const ExprNode* a, const ExprNode* b) { return Op(Divide, Cp(a), Cp(b)); }

ExprNode* NewSumOfProducts(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d) {
  return Op(Plus, Op(Times, Cp(a), Cp(b)), Op(Times, Cp(c), Cp(d)));
}

ExprNode* NewDifferenceOfProducts(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d) {
  return Op(Minus, Op(Times, Cp(a), Cp(b)), Op(Times, Cp(c), Cp(d)));
}

ExprNode* NewProductPlus(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Op(Plus, Op(Times, Cp(a), Cp(b)), Cp(c));
}

ExprNode* NewProductMinus(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Op(Minus, Op(Times, Cp(a), Cp(b)), Cp(c));
}

ExprNode* NewScaledProduct(long double k, const ExprNode* a, const ExprNode* b) {
  return Op(Times, Num(k), Op(Times, Cp(a), Cp(b)));
}

// The factor applies to the first tree only: the result is k * a + b or k * a - b.
ExprNode* NewScaledSum(long double k, const ExprNode* a, bool plus, const ExprNode* b) {
  return Op(plus ? Plus : Minus, Op(Times, Num(k), Cp(a)), Cp(b));
}

ExprNode* NewSumOfDifference(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Op(Plus, Cp(a), Op(Minus, Cp(b), Cp(c)));
}

ExprNode* NewSumPlusProducts(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d,
                             const ExprNode* e) {
  return Op(Plus, Cp(a), Op(Plus, Op(Times, Cp(b), Cp(c)), Op(Times, Cp(d), Cp(e))));
}

ExprNode* NewQuotientOfDifferences(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d) {
  return Op(Divide, Op(Minus, Cp(a), Cp(b)), Op(Minus, Cp(c), Cp(d)));
}

ExprNode* NewDotProduct(ExprNode* const a[3], ExprNode* const b[3]) {
  return Op(Plus, Op(Plus, Op(Times, Cp(a[0]), Cp(b[0])), Op(Times, Cp(a[1]), Cp(b[1]))),
            Op(Times, Cp(a[2]), Cp(b[2])));
}

// The array out must be separate from a and b: out[0] is written before the later components read
// element 0 of both. Its old pointers are overwritten without being freed.
void NewCrossProduct(ExprNode* out[3], ExprNode* const a[3], ExprNode* const b[3]) {
  // Each row is a cyclic triple i, j, k, so the first gives out[0] = a[1] * b[2] - a[2] * b[1].
  static const int kIndex[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
  for (const auto& ijk : kIndex) {
    const int i = ijk[0], j = ijk[1], k = ijk[2];
    out[i] = NewDifferenceOfProducts(a[j], b[k], a[k], b[j]);
  }
}

// The constant k0 is the third argument but the last term: k1 * a + k2 * b + k0.
ExprNode* NewAffine2(long double k1, long double k2, long double k0, const ExprNode* a, const ExprNode* b) {
  return Op(Plus, Op(Plus, Op(Times, Num(k1), Cp(a)), Op(Times, Num(k2), Cp(b))), Num(k0));
}

ExprNode* NewAffine3(long double k1, long double k2, long double k3, long double k0, const ExprNode* a,
                     const ExprNode* b, const ExprNode* c) {
  return Op(Plus, Op(Plus, Op(Times, Num(k1), Cp(a)), Op(Times, Num(k2), Cp(b))),
            Op(Plus, Op(Times, Num(k3), Cp(c)), Num(k0)));
}

ExprNode* NewLinearInLeaf(long double k1, int code, long double k0) {
  return Op(Plus, Op(Times, Num(k1), Leaf(code)), Num(k0));
}

ExprNode* NewLeafSumProduct(int c0, int c1, int c2) { return Op(Plus, Leaf(c0), Op(Times, Leaf(c1), Leaf(c2))); }

// T is fixed at t0 inside a and b, while the new T leaf stays free. With a = sq(T), b = T and t0 =
// 3 the result is 9 * T + 3.
ExprNode* NewLineAtParameter(const ExprNode* t0, const ExprNode* a, const ExprNode* b) {
  return Op(Plus, Op(Times, CopyWithSubstitution(a, LetterT, t0), Leaf(LetterT)),
            CopyWithSubstitution(b, LetterT, t0));
}

// Solves a * X + b * y = c for y. Nothing tests b, so a zero there shows up only as a division
// when the tree is evaluated.
ExprNode* NewLineSolvedForY(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Op(Divide, Op(Minus, Cp(c), Op(Times, Cp(a), Leaf(LetterX))), Cp(b));
}

// Through (1, 2) and (3, 8) the slope is 3, and X = 2 gives 2 + 3 * 1 = 5. Equal x0 and x1 leave a
// division by zero in the tree.
ExprNode* NewLineThroughPoints(long double x0, long double y0, long double x1, long double y1) {
  ExprNode* slope = Op(Divide, Op(Minus, Num(y1), Num(y0)), Op(Minus, Num(x1), Num(x0)));
  return Op(Plus, Num(y0), Op(Times, slope, Op(Minus, Leaf(LetterX), Num(x0))));
}

// With lo below hi the product is positive inside the interval, zero at its ends and negative
// outside. For 1 and 4, a = 2 gives 2 and a = 5 gives -4.
ExprNode* NewIntervalProduct(const ExprNode* a, long double lo, long double hi) {
  return Op(Times, Op(Minus, Cp(a), Num(lo)), Op(Minus, Num(hi), Cp(a)));
}

// The letter acts as the weight: 0 gives a, 1 gives b.
ExprNode* NewBlendTree(int letter, const ExprNode* a, const ExprNode* b) {
  return Op(Plus, Op(Times, Op(Minus, Num(1), Leaf(letter)), Cp(a)), Op(Times, Leaf(letter), Cp(b)));
}

ExprNode* NewSumOfSquares(const ExprNode* a, const ExprNode* b) { return Op(Plus, Sq(Cp(a)), Sq(Cp(b))); }

ExprNode* NewNorm2(const ExprNode* a, const ExprNode* b) { return Fn(Sqrt, NewSumOfSquares(a, b)); }

ExprNode* NewNorm3(const ExprNode* a, const ExprNode* b, const ExprNode* c) {
  return Fn(Sqrt, Op(Plus, NewSumOfSquares(a, b), Sq(Cp(c))));
}

void NewPolarComponents(const ExprNode* r, const ExprNode* t, ExprNode** x, ExprNode** y) {
  *x = Op(Times, Cp(r), Fn(Cos, Cp(t)));
  *y = Op(Times, Cp(r), Fn(Sin, Cp(t)));
}

// The angle phi is measured from the z axis, so phi = 0 gives x = y = 0 and z = rho; theta turns
// around that axis.
void NewSphericalComponents(const ExprNode* rho, const ExprNode* theta, const ExprNode* phi, ExprNode** x,
                            ExprNode** y, ExprNode** z) {
  *x = Op(Times, Op(Times, Cp(rho), Fn(Sin, Cp(phi))), Fn(Cos, Cp(theta)));
  *y = Op(Times, Op(Times, Cp(rho), Fn(Sin, Cp(phi))), Fn(Sin, Cp(theta)));
  *z = Op(Times, Cp(rho), Fn(Cos, Cp(phi)));
}

// ---- Horner forms --------------------------------------------------------

void MakeHornerStep(ExprNode* node, long double k, int code, bool shifted, long double x0) {
  ExprNode* s = shifted ? Op(Minus, Leaf(LetterX), Num(x0)) : Leaf(LetterX);
  ExprNode* c = code >= 0 ? Leaf(code) : Num(k);
  // The zero ends up at child[0]->child[1], where the next step is built. A step with k = 3 and
  // then one with k = 2 in that slot give X * (X * 0 + 2) + 3.
  Become(node, Op(Plus, Op(Times, s, Num(0)), c));
}

void MakeHornerStepTree(ExprNode* node, const ExprNode* a, const ExprNode* b, long double k) {
  Become(node, Op(Plus, Op(Times, Op(Minus, Leaf(LetterX), Cp(a)), Num(0)), Op(Times, Num(k), Cp(b))));
}

// ---- the Taylor template -------------------------------------------------

void BuildTaylorTemplate(Interpreter& in) {
  // Places 10..19 hold the coefficients of degree 0..9, places 20 the centre.
  static const char kText[] =
      "10+(11+(12+(13+(14+(15+(16+(17+(18+19(x-20))"
      "(x-20))(x-20))(x-20))(x-20))(x-20))(x-20))(x-20))(x-20)";
  // The old template is freed and the pointer cleared first, so a failed compilation leaves null,
  // not a dangling tree.
  FreeTree(in.TaylorTemplate);
  in.TaylorTemplate = nullptr;
  if (in.CompileExpression(kText) != 0) return;
  in.TaylorTemplate = in.TakeCompiledTree();
  TaylorCoefficients(in.TaylorTemplate, kTaylorTag);
}

void TaylorCoefficients(ExprNode* tree, int tag) {
  if (!tree) return;
  TaylorCoefficients(tree->child[0], tag);
  TaylorCoefficients(tree->child[1], tag);
  if (tree->code != Number) return;
  // Recovers the degree from the placeholder number: 12 means degree 2 and gets param 265 and the
  // factor 1/2. The centre, 20, gives k = 10, param 1065 and the factor 1.
  const int k = RoundToInt(tree->value.re) - 10;
  tree->param = 100 * k + tag;
  tree->aux = LetterX - 64;
  long double inverseFactorial = 1.0L;
  if (k <= 9)
    for (int j = k; j >= 2; --j) inverseFactorial /= j;
  FreeTree(tree->child[2]);
  tree->child[2] = Num(inverseFactorial);
}

void FillTaylorTemplate(ExprNode* tmpl, ExprNode* derivs[10], const ExprNode* centre, const ExprNode* identity) {
  if (!tmpl) return;
  // Descending before anything is attached keeps the inserted derivatives and centres from being
  // searched for tags.
  FillTaylorTemplate(tmpl->child[0], derivs, centre, identity);
  FillTaylorTemplate(tmpl->child[1], derivs, centre, identity);
  if (tmpl->code != Number || tmpl->param % 100 != kTaylorTag) return;
  const int k = tmpl->param / 100;
  // Keeps k within the ten entries of derivs plus the shift place.
  if (k < 0 || k > 10) return;
  FreeTree(tmpl->child[0]);
  FreeTree(tmpl->child[1]);
  tmpl->child[0] = CopyTree(centre);
  if (k <= 9) {
    tmpl->child[1] = derivs[k];
    // The template owns the derivative now; clearing the entry keeps the caller from freeing it
    // twice.
    derivs[k] = nullptr;
  } else {
    tmpl->child[1] = CopyTree(identity);
  }
}

void TruncateHorner(ExprNode* tmpl, int degree) {
  ExprNode* node = tmpl;
  // Each step goes from a sum to its product and on to the next inner sum, so after degree steps
  // the node holds the last coefficient to keep. Degree must not exceed 9, the depth of the
  // template.
  for (int i = 0; i < degree && node; ++i) node = node->child[1] ? node->child[1]->child[0] : nullptr;
  // Degree 9 reaches the last coefficient itself: nothing to cut.
  if (!node || node->code != Plus) return;
  // For degree 2 this leaves 10+(11+(12+0)(x-20))(x-20). Cutting before FillTaylorTemplate leaves
  // the higher derivatives with the caller; cutting afterwards frees them with the removed part.
  FreeTree(node->child[1]);
  node->child[1] = Num(0);
}
