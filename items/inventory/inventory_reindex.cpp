// Exchanging and deleting items. Indices of items are kept in the items'
// sources, the shades and regions, the anchors of all three label lists,
// the equation labels, the pictures, the per-item arrays and the mapper's
// item; both operations rewrite every one of them, so that afterwards each
// names the item it named before.
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "interp/expr_node.h"
#include "interp/plot_records.h"
#include "items/inventory/plot1_win.h"
#include "services/region_records.h"

namespace {

template <class Visit>
void ForEachLabel(TPlot1Win& w, Visit visit) {
  for (TextLabel* list : {w.MouseTextList, w.EvalTextList, w.EquationLabelList})
    for (TextLabel* p = list; p; p = p->next) visit(*p);
}

ExprNode** PerItemTrees(PlotInventory& inv, int k, int which) {
  ExprNode** arrays[] = {inv.RayTrees, inv.LowTrees, inv.HighTrees, inv.ArrowTrees, inv.TransformTrees};
  return &arrays[which][k];
}
constexpr int kPerItemTreeArrays = 5;

// lo becomes hi and hi becomes lo; any other value stays.
template <class T>
void Exchanged(T& v, int lo, int hi) {
  if (v == static_cast<T>(lo)) {
    v = static_cast<T>(hi);
  } else if (v == static_cast<T>(hi)) {
    v = static_cast<T>(lo);
  }
}

}  // namespace

bool TPlot1Win::SwapItems(int16_t i, int16_t j) {
  if (RefuseWhileEditing()) return false;
  PlotInventory& inv = *Inv;
  const int last = inv.LastUsedIndex;
  if (i < 0 || j < 0 || i > last || j > last) return false;
  if (i == j) return true;
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  // An item may not come before its source: the higher item must not
  // derive from lo .. hi - 1, nor an item between them from lo or hi.
  const auto derivesFrom = [&](const PlotItem& it, int from, int to) {
    for (int which = 0; which < 2; ++which) {
      if (!SourceNamesItem(it, which)) continue;
      const int s = which == 0 ? it.sourceA : it.sourceB;
      if (s >= from && s <= to) return true;
    }
    return false;
  };
  if (derivesFrom(inv.Items[hi], lo, hi - 1)) return false;
  for (int k = lo + 1; k < hi; ++k)
    if (derivesFrom(inv.Items[k], lo, lo) || derivesFrom(inv.Items[k], hi, hi)) return false;

  DetachColourWindowFromItems();
  std::swap(inv.Items[lo], inv.Items[hi]);
  std::swap(inv.Names[lo], inv.Names[hi]);
  std::swap(inv.Marks[lo], inv.Marks[hi]);
  // Only the items after hi name lo or hi in a sound inventory; the others
  // are rewritten too, so that a damaged order keeps its references.
  for (int k = 0; k <= last; ++k) {
    PlotItem& it = inv.Items[k];
    if (SourceNamesItem(it, 0)) Exchanged(it.sourceA, lo, hi);
    if (SourceNamesItem(it, 1)) Exchanged(it.sourceB, lo, hi);
  }
  for (ShadeRecord* s = Shades; s; s = s->next) {
    Exchanged(s->firstItem, lo, hi);
    Exchanged(s->secondBound, lo, hi);
  }
  // Each entry of a region follows its item, and its sign with it.
  for (RegionRecord* r = Regions; r; r = r->next)
    for (int k = 0; k < r->count; ++k) Exchanged(r->itemIndices[k], lo, hi);
  ForEachLabel(*this, [&](TextLabel& label) { Exchanged(label.anchor, lo, hi); });
  for (PictureNode* p = PictureList.get(); p; p = p->next.get()) Exchanged(p->linkedItem, lo, hi);
  // The equation labels stay in item order: the two trade their contents.
  TextLabel* a = NthTextLabel(EquationLabelList, lo);
  TextLabel* b = NthTextLabel(EquationLabelList, hi);
  if (a && b) {
    std::swap(*a, *b);
    std::swap(a->next, b->next);
    a->index = static_cast<int16_t>(lo);
    b->index = static_cast<int16_t>(hi);
  }
  if (ItemColourCount() > hi) std::swap(ItemColours[lo], ItemColours[hi]);
  for (int t = 0; t < kPerItemTreeArrays; ++t) std::swap(*PerItemTrees(inv, lo, t), *PerItemTrees(inv, hi, t));
  Exchanged(MappingItemIndex, lo, hi);
  std::vector<int16_t> moved(static_cast<size_t>(last) + 1);
  for (int k = 0; k <= last; ++k) moved[k] = static_cast<int16_t>(k);
  std::swap(moved[lo], moved[hi]);
  ItemsRenumbered(moved.data(), last + 1);
  return true;
}

