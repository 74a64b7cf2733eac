// The zeros dialog of the 2D window ("ZEROS"): the zeros of an explicit
// curve, a segment or a line, one at a time from left to right within the
// item's interval, starting again at the left.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"

class TButton;
class TPlotCWin;
class TStatic;

class TZeroDlg : public TComboDlg {
 public:
  explicit TZeroDlg(TPlotCWin& window);

  void InitControls() override;
  void ItemSelected() override { NextZero(); }
  void NextZero();
  void CmSave();
  void CmMarkPoint();
  void LetterChosen();

  TPlotCWin& Plot;
  TComboBox* LetterCombo;
  TStatic* Result;
  TButton* SaveButton;
  TButton* PointButton;
  int16_t Index = 0;
  uint8_t Found = 0;
  long double Root = 0;
  int16_t Letter = 1;

  DECLARE_RESPONSE_TABLE(TZeroDlg);
};
