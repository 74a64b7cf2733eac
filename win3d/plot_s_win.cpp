#include "win3d/plot_s_win.h"

#include "platform/dc.h"
#include "platform/resources.h"

namespace {

constexpr int kCloseText = 700;  // "&Fechar"
constexpr int kCloseCommand = 357;
constexpr int kCloseMenuPosition = 8;
constexpr int kAnimMenuPosition = 6;
constexpr long double kSetupZoom = 0.7L;

}  // namespace

void StartFromDefaults3D(TPlotRWin& w) {
  w.UnpackWindowSettings();
  if (w.MouseMode < 123 || w.MouseMode > 125) w.SetMouseMode(123);
  w.KeepPlacementOnScreen();
  const Placement& p = w.WinPlacement;
  w.SetWindowPos(p.left, p.top, p.width, p.height, SWP_NOZORDER);
}

void FinishSetup3D(TPlotRWin& w, bool checksLast) {
  w.UpdateView();
  {
    TClientDC dc(w);
    w.RecreateLayers(1, dc);
  }
  w.ComputeWorldTickSize();
  if (!checksLast) w.UpdateMenuChecks(true);
  w.BringWindowToTop();
  w.AutoBox3D();
  w.FitViewToBox();
  // The projected box fills the view more tightly than the fit alone.
  const long double factor = w.ZoomFactor;
  w.ZoomFactor = kSetupZoom;
  w.ZoomView(true);
  w.ZoomFactor = factor;
  w.ClearModified();
  if (checksLast) w.UpdateMenuChecks(true);
}

// A pop-up with caption and sizing border: no system menu, so no close
// button; a close request still comes to EvClose.
// It reads "kv3.ini" as every 3D window does but never writes it: the
// main window's settings and placement are the ones the next window gets,
// and a linked window goes with its owner, after it.
TPlotSWin::TPlotSWin(TWindow* parent, const char* title) : TPlotRWin(parent, title) {
  SetNoSystemMenu();
  WriteDefaultsFlag = false;
}

void TPlotSWin::SetupWindow() {
  TPlotRWin::SetupWindow();
  if (TMenu bar = GetMenu(); bar.IsValid()) {
    char text[64] = "";
    LoadString(kCloseText, text, sizeof text);
    bar.InsertMenu(kCloseMenuPosition, MF_BYPOSITION | MF_STRING, kCloseCommand, text);
    if (Linked) bar.DeleteMenu(kAnimMenuPosition, MF_BYPOSITION);
  }
  ClearDocument();
  StartFromDefaults3D(*this);
  FinishSetup3D(*this, true);
}

void TPlotSWin::HideWindow() {
  RefreshToolDialogs(true);
  NewDocument();
  TPlotRWin::HideWindow();
}
