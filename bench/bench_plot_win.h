// A level-0 plot window that draws no items of its own: the benchmarks put
// their item in its inventory and time one drawer on its layer.
#pragma once

#include "services/plot0_win.h"

class BenchWin : public TPlot0Win {
 public:
  BenchWin() : TPlot0Win(nullptr, "bench.kv2") { InitFileData("KV2", "bench.kv2"); }
  int DrawAllItems(TDC&) override { return 0; }
};
