#include "interp/simplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "interp/differentiate.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tests/tree_text.h"

namespace {

using namespace NodeCode;

// The variables as a caller might have left them, imaginary parts included
// (I stays the imaginary unit in complex syntax).
void FillVariables(Interpreter& in) {
  for (int i = 0; i < kVariableCount; ++i) {
    if (in.ComplexSyntax && i == 'I' - 64) continue;
    in.VariableTable[i] = Complex(0.5L * i - 3, i % 3 == 0 ? 0.25L : 0);
  }
}

// The shape without the branch indices that the test evaluations leave in
// the params of discontinuous functions (and of divisions turned products).
std::string Shape(ExprNode* n) {
  struct Clear {
    static void Run(ExprNode* t) {
      if (!t) return;
      if (t->code != Join && t->code != Integral && t->code != LimitsPair && t->code != Number) t->param = 0;
      for (ExprNode* c : t->child) Run(c);
    }
  };
  Clear::Run(n);
  return TreeText(n);
}

class SimplifyTest : public ::testing::Test {
 public:
  void SetUp() override { Prepare(in, false); }

  static void Prepare(Interpreter& in, bool complex) {
    in.ComplexSyntax = complex;
    in.Setup();
    in.ComplexArithmetic = complex;
    FillVariables(in);
  }

  static TreePtr Compile(Interpreter& in, const std::string& text, bool simplify) {
    in.SimplifyAfterCompile = simplify;
    const int e = in.CompileExpression(text.c_str());
    in.SimplifyAfterCompile = 1;
    EXPECT_EQ(e, 0) << text;
    return TreePtr(in.TakeCompiledTree());
  }

  // The tree of the text after SimplifyTree, whose result goes to *found;
  // the variable table and BranchChanged must be as they were.
  static std::string Simplified(Interpreter& in, const std::string& text, bool* found = nullptr) {
    TreePtr tree = Compile(in, text, false);
    if (!tree) return "does not compile";
    Complex before[kVariableCount];
    std::memcpy(before, in.VariableTable, sizeof before);
    in.BranchChanged = 1;
    const bool ok = SimplifyTree(in, tree.get());
    if (found) *found = ok;
    EXPECT_EQ(std::memcmp(before, in.VariableTable, sizeof before), 0) << text;
    EXPECT_EQ(in.BranchChanged, 1) << text;
    in.BranchChanged = 0;
    return Shape(tree.get());
  }

