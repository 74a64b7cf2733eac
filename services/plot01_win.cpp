/*
 * Ties a table window to the life of the plot window and fills it on request. Set-up creates it
 * hidden, and Destroy removes it before the base window goes. Both ways of showing a table pass
 * through ShowTableWindow, which sets the prompt, runs the caller's build step, resets the caption
 * and then reveals the window.
 */
#include "services/plot01_win.h"

#include "services/table_win.h"

DEFINE_RESPONSE_TABLE(TPlot01Win, TPlot0Win)
  EV_COMMAND(757, CmShowTables),
END_RESPONSE_TABLE;

namespace {

constexpr int kBusyPrompt = 1;    // "pressione S para sair"

}  // namespace

void TPlot01Win::SetupWindow() {
  TPlot0Win::SetupWindow();
  TableWin = new TTableWin(this);
  TableWin->Create();
  TableWin->SetFontIndex(TableFontIndex);
  TableWin->Show(SW_HIDE);
  TableWin->Hidden = 1;
}

void TPlot01Win::Destroy(int retVal) {
  // Clearing the pointer lets a repeated Destroy, or a later request for a table, skip the deleted
  // window.
  if (TableWin) {
    TableWin->Destroy();
    delete TableWin;
    TableWin = nullptr;
  }
  TPlot0Win::Destroy(retVal);
}

void TPlot01Win::HideWindow() {
  if (TableWin && TableWin->IsWindowVisible()) TableWin->HideWindow();
  TPlot0Win::HideWindow();
}

template <class Build>
void TPlot01Win::ShowTableWindow(int itemIndex, Build build) {
  // The build steps use TableWin without a test of their own and rely on this one.
  if (!TableWin || !IsUsedItem(itemIndex)) return;
  SetFocus();
  ShowAnimationStatus(kBusyPrompt, 0, 1);
  build();
  UpdateCaption(false, nullptr);
  TableWin->Show(SW_SHOW);
  TableWin->Hidden = 0;
}

void TPlot01Win::ShowTables(int itemIndex) {
  ShowTableWindow(itemIndex, [&] { BuildTable(itemIndex); });
}

void TPlot01Win::ShowItemTable(int16_t itemIndex, const OrbitRecord* trajectory) {
  ShowTableWindow(itemIndex, [&] {
    TableWin->SelectTrajectory(itemIndex, trajectory);
    TableWin->BuildTableForItem();
  });
}

void TPlot01Win::BuildTable(int itemIndex) {
  TableWin->SelectItem(itemIndex);
  TableWin->BuildTableForItem();
}

bool TPlot01Win::TableFontDialogOpen() const { return TableWin && TableWin->FontDialogOpen; }

void TPlot01Win::ChooseTableFont() {
  if (TableWin) TableWin->ChooseTextFont();
}
