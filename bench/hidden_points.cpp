// Hidden-point tests: 10,000 points against the explicit example, the
// implicit sphere and the cylindrical example (goal 20 ms each), and 150
// against the 36 x 36 parametric sphere with its facets (goal 30 ms).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/surface_bench_scene.h"
#include "platform/dc.h"

namespace {

// Times s.win->PointHiddenBySurfaces on one surface kind per benchmark. Each builds a
// SurfaceScene, adds its surface, makes any further settings and hands over to Run, which fits the
// view, switches hidden tests on and tests the same sequence of points in each iteration. Setup
// stays outside the timed loop.
constexpr long double kPi = 3.14159265358979323846L;

// The points are a repeatable lattice: a advances with k, b after each 100 points, and the third
// coordinate cycles through 97 heights from -0.2 to 0.184. For k = 250, a = 0, b = -1.44 and the
// height is -0.2 + 0.004 * 56 = 0.024. With n = 150, b takes just the values -1.5 and -1.47.
void Run(benchmark::State& state, SurfaceScene& s, int n) {
  s.Fit();
  s.win->Camera.hiddenTests = 1;
  s.win->Camera.rayStep = 0.01L;
  for (auto _ : state) {
    int hidden = 0;
    for (int k = 0; k < n; ++k) {
      const long double a = -1.5L + 3.0L * (k % 100) / 100, b = -1.5L + 3.0L * (k / 100 % 100) / 100;
      hidden += s.win->PointHiddenBySurfaces({a, b, -0.2L + 0.004L * (k % 97)});
    }
    benchmark::DoNotOptimize(hidden);
  }
}

void BM_ExplicitExample(benchmark::State& state) {
  SurfaceScene s;
  // The lower bound is not exactly -kPi, so the midpoint of each range is about 0.000005 instead
  // of 0, where the formula would be 0/0.
  s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, -3.14158265358979L, kPi, -3.14158265358979L, kPi, 36,
        36);
  Run(state, s, 10000);
}
BENCHMARK(BM_ExplicitExample)->Unit(benchmark::kMillisecond);

void BM_ImplicitSphere(benchmark::State& state) {
  SurfaceScene s;
  const int i = s.Add(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-4"}}, 0, 1, 0, 1, 36, 36);
  // The sphere has radius 2, so this box encloses it with a margin of 0.2 on each side.
  s.win->Item(i).boxMin = {-2.2L, -2.2L, -2.2L};
  s.win->Item(i).boxMax = {2.2L, 2.2L, 2.2L};
  Run(state, s, 10000);
}
BENCHMARK(BM_ImplicitSphere)->Unit(benchmark::kMillisecond);

void BM_CylindricalExample(benchmark::State& state) {
  SurfaceScene s;
  s.Add(ItemKind::CylindricalSurface, {{2, "rrrcos(3t)/(1+rrrr)"}}, 0, 1.2L, 0, 2 * kPi, 36, 70);
  Run(state, s, 10000);
}
BENCHMARK(BM_CylindricalExample)->Unit(benchmark::kMillisecond);

void BM_ParametricSphere(benchmark::State& state) {
  SurfaceScene s;
  s.Add(ItemKind::ParametricSurface, {{0, "sin(u)cos(t)"}, {1, "sin(u)sin(t)"}, {2, "cos(u)"}}, 0, 2 * kPi, 0, kPi, 36,
        36);
  s.Fit();
  TBitmap page(SurfaceScene::kWidth, SurfaceScene::kHeight);
  TMemoryDC dc(page);
  // One painting before the timed loop, so its cost is not part of the point tests.
  s.win->PaintSurfaces(dc);
  s.win->Camera.hideParametric = 1;
  Run(state, s, 150);
}
BENCHMARK(BM_ParametricSphere)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
