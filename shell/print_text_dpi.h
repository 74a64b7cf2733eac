// The dots per inch printed texts are sized for: the screen's times the
// print scale, so that texts keep the size the screen gives them relative
// to the picture (at the paper's point size the opaque boxes of the axis
// numbers cover the curves near the axes).
#pragma once

#include <algorithm>

#include "platform/dc.h"
#include "shell/dvk_win.h"
#include "shell/helpers.h"

inline int PrintTextDpi(TDvkWin& w) {
  int screenDpi = 96;
  {
    TClientDC screen(w);
    if (const int d = screen.GetDeviceCaps(LOGPIXELSY); d > 0) screenDpi = d;
  }
  return std::max(1, static_cast<int>(RoundToInt(screenDpi * w.PrintScale)));
}
