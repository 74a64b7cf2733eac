// The 3D document window (".kv3") that the frame opens, and its linked
// window (command 874), which follows every parameter change.
#pragma once

#include "win3d/plot_r_win.h"

class TPlotSWin;

class TPlot3Win : public TPlotRWin {
 public:
  TPlot3Win(TWindow* parent, const char* title);

  // The initial document, else an empty one with the defaults; then the
  // box, the fitted view, zoomed by 0.7.
  void SetupWindow() override;
  // Passed on to the linked window, restored first when minimised.
  void ParameterChanged(int parameterIndex) override;

  // Command 874: made and shown the first time, shown again when hidden.
  void CmLinkedWindow();

  TPlotSWin* LinkedWindow = nullptr;  // a child: it goes with this window

 private:
  DECLARE_RESPONSE_TABLE(TPlot3Win);
};
