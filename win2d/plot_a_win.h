// The base of every 2D window.
#pragma once

#include "shell/dvk_win.h"

class TPlotAWin : public TDvkWin {
 public:
  TPlotAWin(TWindow* parent, const char* title);
};
