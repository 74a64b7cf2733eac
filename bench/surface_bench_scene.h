// A main 3D window of 1000 x 800 pixels with surfaces added by formula,
// for the surface painter and hidden-point benchmarks.
#pragma once

#include <memory>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "shell/helpers.h"
#include "win3d/plot3_win.h"

// Callers add their surfaces first and call Fit last, before painting. The window belongs to the
// scene and lives exactly as long.
struct SurfaceScene {
  static constexpr int kWidth = 1000, kHeight = 800;
  std::unique_ptr<TPlot3Win> win;

  SurfaceScene() : win(std::make_unique<TPlot3Win>(nullptr, "semnome1.kv3")) {
    win->WriteDefaultsFlag = false;
    win->FormatVersion = 55;
    win->Create();
    testhooks::SetClientSize(win.get(), kWidth, kHeight);
    win->UpdateView();
  }
  // The member win is released only after this body, so the window object still exists while the
  // messages left by Destroy are processed.
  ~SurfaceScene() {
    if (win->GetHandle()) win->Destroy();
    testhooks::ProcessMessages();
  }
  // Texts by index; both parameter intervals; the grid.
  int Add(uint16_t kind, std::initializer_list<std::pair<int, const char*>> texts, long double lo0, long double hi0,
          long double lo1, long double hi1, int16_t nu, int16_t nv) {
    win->AddItem(kind, lo0, hi0);
    // The index is read straight after AddItem, before anything else can add an item and move
    // LastUsedIndex.
    const int i = win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(i);
    for (const auto& [k, t] : texts) CopyBounded(it.text[k], kItemTextSize, t);
    CompileItem(*win, i);
    // Intervals and grid must be in place before RecomputeItem, which would otherwise work with
    // the values AddItem left.
    it.rangeLo[0] = lo0;
    it.rangeHi[0] = hi0;
    it.rangeLo[1] = lo1;
    it.rangeHi[1] = hi1;
    it.gridU = nu;
    it.gridV = nv;
    it.flag51 = 1;
    win->RecomputeItem(i);
    return i;
  }
  void Fit() {
    // The view direction depends on the observer, so it is recomputed before the view is fitted.
    win->Camera.observer = {30, 40, 20};
    win->ComputeViewDirection();
    win->FitViewToBox();
  }
};
