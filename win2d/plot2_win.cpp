#include "win2d/plot2_win.h"

TPlot2Win::TPlot2Win(TWindow* parent, const char* title) : TPlotAWin(parent, title) {
  AssignMenu("PLOT2MENU");
  LoadAcceleratorTable("PLOT2MENU");
  InitFileData("kv2", title);
}
