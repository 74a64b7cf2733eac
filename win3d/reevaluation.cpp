// Bringing the items up to date after a parameter changed or a document
// was read, and the surfaces that the 2D window's solids add.
#include <cmath>

#include "items/item_compiler.h"
#include "items/item_routines.h"
#include "items/plot_item.h"
#include "services/plot0_win.h"
#include "shell/vectors.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int32_t kStoredBoxVersion = 12;

}  // namespace

void TPlotRWin::ReevaluateAllRanges() {
  // Ranges first: a box made before them would follow the interval of the
  // previous parameter value.
  TPlotQWin::ReevaluateAllRanges();
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) ComputeItemGeometry(i);
}

void TPlotRWin::AfterLoad() {
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) ComputeItemGeometry(i);
  if (FileFormatVersion < kStoredBoxVersion) {
    AutoBox3D();
  } else {
    // The box saved with the document stays, whatever the items say now.
    MidpointVec3(Camera.boxCentre, Camera.boxMin, Camera.boxMax);
    UpdateView();
    Camera.rayStep = (std::fabs(Camera.boxMax.x - Camera.boxMin.x) + std::fabs(Camera.boxMax.y - Camera.boxMin.y)) *
                     rayStepFactor;
  }
  ComputeBoxScale();
  Camera.boxObserver = Camera.observer;
  NormalizeBoxPoint(Camera.boxObserver);
  ComputeViewDirection();
}

bool TPlotRWin::ReadBodyUsable(int32_t version) const {
  auto finite = [](const LdVec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
  if (!finite(Camera.observer)) return false;
  if (version < kStoredBoxVersion) return true;
  const LdVec3& lo = Camera.boxMin;
  const LdVec3& hi = Camera.boxMax;
  return finite(lo) && finite(hi) && hi.x > lo.x && hi.y > lo.y && hi.z > lo.z;
}

bool TPlotRWin::AddParametricSurface(const char* x, const char* y, const char* z, const long double ranges[4],
                                     const uint16_t grid[2]) {
  if (!AddItem(ItemKind::ParametricSurface, ranges[0], ranges[1], x, y, z, "", "")) return false;
  const int n = Inv->LastUsedIndex;
  PlotItem& it = Item(n);
  it.rangeLo[1] = ranges[2];
  it.rangeHi[1] = ranges[3];
  it.gridU = static_cast<int16_t>(grid[0]);
  it.gridV = static_cast<int16_t>(grid[1]);
  ResetItemRange(*this, n);
  CompileItem(*this, n);
  AddItemLabel(this);
  // A family: its box is never cut.
  it.familyOn = 1;
  ItemEdited(static_cast<int16_t>(n), true);
  InventoryChanged(1);
  SetFocus();
  return true;
}
