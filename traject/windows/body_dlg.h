// The orbit-system editor ("EQUA219"): the bodies' initial state, masses,
// names, colours and line widths, the number of bodies, the reference body
// and the run settings. It works on the item itself; the window keeps a
// copy to put back on a cancel.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"

class TPlot1Win;
struct PlotItem;
struct OrbitRecord;

class TBodyDlg : public TDlg {
 public:
  TBodyDlg(TPlot1Win* window, const char* templateName, int16_t itemIndex);
  ~TBodyDlg() override;

  void SetupWindow() override;
  bool CanClose() override;
  // Every end lets go of a colour window aimed at a record.
  void Destroy(int retVal = 0) override;

  void CmColor();
  void CmClear();
  void CmMany();
  void CmAbsolute();
  void CmSetOrigin();
  void CmNewBody();
  void CmDeleteBody();
  void CmHelp();
  void BodyChosen();
  void ShowBodyState();
  void CeNewBody(TCommandEnabler& ce);
  void CeDeleteBody(TCommandEnabler& ce);

  int Selected() const { return SelectedIndex; }

 private:
  PlotItem& Item();
  void FillBodyList();
  void SelectBody(int k);
  void ShowBody();
  bool ReadBodyControls();
  void PointColorWindowAtBody();
  void DetachColorWindow();
  void UpdateButtons();

  TPlot1Win* Window;
  int16_t ItemIndex;
  int SelectedIndex = 0;
  OrbitRecord* SelectedRecord = nullptr;
  uint8_t ShowedColorWindow = 0;
  // The texts the state edits were given: a number left as shown keeps
  // its full precision instead of the shown rounding.
  std::string ShownPosition[3], ShownVelocity[3], ShownMass, ShownGravity, ShownInterval;

  TComboBox* BodyList;
  TEdit* PositionEdit[3];
  TEdit* VelocityEdit[3];
  TStatic* PositionLabel[3];
  TStatic* VelocityLabel[3];
  TRadioButton* InitialRadio;
  TRadioButton* CurrentRadio;
  TEdit* MassEdit;
  TEdit* WidthEdit;
  TEdit* NameEdit;
  TCheckBox* LiveCheck;
  TEdit* PositionsEdit;
  TCheckBox* BoundaryCheck;
  TEdit* IntervalEdit;
  TCheckBox* MarksCheck;
  TEdit* MarkSizeEdit;
  TEdit* CalculationsEdit;
  TEdit* GravityEdit;
  TButton* NewButton;
  TButton* DeleteButton;

  DECLARE_RESPONSE_TABLE(TBodyDlg);
};

// The editor on item (kind 219) with a copy kept: a cancel puts the copy
// back; "traçar" recomputes the derived quantities and repaints. True when
// confirmed.
bool EditOrbitSystemItem(TPlot1Win& window, int16_t item);