bool TPlot1Win::DeleteItems(const int16_t* indices, int count) {
  if (RefuseWhileEditing()) return false;
  PlotInventory& inv = *Inv;
  const int last = inv.LastUsedIndex;
  if (last < 0 || !indices || count <= 0) return false;
  std::vector<int16_t> map(static_cast<size_t>(last) + 1);
  for (int k = 0; k <= last; ++k) map[k] = static_cast<int16_t>(k);
  bool any = false;
  for (int n = 0; n < count; ++n) {
    if (indices[n] < 0 || indices[n] > last) continue;
    map[indices[n]] = -1;
    any = true;
  }
  if (!any) return false;
  const auto isItem = [last](int k) { return k >= 0 && k <= last; };
  const auto deleted = [&](int k) { return isItem(k) && map[k] < 0; };
  // Items derived from deleted items go too; a source listed out of order
  // (a damaged document) is caught by the next round.
  for (bool changed = true; changed;) {
    changed = false;
    for (int k = 0; k <= last; ++k) {
      if (map[k] < 0) continue;
      const PlotItem& it = inv.Items[k];
      if ((SourceNamesItem(it, 0) && deleted(it.sourceA)) || (SourceNamesItem(it, 1) && deleted(it.sourceB))) {
        map[k] = -1;
        changed = true;
      }
    }
  }
  const bool mapperDeleted = deleted(MappingItemIndex);
  DetachColourWindowFromItems();
  // A picture following a deleted item stays where it is shown now.
  for (PictureNode* p = PictureList.get(); p; p = p->next.get()) {
    if (!deleted(p->linkedItem)) continue;
    PictureToAbsolute(p);
    p->linkedItem = -1;
  }

  // Equation labels of deleted items go; the others are numbered anew.
  for (TextLabel** link = &EquationLabelList; *link;) {
    TextLabel* label = *link;
    if (deleted(label->index)) {
      *link = label->next;
      delete label;
    } else {
      link = &label->next;
    }
  }
  RenumberTextLabels(EquationLabelList, 0);

  // Every record moves with what it owns; the entry it leaves keeps nothing.
  int n = -1;
  for (int k = 0; k <= last; ++k) {
    if (map[k] < 0) {
      FreePlotItem(&inv.Items[k]);
      inv.Names[k][0] = 0;
      inv.Marks[k] = 0;
      FreeEntryTrees(&inv, k);
      continue;
    }
    ++n;
    map[k] = static_cast<int16_t>(n);
    if (k == n) continue;
    inv.Items[n] = inv.Items[k];
    ConstructPlotItem(&inv.Items[k]);
    std::memcpy(inv.Names[n], inv.Names[k], kItemNameSize);
    inv.Names[k][0] = 0;
    inv.Marks[n] = inv.Marks[k];
    inv.Marks[k] = 0;
    for (int t = 0; t < kPerItemTreeArrays; ++t) {
      *PerItemTrees(inv, n, t) = *PerItemTrees(inv, k, t);
      *PerItemTrees(inv, k, t) = nullptr;
    }
  }
  inv.LastUsedIndex = static_cast<int16_t>(n);
  const auto remapped = [&](auto& v) {
    if (isItem(v)) v = static_cast<std::remove_reference_t<decltype(v)>>(map[v]);
  };
  for (int k = 0; k <= n; ++k) {
    PlotItem& it = inv.Items[k];
    if (SourceNamesItem(it, 0)) remapped(it.sourceA);
    if (SourceNamesItem(it, 1)) remapped(it.sourceB);
  }
  for (TextLabel* p = EquationLabelList; p; p = p->next)
    if (p->index <= n && ItemColourCount() > p->index) ItemColours[p->index] = PaletteColor(inv.Items[p->index].pen.color);

  for (ShadeRecord** link = &Shades; *link;) {
    ShadeRecord* s = *link;
    // The second word above 32767 is above, below or the axis.
    const bool secondIsItem = static_cast<int16_t>(s->secondBound) >= 0;
    if (isItem(s->firstItem) && !deleted(s->firstItem) &&
        (!secondIsItem || (isItem(s->secondBound) && !deleted(s->secondBound)))) {
      remapped(s->firstItem);
      if (secondIsItem) remapped(s->secondBound);
      link = &s->next;
    } else {
      *link = s->next;
      delete s;
    }
  }
  for (RegionRecord** link = &Regions; *link;) {
    RegionRecord* r = *link;
    bool keep = true;
    for (int k = 0; k < r->count && keep; ++k) keep = isItem(r->itemIndices[k]) && !deleted(r->itemIndices[k]);
    if (keep) {
      for (int k = 0; k < r->count; ++k) remapped(r->itemIndices[k]);
      link = &r->next;
    } else {
      *link = r->next;
      r->next = nullptr;
      FreeRegionList(r);
    }
  }
  // A label of a deleted item keeps its offset, now from the window centre.
  ForEachLabel(*this, [&](TextLabel& label) {
    if (!isItem(label.anchor)) return;
    label.anchor = map[label.anchor] < 0 ? AnchorWindow : map[label.anchor];
  });
  for (PictureNode* p = PictureList.get(); p; p = p->next.get()) remapped(p->linkedItem);
  if (mapperDeleted) {
    MappingItemIndex = -1;
    SelectItems(-1, indices);
  } else {
    remapped(MappingItemIndex);
  }
  ItemsRenumbered(map.data(), last + 1);
  return true;
}
