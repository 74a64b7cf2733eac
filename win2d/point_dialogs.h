// The choice of the item that collects the points clicked with the left
// button ("LBDATA"); the point editor of "LAGPT" lives in services/.
#pragma once

#include <cstdint>

#include "services/coordinates_dlg.h"
#include "shell/generic_dialogs.h"
#include "shell/ldvec.h"

class TComboBox;
class TPlotWin;
class TRadioButton;

class TLBDatDlg : public TDlg {
 public:
  // clickItem: an inventory index, or -1 for none; written at every change.
  TLBDatDlg(TPlotWin& window, const char* templateName, int16_t& clickItem);

  void SetupWindow() override;
  void Changed();

  TPlotWin& Window;
  int16_t& ClickItem;
  TComboBox* Items;
  TRadioButton* NoItem;
  TRadioButton* ChosenItem;

  DECLARE_RESPONSE_TABLE(TLBDatDlg);
};

