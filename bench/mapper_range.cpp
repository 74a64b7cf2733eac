// The mapper's range window under e^z with the default grid: the whole
// item layer of a 1000 x 800 range (both grid families through the map),
// and the fit of the range view to the image of a 200 x 200 grid. Goals:
// 20 ms for the layer, 15 ms for the fit.
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/mapper_bench_pair.h"
#include "platform/dc.h"

namespace {

using Pair = MapperBenchPair;

void BM_RangeLayerUnderExp(benchmark::State& state) {
  Pair p(1000, 800);
  for (auto _ : state) {
    p.range->InvalidateLayers(kItemLayer);
    TClientDC dc(*p.range);
    p.range->PaintLayers(dc);
  }
}
BENCHMARK(BM_RangeLayerUnderExp)->Unit(benchmark::kMillisecond);

void BM_FitOfA200By200Grid(benchmark::State& state) {
  Pair p(501, 401);
  p.domain->Item(0).familySteps = 200;
  p.domain->Item(1).familySteps = 200;
  for (auto _ : state) p.range->FitRangeToImage();
}
BENCHMARK(BM_FitOfA200By200Grid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
