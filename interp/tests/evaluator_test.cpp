#include "interp/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tests/eval_fixture.h"
#include "shell/constants.h"

namespace {

using namespace NodeCode;

constexpr long double kFail = NAN;  // expected value of a case that must fail

struct Case {
  const char* text;
  long double x;         // X before the evaluation
  long double expected;  // kFail: the evaluation fails
  long double tolerance = 0.0L;
};

class EvaluatorTest : public EvalTest {
 public:
  void RunTable(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
      TreePtr tree = Compile(c->text);
      if (!tree) continue;
      SetX(c->x);
      Complex v;
      const bool ok = Eval(tree.get(), &v);
      if (std::isnan(c->expected)) {
        EXPECT_FALSE(ok) << c->text << " at x = " << static_cast<double>(c->x);
        continue;
      }
      EXPECT_TRUE(ok) << c->text << " at x = " << static_cast<double>(c->x);
      EXPECT_NEAR(static_cast<double>(v.re), static_cast<double>(c->expected), static_cast<double>(c->tolerance))
          << c->text << " at x = " << static_cast<double>(c->x);
      EXPECT_EQ(v.im, 0.0L) << c->text;
    }
  }

  // Evaluates at each x in turn, clearing BranchChanged before each; the
  // flag after the last sample.
  bool BranchChangedAcross(ExprNode* tree, std::initializer_list<long double> xs) {
    for (long double x : xs) {
      in.BranchChanged = 0;
      SetX(x);
      Eval(tree);
    }
    return in.BranchChanged != 0;
  }
};

TEST_F(EvaluatorTest, RulesOfTheTableInRealMode) {
  static const Case kCases[] = {
      // Arithmetic and the rounding of integer operands.
      {"2+3*X", 4, 14},
      {"X/4-1", 2, -0.5},
      {"2^X", 10, 1024},
      {"1/X", 0, kFail},
      {"ROOT(3,27)", 0, 3, 1e-15},
      {"ROOT(2.5,27)", 0, kFail},
      {"POW(3,X)", 2, 8},
      {"POW(2.5,X)", 2, kFail},
      {"POW(10,MOD(3,7))", 0, 4},  // 3^10 mod 7
      {"BINOM(5,2)", 0, 10},
      {"BINOM(5,2.5)", 0, kFail},
      // SUM and PROD need integer bounds in order.
      {"SUM(K,K,1,4)", 0, 10},
      {"SUM(K,K,3,2)", 0, kFail},
      {"SUM(K,K,1.5,4)", 0, kFail},
      {"SUM(K,K,4,4)", 0, 4},
      {"PROD(K,K,1,4)", 0, 24},
      {"PROD(K,K,1,0)", 0, kFail},
      {"SUM(X*K,K,1,3)", 2, 12},
      // ITER rounds its count.
      {"ITER(0,X^2)", 3, 3},
      {"ITER(1,X^2)", 3, 9},
      {"ITER(2.4,X^2)", 3, 81},
      {"ITER(-5,X^2)", 3, 3},
      {"ITER(2,1/(X-1))", 2, kFail},  // f(2) = 1, f(1) = 1/0
      // GCD, HAIL, ABS.
      {"GCD(12,18)", 0, 6},
      {"GCD(0.3,5)", 0, 0},
      {"GCD(3000000000,2)", 0, kFail},
      {"GCD(12.4,18)", 0, 6},
      {"HAIL(7)", 0, 22},
      {"HAIL(6)", 0, 3},
      {"HAIL(7.9)", 0, 22},
      {"HAIL(-3)", 0, -8},
      {"ABS(3,4)", 0, 5},
      {"ABS(-3,0.00000000000000001)", 0, 3},
      {"ABS(X)", -2.5, 2.5},
      // ARG with two arguments: the polar angle with the program's pi.
      {"ARG(0,0)", 0, HalfPiD},
      {"ARG(-1,0)", 0, PiD},
      {"ARG(-1,-0.00000000000000000001)", 0, -PiD, 1e-18},
      {"ARG(0,-1)", 0, -HalfPiD},
      // IFPOS: the condition must be strictly positive; the branch not
      // taken may fail.
      {"IFPOS(1|X,2)", 0, 2},
      {"IFPOS(1|X,2)", 1e-300L, 1},
      {"IFPOS(LN(X)|X,5)", -1, 5},
      {"IFPOS(1|X,LN(X))", -1, kFail},
      {"IFPOS(1|LN(X),2)", -1, kFail},  // the condition itself fails
      // The piecewise function: each piece includes its breakpoint.
      {"JOINX(X+1|0,1-X^2|2,-1)", 0, 1},
      {"JOINX(X+1|0,1-X^2|2,-1)", 1, 0},
      {"JOINX(X+1|0,1-X^2|2,-1)", 2, -3},
      {"JOINX(X+1|0,1-X^2|2,-1)", 3, -1},
      {"JOINX(LN(3-X)|0,1-X^2|2,-1)", 3, -1},
      {"JOINX(X|0,LN(X))", 0, 0},
      {"JOINX(X|0,LN(X))", -1, -1},
      {"JOINX(X|LN(X),2)", -1, kFail},  // the breakpoint fails
      // XDOT accepts 0 .. XdotLimit (2 by default).
      {"XDOT(2)", 0, 0},
      {"XDOT(3)", 0, kFail},
      {"XDOT(-1)", 0, kFail},
      {"XDOT(1.5)", 0, kFail},
      // MAX and MIN of real parts; RAND(0).
      {"MAX(X,2)", 5, 5},
      {"MIN(X,2)", 5, 2},
      {"RAND(0)", 0, 0},
      // ZETA fails at its pole and is the Riemann zeta function elsewhere.
      {"ZETA(X)", 1, kFail},
      {"ZETA(2)", 0, 1.6449340668482264365L, 1e-18},
      {"ZETA(X)", -2, 0},
      // A failed child fails the parent.
      {"1+LN(X)", -1, kFail},
      {"SIN(LN(X))", -1, kFail},
      {"LN(X)*0", -1, kFail},
  };
  RunTable(std::begin(kCases), std::end(kCases));
}

