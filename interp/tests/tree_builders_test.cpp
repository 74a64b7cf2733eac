/*
 * Checks the functions that build, copy and rewrite expression trees, by comparing their shape as
 * text. Formulas are compiled into trees held by TreePtr, passed to a builder or an in-place
 * rewrite, and printed by TreeText. Ownership matters throughout: builders return raw trees that
 * the test must free, while their arguments stay with the caller. The last tests follow the Taylor
 * template from its tagged form through truncation to filling.
 */
#include "interp/tree_builders.h"

#include <gtest/gtest.h>

#include <string>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tests/tree_text.h"
#include "shell/constants.h"

namespace {

class TreeBuildersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in.Setup();
    // With simplification off, the compiled tree keeps the shape of the formula, which the
    // expected strings spell out node by node.
    in.SimplifyAfterCompile = 0;
  }
  TreePtr Compile(const char* text) {
    // EXPECT is needed because the ASSERT macros return without a value and so cannot be used in a
    // function that returns a tree.
    EXPECT_EQ(in.CompileExpression(text), 0) << text;
    return TreePtr(in.TakeCompiledTree());
  }
  Interpreter in;
};

TEST_F(TreeBuildersTest, ReplaceCodeMakesSeparateCopies) {
  TreePtr t = Compile("X+X");
  TreePtr sub = Compile("Y+1");
  // Both X leaves must get their own copy of Y+1; a shared node would belong to several trees and
  // be freed more than once.
  ReplaceCode(t.get(), 'X', sub.get());
  EXPECT_EQ(TreeText(t.get()), "(+ (+ Y 1) (+ Y 1))");
  EXPECT_NE(t->child[0]->child[0], t->child[1]->child[0]);
  EXPECT_NE(t->child[0]->child[0], sub->child[0]);
}

TEST_F(TreeBuildersTest, TranslateMovesPiecesAndBreakpoints) {
  TreePtr t = Compile("JOINX(X|0,1)");
  ASSERT_EQ(TreeText(t.get()), "(JOIN#24 X 1 0 X)");
  // Putting X - 2 for X moves the graph right by 2, so the breakpoint 0 must become 0 + 2 to stay
  // at the same piece boundary. The last child only names the join variable and is left alone.
  TranslateInVariable(t.get(), 'X', 2);
  EXPECT_EQ(TreeText(t.get()), "(JOIN#24 (- X 2) 1 (+ 0 2) X)");
  TreePtr s = Compile("SIN(Y)*Y");
  TranslateInVariable(s.get(), 'Y', -1);
  EXPECT_EQ(TreeText(s.get()), "(* (SIN _ (- Y -1)) (- Y -1))");
}

TEST_F(TreeBuildersTest, SearchesLookWhereTheyShould) {
  TreePtr t = Compile("JOINX(1|0,2)");
  EXPECT_FALSE(TreeUsesCode(t.get(), 'X'));  // only the join variable leaf has it
  EXPECT_TRUE(TreeUsesCode(t.get(), NodeCode::Join));
  TreePtr c = Compile("IFPOS(1|Y,2)");
  EXPECT_EQ(CheckFreeOfXY(c.get()), 6);  // the condition is the third child
  TreePtr free = Compile("A+SIN(T)");
  EXPECT_EQ(CheckFreeOfXY(free.get()), 0);
}

TEST_F(TreeBuildersTest, RecodeRenameAndNumbers) {
  TreePtr t = Compile("JOINX(X|1,X^2)");
  // The rename must reach the join's param as well as its leaves: it goes from 24 to 20, the
  // letter code less 64. ReplaceCodeByNumber below changes every T leaf, even the join variable,
  // but keeps the param.
  RenameXToT(t.get());
  EXPECT_EQ(TreeText(t.get()), "(JOIN#20 T (^ T 2) 1 T)");
  ReplaceCodeByNumber(t.get(), 'T', 3);
  EXPECT_EQ(TreeText(t.get()), "(JOIN#20 3 (^ 3 2) 1 3)");
  TreePtr r = Compile("X*Y");
  // Reflection puts 4 - X for X, which mirrors about X = 2: the value at 1 comes from 3.
  ReflectInVariable(r.get(), 'X', 4);
  EXPECT_EQ(TreeText(r.get()), "(* (- 4 X) Y)");
  TreePtr s = Compile("X+1");
  TreePtr copy(CopyWithSubstitution(s.get(), 'X', in.LeafZ));
  EXPECT_EQ(TreeText(copy.get()), "(+ Z 1)");
  EXPECT_EQ(TreeText(s.get()), "(+ X 1)");
}

