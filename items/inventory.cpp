/*
 * Allocates, frees and copies the parallel arrays of an inventory, in which one index selects an
 * item, its name, mark, label colour and five trees. Allocation fills a local inventory and hands
 * it over only when every array exists. The tree arrays own their trees, and LastAllowedIndex
 * gives their length when they are freed, so it must still match the allocation.
 */
#include "items/inventory.h"

#include <new>

#include "interp/expr_node.h"

namespace {

ExprNode** NewTreeArray(int count) {
  ExprNode** a = new (std::nothrow) ExprNode*[count];
  if (a) {
    for (int i = 0; i < count; ++i) a[i] = nullptr;
  }
  return a;
}

void FreeTreeArray(ExprNode**& a, int count) {
  if (!a) return;
  for (int i = 0; i < count; ++i) FreeTree(a[i]);
  delete[] a;
  a = nullptr;
}

}  // namespace

bool AllocInventoryArrays(PlotInventory* inv, int n, uint32_t** labelColours) {
  // n is the last index, not the count: n = 9 allocates 10 entries.
  const int count = n + 1;
  PlotInventory fresh;
  fresh.Items = new (std::nothrow) PlotItem[count];
  fresh.Names = new (std::nothrow) char[count][kItemNameSize];
  fresh.Marks = new (std::nothrow) uint8_t[count];
  fresh.RayTrees = NewTreeArray(count);
  fresh.LowTrees = NewTreeArray(count);
  fresh.HighTrees = NewTreeArray(count);
  fresh.ArrowTrees = NewTreeArray(count);
  fresh.TransformTrees = NewTreeArray(count);
  uint32_t* colours = new (std::nothrow) uint32_t[count];
  // Set before the check below, because the cleanup takes its loop count from it.
  fresh.LastAllowedIndex = static_cast<int16_t>(n);
  if (!fresh.Items || !fresh.Names || !fresh.Marks || !fresh.RayTrees || !fresh.LowTrees || !fresh.HighTrees ||
      !fresh.ArrowTrees || !fresh.TransformTrees || !colours) {
    FreeInventoryArrays(&fresh, &colours);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    ConstructPlotItem(&fresh.Items[i]);
    fresh.Names[i][0] = 0;
    fresh.Marks[i] = 0;
    colours[i] = 0;
  }
  // No entry is in use yet; index 0 would already mean one.
  fresh.LastUsedIndex = -1;
  *inv = fresh;
  *labelColours = colours;
  return true;
}

void FreeInventoryArrays(PlotInventory* inv, uint32_t** labelColours) {
  const int count = inv->LastAllowedIndex + 1;
  delete[] *labelColours;
  *labelColours = nullptr;
  FreeTreeArray(inv->RayTrees, count);
  FreeTreeArray(inv->LowTrees, count);
  FreeTreeArray(inv->HighTrees, count);
  FreeTreeArray(inv->ArrowTrees, count);
  FreeTreeArray(inv->TransformTrees, count);
  delete[] inv->Marks;
  inv->Marks = nullptr;
  delete[] inv->Names;
  inv->Names = nullptr;
  delete[] inv->Items;
  inv->Items = nullptr;
}

void FreeEntryTrees(PlotInventory* inv, int k) {
  for (ExprNode** a : {inv->RayTrees, inv->LowTrees, inv->HighTrees, inv->ArrowTrees, inv->TransformTrees}) {
    // Only the trees of entry k go; the null left behind keeps a later FreeTreeArray from freeing
    // them twice.
    FreeTree(a[k]);
    a[k] = nullptr;
  }
}

// The target slots are overwritten without being freed, so entry k must hold no trees beforehand.
void CopyEntryTrees(const PlotInventory& from, int i, PlotInventory* to, int k) {
  to->RayTrees[k] = CopyTree(from.RayTrees[i]);
  to->LowTrees[k] = CopyTree(from.LowTrees[i]);
  to->HighTrees[k] = CopyTree(from.HighTrees[i]);
  to->ArrowTrees[k] = CopyTree(from.ArrowTrees[i]);
  to->TransformTrees[k] = CopyTree(from.TransformTrees[i]);
}
