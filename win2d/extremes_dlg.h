// The extremes dialog of the 2D window ("EXTREMES"): the extremes of one
// coordinate along an explicit, polar or parametric curve, one at a time;
// a locked explicit interval offers its ends too.
#pragma once

#include <cstdint>
#include <string>

#include "items/item_pickers.h"

class TButton;
class TPlotCWin;
class TStatic;

class TExtrDlg : public TComboDlg {
 public:
  explicit TExtrDlg(TPlotCWin& window);

  void InitControls() override;
  // A new item: the scan from its start, the coordinate lists refilled.
  void ItemSelected() override;
  void NextExtreme();
  void CoordinateChosen();
  void SaveChosen();
  void LetterChosen();
  void CmSave();

  TPlotCWin& Plot;
  TComboBox* CoordinateCombo;
  TComboBox* SaveCombo;
  TComboBox* LetterCombo;
  TStatic* Result;
  TButton* SaveButton;
  int16_t SearchVariable = 24;
  int16_t Coordinate = 25;
  int16_t SaveCode = 24;
  int16_t Letter = 1;
  int16_t MarkKind = 30;
  char Label[29] = "";
  long double X = 0, Y = 0, Third = 0, T = 0;
  uint8_t Found = 0;
  // 0 scanning, -1 the left end was reported last, 1 the right end.
  int16_t EndState = 0;
  int16_t Index = 0;
  std::string Text;

 private:
  bool Explicit() const;
  // The result at the search variable's value v; false when it does not evaluate.
  bool Evaluate(long double v);
  void Report();

  DECLARE_RESPONSE_TABLE(TExtrDlg);
};
