#include "win2d/log_win.h"

TLogWin::TLogWin(TWindow* parent, const char* title, int16_t mode) : TPlotEWin(parent, title) {
  LogAxesMode = mode;
  DomainMenuAfterLagrange = 1;
  CopyBounded(DefaultsFileName, "kvlog.ini");
  AssignMenu("LOGMENU");
  LoadAcceleratorTable("LOGMENU");
  InitFileData("lkv", title);
}
