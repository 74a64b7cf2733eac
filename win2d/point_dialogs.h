// Two small modal dialogs of the plot windows: the choice of the item that
// collects the points clicked with the left button ("LBDATA"), and the
// editing of one point's coordinates ("LAGPT").
#pragma once

#include <cstdint>

#include "shell/generic_dialogs.h"
#include "shell/ldvec.h"

class TButton;
class TComboBox;
class TDvkWing;
class TEdit;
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

// Ends with 1 (the point replaced), 2 (untouched) or 999 ("apagar": the
// point untouched, the caller deletes it).
class TEditCoorDlg : public TDlg {
 public:
  static constexpr int kDeletePoint = 999;

  TEditCoorDlg(TDvkWing& window, const char* templateName, LdVec2& point, bool deleteButton, bool inView);

  void SetupWindow() override;
  bool CanClose() override;
  void CmDelete();

  TDvkWing& Window;
  LdVec2& Point;
  uint8_t DeleteButton;
  uint8_t InView;
  TEdit* XEdit;
  TEdit* YEdit;
  TButton* DeletePoint;

  DECLARE_RESPONSE_TABLE(TEditCoorDlg);
};
