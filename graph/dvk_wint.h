// The text-label layer of the plot windows: mouse texts, evaluated texts
// and equation labels on the graph.
#pragma once

#include "graph/grid_win.h"
#include "shell/helpers.h"

inline constexpr int kLinkTargetCount = 8000;

class TDvkWint : public TGridWin {
 public:
  TDvkWint(TWindow* parent, const char* title);

  // ---- links from labels to items -------------------------------------------
  // Set by the plot-window layer: labels can be tied to items, and the label
  // dialog offers hiding a label with its point.
  uint8_t HasLinkTargets = 0;
  uint8_t OffersHideWithPoint = 0;
  // The item index of each entry of the label dialog's item list.
  int16_t LinkTargets[kLinkTargetCount] = {};
  // One label colour per inventory item, kept by the plot-window layer; null
  // in windows without items.
  ColorRef* ItemColours = nullptr;
};