TEST_F(EvaluatorTest, DivisionReportsABranchChangeOnlyNearItsPole) {
  TreePtr reciprocal = Compile("1/X");
  EXPECT_TRUE(BranchChangedAcross(reciprocal.get(), {-0.0005L, 0.0005L}));
  EXPECT_FALSE(BranchChangedAcross(reciprocal.get(), {0.0005L, 0.0006L}));
  // The sign changes, but the new denominator is 0.1 away from 0.
  TreePtr shifted = Compile("1/(X-5)");
  EXPECT_FALSE(BranchChangedAcross(shifted.get(), {4.9L, 5.1L}));
}

TEST_F(EvaluatorTest, TangentJumpsOnlyInRealMode) {
  TreePtr tan = Compile("TAN(X)");
  EXPECT_TRUE(BranchChangedAcross(tan.get(), {1.5L, 1.6L}));
  EXPECT_FALSE(BranchChangedAcross(tan.get(), {1.6L, 1.7L}));
  in.ComplexArithmetic = 1;
  EXPECT_FALSE(BranchChangedAcross(tan.get(), {1.5L, 1.6L}));
  EXPECT_FALSE(BranchChangedAcross(tan.get(), {1.6L, 1.5L}));
}

TEST_F(EvaluatorTest, BranchChangesOfStepsAndConditionals) {
  struct Jump {
    const char* text;
    long double from, to;
    bool changed;
  };
  static const Jump kJumps[] = {
      {"FLOOR(X)", 0.5, 1.5, true},   {"FLOOR(X)", 0.5, 0.7, false}, {"INT(X)", 2.5, 3.5, true},
      {"MOD(X,2)", 1.5, 2.5, true},   {"GCD(X,12)", 4, 6, true},     {"GCD(X,12)", 4, 8, false},
      {"IFPOS(1|X,2)", 1, -1, true},  {"IFPOS(1|X,2)", -1, -2, false},
      {"JOINX(X|0,2)", -1, 1, true},  {"JOINX(X|0,2)", 1, 2, false},
      // A sum clears the flag: jumps inside it, or before it, are not reported.
      {"FLOOR(X)+SUM(K,K,1,2)", 0.5, 1.5, false},
      {"SUM(FLOOR(X*K),K,1,2)", 0.5, 1.5, false},
  };
  for (const Jump& j : kJumps) {
    TreePtr tree = Compile(j.text);
    EXPECT_EQ(BranchChangedAcross(tree.get(), {j.from, j.to}), j.changed) << j.text;
  }
  // Complex mode still reports the jumps of FLOOR and of the conditionals.
  in.ComplexArithmetic = 1;
  TreePtr floor = Compile("FLOOR(X)");
  EXPECT_TRUE(BranchChangedAcross(floor.get(), {0.5L, 1.5L}));
}

