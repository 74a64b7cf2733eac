#include "win2d/plot2_win.h"

#include "platform/dc.h"

TPlot2Win::TPlot2Win(TWindow* parent, const char* title) : TPlotEWin(parent, title) {}

void TPlot2Win::SetupWindow() {
  TPlotEWin::SetupWindow();
  if (OpenInitialDocument() != 0) {
    ClearDocument();
    UnpackWindowSettings();
    // A new window never starts drawing, pointing or writing texts.
    if (MouseMode < 121 || MouseMode > 126) MouseMode = 125;
    KeepPlacementOnScreen();
    SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height, SWP_NOZORDER);
  }
  UpdateView();
  {
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  UpdateMenuChecks(true);
  BringWindowToTop();
}
