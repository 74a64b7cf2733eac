// A complex series of 20,000 terms drawn by the mapper's range window under
// e^z: the item layer of a 1000 x 800 range holding the series alone (the
// grid hidden). Goal: 15 ms.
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

int16_t AddCompiled(TDom2Win& domain, uint16_t kind, const char* s0, const char* s1 = "") {
  domain.AddItem(kind, 0, 1, s0, s1);
  const int16_t n = domain.Inv->LastUsedIndex;
  domain.Interp.ComplexArithmetic = 1;
  CompileItem(domain, n);
  domain.Interp.ComplexArithmetic = 0;
  return n;
}

void BM_SeriesOf20000TermsUnderExp(benchmark::State& state) {
  auto domain = std::make_unique<TDom2Win>(nullptr, "bench.maz", 1);
  auto* range = new TRan2Win(nullptr, "bench", 1, domain.get());
  domain->rangeWindow = range;
  range->LinkToDomain(domain.get());
  domain->ReadDefaultsFlag = false;
  range->ReadDefaultsFlag = false;
  domain->WriteDefaultsFlag = false;
  domain->Create();
  range->Create();
  testhooks::SetClientSize(range, 1000, 800);
  const int16_t map = AddCompiled(*domain, ItemKind::ComplexMap, "exp(z)");
  const int16_t list[1] = {map};
  domain->SelectItems(0, list);
  const int16_t series = AddCompiled(*domain, ItemKind::Series, "n", "cis(2pi*n/17)");
  PlotItem& it = domain->Item(series);
  it.gridU = 1;
  it.gridV = 20000;
  it.flag60 = 1;
  domain->Item(0).visible = 0;
  domain->Item(1).visible = 0;
  range->firstDraw = 0;
  range->SetViewCentre({0, 0}, 12);
  for (auto _ : state) {
    range->InvalidateLayers(kItemLayer);
    TClientDC dc(*range);
    range->PaintLayers(dc);
  }
  domain->Modified = 0;
  domain->Destroy();
  testhooks::ProcessMessages();
}
BENCHMARK(BM_SeriesOf20000TermsUnderExp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
