// The 2D window's Riemann sums tool: its two commands share one dialog
// that takes the mode of the last one; the dialog's mode, visibility and
// items go into documents and come back from them; its sums follow the
// parameters; its strips are drawn over the graphs while it shows sums.
#include "items/plot_item.h"
#include "platform/dc.h"
#include "win2d/plot_c_win.h"
#include "win2d/riemann_dlg.h"
#include "win2d/riemann_sums.h"

namespace {

constexpr int kOneItem = 1;
constexpr int kDifference = 2;
constexpr int16_t kShownFlag = 4;
// Made by a tool that keeps it out of every item list.
constexpr int16_t kUnlistedOp = 190;
constexpr int kShowStrips = 6;  // "visualizar" among the options

}  // namespace

void TPlotCWin::CmIntegrate() { OpenRiemannDialog(kOneItem, true); }

void TPlotCWin::CmIntegrateDifference() { OpenRiemannDialog(kDifference, true); }

TRiemDlg* TPlotCWin::Riemann() const {
  auto* d = dynamic_cast<TRiemDlg*>(RiemannDialog);
  return d && d->GetHandle() ? d : nullptr;
}

void TPlotCWin::OpenRiemannDialog(int mode, bool show) {
  auto* d = dynamic_cast<TRiemDlg*>(RiemannDialog);
  if (!d) {
    d = new TRiemDlg(*this);
    d->SetMode(mode);
    if (!d->Create()) {
      delete d;
      return;
    }
    RiemannDialog = d;
  }
  d->SetMode(mode);
  if (!show) {
    d->HideDialog();
    return;
  }
  d->Show(SW_SHOW);
  d->DialogHidden = 0;
  d->BringWindowToTop();
  InvalidateLayers(kTopLayer);
  Invalidate(false);
}

// ---- the dialog in documents --------------------------------------------------------------

void TPlotCWin::SaveToolDialogState(int16_t& first, int16_t& second, int16_t& code) {
  first = second = -1;
  code = 0;
  const TRiemDlg* d = Riemann();
  if (!d) return;
  const bool difference = d->Mode == kDifference;
  // A state without its items would not read back.
  if (d->SelectedItem < 0 || (difference && d->SecondItem < 0)) return;
  code = static_cast<int16_t>(d->Mode + (d->DialogHidden ? 0 : kShownFlag));
  first = d->SelectedItem;
  if (difference) second = d->SecondItem;
}

bool TPlotCWin::ListsForRiemann(int16_t item) const {
  if (!IsUsedItem(item)) return false;
  const PlotItem& it = Inv->Items[item];
  return it.kind == ItemKind::Explicit && it.opt26 >= 0 && it.derivedOp != kUnlistedOp;
}

// The writer makes only 0 and the modes 1 and 2, shown or not, on items
// the dialog lists.
bool TPlotCWin::ToolDialogStateUsable(int16_t first, int16_t second, int16_t code) const {
  if (code == 0) return true;
  if (code != 1 && code != 2 && code != 1 + kShownFlag && code != 2 + kShownFlag) return false;
  if (!ListsForRiemann(first)) return false;
  return code % kShownFlag != kDifference || ListsForRiemann(second);
}

void TPlotCWin::RestoreToolDialog(int16_t first, int16_t second, int16_t code) {
  if (code < 1) return;
  const int mode = code % kShownFlag;
  OpenRiemannDialog(mode, code >= kShownFlag);
  TRiemDlg* d = Riemann();
  if (!d) return;
  d->Combo->SetSelIndex(d->ComboIndexOfItem(first));
  d->SelectionChanged();
  if (mode >= kDifference) {
    d->SecondCombo->SetSelIndex(d->SecondComboIndexOfItem(second));
    d->SecondSelectionChanged();
  }
}

// ---- after a parameter change, and the strips -----------------------------------------------

void TPlotCWin::RecomputeRiemannDialog() {
  if (TRiemDlg* d = Riemann(); d && !d->DialogHidden) d->Recompute();
}

int TPlotCWin::PaintRiemannStrips(TDC& dc) {
  TRiemDlg* d = Riemann();
  if (!d || d->DialogHidden || !d->SumsDefined || !RiemannOptions[kShowStrips]) return 0;
  const int f = d->SelectedItem, g = d->Mode == kDifference ? d->SecondItem : -1;
  if (!ListsForRiemann(static_cast<int16_t>(f)) || (g >= 0 && !ListsForRiemann(static_cast<int16_t>(g))) ||
      (d->Mode == kDifference && g < 0))
    return 0;
  return DrawRiemannOverlay(*this, dc, f, g);
}
