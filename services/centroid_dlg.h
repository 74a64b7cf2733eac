// The modeless implicit regions dialog: turns implicit curves into
// inequalities, intersects, hides, shows and deletes the window's regions,
// switches between shading them and showing their centroids, and throws
// darts at the selected one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interp/plot_records.h"
#include "shell/generic_dialogs.h"

class TPlot0Win;
class TEdit;
class TStatic;
class TListBox;
class TCheckBox;
class TRadioButton;
class TButton;
class TCommandEnabler;

class TCentroidDlg : public TDlg {
 public:
  // At most this many selected region rows are acted on.
  static constexpr int kSelectionCapacity = 100;

  explicit TCentroidDlg(TPlot0Win& window);
  void SetupWindow() override;
  void CmOk() override {}
  void CmCancel() override;

  void RefreshFromWindow();
  void FillImplicitList();
  void RefillRegionList();
  void UpdateMode();
  bool DartsShown() const;
  RegionRecord* SelectedRegion() const;
  // The curve row for 770/771, or -1 after its error box.
  int SelectedImplicitRow();
  void ReadSelection();

  void CmLessThan() { AddFromCurve(1); }
  void CmGreaterThan() { AddFromCurve(0); }
  void CmIntersect();
  void CmToggleShown();
  void CmDelete();
  void CmThrow();
  void CmColor();
  void CmHelp();
  void CeAtLeastOne(TCommandEnabler& ce);
  void CeAtLeastTwo(TCommandEnabler& ce);
  void CeExactlyOne(TCommandEnabler& ce);

  TPlot0Win& Window;
  TEdit* DartsEdit;
  TStatic* Result;
  TStatic* Frame;
  TStatic* DartsLabel;
  TListBox* Curves;
  TListBox* RegionRows;
  TCheckBox* ShowDarts;
  TRadioButton* CentroidRadio;
  TRadioButton* ShadeRadio;
  TButton* ThrowButton;
  std::vector<TButton*> SelectionButtons;  // 837, 839, 52 and 91
  uint8_t OpenedColourWindow = 0;
  std::vector<uint16_t> RowItems;  // item index of each row of list 295
  int RegionRowCount = 0;
  int SelectedCount = 0;
  int SelectedRows[kSelectionCapacity + 1] = {};

 private:
  void AddFromCurve(uint8_t sign);

  DECLARE_RESPONSE_TABLE(TCentroidDlg);
};

// The row text of a region in the regions list.
std::string RegionRowText(TPlot0Win& window, const RegionRecord& region);
