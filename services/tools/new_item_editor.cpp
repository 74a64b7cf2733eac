/*
 * Appends an item, then lets presets and the editor change it in place, and takes it out again
 * unless the editor ends in OK. The removal relies on the new item still being the last one.
 */
#include "services/tools/new_item_editor.h"

#include <cstdio>

#include "items/inventory/item_editor_dlg.h"
#include "items/inventory/plot1_win.h"
#include "items/plot_item.h"

int RunNewItemEditor(TPlot1Win& w, uint16_t kind, long double lo, long double hi, const char* const texts[5],
                     const std::function<void(PlotItem&)>& presets, const char* templateName) {
  if (!w.AddItem(kind, lo, hi, texts[0], texts[1], texts[2], texts[3], texts[4])) return -1;
  const int16_t n = w.Inv->LastUsedIndex;
  if (presets) presets(w.Item(n));
  w.LockInventoryDialog(false);
  const int slot = KindToIndex(kind);
  // A kind without a slot in EditorPositions gets a null position.
  int32_t* position = slot >= 0 && slot < kEditorPositionCount ? w.EditorPositions[slot] : nullptr;
  char kindTemplate[16];
  std::snprintf(kindTemplate, sizeof kindTemplate, "EQUA%d", static_cast<int>(kind));
  ++w.OpenItemDialogs;
  int result;
  {
    TEditExmpDlg editor(&w, templateName ? templateName : kindTemplate, n, position, nullptr);
    result = editor.Execute();
  }
  --w.OpenItemDialogs;
  w.LockInventoryDialog(true);
  if (result != IDOK) {
    // Nothing else has changed: colours, remembered items and views stay.
    FreePlotItem(&w.Item(n));
    // The name is kept in Inv, apart from the item, so it is cleared separately before the index
    // drops.
    w.Inv->Names[n][0] = 0;
    --w.Inv->LastUsedIndex;
    return -1;
  }
  return n;
}
