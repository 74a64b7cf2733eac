#include "interp/compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tests/tree_text.h"
#include "interp/user_functions.h"

namespace {

// Shapes are those before simplification.
class CompilerTest : public ::testing::Test {
 public:
  void SetUp() override {
    in.Setup();
    in.SimplifyAfterCompile = 0;
  }

  // The shape of the compiled tree, or "error N".
  std::string Compile(const std::string& text) {
    const int e = in.CompileExpression(text.c_str());
    if (e != 0) {
      EXPECT_EQ(in.CompiledTree, nullptr) << text;
      return "error " + std::to_string(e);
    }
    TreePtr tree(in.TakeCompiledTree());
    return TreeText(tree.get());
  }

  Interpreter in;
};

struct Case {
  const char* text;
  const char* expected;
};

void RunTable(CompilerTest* t, const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) EXPECT_EQ(t->Compile(c->text), c->expected) << "text: " << c->text;
}

TEST_F(CompilerTest, ErrorCodesOfTheTable) {
  static const Case kCases[] = {
      {"", "error 9"},
      {"   ", "error 9"},
      {"(", "error 108"},
      {"X)", "error 108"},
      {")(", "error 108"},
      {"[X}}", "error 108"},
      {"()", "error 6"},
      {"2+", "error 6"},
      {"SIN 2", "error 6"},
      {"SIN", "error 6"},
      {"MAX(3)", "error 6"},
      {"ROOT(2,X,1)", "error 101"},
      {"SIN(1,2)", "error 1"},
      {"X=1", "error 1"},
      {"X<1", "error 1"},
      {"X#", "error 1"},
      {"1,2", "error 1"},
      {"(1,2)", "error 1"},
      {"MAX(1,(2,3))", "error 1"},
      {"!X", "error 1"},
      {"UDFN(X)", "error 1"},
      {"CHI()", "error 2"},
      {"CHI", "error 2"},
      {"CHI(0)", "error 10"},
      {"CHI(0,1)", "error 11"},
      {"SUM(K,KK,1,2)", "error 1"},
      {"SUM(K)", "error 1"},
      {"SUM(K,K,1)", "error 1"},
      {"SUM+1", "error 1"},
      {"SUM(K^2,1,1,10)", "error 17"},
      {"INTX(X,0)", "error 1"},
      {"INTX(X,0,1,2,3)", "error 1"},
      {"INTX+1", "error 1"},
      {"INTX(X,0,X)", "error 6"},
      {"INTX(X,X,1)", "error 6"},
      {"INTX(X,0,1)+INTY(Y,0,1)", "error 116"},
      {"INTX(X,0,1,0)", "error 17"},
      {"INTX(X,0,1,40000)", "error 17"},
      {"INTX(X,0,1,Y)", "error 6"},
      {"DERX(10,X)", "error 1"},
      {"DERX(X)", "error 1"},
      {"DERX 2", "error 1"},
  };
  RunTable(this, std::begin(kCases), std::end(kCases));
}

TEST_F(CompilerTest, ShapesOfOperatorsAndImplicitProducts) {
  static const Case kCases[] = {
      {"SIN(X)", "(SIN _ X)"},
      {"2-X", "(- 2 X)"},
      {"SIN X", "(* (* (* S I) N) X)"},
      {"sin x", "(* (* (* S I) N) X)"},
      {"2X", "(* 2 X)"},
      {"2(X+1)", "(* 2 (+ X 1))"},
      {"(X+1)(X-1)", "(* (+ X 1) (- X 1))"},
      {"X(X+1)", "(* X (+ X 1))"},
      {"(X)2", "(* X 2)"},
      {"2SIN(X)", "(* 2 (SIN _ X))"},
      {"XX", "(* X X)"},
      {"XSIN(X)", "(* X (SIN _ X))"},
      {"PIX", "(* (* P I) X)"},
      {"[X+1]*{X-1}", "(* (+ X 1) (- X 1))"},
      {"((X))", "X"},
      {"A-B-C", "(- (- A B) C)"},
      {"A/B*C", "(* (/ A B) C)"},
      {"A+B*C^D", "(+ A (* B (^ C D)))"},
      {"-2^2", "(* -1 (^ 2 2))"},
      {"-X^2", "(* -1 (^ X 2))"},
      {"2^3^2", "(^ 2 (^ 3 2))"},
      {"2^-1", "(^ 2 -1)"},
      {"2^-X", "(^ 2 (* -1 X))"},
      {"--X", "(* -1 (* -1 X))"},
      {"X*-Y", "(* X (* -1 Y))"},
      {"-3", "-3"},
      {"-(3)", "-3"},
      {"1E5", "(* (* 1 E) 5)"},
      {"1.2.3", "1.2"},
      {".5", "0.5"},
      {".", "0"},
      {"X\xC2\xB2", "(^ X 2)"},
      {"X\xFD", "(^ X 2)"},
      {"@+1", "(+ @ 1)"},
  };
  RunTable(this, std::begin(kCases), std::end(kCases));
}

