/*
 * Brings a window without a document to its start: settings are unpacked after clearing and before
 * the mode and placement are checked, and the view is updated before its layers are made.
 */
#include "win2d/window_start.h"

#include "platform/dc.h"
#include "win2d/plot_c_win.h"

void StartEmptyDocument(TPlotCWin& w) {
  w.ClearDocument();
  w.UnpackWindowSettings();
  // A new window never starts drawing, pointing or writing texts.
  if (w.MouseMode < 121 || w.MouseMode > 126) w.MouseMode = 125;
  w.KeepPlacementOnScreen();
  w.SetWindowPos(w.WinPlacement.left, w.WinPlacement.top, w.WinPlacement.width, w.WinPlacement.height, SWP_NOZORDER);
}

void ShowNewView(TPlotCWin& w) {
  w.UpdateView();
  {
    TClientDC dc(w);
    w.RecreateLayers(1, dc);
  }
  w.UpdateMenuChecks(true);
}
