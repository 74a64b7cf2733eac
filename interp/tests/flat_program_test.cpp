// Flat programs against the walk: for compiled formulas (the real path's
// table, the plotting formulas, formulas with nodes the programs leave to
// the walk, and random formulas) at the edge points of the rules, the value
// through the program and EvaluateTreeReal's must agree in every bit, with
// the same success, root value, branch indices and BranchChanged, while the
// variables and parameters change from call to call. Two interpreters set up
// alike evaluate twin trees, so that neither evaluation sees the other's
// stored values. And a program never outlives a change of its tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "interp/differentiate.h"
#include "interp/evaluate_entry.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/flat_program.h"
#include "interp/interpreter.h"
#include "interp/simplify.h"
#include "interp/tests/eval_fixture.h"
#include "interp/tests/real_path_cases.h"
#include "interp/tree_builders.h"

namespace {

using namespace NodeCode;

constexpr int kY = 'Y' - '@';
constexpr int kA = 'A' - '@';
constexpr int kB = 'B' - '@';

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// The first node whose branch index or chosen branch differs.
std::string BranchDifference(const ExprNode* p, const ExprNode* w, const std::string& where = "root") {
  if (!p || !w) return p == w ? "" : where + ": shape";
  if (p->param != w->param || p->aux != w->aux) return where + ": branch index";
  for (int i = 0; i < 4; ++i) {
    const std::string d = BranchDifference(p->child[i], w->child[i], where + "." + std::to_string(i));
    if (!d.empty()) return d;
  }
  return "";
}

// Plotting formulas and formulas mixing the path with nodes left to the
// walk: conditionals, sums, integrals, jumps, special functions, powers of
// MOD, tagged constants.
const char* const kMoreFormulas[] = {
    "2x+1", "3x^3-2x^2+x-5", "x^5-3x^4+2x^3-x^2+4x-7", "(x^2+1)/(x-3)", "(2x^3-x+1)/(x^2+x+1)",
    "sin(3x)cos(x)", "cos(pi*x)+sin(2pi*x)/2", "exp(-x/4)sin(5x)", "ln(x^2+1)", "sqrt(x^2+4)",
    "ln(sqrt(x^2+1)+x)x^2/(1+exp(x))", "a*x^2+b*x/(y+x)", "x/(a-b)", "a^x", "x^a", "power(a, x)",
    "abs(x)+x", "x-tan(x)", "sgn(x)*x^2", "floor(x)/x", "x+ifpos(x|1,2)", "ifpos(x-y|x,y)^2",
    "sum(k*x,k,1,5)+x", "x*sum(k,k,1,3)", "k+sum(k,k,1,4)", "k*x+sum(k^2,k,1,3)*k", "intt(sin(t),0,x)/x",
    "x+intt(t*y,0,1,10)", "max(x,y)-min(x,2)", "root(3,x)+x", "sqrt(abs(x))", "ln(abs(x))-1",
    "power(3, mod(x,7))+x", "x^(1/3)", "(x-1)^(y)", "y^(x-1)", "arctan(x)/(1+x^2)", "sinh(x)-cosh(y)",
    "gamma(x)+x", "erf(x)*x", "exp(x)^2", "1/(x-y)+1/(x+y)", "x/0", "0/x", "ln(0)+x", "sqrt(-1)+x",
    "x*1e3000*1e3000", "x/1e-3000/1e-3000", "exp(5000)*x", "exp(-5001)+x", "joinx(x+1|0,1-x^2|2,-1)",
    "iter(3, x^2-1)+x", "prod(1+x/k,k,1,4)", "x^65+x^64", "x^-2+x^-65", "power(-1,x)", "power(0.5,x)",
    "(x+y)^(x-y)", "derx(2,x^3)+x", "frac(x)^2", "mod(x,3)*x", "x+pi+phi", "x*deg",
};

// The real path's table and the one above.
std::vector<std::string> TableFormulas() {
  std::vector<std::string> texts(std::begin(kFormulas), std::end(kFormulas));
  texts.insert(texts.end(), std::begin(kMoreFormulas), std::end(kMoreFormulas));
  return texts;
}

// Random formulas from the path's operators and functions with a share of
// nodes the programs leave to the walk, leaves among X, Y, K, two parameters
// and the constants the rules' edges are made of.
class FormulaGenerator {
 public:
  explicit FormulaGenerator(unsigned seed) : rng_(seed) {}

  std::string Next() { return Expression(1 + Pick(4)); }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  std::string Leaf() {
    static const char* const kLeaves[] = {"X", "X", "X", "Y", "A", "B", "K", "1", "2", "3", "0.5", "0",
                                          "7", "1.5", "64", "65", "1E-16", "5000", "0.001", "1E300", "PI"};
    return kLeaves[Pick(static_cast<int>(std::size(kLeaves)))];
  }

