// The picture layer of the plot windows: pasted pictures and the metafile
// copy and export.
#pragma once

#include "graph/dvk_wint.h"

class TDvkWinm : public TDvkWint {
 public:
  TDvkWinm(TWindow* parent, const char* title);
};
