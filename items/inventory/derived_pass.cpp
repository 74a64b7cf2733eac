/*
 * Walks the inventory once in index order and calls back for derived items that a change reaches,
 * directly or through another derived item.
 */
#include "items/inventory/derived_pass.h"

#include <cstdint>
#include <vector>

#include "items/inventory/derived_items.h"
#include "items/plot_item.h"
#include "items/plot_win.h"

void ForEachDerivedItemToRebuild(TPlotWin& w, int index, const std::function<void(int item)>& rebuild) {
  const int last = w.Inv->LastUsedIndex;
  if (last < 0 || index > last) return;
  std::vector<uint8_t> marked(static_cast<size_t>(last) + 1, 0);
  for (int j = 0; j <= last; ++j) marked[j] = index < 0 || j == index;
  auto changedSource = [&](int s, int j) { return s >= 0 && s < j && marked[s]; };
  for (int j = index < 0 ? 0 : index; j <= last; ++j) {
    const PlotItem& it = w.Item(j);
    if (it.derivedOp <= 0) continue;
    const bool secondCounts = it.derivedOp != kEndPointOp && changedSource(it.sourceB, j);
    if (!marked[j] && !changedSource(it.sourceA, j) && !secondCounts) continue;
    // Marked for the items further on: with 2 changed, 5 built on 2 and 7 built on 5, this one
    // walk reaches both.
    marked[j] = 1;
    rebuild(j);
  }
}
