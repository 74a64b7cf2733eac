// The plot-window layer of the trace dialogs: the curve trace dialog and
// the trajectory trace dialog of a window, their commands, and the
// calibration of the scroll bars that the parameter and trace dialogs use
// ("Unidades da barra").
//
// Bar-unit entries (Tools.BarPositions and Tools.BarPages): 0 is the master
// the calibration edits, 1..24 the parameter dialogs' letters, 27 the trace
// dialog, 28 the trajectory trace dialog; the 3D window keeps 29 and 30 for
// its own dialogs.
#pragma once

#include <cstdint>

#include "services/tools/plot11_win.h"

class TTraceDlg;
class TTraceTrajDlg;

inline constexpr int kTraceBarEntry = 27;
inline constexpr int kTrajectoryTraceBarEntry = 28;

// The scroll positions and page step a bar reads from entry i: a count
// below 1 (from a document) reads as the default, so nothing divides by 0.
int32_t BarPositionsOf(const TPlotWin& w, int i);
int32_t BarPageOf(const TPlotWin& w, int i);

class TPlot111Win : public TPlot11Win {
 public:
  TPlot111Win(TWindow* parent, const char* title);

  // ---- operations this layer introduces, in slot order ------------------------------
  // Copies the master bar-unit entry to every shown bar and sets them up
  // again.
  virtual void PropagateBarUnits();
  // The 2D and 3D windows make (or refresh) their trace dialog, mark it not
  // hidden, show and raise it. Here nothing.
  virtual void OpenTraceDialog() {}

  // ---- what the owning classes make ---------------------------------------------------
  // The trajectory trace dialog on "TRACETRAJ" for the kinds (ending in -1);
  // its window is created by the caller.
  virtual TTraceTrajDlg* MakeTrajectoryTraceDialog(const int16_t* kinds);

  // ---- overrides ---------------------------------------------------------------------
  void SetupWindow() override;
  // Closes and deletes the trajectory trace dialog; the trace dialog is the
  // derived windows' to delete.
  void Destroy(int retVal = 0) override;
  void NotifyTrajectoryChanged() override;

  // ---- commands ----------------------------------------------------------------------
  // 708
  void CmTrace() { OpenTraceDialog(); }
  // 882
  void CmTrajectoryTrace();
  void CeTrajectoryTrace(TCommandEnabler& ce);
  // 1169: "passos curtos" and "passos médios" on "CALIB".
  void CmBarUnits();

  // ---- fields ------------------------------------------------------------------------
  TTraceDlg* TraceDialog = nullptr;
  TTraceTrajDlg* TrajectoryTraceDialog = nullptr;
  // Set when a trace dialog marks a point; the 3D window's inventory-change
  // handling reads and clears it.
  uint8_t AddedPoint = 0;

 private:
  DECLARE_RESPONSE_TABLE(TPlot111Win);
};
