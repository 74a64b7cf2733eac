// The 3D window's intersection tools opened from "&Dois > &Interseção".

#include "items/plot_item.h"
#include "win3d/intersection_curve_dlg.h"
#include "win3d/intersection_dlgs.h"
#include "win3d/level_win.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int16_t kSurfaceKinds[] = {ItemKind::ExplicitSurface, ItemKind::ImplicitSurface, ItemKind::Plane, -1};
constexpr int16_t kCurveKinds[] = {ItemKind::SpaceCurve, -1};
constexpr int16_t kLowMemory = 3;
constexpr int kIntersectionWindowName = 164;

}  // namespace

void TPlotRWin::CmCurveSurfaceIntersection() {
  // Created on first use and then reused. The member is set only after Create succeeds, so a
  // failure leaves it null and the next call tries again.
  if (!CurveSurfaceDialog) {
    auto* d = new TIntCSDlg(*this, "INTER", kSurfaceKinds, kCurveKinds);
    if (!d->Create()) {
      delete d;
      return;
    }
    CurveSurfaceDialog = d;
  }
  auto* d = static_cast<TIntCSDlg*>(CurveSurfaceDialog);
  d->DialogHidden = 0;
  d->Show(SW_SHOW);
  d->BringWindowToTop();
  // Each opening searches again with the current selection, from the dialog's saved searchIndex.
  d->FindCurveSurfaceIntersections();
}

void TPlotRWin::OpenSurfaceIntersection(int16_t item) {
  if (!IsUsedItem(item) || Item(item).kind != ItemKind::Intersection) return;
  if (!ShowItemCurvesDialog<TIntSSDlg>(SurfaceIntersectionDialog, *this, "INTERC", item)) {
    ErrorBox(kLowMemory);
    return;
  }
  LockInventoryDialog(false);
}

bool TPlotRWin::OpenIntersectionWindow(int16_t item, bool now, bool untilS, bool slow) {
  if (!IsUsedItem(item)) return false;
  // A window from an earlier call is reused and set up again for this item; otherwise one is made,
  // and false is returned if that fails.
  auto* w = dynamic_cast<TLevelWin*>(IntersectionWindow);
  if (!w) {
    w = MakeLevelWindow(kIntersectionWindowName, true);
    if (!w) return false;
    IntersectionWindow = w;
  }
  // opt34 is an offset added to the code of the z axis, so 0 selects z itself.
  w->SetupFromParent(item, static_cast<int16_t>(kLevelAxisZ + Item(item).opt34), 0, slow, untilS, now, true);
  ShowLevelWindow(*w, now);
  return true;
}

void TPlotRWin::CloseIntersectionWindow() {
  // Hidden, its hidden flag left as it is.
  if (IntersectionWindow && IntersectionWindow->GetHandle()) IntersectionWindow->Show(SW_HIDE);
}

void TPlotRWin::DropIntersectionTools() {
  auto* d = dynamic_cast<TIntSSDlg*>(SurfaceIntersectionDialog);
  if (d && d->GetHandle()) {
    d->Forget();
    d->HideDialog();
  }
  if (auto* w = dynamic_cast<TLevelWin*>(IntersectionWindow)) {
    // The window is only hidden and stays available for reuse, so it must let go of its item
    // index, which may soon mean another item or none.
    w->item = -1;
    CloseIntersectionWindow();
  }
}