  std::string Expression(int depth) {
    if (depth <= 0 || Pick(5) == 0) return Leaf();
    const std::string a = Expression(depth - 1);
    switch (Pick(12)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        static const char kOps[] = {'+', '-', '*', '/', '^'};
        return "(" + a + ")" + kOps[Pick(5)] + "(" + Expression(depth - 1) + ")";
      }
      case 4:
      case 5: {
        static const char* const kPath[] = {"SIN", "COS", "EXP", "LN", "SQRT", "SQR"};
        return std::string(kPath[Pick(6)]) + "(" + a + ")";
      }
      case 6: return "POWER(" + std::to_string(Pick(7) - 2) + "," + a + ")";
      case 7: return "(" + a + ")^" + std::to_string(Pick(70) - 3);
      case 8: {
        static const char* const kWalked[] = {"ABS", "TAN", "SGN", "FLOOR", "ATN", "SINH", "FRAC", "ERF"};
        return std::string(kWalked[Pick(8)]) + "(" + a + ")";
      }
      case 9: return "IFPOS(" + a + "|" + Expression(depth - 1) + "," + Leaf() + ")";
      case 10: return "SUM(K*(" + a + "),K,1,3)";
      default: return "MAX(" + a + "," + Expression(depth - 1) + ")";
    }
  }

  std::mt19937 rng_;
};

class FlatProgramTest : public ::testing::Test {
 public:
  FlatProgramTest() : walkIn(&walkWindow), programIn(&programWindow) {
    walkWindow.in = &walkIn;
    programWindow.in = &programIn;
  }
  void SetUp() override {
    for (Interpreter* in : {&walkIn, &programIn}) {
      in->ComplexSyntax = complexSyntax ? 1 : 0;
      in->Setup();
    }
  }

  // Twin trees of the text; false when it does not compile. The simplifier
  // tries random points, so the second is a copy of the first.
  bool CompileBoth(const std::string& text) {
    walkTree.reset();
    programTree.reset();
    if (walkIn.CompileExpression(text.c_str()) != 0) return false;
    walkTree.reset(walkIn.TakeCompiledTree());
    programTree.reset(CopyTree(walkTree.get()));
    return walkTree && programTree;
  }

  void SetBoth(int i, const Complex& v) {
    walkIn.VariableTable[i] = v;
    programIn.VariableTable[i] = v;
  }

  // One evaluation of both at the current variables (through the entries
  // that set X to x first, when x is given); the first difference as text,
  // empty when they agree.
  std::string Compare(const long double* x = nullptr) {
    walkIn.BranchChanged = 0;
    programIn.BranchChanged = 0;
    long double w = 0.0L, p = 0.0L;
    const bool walkOk = x ? EvaluateTreeAt(walkIn, walkTree.get(), kX, *x, &w)
                          : EvaluateTreeReal(walkIn, walkTree.get(), &w);
    const bool programOk = x ? EvaluateValueAt(programIn, programTree.get(), kX, *x, &p)
                             : EvaluateValue(programIn, programTree.get(), &p);
    char buf[200];
    if (walkOk != programOk) return programOk ? "the program succeeds, the walk fails" : "the program fails, the walk succeeds";
    const Complex& wv = walkTree->value;
    const Complex& pv = programTree->value;
    if (!SameBits(w, p) || !SameBits(wv.re, pv.re) || !SameBits(wv.im, pv.im)) {
      std::snprintf(buf, sizeof buf, "value %.21Lg (root %.21Lg%+.21Lgi), the walk's %.21Lg (%.21Lg%+.21Lgi)", p, pv.re,
                    pv.im, w, wv.re, wv.im);
      return buf;
    }
    if (walkIn.BranchChanged != programIn.BranchChanged) return "BranchChanged";
    return BranchDifference(programTree.get(), walkTree.get());
  }

