// The mouse in the 2D window: what each button does in each mouse mode,
// re-centring with the right button, trajectories started by a click, the
// points that clicks add to the click item and command 735 that chooses it.
#include <cstdint>

#include "graph/dvk_winm.h"
#include "items/marked_points.h"
#include "items/plot_item.h"
#include "items/sketch.h"
#include "platform/resources.h"
#include "traject/windows/ivp_kind_dialogs.h"
#include "traject/live_drawing.h"
#include "win2d/plot_c_win.h"
#include "win2d/point_dialogs.h"

namespace {

constexpr uint16_t kClickedPointMark = 40;
constexpr int kClickedPointLabel = 192;  // "cursor"
constexpr int kClickedPointLabelSize = 256;
constexpr uint16_t kCoordinatesMode = 125;
constexpr long double kUnlimitedDuration = -1;

using MouseAction = void (*)(TPlotCWin& w, unsigned keys, const TPoint& point);

void RubberBand(TPlotCWin& w, unsigned, const TPoint& point) {
  w.SetCapture();
  TPoint corner = point;
  w.RubberBandBox(corner);
  w.ReleaseCapture();
}

void DragLabel(TPlotCWin& w, unsigned, const TPoint& point) {
  TPoint p = point;
  DragLabelOrPicture(&w, &p);
}

// The readout first; the point is added once the button is up, with x and
// y of the press even when the readout showed polar coordinates.
void ClickedCoordinates(TPlotCWin& w, unsigned keys, const TPoint& point) {
  w.ShowCoordinatesAtMouse(keys, point);
  // A click item left from a cleared or shrunk inventory names no item.
  if (w.ClickItem < 0 || w.ClickItem > w.Inv->LastUsedIndex) return;
  LdVec2 p;
  w.ScreenToWorld(point, &p);
  const long double values[kMarkValueCount] = {p.x, p.y, 0, 0};
  char label[kClickedPointLabelSize];
  LoadString(kClickedPointLabel, label);
  AddMarkedPoint(w, w.ClickItem, kClickedPointMark, values, 2, label);
}

struct MouseRow {
  uint16_t mode;
  MouseAction left;
  MouseAction right;
  MouseAction doubleClick;
};

const MouseRow kMouseRows[] = {
    {121, RubberBand, [](TPlotCWin& w, unsigned, const TPoint& p) { w.RightButtonDown(p, w.ClickZoomFactor); },
     nullptr},
    {122, [](TPlotCWin& w, unsigned, const TPoint& p) { w.ClickInitialPoint(p, true); },
     [](TPlotCWin& w, unsigned, const TPoint& p) { w.ClickInitialPoint(p, false); }, nullptr},
    {123, DragLabel, [](TPlotCWin& w, unsigned, const TPoint& p) { w.MouseText(p); }, nullptr},
    {124, DragLabel, [](TPlotCWin& w, unsigned, const TPoint& p) { w.PastePicture(p); }, nullptr},
    {125, ClickedCoordinates, [](TPlotCWin& w, unsigned, const TPoint& p) { w.RightButtonDown(p, 1.0L); },
     nullptr},
    {126, [](TPlotCWin& w, unsigned, const TPoint& p) { w.DragLagrangePoint(p); },
     [](TPlotCWin& w, unsigned, const TPoint& p) { w.EditLagrangePoint(p); }, nullptr},
    {127, [](TPlotCWin& w, unsigned, const TPoint& p) { DrawSketchWithMouse(w, p); },
     [](TPlotCWin& w, unsigned, const TPoint& p) { EraseSketchStrokeAt(w, p); },
     [](TPlotCWin& w, unsigned, const TPoint& p) { EraseSketchStrokeAt(w, p); }},
    // The mapper's cursor mode: nothing in the other 2D windows.
    {128, nullptr, nullptr, nullptr},
    {129, DragLabel, [](TPlotCWin& w, unsigned, const TPoint& p) { w.MouseText(p); }, nullptr},
};

const MouseRow* RowOfMode(uint16_t mode) {
  for (const MouseRow& row : kMouseRows)
    if (row.mode == mode) return &row;
  return nullptr;
}

void Run(TPlotCWin& w, MouseAction MouseRow::*button, unsigned keys, const TPoint& point) {
  const MouseRow* row = RowOfMode(w.MouseMode);
  if (row && row->*button) (row->*button)(w, keys, point);
}


}  // namespace

