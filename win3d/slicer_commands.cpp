// The 3D window's slicer and trace dialog, made on first use and shown
// again after, and the top layer they draw on: the slicer's sections, then
// the labels and pictures.
#include "platform/dc.h"
#include "services/tools/trace_dlg.h"
#include "win3d/plot_r_win.h"
#include "win3d/slice_dlg.h"
#include "win3d/tool_overlays.h"

namespace {

constexpr int16_t kSlicerKinds[] = {301, 302, 303, 306, 307, 315, 316, -1};
constexpr int16_t kTraceKinds[] = {304, 325, -1};
constexpr int16_t kLabelBackgroundSlot = 0;
constexpr int16_t kEquationLabelFont = 2;

void ShowRaised(TDlg& d) {
  d.DialogHidden = 0;
  d.Show(SW_SHOW);
}

}  // namespace

void TPlotRWin::CmSlicer() {
  if (!SliceDialog) {
    auto* d = new TSliceDlg(*this, kSlicerKinds);
    if (!d->Create()) {
      delete d;
      return;
    }
    SliceDialog = d;
  }
  ShowRaised(*SliceDialog);
  InvalidateLayers(kTopLayer);
  Invalidate(false);
  SliceDialog->BringWindowToTop();
}

void TPlotRWin::OpenTraceDialog() {
  if (!TraceDialog) {
    auto* d = new TTraceDlg(*this, "TRACE3", kTraceKinds);
    if (!d->Create()) {
      delete d;
      return;
    }
    TraceDialog = d;
  }
  ShowRaised(*TraceDialog);
  TraceDialog->BringWindowToTop();
  TraceDialog->RefreshFromWindow();
}

int TPlotRWin::PaintOverlays(TDC& dc) {
  if (IsDialogShown(SliceDialog)) DrawSliceOverlay(*this, dc);
  DrawToolMarks(*this, dc);
  DrawTextLabels(dc, MouseTextList, false, false, kLabelBackgroundSlot, -1);
  DrawTextLabels(dc, EvalTextList, false, true, kLabelBackgroundSlot, -1);
  DrawTextLabels(dc, EquationLabelList, false, false, kLabelBackgroundSlot, OverlayFlag ? kEquationLabelFont : -1);
  DrawPictures(dc);
  return 0;
}
