/*
 * Runs the dialog that picks which item collects clicked points. Set-up lists the inventory and
 * shows the caller's index in the controls; after that, each control event writes the new choice
 * straight back through the reference.
 */
#include "win2d/point_dialogs.h"

#include "graph/dvk_wing.h"
#include "items/item_text.h"
#include "items/plot_win.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

constexpr int kItemTextBuffer = 255;

}  // namespace

DEFINE_RESPONSE_TABLE(TLBDatDlg, TDlg)
  EV_CBN_SELCHANGE(295, Changed),
  EV_COMMAND(251, Changed),
  EV_COMMAND(252, Changed),
END_RESPONSE_TABLE;

TLBDatDlg::TLBDatDlg(TPlotWin& window, const char* templateName, int16_t& clickItem)
    : TDlg(&window, templateName), Window(window), ClickItem(clickItem), Items(new TComboBox(this, 295)),
      NoItem(new TRadioButton(this, 251)), ChosenItem(new TRadioButton(this, 252)) {}

void TLBDatDlg::SetupWindow() {
  TDlg::SetupWindow();
  Items->ClearList();
  char text[kItemTextBuffer];
  // Each index up to the last used one gets an entry, so a list position equals an inventory
  // index. Skipping one would make the selection name another item.
  for (int i = 0; i <= Window.Inv->LastUsedIndex; ++i) {
    ItemText(Window, i, text, sizeof text, false);
    Items->AddString(text);
  }
  Items->SetSelIndex(0);
  // An index the inventory does not hold is no item.
  if (!Window.IsUsedItem(ClickItem)) ClickItem = -1;
  if (ClickItem < 0) {
    NoItem->Check();
    ChosenItem->Uncheck();
  } else {
    NoItem->Uncheck();
    ChosenItem->Check();
    Items->SetSelIndex(ClickItem);
  }
}

void TLBDatDlg::Changed() {
  ClickItem = NoItem->GetCheck() == BF_CHECKED ? -1 : static_cast<int16_t>(Items->GetSelIndex());
}
