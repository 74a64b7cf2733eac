// The PicTeX options dialog "PICTEX": kind of file, picture width, box
// number and, for windows that offer them, a frame sequence with its page
// count and animation parameter. Nothing reaches the caller's fields unless
// every check passed and the dialog closed with OK.
#pragma once

#include <cstdint>

#include "shell/generic_dialogs.h"

class TDvkWing;

// The kind and the width.
class TPreTeXDlg : public TDlg {
 public:
  TPreTeXDlg(TDvkWing* window, const char* templateName, int32_t& kind, long double& width);
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  // The checked kind (0 when none is).
  int CheckedKind() const;
  // The width in 211: 0, or the code to show.
  int ReadWidth(long double* width) const;

  TDvkWing* window_;
  int32_t& kind_;
  long double& width_;
  TEdit* widthEdit_;
  TRadioButton* kinds_[4];
};

class TTeXDlg : public TPreTeXDlg {
 public:
  TTeXDlg(TDvkWing* window, const char* templateName, int32_t& kind, int32_t& box, int32_t& pages,
          long double& width, char* parameterText);
  void SetupWindow() override;
  bool CanClose() override;
  // Command 271: the page count and the parameter show while it is checked.
  void PagesClicked();

 private:
  int32_t& box_;
  int32_t& pages_;
  char* parameterText_;  // 41 bytes
  TEdit* boxEdit_;
  TEdit* pagesEdit_;
  TEdit* parameterEdit_;
  TEdit* blankEdit_;
  TCheckBox* pagesCheck_;
  TStatic* parameterLabel_;
  TStatic* blankLabel_;

  DECLARE_RESPONSE_TABLE(TTeXDlg);
};
