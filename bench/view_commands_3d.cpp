// One Right turn of the painted 36 x 36 explicit example with axes and box
// in a 1000 x 800 window: the camera change and the repaint it makes at
// once (goal 15 ms).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/surface_bench_scene.h"

namespace {

constexpr long double kPi = 3.14159265358979323846L;

void BM_TurnRightRepaint(benchmark::State& state) {
  SurfaceScene s;
  s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, -3.14158265358979L, kPi, -3.14158265358979L, kPi, 36,
        36);
  s.win->AxesShown = 1;
  s.win->Camera.boxShown = 1;
  s.win->AutoBox3D();
  s.Fit();
  for (auto _ : state) s.win->CmTurnRight();
}
BENCHMARK(BM_TurnRightRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
