#include "win2d/guess_win.h"

TPlotGWin::TPlotGWin(TWindow* parent, const char* title) : TPlotCWin(parent, title) {
  CopyBounded(DefaultsFileName, "guess.ini");
  AssignMenu("GUESSMENU");
  LoadAcceleratorTable("GUESSMENU");
  InitFileData("kv2", title);
}
