#include "win2d/plot_a_win.h"

TPlotAWin::TPlotAWin(TWindow* parent, const char* title) : TDvkWin(parent, title) {
  DocumentKind = 841;
  CopyBounded(DefaultsFileName, "kv2.ini");
}
