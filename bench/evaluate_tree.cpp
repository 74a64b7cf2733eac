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

int NodeCount(const ExprNode* n) {
  if (!n) return 0;
  int count = 1;
  for (const ExprNode* c : n->child) count += NodeCount(c);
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
  const int nodes = NodeCount(tree.get());
  state.counters["nodes"] = nodes;
  state.counters["per_node"] =
      benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(complex ? "complex" : "real");
}

BENCHMARK(BM_EvaluateTree)->ArgNames({"depth", "complex"})->ArgsProduct({{1, 4, 16}, {0, 1}});

// The long loops count their steps for the key poll: reported per step of
// SUM, PROD and ITER over small bodies, where that count weighs most.
void BM_LoopStep(benchmark::State& state) {
  static const char* const kLoops[] = {"SUM(K*X,K,1,1000)", "PROD(1+X/K,K,1,1000)", "ITER(1000,X*0.999+0.001)"};
  const char* text = kLoops[state.range(0)];
  Interpreter in;
  in.Setup();
  if (in.CompileExpression(text) != 0) {
    state.SkipWithError("formula does not compile");
    return;
  }
  TreePtr tree(in.TakeCompiledTree());
  long double x = 0.1L;
  for (auto _ : state) {
    in.VariableTable['X' - '@'] = Complex(x);
    benchmark::DoNotOptimize(EvaluateTree(in, tree.get()));
    benchmark::DoNotOptimize(tree->value);
    x += 1e-4L;
    if (x > 1.0L) x = 0.1L;
  }
  state.counters["per_step"] =
      benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(text);
}

BENCHMARK(BM_LoopStep)->ArgName("loop")->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
