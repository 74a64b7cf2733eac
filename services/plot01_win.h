// The plot-window layer that owns the window's table window: made hidden
// with the window, shown for one item by ShowTables (command 757 "Ta&belas"
// shows item 0), hidden and destroyed with the window.
#pragma once

#include <cstdint>

#include "services/plot0_win.h"

class TTableWin;
struct OrbitRecord;

class TPlot01Win : public TPlot0Win {
 public:
  TPlot01Win(TWindow* parent, const char* title) : TPlot0Win(parent, title) {}

  // ---- overrides ---------------------------------------------------------------
  // The base set-up, then the hidden table window in the table font.
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  void HideWindow() override;

  // ---- the table window ------------------------------------------------------------
  // Shows the table of item itemIndex: "pressione S para sair" in the caption
  // while it is built, then the table window shown. Nothing for an index
  // that names no item.
  void ShowTables(int itemIndex);
  // The same for one trajectory of the item (null: its first), as the
  // initial-value dialogs show the one they hold.
  void ShowItemTable(int16_t itemIndex, const OrbitRecord* trajectory);
  // Gives the table window the item (its kind and first trajectory) and
  // builds its table.
  virtual void BuildTable(int itemIndex);
  // The font chooser of the table window is open.
  bool TableFontDialogOpen() const;
  // The table window's text-font chooser.
  void ChooseTableFont();

  void CmShowTables() { ShowTables(0); }

  TTableWin* TableWin = nullptr;

 private:
  // The table window shown after build filled it, the busy prompt in the
  // caption meanwhile.
  template <class Build>
  void ShowTableWindow(int itemIndex, Build build);

  DECLARE_RESPONSE_TABLE(TPlot01Win);
};
