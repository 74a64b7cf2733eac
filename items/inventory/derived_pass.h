// The forward pass that carries a change on to derived items: every
// window walks its inventory the same way and rebuilds by its own codes.
#pragma once

#include <functional>

class TPlotWin;

// Marks item index (every item when index < 0), then walks from
// max(index, 0) to the last item in index order: a derived item (code > 0)
// that is marked itself or whose first or second source stands before it
// and is marked is marked and handed to rebuild. An end point (code 125)
// keeps a text offset in its second source: only its first counts.
void ForEachDerivedItemToRebuild(TPlotWin& w, int index, const std::function<void(int item)>& rebuild);
