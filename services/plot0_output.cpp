// The picture on every output: the paint entry with the client-size
// bookkeeping, the printer, the copied bitmap, the metafile recording and
// the bodies the picture writers call once per file.
#include "platform/dc.h"
#include "services/plot0_win.h"
#include "shell/print_text_dpi.h"

namespace {

constexpr int kTickFont = 5;

}  // namespace

void TPlot0Win::Paint(TDC& dc, bool, TRect&) {
  if (Printing) return;
  ComputeScales();
  dc.SelectObject(MakeFont(kTickFont));
  WorldTickSize = UnitsPerPixel.x * dc.GetTextExtent("A").cy * 0.5L;
  dc.RestoreFont();
  PaintView(dc);
  UpdateCaption(false, nullptr);
  if (InventoryNoticePending) {
    InventoryNoticePending = 0;
    InventoryChanged(true);
  }
}

void TPlot0Win::PaintView(TDC& dc) {
  if (UpdateClientSize()) {
    const LdVec2 oldHalf = HalfExtents;
    UpdateView();
    ViewHistory(0);
    RescaleLabels(HalfExtents, oldHalf);
    RecreateLayers(kItemLayer, dc);
  }
  PaintLayers(dc);
  UpdateMenuChecks(false);
}

void TPlot0Win::EndDeviceOutput() {
  TPlotWin::EndDeviceOutput();
  UpdateView();
}

bool TPlot0Win::RenderToPrinter(TDC& dc) {
  ComputeScales();
  UseDeviceMetrics(dc);
  ScaleFonts(true, PrintTextDpi(*this));
  const TRegion area(TRect{DrawOffsetX, DrawOffsetY, DrawOffsetX + ClientWidth, DrawOffsetY + ClientHeight});
  dc.SelectClipRgn(&area);
  int r = DrawAllItems(dc);
  if (r == 0) r = PaintOverlays(dc);
  ScaleFonts(false, 0);
  dc.SelectClipRgn(nullptr);
  return r == 0;
}

bool TPlot0Win::RenderToBitmap(TDC& dc) {
  if (TBitmap* top = Layer(kTopLayer)) {
    TMemoryDC layer(dc);
    layer.SelectObject(*top);
    dc.BitBlt(0, 0, ClientWidth, ClientHeight, layer, 0, 0, SRCCOPY);
    layer.RestoreBitmap();
  }
  PaintOverlays(dc);
  return true;
}

void TPlot0Win::RenderToMetafile(TDC& dc) {
  ClientWidth *= EmfScale;
  ClientHeight *= EmfScale;
  BeginDeviceOutput();
  // The export keeps the flag set between its frames.
  const bool recording = EmfRecording;
  EmfRecording = true;
  if (EmfBackground) PaintBackground(dc);
  if (DrawAllItems(dc) == 0) PaintOverlays(dc);
  EmfRecording = recording;
  EndDeviceOutput();
}

void TPlot0Win::DrawTeXBody(TDC& dc, int) {
  // The view may change between the frames of a sequence.
  if (TeXFrameCount > 1) FrameScale = FrameHalfSize.x / HalfExtents.x;
  DrawFrame(dc);
  DrawAllItems(dc);
  PaintOverlays(dc);
}

void TPlot0Win::DrawEPSBody(TDC& dc, int) {
  if (EpsFrameCount > 1) FrameScale = FrameHalfSize.x / HalfExtents.x;
  ExportBackground();
  DrawFrame(dc);
  DrawAllItems(dc);
  PaintOverlays(dc);
}

void TPlot0Win::DrawSVGBody(TDC& dc, int) {
  ExportBackground();
  DrawFrame(dc);
  DrawAllItems(dc);
  PaintOverlays(dc);
}

void TPlot0Win::DrawBMPFrame() {
  TClientDC dc(*this);
  InvalidateLayers(kItemLayer);
  PaintLayers(dc);
}
