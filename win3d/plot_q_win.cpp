#include "win3d/plot_q_win.h"

TPlotQWin::TPlotQWin(TWindow* parent, const char* title) : TDvkWin(parent, title) {
  DocumentKind = 961;
  CopyBounded(DefaultsFileName, "kv3.ini");
  AssignMenu("PLOT3MENU");
  LoadAcceleratorTable("PLOT3MENU");
}
