// The main of the benchmarks that need the desktop (windows, fonts): the
// application object stands for the whole run, offscreen unless the caller
// chose a platform.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/application.h"

inline int RunDesktopBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
