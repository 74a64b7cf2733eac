// Curves F = 0 (implicit curves, surface intersections, level curves):
// the stored branches drawn again, and a search for new ones when asked.
#pragma once

class TDC;
class TPlotWin;

// Draws item itemIndex onto dc: its stored branches, then, while the item
// asks for a search, branches traced from random seeds that no drawn
// branch covers yet. 0 when done, 83 when stopped by S, or the code of
// another key that the last poll returned. The search reads pixels back
// from dc, so it runs only on a screen paint's item layer.
int DrawImplicitCurve(TPlotWin& win, TDC& dc, int itemIndex);
