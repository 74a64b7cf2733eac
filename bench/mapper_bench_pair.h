// A mapper pair for the benchmarks: a z-plane domain and its range with
// the map e^z chosen, the range's drawing area width x height.
#pragma once

#include <memory>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "win2d/mapper_win.h"

struct MapperBenchPair {
  std::unique_ptr<TDom2Win> domain;
  TRan2Win* range = nullptr;

  explicit MapperBenchPair(int width, int height) {
    domain = std::make_unique<TDom2Win>(nullptr, "bench.maz", 1);
    range = new TRan2Win(nullptr, "bench", 1, domain.get());
    domain->rangeWindow = range;
    range->LinkToDomain(domain.get());
    domain->ReadDefaultsFlag = false;
    range->ReadDefaultsFlag = false;
    domain->WriteDefaultsFlag = false;
    domain->Create();
    range->Create();
    testhooks::SetClientSize(range, width, height);
    range->UpdateView();
    // The map e^z, chosen as the inventory dialog would.
    domain->AddItem(ItemKind::ComplexMap, 0, 1, "exp(z)");
    const int16_t n = domain->Inv->LastUsedIndex;
    domain->Interp.ComplexArithmetic = 1;
    CompileItem(*domain, n);
    domain->Interp.ComplexArithmetic = 0;
    const int16_t list[1] = {n};
    domain->SelectItems(0, list);
    range->firstDraw = 0;
  }
  ~MapperBenchPair() {
    domain->Modified = 0;
    domain->Destroy();
    testhooks::ProcessMessages();
  }
};
