// The roulette and evolute dialogs of the 2D window ("ROUL", "EVOL"):
// modeless; each adds the derived curve of the chosen explicit, polar or
// parametric item.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"

class TEdit;
class TPlotCWin;
class TRadioButton;

class TRoulDlg : public TComboDlg {
 public:
  explicit TRoulDlg(TPlotCWin& window);

  void SetupWindow() override;
  // "traçar": the five texts read in order, up to the first error.
  void CmTrace();

  TPlotCWin& Plot;
  TEdit* MinEdit;
  TEdit* StartEdit;
  TEdit* MaxEdit;
  TEdit* RadiusEdit;
  TEdit* ArmEdit;
  TRadioButton* LeftSide;
  TRadioButton* RightSide;
  // The values last read successfully.
  long double TMin = 0;
  long double Start = 0;
  long double TMax = 0;
  long double Radius = 0;
  long double Arm = 0;
  uint8_t Left = 1;

  DECLARE_RESPONSE_TABLE(TRoulDlg);
};

class TEvolDlg : public TComboDlg {
 public:
  explicit TEvolDlg(TPlotCWin& window);
  void CmTrace();

  TPlotCWin& Plot;

  DECLARE_RESPONSE_TABLE(TEvolDlg);
};
