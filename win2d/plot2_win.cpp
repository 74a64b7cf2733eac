/*
 * Starts an ordinary 2D window from its initial document or, when opening gives an error, from an
 * empty one.
 */
#include "win2d/plot2_win.h"

#include "win2d/window_start.h"

TPlot2Win::TPlot2Win(TWindow* parent, const char* title) : TPlotEWin(parent, title) {}

void TPlot2Win::SetupWindow() {
  TPlotEWin::SetupWindow();
  if (OpenInitialDocument() != 0) StartEmptyDocument(*this);
  ShowNewView(*this);
  BringWindowToTop();
}
