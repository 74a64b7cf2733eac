// The tick fit before every grid-and-axes pass: a spacing the drawing area
// can show, decimals the numbers need, and the index range of the ticks in
// view.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graph/grid_win.h"

namespace {

// Coarsens the spacing s by tens until at most `limit` intervals span the
// view's 2 h. A spacing of 0 (only damaged settings hold one) becomes 1; a
// count that is not finite, or a drawing area under 8 pixels, is left
// alone, since no number of steps would bring it down. True when s changed.
bool FitDensity(long double& s, long double h, int32_t limit) {
  bool changed = false;
  if (s == 0.0L) {
    s = 1.0L;
    changed = true;
  }
  long double n = 2.0L * h / s;
  if (!std::isfinite(n) || limit < 1) return changed;
  while (n > limit) {
    s *= 10.0L;
    n *= 0.1L;
    changed = true;
  }
  return changed;
}

// Raises the decimals (the setting's value mod 10, the unit mark above 9
// kept) while one decimal step is larger than the distance between
// numbered ticks, to at most 4, when the axis carries numbers.
int16_t FitDecimals(int16_t setting, int16_t every, long double s, bool numbered) {
  int d = setting % 10;
  long double v = std::pow(10.0L, static_cast<long double>(-d));
  const long double step = std::max<int16_t>(every, 1) * s;
  while (v > step && d < 4 && numbered) {
    ++d;
    v *= 0.1L;
  }
  return static_cast<int16_t>(setting > 9 ? d + 10 : d);
}

// q truncated toward zero; false, with index kept, when it does not fit.
bool TickIndex(long double q, int32_t* index) {
  if (!(std::fabs(q) < 2147483647.0L)) return false;
  *index = static_cast<int32_t>(q);
  return true;
}

}  // namespace

void TGridWin::FitTickSpacing() {
  long double sx = TickSpacing.x, sy = TickSpacing.y;
  const long double hx = HalfExtents.x, hy = HalfExtents.y;
  bool changed = FitDensity(sx, hx, ClientWidth8);
  changed |= FitDensity(sy, hy, ClientHeight8);
  if (TicksShown) {
    if (sx > 3.0L * hx) {
      sx = 0.5L * hx;
      changed = true;
    }
    if (sy > 3.0L * hy) {
      sy = 0.5L * hy;
      changed = true;
    }
  }
  TickSpacing = {sx, sy};
  XTickDecimals = FitDecimals(XTickDecimals, XLabelEvery, sx, (NumberOptions & 1) != 0);
  YTickDecimals = FitDecimals(YTickDecimals, YLabelEvery, sy, (NumberOptions & 2) != 0);
  if (changed && GridDialog) RefillGridIntervals();

  const LdBox& b = UseAltViewBox ? AltViewBox : ViewBox;
  bool fits = TickIndex(b.xmax / sx, &TickLastX);
  fits &= TickIndex(b.xmin / sx, &TickFirstX);
  fits &= TickIndex(b.ymax / sy, &TickLastY);
  fits &= TickIndex(b.ymin / sy, &TickFirstY);
  if (!fits) TicksShown = 0;
}
