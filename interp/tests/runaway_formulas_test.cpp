// Formulas that would run for minutes or take all memory: nested user
// functions, long loops at compile time and while plotting, and an
// allocation failure anywhere inside a compilation. Work is counted (nodes
// allocated, loop checks, key polls), never timed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interp/compiler.h"
#include "interp/differentiate.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/simplify.h"
#include "interp/tests/eval_fixture.h"
#include "interp/tests/tree_text.h"
#include "interp/user_functions.h"

#if defined(__SANITIZE_ADDRESS__)
#define KV_HAVE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_HAVE_LEAK_CHECK 1
#endif
#endif
#ifdef KV_HAVE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Turns the injected allocation failure off whatever the test does.
struct NodeAllocationLimit {
  explicit NodeAllocationLimit(long long n) { testhooks::FailNodeAllocationAfter(n); }
  ~NodeAllocationLimit() { testhooks::FailNodeAllocationAfter(-1); }
};

class RunawayFormulas : public EvalTest {
 public:
  int CompileCode(const std::string& text) {
    const int e = in.CompileExpression(text.c_str());
    if (e != 0) {
      EXPECT_EQ(in.CompiledTree, nullptr) << text;
    }
    FreeTree(in.TakeCompiledTree());
    return e;
  }
};

// Eight X's per level: n levels need 8^n copies. The budget refuses an
// expansion before building it, so no more nodes are allocated than the
// budget (an allocation past the limit would give 3, not 17).
TEST_F(RunawayFormulas, NestedUserFunctionsStopAtTheNodeBudget) {
  AppendUserFunction(in, "FF", "X*X*X*X*X*X*X*X", 1);
  AppendUserFunction(in, "GG", "X*X*X*X*X*X*X*X-Y", 2);
  AppendUserFunction(in, "KK", "Y*Y*Y*Y*Y*Y*Y*Y+X", 2);
  AppendUserFunction(in, "HH", "Z*Z*Z*Y*X", 3);
  std::string eight = "X", nine = "X";
  for (int i = 0; i < 8; ++i) eight = "FF(" + eight + ")";
  nine = "FF(" + eight + ")";
  struct Case {
    std::string text;
    int code;
  };
  const Case kCases[] = {
      {eight, 17},
      {nine, 17},
      {"GG(GG(GG(GG(GG(GG(GG(GG(X,Y),Y),Y),Y),Y),Y),Y),Y)", 17},
      {"KK(X,KK(X,KK(X,KK(X,KK(X,KK(X,KK(X,KK(X,Y))))))))", 17},
      {"HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,HH(Y,Z,X))))))))))))))", 17},
      {"FF(FF(FF(X)))", 0},
      {"GG(GG(X,Y),Y)", 0},
  };
  for (const Case& c : kCases) {
    const long long before = in.LongLoopChecks;
    NodeAllocationLimit limit(kDerivativeNodeBudget + 100000);
    EXPECT_EQ(CompileCode(c.text), c.code) << c.text;
    EXPECT_EQ(in.LongLoopChecks, before);
  }

  // What is within the budget is the true value: (1.01^8)^8)^8 = 1.01^512.
  in.SimplifyAfterCompile = 1;
  TreePtr three = Compile("FF(FF(FF(X)))");
  ASSERT_TRUE(three);
  SetX(1.01L);
  Complex v;
  ASSERT_TRUE(Eval(three.get(), &v));
  EXPECT_NEAR(static_cast<double>(v.re / std::pow(1.01L, 512)), 1.0, 1e-15);
}

// The simplifier's trial evaluations stop at their work budget; the loops
// of the compiled tree have then run about that many steps, not the
// hundreds of millions the formula asks for.
TEST_F(RunawayFormulas, LongLoopsDoNotMakeCompilingLong) {
  in.SimplifyAfterCompile = 1;
  static const char* const kTexts[] = {
      "ITER(1E8,SIN(X))",
      "ITER(2147483647,SIN(X))",
      "SUM(SIN(K*X),K,1,100000000)",
      "PROD(1+X/K,K,1,100000000)",
      "SUM(ITER(100000,X+K),K,1,100000)",
      "DERX(1,ITER(2147483647,SIN(X)))",
      "INTX(SUM(K*X,K,1,1000000),0,1,32767)",
      "DERX(1,SUM(SIN(K*X),K,1,100000000))*2",
      "ITER(314747,3IN46S7(X))",  // a few million nodes to evaluate
  };
  // Two budgets (the search and the refresh), and one for the expression
  // of a DER, each checked every kStepsBetweenChecks units.
  const long long bound = 3 * (kSimplifyWorkBudget / Interpreter::kStepsBetweenChecks + 2);
  for (const char* text : kTexts) {
    const long long before = in.LongLoopChecks;
    EXPECT_EQ(CompileCode(text), 0) << text;
    EXPECT_LE(in.LongLoopChecks - before, bound) << text;
    EXPECT_EQ(window.polls, 0) << "a compilation polls no key: " << text;
    EXPECT_LT(in.WorkBudget, 0) << "the budget is the simplifier's alone";
  }
}

