// The 3D window's re-evaluation after a parameter step: five 36 x 36
// surfaces of the parameter A, their ranges and meshes (goal: 3 ms).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/surface_bench_scene.h"

namespace {

void BM_ReevaluateFiveSurfaces(benchmark::State& state) {
  SurfaceScene s;
  const char* formulas[] = {"A(xx+yy)", "A*x*y", "sin(A*x)*y", "xx-A*yy", "A+x-y"};
  for (const char* f : formulas) s.Add(ItemKind::ExplicitSurface, {{2, f}}, -1, 1, -1, 1, 36, 36);
  long double a = 1;
  for (auto _ : state) {
    a = a == 1 ? 2 : 1;
    s.win->Interp.SetVariable(1, a);
    s.win->ReevaluateAllRanges();
  }
}
BENCHMARK(BM_ReevaluateFiveSurfaces)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