  // 64 evaluations in one sequence (branch indices carry over): X from the
  // edge points, then random values; Y and the parameters change too.
  void CompareAtPoints(const std::string& text, std::mt19937& rng, long double imX = 0.0L) {
    std::uniform_real_distribution<double> wide(-10.0, 10.0);
    constexpr int kPointCount = static_cast<int>(std::size(kPoints));
    for (int n = 0; n < 64; ++n) {
      const long double x = n < kPointCount ? kPoints[n] : static_cast<long double>(wide(rng));
      const long double y = kPoints[(n * 7 + 3) % kPointCount];
      SetBoth(kX, Complex(x, imX));
      SetBoth(kY, Complex(y, 0.0L));
      SetBoth(kA, Complex(n % 3 == 0 ? 2.0L : -0.5L * n));
      SetBoth(kB, Complex(kPoints[(n * 11) % kPointCount]));
      // Every other point through the entries that set X.
      const std::string d = Compare(n % 2 == 1 && SameBits(imX, 0.0L) ? &x : nullptr);
      if (!d.empty()) {
        ADD_FAILURE() << text << " at x = " << static_cast<double>(x) << ", y = " << static_cast<double>(y)
                      << " (point " << n << "): " << d;
        return;
      }
    }
  }

  bool complexSyntax = false;
  FakeWindow walkWindow, programWindow;
  Interpreter walkIn, programIn;
  TreePtr walkTree, programTree;
};

TEST_F(FlatProgramTest, TablesOfFormulasGiveTheWalksBits) {
  std::mt19937 rng(85);
  for (const std::string& text : TableFormulas()) {
    ASSERT_TRUE(CompileBoth(text)) << text;
    CompareAtPoints(text, rng);
  }
}

// The simplifier off: the trees as the compiler builds them, with more
// nodes and shapes (powers not yet rewritten, constants not yet folded).
TEST_F(FlatProgramTest, UnsimplifiedTreesGiveTheWalksBits) {
  walkIn.SimplifyAfterCompile = 0;
  programIn.SimplifyAfterCompile = 0;
  std::mt19937 rng(86);
  for (const std::string& text : TableFormulas()) {
    ASSERT_TRUE(CompileBoth(text)) << text;
    CompareAtPoints(text, rng);
  }
}

TEST_F(FlatProgramTest, RandomFormulasGiveTheWalksBits) {
  FormulaGenerator generator(2026);
  std::mt19937 rng(87);
  int compiled = 0, covered = 0;
  FlatProgram program;
  for (int i = 0; i < 10000 && !HasFailure(); ++i) {
    const std::string text = generator.Next();
    if (!CompileBoth(text)) continue;
    ++compiled;
    CompareAtPoints(text, rng);
    program.Build(programIn, programTree.get());
    covered += program.Covers();
  }
  // The generator makes formulas the compiler takes, and many have programs
  // (not those whose root the walk takes).
  EXPECT_GT(compiled, 9000);
  EXPECT_GT(covered, compiled / 3);
}

// Imaginary parts: a variable's (the program then walks), constants with
// one (sums and LN of them are walked), complex arithmetic (walked).
TEST_F(FlatProgramTest, ImaginaryPartsGiveTheWalksBits) {
  std::mt19937 rng(88);
  for (const long double im : {-0.0L, 0.25L}) {
    for (const std::string& text : TableFormulas()) {
      ASSERT_TRUE(CompileBoth(text)) << text;
      CompareAtPoints(text, rng, im);
    }
  }
}

class FlatProgramComplexSyntaxTest : public FlatProgramTest {
 public:
  FlatProgramComplexSyntaxTest() { complexSyntax = true; }
};

TEST_F(FlatProgramComplexSyntaxTest, ImaginaryConstantsAndComplexArithmeticGiveTheWalksBits) {
  std::mt19937 rng(89);
  const char* const kTexts[] = {"x+2i", "(x+i)*x", "ln(x+i)", "x^(2+i)", "power(2+i, x)", "x*i+1", "re(x+i)+x",
                                "im(x*i)+x^2", "(x+i)-(x-i)", "sqrt(x+i)", "x/(x+i)", "cis(x)+x", "i*i+x"};
  for (const bool complexMode : {false, true}) {
    walkIn.ComplexArithmetic = programIn.ComplexArithmetic = complexMode ? 1 : 0;
    for (const char* text : kTexts) {
      ASSERT_TRUE(CompileBoth(text)) << text;
      CompareAtPoints(text, rng);
    }
  }
}

// The stop key in a long loop inside a program: the same failure, after
// the same polls.
TEST_F(FlatProgramTest, TheStopKeyInALongLoopFailsTheProgramAsTheWalk) {
  ASSERT_TRUE(CompileBoth("x+sum(k*x,k,1,100000)*2"));
  walkWindow.stopAtPoll = programWindow.stopAtPoll = 1;
  SetBoth(kX, Complex(0.5L));
  EXPECT_EQ(Compare(), "");
  EXPECT_EQ(walkWindow.polls, 1);
  EXPECT_EQ(programWindow.polls, 1);
  long double v = 0.0L;
  EXPECT_FALSE(EvaluateValue(programIn, programTree.get(), &v));
}

