// The colour editor of the colour window: red, green and blue of one
// palette entry, on "RGB". Modeless; "fechar" hides it.
#pragma once

#include <cstdint>

#include "shell/generic_dialogs.h"

class TColWin;

class TEditRGBDlg : public TDlg {
 public:
  TEditRGBDlg(TColWin* colorWindow, int16_t* index);
  void SetupWindow() override;
  // The three edits show the edited entry's values.
  void ShowValues();
  // Commands 91 ("aplicar") and 1: values outside 0..255 give error 17 and
  // change nothing; others become the entry, in the colour window's palette
  // and its owner's. Black and white stay as they are.
  void ApplyValues();

  int16_t* Index;          // the colour window's current index
  TColWin* ColorWindow;    // whose palette is edited

 private:
  void CmHide() { HideDialog(); }

  TEdit* edits_[3];

  DECLARE_RESPONSE_TABLE(TEditRGBDlg);
};
