// The initial-value dialogs of each equation kind: flows dx/dt ("IVP10"),
// sequences ("IVP12"), equations of order n ("IVP20") and slope equations
// dy/dx ("IVP11"). Each adds a trajectory from the typed values, at full
// speed ("traçar") or slowly with the window's echo ("olhar").
#pragma once

#include <string>

#include "traject/windows/ivp_dialogs.h"

enum IvpKindControl : int {
  kIvpDuration = 217,
  kIvpTerms = 221,
  kIvpDerivativeList = 296,
  kIvpForward = 251,
  kIvpBackward = 252,
  kIvpBoth = 253,
  kIvpDurationLimited = 271,
  kIvpEndPoint = 724,
};

class TIvp10Dlg : public TIvpDlg {
 public:
  TIvp10Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered);

  void SetupWindow() override;
  void ItemSelected() override;
  void TraceTrajectory(bool look) override;
  // 1 forwards ("seguir"), -1 backwards ("retr"), 0 both.
  int ReadDirection() const;

 protected:
  void EnableRecordButtons() override;
  // The selected trajectory's end point and time become the start, so
  // that "traçar" goes on from there.
  void CmEndPoint();

  TRadioButton* Directions[3];
  TCheckBox* DurationLimited;
  TButton* EndPointButton;

  DECLARE_RESPONSE_TABLE(TIvp10Dlg);
};

class TIvp12Dlg : public TIvpDlg {
 public:
  TIvp12Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered);

  void ShowTrajectory() override;
  void TraceTrajectory(bool look) override;
  // The integer in 221, or -17 when it is below 1.
  int ReadTermCount() const;

 protected:
  TEdit* Terms;
};

class TIvp20Dlg : public TIvp0Dlg {
 public:
  TIvp20Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered);

  void SetupWindow() override;
  void ItemSelected() override;
  void ShowTrajectory() override;
  void TraceTrajectory(bool look) override;
  // "0" .. n - 1, the first selected.
  void FillDerivativeList();
  // The n values, each ended by ";", in derivative order.
  std::string JoinedValues() const;

  int Order = 2;

 protected:
  void DerivativeSelected();
  // Edit 211 into the value being edited.
  void StoreEditedValue();

  TListBox* Derivatives;

  DECLARE_RESPONSE_TABLE(TIvp20Dlg);
};

class TIvp11Dlg : public TIvpDlg {
 public:
  TIvp11Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered);

  void SetupWindow() override;
  void ShowTrajectory() override;
  void TraceTrajectory(bool look) override;
  // 211 and 212 evaluated (parameters allowed); no view test.
  int ReadInitialPoint(LdVec3& point);
};