TEST_F(CompilerTest, ShapesOfFunctionsAndRewrites) {
  static const Case kCases[] = {
      {"x!", "(GAMMA _ (+ 1 X))"},
      {"3!", "(GAMMA _ (+ 1 3))"},
      {"2X!", "(* 2 (GAMMA _ (+ 1 X)))"},
      {"(X+1)!", "(GAMMA _ (+ 1 (+ X 1)))"},
      {"FACT(X)", "(GAMMA _ (+ 1 X))"},
      {"LOG(2,8)", "(/ (LN _ 8) (LN _ 2))"},
      {"LG(2,8)", "(/ (LN _ 8) (LN _ 2))"},
      {"LOG(X)", "(LOG _ X)"},
      {"ARCSEC(X)", "(ARCCOS _ (/ 1 X))"},
      {"ARCCSC(X)", "(ARCSIN _ (/ 1 X))"},
      {"ARGSECH(X)", "(ARGCOSH _ (/ 1 X))"},
      {"ARGCSCH(X)", "(ARGSINH _ (/ 1 X))"},
      {"ABS(X)", "(ABS _ X)"},
      {"ABS(3,4)", "(ABS2 3 4)"},
      {"ABS(1,2,2)", "(ABS2 (ABS2 1 2) 2)"},
      {"MAX(1,2,3)", "(MAX (MAX 1 2) 3)"},
      {"MIN(X,Y+1)", "(MIN X (+ Y 1))"},
      {"2MAX(1,2)", "(* 2 (MAX 1 2))"},
      {"ROOT(3,X)", "(ROOT 3 X)"},
      {"ITER(3,X^2)", "(ITER 3 (^ X 2))"},
      {"ARG(X,Y)", "(ARG2 X Y)"},
      {"ARG(X)", "(* (* (* A R) G) X)"},
      {"RE(X)", "(* (* R E) X)"},
      {"CIS(X)", "(* (* (* C I) S) X)"},
      {"SINH(X)", "(SINH _ X)"},
      {"INT(X)", "(INTPART _ X)"},
      {"PI", "3.141592654"},
      {"DEG", "0.01745329252"},
      {"PINF", "1.739274942e+18"},
      {"NINF", "-1.739274942e+18"},
      {"PHI", "1.618033989"},
      {"CHI(0,1,X)", "(* (HVS _ (- X 0)) (HVS _ (- 1 X)))"},
      {"IFPOS(X|1,2)", "(IFPOS X 2 1)"},
      {"JOINX(X+1|0,1-X^2|2,-1)", "(JOIN#24 (+ X 1) (JOIN#24 (- 1 (^ X 2)) -1 2 X) 0 X)"},
      {"JOINT(T|3!,1)", "(JOIN#20 T 1 (GAMMA _ (+ 1 3)) T)"},
      {"SUM(K^2,K,1,10)", "(SUM (220 (^ K 2) K) (221 1 10))"},
      {"PROD(K,K,1,N)", "(PROD (220 K K) (221 1 N))"},
      {"SUM(K,K,1,2)+PROD(J,J,1,3)", "(+ (SUM (220 K K) (221 1 2)) (PROD (220 J J) (221 1 3)))"},
      {"INTX(X^2,0,1)", "(INT (220 (^ X 2) X) (224 0 1) 0 0)"},
      {"INTX(X,0,1,100)", "(INT (220 X X) (224#100 0 1) 0 0)"},
      {"1+INTX(X,0,1,100)", "(+ 1 (INT (220 X X) (224#100 0 1) 0 0))"},
      {"INTX(1,0,1)", "(INT#-1 (220 1 X) (224 0 1) 0 0)"},
      {"INTT(X*T,0,MAX(1,2))", "(INT (220 (* X T) T) (224 0 (MAX 1 2)) 0 0)"},
  };
  RunTable(this, std::begin(kCases), std::end(kCases));
}

