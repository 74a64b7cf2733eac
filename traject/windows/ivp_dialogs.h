// What the initial-value dialogs of every equation kind share: the item
// picker, the list of the item's trajectories (newest first), the start
// values, the trajectory colour and width, deleting one or all
// trajectories, the table of one, and reading the step size, delay, width
// and start point. The dialogs are modeless; the window makes each once and
// then only shows and hides it. While one is shown the window's mouse
// mode is "Trajetórias"; closing it sets mode 125.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"
#include "shell/ldvec.h"

class TPlot1Win;
struct OrbitRecord;

inline constexpr int kIvpValueTextCount = 10;
inline constexpr int kIvpValueTextSize = 256;

// The controls of the dialogs.
enum IvpControl : int {
  kIvpTrajectoryList = 294,
  kIvpX = 211,
  kIvpY = 212,
  kIvpZ = 213,
  kIvpWidth = 214,
  kIvpDelay = 215,
  kIvpT0 = 216,
  kIvpSteps = 217,
  kIvpStepSize = 220,
  kIvpXLabel = 231,
  kIvpYLabel = 232,
  kIvpZLabel = 233,
  kIvpMethod1 = 251,
  kIvpMethod2 = 252,
  kIvpMethod3 = 253,
  kIvpSaveAsText = 275,
  kIvpTrace = 91,
  kIvpLook = 742,
  kIvpDeleteOne = 52,
  kIvpDeleteAll = 54,
  kIvpTable = 757,
  kIvpColour = 208,
};

// The integer an edit holds (as atol reads it, saturated); 0 without one.
int IvpEditInteger(const TEdit* e);

class TIvp0Dlg : public TComboDlg {
 public:
  // kinds end in -1; remembered is the window's remembered item of the
  // dialog's kind, read at set-up and written with every choice.
  TIvp0Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered);

  void SetupWindow() override;
  void InitControls() override;
  void ItemSelected() override;
  void RefreshFromWindow() override;
  void DialogClosed() override;
  // Fills the fields from the selected trajectory (nothing here).
  virtual void ShowTrajectory() {}
  // Traces a trajectory from the fields (nothing here); look traces slowly.
  virtual void TraceTrajectory(bool look) {}

  // 0 for 251, 1 for 252, else 2; -1 without the method buttons.
  int ReadMethod() const;
  // Edit 220 through the window's evaluator: 6 when |h| < 1e-16; 0 and h
  // untouched without the step edit.
  int ReadStepSize(long double& h);
  // Edit 215: below 1 is 14, else it becomes the window's delay factor.
  int ReadDelay();
  // Edit 214 when 1..25, else 1.
  int ReadLineWidth() const;
  void FillTrajectoryList();
  void FillTrajectoryEdits();
  // "ivps [" + the document's file name as the window shows it + "]".
  void UpdateCaption();

  // The trajectory shown at a list position (newest first); null beyond.
  OrbitRecord* RecordAt(int position) const;
  // Splits an initial-value list at each ';' into the value texts (at most
  // ten, each cut to fit at a character boundary).
  void SplitValueTexts(const char* values);

  TPlot1Win& Plot;
  int16_t* Remembered;
  int EquationKind;  // the first kind mod 100
  OrbitRecord* SelectedRecord = nullptr;
  LdVec3 CurrentStart{0, 0, 0};
  long double CurrentTime = 0;
  LdVec3 MarkedStart{0, 0, 0};
  uint8_t ThreeDimensional = 0;
  uint8_t ComplexPlane = 0;
  uint8_t ColourChanged = 0;
  // The n-th order dialog's values (allocated for it alone).
  char* ValueTexts[kIvpValueTextCount] = {};
  int EditedValue = 0;

  ~TIvp0Dlg() override;

 protected:
  void CmTrace() { TraceTrajectory(false); }
  void CmLook() { TraceTrajectory(true); }
  void CmDeleteOne();
  void CmDeleteAll();
  void CmTable();
  void CmColour();
  void TrajectorySelected();
  // After a deletion: the list again, the companions and the item layer.
  void TrajectoriesChanged();
  // The selected trajectory's number of steps from edit 217, which must be
  // at least 1 (else 14); the document is marked when it changes.
  int ApplyTableSteps();
  // The buttons that need a selected trajectory, switched by the selection.
  virtual void EnableRecordButtons();

  TListBox* List;
  TEdit* Edits[10] = {};  // 211 .. 220
  TStatic* Labels[3] = {};
  // 52, 54, 757: enabled only while a trajectory is selected.
  TButton* RecordButtons[3] = {};
  TRadioButton* Methods[3] = {};
  TCheckBox* SaveAsText = nullptr;
  bool HasMethod = false;
  bool HasYZ = false;

  TEdit* Edit(int id) const { return id >= kIvpX && id <= kIvpStepSize ? Edits[id - kIvpX] : nullptr; }

  DECLARE_RESPONSE_TABLE(TIvp0Dlg);
};

class TIvpDlg : public TIvp0Dlg {
 public:
  using TIvp0Dlg::TIvp0Dlg;

  void SetupWindow() override;
  void ShowTrajectory() override;
  // Edits 211 (212, 213): x the real part of the root value the
  // compilation leaves (y its imaginary part in the complex plane); then
  // 17 outside the view, or on log axes 6 when the point has no place.
  int ReadStartPoint(LdVec3& point);
  // Reads the start point and, when valid, marks it and shows it.
  void ApplyStartPoint();
  // The record's start becomes the four texts of 211, 212, 213 and 216,
  // compiled, so that it follows the parameters.
  void StoreStartFormulas(OrbitRecord& record);
};
