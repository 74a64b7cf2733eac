// The guessing game: the user guesses the function of a random graph.
#pragma once

#include "win2d/plot_c_win.h"

class TPlotGWin : public TPlotCWin {
 public:
  TPlotGWin(TWindow* parent, const char* title);
  // The game has no document to save.
  bool CanClose() override { return true; }
};
