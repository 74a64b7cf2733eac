// The mapper's range window under e^z with the default grid: the whole
// item layer of a 1000 x 800 range (both grid families through the map),
// and the fit of the range view to the image of a 200 x 200 grid. Goals:
// 20 ms for the layer, 15 ms for the fit.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/desktop_bench_main.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "win2d/mapper_win.h"

namespace {

struct Pair {
  std::unique_ptr<TDom2Win> domain;
  TRan2Win* range = nullptr;

  explicit Pair(int width, int height) {
    domain = std::make_unique<TDom2Win>(nullptr, "bench.maz", 1);
    range = new TRan2Win(nullptr, "bench", 1, domain.get());
    domain->rangeWindow = range;
    range->LinkToDomain(domain.get());
    domain->ReadDefaultsFlag = false;
    range->ReadDefaultsFlag = false;
    domain->WriteDefaultsFlag = false;
    domain->Create();
    range->Create();
    testhooks::SetClientSize(range, width, height);
    range->UpdateView();
    // The map e^z, chosen as the inventory dialog would.
    domain->AddItem(ItemKind::ComplexMap, 0, 1, "exp(z)");
    const int16_t n = domain->Inv->LastUsedIndex;
    domain->Interp.ComplexArithmetic = 1;
    CompileItem(*domain, n);
    domain->Interp.ComplexArithmetic = 0;
    const int16_t list[1] = {n};
    domain->SelectItems(0, list);
    range->firstDraw = 0;
  }
  ~Pair() {
    domain->Modified = 0;
    domain->Destroy();
    testhooks::ProcessMessages();
  }
};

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
