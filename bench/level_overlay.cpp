// The level window's point over the 3D view of "xx+yy" at 1000 x 800: the
// top layer copied, the point and its level circle traced (goal: 16 ms).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/surface_bench_scene.h"
#include "platform/dc.h"
#include "win3d/level_dlg.h"
#include "win3d/level_win.h"

namespace {

void BM_LevelPointOverlay(benchmark::State& state) {
  SurfaceScene s;
  const int i = s.Add(ItemKind::ExplicitSurface, {{2, "xx+yy"}}, -2, 2, -2, 2, 36, 36);
  s.win->AutoBox3D();
  s.Fit();
  s.win->OpenLevelCurves(static_cast<int16_t>(i));
  auto* d = dynamic_cast<TLevelDlg*>(s.win->LevelDialog);
  if (!d) {
    state.SkipWithError("no level dialog");
    return;
  }
  d->lowEdit->SetText("1");
  d->currentEdit->SetText("1.25");
  d->highEdit->SetText("2");
  d->countEdit->SetText("2");
  d->CmShowCurrent();
  auto* lw = dynamic_cast<TLevelWin*>(s.win->LevelWindow);
  if (!lw) {
    state.SkipWithError("no level window");
    return;
  }
  lw->SetMouseMode(kLevelCursorMode);
  lw->cursor = {1, 0.5L};
  lw->UpdateCursor();
  {
    TClientDC dc(*s.win);
    s.win->PaintView(dc);
  }
  TBitmap target(SurfaceScene::kWidth, SurfaceScene::kHeight);
  TMemoryDC dc(target);
  for (auto _ : state) s.win->DrawWindowOverlay(dc);
}
BENCHMARK(BM_LevelPointOverlay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
