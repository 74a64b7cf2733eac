// The surface painter into a 1000 x 800 bitmap: the 36 x 36 explicit
// example shaded (goal 10 ms), and 100 x 100 facets as two 100 x 50 halves
// (goal 60 ms).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/surface_bench_scene.h"
#include "platform/dc.h"

namespace {

constexpr long double kPi = 3.14159265358979323846L;

void BM_ExplicitExample(benchmark::State& state) {
  SurfaceScene s;
  s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, -3.14158265358979L, kPi, -3.14158265358979L, kPi, 36,
        36);
  // Fit comes after Add so that the surface already exists when the view is fitted; all of this
  // setup stays outside the timed loop.
  s.Fit();
  TBitmap page(SurfaceScene::kWidth, SurfaceScene::kHeight);
  TMemoryDC dc(page);
  for (auto _ : state) benchmark::DoNotOptimize(s.win->PaintSurfaces(dc));
}
BENCHMARK(BM_ExplicitExample)->Unit(benchmark::kMillisecond);

void BM_TenThousandFacets(benchmark::State& state) {
  SurfaceScene s;
  // The second interval is cut at 0: this half runs from about -pi to 0 and the next from 0 to pi.
  // With 100 x 50 facets each, the two make 2 * 5000 = 10000.
  s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, -3.14158265358979L, kPi, -3.14158265358979L, 0, 100,
        50);
  s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, -3.14158265358979L, kPi, 0, kPi, 100, 50);
  s.Fit();
  TBitmap page(SurfaceScene::kWidth, SurfaceScene::kHeight);
  TMemoryDC dc(page);
  // Each pass paints over the picture of the one before, since the bitmap is made once and not
  // cleared here.
  for (auto _ : state) benchmark::DoNotOptimize(s.win->PaintSurfaces(dc));
}
BENCHMARK(BM_TenThousandFacets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
