// The 3D window (".kv3").
#pragma once

#include "win3d/plot_q_win.h"

class TPlot3Win : public TPlotQWin {
 public:
  TPlot3Win(TWindow* parent, const char* title);
};
