// Level curves of "xx+yy" (60 x 60 divisions): "auto" over 20 z levels
// into a 500 x 500 level window (goal 50 ms, the random search seeded the
// same each run), and the redraw of the 20 stored levels.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/desktop_bench_main.h"
#include "bench/programs_in_use.h"
#include "bench/surface_bench_scene.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "win3d/level_dlg.h"
#include "win3d/level_win.h"

namespace {

constexpr int kSide = 500;

struct LevelScene {
  SurfaceScene scene;
  int item = -1;
  TLevelDlg* dialog = nullptr;

  LevelScene() {
    item = scene.Add(ItemKind::ExplicitSurface, {{2, "xx+yy"}}, -2, 2, -2, 2, 60, 60);
    scene.win->OpenLevelCurves(static_cast<int16_t>(item));
    dialog = dynamic_cast<TLevelDlg*>(scene.win->LevelDialog);
    dialog->lowEdit->SetText("0.2");
    dialog->currentEdit->SetText("0.2");
    dialog->highEdit->SetText("4");
    dialog->countEdit->SetText("20");
    // The window made once, at its size.
    dialog->CmShowAll();
    testhooks::SetClientSize(Window(), kSide, kSide);
    testhooks::ProcessMessages();
  }
  TLevelWin* Window() { return dynamic_cast<TLevelWin*>(scene.win->LevelWindow); }
  void Auto() {
    FreeItemOrbits(&scene.win->Item(item));
    std::srand(1);
    dialog->CmAutoLevels();
  }
};

void BM_AutoTwentyLevels(benchmark::State& state) {
  const ProgramsInUse programs(state);
  LevelScene s;
  for (auto _ : state) {
    s.Auto();
    benchmark::DoNotOptimize(s.scene.win->Item(s.item).orbits);
  }
  state.counters["branches"] = CountOrbitRecords(s.scene.win->Item(s.item).orbits);
}
BENCHMARK(BM_AutoTwentyLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RedrawTwentyStoredLevels(benchmark::State& state) {
  const ProgramsInUse programs(state);
  LevelScene s;
  s.Auto();
  s.dialog->CmShowAll();
  TLevelWin* w = s.Window();
  for (auto _ : state) {
    w->InvalidateLayers(kItemLayer);
    TClientDC dc(*w);
    w->PaintView(dc);
  }
}
BENCHMARK(BM_RedrawTwentyStoredLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
