// Tracing F = 0 on the item layer of a 501 x 501 view of [-5, 5]^2: the
// first drawing (no branches stored, a search asked for, a fresh layer)
// and the redraw from the stored branches. Each case reports the branches
// stored and its time as a ratio to evaluating F alone at all 251,001
// pixel centres, measured here too. The second argument traces with the
// formula's flat program (1) or walks it (0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/flat_program.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "bench/desktop_bench_main.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/implicit_curves.h"
#include "bench/bench_plot_win.h"

namespace {

// Compares drawing an implicit curve with evaluating its formula once per pixel. Scene builds the
// window, the compiled trees and a bitmap layer, and measures the evaluation baseline; the two
// benchmarks then time Draw on that layer by hand. The first-drawing case resets the item before
// each pass, while the redraw case keeps what one untimed drawing stored. Report turns the summed
// times into a ratio and puts the global flat-program switch back on.
constexpr int kSide = 501;

struct Curve {
  const char* name;
  const char* F;
};
constexpr Curve kCurves[] = {
    {"circle", "X^2+Y^2-9"},
    {"lemniscate", "(X^2+Y^2)^2-4*(X^2-Y^2)"},
    {"ovals", "SIN(2*X)*SIN(2*Y)-0.5"},
};

using Clock = std::chrono::steady_clock;

struct Scene {
  std::unique_ptr<BenchWin> win;
  std::unique_ptr<TBitmap> layer;
  int item = 0;
  double baseline = 0;  // seconds for F at every pixel centre

  // The order matters: the view is set before the layer takes its size from the window, and the
  // baseline comes last because it needs both the view mapping and tree[2]. It is measured before
  // the benchmark applies its walk or program argument, so that argument does not affect it.
  explicit Scene(const Curve& c) : win(std::make_unique<BenchWin>()) {
    win->Create();
    testhooks::SetClientSize(win.get(), kSide, kSide);
    win->UpdateView();
    win->SetViewExtents(0, 0, 5, 5, true);
    layer = std::make_unique<TBitmap>(win->ClientWidth, win->ClientHeight);
    item = ++win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(item);
    InitPlotItem(&it, ItemKind::Implicit, 5, 0);
    win->Interp.CompileExpression(c.F);
    it.tree[2] = win->Interp.TakeCompiledTree();
    // Slots 4 and 5 hold the partial derivatives of F by X and by Y, both derived from the tree in
    // slot 2, which must therefore be filled first.
    it.tree[4] = DerivativeTree(win->Interp, it.tree[2], NodeCode::LetterX);
    it.tree[5] = DerivativeTree(win->Interp, it.tree[2], NodeCode::LetterY);
    baseline = EvaluateAtAllPixels();
  }
  // The members outlive this body, so the window object still exists while its remaining messages
  // are processed.
  ~Scene() {
    if (win->GetHandle()) win->Destroy();
    testhooks::ProcessMessages();
  }
  // The best of three passes.
  double EvaluateAtAllPixels() {
    ExprNode* F = win->Item(item).tree[2];
    Interpreter& in = win->Interp;
    // A start value far above a real pass time, so the first pass replaces it. Taking the minimum
    // reduces the effect of interruptions.
    double best = 1e30;
    for (int pass = 0; pass < 3; ++pass) {
      const auto start = Clock::now();
      for (int py = 0; py < win->ClientHeight; ++py) {
        // Y is constant along a pixel row and is set once per row; X changes with each pixel. The
        // table index is the letter's distance from LetterAt.
        in.VariableTable[NodeCode::LetterY - NodeCode::LetterAt].re = win->ScreenToWorldY(py);
        for (int px = 0; px < win->ClientWidth; ++px) {
          in.VariableTable[NodeCode::LetterX - NodeCode::LetterAt].re = win->ScreenToWorldX(px);
          benchmark::DoNotOptimize(EvaluateTree(in, F));
        }
      }
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
  }
  // Has to run before each first drawing: without it the branches of the previous pass would still
  // be stored. The fixed seed gives each pass the same random sequence, so the times are
  // comparable.
  void StartAfresh() {
    PlotItem& it = win->Item(item);
    FreeItemOrbits(&it);
    it.flag56 = 1;
    SeedRandom(12345);
    layer->Fill(win->BackgroundColor());
  }
  int Draw() {
    TMemoryDC dc(*layer);
    return DrawImplicitCurve(*win, dc, item);
  }
};

void Report(benchmark::State& state, const Scene& s, double seconds) {
  state.counters["branches"] = CountOrbitRecords(s.win->Item(s.item).orbits);
  // Mean time per drawing over the baseline: 0.6 s in 20 iterations is 30 ms, and with a baseline
  // of 15 ms the ratio is 2.
  state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / s.baseline;
  state.counters["pixels_ms"] = s.baseline * 1e3;
  state.SetLabel(std::string(kCurves[state.range(0)].name) + (state.range(1) ? " program" : " walk"));
  SetFlatProgramsUsed(true);
}

void BM_ImplicitFirstDrawing(benchmark::State& state) {
  Scene s(kCurves[state.range(0)]);
  SetFlatProgramsUsed(state.range(1) != 0);
  double total = 0;
  for (auto _ : state) {
    // The reset lies before the clock starts, and UseManualTime makes the benchmark count just the
    // t reported below.
    s.StartAfresh();
    const auto start = Clock::now();
    benchmark::DoNotOptimize(s.Draw());
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(t);
    total += t;
  }
  Report(state, s, total);
}
BENCHMARK(BM_ImplicitFirstDrawing)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImplicitRedraw(benchmark::State& state) {
  Scene s(kCurves[state.range(0)]);
  SetFlatProgramsUsed(state.range(1) != 0);
  // One untimed drawing fills the item's branches. The loop then clears the bitmap alone, since
  // calling StartAfresh there would free them.
  s.StartAfresh();
  s.Draw();
  double total = 0;
  for (auto _ : state) {
    s.layer->Fill(s.win->BackgroundColor());
    const auto start = Clock::now();
    benchmark::DoNotOptimize(s.Draw());
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(t);
    total += t;
  }
  Report(state, s, total);
}
BENCHMARK(BM_ImplicitRedraw)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
