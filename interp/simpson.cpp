#include "interp/simpson.h"

#include <cmath>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/interpreter_host.h"
#include "shell/helpers.h"

namespace {

constexpr int32_t kMaxPanels = 32767;

// Not in the simplifier's trial evaluations: their work budget bounds them.
bool UserStopped(Interpreter& in) {
  InterpreterHost* host = in.Host;
  return in.WorkBudget < 0 && host && !host->KeyPollingSuppressed() && host->PollKey() == kStopKey;
}

}  // namespace

bool SimpsonIntegral(Interpreter& in, ExprNode* tree, int variable, long double a, long double b, int32_t density,
                     long double* out) {
  int32_t n = RoundToInt(std::fabs(b - a) * density);
  if (n < 1) n = 1;
  if (n > kMaxPanels) n = kMaxPanels;
  const long double h = (b - a) / n;
  const long double halfStep = 0.5L * h;

  long double f0 = 0.0L, fm = 0.0L, f1 = 0.0L;
  bool ok = EvaluateValueAt(in, tree, variable, a, &f0);
  bool goOn = true;
  long double sum = 0.0L;
  long double x = a;
  // Trial evaluations count the work of every panel; while plotting the
  // key poll after each panel is the only check.
  const long long work = in.WorkBudget < 0 ? 0 : 2 * CountNodes(tree) + 1;
  for (int32_t i = 1; i <= n && ok && goOn; ++i) {
    if (work > 0 && !in.LongLoopStep(work)) {
      ok = false;
      break;
    }
    // Abscissae are accumulated; only the last right end is b itself.
    const long double right = i == n ? b : x + h;
    ok = EvaluateValueAt(in, tree, variable, x + halfStep, &fm);
    if (ok) ok = EvaluateValueAt(in, tree, variable, right, &f1);
    if (ok) sum += f0 + 4.0L * fm + f1;
    x = right;
    f0 = f1;
    if (UserStopped(in)) goOn = false;
  }
  *out = sum * h * (1.0L / 6.0L);
  return ok && goOn;
}
