// Curves F = 0 (implicit curves, surface intersections, level curves):
// the stored branches drawn again, and a search for new ones when asked.
#pragma once

#include <functional>
#include <vector>

class TDC;
class TPlotWin;

// Draws item itemIndex onto dc: its stored branches, then, while the item
// asks for a search, branches traced from random seeds that no drawn
// branch covers yet. 0 when done, 83 when stopped by S, or the code of
// another key that the last poll returned. The search reads pixels back
// from dc, so it runs only on a screen paint's item layer.
int DrawImplicitCurve(TPlotWin& win, TDC& dc, int itemIndex);

// For the tests: while set, the search counts its seed calls (with the
// value of the family parameter at each) and its key polls, and keyAt
// (when given) answers poll n (1, 2, ...) in place of the keyboard.
struct ImplicitSearchProbe {
  int seedCalls = 0;
  int polls = 0;
  std::vector<long double> parameterAtSeed;
  std::function<int(int poll)> keyAt;
};
void SetImplicitSearchProbe(ImplicitSearchProbe* probe);
