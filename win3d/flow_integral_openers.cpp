// The line integral along a space curve and the flux through a parametric
// surface, both of a 3D vector field ("&Dois" menu, template "RIEM4").
#include "items/plot_item.h"
#include "services/tools/line_flux_dlgs.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int16_t kFieldKinds[] = {ItemKind::SpaceFlow, -1};
constexpr int16_t kCurveKinds[] = {ItemKind::SpaceCurve, -1};
constexpr int16_t kSurfaceKinds[] = {ItemKind::ParametricSurface, -1};

// Made once and kept in the window's slot; every request shows it again.
template <class Dialog>
void OpenFlowDialog(TPlotRWin& w, ToolDialog which, const int16_t* secondKinds) {
  TDlg*& d = w.ToolDialogs[static_cast<int>(which)];
  if (!d) {
    auto* made = new Dialog(w, "RIEM4", kFieldKinds, secondKinds);
    if (!made->Create()) {
      delete made;
      return;
    }
    d = made;
  }
  w.OpenToolDialog(which, "RIEM4", nullptr);
}

}  // namespace

void TPlotRWin::OpenLineIntegral() { OpenFlowDialog<TLineDlg>(*this, ToolDialog::LineIntegral, kCurveKinds); }

void TPlotRWin::CmSurfaceIntegral() { OpenFlowDialog<TFluxDlg>(*this, ToolDialog::SurfaceIntegral, kSurfaceKinds); }
