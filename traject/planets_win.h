// The planets window: n-body orbit systems (".kv2").
#pragma once

#include "shell/dvk_win.h"

class TPlotXWin : public TDvkWin {
 public:
  TPlotXWin(TWindow* parent, const char* title);
};
