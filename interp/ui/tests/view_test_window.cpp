/*
 * Gives the tests a plot window whose painting, printing and evaluation they can count and
 * inspect. Size changes and the end of device output go to the base class first and then to
 * UpdateView. Painting redraws layer 1 when it is stale, copies it to layer 0 and shows that one,
 * while printing draws straight to the device and bypasses both layers.
 */
#include "interp/ui/tests/view_test_window.h"

#include <algorithm>
#include <cmath>

DEFINE_RESPONSE_TABLE(ViewTestWin, TFuncWin)
  EV_COMMAND(506, CmFunctionDialog),
END_RESPONSE_TABLE;

ViewTestWin::ViewTestWin() : TFuncWin(nullptr, "t.kv2") {
  InitFileData("KV2", "t.kv2");
  LayerLevel = 1;
  AssignMenu("VIEWMENU");
  LoadAcceleratorTable("VIEWMENU");
}

void ViewTestWin::SetupWindow() {
  TFuncWin::SetupWindow();
  UpdateView();
}

void ViewTestWin::EvSize(unsigned sizeType, const TSize& size) {
  TFuncWin::EvSize(sizeType, size);
  UpdateView();
}

void ViewTestWin::EndDeviceOutput() {
  TFuncWin::EndDeviceOutput();
  // Printing leaves the scale set for the page, so it is worked out again for the screen.
  UpdateView();
}

bool ViewTestWin::RenderToPrinter(TDC& dc) {
  // Recorded before drawing, while the width and scale are those of the printed picture.
  Prints.push_back({ClientWidth, UnitsPerPixel.x, Printing});
  DrawGridAndAxes(dc);
  DrawItems(dc);
  return true;
}

void ViewTestWin::UserFunctionsChanged() {
  ++FunctionChanges;
  TFuncWin::UserFunctionsChanged();
}

void ViewTestWin::DrawXTickLabel(TDC&, long double x, long double y, bool above, bool remember, ColorRef, int,
                                 const ColorRef*) {
  XNumbers.push_back({x, y, above, remember, UseAltViewBox != 0});
}

int ViewTestWin::EvaluateText(const char* text, long double* value) {
  ++Evaluations;
  return TFuncWin::EvaluateText(text, value);
}

void ViewTestWin::UseLogAxes(int32_t mode, LdBox alt) {
  LogAxesMode = mode;
  UseAltViewBox = 1;
  AltViewBox = alt;
  BoxMode = 1;
  ViewDialogKind = 1;
  ViewBox = alt;
}

void ViewTestWin::FitLabelMargins() {
  if (LogAxesMode == 0) return;
  const LdBox& a = AltViewBox;
  // Half the span would fit exactly. The factor 0.6 leaves a tenth of the span free on each side:
  // decades -2 to 2 are laid out from -2.4 to 2.4.
  SetViewExtents((a.xmin + a.xmax) / 2, (a.ymin + a.ymax) / 2, (a.xmax - a.xmin) * 0.6L, (a.ymax - a.ymin) * 0.6L,
                 true);
}

void ViewTestWin::PaintLayers(TDC& dc) {
  const int w = std::max<int32_t>(ClientWidth, 1), h = ClientHeight;
  if (!Layers[1] || Layers[1]->Width() != w || Layers[1]->Height() != h) RecreateLayers(1, dc);
  if (!LayerUpToDate[1] || !ViewLayerValid || AxisRedrawPending) {
    TMemoryDC items(*Layers[1]);
    PaintBackground(items);
    DrawGridAndAxes(items);
    DrawItems(items);
    AxisRedrawPending = 0;
    // The top layer is a copy of this one, so it must be rebuilt as well.
    LayerUpToDate[0] = false;
    ++ItemRedraws;
  }
  if (!LayerUpToDate[0]) {
    TMemoryDC top(*Layers[0]);
    TMemoryDC items(*Layers[1]);
    top.BitBlt(0, 0, w, h, items, 0, 0, SRCCOPY);
    DrawOverlays(top);
  }
  LayerUpToDate[0] = LayerUpToDate[1] = true;
  ViewLayerValid = 1;
  BlitLayer(0, dc);
}

void ViewTestWin::DrawItems(TDC& dc) {
  dc.SelectObject(MakePenOf(kMarkColor, 3, 0));
  for (const LdVec2& m : Marks) {
    TPoint p;
    if (!WorldToScreen(m, &p)) continue;
    dc.MoveTo(p.x - 6, p.y);
    // LineTo leaves out its end point, so +7 makes this arm as long as the one starting at -6 and
    // keeps the mark centred.
    dc.LineTo(p.x + 7, p.y);
    dc.MoveTo(p.x, p.y - 6);
    dc.LineTo(p.x, p.y + 7);
  }
  dc.RestorePen();
}

TPoint InkCentre(const TBitmap& picture, TColor c) {
  // The bounds start inverted, so the first match sets all four and right stays -1 when nothing
  // matches.
  int left = picture.Width(), right = -1, top = picture.Height(), bottom = -1;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.GetPixel(x, y) == c) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {-1, -1};
  return {(left + right) / 2, (top + bottom) / 2};
}
