// An item's stored trajectories drawn again at a repaint: the solutions of
// an n-th order item, the orbits of a sequence item and the direction
// field and trajectories of a flow item, the last two once per family
// member. Each stops at the first non-zero result and returns it.
#pragma once

class TDC;
class TPlotWin;

// Newest first.
int DrawXdotOrbits(TPlotWin& win, TDC& dc, int itemIndex);
// Newest first, once per family member.
int DrawSequenceItem(TPlotWin& win, TDC& dc, int itemIndex);
// The window's direction field, then (when that gave 0) the trajectories
// oldest first; once per family member.
int DrawFlowItem(TPlotWin& win, TDC& dc, int itemIndex);
int DrawXdotItem(TPlotWin& win, TDC& dc, int itemIndex);
