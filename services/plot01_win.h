// The plot-window layer that owns the table window and the settings dialog.
// For now it only passes everything on to the layer below; the table and
// settings code fill it in.
#pragma once

#include "services/plot0_win.h"

class TPlot01Win : public TPlot0Win {
 public:
  TPlot01Win(TWindow* parent, const char* title) : TPlot0Win(parent, title) {}
};
