// Carrying a typed view into the window: linear views through the view
// operations, the log-axes window's edges snapped to decades.
#include <cmath>

#include "graph/dvk_wing.h"
#include "shell/helpers.h"

void TDvkWing::SetView(LdVec2 a, LdVec2 b, bool box) {
  if (box)
    SetViewBox(a.x, a.y, b.x, b.y, true);
  else
    SetViewCentre(a, b.x);
}

namespace {

constexpr long double kSameLinearEdge = 1e-13L;

// lo and hi to their nearest decades; true when an exponent differs from
// the shown ones.
bool SnapToDecades(long double& lo, long double& hi, long double& shownLo, long double& shownHi) {
  const int32_t a0 = RoundToInt(shownLo), b0 = RoundToInt(shownHi);
  const long double ln10 = std::log(10.0L);
  const int32_t a = RoundToInt(std::log(lo) / ln10), b = RoundToInt(std::log(hi) / ln10);
  lo = std::exp(a * ln10);
  hi = std::exp(b * ln10);
  shownLo = a;
  shownHi = b;
  return a != a0 || b != b0;
}

bool TakeLinearEdges(long double lo, long double hi, long double& shownLo, long double& shownHi) {
  const bool changed = std::fabs(shownLo - lo) > kSameLinearEdge || std::fabs(shownHi - hi) > kSameLinearEdge;
  shownLo = lo;
  shownHi = hi;
  return changed;
}

}  // namespace

void TDvkWing::SetLogAxesView(LdBox edges) {
  if (LogAxesMode < 1 || LogAxesMode > 3) return;
  bool changed = false;
  if (LogAxesMode == 1 || LogAxesMode == 3)
    changed |= SnapToDecades(edges.xmin, edges.xmax, AltViewBox.xmin, AltViewBox.xmax);
  if (LogAxesMode >= 2) changed |= SnapToDecades(edges.ymin, edges.ymax, AltViewBox.ymin, AltViewBox.ymax);
  if (LogAxesMode == 1) changed |= TakeLinearEdges(edges.ymin, edges.ymax, AltViewBox.ymin, AltViewBox.ymax);
  if (LogAxesMode == 2) changed |= TakeLinearEdges(edges.xmin, edges.xmax, AltViewBox.xmin, AltViewBox.xmax);
  if (!changed) return;
  LogRangeX = {edges.xmin, edges.xmax};
  LogRangeY = {edges.ymin, edges.ymax};
  ViewHistory(1);
  FitLabelMargins();
  ViewLayerValid = 0;
  Invalidate(false);
  Modified = 1;
}