TEST_F(EvaluatorTest, NoBranchChangeWhileTrackingIsOff) {
  TreePtr tree = Compile("FLOOR(X)+1/X+IFPOS(1|X,2)");
  in.BranchTracking = 0;
  EXPECT_FALSE(BranchChangedAcross(tree.get(), {-0.0005L, 0.0005L}));
}

TEST_F(EvaluatorTest, SumAndProductLeaveTheirIndexAtTheLastValue) {
  struct IndexCase {
    const char* text;
    bool ok;
    long double k;  // K afterwards
  };
  static const IndexCase kCases[] = {
      {"SUM(K,K,1,4)", true, 4},
      {"PROD(K,K,2,5)", true, 5},
      {"SUM(1/(K-2),K,1,4)", false, 2},  // stops at the failing term
      {"PROD(1/(K-3),K,1,4)", false, 3},
  };
  for (const IndexCase& c : kCases) {
    TreePtr tree = Compile(c.text);
    in.SetVariable('K' - '@', 99);
    EXPECT_EQ(Eval(tree.get()), c.ok) << c.text;
    EXPECT_EQ(in.GetVariable('K' - '@'), c.k) << c.text;
  }
}

TEST_F(EvaluatorTest, IterPutsXBack) {
  for (const char* text : {"ITER(0,X^2)", "ITER(3,X+1)", "ITER(2,1/(X-1))", "ITER(3,LN(X))"}) {
    TreePtr tree = Compile(text);
    in.VariableTable[kX] = Complex(2.0L, 0.0L);
    Eval(tree.get());
    EXPECT_EQ(in.VariableTable[kX], Complex(2.0L, 0.0L)) << text;
  }
  // In complex mode X is put back whole.
  in.ComplexArithmetic = 1;
  TreePtr tree = Compile("ITER(3,X*X)");
  in.VariableTable[kX] = Complex(0.5L, 0.25L);
  ASSERT_TRUE(Eval(tree.get()));
  EXPECT_EQ(in.VariableTable[kX], Complex(0.5L, 0.25L));
}

