// The turn slide show of the 3D window at 1000 x 800: the 30 frames of the
// shaded 36 x 36 explicit example prepared (goal 330 ms), and one frame
// played from the pool (goal 1 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/desktop_bench_main.h"
#include "bench/surface_bench_scene.h"
#include "platform/dc.h"
#include "platform/gdi_objects.h"
#include "platform/input_test_hooks.h"

namespace {

constexpr long double kPi = 3.14159265358979323846L;

void Example(SurfaceScene& s) {
  s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, -3.14158265358979L, kPi, -3.14158265358979L, kPi, 36,
        36);
  s.Fit();
  s.win->Tools.IvpDelay = 0;
}

// The whole command, S at the first poll of the play: the preparation of
// the 30 frames and one played frame.
void BM_PrepareThirtyFrames(benchmark::State& state) {
  SurfaceScene s;
  Example(s);
  TPlot3Win& w = *s.win;
  testhooks::SetPollHook([&w] {
    if (std::string(w.GetCaption()).find("S=sair") == std::string::npos) return;
    testhooks::PostKey(&w, 'S');
    testhooks::PumpAtNextPoll();
  });
  for (auto _ : state) {
    TClientDC dc(w);
    w.PlayTurnSlides(dc);
  }
  testhooks::SetPollHook(nullptr);
  state.counters["frames"] = w.Camera.turnFrames;
}
BENCHMARK(BM_PrepareThirtyFrames)->Unit(benchmark::kMillisecond);

// 300 frames played from a pool of 30; the time is per frame.
void BM_PlayedFrame(benchmark::State& state) {
  SurfaceScene s;
  Example(s);
  TPlot3Win& w = *s.win;
  std::vector<std::unique_ptr<TBitmap>> frames = w.MakeAnimationFrames(30);
  constexpr int kPlayed = 300;
  int polls = 0;
  testhooks::SetPollHook([&] {
    if (++polls % kPlayed) return;
    testhooks::PostKey(&w, 'S');
    testhooks::PumpAtNextPoll();
  });
  TClientDC window(w);
  TMemoryDC frame(window);
  int32_t delay = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    w.PlayAnimationFrames(window, frame, frames, static_cast<int>(frames.size()) - 1, false, delay, true);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count() / kPlayed);
  }
  testhooks::SetPollHook(nullptr);
}
BENCHMARK(BM_PlayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