// The programs of the plotting formulas cover them whole: the agreement
// above is the program's, not the walk's with itself.
TEST_F(FlatProgramTest, PlottingFormulasAreCoveredWhole) {
  for (const char* text : {"2x+1", "3x^3-2x^2+x-5", "(x^2+1)/(x-3)", "sqrt(x^2+4)", "exp(-x^2/2)", "ln(x^2+1)",
                           "sin(exp(cos(x)))+sqrt(1+sin(x)^2)", "(x^2+1)^1.5", "a*x^2+b*x/(y+x)"}) {
    ASSERT_TRUE(CompileBoth(text)) << text;
    FlatProgram program;
    program.Build(programIn, programTree.get());
    EXPECT_TRUE(program.Covers()) << text;
    EXPECT_EQ(program.WalkedSubtrees(), 0) << text;
  }
  ASSERT_TRUE(CompileBoth("x+abs(x)"));
  FlatProgram program;
  program.Build(programIn, programTree.get());
  EXPECT_TRUE(program.Covers());
  EXPECT_EQ(program.WalkedSubtrees(), 1);
}

// Every function that changes a tree in place makes its program stale: the
// next evaluation by value gives the changed tree's value, as a walk of a
// copy of it does.
TEST_F(FlatProgramTest, ChangingATreeInPlaceRemakesItsProgram) {
  Interpreter& in = programIn;
  in.SimplifyAfterCompile = 0;
  struct Change {
    const char* name;
    const char* text;
    std::function<void(Interpreter&, ExprNode*)> change;
    bool newValue = true;  // the value at the point changes too
  };
  const Change kChanges[] = {
      {"SimplifyTree", "x*1+0*x+2*3", [](Interpreter& in, ExprNode* t) { SimplifyTree(in, t); }, false},
      {"FoldConstants", "x+2*3", [](Interpreter& in, ExprNode* t) { FoldConstants(in, t); }, false},
      {"RewritePowers", "x^2+x^3", [](Interpreter&, ExprNode* t) { RewritePowers(t); }, false},
      {"RewriteReciprocalFunctions", "x+sec(x)", [](Interpreter&, ExprNode* t) { RewriteReciprocalFunctions(t); }, false},
      {"ReplaceCode", "x*x*x+y", [](Interpreter& in, ExprNode* t) { ReplaceCode(t, LetterX, in.MinusXTree); }},
      {"RecodeNodes", "x*x+y", [](Interpreter&, ExprNode* t) { RecodeNodes(t, Times, Plus); }},
      {"ReplaceCodeByLeaf", "x*x+y", [](Interpreter&, ExprNode* t) { ReplaceCodeByLeaf(t, LetterY, LetterX); }},
      {"ReplaceCodeByNumber", "x*x+y", [](Interpreter&, ExprNode* t) { ReplaceCodeByNumber(t, LetterY, 4.0L); }},
      {"RenameXToT", "x*x+t", [](Interpreter&, ExprNode* t) { RenameXToT(t); }},
      {"TranslateInVariable", "x*x+1", [](Interpreter&, ExprNode* t) { TranslateInVariable(t, LetterX, 0.5L); }},
      {"ReflectInVariable", "x*x*x+1", [](Interpreter&, ExprNode* t) { ReflectInVariable(t, LetterX, -1.0L); }},
      {"NegateTreeInPlace", "x*x+1", [](Interpreter&, ExprNode* t) { NegateTreeInPlace(t); }},
      {"MakeSqrtOneMinusSquare", "x*x+1", [](Interpreter& in, ExprNode* t) { MakeSqrtOneMinusSquare(t, in.LeafX); }},
      {"SetConstantNode", "x*x+1", [](Interpreter&, ExprNode* t) { SetConstantNode(t->child[1], Complex(5.0L)); }},
      {"NodeInit", "x*x+1", [](Interpreter&, ExprNode* t) { NodeInit(t->child[1], Number, 9.0L); }},
      {"NodeInitParam", "x*x+(x+1)",
       [](Interpreter&, ExprNode* t) {
         FreeTree(t->child[1]);
         t->child[1] = nullptr;
         t->child[1] = NewNumberNode(0.0L);
         NodeInitParam(t->child[1], LetterY, 0);
       }},
      {"TakeOverNode", "x*x+(x-3)",
       [](Interpreter&, ExprNode* t) {
         ExprNode* minus = t->child[1];
         FreeTree(minus->child[0]);
         ExprNode* three = minus->child[1];
         minus->child[0] = minus->child[1] = nullptr;
         TakeOverNode(minus, three);
       }},
      {"CopyTreeInto", "x*x+1",
       [](Interpreter& in, ExprNode* t) {
         FreeTree(t->child[1]);
         t->child[1] = NewNumberNode(0.0L);
         CopyTreeInto(t->child[1], in.LeafY);
       }},
      {"DerivativeOf", "x*x*x+1",
       [](Interpreter& in, ExprNode* t) {
         TreePtr source(CopyTree(t));
         for (ExprNode*& c : t->child) {
           FreeTree(c);
           c = nullptr;
         }
         DerivativeOf(in, source.get(), t);
       }},
      {"NoteTreeChange", "x*x+1",
       [](Interpreter&, ExprNode* t) {
         t->child[1]->value.re = 6.0L;  // a direct write says so
         NoteTreeChange();
       }},
  };
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(in.CompileExpression(c.text), 0);
    TreePtr tree(in.TakeCompiledTree());
    in.SetVariable(kY, 0.75L);
    long double before = 0.0L;
    EvaluateValueAt(in, tree.get(), kX, 1.25L, &before);
    FlatProgram program;
    program.Build(in, tree.get());
    c.change(in, tree.get());
    EXPECT_FALSE(program.IsCurrentFor(in, tree.get()));
    TreePtr reference(CopyTree(tree.get()));
    long double after = 0.0L, walked = 0.0L;
    const bool ok = EvaluateValueAt(in, tree.get(), kX, 1.25L, &after);
    const bool walkedOk = EvaluateTreeAt(in, reference.get(), kX, 1.25L, &walked);
    EXPECT_EQ(ok, walkedOk);
    EXPECT_TRUE(SameBits(after, walked)) << after << " against " << walked;
    if (c.newValue) EXPECT_FALSE(SameBits(after, before)) << "the change shows in the value";
  }
}

