/*
 * Places the equation labels in a column grid from the view's upper left corner, and rescales
 * labels after each view change made here. The view methods share one pattern: HalfExtents is
 * saved first, because the base class call may replace it, and RescaleLabels then gets the new and
 * old values.
 */
#include <cmath>

#include "graph/dvk_wint.h"

void TDvkWint::HomeEquations() {
  if (!EquationLabelList) return;
  int n = 0;
  long double rowHeight = 0.0L;
  {
    TClientDC dc(this);
    // Labels not shown are not measured, but they are counted and take a cell.
    for (TextLabel* p = EquationLabelList; p; p = p->next) {
      ++n;
      if (!p->shown) continue;
      TFont font(p->font);
      dc.SelectObject(font);
      const TSize extent = dc.GetTextExtent(p->text);
      const long double h = extent.cy * UnitsPerPixel.y;
      if (h > rowHeight) rowHeight = h;
    }
    dc.RestoreFont();
  }
  const bool measured = rowHeight >= 1e-13L;
  // With nothing measured a row is a tenth of the half height, so just under 20 fit; the labels
  // are placed without a redraw.
  if (!measured) rowHeight = 0.1L * HalfExtents.y;
  // At least one row, also when not even one fits or the quotient is not a
  // number.
  const long double fit = (2.0L * HalfExtents.y - 6.0L * UnitsPerPixel.y) / rowHeight;
  int rows = std::isfinite(fit) ? RoundToInt(fit) : 1;
  if (rows < 1) rows = 1;
  // Rounds up: 7 labels in 3 rows need 3 columns.
  const int columns = (n + rows - 1) / rows;
  const long double columnWidth = (2.0L * HalfExtents.x - 6.0L * UnitsPerPixel.x) / columns;
  int c = 0;
  int r = 0;
  for (TextLabel* p = EquationLabelList; p; p = p->next) {
    p->x = ViewBox.xmin + 3.0L * UnitsPerPixel.x + c * columnWidth;
    p->y = ViewBox.ymax - 3.0L * UnitsPerPixel.y - r * rowHeight;
    p->anchor = AnchorWindow;
    SubtractLabelAnchor(p);
    p->font.lfEscapement = 0;
    if (++r == rows) {
      ++c;
      r = 0;
    }
  }
  if (measured) {
    InvalidateLayers(LabelLayerLevel);
    Invalidate(false);
  }
}

void TDvkWint::PreviousView() {
  const LdVec2 old = HalfExtents;
  TGridWin::PreviousView();
  RescaleLabels(HalfExtents, old);
}

void TDvkWint::SetViewCentre(LdVec2 centre, long double halfWidth) {
  const LdVec2 old = HalfExtents;
  TGridWin::SetViewCentre(centre, halfWidth);
  RescaleLabels(HalfExtents, old);
}

void TDvkWint::SetViewBox(long double cx, long double cy, long double hx, long double hy, bool box) {
  const LdVec2 old = HalfExtents;
  TGridWin::SetViewBox(cx, cy, hx, hy, box);
  RescaleLabels(HalfExtents, old);
}

void TDvkWint::RestoreDefaultView() {
  const LdVec2 old = HalfExtents;
  TGridWin::RestoreDefaultView();
  RescaleLabels(HalfExtents, old);
}
