// The 3D companion window of a 2D window, in which its surfaces of
// revolution and cross-section solids are shown: its own inventory, view
// box and settings. For now the plain 3D window base stands in for it.
#pragma once

#include "win3d/plot_q_win.h"

class TPlotSWin : public TPlotQWin {
 public:
  TPlotSWin(TWindow* parent, const char* title);

  // Set while the window is hidden by its user; the 2D window shows it
  // again and clears the flag.
  uint8_t HiddenByUser = 0;
};
