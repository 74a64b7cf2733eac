// The stereogram of the explicit example in a 1000 x 800 stereogram window
// with the default settings, the whole item layer drawn (goal 200 ms).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/programs_in_use.h"
#include "bench/surface_bench_scene.h"
#include "platform/dc.h"
#include "platform/test_hooks.h"
#include "win3d/stereogram_win.h"

namespace {

constexpr long double kPi = 3.14159265358979323846L;

void BM_ExampleStereogram(benchmark::State& state) {
  // The benchmark argument 0 or 1 is not read in this body; it can act only through this object,
  // which is built from state.
  const ProgramsInUse programs(state);
  SurfaceScene s;
  // The lower bounds lie 1e-5 above -pi, so the middle of each interval is about 5e-6 and not 0,
  // where the formula would be 0/0.
  const int i = s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, -3.14158265358979L, kPi,
                      -3.14158265358979L, kPi, 36, 36);
  s.win->Item(i).flag55 = 1;
  s.win->CmStereogram();
  // The cast gives null both when no window was opened and when it is of another type; the run
  // then ends with an error before the timed loop.
  auto* w = dynamic_cast<TRDSWin*>(s.win->StereogramWindow);
  if (!w) {
    state.SkipWithError("no stereogram window");
    return;
  }
  w->WriteDefaultsFlag = false;
  w->SuppressKeyPolling = true;
  testhooks::SetClientSize(w, SurfaceScene::kWidth, SurfaceScene::kHeight);
  w->ReadClientSize();
  TBitmap page(SurfaceScene::kWidth, SurfaceScene::kHeight);
  TMemoryDC dc(page);
  for (auto _ : state) benchmark::DoNotOptimize(w->DrawAllItems(dc));
}
BENCHMARK(BM_ExampleStereogram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
