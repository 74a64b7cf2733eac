/*
 * Adds the tool-dialog layer, in which an existing dy/dx dialog renews its caption before the
 * lower layers clear the modified mark.
 */
#include "win2d/plot_b_win.h"

#include "traject/windows/ivp_dialogs.h"

TPlotBWin::TPlotBWin(TWindow* parent, const char* title) : TPlotAWin(parent, title) { TraceDialog = nullptr; }

void TPlotBWin::Destroy(int retVal) { TPlotAWin::Destroy(retVal); }

void TPlotBWin::ClearModified() {
  if (SlopeIvpDialog) SlopeIvpDialog->UpdateCaption();
  TPlotAWin::ClearModified();
}