// A walked subtree evaluates another tree through the cache while its own
// program runs: an integral, whose integrand gets a program of its own. The
// formula's program is made where the upper limit fails (no integrand is
// evaluated); seven other trees then take the other entries, so that when
// the integrand needs one, the running program is the one next in turn. The
// integrand must take another, and the running program finish with the
// walk's bits.
TEST_F(FlatProgramTest, ARunningProgramNextInTurnForEvictionFinishesWithTheWalksBits) {
  // Compiling changes trees, which makes every program stale: all first.
  std::vector<TreePtr> others;
  for (int k = 0; k < 14; ++k) {
    ASSERT_EQ(programIn.CompileExpression(("x*" + std::to_string(k + 2) + "+1").c_str()), 0);
    others.emplace_back(programIn.TakeCompiledTree());
  }
  ASSERT_TRUE(CompileBoth("x+intt(t^2+x,0,sqrt(x))"));
  size_t evaluated = 0;
  auto evaluateOthers = [&](int count) {
    for (int k = 0; k < count; ++k) {
      long double v = 0.0L;
      ASSERT_TRUE(EvaluateValueAt(programIn, others[evaluated++].get(), kX, 0.25L, &v));
    }
  };
  evaluateOthers(7);
  SetBoth(kX, Complex(-1.0L));
  ASSERT_EQ(Compare(), "") << "the limit fails: no integrand evaluated";
  evaluateOthers(7);
  for (const long double x : {0.5L, 1.25L, -0.75L, 2.0L}) {
    SetBoth(kX, Complex(x));
    EXPECT_EQ(Compare(), "") << "x = " << static_cast<double>(x);
  }
  long double v = 0.0L, w = 0.0L;
  ASSERT_TRUE(EvaluateValueAt(programIn, others.front().get(), kX, 3.0L, &v));
  EXPECT_TRUE(EvaluateTreeAt(walkIn, others.front().get(), kX, 3.0L, &w));
  EXPECT_TRUE(SameBits(v, w)) << "the other programs are sound too";
}

// A freed tree's address may come back for the next one: its program is
// remade all the same.
TEST_F(FlatProgramTest, ATreeAtAFreedTreesAddressGetsItsOwnProgram) {
  Interpreter& in = programIn;
  ExprNode* old = nullptr;
  for (int i = 0; i < 50; ++i) {
    const std::string text = "x*" + std::to_string(i + 2) + "+" + std::to_string(i);
    ASSERT_EQ(in.CompileExpression(text.c_str()), 0);
    ExprNode* tree = in.TakeCompiledTree();
    long double v = 0.0L;
    ASSERT_TRUE(EvaluateValueAt(in, tree, kX, 3.0L, &v));
    EXPECT_EQ(v, 3.0L * (i + 2) + i) << text << (tree == old ? " (at the freed tree's address)" : "");
    FreeTree(tree);
    old = tree;
  }
}

}  // namespace
