/*
 * Recomputes the tick, dot and arrow lengths in world units after the base's view update, then
 * refills an existing view dialog.
 */
#include "graph/grid_win.h"

TGridWin::TGridWin(TWindow* parent, const char* title) : TDvkWing(parent, title) {}

void TGridWin::UpdateView() {
  TDvkWing::UpdateView();
  ComputeTickLengths();
  if (ViewDialog) RefillViewDialog();
}

void TGridWin::ComputeTickLengths() {
  TickHalfLength = (TickSizePx * 0.5L) * UnitsPerPixel;
  DotHalfSize = (DotSizePx * 0.5L) * UnitsPerPixel;
  ArrowLen = ArrowSizePx * UnitsPerPixel.x;
}
