// The double integral and the surface area of the explicit example over its
// square with 100 x 100 divisions, as the dialog computes them (goals 25 ms
// and 80 ms).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/programs_in_use.h"
#include "bench/surface_bench_scene.h"
#include "services/integration.h"

namespace {

// Times SimpsonDouble and SurfaceAreaIntegral on the same formula and square. Scene and formula
// are set up before the timed loop, and each benchmark runs with arguments 0 and 1, which
// ProgramsInUse receives through the state. An undefined result is reported as an error after the
// loop.
constexpr long double kPi = 3.14159265358979323846L;
// Deliberately not -kPi: a symmetric square would put a grid node on the origin, where the formula
// is 0/0. The bound is 0.00001 short, so the middle node lies at 0.000005 and xx+yy is 5e-11
// there.
constexpr long double kLow = -3.14158265358979L;

void BM_ExampleDoubleIntegral(benchmark::State& state) {
  const ProgramsInUse programs(state);
  SurfaceScene s;
  const int i = s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, kLow, kPi, kLow, kPi, 36, 36);
  ExprNode* tree = s.win->Item(i).tree[2];
  long double out = 0;
  bool defined = false;
  for (auto _ : state) {
    SimpsonDouble(*s.win, tree, kVariableX, kVariableY, 100, 100, kLow, kPi, kLow, kPi, &out, &defined);
    benchmark::DoNotOptimize(out);
  }
  if (!defined) state.SkipWithError("undefined");
}
BENCHMARK(BM_ExampleDoubleIntegral)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExampleSurfaceArea(benchmark::State& state) {
  const ProgramsInUse programs(state);
  SurfaceScene s;
  const int i = s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, kLow, kPi, kLow, kPi, 36, 36);
  long double out = 0;
  bool defined = false;
  for (auto _ : state) {
    SurfaceAreaIntegral(*s.win, i, 100, 100, kLow, kPi, kLow, kPi, &out, &defined);
    benchmark::DoNotOptimize(out);
  }
  if (!defined) state.SkipWithError("undefined");
}
BENCHMARK(BM_ExampleSurfaceArea)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
