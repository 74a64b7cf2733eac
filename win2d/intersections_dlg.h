// The intersections dialog of the 2D window ("INTER"): the points where two
// curves meet, one at a time, with the angle between them; two implicit
// curves are met by walking along the second one's traced pieces.
#pragma once

#include <cstdint>
#include <string>

#include "items/item_pickers.h"
#include "shell/ldvec.h"

class TButton;
class TCheckBox;
class TPlotCWin;
class TStatic;
struct ExprNode;
struct OrbitRecord;

class TInterCCDlg : public T2ComboDlg {
 public:
  explicit TInterCCDlg(TPlotCWin& window);
  ~TInterCCDlg() override;

  void InitControls() override;
  void SetupWindow() override;
  void ItemSelected() override;
  void SecondItemSelected() override;
  void CmNext();
  void NextIntersection();
  void DegreesToggled();
  void SaveChosen();
  void LetterChosen();
  void CmSave();
  void CmMarkPoint();

  TPlotCWin& Plot;
  TComboBox* SaveCombo;
  TComboBox* LetterCombo;
  TStatic* Result;
  TCheckBox* DegreesBox;
  TButton* SaveButton;
  TButton* PointButton;
  int16_t Index = 0;
  int32_t PairCode = -1;
  int32_t PairClass = -1;  // the pair code modulo 8
  int16_t SaveCode = 24;
  int16_t Letter = 1;
  int16_t Status = -1;  // -1 none yet, 0 not found, 1 found
  long double X = 0, Y = 0, Angle = 0, Parameter = 0;
  // The walk: the serial of the current piece of the second item (it may be
  // gone, and a new piece may take its address) and where the next step
  // starts.
  uint64_t WalkPiece = 0;
  int16_t WalkItem = -1;
  LdVec3 WalkState{};
  // Cleared by the window when the inventory is edited: choosing items
  // then no longer searches.
  uint8_t Ready = 0;
  std::string Text;

 private:
  bool Search(int first, int second);
  bool Walk(int crossed, int traced);
  void Report();

  DECLARE_RESPONSE_TABLE(TInterCCDlg);
};