  Interpreter in;
};

struct Case {
  const char* text;
  const char* expected;
};

TEST_F(SimplifyTest, RewritesAndFoldingOfTheTable) {
  static const Case kCases[] = {
      {"2*3+X", "(+ 6 X)"},
      {"X*1", "X"},
      {"X+0", "X"},
      {"X-0", "X"},
      {"X/1", "X"},
      {"1*X", "X"},
      {"0+X", "X"},
      {"0*X", "0"},
      {"X*0", "0"},
      {"0/X", "0"},
      {"X^1", "(POW 1 X)"},  // the power rewrite runs before folding
      {"X^0", "1"},
      {"1^X", "1"},
      {"X^2", "(POW 2 X)"},
      {"X^-1", "(POW -1 X)"},
      {"X^2.5", "(^ X 2.5)"},
      {"X/2", "(* 0.5 X)"},
      {"1/SIN(X)", "(CSC _ X)"},
      {"SIN(X)/TAN(X)", "(* (SIN _ X) (COT _ X))"},
      {"X/COSH(X)", "(* X (SECH _ X))"},
      {"1/CSCH(X)", "(SINH _ X)"},
      {"SIN(1)", "0.8414709848"},
      {"POW(2,3)+X", "(+ 9 X)"},
      {"MOD(7,3)*X", "X"},
      {"A*0+B", "B"},
      {"RAND(1)", "(RAND _ 1)"},
      {"ITER(2,X^2)", "(ITER 2 (POW 2 X))"},
      {"XDOT(1)+X", "(+ (XDOT _ 1) X)"},
      // Pieces, breakpoints and conditions are left as they are.
      {"JOINX(X*1|2*3,X)", "(JOIN#24 (* X 1) X (* 2 3) X)"},
      {"IFPOS(2*3|X,X)", "(IFPOS (* 2 3) X X)"},
      {"SUM(K*(2+3),K,1,1+1)", "(SUM (220 (* K 5) K) (221 1 (+ 1 1)))"},
  };
  for (const Case& c : kCases) {
    bool found = false;
    EXPECT_EQ(Simplified(in, c.text, &found), c.expected) << c.text;
    EXPECT_TRUE(found) << c.text;
  }
}

TEST_F(SimplifyTest, NoTestPointLeavesTheTreeAsItWas) {
  bool found = true;
  EXPECT_EQ(Simplified(in, "LN(-1-X^2)", &found), "(LN _ (- -1 (^ X 2)))");
  EXPECT_FALSE(found);

  // I is the imaginary unit in complex syntax even so (real arithmetic here).
  Interpreter cs;
  cs.ComplexSyntax = 1;
  cs.Setup();
  FillVariables(cs);
  EXPECT_EQ(Simplified(cs, "I+LN(-1-X^2)", &found), "(+ 0+1i (LN _ (- -1 (^ X 2))))");
  EXPECT_FALSE(found);
}

TEST_F(SimplifyTest, ComplexSyntaxFoldsTheImaginaryUnit) {
  Interpreter cx;
  Prepare(cx, true);
  EXPECT_EQ(Simplified(cx, "2I*Z"), "(* 0+2i Z)");
  EXPECT_EQ(Simplified(cx, "Z/(2I)"), "(* 0-0.5i Z)");
}

// x / 0 in a tree that evaluates elsewhere (the first child of code 10 may
// fail): the product with e^42 + e^42 i.
TEST_F(SimplifyTest, DivisionByZeroBecomesAProductWithTheUnlimitedValue) {
  TreePtr quotient = Compile(in, "X/0", false);
  TreePtr tree(NewNode(FirstThatSucceeds, quotient.release(), NewNumberNode(1)));
  ASSERT_TRUE(SimplifyTree(in, tree.get()));
  EXPECT_EQ(Shape(tree.get()), "(10 (* 1.739274942e+18+1.739274942e+18i X) 1)");
}

// A caller saves the table, compiles a formula (which simplifies, saving and
// restoring on its own) and restores: it gets its own copy back.
TEST_F(SimplifyTest, CompilingBetweenASaveAndItsRestore) {
  in.SetVariable('X' - 64, 1.5);
  in.SaveVariables();
  in.SetVariable('X' - 64, 9);
  ASSERT_EQ(in.CompileExpression("SIN(X)+2*3"), 0);
  TreePtr tree(in.TakeCompiledTree());
  EXPECT_EQ(TreeText(tree.get()), "(+ (SIN _ X) 6)");
  EXPECT_EQ(in.GetVariable('X' - 64), 9);
  in.RestoreVariables();
  EXPECT_EQ(in.GetVariable('X' - 64), 1.5);
}

// Formulas built at random with constant subtrees, neutral terms and
// factors, integer and other powers and reciprocal functions.
class FoldableFormula {
 public:
  FoldableFormula(std::mt19937& rng, bool complex) : rng_(rng), complex_(complex) {}

  std::string Make(int depth) {
    if (depth == 0) {
      static const char* const kLeaves[] = {"X", "X", "Y", "A", "0", "1", "2", "0.5", "3"};
      static const char* const kComplexLeaves[] = {"Z", "X", "I", "A", "0", "1", "2", "0.5", "3"};
      return complex_ ? kComplexLeaves[Below(9)] : kLeaves[Below(9)];
    }
    const std::string a = Make(depth - 1);
    const std::string b = Make(depth - 1);
    static const char* const kExponents[] = {"0", "1", "2", "3", "-1", "-2", "0.5", "2.5"};
    static const char* const kFunctions[] = {"SIN", "COS", "TAN", "SINH", "COSH", "TANH", "EXP",
                                             "LN",  "SQRT", "ABS", "ATN", "SEC", "CSC", "COTH"};
    switch (Below(10)) {
      case 0: return "(" + a + ")+(" + b + ")";
      case 1: return "(" + a + ")-(" + b + ")";
      case 2: return "(" + a + ")*(" + b + ")";
      case 3: return "(" + a + ")/(" + b + ")";
      case 4: return "(" + a + ")^" + kExponents[Below(8)];
      case 5: return "(" + a + ")/" + kFunctions[Below(14)] + "(" + b + ")";
      case 6: return std::string(kFunctions[Below(14)]) + "(" + a + ")";
      case 7: return "POW(" + std::to_string(Below(5)) + "," + a + ")";
      case 8: return "MAX(" + a + "," + b + ")+MOD(" + a + ",3)";
      default: return "ROOT(3," + a + ")+ARG(" + a + "," + b + ")";
    }
  }

