#include "win3d/plot_s_win.h"

#include "items/item_compiler.h"
#include "items/plot_item.h"

TPlotSWin::TPlotSWin(TWindow* parent, const char* title) : TPlot11Win(parent, title) {
  Dimension = 3;
  // Until it is the real 3D window it leaves the 3D defaults alone.
  WriteDefaultsFlag = false;
}

void TPlotSWin::ItemBoxDialog(int item, int mode) {
  Calls.push_back("ItemBoxDialog " + std::to_string(item) + " " + std::to_string(mode));
}

void TPlotSWin::OpenLevelCurves(int item) { Calls.push_back("OpenLevelCurves " + std::to_string(item)); }

void TPlotSWin::ItemEdited(int16_t item, bool recompute) {
  Calls.push_back("ItemEdited " + std::to_string(item) + (recompute ? " 1" : " 0"));
}

bool TPlotSWin::AddParametricSurface(const char* x, const char* y, const char* z, const long double ranges[4],
                                     const uint16_t grid[2]) {
  if (!AddItem(ItemKind::ParametricSurface, ranges[0], ranges[1], x, y, z)) return false;
  const int n = Inv->LastUsedIndex;
  PlotItem& it = Item(n);
  it.rangeLo[1] = ranges[2];
  it.rangeHi[1] = ranges[3];
  it.gridU = static_cast<int16_t>(grid[0]);
  it.gridV = static_cast<int16_t>(grid[1]);
  CompileItem(*this, n);
  Calls.push_back("AddParametricSurface " + std::to_string(n));
  return true;
}
