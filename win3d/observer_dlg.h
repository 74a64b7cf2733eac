// The modeless dialog in which the user reads and sets the observer of a
// 3D window, in Cartesian or spherical coordinates, angles in radians or
// degrees. The window keeps it hidden until the observer command shows it.
#pragma once

#include "shell/generic_dialogs.h"

class TPlotRWin;
class TEdit;
class TStatic;
class TCheckBox;

class TObsDlg : public TDlg {
 public:
  explicit TObsDlg(TPlotRWin& window);
  // "esférico" cleared; the labels and values when shown.
  void SetupWindow() override;
  // Enter applies nothing: only "aplicar" does.
  void CmOk() override {}
  void CmCancel() override { HideDialog(); }

  // The labels follow "esférico", then the values; only while shown.
  void SphericalClicked();
  // The observer written into the three edits.
  void ShowObserver();
  // Command 91: the three values read, checked and made the observer.
  void CmApply();

  TPlotRWin& Window;
  TEdit* Values[3];
  TStatic* Labels[3];
  TCheckBox* Spherical;
  TCheckBox* Degrees;

 private:
  DECLARE_RESPONSE_TABLE(TObsDlg);
};
