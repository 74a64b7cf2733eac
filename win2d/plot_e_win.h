// The 2D windows that may own a linked window and pass their parameter
// changes on to it: the ordinary 2D window, the planets window, the
// mapper and the log-axes window.
#pragma once

#include "win2d/plot_c_win.h"

class TPlotEWin : public TPlotCWin {
 public:
  TPlotEWin(TWindow* parent, const char* title) : TPlotCWin(parent, title) {}
};
