#include "win3d/plot_s_win.h"

TPlotSWin::TPlotSWin(TWindow* parent, const char* title) : TPlotQWin(parent, title) {
  // Until it is the real 3D window it leaves the 3D defaults alone.
  WriteDefaultsFlag = false;
}
