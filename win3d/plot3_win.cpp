#include "win3d/plot3_win.h"

TPlot3Win::TPlot3Win(TWindow* parent, const char* title) : TPlotQWin(parent, title) { InitFileData("kv3", title); }
