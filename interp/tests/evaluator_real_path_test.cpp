// The evaluator's real path (the common plotting nodes in real arithmetic,
// done without the general rule's operand copies and, where the operands
// allow, without the guards) must give exactly what the general rules give:
// the same bits in every node, the same branch indices, successes and
// BranchChanged. A third child, which these rules ignore, keeps a node off
// the real path, so a copy of each tree with one under every operator node
// is the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tests/eval_fixture.h"
#include "interp/tests/real_path_cases.h"
#include "shell/constants.h"

namespace {

using namespace NodeCode;

void KeepOffRealPath(ExprNode* n) {
  if (!n) return;
  for (ExprNode* c : n->child) KeepOffRealPath(c);
  const bool leaf = !n->child[0] && !n->child[1] && !n->child[2] && !n->child[3];
  if (!leaf && !n->child[2]) n->child[2] = NewNumberNode(0.0L);
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// The first node (in the real-path tree's order) whose value, branch index
// or chosen branch differs, as text; empty when the trees agree.
std::string FirstDifference(const ExprNode* fast, const ExprNode* reference, const std::string& where = "root") {
  if (!fast || !reference) return fast == reference ? "" : where + ": shape";
  if (!SameBits(fast->value.re, reference->value.re) || !SameBits(fast->value.im, reference->value.im)) {
    char buf[160];
    std::snprintf(buf, sizeof buf, ": value %.21Lg%+.21Lgi, general %.21Lg%+.21Lgi", fast->value.re, fast->value.im,
                  reference->value.re, reference->value.im);
    return where + buf;
  }
  if (fast->param != reference->param || fast->aux != reference->aux) return where + ": branch index";
  // The reference's added third children are not compared.
  for (int i = 0; i < 4; ++i) {
    if (i == 2 && !fast->child[2]) continue;
    const std::string d = FirstDifference(fast->child[i], reference->child[i], where + "." + std::to_string(i));
    if (!d.empty()) return d;
  }
  return "";
}

class EvaluatorRealPathTest : public EvalTest {
 public:
  // Evaluates both trees at every pair of points, in one sequence so that
  // branch indices carry from sample to sample, and reports the first
  // disagreement.
  void ExpectSameAsGeneralRules(ExprNode* fast, long double imX, long double imY) {
    TreePtr reference(CopyTree(fast));
    KeepOffRealPath(reference.get());
    for (long double x : kPoints) {
      for (long double y : kPoints) {
        in.VariableTable[kX] = Complex(x, imX);
        in.VariableTable['Y' - '@'] = Complex(y, imY);
        in.BranchChanged = 0;
        const bool fastOk = EvaluateTree(in, fast);
        const uint8_t fastChanged = in.BranchChanged;
        in.BranchChanged = 0;
        const bool referenceOk = EvaluateTree(in, reference.get());
        char at[96];
        std::snprintf(at, sizeof at, " at x = %.17Lg, y = %.17Lg", x, y);
        ASSERT_EQ(fastOk, referenceOk) << at;
        ASSERT_EQ(fastChanged, in.BranchChanged) << at;
        const std::string d = FirstDifference(fast, reference.get());
        ASSERT_TRUE(d.empty()) << d << at;
      }
    }
  }

  void RunFormulas(long double imX, long double imY) {
    for (const char* text : kFormulas) {
      SCOPED_TRACE(text);
      TreePtr tree = Compile(text);
      ASSERT_TRUE(tree);
      ExpectSameAsGeneralRules(tree.get(), imX, imY);
    }
  }
};

TEST_F(EvaluatorRealPathTest, CompiledFormulasAgreeWithTheGeneralRules) { RunFormulas(0.0L, 0.0L); }

// Real arithmetic keeps what imaginary parts the variables bring: sums carry
// them and LN refuses them.
TEST_F(EvaluatorRealPathTest, ImaginaryPartsOfVariablesAreKeptAsTheGeneralRulesKeepThem) {
  RunFormulas(-0.0L, 0.0L);
  RunFormulas(0.25L, -1.5L);
}

// EvaluateTreeReal hands over the root's real part as EvaluateTree leaves it
// in the root, with the same success, on the path and off it.
TEST_F(EvaluatorRealPathTest, TheHandedOverRealPartIsTheStoredOne) {
  for (const bool complex : {false, true}) {
    in.ComplexArithmetic = complex ? 1 : 0;
    for (const char* text : kFormulas) {
      SCOPED_TRACE(text);
      TreePtr tree = Compile(text);
      ASSERT_TRUE(tree);
      TreePtr reference(CopyTree(tree.get()));
      for (long double x : kPoints) {
        in.VariableTable[kX] = Complex(x, 0.0L);
        in.VariableTable['Y' - '@'] = Complex(0.5L, 0.0L);
        long double re = 1.0L;
        const bool ok = EvaluateTreeReal(in, tree.get(), &re);
        ASSERT_EQ(ok, EvaluateTree(in, reference.get())) << "x = " << x;
        ASSERT_TRUE(SameBits(re, tree->value.re)) << "x = " << x;
        ASSERT_TRUE(SameBits(re, reference->value.re)) << "x = " << x;
      }
    }
  }
  long double re = 1.0L;
  EXPECT_FALSE(EvaluateTreeReal(in, nullptr, &re));
  EXPECT_EQ(re, 0.0L);
}

// Squares come from the builders and differentiation, not from the compiler.
TEST_F(EvaluatorRealPathTest, SquaresAgreeWithTheGeneralRules) {
  TreePtr tree(NewNode(Square, nullptr, NewNode(Minus, NewCodeNode(LetterX), NewCodeNode(LetterY))));
  ExpectSameAsGeneralRules(tree.get(), 0.0L, 0.0L);
}

// With simplification the compiler folds and reorders; the path must agree
// on those trees too.
TEST_F(EvaluatorRealPathTest, SimplifiedTreesAgreeWithTheGeneralRules) {
  in.SimplifyAfterCompile = 1;
  RunFormulas(0.0L, 0.0L);
}

}  // namespace
