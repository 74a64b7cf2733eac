/*
 * Gives the inventory operations their common behaviour: refusing changes while an item dialog is
 * open, releasing colour pointers into the item array, and redrawing after an edit.
 * ResizeInventory and ClearDocument let go of such a pointer before the base class touches the
 * items. DrawAddedItem updates the cached bitmaps in place, while InventoryEdited marks them stale
 * and paints again.
 */
#include "items/inventory/plot1_win.h"

#include "items/inventory/derived_items.h"
#include "items/usage_table.h"
#include "platform/dc.h"
#include "shell/col_win.h"
#include "shell/edit_rgb_dlg.h"

// Kind 499 gives 2 * 25 + 99 = 149, the last entry of the position table. Each hundred has 25
// entries to itself: 226 would share entry 26 with 301.
int KindToIndex(int kind) { return (kind / 100 - 2) * 25 + kind % 100; }

bool SourceNamesItem(const PlotItem& item, int which) {
  if (item.derivedOp < 0) return false;
  if (which == 0) return item.sourceA >= 0;
  return item.derivedOp != kEndPointOp && item.sourceB >= 0;
}

TPlot1Win::TPlot1Win(TWindow* parent, const char* title) : TPlot01Win(parent, title) {
  for (auto& p : EditorPositions) p[0] = p[1] = -1;
}

bool TPlot1Win::RefuseWhileEditing() {
  if (OpenItemDialogs <= 0) return false;
  ErrorBox(kEditInProgress);
  return true;
}

void TPlot1Win::DetachColourWindowFromItems() {
  TColWin* cw = ColorWindow;
  if (!cw || !cw->CurrentIndex || !OwnsInventory || !Inv->Items) return;
  const auto* first = reinterpret_cast<const char*>(Inv->Items);
  // The range covers all allocated items, not just the used ones. Byte pointers are compared
  // because the colour lies inside an item.
  const auto* end = reinterpret_cast<const char*>(Inv->Items + Inv->LastAllowedIndex + 1);
  const auto* target = reinterpret_cast<const char*>(cw->CurrentIndex);
  if (target < first || target >= end) return;
  // The colour window's editor holds its own copy of the pointer, which must be cleared as well.
  if (cw->Editor && cw->Editor->Index == cw->CurrentIndex) cw->Editor->Index = nullptr;
  HideColorWindow();
  cw->CurrentIndex = nullptr;
}

bool TPlot1Win::ResizeInventory(int n, bool keep) {
  // Refusing comes first, so a refused resize leaves the colour window aimed as it was.
  if (RefuseWhileEditing()) return false;
  DetachColourWindowFromItems();
  return TPlot01Win::ResizeInventory(n, keep);
}

void TPlot1Win::ClearDocument() {
  DetachColourWindowFromItems();
  TPlot01Win::ClearDocument();
}

void TPlot1Win::DrawAddedItem(int16_t item) {
  SetFocus();
  ShowAnimationStatus(1, 0, 1);
  TBitmap* top = Layer(kTopLayer);
  TBitmap* items = Layer(kItemLayer);
  if (top && items) {
    TClientDC dc(*this);
    TMemoryDC itemDc(dc);
    TMemoryDC topDc(dc);
    itemDc.SelectObject(*items);
    topDc.SelectObject(*top);
    itemDc.SetBkColor(PaletteColor(ColourIndexTable[0]));
    if (item >= 0) {
      DrawItem(itemDc, item);
    } else if (Dimension == 3) {
      DrawFrameDecor(itemDc);
    }
    // The overlays are painted on the copy, so the item layer stays free of them and can be
    // reused.
    topDc.BitBlt(0, 0, ClientWidth, ClientHeight, itemDc, 0, 0, SRCCOPY);
    PaintOverlays(topDc);
    dc.BitBlt(0, 0, ClientWidth, ClientHeight, topDc, 0, 0, SRCCOPY);
    topDc.RestoreBitmap();
    itemDc.RestoreBitmap();
  }
  Modified = 1;
  UpdateCaption(false, nullptr);
}

void TPlot1Win::InventoryEdited() {
  RefreshToolDialogs(false);
  InventoryChanged(false);
  Modified = 1;
  UpdateMenuChecks(false);
  InvalidateLayers(kItemLayer);
  {
    // The block ends the device context's life before the symbols are marked.
    TClientDC dc(*this);
    PaintLayers(dc);
  }
  MarkAllUsedSymbols(*this);
}

void TPlot1Win::ItemsVisibilityChanged() {
  Modified = 1;
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}
