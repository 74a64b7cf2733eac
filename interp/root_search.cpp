/*
 * Finds roots by halving an interval over which the tree's real part changes sign. The scanner
 * forms the difference of two formulas, sets RootTolerance, then hands equal pieces of the
 * interval to the bisection one by one. The variable table entry holds the trial abscissae while a
 * search runs.
 */
#include "interp/root_search.h"

#include <cmath>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"

namespace {

constexpr long double kExactZero = 1e-16L;
constexpr long double kRootResidual = 1e-5L;  // larger at the closed bracket: a jump
constexpr int kMaxRounds = 101;

}  // namespace

int BisectRoot(Interpreter& in, ExprNode* tree, int16_t var, long double a, long double b, long double* root) {
  if (!tree || var < 0 || var >= kVariableCount) return RootResult::EvaluationFailed;
  const long double saved = in.GetVariable(var);
  const auto finish = [&](int code) {
    in.SetVariable(var, saved);
    return code;
  };

  bool failed = false, found = false;
  long double fa = 0.0L, fb = 0.0L;
  bool aPositive = false, bPositive = false;
  if (!EvaluateValueAt(in, tree, var, a, &fa)) {
    failed = true;
  } else {
    if (std::fabs(fa) < kExactZero) {
      *root = a;
      found = true;
    }
    aPositive = fa > 0.0L;
  }
  if (!EvaluateValueAt(in, tree, var, b, &fb)) {
    failed = true;
  } else {
    if (std::fabs(fb) < kExactZero) {
      *root = b;
      found = true;
    }
    bPositive = fb > 0.0L;
  }
  // When both ends vanish, *root holds b, which was written last.
  if (found) return finish(RootResult::Found);
  if (failed) return finish(RootResult::EvaluationFailed);
  if (aPositive == bPositive) return finish(RootResult::NoSignChange);

  long double fm = 0.0L;
  for (int round = 1;; ++round) {
    const long double m = (a + b) * 0.5L;
    *root = m;
    if (!EvaluateValueAt(in, tree, var, m, &fm)) return finish(RootResult::EvaluationFailed);
    // Replacing the end whose sign the midpoint shares keeps the change inside the bracket. For
    // 1/x on [-1, 2], 0.5 replaces b, then -0.25 replaces a; the values grow towards the pole and
    // the residual test rejects it.
    if ((fm > 0.0L) == aPositive)
      a = m;
    else
      b = m;
    // The round cap ends the loop where rounding keeps the bracket from getting narrower than the
    // tolerance.
    if (b - a < in.RootTolerance || round == kMaxRounds) break;
  }
  // A residual that is not a number is no root either.
  return finish(std::fabs(fm) <= kRootResidual ? RootResult::Found : RootResult::NotARoot);
}

bool ScanForRoots(Interpreter& in, const ExprNode* f, const ExprNode* g, long double a, long double b,
                  long double roots[], int* count, int n, int16_t var) {
  in.RootTolerance = (b - a) * 1e-16L;
  TreePtr difference(NewNode(NodeCode::Minus, CopyTree(f), CopyTree(g)));
  // Read before the reset below, since *count carries the capacity in and the result out.
  const int capacity = *count;
  *count = 0;
  if (n < 1) return false;
  const long double step = (b - a) / n;
  long double x = a;
  for (int j = 1; j <= n && *count < capacity; ++j) {
    const long double lo = x;
    x += step;  // division points accumulated, as the tools expect
    long double r = 0.0L;
    if (BisectRoot(in, difference.get(), var, lo, x, &r) == RootResult::Found) roots[(*count)++] = r;
  }
  return *count > 0;
}
