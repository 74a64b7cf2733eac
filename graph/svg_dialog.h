// The SVG options dialog "SVG": picture width and height and, for windows
// that offer them, a frame sequence with its count and animation
// parameter. Nothing reaches the caller or the window unless every check
// passed and the dialog closed with OK.
#pragma once

#include <cstdint>

#include "shell/generic_dialogs.h"

class TDvkWing;

class TSVGDlg : public TDlg {
 public:
  TSVGDlg(TDvkWing* window, const char* templateName, int32_t& width, int32_t& height);
  void SetupWindow() override;
  bool CanClose() override;
  // Command 271: the count and the parameter show while it is checked.
  void CmFramesCheck();

 private:
  TDvkWing* window_;
  int32_t framesAllowed_;
  int32_t& width_;
  int32_t& height_;
  TEdit* widthEdit_;
  TEdit* heightEdit_;
  TEdit* countEdit_;
  TEdit* parameterEdit_;
  TStatic* widthLabel_;
  TStatic* heightLabel_;
  TStatic* parameterLabel_;
  TCheckBox* framesCheck_;

  DECLARE_RESPONSE_TABLE(TSVGDlg);
};