// Past the budget the tree is kept as it was: its value is the same.
TEST_F(RunawayFormulas, PastTheWorkBudgetTheTreeStaysUnsimplified) {
  in.SimplifyAfterCompile = 1;
  struct Case {
    const char* text;
    long double x;
    long double value;
    const char* shape;  // of the root
  };
  static const Case kCases[] = {
      // 2 * 3 stays a product when the loop takes more than the budget.
      {"SUM(K*X*X,K,1,1000000)+2*3", 1.0L, 500000500000.0L + 6, "(+ (SUM (220 (* (* K X) X) K) (221 1 1000000)) (* 2 3))"},
      {"SUM(K*X*X,K,1,100)+2*3", 1.0L, 5050.0L + 6, "(+ (SUM (220 (* (* K X) X) K) (221 1 100)) 6)"},
  };
  for (const Case& c : kCases) {
    TreePtr tree = Compile(c.text);
    ASSERT_TRUE(tree) << c.text;
    ExprNode* sum = tree->child[0];
    for (ExprNode* n = sum; n; n = n->child[0]) n->param = 0;  // branch indices of the trials
    EXPECT_EQ(TreeText(tree.get()), c.shape) << c.text;
    SetX(c.x);
    Complex v;
    ASSERT_TRUE(Eval(tree.get(), &v)) << c.text;
    EXPECT_EQ(v.re, c.value) << c.text;
  }
}

// While plotting, long loops poll the stop key every few thousand steps as
// integrals do, and skip the poll while polling is suppressed.
TEST_F(RunawayFormulas, TheStopKeyStopsLongLoops) {
  static const char* const kLong[] = {
      "ITER(100000000,SIN(X))",
      "ITER(2147483647,X+1)",
      "SUM(SIN(K*X),K,1,100000000)",
      "PROD(1+X/K,K,1,100000000)",
      "SUM(ITER(1000,X+K),K,1,1000000)",
      "DERX(1,ITER(100000000,SIN(X)))",
      "1+IFPOS(X|ITER(100000000,SIN(X)),2)",
  };
  for (const char* text : kLong) {
    TreePtr tree = Compile(text);
    ASSERT_TRUE(tree) << text;
    window.polls = 0;
    window.stopAtPoll = 3;
    SetX(0.5L);
    EXPECT_FALSE(Eval(tree.get())) << text;
    EXPECT_EQ(window.polls, 3) << text;
    EXPECT_EQ(in.GetVariable(kX), 0.5L) << "ITER puts X back: " << text;
  }

  // 20000 steps: four or five polls (the count runs on across loops), none
  // while polling is suppressed; other keys do not stop.
  struct Case {
    const char* text;
    long double value;
  };
  static const Case kShort[] = {
      {"ITER(20001,X+1)", 20001.5L},
      {"SUM(X,K,1,20000)", 10000.0L},
      {"PROD(1,K,1,20000)", 1.0L},
  };
  for (bool suppressed : {false, true}) {
    for (const Case& c : kShort) {
      TreePtr tree = Compile(c.text);
      ASSERT_TRUE(tree) << c.text;
      window.polls = 0;
      window.stopAtPoll = 1;
      window.stopKey = 'Q';
      window.suppressed = suppressed;
      SetX(0.5L);
      Complex v;
      ASSERT_TRUE(Eval(tree.get(), &v)) << c.text;
      EXPECT_EQ(v.re, c.value) << c.text;
      if (suppressed) {
        EXPECT_EQ(window.polls, 0) << c.text;
      } else {
        EXPECT_GE(window.polls, 4) << c.text;
        EXPECT_LE(window.polls, 5) << c.text;
      }
    }
  }
}

// An allocation that fails anywhere in a compilation gives "pouca
// memória" (3) with nothing handed over and nothing left allocated; the
// interpreter compiles normally afterwards.
TEST_F(RunawayFormulas, AllocationFailuresAnywhereGiveErrorThree) {
  AppendUserFunction(in, "F", "X^2+SIN(X)", 1);
  AppendUserFunction(in, "G", "X*Y-Y", 2);
  in.SimplifyAfterCompile = 1;
  static const char* const kTexts[] = {
      "DERX(2,F(X)*G(X,2)+X!)",
      "LOG(2,X)+ARCSEC(X)-X^3/SIN(X)",
      "JOINX(X+1|0,1-X^2|2,-1)+IFPOS(X|1,2)",
      "INTT(T*X,0,X)+SUM(K^2,K,1,10)+DERX(1,PROD(X+K,K,1,3))",
      "DERX(1,INTT(X*T,0,X^2))+DERX(3,MAX(X,X^2)*COS(X))",
      "CHI(0,1,X)*ITER(3,X^2)+ABS(3,X)",
  };
  for (const char* text : kTexts) {
    int failures = 0;
    for (long long n = 0;; ++n) {
      int e;
      {
        NodeAllocationLimit limit(n);
        e = CompileCode(text);
      }
      if (e == 0) break;
      ASSERT_EQ(e, CompileError::OutOfMemory) << text << ", node " << n;
      ++failures;
      ASSERT_LT(n, 100000) << text;
    }
    EXPECT_GT(failures, 10) << text;
    EXPECT_TRUE(in.VariableSaves.empty()) << text;
    EXPECT_LT(in.WorkBudget, 0) << text;
  }
#ifdef KV_HAVE_LEAK_CHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "nodes left after a failed compilation";
#endif
  EXPECT_EQ(CompileCode("F(2)+G(3,4)"), 0);
}

}  // namespace
