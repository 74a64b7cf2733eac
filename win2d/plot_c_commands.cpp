#include <cstdio>

#include "items/item_compiler.h"
#include "items/item_editor_dlg.h"
#include "items/item_routines.h"
#include "items/plot_item.h"
#include "services/plot0_win.h"
#include "win2d/plot_c_win.h"

namespace {

// The arrow size of new explicit curves (size - 10) until the window
// keeps one in its settings.
constexpr int16_t kExplicitArrowPreset = 0;

}  // namespace

void TPlotCWin::CeRoom(TCommandEnabler& ce) { ce.Enable(Inv->LastUsedIndex < Inv->LastAllowedIndex); }

int TPlotCWin::NewItemThroughEditor(uint16_t kind, long double lo, long double hi, const char* const texts[5]) {
  if (!AddItem(kind, lo, hi, texts[0], texts[1], texts[2], texts[3], texts[4])) return -1;
  const int16_t n = Inv->LastUsedIndex;
  PlotItem& it = Item(n);
  if (kind == ItemKind::Explicit) it.opt30 = kExplicitArrowPreset;
  LockInventoryDialog(false);
  const int slot = KindToIndex(kind);
  int32_t* position = slot >= 0 && slot < kEditorPositionCount ? EditorPositions[slot] : nullptr;
  char templateName[16];
  std::snprintf(templateName, sizeof templateName, "EQUA%d", static_cast<int>(kind));
  ++OpenItemDialogs;
  int result;
  {
    TEditExmpDlg editor(this, templateName, n, position, nullptr);
    result = editor.Execute();
  }
  --OpenItemDialogs;
  LockInventoryDialog(true);
  if (result != IDOK) {
    // Nothing else has changed: colours, remembered items and views stay.
    FreePlotItem(&Item(n));
    Inv->Names[n][0] = 0;
    --Inv->LastUsedIndex;
    return -1;
  }
  ++NewItem.Counter;
  ResetItemRange(*this, n);
  if (kind == ItemKind::Explicit) {
    Item(n).frontColor = static_cast<int16_t>(Item(n).pen.color);
    Item(n).opt24 = -1;
  }
  CompileItem(*this, n);
  AddItemLabel(this);
  DrawAddedItem(n);
  InventoryChanged(true);
  BringWindowToTop();
  SetFocus();
  return n;
}

void TPlotCWin::CmNewExplicit() {
  LdVec2 lo{ViewBox.xmin, 0}, hi{ViewBox.xmax, 0};
  // On a logarithmic x axis the interval is in plain units.
  if (LogAxesMode == 1 || LogAxesMode == 3) {
    LogAxisToValue(lo);
    LogAxisToValue(hi);
  }
  const char* const texts[5] = {"", "xsin(x)", "", "", ""};
  NewItemThroughEditor(ItemKind::Explicit, lo.x, hi.x, texts);
}
