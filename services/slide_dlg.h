// The parameter dialogs of a plot window: one slider dialog per parameter
// and one for all of them. Here the part the window's life needs.
#pragma once

#include "shell/generic_dialogs.h"

class TSlideDlg : public TDlg {
 public:
  TSlideDlg(TWindow* parent, const char* templateName, int32_t* rememberedPos = nullptr)
      : TDlg(parent, templateName, rememberedPos) {}
  // The slider shows its values with the window's decimals.
  virtual void SetSliderDecimals(int decimals) {}
};