TEST_F(TreeBuildersTest, InPlaceRewrites) {
  TreePtr t = Compile("SIN(X)");
  // The root node itself becomes the minus and its old content moves to the second child, so
  // pointers to the root stay valid.
  NegateTreeInPlace(t.get());
  EXPECT_EQ(TreeText(t.get()), "(- 0 (SIN _ X))");
  ExprNode* slot = NewNumberNode(0);
  MakeSqrtOneMinusSquare(slot, in.LeafX);
  EXPECT_EQ(TreeText(slot), "(SQR _ (- 1 (SQ _ X)))");
  FreeTree(slot);
}

TEST_F(TreeBuildersTest, ResetIntegralCaches) {
  TreePtr t = Compile("1+INTT(A*T,0,1)");
  ExprNode* integral = t->child[1];
  // A value other than 0 is planted so that the reset can be seen. The param then records the
  // letter if the integral depends on it: A occurs in the integrand, B does not and gives 0.
  integral->child[3]->value.re = 5;
  ResetIntegralCaches(t.get(), 'A');
  EXPECT_EQ(integral->param, 'A');
  EXPECT_EQ(integral->child[3]->value.re, 0);
  EXPECT_EQ(integral->child[2]->value, Complex(Exp42, Exp42));
  ResetIntegralCaches(t.get(), 'B');
  EXPECT_EQ(integral->param, 0);
}

