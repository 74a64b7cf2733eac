// The key poll that long drawings call once per sample: its cost on an
// empty queue (the usual case) and with messages of other kinds waiting
// (the mouse moves posted, and what showing the window brings).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/desktop_bench_main.h"
#include "platform/input_queue.h"
#include "platform/input_test_hooks.h"
#include "platform/test_hooks.h"
#include "shell/file_msg_win.h"

namespace {

void BM_PollKeyEmptyQueue(benchmark::State& state) {
  TFileMsgWin w(nullptr, "bench");
  w.Create();
  testhooks::ProcessMessages();
  for (auto _ : state) benchmark::DoNotOptimize(w.PollKey());
  w.Destroy();
}
BENCHMARK(BM_PollKeyEmptyQueue);

void BM_PollKeyBehindMouseMessages(benchmark::State& state) {
  TFileMsgWin w(nullptr, "bench");
  w.Create();
  w.Show(SW_SHOW);
  for (int i = 0; i < state.range(0); ++i) testhooks::PostMouse(&w, TMessage::MouseMove, i, i, 0);
  testhooks::PumpAtNextPoll();
  w.PollKey();  // they are held from here on
  for (auto _ : state) benchmark::DoNotOptimize(w.PollKey());
  state.counters["held"] = InputQueueHoldsMessages() ? 1 : 0;
  w.Destroy();
  testhooks::ProcessMessages();  // what was held is delivered (and dropped)
}
BENCHMARK(BM_PollKeyBehindMouseMessages)->Arg(1)->Arg(16);

void BM_MousePollEmptyQueue(benchmark::State& state) {
  TFileMsgWin w(nullptr, "bench");
  w.Create();
  testhooks::ProcessMessages();
  TMessage m;
  for (auto _ : state) benchmark::DoNotOptimize(PeekWindowMessage(&w, kMouseMessageKinds, &m, true));
  w.Destroy();
}
BENCHMARK(BM_MousePollEmptyQueue);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
