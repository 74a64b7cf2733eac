// The items of a plot window and the arrays kept beside them, one entry per
// item: name, group mark and five per-item trees.
#pragma once

#include <cstdint>

#include "items/plot_item.h"

inline constexpr int kItemNameSize = 21;
inline constexpr int kDefaultLastAllowedIndex = 35;
inline constexpr int kMaxLastAllowedIndex = 32000;

struct PlotInventory {
  int16_t LastUsedIndex = -1;     // items occupy 0 .. this, without gaps
  int16_t LastAllowedIndex = -1;  // capacity - 1
  PlotItem* Items = nullptr;
  char (*Names)[kItemNameSize] = nullptr;
  uint8_t* Marks = nullptr;
  // The item's implicit form along a ray, its interval ends, its arrow
  // parameter and the transform of the 2D tools.
  ExprNode** RayTrees = nullptr;
  ExprNode** LowTrees = nullptr;
  ExprNode** HighTrees = nullptr;
  ExprNode** ArrowTrees = nullptr;
  ExprNode** TransformTrees = nullptr;
};

// The arrays of capacity n + 1, every entry cleared and every record
// array-constructed; false, with nothing allocated, when memory fails.
bool AllocInventoryArrays(PlotInventory* inv, int n, uint32_t** labelColours);
// The five per-item trees of entry k freed and cleared.
void FreeEntryTrees(PlotInventory* inv, int k);
// Entry k of to receives copies of the five per-item trees of entry i of
// from (the two may be one inventory); what k held must have been freed.
void CopyEntryTrees(const PlotInventory& from, int i, PlotInventory* to, int k);
// Frees the per-item trees up to the last allowed index and every array
// (the items' own contents must have been freed); the pointers cleared.
void FreeInventoryArrays(PlotInventory* inv, uint32_t** labelColours);
