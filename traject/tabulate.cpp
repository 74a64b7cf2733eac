#include "traject/tabulate.h"

#include <utility>

#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "traject/intrinsic_curves.h"

namespace {
testhooks::TabulateStandIns& StandIns() {
  static testhooks::TabulateStandIns standIns;
  return standIns;
}
}  // namespace

void TabulateOrbit(TPlotWin& win, TableText& text, int itemIndex, OrbitRecord* trajectory, int width, int decimals) {
  if (StandIns().orbit) StandIns().orbit(win, text, itemIndex, trajectory, width, decimals);
}

void TabulateIntegralCurve(TPlotWin& win, TableText& text, int itemIndex, int width, int decimals) {
  if (StandIns().integralCurve) StandIns().integralCurve(win, text, itemIndex, nullptr, width, decimals);
}

void TabulateIntrinsicCurve(TPlotWin& win, TableText& text, int itemIndex, int width, int decimals) {
  if (StandIns().intrinsicCurve) {
    StandIns().intrinsicCurve(win, text, itemIndex, nullptr, width, decimals);
    return;
  }
  if (!win.IsUsedItem(itemIndex)) return;
  // Tabulating draws the curve on the window too.
  TClientDC dc(win);
  if (win.Item(itemIndex).kind == ItemKind::SpaceIntrinsic) {
    DrawIntrinsicCurve3D(win, dc, itemIndex, &text, width, decimals);
  } else {
    DrawIntrinsicCurve(win, dc, itemIndex, &text, width, decimals);
  }
}

void testhooks::SetTabulateStandIns(TabulateStandIns standIns) { StandIns() = std::move(standIns); }
