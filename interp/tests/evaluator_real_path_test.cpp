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

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// Both signs of zero, the plain range's edges (2^+-1000; 2^+-15 for small
// integer powers), the guards' bounds e^+-5000 and e^42, the pole
// neighbourhood 0.001 of a quotient, the zero tolerance 1e-16, the sine's
// argument limit, exponents at +-5000, exponents within 1e-9 of an integer
// and just beyond, and values beyond every range.
const long double kPoints[] = {
    0.0L, -0.0L, 1.0L, -1.0L, 0.5L, -2.5L, 3.0L, 7.0L, 1.0L / 3.0L,
    0x1p-1000L, -0x1p-1000L, 0x1.0000000000001p-1000L, 0x1.fffffffffffffp-1001L,
    0x1p1000L, 0x1.0000000000001p1000L, 0x1p-15L, 0x1p15L, 0x1.0000000000001p15L, 0x1.fffffffffffffp-16L,
    1e-4000L, 1e4000L, -1e4000L, 1e-4940L, 1e2000L, -1e-2000L,
    1e-3L, -1e-3L, 0.000999L, 0.0011L, 0x1p-9L, 0x1.fffffffffffffp-10L,
    1e-16L, 9e-17L, 5e18L, 6e18L, 4999.0L, 5000.0L, -5000.0L, -5001.0L, 1e9L, 2147483648.0L,
    1.000000000001L, -3.0000000004L, 2.0000001L, 0x1p-21L, 0.9999995L, 2147483646.5L,
    kNaN, kInf, -kInf,
};

// Formulas made of the real path's nodes, with failing operands and sign
// changes of denominators among them.
const char* const kFormulas[] = {
    "x+y", "x-y", "x*y", "x/y", "y/x", "x/(x-y)", "(x+y)/(x-y)", "x^y", "y^x", "x^1.5", "x^0.5",
    "x^2", "x^3", "x^7", "x^64", "x^65", "x^0", "x^-1", "x^-3", "power(4, x)", "power(2.5, x)",
    "sin(x)", "cos(x*y)", "exp(x)", "exp(1/x)", "ln(x)", "ln(x*y)", "sqrt(x)", "sqrt(x-y)",
    "ln(x)+y", "y-sqrt(x)", "x*ln(y)", "sin(x)/x", "3x^3-2x^2+x-5", "exp(-x^2/2)", "(x^2+1)^1.5",
    "sin(exp(cos(x)))+sqrt(1+sin(x)^2)",
};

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
