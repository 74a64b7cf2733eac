// The 3D window's intersection dialogs: the points where a space curve
// meets a surface, one at a time ("INTER"), and the choice of the two
// surfaces whose meeting curve becomes an item ("EQUA317").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "items/item_pickers.h"

class TComboBox;
class TPlotRWin;
class TStatic;
class TButton;
class TCheckBox;

class TIntCSDlg : public T2ComboDlg {
 public:
  // kinds lists end in -1.
  TIntCSDlg(TPlotRWin& window, const char* templateName, const int16_t* surfaceKinds, const int16_t* curveKinds);

  void InitControls() override;
  void SetupWindow() override;
  void CmOk() override {}
  void CmCancel() override;

  // The next point along the curve's parameter from searchIndex on.
  void FindCurveSurfaceIntersections();
  void CmNextIntersection() { FindCurveSurfaceIntersections(); }
  void CoordinateSelected();
  void LetterSelected();
  void CmStore();
  void CeStore(TCommandEnabler& ce);
  void CmMarkPoint();
  void CeMarkPoint(TCommandEnabler& ce);
  // The list refilled as the base does; only the buttons follow.
  void RefreshFromWindow() override;
  // "guardar" and "marcar ponto" as their enablers say.
  void UpdateButtons();

  TPlotRWin& Plot;
  TComboBox* CoordinateCombo;
  TComboBox* LetterCombo;
  int16_t coordinate = 24;
  int16_t letter = 1;
  TStatic* Result;
  TCheckBox* AngleBox;
  TButton* StoreButton;
  TButton* PointButton;
  int16_t searchIndex = 0;
  bool found = false;
  long double point[4] = {0, 0, 0, 0};  // x, y, z, t
  std::string Text;

 private:
  void ShowIntersectionPoint(bool accepted);

  DECLARE_RESPONSE_TABLE(TIntCSDlg);
};

class TSurfSelDlg : public TDlg {
 public:
  // record: first surface, second surface, derived-operation code.
  TSurfSelDlg(TPlotRWin& window, const char* templateName, int16_t* record);

  void SetupWindow() override;
  void CmOk() override;

  TPlotRWin& Plot;
  int16_t* Record;
  std::vector<int16_t> Indices;
  TComboBox* First;
  TComboBox* Second;

  DECLARE_RESPONSE_TABLE(TSurfSelDlg);
};
