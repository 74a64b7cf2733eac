// The angle dialog of the 3D windows: a scroll bar that maps its positions
// onto the full turn 0 .. 2 pi (TCycleBar) and the dialog around it
// (TPctDlg), on the parameter dialog's template with everything but the
// value edit and the bar hidden. The level-curve window sets the direction
// of its directional-derivative tool with it.
#pragma once

#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TPlotQWin;

// The bar-unit entry of the angle dialog.
inline constexpr int kAngleBarUnits = 30;

class TCycleBar : public TScrollBar {
 public:
  TCycleBar(TDialog* dialog, int id, TPlotQWin& window, long double* angle, TEdit* valueEdit);

  // Clamped; then, unless notSetUp or quiet, the angle follows the
  // position and the window hears of it. The edit always shows the angle.
  void SetPosition(int position, bool redraw = true) override;
  // The positions of a full turn (entry 30 of the window's short steps).
  int Positions() const;

  TPlotQWin& window;
  TDialog* dialog;
  TEdit* valueEdit;
  long double* angle;
  bool notSetUp = true;
  bool quiet = false;
};

class TPctDlg : public TDlg {
 public:
  TPctDlg(TPlotQWin& window, const char* templateName, long double* angle);

  void SetupWindow() override;
  // Range, page step and the angle's position, with the bar quiet.
  void ResetBar();
  // Enter: the typed angle, brought into 0 .. 2 pi.
  void CmOk() override;
  // Escape and the close box: the window shows and hides the dialog.
  void CmCancel() override {}

  TPlotQWin& window;
  long double* angle;
  TEdit* valueEdit;
  TCycleBar* bar;
  // Only Enter and Escape are bound (the base's table): the template's
  // buttons are hidden.
};
