// Sampling explicit curves y = f(x) on the item layer of a 1001-pixel-wide
// view: the whole renderer (evaluation, mapping, view test, lines, polls)
// against evaluating f alone at the same abscissas, for a few densities.
// The ratio says what the drawing costs above the evaluation. The third
// argument draws with the formulas' flat programs (1) or walks them (0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/flat_program.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "bench/desktop_bench_main.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "bench/bench_plot_win.h"
#include "win2d/curve_renderers.h"

namespace {

constexpr int kWidth = 1001, kHeight = 601;

struct Curve {
  const char* name;
  const char* f;
};
constexpr Curve kCurves[] = {
    {"sine", "SIN(3X)*2"},
    {"parabola", "X^2/4-3"},
    {"pole", "1/X"},
};

using Clock = std::chrono::steady_clock;

struct Scene {
  std::unique_ptr<BenchWin> win;
  std::unique_ptr<TBitmap> layer;

  Scene(const Curve& c, int16_t density) : win(std::make_unique<BenchWin>()) {
    win->Create();
    testhooks::SetClientSize(win.get(), kWidth, kHeight);
    win->UpdateView();
    win->SetViewExtents(0, 0, 5, 3, true);
    layer = std::make_unique<TBitmap>(kWidth, kHeight);
    PlotItem& it = win->Item(++win->Inv->LastUsedIndex);
    InitPlotItem(&it, ItemKind::Explicit, 5, 0);
    std::snprintf(it.text[1], kItemTextSize, "%s", c.f);
    CompileItem(*win, 0);
    it.rangeLo[0] = -5;
    it.rangeHi[0] = 5;
    it.pen = {5, 1, 0};
    it.density = density;
  }
  ~Scene() {
    if (win->GetHandle()) win->Destroy();
    testhooks::ProcessMessages();
  }
  // f alone at the renderer's abscissas.
  void EvaluateOnly() {
    PlotItem& it = win->Item(0);
    const int64_t n = static_cast<int64_t>(kWidth + 1) * it.density;
    const long double h = 10.0L / n;
    long double x = -5, y = 0;
    for (int64_t j = 0; j <= n; ++j, x += h) {
      win->Interp.VariableTable['X' - '@'].re = x;
      benchmark::DoNotOptimize(EvaluateValue(win->Interp, it.tree[1], &y));
    }
  }
  int Draw() {
    TMemoryDC dc(*layer);
    return DrawExplicitItem(*win, dc, 0);
  }
};

void BM_ExplicitRenderer(benchmark::State& state) {
  Scene s(kCurves[state.range(0)], static_cast<int16_t>(state.range(1)));
  SetFlatProgramsUsed(state.range(2) != 0);
  double drawing = 0, evaluating = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(s.Draw());
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    s.EvaluateOnly();
    evaluating += std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(t);
    drawing += t;
  }
  const double samples = static_cast<double>(kWidth + 1) * static_cast<double>(state.range(1)) + 1;
  state.counters["ratio"] = drawing / evaluating;
  state.counters["ns_per_sample"] = drawing / static_cast<double>(state.iterations()) / samples * 1e9;
  state.SetLabel(std::string(kCurves[state.range(0)].name) + (state.range(2) ? " program" : " walk"));
  SetFlatProgramsUsed(true);
}
BENCHMARK(BM_ExplicitRenderer)
    ->ArgsProduct({{0, 1, 2}, {1, 10, 100}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
