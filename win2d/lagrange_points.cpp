// The points of the Lagrange polynomial being edited: the one under the
// mouse, dragged with the left button; added, moved or deleted with the
// right one; their marks; and the list of the fitted coefficients.
#include <algorithm>
#include <cmath>
#include <string>

#include "items/item_text.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/input_queue.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "shell/text_win.h"
#include "win2d/plot_c_win.h"
#include "win2d/point_dialogs.h"
#include "win2d/polynomial_fit.h"

namespace {

// How near, in pixels, the mouse must come to a point to take it.
constexpr long double kPickPixels = 4;
constexpr int16_t kNoRoomError = 4;
constexpr int16_t kNothingThereError = 10;
constexpr int16_t kTooFewPointsError = 26;
// Two points are the fewest a polynomial keeps.
constexpr int kFewestDegree = 1;
constexpr int kCoefficientsCaption = 206;
constexpr int kCoefficientWidth = 17;
constexpr int kCoefficientDecimals = 15;
constexpr size_t kItemTextLimit = 255;
constexpr int kFilledCircle = 1;

// The degree as an index of the nine points; -1 when the item has none.
int LastPointIndex(const PlotItem& it) {
  if (!it.meshPoints || it.opt32 < 0) return -1;
  return std::min<int>(it.opt32, kMaxPolynomialDegree);
}

}  // namespace

int16_t TPlotCWin::FindLagrangePoint(long double x, long double y) {
  if (!IsUsedItem(LagrangeItem)) return -1;
  const PlotItem& it = Item(LagrangeItem);
  const int d = LastPointIndex(it);
  for (int j = 0; j <= d; ++j) {
    const LdVec3& p = it.meshPoints[j];
    if (std::fabs(x - p.x) < kPickPixels * UnitsPerPixel.x && std::fabs(y - p.y) < kPickPixels * UnitsPerPixel.y)
      return static_cast<int16_t>(j);
  }
  return -1;
}

void TPlotCWin::DragLagrangePoint(const TPoint& point) {
  LdVec2 w;
  ScreenToWorld(point, &w);
  const int16_t j = FindLagrangePoint(w.x, w.y);
  if (j < 0) return;
  const int16_t i = LagrangeItem;
  TClientDC dc(*this);
  SetCapture();
  // Every mouse message moves the point, the release last; a capture taken
  // away ends the drag as the release would.
  for (bool last = false; !last;) {
    TMessage msg;
    if (!PeekWindowMessage(this, kMouseMessageKinds, &msg, true)) {
      if (!HasCapture()) break;
      WaitForWindowMessage(this, kMouseMessageKinds, kDragWaitMs);
      continue;
    }
    // A move with the button up means the release was missed.
    last = msg.kind == TMessage::LButtonUp || (msg.kind == TMessage::MouseMove && !(msg.flags & MK_LBUTTON));
    ScreenToWorld(msg.point, &w);
    Item(i).meshPoints[j] = {w.x, w.y, 0};
    FitLagrangePolynomial(i);
    InvalidateLayers(kItemLayer);
    PaintLayers(dc);
  }
  ReleaseCapture();
  Modified = 1;
}

