// Stand-in for the item-text builder, which comes with its own change: the
// equation labels show the first formula text until then. Remove this file
// when items/item_text.cpp arrives.
#include <cstdio>

#include "items/item_text.h"
#include "items/plot_win.h"

void ItemText(TPlotWin& w, int index, char* out, int limit, bool) {
  if (limit < 1) return;
  out[0] = 0;
  if (index < 0 || index > w.Inv->LastUsedIndex) return;
  const PlotItem& it = w.Item(index);
  std::snprintf(out, static_cast<size_t>(limit) + 1, "%s", it.text[1] ? it.text[1] : "");
}
