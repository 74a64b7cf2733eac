// The explicit inequalities dialog of the 2D window ("SHADE"): shades the
// region above or below a graph, or between two graphs, across the view or
// between two x bounds; lists the window's shadings, shows the settings of
// the chosen one and deletes one or all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "items/item_pickers.h"

class TButton;
class TCheckBox;
class TEdit;
class TPlotCWin;
class TRadioButton;
struct ShadeRecord;

class TShadeDlg : public T2ComboDlg {
 public:
  explicit TShadeDlg(TPlotCWin& window);

  void SetupWindow() override;
  // The shading list follows the window even when no item is listed.
  void RefreshFromWindow() override;
  // Either item chosen refills the shading list; the first entry is
  // selected.
  void ItemSelected() override;
  void SecondItemSelected() override { FillShadeList(); }

  void FillShadeList();
  // The record at a position of the list; null beyond the window's list.
  ShadeRecord* ShadeAt(int position) const;
  // The settings of the entry chosen in list 294 go into the controls.
  void ShadeChosen();
  void ShowSettings();
  void CmShade();
  void CmColor();
  void CmIntersection();
  void CmDeleteOne();
  void CmDeleteAll();

  TPlotCWin& Plot;
  TComboBox* ShadeList;
  TCheckBox* IntervalBox;
  TCheckBox* IntersectionBox;
  TEdit* LeftEdit;
  TEdit* RightEdit;
  TRadioButton* Above;
  TRadioButton* Below;
  TRadioButton* Between;
  TButton* DeleteOneButton;
  TButton* DeleteAllButton;
  uint8_t Interval = 0;
  long double Left = 0;
  long double Right = 0;
  int32_t Pattern = 0;
  int32_t LeftLetter = 0;   // 0 none, 1..23 A..W
  int32_t RightLetter = 0;
  int16_t Side = -1;        // second item, or -1 above, -2 below
  // The record of each list position, taken afresh at every fill.
  std::vector<ShadeRecord*> Rows;

 private:
  void ShadingsChanged();

  DECLARE_RESPONSE_TABLE(TShadeDlg);
};

// The list text of a shading: "acima {f}", "abaixo {f}" or "entre {f ; g}".
std::string ShadeListText(TPlotCWin& w, const ShadeRecord& shade);
