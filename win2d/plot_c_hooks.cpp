// What the 2D window does when a parameter or one of its fonts changed.
#include <initializer_list>

#include "items/inventory/fn_list_dlg.h"
#include "services/centroid_dlg.h"
#include "services/tools/interval_dlgs.h"
#include "win2d/plot_c_win.h"

void TPlotCWin::ParameterChanged(int parameterIndex) {
  // An interval tied to this parameter follows it even when no item uses
  // the parameter; each step only when the one before it worked.
  for (TDlg* d : {RiemannDialog, RevolutionDialog, SectorAreaDialog, SurfaceDialog, VolumeBetweenDialog,
                  Tool(ToolDialog::ArcLength)}) {
    auto* integration = dynamic_cast<TPreRiemDlg*>(d);
    if (!integration || !integration->GetHandle() || !integration->Linked) continue;
    // An end without a letter holds 0, which is also '@': only a letter
    // behind an end ties it.
    const auto ties = [parameterIndex](int letter) { return letter >= 1 && letter <= 23 && letter == parameterIndex; };
    if (!ties(integration->LeftLetter) && !ties(integration->RightLetter)) continue;
    if (integration->ReadInterval() != 0 || integration->ComputeValue() != 0) continue;
    integration->ShowResults();
    integration->ShowInterval();
  }
  TPlotBWin::ParameterChanged(parameterIndex);
}

void TPlotCWin::FontChanged(int index) {
  constexpr int kLabelFont = 2, kListFontIndex = 7;
  if (index == kLabelFont) {
    InvalidateLayers(kTopLayer);
    Invalidate(false);
    TPlotBWin::FontChanged(index);
    return;
  }
  if (index != kListFontIndex) {
    TPlotBWin::FontChanged(index);
    return;
  }
  ListFont = MakeFont(kListFontIndex);
  if (auto* regions = dynamic_cast<TCentroidDlg*>(Tool(ToolDialog::ImplicitInequalities)); regions && regions->GetHandle())
    regions->FillImplicitList();
  if (TFnListDlg* list = InventoryList(); list && list->GetHandle()) list->Refresh(-1);
  RefreshOpenToolDialogs(false);
}
