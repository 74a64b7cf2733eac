// The 3D window's intersection tools opened from "&Dois > &Interseção".
#include "items/plot_item.h"
#include "win3d/intersection_dlgs.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int16_t kSurfaceKinds[] = {ItemKind::ExplicitSurface, ItemKind::ImplicitSurface, ItemKind::Plane, -1};
constexpr int16_t kCurveKinds[] = {ItemKind::SpaceCurve, -1};

}  // namespace

void TPlotRWin::CmCurveSurfaceIntersection() {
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
  d->FindCurveSurfaceIntersections();
}