TEST_F(CompilerTest, ComplexSyntaxAddsItsWordsAndTheImaginaryUnit) {
  Interpreter cx;
  cx.ComplexSyntax = 1;
  cx.Setup();
  cx.SimplifyAfterCompile = 0;
  const Case cases[] = {
      {"RE(X)", "(RE _ X)"},
      {"IM(Z)", "(IM _ Z)"},
      {"CIS(X)", "(CIS _ X)"},
      {"ARG(X)", "(ARG _ X)"},
      {"ARG(X,Y)", "(ARG2 X Y)"},
      {"2I", "(* 2 I)"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(cx.CompileExpression(c.text), 0) << c.text;
    TreePtr tree(cx.TakeCompiledTree());
    EXPECT_EQ(TreeText(tree.get()), c.expected) << c.text;
  }
  EXPECT_EQ(cx.VariableTable['I' - 64], Complex(0, 1));
}

TEST_F(CompilerTest, UserFunctionsExpandIntoTheFormula) {
  AppendUserFunction(in, "f", "x^2", 1);
  AppendUserFunction(in, "G", "X - Y", 2);
  AppendUserFunction(in, "HH", "X+Y*Z", 3);
  AppendUserFunction(in, "TWICE", "2F(X)", 1);  // uses a function defined before it
  static const Case kCases[] = {
      {"F(3)+F(Y)", "(+ (^ 3 2) (^ Y 2))"},
      {"G(Y,X)", "(- Y X)"},
      {"G(X,Y)", "(- X Y)"},
      {"HH(1,2,3)", "(+ 1 (* 2 3))"},
      {"HH(Z,X,Y)", "(+ Z (* X Y))"},
      {"F(G(1,2))", "(^ (- 1 2) 2)"},
      {"TWICE(Y)", "(* 2 (^ Y 2))"},
      {"XF(2)", "(* (* X F) 2)"},
      {"F+F(2)", "(+ F (^ 2 2))"},
      {"G(1)", "error 24"},
      {"HH(1,2)", "error 24"},
      {"F()", "error 108"},
      {"F(1,2)", "error 101"},
  };
  RunTable(this, std::begin(kCases), std::end(kCases));
}

TEST_F(CompilerTest, SelfCallingFunctionHitsTheTextLimit) {
  AppendUserFunction(in, "LOOP", "1+LOOP(X)", 1);
  EXPECT_EQ(Compile("LOOP(2)"), "error 17");
  EXPECT_EQ(Compile("X+1"), "(+ X 1)");  // formulas without the call still compile
}

TEST_F(CompilerTest, UnbalancedBodyFromADocumentIsRefused) {
  AppendUserFunction(in, "BAD", "(X+1", 1);
  EXPECT_EQ(Compile("BAD(2)"), "error 108");
}

TEST_F(CompilerTest, WorkingTextLimit) {
  std::string longText(5000, 'X');
  EXPECT_EQ(Compile(std::string(5001, 'X')), "error 17");
  // Every letter becomes a product: the rewritten text would pass 5000.
  EXPECT_EQ(Compile(longText), "error 17");
  std::string sum = "1";
  while (sum.size() < 4990) sum += "+1";
  EXPECT_NE(Compile(sum).rfind("error", 0), 0u);
  // CHI copies its argument twice.
  std::string chi = "CHI(0,1," + std::string(2600, '1') + ")";
  EXPECT_EQ(Compile(chi), "error 17");
}

TEST_F(CompilerTest, NumbersBeyondTheRangeAsTheStandardConversion) {
  EXPECT_EQ(Compile(std::string(4940, '9')), "inf");
  EXPECT_EQ(Compile("0." + std::string(4960, '0') + "1"), "0");
}

TEST_F(CompilerTest, DeepNestingCompiles) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "(";
  text += "X";
  for (int i = 0; i < 2000; ++i) text += ")";
  EXPECT_EQ(Compile(text), "X");
  std::string sines;
  for (int i = 0; i < 600; ++i) sines += "SIN(";
  sines += "X";
  sines += std::string(600, ')');
  EXPECT_NE(Compile(sines).rfind("error", 0), 0u);
}

TEST_F(CompilerTest, SourceTextIsUnchangedAndEachCallIsIndependent) {
  char text[] = "sin(x)+[y]";
  EXPECT_EQ(in.CompileExpression(text), 0);
  EXPECT_STREQ(text, "sin(x)+[y]");
  EXPECT_NE(in.CompiledTree, nullptr);
  EXPECT_EQ(in.CompileExpression("2+"), 6);  // the untaken tree is freed, not leaked
  EXPECT_EQ(in.CompiledTree, nullptr);
  EXPECT_TRUE(in.TokenArray.empty());
  EXPECT_EQ(in.LastTokenIndex, -1);
}

