// The ordinary 2D window (".kv2").
#pragma once

#include "win2d/plot_a_win.h"

class TPlot2Win : public TPlotAWin {
 public:
  TPlot2Win(TWindow* parent, const char* title);
};
