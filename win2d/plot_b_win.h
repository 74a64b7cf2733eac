// The layer of the 2D window that holds five of its tool dialogs and keeps
// the dy/dx dialog's caption in step with the document's name.
#pragma once

#include "win2d/plot_a_win.h"

class TDlg;
class TIvp0Dlg;

class TPlotBWin : public TPlotAWin {
 public:
  TPlotBWin(TWindow* parent, const char* title);

  void Destroy(int retVal = 0) override;
  // The dy/dx dialog's caption is renewed first.
  void ClearModified() override;

  // Made on first use; null until then.
  TIvp0Dlg* SlopeIvpDialog = nullptr;  // "IVP11"
  TDlg* ZerosDialog = nullptr;         // "ZEROS"
  TDlg* IntersectionsDialog = nullptr; // "INTER"
  TDlg* ExtremesDialog = nullptr;      // "EXTREMES"
  TDlg* ShadeDialog = nullptr;         // "SHADE"
  // The intersections dialog shows its angles in degrees.
  uint8_t AnglesInDegrees = 0;
};
