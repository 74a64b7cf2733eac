// The window with logarithmic axes (".lkv").
#pragma once

#include <cstdint>

#include "win2d/plot_e_win.h"

class TLogWin : public TPlotEWin {
 public:
  // mode 1 log x, 2 log y, 3 both.
  TLogWin(TWindow* parent, const char* title, int16_t mode);
};
