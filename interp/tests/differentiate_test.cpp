/*
 * Derivative trees are checked here mainly by their printed form: a formula is compiled,
 * differentiated by a letter, and the result compared as text with the exact shape expected. The
 * printed form is prefix notation in which "_" stands for an absent child. Where shape alone
 * cannot show that a rule is right, the derivative is evaluated at a point and its number checked.
 * Trees that the compiler does not produce are put together by hand. The same interpreter carries
 * the compiled tree, the variables, the simplification flag and the differentiation letter from
 * one step to the next.
 */
#include "interp/differentiate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tests/tree_text.h"
#include "interp/tree_builders.h"

namespace {

using namespace NodeCode;

// Shapes of derivatives as built, before any simplification.
class DifferentiateTest : public ::testing::Test {
 public:
  // With simplification off, factors of 1 and terms times 0 stay in the tree, so the expected
  // texts show which rule ran and in what operand order.
  void SetUp() override {
    in.Setup();
    in.SimplifyAfterCompile = 0;
  }

  // The returned pointer owns the tree, which leaves the interpreter free to compile another. A
  // compile error is only recorded, so callers can receive an empty pointer.
  TreePtr Compile(const std::string& text) {
    EXPECT_EQ(in.CompileExpression(text.c_str()), 0) << text;
    return TreePtr(in.TakeCompiledTree());
  }

  // The source is only borrowed, which lets tests pass a node on the stack; the result belongs to
  // the caller.
  TreePtr Derive(const ExprNode* tree, int letter) {
    ExprNode* out = nullptr;
    EXPECT_TRUE(Differentiate(in, tree, letter, &out));
    return TreePtr(out);
  }

  // The source is printed before and after, so a rule that edits its operand in place instead of
  // copying it fails here even if its derivative is right.
  std::string Derivative(const std::string& text, int letter = 'X') {
    TreePtr tree = Compile(text);
    if (!tree) return "does not compile";
    const std::string before = TreeText(tree.get());
    TreePtr d = Derive(tree.get(), letter);
    EXPECT_EQ(TreeText(tree.get()), before) << "the source changed: " << text;
    return TreeText(d.get());
  }

  // Leaves X at the given value afterwards. Evaluation stores its result in the root node, which
  // is why the tree is not const; 'X' - 64 is 24, the slot of X in the variable table.
  Complex ValueAt(ExprNode* tree, long double x) {
    in.SetVariable('X' - 64, x);
    EXPECT_TRUE(EvaluateTree(in, tree));
    return tree->value;
  }

