/*
 * Supplies fallback sizes for scroll bars and a window layer over TPlot11Win in which the bar-unit
 * and trajectory-trace handlers have empty bodies and command 882 is kept disabled. Setup and
 * destruction go straight to the base class.
 */
#include "services/plot111_win.h"

#include "services/trace_dlg.h"
#include "services/trace_traj_dlg.h"

// A stored count below 1 counts as unset and gives 100, so the result is at least 1 and can serve
// as a divisor.
int32_t BarPositionsOf(const TPlotWin& w, int i) {
  const int32_t n = w.Tools.BarPositions[i];
  return n < 1 ? 100 : n;
}

int32_t BarPageOf(const TPlotWin& w, int i) {
  const int32_t n = w.Tools.BarPages[i];
  return n < 1 ? 10 : n;
}

DEFINE_RESPONSE_TABLE(TPlot111Win, TPlot11Win)
  EV_COMMAND(1169, CmBarUnits),
  EV_COMMAND(882, CmTrajectoryTrace),
  EV_COMMAND_ENABLE(882, CeTrajectoryTrace),
  EV_COMMAND(708, CmTrace),
END_RESPONSE_TABLE;

TPlot111Win::TPlot111Win(TWindow* parent, const char* title) : TPlot11Win(parent, title) {}

void TPlot111Win::SetupWindow() { TPlot11Win::SetupWindow(); }

void TPlot111Win::Destroy(int retVal) { TPlot11Win::Destroy(retVal); }

void TPlot111Win::NotifyTrajectoryChanged() {}

TTraceTrajDlg* TPlot111Win::MakeTrajectoryTraceDialog(const int16_t* kinds) {
  return new TTraceTrajDlg(*this, "TRACETRAJ", kinds);
}

void TPlot111Win::PropagateBarUnits() {}

void TPlot111Win::CmTrajectoryTrace() {}

void TPlot111Win::CeTrajectoryTrace(TCommandEnabler& ce) { ce.Enable(false); }

void TPlot111Win::CmBarUnits() {}