// DER expands innermost first; its expression is simplified before it is
// differentiated, whatever the switch says.
TEST_F(CompilerTest, DerivativesExpandIntoTheFormula) {
  static const Case kCases[] = {
      {"DERX(1,X^2)", "(* 1 (* 2 (POW (- 2 1) X)))"},
      {"DERX(0,SIN(X))", "(SIN _ X)"},
      {"DERY(1,X*Y)", "(+ (* X 1) (* Y 0))"},
      {"2+DERX(1,X)", "(+ 2 1)"},
      {"DERT(1,DERT(1,T*T))", "(+ 1 1)"},  // the inner result is simplified as an expression
      {"DERX(1,2*3)", "0"},
      {"DERX(10,X)", "error 1"},
      {"DERX(A,X)", "error 1"},
      {"DERX(2X)", "error 1"},
  };
  RunTable(this, std::begin(kCases), std::end(kCases));
  EXPECT_EQ(in.DifferentiationLetter, 'X');
}

// Each order multiplies a derivative's size: an order the node budget does
// not allow is refused rather than built for minutes.
TEST_F(CompilerTest, DerivativesBeyondTheNodeBudgetAreRefused) {
  EXPECT_EQ(Compile("DERX(9,X*X*X*X*X*X*X*X)"), "error 17");
  EXPECT_EQ(in.CompiledTree, nullptr);
  EXPECT_NE(Compile("DERX(7,SIN(X)*COS(X))").rfind("error", 0), 0u);
  // One compilation's derivatives share the budget: one fifth derivative
  // fits, ten of them do not.
  std::string ten = "DERX(5,SIN(X)/X)";
  EXPECT_NE(Compile(ten).rfind("error", 0), 0u);
  for (int i = 0; i < 9; ++i) ten += "+DERX(5,SIN(X)/X)";
  EXPECT_EQ(Compile(ten), "error 17");
  // Constant factors copied at every order (found by fuzzing).
  EXPECT_EQ(Compile("MMMMMMMMMMMDERX(7,ZXNE(P))"), "error 17");
}

TEST_F(CompilerTest, SimplifiesWhenTheSwitchIsOn) {
  in.SimplifyAfterCompile = 1;
  AppendUserFunction(in, "SQ", "X^2", 1);
  static const Case kCases[] = {
      {"2*3+X", "(+ 6 X)"},
      {"SQ(X)/2", "(*#1 0.5 (POW 2 X))"},  // the quotient's branch index stays
      {"DERX(2,X^3)", "(* 3 (* 2 (POW 1 X)))"},
  };
  RunTable(this, std::begin(kCases), std::end(kCases));
}

// The text is UTF-8: a character the language does not know is not read as
// the keyword codes its bytes happen to be (the degree sign's C2 B0 was
// MIN's derivative and PINF, a lone C3 FLOOR). The squared sign stays.
TEST_F(CompilerTest, CharactersOutsideAsciiThatTheLanguageDoesNotKnow) {
  static const Case kCases[] = {
      {"X\xC2\xB0", "error 1"},           // X°
      {"A\xC3(2.5)", "error 1"},          // a lone lead byte
      {"\xC3\xA9+1", "error 1"},          // é
      {"2\xCF\x80", "error 1"},           // π is not PI
      {"X\xE2\x88\x92" "1", "error 1"},   // the minus sign U+2212
      {"X\xF0\x9F\x98\x80", "error 1"},   // four bytes
      {"SIN(X)\x80", "error 1"},          // a continuation byte alone
      {"\xB0", "error 1"},                // PINF's code typed as a byte
      {"(X+1)\xC2\xB2", "(^ (+ X 1) 2)"}, // ²
      {"X\xC2\xB2\xC2\xB2", "(^ X (^ 2 2))"},
  };
  RunTable(this, std::begin(kCases), std::end(kCases));

  // In a user function's body read from a document as well.
  AppendUserFunction(in, "DEGF", "X\xC2\xB0", 1);
  EXPECT_EQ(Compile("DEGF(2)"), "error 1");
}

// ZETA has no derivative rule: DER of it fails with "não é possível
// derivar" instead of giving 0; where its argument does not hang on the
// letter the derivative is a true 0.
TEST_F(CompilerTest, DerivativeOfZetaFails) {
  static const Case kCases[] = {
      {"DERX(1,ZETA(X))", "error 117"},
      {"DERX(2,ZETA(2*X)+X)", "error 117"},
      {"DERX(1,SIN(ZETA(X^2)))", "error 117"},
      {"DERT(1,ZETA(T))", "error 117"},
      {"DERX(1,ZETA(A))", "0"},
      {"DERX(1,ZETA(3)+X)", "1"},
      {"DERX(0,ZETA(X))", "(ZETA _ X)"},
  };
  RunTable(this, std::begin(kCases), std::end(kCases));
}

}  // namespace
