// Branch indices of the real trigonometric functions as a plot samples them
// across poles; values are in the oracle table.
#include "interp/fn_trig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/interpreter.h"
#include "shell/constants.h"

namespace {

using TrigFn = bool (*)(const Interpreter&, Complex, Complex*, int32_t*);

// Samples f from a to b and counts how often the branch index changes.
int BranchChanges(TrigFn f, long double a, long double b, int steps, const Interpreter& st) {
  int32_t previous = 0, branch = 0;
  int changes = 0;
  for (int i = 0; i <= steps; ++i) {
    Complex w;
    if (!f(st, Complex(a + (b - a) * i / steps), &w, &branch)) continue;
    if (i > 0 && branch != previous) ++changes;
    previous = branch;
  }
  return changes;
}

TEST(TrigBranches, RealModeReportsEveryPoleCrossedAndNothingElse) {
  Interpreter st;
  // (-3, 3) holds the poles -pi/2, pi/2 of TAN and SEC and 0 of CSC and COT,
  // -pi and pi lie outside.
  EXPECT_EQ(BranchChanges(ComplexTan, -3, 3, 601, st), 2);
  EXPECT_EQ(BranchChanges(ComplexSec, -3, 3, 601, st), 2);
  EXPECT_EQ(BranchChanges(ComplexCsc, -3, 3, 601, st), 1);
  EXPECT_EQ(BranchChanges(ComplexCot, -3, 3, 601, st), 1);
  EXPECT_EQ(BranchChanges(ComplexCot, 0.1, 6.2, 601, st), 1) << "pi";
}

TEST(TrigBranches, ComplexModeNeverWritesTheIndex) {
  Interpreter st;
  st.ComplexArithmetic = 1;
  for (TrigFn f : {ComplexTan, ComplexSec, ComplexCsc, ComplexCot}) {
    int32_t branch = 5;
    Complex w;
    EXPECT_TRUE(f(st, Complex(-2, 0.5), &w, &branch));
    EXPECT_EQ(branch, 5);
  }
}

TEST(TrigBranches, RealModeIgnoresTheImaginaryPart) {
  Interpreter st;
  Complex w(9, 9);
  int32_t branch = 0;
  EXPECT_TRUE(ComplexTan(st, Complex(1, 100), &w, &branch));
  EXPECT_EQ(w.im, 0.0L);
  EXPECT_NEAR(static_cast<double>(w.re), 1.5574077246549023, 1e-15);
}

}  // namespace
