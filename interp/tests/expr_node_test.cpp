/*
 * Checks how expression nodes are copied, overwritten in place and initialised, and which child
 * slots the compiler fills. Trees built by hand end in FreeTree and compiled ones are held in a
 * TreePtr, while the one node on the stack is only reinitialised.
 */
#include "interp/expr_node.h"

#include <gtest/gtest.h>

#include "interp/interpreter.h"
#include "interp/tests/tree_text.h"

namespace {

TEST(ExprNode, NullTreesAreAccepted) {
  FreeTree(nullptr);
  EXPECT_EQ(CopyTree(nullptr), nullptr);
}

TEST(ExprNode, CopySharesNoNode) {
  ExprNode* a = NewNode('+', NewNumberNode(2), NewNode(NodeCode::Sin, nullptr, NewCodeNode('X')));
  // A third child under a two-operand code shows that copying goes by slot, not by operand count;
  // it prints as the trailing 7.
  a->child[2] = NewNumberNode(7);
  a->param = 5;
  a->aux = 1;
  a->origin = 222;
  ExprNode* b = CopyTree(a);
  EXPECT_EQ(TreeText(a), TreeText(b));
  EXPECT_EQ(b->aux, 1);
  EXPECT_EQ(b->origin, 222);
  EXPECT_NE(a->child[0], b->child[0]);
  // The X under SIN lies two levels down, so a copy of the top levels alone would fail here.
  EXPECT_NE(a->child[1]->child[1], b->child[1]->child[1]);
  FreeTree(a);
  EXPECT_EQ(TreeText(b), "(+#5 2 (SIN _ X) 7)");  // intact after the source is gone
  FreeTree(b);
}

TEST(ExprNode, SetConstantNodeDropsChildrenKeepsAuxAndOrigin) {
  ExprNode* n = NewNode('*', NewCodeNode('X'), NewCodeNode('Y'));
  n->child[3] = NewNumberNode(1);
  n->aux = 1;
  n->origin = 9;
  n->param = 4;
  SetConstantNode(n, Complex(1.5L, -2));
  EXPECT_EQ(n->code, NodeCode::Number);
  EXPECT_EQ(n->value, Complex(1.5L, -2));
  EXPECT_EQ(n->param, 0);
  EXPECT_EQ(n->aux, 1);
  EXPECT_EQ(n->origin, 9);
  for (ExprNode* c : n->child) EXPECT_EQ(c, nullptr);
  FreeTree(n);
}

TEST(ExprNode, InitialisersClearEverything) {
  ExprNode n;
  n.aux = 3;
  NodeInitParam(&n, 501, 7);
  EXPECT_EQ(n.code, 501);
  EXPECT_EQ(n.param, 7);
  EXPECT_EQ(n.aux, 0);
  EXPECT_EQ(n.value, Complex());
  // The node still holds param 7 from the call above, so the 0 below proves a reset.
  NodeInitComplex(&n, 35, Complex(1, 2));
  EXPECT_EQ(n.param, 0);
  EXPECT_EQ(n.value, Complex(1, 2));
}

TEST(ExprNode, CompiledShapesKeepTheArgumentInTheSecondChild) {
  Interpreter in;
  in.Setup();
  ASSERT_EQ(in.CompileExpression("SIN(X)"), 0);
  TreePtr sinx(in.TakeCompiledTree());
  EXPECT_EQ(sinx->code, NodeCode::Sin);
  // A one-argument function leaves the first slot empty, as in the SIN node built by hand above.
  EXPECT_EQ(sinx->child[0], nullptr);
  EXPECT_EQ(sinx->child[1]->code, 'X');
  ASSERT_EQ(in.CompileExpression("2-X"), 0);
  TreePtr diff(in.TakeCompiledTree());
  EXPECT_EQ(diff->code, '-');
  EXPECT_EQ(diff->child[0]->value.re, 2);
  EXPECT_EQ(diff->child[1]->code, 'X');
}

}  // namespace