 private:
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  std::mt19937& rng_;
  bool complex_;
};

// Wherever the formula as compiled has a value, the simplified tree has the
// same (the rewrites only ever turn failures into values: 0 * x, 0 / x,
// integer powers of negative bases, x / 0).
TEST_F(SimplifyTest, SimplificationKeepsEveryValue) {
  Interpreter cx;
  Prepare(cx, true);
  std::mt19937 rng(31337);
  std::uniform_real_distribution<double> coordinate(-4, 4);
  int compared = 0;
  for (Interpreter* w : {&in, &cx}) {
    FoldableFormula gen(rng, w == &cx);
    for (int i = 0; i < 150; ++i) {
      const std::string text = gen.Make(1 + i % 4);
      TreePtr plain = Compile(*w, text, false);
      TreePtr simplified = Compile(*w, text, false);
      if (!plain || !simplified) continue;
      FillVariables(*w);
      SimplifyTree(*w, simplified.get());
      for (int k = 0; k < 6; ++k) {
        for (int letter : {'X', 'Y', 'Z', 'A'})
          w->VariableTable[letter - 64] = Complex(coordinate(rng), w == &cx ? coordinate(rng) : 0.0);
        if (!EvaluateTree(*w, plain.get())) continue;
        const Complex p = plain->value;
        ASSERT_TRUE(EvaluateTree(*w, simplified.get())) << text << " simplified to " << TreeText(simplified.get());
        const Complex s = simplified->value;
        const long double size = 1 + std::hypot(p.re, p.im);
        EXPECT_LE(std::hypot(s.re - p.re, s.im - p.im), 1e-15L * size)
            << text << " simplified to " << TreeText(simplified.get());
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 500);
}

// Nodes that choose by their third child (the derivatives of MAX and MIN,
// the range guard) are not constant because their first two children are:
// folding them kept the value of the random test point.
TEST_F(SimplifyTest, NodesChoosingByTheirThirdChildAreNotFolded) {
  struct Point {
    const char* text;  // compiled with simplification
    long double x;
    long double value;  // nan: the evaluation fails
  };
  static const Point kPoints[] = {
      {"DERX(1,MAX(X,1-X))", 0.7L, 1.0L},   {"DERX(1,MAX(X,1-X))", 0.2L, -1.0L},
      {"DERX(1,MAX(X,1-X))", -4.0L, -1.0L}, {"DERX(1,MAX(X,1-X))", 4.0L, 1.0L},
      {"DERX(1,MIN(X,1-X))", 0.7L, -1.0L},  {"DERX(1,MIN(X,1-X))", 0.2L, 1.0L},
      {"DERX(1,MAX(0,X))", 2.0L, 1.0L},     {"DERX(1,MAX(0,X))", -2.0L, 0.0L},
      {"DERX(1,MIN(0,X))", 2.0L, 0.0L},     {"DERX(1,MIN(0,X))", -2.0L, 1.0L},
      {"DERX(1,3*MAX(2,X))", 3.0L, 3.0L},   {"DERX(1,3*MAX(2,X))", 1.0L, 0.0L},
  };
  for (int compile = 0; compile < 40; ++compile) {
    for (const Point& p : kPoints) {
      TreePtr tree = Compile(in, p.text, true);
      ASSERT_TRUE(tree) << p.text;
      in.VariableTable['X' - 64] = Complex(p.x);
      ASSERT_TRUE(EvaluateTree(in, tree.get())) << p.text << " at " << static_cast<double>(p.x);
      EXPECT_EQ(tree->value.re, p.value) << p.text << " at " << static_cast<double>(p.x) << ", compile "
                                         << compile << ": " << TreeText(tree.get());
    }
  }

  // Differentiate's own simplification, and the range guard with constant
  // bounds, X in the third child.
  TreePtr maxOfZero = Compile(in, "MAX(0,X)", true);
  for (int round = 0; round < 40; ++round) {
    ExprNode* out = nullptr;
    ASSERT_TRUE(Differentiate(in, maxOfZero.get(), 'X', &out));
    TreePtr d(out);
    TreePtr guard(NewNode(RestrictToInterval, NewNumberNode(0), NewNumberNode(1)));
    guard->child[2] = NewCodeNode(LetterX);
    SimplifyTree(in, guard.get());
    for (long double x : {-3.0L, -0.5L, 0.25L, 0.5L, 2.0L, 4.5L}) {
      in.VariableTable['X' - 64] = Complex(x);
      ASSERT_TRUE(EvaluateTree(in, d.get()));
      EXPECT_EQ(d->value.re, x >= 0 ? 1.0L : 0.0L) << "at " << static_cast<double>(x) << ": " << TreeText(d.get());
      const bool inside = x >= 0 && x <= 1;
      EXPECT_EQ(EvaluateTree(in, guard.get()), inside) << "at " << static_cast<double>(x);
      if (inside) {
        EXPECT_EQ(guard->value.re, x);
      }
    }
  }
}

}  // namespace
