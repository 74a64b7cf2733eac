// The print-layout dialog "PRNSPX2": where on the page a window prints
// (left and top edges), how wide (a width, or an interval: the printed
// length of one unit of the horizontal axis), with or without a frame, in
// colour or not. The dialog shows centimetres; the layout keeps inches.
#pragma once

#include "shell/generic_dialogs.h"

class TFileMsgWin;

// Which controls the dialog offers (the window's PrintDialogMode): 0 only
// the top-left corner, 1 also the width, the frame and the colour boxes,
// 2 also the choice between width and interval.
class TPrnSpecsDlg : public TDlg {
 public:
  TPrnSpecsDlg(TFileMsgWin* window, const char* templateName, int mode);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  TFileMsgWin* window_;
  int mode_;
  TRadioButton* byWidth_;
  TRadioButton* byInterval_;
  TEdit* width_;
  TEdit* interval_;
  TEdit* left_;
  TEdit* top_;
  TCheckBox* frame_;
  TCheckBox* colour_;
  TStatic* widthLabel_;
  TStatic* intervalLabel_;
};
