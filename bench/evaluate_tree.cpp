// EvaluateTree on formulas of growing size: sums of products and quotients
// of X and parameters, nested 1, 4 and 16 deep, in real and complex
// arithmetic. Reported per node, so sizes compare directly.
#include <benchmark/benchmark.h>

#include <string>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"

namespace {

std::string NestedFormula(int depth) {
  std::string f = "X";
  for (int k = 0; k < depth; ++k) f = "(A*" + f + "+X/B)*C+X/(D+X*X)";
  return f;
}

int CountNodes(const ExprNode* n) {
  if (!n) return 0;
  int count = 1;
  for (const ExprNode* c : n->child) count += CountNodes(c);
  return count;
}

void BM_EvaluateTree(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const bool complex = state.range(1) != 0;
  Interpreter in;
  in.Setup();
  if (in.CompileExpression(NestedFormula(depth).c_str()) != 0) {
    state.SkipWithError("formula does not compile");
    return;
  }
  TreePtr tree(in.TakeCompiledTree());
  in.ComplexArithmetic = complex ? 1 : 0;
  in.SetVariable('A' - '@', 0.5L);
  in.SetVariable('B' - '@', 3.0L);
  in.SetVariable('C' - '@', 0.75L);
  in.SetVariable('D' - '@', 2.0L);
  long double x = 0.1L;
  for (auto _ : state) {
    in.VariableTable['X' - '@'] = Complex(x, complex ? 0.25L : 0.0L);
    benchmark::DoNotOptimize(EvaluateTree(in, tree.get()));
    benchmark::DoNotOptimize(tree->value);
    x += 1e-4L;
    if (x > 1.0L) x = 0.1L;
  }
  const int nodes = CountNodes(tree.get());
  state.counters["nodes"] = nodes;
  state.counters["per_node"] =
      benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(complex ? "complex" : "real");
}

BENCHMARK(BM_EvaluateTree)->ArgNames({"depth", "complex"})->ArgsProduct({{1, 4, 16}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
