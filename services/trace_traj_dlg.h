// The trajectory trace dialog of a plot window: the point of a chosen
// trajectory at a time moved by a scroll bar or typed, and its field
// vector. The window keeps entry 28 of its bar-unit tables for its scroll
// bar.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"

class TTraceTrajDlg : public TComboDlg {
 public:
  // templateName "TRACETRAJ"; kinds end in a negative value.
  TTraceTrajDlg(TPlotWin& window, const char* templateName, const int16_t* kinds);

  // After the window's bar units changed or another trajectory was chosen:
  // range 0..U and page P of entry 28 over the trajectory's time bounds.
  virtual void SyncScrollBar();
};
