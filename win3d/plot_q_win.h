// The base of every 3D window.
#pragma once

#include "shell/dvk_win.h"

class TPlotQWin : public TDvkWin {
 public:
  TPlotQWin(TWindow* parent, const char* title);
};
