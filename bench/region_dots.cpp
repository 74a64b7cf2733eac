// Dotting one implicit-inequality region into a 1000 x 800 item layer: the
// part of the disc x^2 + y^2 < 9 below y = sin x, both inequalities tested
// at every point of the 3-pixel lattice. Goal: 20 ms per fill.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/bench_plot_win.h"
#include "bench/desktop_bench_main.h"
#include "interp/number_lists.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/region_records.h"
#include "win2d/item_layer.h"

namespace {

constexpr int kWidth = 1000, kHeight = 800;

struct Scene {
  std::unique_ptr<BenchWin> win;
  std::unique_ptr<TBitmap> layer;
  RegionRecord region;

  Scene() : win(std::make_unique<BenchWin>()) {
    win->Create();
    testhooks::SetClientSize(win.get(), kWidth, kHeight);
    win->UpdateView();
    win->SetViewExtents(0, 0, 5, 4, true);
    layer = std::make_unique<TBitmap>(kWidth, kHeight);
    const char* formulas[] = {"X^2+Y^2-9", "Y-SIN(X)"};
    for (const char* f : formulas) {
      const int i = ++win->Inv->LastUsedIndex;
      PlotItem& it = win->Item(i);
      InitPlotItem(&it, ItemKind::Implicit, static_cast<int16_t>(i), 0);
      std::snprintf(it.text[2], kItemTextSize, "%s", f);
      CompileItem(*win, i);
    }
    InitRegionRecord(&region, 2);
    for (int k = 0; k < 2; ++k) {
      region.itemIndices[k] = static_cast<uint16_t>(k);
      region.signs[k] = 0;  // negative
    }
    region.pen.color = 5;
  }
  ~Scene() {
    FreeRegionArrays(&region);
    if (win->GetHandle()) win->Destroy();
    testhooks::ProcessMessages();
  }
};

void BM_RegionDots(benchmark::State& state) {
  Scene s;
  TMemoryDC dc(*s.layer);
  for (auto _ : state) FillRegionDots(*s.win, dc, s.region, 0);
  // The dots drawn, so that a region that came out empty shows.
  const ColorRef colour = s.win->PaletteColor(s.win->VisibleColorIndex(s.region.pen.color));
  int dots = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) dots += s.layer->GetPixel(x, y) == colour;
  state.counters["dots"] = dots;
  state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_RegionDots)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
