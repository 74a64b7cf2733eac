// The item box dialog: the box an item is drawn and clipped in, typed and
// locked, or left to be computed from the item.
#include <cmath>

#include "items/plot_item.h"
#include "platform/dc.h"
#include "shell/generic_dialogs.h"
#include "win3d/plot_r_win.h"

namespace {

// Whole expressions: a longer text is read in full.
constexpr int kFieldBytes = 256;
constexpr long double kMinExtent = 1e-13L;
constexpr long double kSameCorner = 1e-16L;
constexpr int kInconsistent = 6;

long double L1(const LdVec3& a, const LdVec3& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

}  // namespace

// The six texts are evaluated only when the box is locked, and a failing one returns before the
// item is touched. A nonzero force makes the recomputation run even if nothing differs.
void TPlotRWin::ItemBoxDialog(int16_t item, int force) {
  if (!IsUsedItem(item)) return;
  PlotItem& it = Item(item);
  char texts[6][kFieldBytes];
  const long double shown[6] = {it.boxMin.x, it.boxMax.x, it.boxMin.y, it.boxMax.y, it.boxMin.z, it.boxMax.z};
  for (int k = 0; k < 6; ++k) FormatValue(shown[k], texts[k], sizeof texts[k], false);
  const bool mesh = IsMeshSurface(it);
  const char* name = mesh ? "AUTOBOXa" : (it.kind == 305 || it.kind > 309) ? "AUTOBOXb" : "AUTOBOXc";
  // The last letter of the template name decides: the 'c' template gets a null pointer for the
  // flag52 box, and flag52 then stays as it is.
  const bool hasFree = name[7] != 'c';
  bool boxFree = it.flag52 != 0;
  bool locked = it.flag54 == 0;
  TGenBoolDlg dlg(this, name, hasFree ? &boxFree : nullptr, &locked, kFieldBytes, texts[0], texts[1], texts[2],
                  texts[3], texts[4], texts[5]);
  if (dlg.Execute() != IDOK) return;
  bool changed = force || locked != (it.flag54 == 0);
  LdVec3 lo = it.boxMin, hi = it.boxMax;
  if (locked) {
    long double* const order[6] = {&lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z};
    // The texts lie as min, max pairs per axis, while order takes the three minima first: entry 3
    // reads text 1 into hi.x. The first text that fails ends the loop and gives the error code.
    const int textOf[6] = {0, 2, 4, 1, 3, 5};
    int code = 0;
    for (int k = 0; k < 6 && code == 0; ++k) code = EvaluateText(texts[textOf[k]], order[k]);
    if (code == 0 && (hi.x < lo.x + kMinExtent || hi.y < lo.y + kMinExtent || hi.z < lo.z + kMinExtent))
      code = kInconsistent;
    if (code != 0) {
      ErrorBox(static_cast<int16_t>(code));
      return;
    }
    if (!changed)
      changed = (hasFree && boxFree != (it.flag52 != 0)) || L1(lo, it.boxMin) > kSameCorner ||
                L1(hi, it.boxMax) > kSameCorner;
  }
  it.flag54 = locked ? 0 : 1;
  if (hasFree) it.flag52 = boxFree ? 1 : 0;
  if (!changed) return;
  it.boxMin = lo;
  it.boxMax = hi;
  // The second box of these kinds supplies the level ranges that the level dialog binds, so it
  // follows the new box.
  if (it.kind == 301 || it.kind == 305) {
    it.boxMin2 = lo;
    it.boxMax2 = hi;
  }
  if (mesh)
    ComputeSurfaceMesh(item);
  else
    ComputeItemBox3D(item);
  // AutoBox3D unites the item boxes, so it has to come after this item's box is final.
  AutoBox3D();
  FitViewToBox();
  InvalidateLayers(kItemLayer);
  {
    TClientDC dc(*this);
    PaintLayers(dc);
  }
  Modified = 1;
}
