// Output to devices other than the screen, line widths and the pens of the
// graph layers, with the printer's and the metafile recorder's adjustments.
#include "graph/dvk_wing.h"
#include "shell/helpers.h"

void TDvkWing::BeginDeviceOutput() {
  TDvkWin::BeginDeviceOutput();
  ComputeScales();
  DrawRegion = CreateDrawRegion();
}

// Thickness t grows with the device's width in pixels: 1024 pixels give t
// pixels for t = 1 and 2.
int TDvkWing::LineWidthForDevice(TDC& dc, int t) const {
  const long double h = dc.GetDeviceCaps(HORZRES);
  int w = RoundToInt((h * (2.0L * t + 1.0L) - 1023.0L) / 2048.0L);
  if (w < 1) w = 1;
  if (EmfRecording) w *= EmfScale;
  return w;
}

void TDvkWing::UpdateLineWidth(TDC& dc) { LineWidthPx = LineWidthForDevice(dc, static_cast<int16_t>(LineThickness)); }

int TDvkWing::DevicePenStyle(int16_t style) {
  switch (style) {
    case -1: return PS_NULL;
    case 1: return PS_DOT;
    case 2: return PS_DASH;
    case 3: return PS_DASHDOT;
    case 4: return PS_DASHDOTDOT;
    default: return PS_SOLID;
  }
}

TPen TDvkWing::MakePen(PenSpec pen) const {
  int w = pen.width;
  if (Printing) w += PrinterPenExtra;
  if (EmfRecording) w *= EmfScale;
  const ColorRef color = Printing && !PrintLayout.ColourPrinter ? 0 : EffectiveColor(pen.color);
  return TPen(color, w, DevicePenStyle(pen.style));
}

TPen TDvkWing::MakePenOf(int16_t color, int16_t width, int16_t style) const {
  PenSpec pen;
  SetPenSpec(&pen, color, width, style);
  return MakePen(pen);
}

TPen TDvkWing::MakePenRgb(ColorRef color, int16_t width, int16_t deviceStyle) const {
  int16_t w = width;
  if (Printing) w = static_cast<int16_t>(w + PrinterPenExtra);
  int scaled = w;
  if (EmfRecording) scaled *= EmfScale;
  return TPen(color, scaled, deviceStyle);
}