TEST_F(EvaluatorTest, ComplexModeWorksOnWholeValues) {
  in.ComplexArithmetic = 1;
  TreePtr product = Compile("X*X");
  in.VariableTable[kX] = Complex(0.0L, 1.0L);
  Complex v;
  ASSERT_TRUE(Eval(product.get(), &v));
  EXPECT_EQ(v, Complex(-1.0L, 0.0L));

  // The true quotient, not one of a divisor raised to a minimum size.
  TreePtr reciprocal = Compile("1/X");
  in.VariableTable[kX] = Complex(1e-10L, 0.0L);
  ASSERT_TRUE(Eval(reciprocal.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 1e10, 1e-5);
  in.VariableTable[kX] = Complex(1e-17L, 0.0L);
  EXPECT_FALSE(Eval(reciprocal.get()));

  // MAX compares real parts and gives a real value.
  TreePtr max = Compile("MAX(X,2)");
  in.VariableTable[kX] = Complex(1.0L, 5.0L);
  ASSERT_TRUE(Eval(max.get(), &v));
  EXPECT_EQ(v, Complex(2.0L, 0.0L));

  // ZETA of a non-real argument has no value here; of a real one it has.
  TreePtr zeta = Compile("ZETA(X)");
  in.VariableTable[kX] = Complex(2.0L, 0.5L);
  EXPECT_FALSE(Eval(zeta.get()));
  in.VariableTable[kX] = Complex(2.0L, 0.0L);
  ASSERT_TRUE(Eval(zeta.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 1.6449340668482264, 1e-15);
}

TEST_F(EvaluatorTest, AbsOfANegligibleValueIsExactlyZero) {
  TreePtr tree = Compile("ABS(X)");
  SetX(1e-16L);  // square 1e-32, below 1e-31
  Complex v;
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_EQ(v.re, 0.0L);
}

TEST_F(EvaluatorTest, RandomValuesLieInsideTheirRange) {
  TreePtr tree = Compile("RAND(X)");
  SetX(3);
  for (int i = 0; i < 200; ++i) {
    Complex v;
    ASSERT_TRUE(Eval(tree.get(), &v));
    EXPECT_GT(v.re, -3.0L);
    EXPECT_LT(v.re, 3.0L);
  }
}

TEST_F(EvaluatorTest, XdotReadsItsTableUpToTheLimit) {
  in.XdotValues[2] = 5;
  in.XdotValues[10] = 7;
  TreePtr two = Compile("XDOT(2)");
  Complex v;
  ASSERT_TRUE(Eval(two.get(), &v));
  EXPECT_EQ(v.re, 5.0L);
  in.XdotLimit = 10;
  TreePtr ten = Compile("XDOT(10)");
  ASSERT_TRUE(Eval(ten.get(), &v));
  EXPECT_EQ(v.re, 7.0L);
  // A limit beyond the table does not read past it.
  in.XdotLimit = 100;
  TreePtr eleven = Compile("XDOT(11)");
  EXPECT_FALSE(Eval(eleven.get()));
}

TEST_F(EvaluatorTest, AFailureStillEvaluatesTheSiblings) {
  TreePtr tree = Compile("LN(X-X)+FLOOR(X)");
  SetX(2.5);
  EXPECT_FALSE(Eval(tree.get()));
  EXPECT_EQ(tree->child[1]->value.re, 2.0L);
}

TEST_F(EvaluatorTest, AnAbsentTreeSucceeds) { EXPECT_TRUE(EvaluateTree(in, nullptr)); }

TEST_F(EvaluatorTest, LeavesReadTheirTables) {
  in.CoefficientTable[3] = 7;
  in.ExtensionVariables[2] = Complex(1, 2);
  in.VariableTable[0] = Complex(4, -1);
  TreePtr coefficient(NewCodeNode(CoefficientFirst + 3));
  TreePtr extension(NewCodeNode(ExtensionFirst + 2));
  TreePtr at(NewCodeNode(LetterAt));
  Complex v;
  ASSERT_TRUE(Eval(coefficient.get(), &v));
  EXPECT_EQ(v, Complex(7));
  ASSERT_TRUE(Eval(extension.get(), &v));
  EXPECT_EQ(v, Complex(1, 2));
  ASSERT_TRUE(Eval(at.get(), &v));
  EXPECT_EQ(v, Complex(4, -1));  // letters give their whole value in real mode too
}

// Nodes that only the item compiler, the tree builders or the
// differentiator make are built by hand here.
ExprNode* Node3(uint16_t code, ExprNode* first, ExprNode* second, ExprNode* third) {
  ExprNode* n = NewNode(code, first, second);
  n->child[2] = third;
  return n;
}

TEST_F(EvaluatorTest, FallbackUsesItsSecondExpressionWhereTheFirstFails) {
  TreePtr tree(NewNode(FirstThatSucceeds, Compile("LN(X)").release(), NewNumberNode(7)));
  Complex v;
  SetX(-1);
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_EQ(v.re, 7.0L);
  SetX(1);
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_EQ(v.re, 0.0L);
  TreePtr second(NewNode(FirstThatSucceeds, NewNumberNode(1), Compile("LN(X)").release()));
  SetX(-1);
  EXPECT_FALSE(Eval(second.get()));
}

TEST_F(EvaluatorTest, RangeGuardPassesOnlyValuesInsideItsBounds) {
  TreePtr tree(Node3(RestrictToInterval, NewNumberNode(0), NewNumberNode(1), NewCodeNode(LetterX)));
  for (long double x : {0.0L, 0.5L, 1.0L}) {
    SetX(x);
    Complex v;
    ASSERT_TRUE(Eval(tree.get(), &v));
    EXPECT_EQ(v.re, x);
  }
  for (long double x : {-0.1L, 1.1L}) {
    SetX(x);
    EXPECT_FALSE(Eval(tree.get()));
  }
}

TEST_F(EvaluatorTest, MaxAndMinDerivativesFollowTheLargerArgument) {
  TreePtr maxD(Node3(MaxDerivative, NewNumberNode(10), NewNumberNode(20), NewCodeNode(LetterX)));
  TreePtr minD(Node3(MinDerivative, NewNumberNode(10), NewNumberNode(20), NewCodeNode(LetterX)));
  struct Row {
    long double difference, maxValue, minValue;
    int32_t param;
  };
  for (const Row& r : {Row{1, 10, 20, 1}, Row{0, 10, 20, 1}, Row{-1, 20, 10, -1}}) {
    SetX(r.difference);
    Complex v;
    ASSERT_TRUE(Eval(maxD.get(), &v));
    EXPECT_EQ(v.re, r.maxValue);
    EXPECT_EQ(maxD->param, r.param);
    ASSERT_TRUE(Eval(minD.get(), &v));
    EXPECT_EQ(v.re, r.minValue);
  }
  EXPECT_TRUE(BranchChangedAcross(maxD.get(), {1, -1}));
  EXPECT_FALSE(BranchChangedAcross(maxD.get(), {-1, -2}));
}

TEST_F(EvaluatorTest, PeriodicExtensionRepeatsFromItsStart) {
  // f = X^2 repeated with period 2 from a = 1.
  ExprNode* node = NewNode(PeriodicInX, NewNumberNode(1), Compile("X^2").release());
  node->child[2] = NewNumberNode(2);
  TreePtr tree(node);
  struct Row {
    long double x, value;
    int32_t period;
  };
  for (const Row& r : {Row{1, 1, 0}, Row{3, 1, 1}, Row{1.5, 2.25, 0}, Row{3.5, 2.25, 1}, Row{-0.5, 2.25, -1}}) {
    SetX(r.x);
    Complex v;
    ASSERT_TRUE(Eval(tree.get(), &v)) << static_cast<double>(r.x);
    EXPECT_NEAR(static_cast<double>(v.re), static_cast<double>(r.value), 1e-15) << static_cast<double>(r.x);
    EXPECT_EQ(tree->param, r.period);
    EXPECT_EQ(in.GetVariable(kX), r.x);  // X is put back
  }
  EXPECT_TRUE(BranchChangedAcross(tree.get(), {2.9L, 3.1L}));
  EXPECT_FALSE(BranchChangedAcross(tree.get(), {3.1L, 4.9L}));

  tree->child[2]->value = Complex(0);
  SetX(1);
  EXPECT_FALSE(Eval(tree.get()));

  // A failure of the repeated function also puts X back.
  ExprNode* failing = NewNode(PeriodicInX, NewNumberNode(0), Compile("LN(X-1)").release());
  failing->child[2] = NewNumberNode(4);
  TreePtr f(failing);
  SetX(5);
  EXPECT_FALSE(Eval(f.get()));
  EXPECT_EQ(in.GetVariable(kX), 5.0L);
}

TEST_F(EvaluatorTest, IterationChainProductIsTheDerivativeOfIter) {
  // d/dx ITER(3, X^2) = 8 x^7: g' = 2X first, g = X^2 second, n third.
  TreePtr tree(Node3(IterProduct, Compile("2*X").release(), Compile("X^2").release(), NewNumberNode(3)));
  SetX(1.1L);
  Complex v;
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 8 * std::pow(1.1, 7), 1e-13);
  EXPECT_EQ(in.GetVariable(kX), 1.1L);
  tree->child[2]->value = Complex(0);
  ASSERT_TRUE(Eval(tree.get(), &v));
  EXPECT_EQ(v.re, 1.0L);
  // g' fails at g(x) = 0: X is put back.
  TreePtr failing(Node3(IterProduct, Compile("LN(X)").release(), Compile("X-1").release(), NewNumberNode(2)));
  SetX(1);
  EXPECT_FALSE(Eval(failing.get()));
  EXPECT_EQ(in.GetVariable(kX), 1.0L);
}

TEST_F(EvaluatorTest, WaveNodesReadTWhateverTheVariable) {
  struct Row {
    uint16_t code;
    int32_t n;
    long double t, value;
  };
  static const Row kRows[] = {
      {500, 3, 0.5, 0.5},  {501, 3, 0.5, 1.0L / 3}, {502, 3, 0.5, 0.5}, {503, 4, 0.0, 0.125},
      {510, 2, 0.3, 0.25}, {511, 2, 0.5, 0.25},     {512, 2, 0.0, 0.25}, {520, 2, 0.1, 0.5},
      {505, 2, 0.5, 0.0},  // no profile: no rule
  };
  for (const Row& r : kRows) {
    TreePtr node(NewCodeNode(r.code));
    node->param = r.n;
    in.SetVariable(kT, r.t);
    SetX(0.9);
    Complex v;
    ASSERT_TRUE(Eval(node.get(), &v)) << r.code;
    EXPECT_NEAR(static_cast<double>(v.re), static_cast<double>(r.value), 1e-15) << r.code;
    EXPECT_EQ(v.im, 0.0L);
  }
}

TEST_F(EvaluatorTest, OneArgumentArgInComplexSyntax) {
  Interpreter complexWindow;
  complexWindow.ComplexSyntax = 1;
  complexWindow.Setup();
  complexWindow.ComplexArithmetic = 1;
  struct Row {
    Complex z;
    long double angle;
  };
  for (const Row& r : {Row{{0, 0}, HalfPiD}, Row{{-1, 0}, PiD}, Row{{0, -2}, -HalfPiD}, Row{{1, 1}, PiD / 4}}) {
    ASSERT_EQ(complexWindow.CompileExpression("ARG(X)"), 0);
    TreePtr tree(complexWindow.TakeCompiledTree());
    complexWindow.VariableTable[kX] = r.z;
    ASSERT_TRUE(EvaluateTree(complexWindow, tree.get()));
    EXPECT_NEAR(static_cast<double>(tree->value.re), static_cast<double>(r.angle), 1e-18);
  }
}

// Each evaluation of INTT(T,0,1,1) integrates over one panel and so polls
// the keyboard once: the poll count is the number of times it was evaluated.
TEST_F(EvaluatorTest, EverySubtreeIsEvaluatedOnlyAsOftenAsItsMeaningNeeds) {
  struct Row {
    const char* text;
    int evaluations;
  };
  // A formula holds at most one integral; '$' marks its place.
  static const Row kRows[] = {
      {"$", 1},
      {"2*$+1", 1},
      {"SQRT($)", 1},
      {"SUM(K*$,K,1,4)", 4},
      {"PROD($,K,1,3)", 3},
      {"ITER(3,X+$)", 3},
      {"ITER(0,X+$)", 1},
      // Every present child once, the one not chosen too.
      {"IFPOS($|1,2)", 1},
      {"IFPOS(1|$,2)", 1},
      {"IFPOS(2|1,$)", 1},
      {"JOINX(1|0,$)", 1},
      {"JOINX($|0,2)", 1},
  };
  for (const Row& r : kRows) {
    std::string text = r.text;
    text.replace(text.find('$'), 1, "INTT(T,0,1,1)");
    TreePtr tree = Compile(text);
    SetX(0.5);
    Eval(tree.get());  // fills the integral's cache
    window.polls = 0;
    Eval(tree.get());
    EXPECT_EQ(window.polls, r.evaluations) << r.text;
  }
}

}  // namespace
