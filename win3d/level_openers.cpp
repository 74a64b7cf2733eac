// The 3D window opens, re-targets and hides the level dialog and the level
// window it keeps, and lets go of them when its items are cleared.
#include <memory>
#include <new>
#include <string>

#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "win3d/level_dlg.h"
#include "win3d/level_win.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int16_t kLowMemory = 3;
constexpr int kLevelWindowName = 338;

}  // namespace

// An unused item, a kind without level curves or an intersection item is passed over without a
// message.
void TPlotRWin::OpenLevelCurves(int16_t item) {
  // The intersection curves have a dialog of their own.
  if (!IsUsedItem(item) || !LevelItemKind(Item(item).kind) || Item(item).kind == ItemKind::Intersection) return;
  if (!ShowItemCurvesDialog<TLevelDlg>(LevelDialog, *this, "LEVELS", item)) {
    ErrorBox(kLowMemory);
    return;
  }
  // The scratch layer the level window's mark is drawn on, at the
  // drawing area's size.
  Layers[2] = std::make_unique<TBitmap>(ClientWidth > 0 ? ClientWidth : 1, ClientHeight > 0 ? ClientHeight : 1);
  // The new bitmap holds no drawing yet, so it must not count as up to date.
  LayerUpToDate[2] = false;
  LockInventoryDialog(false);
}

// The first call makes the window and later calls reuse it. False means only that it could not be
// made, and MakeLevelWindow has then already told the user.
bool TPlotRWin::OpenLevelWindow(int16_t item, int16_t axis, long double level, bool slow, bool untilS, bool now,
                                bool currentOnly) {
  auto* w = dynamic_cast<TLevelWin*>(LevelWindow);
  if (!w) {
    w = MakeLevelWindow(kLevelWindowName, false);
    if (!w) return false;
    // Needed only for a new window: after each drawing the window writes these two entries back to
    // the parent, so a reused one already agrees.
    w->ColourIndexTable[0] = LevelBackground;
    w->ColourIndexTable[1] = LevelSecondColour;
    w->ColorChanged(0);
    LevelWindow = w;
  }
  // The set-up must come before showing, because with now set ShowLevelWindow draws at once from
  // the item, level and switches stored here.
  w->SetupFromParent(item, axis, level, slow, untilS, now, currentOnly);
  w->Monochrome = Monochrome;
  ShowLevelWindow(*w, now);
  return true;
}

TLevelWin* TPlotRWin::MakeLevelWindow(int nameId, bool intersections) {
  const std::string name = StringResource(nameId) + ".kv3";
  auto* w = new (std::nothrow) TLevelWin(*this, name.c_str());
  if (!w) {
    ErrorBox(kLowMemory);
    return nullptr;
  }
  // The constructor picked a left edge from 0 to 79. A level window is moved right by DefaultSide,
  // while an intersection window keeps that edge. This precedes Create, since SetupWindow places
  // the window by WinPlacement.
  if (intersections)
    w->ShowingIntersections = 1;
  else
    w->WinPlacement.left += DefaultSide;
  w->ReadDefaultsFlag = ReadDefaultsFlag;
  w->UseDefault = UseDefault;
  if (!w->Create()) {
    delete w;
    ErrorBox(kLowMemory);
    return nullptr;
  }
  w->FormatVersion = FormatVersion;
  w->UpdateMetafileDescription();
  return w;
}

void TPlotRWin::ShowLevelWindow(TLevelWin& w, bool now) {
  w.Show(SW_SHOW);
  w.Hidden = 0;
  w.BringWindowToTop();
  // Either the search runs here and is drawn directly, or the layers are marked stale and the next
  // paint does the work.
  if (now) {
    w.DrawLevels();
  } else {
    w.InvalidateLayers(kItemLayer);
    w.Invalidate(false);
  }
}

// The window is hidden and not destroyed, so LevelWindow stays valid and OpenLevelWindow can show
// it again.
void TPlotRWin::CloseLevelWindow() {
  auto* w = dynamic_cast<TLevelWin*>(LevelWindow);
  if (!w || !w->GetHandle()) return;
  if (w->angleDialog && w->angleDialog->GetHandle()) w->angleDialog->HideDialog();
  w->HideWindow();
}

void TPlotRWin::DropLevelTools() {
  auto* d = dynamic_cast<TLevelDlg*>(LevelDialog);
  if (d && d->GetHandle()) {
    d->Forget();
    d->HideDialog();
  }
  if (auto* w = dynamic_cast<TLevelWin*>(LevelWindow)) {
    // With no item, ItemUsable fails and a late paint cannot reach a cleared entry. It is set
    // before hiding, which may redraw the 3D view.
    w->item = -1;
    CloseLevelWindow();
  }
  LockInventoryDialog(true);
}
