// The item layer of a window with both axes logarithmic, 1000 x 800: the
// decade grid and five explicit curves, against the curves alone. The goal
// of the whole layer is 5 ms in a Release build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/desktop_bench_main.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "win2d/curve_renderers.h"
#include "win2d/log_win.h"

namespace {

// Measures a log-log window's item layer twice: through the window's own painting, and by drawing
// the curves straight into the layer bitmap. Both benchmarks use the same Scene, so the difference
// between their times shows roughly what the grid and the rest of the painting add.
constexpr int kWidth = 1000, kHeight = 800;
// The fourth formula stays between 1 and 21, so it has a logarithm at every x.
constexpr const char* kCurves[] = {"x^2", "sqrt(x)", "1/x", "10sin(x)+11", "x"};

struct Scene {
  std::unique_ptr<TLogWin> win;

  Scene() : win(std::make_unique<TLogWin>(nullptr, "bench.lkv", 3)) {
    win->FormatVersion = 55;
    win->Create();
    testhooks::SetClientSize(win.get(), kWidth, kHeight);
    testhooks::ProcessMessages();
    win->FitLabelMargins();
    for (const char* f : kCurves) {
      win->AddItem(ItemKind::Explicit, 0, 1);
      // AddItem has just appended the item, so the last used index is its own. The text must be in
      // place before CompileItem reads it.
      const int i = win->Inv->LastUsedIndex;
      std::snprintf(win->Item(i).text[1], kItemTextSize, "%s", f);
      CompileItem(*win, i);
    }
    win->UpdateView();
  }
  ~Scene() {
    if (win->GetHandle()) win->Destroy();
    testhooks::ProcessMessages();
  }
  void PaintLayer() {
    // Without this the layer could be reused from the previous iteration instead of being drawn
    // again.
    win->InvalidateLayers(kItemLayer);
    TClientDC dc(*win);
    TRect r{};
    win->Paint(dc, false, r);
  }
  int CurvesOnly() {
    TMemoryDC dc(*win->Layer(kItemLayer));
    int stop = 0;
    // A nonzero result from a curve ends the loop and is returned, so the remaining curves are
    // then skipped.
    for (int16_t i = 0; i <= win->Inv->LastUsedIndex && stop == 0; ++i) stop = DrawExplicitItem(*win, dc, i);
    return stop;
  }
};

void BM_LogAxesItemLayer(benchmark::State& state) {
  Scene s;
  for (auto _ : state) s.PaintLayer();
}
BENCHMARK(BM_LogAxesItemLayer)->Unit(benchmark::kMillisecond);

void BM_LogAxesCurvesOnly(benchmark::State& state) {
  Scene s;
  // Paints once untimed, so that the layer bitmap CurvesOnly draws into has been prepared.
  s.PaintLayer();
  for (auto _ : state) benchmark::DoNotOptimize(s.CurvesOnly());
}
BENCHMARK(BM_LogAxesCurvesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
