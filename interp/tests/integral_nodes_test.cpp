#include "interp/integral_nodes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tests/eval_fixture.h"

namespace {

using namespace NodeCode;

class IntegralNodesTest : public EvalTest {
 public:
  // A tagged constant: param = tag + 100 k, first child the point (or upper
  // limit), second the subexpression (or integrand in X).
  TreePtr Tagged(int tag, int k, const char* point, const char* sub, int variable) {
    TreePtr c(NewNumberNode(123));
    c->param = tag + 100 * k;
    c->aux = static_cast<uint16_t>(variable);
    c->child[0] = Compile(point).release();
    c->child[1] = Compile(sub).release();
    return c;
  }

  // The integral node's cache: limits (lower + upper i) and value.
  Complex CachedLimits(ExprNode* tree) { return IntegralOf(tree)->child[2]->value; }
  ExprNode* IntegralOf(ExprNode* tree) {
    return tree->code == Integral ? tree : IntegralOf(tree->child[0] ? tree->child[0] : tree->child[1]);
  }
};

TEST_F(IntegralNodesTest, PlainConstantKeepsItsValue) {
  TreePtr c(NewNumberNode(2.5));
  in.VariableTable[kX] = Complex(7, 1);
  Complex v;
  ASSERT_TRUE(Eval(c.get(), &v));
  EXPECT_EQ(v, Complex(2.5));
  EXPECT_EQ(in.VariableTable[kX], Complex(7, 1));
  // A number whose param carries a degree but no tag is plain too.
  c->param = 300;
  ASSERT_TRUE(Eval(c.get(), &v));
  EXPECT_EQ(v, Complex(2.5));
}

TEST_F(IntegralNodesTest, SubexpressionAtAPoint) {
  TreePtr c = Tagged(kTagAtPoint, 2, "3", "X^2", kX);
  c->value.im = 0.75L;
  SetX(-4);
  Complex v;
  ASSERT_TRUE(Eval(c.get(), &v));
  EXPECT_EQ(v.re, 9.0L);
  EXPECT_EQ(v.im, 0.75L);  // the imaginary part is left alone
  EXPECT_EQ(in.GetVariable(kX), -4.0L);

  TreePtr scaled = Tagged(kTagScaledAtPoint, 2, "3", "X^2", kX);
  scaled->child[2] = NewNumberNode(0.5);
  ASSERT_TRUE(Eval(scaled.get(), &v));
  EXPECT_EQ(v.re, 4.5L);

  // The point may depend on other variables; the subexpression is taken in
  // the variable the node names.
  TreePtr inT = Tagged(kTagAtPoint, 1, "X+1", "T*10", kT);
  in.SetVariable(kT, 100);
  ASSERT_TRUE(Eval(inT.get(), &v));
  EXPECT_EQ(v.re, -30.0L);
  EXPECT_EQ(in.GetVariable(kT), 100.0L);
}

TEST_F(IntegralNodesTest, TaggedConstantFailuresPutTheVariableBack) {
  TreePtr badSub = Tagged(kTagAtPoint, 0, "-1", "LN(X)", kX);
  SetX(5);
  EXPECT_FALSE(Eval(badSub.get()));
  EXPECT_EQ(in.GetVariable(kX), 5.0L);
  TreePtr badPoint = Tagged(kTagAtPoint, 0, "LN(X-X)", "X", kX);
  EXPECT_FALSE(Eval(badPoint.get()));
  EXPECT_EQ(in.GetVariable(kX), 5.0L);
}

TEST_F(IntegralNodesTest, IntegralUpToAPoint) {
  // Integral of 2x from the fourth child (1) to the first child (3): 8.
  TreePtr c = Tagged(kTagIntegralTo, 0, "3", "2*X", 0);
  c->child[3] = NewNumberNode(1);
  in.VariableTable[kX] = Complex(0.25, 0.5);
  Complex v;
  ASSERT_TRUE(Eval(c.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 8.0, 1e-15);
  // X, which the integration moved, is back whole.
  EXPECT_EQ(in.VariableTable[kX], Complex(0.25, 0.5));

  TreePtr failing = Tagged(kTagIntegralTo, 0, "3", "LN(X)", 0);
  failing->child[3] = NewNumberNode(-1);
  EXPECT_FALSE(Eval(failing.get()));
  EXPECT_EQ(in.VariableTable[kX], Complex(0.25, 0.5));
}

TEST_F(IntegralNodesTest, CacheIntegratesOnlyWhereTheLimitMoved) {
  TreePtr tree = Compile("INTT(T,0,X)");
  struct Step {
    long double x, value;
    int panels;  // 40 per unit of the interval actually integrated
  };
  for (const Step& s : {Step{1, 0.5, 40}, Step{2, 2, 40}, Step{3, 4.5, 40}, Step{1, 0.5, 80}}) {
    SetX(s.x);
    window.polls = 0;
    Complex v;
    ASSERT_TRUE(Eval(tree.get(), &v));
    EXPECT_NEAR(static_cast<double>(v.re), static_cast<double>(s.value), 1e-15) << static_cast<double>(s.x);
    EXPECT_EQ(window.polls, s.panels) << static_cast<double>(s.x);
    EXPECT_EQ(CachedLimits(tree.get()), Complex(0, s.x));
  }
  EXPECT_EQ(in.GetVariable(kT), 0.0L);  // T put back
}

TEST_F(IntegralNodesTest, MovingLowerLimitAndBothLimits) {
  TreePtr tree = Compile("INTT(T,X,2)");
  SetX(0);
  Complex v;
  ASSERT_TRUE(Eval(tree.get(), &v));  // the empty cache (0, 0) matches the lower limit
  EXPECT_NEAR(static_cast<double>(v.re), 2.0, 1e-15);
  SetX(1);
  window.polls = 0;
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 1.5, 1e-15);
  EXPECT_EQ(window.polls, 40);  // only [1, 0] was integrated
  EXPECT_EQ(CachedLimits(tree.get()), Complex(1, 2));

  TreePtr both = Compile("INTT(T,X,X+1)");
  SetX(0);
  ASSERT_TRUE(Eval(both.get(), &v));
  SetX(5);
  window.polls = 0;
  ASSERT_TRUE(Eval(both.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 5.5, 1e-15);
  EXPECT_EQ(window.polls, 40);
  EXPECT_EQ(CachedLimits(both.get()), Complex(5, 6));
}

TEST_F(IntegralNodesTest, CacheOffIntegratesWhole) {
  TreePtr tree = Compile("INTT(T,0,X)");
  IntegralOf(tree.get())->param = 'A';  // the integrand depends on a changing letter
  SetX(1);
  Eval(tree.get());
  SetX(2);
  window.polls = 0;
  Complex v;
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 2.0, 1e-15);
  EXPECT_EQ(window.polls, 80);
}

TEST_F(IntegralNodesTest, IntegrandFreeOfTheVariable) {
  TreePtr tree = Compile("INTX(5,0,2)");
  SetX(9);
  window.polls = 0;
  Complex v;
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_EQ(v.re, 10.0L);
  EXPECT_EQ(window.polls, 0);  // no Simpson step
  TreePtr failing = Compile("INTX(LN(A),0,2)");
  in.SetVariable('A' - '@', -1);
  EXPECT_FALSE(Eval(failing.get()));
}

TEST_F(IntegralNodesTest, AFailedIntegralEmptiesTheCache) {
  TreePtr tree = Compile("INTT(LN(T),A,2)");
  in.SetVariable('A' - '@', -1);
  EXPECT_FALSE(Eval(tree.get()));
  const Complex c = CachedLimits(tree.get());
  EXPECT_GT(c.re, 0.0L);
  EXPECT_LT(c.re, 1.0L);
  EXPECT_GT(c.im, 0.0L);
  EXPECT_LT(c.im, 1.0L);
  EXPECT_EQ(IntegralOf(tree.get())->child[3]->value.re, 0.0L);
  // With the same limits it still fails; with valid ones it integrates whole.
  EXPECT_FALSE(Eval(tree.get()));
  in.SetVariable('A' - '@', 1);
  window.polls = 0;
  Complex v;
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 2 * std::log(2.0) - 1, 1e-7);
  EXPECT_EQ(window.polls, 40);
}

TEST_F(IntegralNodesTest, StoppedIntegralFails) {
  TreePtr tree = Compile("INTT(T,0,X)");
  SetX(1);
  window.stopAtPoll = 3;
  EXPECT_FALSE(Eval(tree.get()));
  window.stopAtPoll = 0;
  window.polls = 0;
  Complex v;
  ASSERT_TRUE(Eval(tree.get(), &v));  // from scratch
  EXPECT_NEAR(static_cast<double>(v.re), 0.5, 1e-15);
  EXPECT_EQ(window.polls, 40);
}

}  // namespace
