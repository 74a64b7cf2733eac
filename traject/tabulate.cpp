#include "traject/tabulate.h"

#include <utility>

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
  if (StandIns().intrinsicCurve) StandIns().intrinsicCurve(win, text, itemIndex, nullptr, width, decimals);
}

void testhooks::SetTabulateStandIns(TabulateStandIns standIns) { StandIns() = std::move(standIns); }
