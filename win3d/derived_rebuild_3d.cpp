// The 3D window's rebuild of derived items: the shared forward pass, each
// item rebuilt by the builder of its derived-op code and meshed again when
// the rebuilt item is a surface.
#include "items/inventory/derived_items.h"
#include "items/inventory/derived_pass.h"
#include "items/intersection_pairs.h"
#include "items/plot_item.h"
#include "services/tools/combined_items.h"
#include "services/tools/point_lists.h"
#include "services/tools/traced_items.h"
#include "win3d/plot_r_win.h"
#include "win3d/surface_intersection.h"

void TPlotRWin::RebuildByDerivedOp(int16_t index) {
  const int16_t op = Item(index).derivedOp;
  if (IsCombinationOp(op)) {
    RebuildCombination(*this, index);
    if (IsMeshSurface(Item(index))) ComputeSurfaceMesh(index);
  } else if (IsTracedItemOp(op)) {
    RebuildTracedItem(*this, index);
    if (op == kTangentPlaneOp) ComputeSurfaceMesh(index);
  } else if (IsSurfaceIntersectionOp(op)) {
    BuildSurfaceIntersection(*this, index);
  } else if (op == kGradientOp) {
    RebuildGradientField(*this, index);
  } else if (op == kPointListOp) {
    ::RebuildPointList(*this, index);
  } else if (op == kIndicatrixOp) {
    RebuildIndicatrix(*this, index);
  }
}

void TPlotRWin::RebuildDerivedItem(int index) {
  ForEachDerivedItemToRebuild(*this, index, [this](int j) { RebuildByDerivedOp(static_cast<int16_t>(j)); });
}