void TPlotCWin::EvLButtonDown(unsigned keys, const TPoint& point) { Run(*this, &MouseRow::left, keys, point); }

void TPlotCWin::EvRButtonDown(unsigned keys, const TPoint& point) { Run(*this, &MouseRow::right, keys, point); }

void TPlotCWin::EvLButtonDblClk(unsigned keys, const TPoint& point) {
  Run(*this, &MouseRow::doubleClick, keys, point);
}

void TPlotCWin::RightButtonDown(const TPoint& point, long double factor) {
  if (LogAxesMode > 0) return;
  ViewMoved = 1;
  if (RedrawImplicitFlag) InvalidateImplicitCurves();
  CenterViewAtPixel(point, factor);
}

void TPlotCWin::ClickInitialPoint(const TPoint& point, bool slow) {
  int dialogKind = 0;
  const int16_t item = SelectedToolItem(&dialogKind);
  if (!IsUsedItem(item)) return;
  LdVec2 world;
  ScreenToWorld(point, &world);
  const LdVec3 start{world.x, world.y, 0};
  LiveWhileClicked live(*this, slow);
  // The dialogs' own fields (start point, t0, duration) are not read and
  // keep what the user typed; only the trajectory list is refilled.
  bool added = false;
  switch (dialogKind) {
    case 10: {
      auto* d = dynamic_cast<TIvp10Dlg*>(Tool(ToolDialog::Ivp10));
      if (!d) return;
      // A refused delay keeps the one before.
      if (slow) d->ReadDelay();
      AddFlowOrbitLive(*this, item, start, 0, d->ReadDirection(), kUnlimitedDuration, d->ReadLineWidth());
      d->FillTrajectoryList();
      // The trajectory-trace dialog lists the new one too.
      NotifyTrajectoryChanged();
      added = true;
      break;
    }
    case 11: {
      TIvp0Dlg* d = SlopeIvpDialog;
      if (!d) return;
      long double h = 0.1L;
      // The dialog's buttons report a bad step; a click stays silent.
      if (d->ReadStepSize(h) != 0) return;
      if (slow) d->ReadDelay();
      AddSlopeOrbitLive(*this, item, start, h, d->ReadMethod(), d->ReadLineWidth());
      d->FillTrajectoryList();
      added = true;
      break;
    }
    case 12: {
      auto* d = dynamic_cast<TIvp12Dlg*>(Tool(ToolDialog::Ivp12));
      if (!d) return;
      const int n = d->ReadTermCount();
      if (n < 1) return;
      if (slow) d->ReadDelay();
      // Terms 0 to n: one more than the dialog's "traçar" draws.
      AddSequenceOrbitLive(*this, item, start, d->ReadLineWidth(), n);
      d->FillTrajectoryList();
      added = true;
      break;
    }
    default:
      // The xdot(n) equations take their start from the dialog alone.
      break;
  }
  if ((added || dialogKind == 20) && DomainWindow) DrawAddedItem(item);
}

void TPlotCWin::CmLeftButtonData() {
  TLBDatDlg dialog(*this, "LBDATA", ClickItem);
  dialog.Execute();
  // Stored as it is: the mode's check marks follow below.
  if (ClickItem >= 0) MouseMode = kCoordinatesMode;
  UpdateMenuChecks(false);
}

void TPlotCWin::ItemsRenumbered(const int16_t* newIndex, int count) {
  TPlotBWin::ItemsRenumbered(newIndex, count);
  ClickItem = ClickItem >= 0 && ClickItem < count ? newIndex[ClickItem] : int16_t{-1};
}