TEST_F(TreeBuildersTest, BuildersCopyTheirArguments) {
  TreePtr a = Compile("A"), b = Compile("B"), c = Compile("C");
  // The same argument may appear twice in one tree, so each use has to be a copy for FreeTree to
  // work. Nothing is evaluated while building: the two points with equal abscissa simply yield the
  // divisor (- 1 1).
  struct {
    ExprNode* tree;
    const char* expected;
  } cases[] = {
      {NewScaledTree(2, a.get()), "(* 2 A)"},
      {NewSumOfProducts(a.get(), b.get(), c.get(), a.get()), "(+ (* A B) (* C A))"},
      {NewScaledSum(3, a.get(), false, b.get()), "(- (* 3 A) B)"},
      {NewQuotientOfDifferences(a.get(), b.get(), c.get(), a.get()), "(/ (- A B) (- C A))"},
      {NewAffine3(1, 2, 3, 4, a.get(), b.get(), c.get()), "(+ (+ (* 1 A) (* 2 B)) (+ (* 3 C) 4))"},
      {NewLinearInLeaf(2, 'T', 1), "(+ (* 2 T) 1)"},
      {NewLeafSumProduct('A', 'B', 'C'), "(+ A (* B C))"},
      {NewLineAtParameter(c.get(), in.LeafT, in.LeafX), "(+ (* C T) X)"},
      {NewLineSolvedForY(a.get(), b.get(), c.get()), "(/ (- C (* A X)) B)"},
      {NewLineThroughPoints(1, 2, 1, 3), "(+ 2 (* (/ (- 3 2) (- 1 1)) (- X 1)))"},
      {NewIntervalProduct(a.get(), 0, 1), "(* (- A 0) (- 1 A))"},
      {NewBlendTree('S', a.get(), b.get()), "(+ (* (- 1 S) A) (* S B))"},
      {NewNorm3(a.get(), b.get(), c.get()), "(SQR _ (+ (+ (SQ _ A) (SQ _ B)) (SQ _ C)))"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(TreeText(k.tree), k.expected);
    FreeTree(k.tree);
  }
  EXPECT_EQ(TreeText(a.get()), "A");

  // Using u for both factors makes each component 0 in value, yet the text still shows the order
  // of the factors and the cyclic order of the components.
  ExprNode* const u[3] = {a.get(), b.get(), c.get()};
  ExprNode* out[3];
  NewCrossProduct(out, u, u);
  EXPECT_EQ(TreeText(out[0]), "(- (* B C) (* C B))");
  EXPECT_EQ(TreeText(out[1]), "(- (* C A) (* A C))");
  EXPECT_EQ(TreeText(out[2]), "(- (* A B) (* B A))");
  for (ExprNode* o : out) FreeTree(o);
  TreePtr dot(NewDotProduct(u, u));
  EXPECT_EQ(TreeText(dot.get()), "(+ (+ (* A A) (* B B)) (* C C))");
  ExprNode *x, *y, *z;
  NewSphericalComponents(a.get(), b.get(), c.get(), &x, &y, &z);
  EXPECT_EQ(TreeText(x), "(* (* A (SIN _ C)) (COS _ B))");
  EXPECT_EQ(TreeText(z), "(* A (COS _ C))");
  FreeTree(x), FreeTree(y), FreeTree(z);
}

TEST_F(TreeBuildersTest, HornerStepsFillTheirSlot) {
  TreePtr root(NewNumberNode(0));
  MakeHornerStep(root.get(), 0, 12, true, 1.5L);
  EXPECT_EQ(TreeText(root.get()), "(+ (* (- X 1.5) 0) 12)");
  // Each step leaves a 0 as the second factor of its product, and that node is the slot for the
  // next step. The polynomial thus grows from the outside in: after this step it reads
  // (X-1.5)*(X*0+7)+12.
  MakeHornerStep(root->child[0]->child[1], 7, -1, false, 0);
  EXPECT_EQ(TreeText(root.get()), "(+ (* (- X 1.5) (+ (* X 0) 7)) 12)");
  TreePtr a = Compile("A");
  MakeHornerStepTree(root->child[0]->child[1]->child[0]->child[1], a.get(), in.LeafY, 2);
  EXPECT_EQ(TreeText(root.get()), "(+ (* (- X 1.5) (+ (* X (+ (* (- X A) 0) (* 2 Y))) 7)) 12)");
}

// Tagged places of the template: param 100 k + 65, aux = X, third child 1/k!.
void CollectTags(const ExprNode* n, std::string* out) {
  if (!n) return;
  CollectTags(n->child[0], out);
  CollectTags(n->child[1], out);
  // Param 965 gives 965 % 100 = 65 and 965 / 100 = 9. Children are visited before their parent and
  // the coefficient precedes the product, so tags 0 to 9 come first and the nine centres, tagged
  // 10, follow as the recursion unwinds.
  if (n->code == NodeCode::Number && n->param % 100 == kTaylorTag) {
    *out += std::to_string(n->param / 100) + ":" + NumberText(n->child[2]->value) + " ";
    EXPECT_EQ(n->aux, 24);
  }
}

TEST_F(TreeBuildersTest, TaylorTemplateIsTaggedHornerForm) {
  ASSERT_NE(in.TaylorTemplate, nullptr);
  std::string tags;
  CollectTags(in.TaylorTemplate, &tags);
  EXPECT_EQ(tags,
            "0:1 1:1 2:0.5 3:0.1666666667 4:0.04166666667 5:0.008333333333 6:0.001388888889 "
            "7:0.0001984126984 8:2.48015873e-05 9:2.755731922e-06 10:1 10:1 10:1 10:1 10:1 10:1 10:1 "
            "10:1 10:1 ");
  TreePtr copy(CopyTree(in.TaylorTemplate));
  // TruncateHorner cuts in place, so it works on copies to keep the interpreter's template whole.
  // Order 0 turns the whole product into 0.
  TruncateHorner(copy.get(), 0);
  EXPECT_EQ(TreeText(copy.get()), "(+ (10#65 _ _ 1) 0)");
  TreePtr one(CopyTree(in.TaylorTemplate));
  TruncateHorner(one.get(), 1);
  EXPECT_EQ(TreeText(one.get()), "(+ (10#65 _ _ 1) (* (+ (11#165 _ _ 1) 0) (- X (20#1065 _ _ 1))))");
  TreePtr full(CopyTree(in.TaylorTemplate));
  TruncateHorner(full.get(), 9);  // the full polynomial stays whole
  EXPECT_EQ(TreeText(full.get()), TreeText(in.TaylorTemplate));
}

TEST_F(TreeBuildersTest, FillTaylorTemplateTakesOverTheDerivatives) {
  TreePtr tmpl(CopyTree(in.TaylorTemplate));
  TruncateHorner(tmpl.get(), 1);
  ExprNode* derivs[10];
  for (int k = 0; k < 10; ++k) derivs[k] = NewNumberNode(100 + k);
  TreePtr centre = Compile("A");
  // Tagged node k takes derivs[k] as its second child and the entry becomes null, so the caller
  // cannot free it again. The centre is copied into every tagged node and remains owned by its
  // TreePtr.
  FillTaylorTemplate(tmpl.get(), derivs, centre.get(), in.LeafX);
  EXPECT_EQ(TreeText(tmpl.get()), "(+ (10#65 A 100 1) (* (+ (11#165 A 101 1) 0) (- X (20#1065 A X 1))))");
  EXPECT_EQ(derivs[0], nullptr);
  EXPECT_EQ(derivs[1], nullptr);
  for (int k = 2; k < 10; ++k) FreeTree(derivs[k]);  // unused entries stay the caller's
}

}  // namespace
