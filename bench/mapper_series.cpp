// A complex series of 20,000 terms drawn by the mapper's range window under
// e^z: the item layer of a 1000 x 800 range holding the series alone (the
// grid hidden). Goal: 15 ms.
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/mapper_bench_pair.h"
#include "platform/dc.h"

namespace {

void BM_SeriesOf20000TermsUnderExp(benchmark::State& state) {
  MapperBenchPair p(1000, 800);
  TDom2Win& domain = *p.domain;
  domain.AddItem(ItemKind::Series, 0, 1, "n", "cis(2pi*n/17)");
  const int16_t series = domain.Inv->LastUsedIndex;
  domain.Interp.ComplexArithmetic = 1;
  CompileItem(domain, series);
  domain.Interp.ComplexArithmetic = 0;
  PlotItem& it = domain.Item(series);
  it.gridU = 1;
  it.gridV = 20000;
  it.flag60 = 1;
  domain.Item(0).visible = 0;
  domain.Item(1).visible = 0;
  p.range->SetViewCentre({0, 0}, 12);
  for (auto _ : state) {
    p.range->InvalidateLayers(kItemLayer);
    TClientDC dc(*p.range);
    p.range->PaintLayers(dc);
  }
}
BENCHMARK(BM_SeriesOf20000TermsUnderExp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
