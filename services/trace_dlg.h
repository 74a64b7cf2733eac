// The trace dialog of a plot window: a point run along a curve by a
// scroll bar or a typed value, with what can be derived from it there.
// The window keeps entry 27 of its bar-unit tables for its scroll bar.
#pragma once

#include <cstdint>

#include "items/item_pickers.h"

class TTraceDlg : public TComboDlg {
 public:
  // templateName "TRACE" (2D) or "TRACE3"; kinds end in a negative value.
  TTraceDlg(TPlotWin& window, const char* templateName, const int16_t* kinds);

  // After the window's bar units changed: range 0..U and page P of entry
  // 27, the thumb at the typed value (the middle when it is outside).
  virtual void SyncScrollBar();
};