  Interpreter in;
};

// One row: the formula, the letter to differentiate by, and the unsimplified derivative as printed
// text.
struct ShapeCase {
  const char* text;
  int letter;
  const char* expected;
};

TEST_F(DifferentiateTest, ShapesOfTheRules) {
  // Products come out as f*g' + g*f': 2X gives (+ (* 2 1) (* X 0)). Functions of one argument put
  // the inner derivative first, hence the leading 1 in most rows. POW takes its exponent first, so
  // 2POW(3,X) becomes 6 times POW(2,X). For PROD the result is the product times the sum of
  // term'/term: with X+K for K from 1 to 3 at X = 1, that is 24 * (1/2 + 1/3 + 1/4) = 26.
  static const ShapeCase kCases[] = {
      {"X*X", 'X', "(+ (* X 1) (* X 1))"},
      {"3+4", 'X', "0"},
      {"2^A", 'X', "0"},
      {"POW(2,3)", 'X', "0"},
      {"X+A", 'X', "1"},
      {"A+X", 'X', "1"},
      {"A-X", 'X', "(- 0 1)"},  // a constant first operand goes through the general rule
      {"Y", 'X', "0"},
      {"X", 'Y', "0"},
      {"2POW(3,X)", 'X', "(* (* 6 (POW 2 X)) 1)"},
      {"POW(X,X)", 'X', "(* 1 (* X (POW (- X 1) X)))"},
      {"FLOOR(X)", 'X', "(* 1 (222 _ X))"},
      {"BINOM(X,2)", 'X', "0"},
      {"AGM(X,1)", 'X', "0"},
      {"COS(X)", 'X', "(- 0 (* 1 (SIN _ X)))"},
      {"ARCCOT(X)", 'X', "(- 0 (/ 1 (+ 1 (SQ _ X))))"},
      {"ARCCOS(X)", 'X', "(- 0 (/ 1 (SQR _ (- 1 (SQ _ X)))))"},
      {"X/Y", 'X', "(/ (- (* Y 1) (* X 0)) (SQ _ Y))"},
      {"X^Y", 'X', "(* (^ X Y) (+ (* 0 (LN _ X)) (* Y (/ 1 X))))"},
      {"TAN(X)", 'X', "(* 1 (SQ _ (SEC _ X)))"},
      {"SEC(X)", 'X', "(* 1 (* (SEC _ X) (TAN _ X)))"},
      {"CSC(X)", 'X', "(* 1 (* -1 (* (CSC _ X) (COT _ X))))"},
      {"COT(X)", 'X', "(* 1 (* -1 (SQ _ (CSC _ X))))"},
      {"TANH(X)", 'X', "(* 1 (SQ _ (SECH _ X)))"},
      {"SECH(X)", 'X', "(* 1 (* -1 (* (SECH _ X) (TANH _ X))))"},
      {"LN(X)", 'X', "(* 1 (POW -1 X))"},
      {"ROOT(3,X)", 'X', "(* 1 (/ (ROOT 3 X) (* 3 X)))"},
      {"GAMMA(X)", 'X', "(* 1 (* (PSI 0 X) (GAMMA _ X)))"},
      {"PSI(2,X)", 'X', "(* 1 (PSI 3 X))"},
      {"LAMB(0,X)", 'X', "(* 1 (/ (LAMB 0 X) (* X (+ 1 (LAMB 0 X)))))"},
      {"MAX(X,2X)", 'X', "(193 1 (+ (* 2 1) (* X 0)) (- X (* 2 X)))"},
      {"ITER(3,X^2)", 'X',
       "(199 (* (^ X 2) (+ (* 0 (LN _ X)) (* 2 (/ 1 X)))) (^ X 2) 3)"},
      {"JOINX(X|0,2X)", 'X', "(JOIN#24 1 (+ (* 2 1) (* X 0)) 0 X)"},
      {"IFPOS(X|A,X^2)", 'X',
       "(IFPOS 1 (* (^ X 2) (+ (* 0 (LN _ X)) (* 2 (/ 1 X)))) A)"},
      {"ABS(X)", 'X', "(* 1 (SGN _ X))"},
      {"ABS(X,Y)", 'X', "(/ (+ (* X 1) (* Y 0)) (ABS2 X Y))"},
      {"ARG(X,Y)", 'X', "(/ (- (* X 0) (* Y 1)) (+ (SQ _ X) (SQ _ Y)))"},
      {"SUM(K*X,K,1,3)", 'X', "(SUM (220 (+ (* K 1) (* X 0)) K) (221 1 3))"},
      {"PROD(X+K,K,1,3)", 'X', "(* (PROD (220 (+ X K) K) (221 1 3)) (SUM (220 (/ 1 (+ X K)) K) (221 1 3)))"},
  };
  for (const ShapeCase& c : kCases) EXPECT_EQ(Derivative(c.text, c.letter), c.expected) << c.text;
}

// Z acts as X + iY, so its derivative is 1 by X and i by Y. ABS and ARG of Z work on real and
// imaginary parts: at Z = 3+4i with Z' = 1, ABS gives (3*1 + 4*0)/5 = 0.6 and ARG gives (3*0 -
// 4*1)/25 = -0.16.
TEST_F(DifferentiateTest, ComplexModeLetters) {
  Interpreter cx;
  cx.ComplexSyntax = 1;
  cx.Setup();
  cx.SimplifyAfterCompile = 0;
  cx.ComplexArithmetic = 1;
  const struct {
    const char* text;
    int letter;
    const char* expected;
  } cases[] = {
      {"Z", 'X', "1"},
      {"Z", 'Y', "0+1i"},
      {"X", 'Z', "0"},
      {"Y", 'Z', "0"},
      {"A*X", 'X', "(+ (* A 1) (* X 0))"},   // A is constant, X is not
      {"X+Y", 'X', "(+ 1 0)"},              // nor is Y in complex mode
      {"ABS(Z)", 'X', "(/ (+ (* (RE _ Z) (RE _ 1)) (* (IM _ Z) (IM _ 1))) (ABS _ Z))"},
      {"ARG(Z)", 'X', "(/ (- (* (RE _ Z) (IM _ 1)) (* (IM _ Z) (RE _ 1))) (SQ _ (ABS _ Z)))"},
      {"CIS(X)", 'X', "(* 1 (* 0+1i (CIS _ X)))"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(cx.CompileExpression(c.text), 0) << c.text;
    TreePtr tree(cx.TakeCompiledTree());
    ExprNode* out = nullptr;
    Differentiate(cx, tree.get(), c.letter, &out);
    TreePtr d(out);
    EXPECT_EQ(TreeText(d.get()), c.expected) << c.text << " by " << static_cast<char>(c.letter);
  }
  // CIS'(0) = i.
  ASSERT_EQ(cx.CompileExpression("CIS(X)"), 0);
  TreePtr cis(cx.TakeCompiledTree());
  ExprNode* out = nullptr;
  Differentiate(cx, cis.get(), 'X', &out);
  TreePtr d(out);
  cx.VariableTable['X' - 64] = Complex(0);
  ASSERT_TRUE(EvaluateTree(cx, d.get()));
  EXPECT_EQ(d->value, Complex(0, 1));
}

TEST_F(DifferentiateTest, ValuesOfDocumentedCases) {
  TreePtr argcoth = Compile("ARGCOTH(X)");
  TreePtr d = Derive(argcoth.get(), 'X');
  // The derivative is 1/(1 - X^2), so -1/3 at X = 2. The tolerance is finer than double rounding
  // and needs long double all the way through.
  EXPECT_LT(std::fabs(ValueAt(d.get(), 2).re + 1.0L / 3.0L), 1e-18L);

  // Step functions: 0 (FRAC: 1) between the jumps, failure at them.
  TreePtr floor = Compile("FLOOR(X)");
  TreePtr df = Derive(floor.get(), 'X');
  EXPECT_EQ(ValueAt(df.get(), 0.5).re, 0);
  // X is set directly because ValueAt expects the evaluation to succeed, and here it must fail.
  in.SetVariable('X' - 64, 2);
  EXPECT_FALSE(EvaluateTree(in, df.get()));
  TreePtr frac = Compile("FRAC(X)");
  TreePtr dfrac = Derive(frac.get(), 'X');
  ASSERT_EQ(TreeText(dfrac.get()), "(* 1 (222 _ X))");
  // FLOOR and FRAC print the same derivative text; the origin kept on the node tells them apart
  // and decides between 0 and 1.
  EXPECT_EQ(dfrac->child[1]->origin, Frac);
  EXPECT_EQ(ValueAt(dfrac.get(), 0.5).re, 1);
}

TEST_F(DifferentiateTest, LeibnizRuleForIntegrals) {
  // INT on X of X from 0 to X (the compiler refuses that text, a builder may not).
  TreePtr onX(NewNode(Integral, NewNode(IndexPair, NewCodeNode(LetterX), NewCodeNode(LetterX)),
                      NewNode(LimitsPair, NewNumberNode(0), NewCodeNode(LetterX))));
  // NewNode fills two children, while a compiled integral prints four, so the other two are added
  // by hand.
  onX->child[2] = NewNumberNode(0);
  onX->child[3] = NewNumberNode(0);
  EXPECT_EQ(TreeText(Derive(onX.get(), 'X').get()), "(- (* X 1) (* 0 0))");

  // Each limit replaces T in the integrand and is multiplied by its own derivative; the remaining
  // integral holds the integrand's derivative by X, here 0. With A = 2 and X = 3 this gives 2*3*1
  // - 0 + 0 = 6, the slope of A*X^2/2.
  EXPECT_EQ(Derivative("INTT(A*T,0,X)"),
            "(+ (- (* (* A X) 1) (* (* A 0) 0)) (INT (220 0 T) (224 0 X) 0 0))");
}

TEST_F(DifferentiateTest, NthDerivativeRepeatsWithoutSimplifying) {
  TreePtr sine = Compile("SIN(X)");
  // NthDerivative takes no letter argument; it reads this field, so it must be set first.
  in.DifferentiationLetter = 'X';
  // The destination is an existing node that gets overwritten in place. Order 0 yields a deep
  // copy, as the differing child pointers below confirm.
  TreePtr copy(NewNumberNode(0));
  ASSERT_EQ(NthDerivative(in, 0, sine.get(), copy.get()), 0);
  EXPECT_EQ(TreeText(copy.get()), "(SIN _ X)");
  EXPECT_NE(copy->child[1], sine->child[1]);

  ExprNode* second = NewNumberNode(0);
  ASSERT_EQ(NthDerivative(in, 2, sine.get(), second), 0);
  TreePtr d2(second);
  TreePtr d1 = Derive(sine.get(), 'X');
  TreePtr d11 = Derive(d1.get(), 'X');
  EXPECT_EQ(TreeText(d2.get()), TreeText(d11.get()));
  EXPECT_EQ(TreeText(d2.get()), "(+ (* 1 (- 0 (* 1 (SIN _ X)))) (* (COS _ X) 0))");
  EXPECT_EQ(TreeText(sine.get()), "(SIN _ X)");
}

TEST_F(DifferentiateTest, SourceAndResultShareNoNode) {
  TreePtr tree = Compile("SEC(X^2)*EXP(X)+SUM(K*X,K,1,3)");
  TreePtr d = Derive(tree.get(), 'X');
  tree.reset();  // the derivative must stand alone (the sanitizer sees a shared node)
  EXPECT_TRUE(ValueAt(d.get(), 0.5).re != 0);
}

// Codes with no rule, and the leaves, differentiate to the constant 0 even
// where they depend on the letter.
TEST_F(DifferentiateTest, CodesThatDifferentiateToZero) {
  static const char* const kZero[] = {
      "INT(X)", "BINOM(X,2)", "RAND(X)", "RND(X)", "RANDOM(X)", "ZETA(A)", "AGM(X,1)", "MOD(X,3)",
      "GCD(X,4)", "HAIL(X)", "XDOT(X)", "EIF(X)", "EIS(X)", "PINF", "NINF", "PI", "DEG", "PHI",
  };
  for (const char* text : kZero) EXPECT_EQ(Derivative(text), "0") << text;
  // These nodes read T when evaluated, yet their derivative by T is still 0.
  for (uint16_t wave : {500, 501, 502, 503, 510, 511, 512, 513, 520}) {
    ExprNode node;
    NodeInitParam(&node, wave, 3);
    EXPECT_EQ(TreeText(Derive(&node, 'T').get()), "0") << wave;
  }
  for (uint16_t code : {FirstThatSucceeds, RestrictToInterval, StepDerivative, IterProduct, MaxDerivative}) {
    TreePtr node(NewNode(code, NewCodeNode(LetterX), NewCodeNode(LetterX)));
    EXPECT_EQ(TreeText(Derive(node.get(), 'X').get()), "0") << code;
  }
}

TEST_F(DifferentiateTest, DifferentiateSimplifiesWhenAsked) {
  in.SimplifyAfterCompile = 1;
  TreePtr tree = Compile("X*X");
  EXPECT_EQ(in.DifferentiationLetter, 0);
  TreePtr d = Derive(tree.get(), 'X');
  EXPECT_EQ(in.DifferentiationLetter, 'X');  // stays set
  // Each X*1 loses its factor, but the equal terms are not gathered into 2*X.
  EXPECT_EQ(TreeText(d.get()), "(+ X X)");
}

// The Taylor polynomial of degree 3 of e^x about 0, from the template and
// derivatives built here, at X = 1.
TEST_F(DifferentiateTest, TaylorTemplateOfTheExponential) {
  TreePtr exp = Compile("EXP(X)");
  in.DifferentiationLetter = 'X';
  ExprNode* derivs[10];
  for (int k = 0; k < 10; ++k) {
    // Every entry needs a node of its own beforehand, since NthDerivative fills a node rather than
    // creating one.
    derivs[k] = NewNumberNode(0);
    NthDerivative(in, k, exp.get(), derivs[k]);
  }
  // Work on a copy, because filling and truncating change the tree and the interpreter keeps the
  // original.
  TreePtr tmpl(CopyTree(in.TaylorTemplate));
  TreePtr centre(NewNumberNode(0));
  FillTaylorTemplate(tmpl.get(), derivs, centre.get(), in.LeafX);
  // Null entries show that the template took over the derivatives; the centre, by contrast, stays
  // owned here.
  for (ExprNode* d : derivs) EXPECT_EQ(d, nullptr);
  TruncateHorner(tmpl.get(), 3);
  // All derivatives of e^x are 1 at 0, so degree 3 gives 1 + 1 + 1/2 + 1/6 = 2.666...
  EXPECT_LT(std::fabs(ValueAt(tmpl.get(), 1).re - (1 + 1 + 1.0L / 2 + 1.0L / 6)), 1e-18L);
}

}  // namespace
