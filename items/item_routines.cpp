/*
 * Moves ranges from an item's stored numbers to its table limits or to the interpreter's
 * variables, and packs the Riemann switches into an integer and back. The functions taking an
 * index do nothing for an unused item.
 */
#include "items/item_routines.h"

#include "items/plot_win.h"
#include "shell/helpers.h"

namespace {

constexpr int kRiemannOptionCount = 7;
constexpr int kRiemannSumCount = 6;
constexpr int kLastParameter = 23;  // W

void SetParameter(TPlotWin& w, int letter, long double value, long double low, long double high) {
  if (letter < 1 || letter > kLastParameter) return;
  w.Interp.VariableTable[letter] = Complex(value);
  w.Interp.ParameterLowBounds[letter] = Complex(low);
  w.Interp.ParameterHighBounds[letter] = Complex(high);
}

}  // namespace

void ResetItemRange(TPlotWin& w, int index) {
  if (!w.IsUsedItem(index)) return;
  PlotItem& it = w.Item(index);
  it.tableFrom = it.rangeLo[0];
  it.tableTo = it.rangeHi[0];
}

void LoadItemParameterRanges(TPlotWin& w, int index) {
  if (!w.IsUsedItem(index)) return;
  const PlotItem& it = w.Item(index);
  if (it.kind != ItemKind::Revolution || !it.flag56) return;
  // Each word holds two letters: 2021 gives letter 21 the low end a as its value and letter 20 the
  // high end b, both with the range a to b.
  const int first = RoundToInt(it.aux[3]);
  const int second = RoundToInt(it.aux[4]);
  const long double a = it.aux[6], b = it.aux[7], c = it.aux[9], d = it.aux[10];
  // The packed words come from documents: a letter beyond the parameters
  // would index past the variable tables.
  SetParameter(w, first % 100, a, a, b);
  SetParameter(w, first / 100, b, a, b);
  SetParameter(w, second % 100, c, c, d);
  SetParameter(w, second / 100, d, c, d);
}

int32_t PackRiemannFlags(const TPlotWin& w) {
  int32_t mask = 0;
  for (int k = 0; k < kRiemannOptionCount; ++k) {
    if (w.RiemannOptions[k]) mask |= 1 << k;
  }
  return mask;
}

void UnpackRiemannFlags(TPlotWin& w, int32_t mask) {
  for (int k = 0; k < kRiemannOptionCount; ++k) w.RiemannOptions[k] = (mask >> k) & 1;
  // Zero means no sum is chosen. The seventh option is no sum: mask 68 sets options 2 and 6 and
  // makes the first sum 3.
  w.FirstRiemannSum = 0;
  for (int k = 0; k < kRiemannSumCount; ++k) {
    if (w.RiemannOptions[k]) {
      w.FirstRiemannSum = k + 1;
      break;
    }
  }
}
