#include "interp/root_search.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/interpreter.h"
#include "interp/tests/eval_fixture.h"
#include "shell/constants.h"

namespace {

class RootSearchTest : public EvalTest {
 public:
  int Bisect(const char* text, long double a, long double b, long double* root) {
    TreePtr tree = Compile(text);
    in.VariableTable[kX] = Complex(7, 3);
    const int code = BisectRoot(in, tree.get(), kX, a, b, root);
    // The real part is put back and the imaginary part cleared, on every path.
    EXPECT_EQ(in.VariableTable[kX], Complex(7, 0)) << text;
    return code;
  }
};

TEST_F(RootSearchTest, ResultCodes) {
  constexpr long double kNotWritten = -99;
  struct Row {
    const char* text;
    long double a, b;
    int code;
    long double root;  // kNotWritten: root untouched; NAN: not checked
  };
  static const Row kRows[] = {
      {"X^2-2", 0, 2, RootResult::Found, std::sqrt(2.0L)},
      {"X", 0, 1, RootResult::Found, 0},       // a root at an end, at once
      {"X-1", 0, 1, RootResult::Found, 1},
      {"X^2+1", -1, 1, RootResult::NoSignChange, kNotWritten},
      {"1/X", -1, 2, RootResult::NotARoot, NAN},  // the bracket closes on the pole
      {"FLOOR(X)+0.5", -1, 2, RootResult::NotARoot, NAN},
      {"LN(X)", -1, 2, RootResult::EvaluationFailed, kNotWritten},
      {"LN(X)", -1, 1, RootResult::Found, 1},  // a root at an end wins over a failure
      {"SQRT(X-0.7)-0.5", 0.5, 2, RootResult::EvaluationFailed, kNotWritten},
      {"X^3", -1, 2, RootResult::Found, 0},
  };
  in.RootTolerance = 1e-10L;
  for (const Row& r : kRows) {
    long double root = kNotWritten;
    EXPECT_EQ(Bisect(r.text, r.a, r.b, &root), r.code) << r.text;
    if (!std::isnan(r.root)) {
      EXPECT_NEAR(static_cast<double>(root), static_cast<double>(r.root), 1e-10) << r.text;
    }
  }
}

TEST_F(RootSearchTest, MidpointFailureReportsItsMidpoint) {
  // Defined at both ends, not at the first midpoint 0.
  long double root = 5;
  EXPECT_EQ(Bisect("X+1/(X*X)*0", -1, 1, &root), RootResult::EvaluationFailed);
  EXPECT_EQ(root, 0.0L);
}

// Each evaluation of the tree polls the key once (through the one-panel
// integral), so the poll count is the number of evaluations.
TEST_F(RootSearchTest, ZeroToleranceStopsAfter101Rounds) {
  in.RootTolerance = 0;
  window.polls = 0;
  long double root = 0;
  EXPECT_EQ(Bisect("X^2-2+0*INTT(T,0,1,1)", 0, 2, &root), RootResult::Found);
  EXPECT_EQ(window.polls, 2 + 101);
  EXPECT_NEAR(static_cast<double>(root), std::sqrt(2.0), 1e-15);

  // The default tolerance stops after 8 rounds (2 / 2^8 < 0.01), where the
  // residual is still above 1e-5: a coarse bracket reads as a jump.
  in.RootTolerance = 0.01L;
  window.polls = 0;
  EXPECT_EQ(Bisect("X^2-2+0*INTT(T,0,1,1)", 0, 2, &root), RootResult::NotARoot);
  EXPECT_EQ(window.polls, 2 + 8);
  EXPECT_NEAR(static_cast<double>(root), std::sqrt(2.0), 0.01);
}

TEST_F(RootSearchTest, ScanStoresEveryRootItBrackets) {
  TreePtr f = Compile("SIN(X)");
  TreePtr g = Compile("0");
  long double roots[10] = {};
  int count = 10;
  SetX(0.5);
  ASSERT_TRUE(ScanForRoots(in, f.get(), g.get(), -5, 5, roots, &count, 10, kX));
  // The division point 0 is a root of both neighbouring pieces.
  ASSERT_EQ(count, 4);
  EXPECT_NEAR(static_cast<double>(roots[0]), -PiD, 1e-15);
  EXPECT_EQ(roots[1], 0.0L);
  EXPECT_EQ(roots[2], 0.0L);
  EXPECT_NEAR(static_cast<double>(roots[3]), PiD, 1e-15);
  EXPECT_EQ(in.GetVariable(kX), 0.5L);
  EXPECT_EQ(in.RootTolerance, 10 * 1e-16L);
  // f and g are not changed.
  EXPECT_EQ(f->code, NodeCode::Sin);
  EXPECT_EQ(g->value.re, 0.0L);

  int one = 1;
  ASSERT_TRUE(ScanForRoots(in, f.get(), g.get(), -5, 5, roots, &one, 10, kX));
  EXPECT_EQ(one, 1);
  EXPECT_NEAR(static_cast<double>(roots[0]), -PiD, 1e-15);
}

TEST_F(RootSearchTest, ScanOfTwoCurves) {
  TreePtr f = Compile("X^2");
  TreePtr g = Compile("X+2");
  long double roots[4] = {};
  int count = 4;
  ASSERT_TRUE(ScanForRoots(in, f.get(), g.get(), -3, 3.5, roots, &count, 5, kX));
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(static_cast<double>(roots[0]), -1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(roots[1]), 2.0, 1e-15);

  TreePtr h = Compile("X^2+1");
  count = 4;
  EXPECT_FALSE(ScanForRoots(in, h.get(), g.get(), 5, 6, roots, &count, 3, kX));
  EXPECT_EQ(count, 0);
}

}  // namespace
