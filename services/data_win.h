// The data window of a plot window: a text window that lists the
// measurements recorded on one item at a time (newest first), steps to the
// next item, and deletes an item's records on request.
#pragma once

#include <cstdint>
#include <string>

#include "shell/text_win.h"

class TPlotWin;

class TDataWin : public TTextWin {
 public:
  // Made by its plot window, which outlives it.
  explicit TDataWin(TPlotWin& plotWin);

  void SetupWindow() override;
  // The records of the current item into the title and the text.
  void ShowItemData();
  void CmNextExample();
  void CmDeleteData();

  TPlotWin& PlotWin;
  int16_t ItemIndex = 0;

 private:
  DECLARE_RESPONSE_TABLE(TDataWin);
};

// The listing of an item's records: one line (CR LF ended) per record,
// label " = " values, newest first; only whole lines within limit bytes.
std::string MarkedPointListing(TPlotWin& plotWin, int itemIndex, size_t limit);