void TPlotCWin::EditLagrangePoint(const TPoint& point) {
  const int16_t i = LagrangeItem;
  if (!IsUsedItem(i) || LastPointIndex(Item(i)) < 0) return;
  LdVec2 w;
  ScreenToWorld(point, &w);
  const int16_t j = FindLagrangePoint(w.x, w.y);
  if (j < 0 && Item(i).opt32 >= kMaxPolynomialDegree) {
    ErrorBox(kNoRoomError);
    return;
  }
  if (j >= 0) w = {Item(i).meshPoints[j].x, Item(i).meshPoints[j].y};
  int result = j >= 0 ? TEditCoorDlg::kDeletePoint : IDOK;
  if (CoordinatesFlag) {
    TEditCoorDlg dialog(*this, "LAGPT", w, true, false);
    result = dialog.Execute();
    // The mode may have ended while the dialog was open.
    if (LagrangeItem != i || !IsUsedItem(i)) return;
  }
  PlotItem& it = Item(i);
  int d = LastPointIndex(it);
  if (result == IDOK) {
    // A new point goes to the end: their order does not matter to the fit.
    if (j < 0) ++d;
    it.meshPoints[j < 0 ? d : j] = {w.x, w.y, 0};
  } else if (result == TEditCoorDlg::kDeletePoint) {
    if (j < 0) {
      ErrorBox(kNothingThereError);
      return;
    }
    if (d <= kFewestDegree) {
      ErrorBox(kTooFewPointsError);
      return;
    }
    std::copy(it.meshPoints + j + 1, it.meshPoints + d + 1, it.meshPoints + j);
    --d;
  } else {
    // Cancelled, or a dialog that could not open: nothing changes.
    return;
  }
  it.opt32 = static_cast<int16_t>(d);
  FitLagrangePolynomial(i);
  // Added and deleted points are part of the document like dragged ones.
  Modified = 1;
  InvalidateLayers(kItemLayer);
  TClientDC dc(*this);
  PaintLayers(dc);
}

void TPlotCWin::CmToggleLagrangeCoordinates() {
  CoordinatesFlag = !CoordinatesFlag;
  UpdateMenuChecks(false);
}

void TPlotCWin::CmShowLagrangeCoefficients() {
  const int16_t i = LagrangeItem;
  if (!IsUsedItem(i) || !ResultWindow) return;
  const PlotItem& it = Item(i);
  const int d = LastPointIndex(it);
  std::string text;
  for (int j = 0; j <= d; ++j) {
    char value[64] = "";
    FormatFixed(Interp.CoefficientTable[j], kCoefficientWidth, kCoefficientDecimals, value, sizeof value);
    text += "x^" + std::to_string(j) + " :  " + value + "\r\n";
  }
  TPreTextWin& out = *ResultWindow;
  // Changes the user typed into the text window are asked about first.
  if (!out.CanDiscardChanges()) return;
  CopyBounded(out.Text, out.TextCapacity, text.c_str());
  out.ShowText();
  const std::string name = "lagrange" + std::to_string(it.opt36) + ".txt";
  if (out.FileData) CopyBounded(out.FileData->FileName, name.c_str());
  // A save asks where, and never writes over the file shown there before.
  out.Named = 0;
  std::string line = ItemText(*this, i);
  line.resize(Utf8PrefixLength(line.c_str(), kItemTextLimit));
  const std::string caption = StringResource(kCoefficientsCaption) + " [" + line + "]";
  out.SetCaption(caption.c_str());
  out.Show(SW_SHOW);
  out.Hidden = 0;
}

void TPlotCWin::DrawItemPoints(TDC& dc, int index) {
  if (!IsUsedItem(index)) return;
  const PlotItem& it = Item(index);
  const int d = LastPointIndex(it);
  if (d < 0) return;
  const int c = Monochrome ? 0 : EffectiveColorIndex(it.pen.color);
  const ColorRef colour = EffectiveColor(c);
  dc.SelectObject(TBrush(colour));
  dc.SelectObject(TPen(colour, EmfRecording ? EmfScale : 1, PS_SOLID));
  if (!EmfRecording || EmfBackground) dc.SetBkColor(BackgroundColor());
  const int s = it.opt14;
  for (int j = 0; j <= d; ++j) {
    LdVec2 p{it.meshPoints[j].x, it.meshPoints[j].y};
    TPoint px;
    if (!MapPoint2D(p)) continue;
    // Beyond the view the pixel is clamped outside the drawing area.
    WorldToScreen(p, &px);
    if (!IsPixelInDrawingArea(px.x, px.y)) continue;
    if (EpsMode)
      EpsCirclePixels(px.x, px.y, s, 1, c, c, 0);
    else if (SvgMode)
      SvgEllipse(px.x, px.y, s, colour, colour);
    else
      DrawMarker(dc, px.x, px.y, kFilledCircle, s);
  }
  dc.RestorePen();
  dc.RestoreBrush();
}
