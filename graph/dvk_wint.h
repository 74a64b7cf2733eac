// The text-label layer of the plot windows: mouse texts, evaluated texts
// and equation labels on the graph.
#pragma once

#include "graph/grid_win.h"

class TDvkWint : public TGridWin {
 public:
  TDvkWint(TWindow* parent, const char* title);
};
