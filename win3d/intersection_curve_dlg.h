// The branches of one surface-intersection curve ("INTERC"): the two
// source surfaces shown above the list, the intersection window asked to
// show them or to search for more.
#pragma once

#include <cstdint>

#include "win3d/level_dlg.h"

class TStatic;

class TIntSSDlg : public T3DIvpDlg {
 public:
  TIntSSDlg(TPlotRWin& window, const char* templateName, int16_t item);

  void SetupWindow() override;
  // The sources' texts, the list, colour slot 8 from the item's pen; the
  // list counts as unchanged.
  void Refresh();
  void CmShow();
  void CmSearch();
  void CmOk() override;
  void CmCancel() override;
  void DeleteOne() override;
  void DeleteAll() override;

  TStatic* FirstSource;
  TStatic* SecondSource;

 private:
  DECLARE_RESPONSE_TABLE(TIntSSDlg);
};
