// The ordinary 2D window (".kv2").
#pragma once

#include "win2d/plot_e_win.h"

class TPlot2Win : public TPlotEWin {
 public:
  TPlot2Win(TWindow* parent, const char* title);

  // The initial document, else an empty one with the defaults file's
  // settings and placement; then the view, the layers, the menu checks.
  void SetupWindow() override;
};
