// The view-commands layer of the plot windows: between the graph layer and
// the text labels. It zooms, squares and restores the view, keeps the world
// lengths of the tick, dot and arrow sizes in step with it and fits the
// tick spacing before the axes are drawn.
#pragma once

#include "graph/dvk_wing.h"

class TGridDlg;
class TViewDlg;

class TGridWin : public TDvkWing {
 public:
  TGridWin(TWindow* parent, const char* title);

  // The base's, then ComputeTickLengths; an open view dialog shows the new
  // view.
  void UpdateView() override;
  // TickHalfLength, DotHalfSize and ArrowLen from their pixel sizes and the
  // current scales.
  void ComputeTickLengths() override;

  // ---- the view commands and the standard view (standard_view.cpp,
  // tick_fit.cpp) ----------------------------------------------------------------------------
  // The standard view and the default axis settings, with an empty view
  // history; neither repaints nor marks the document modified.
  virtual void RestoreDefaultView();
  // Tick spacing coarse enough for the drawing area (about 8 pixels or
  // more per interval, measured on the screen, so printing keeps the
  // screen's spacing), label decimals fine enough for it, and the tick
  // index range of the view. An index that does not fit 32 bits keeps its
  // old value and switches the ticks off.
  void FitTickSpacing() override;
  // A random point of the view.
  void RandomPointInWindow(LdVec2* out) const;

  void ZoomOutCommand() { ZoomView(true); }
  void ZoomInCommand() { ZoomView(false); }
  // Square units in box mode: both axes take the coarser scale, so the old
  // view stays inside the new one.
  void SquareCommand();
  void CeSquare(TCommandEnabler& ce) { ce.Enable(BoxMode != 0); }
  void PreviousViewCommand() { PreviousView(); }
  void CePreviousView(TCommandEnabler& ce) { ce.Enable(ViewHistoryHead != nullptr); }
  // The standard view, repainted; the document counts as modified.
  void RestoreCommand();

  // What the grid and view dialogs show, refilled after the window changed
  // it; the dialogs are not built yet, so these stay empty and the pointers
  // null.
  void RefillGridIntervals() {}
  void RefillGridDialog() {}
  void RefillViewDialog() {}

  char GridDialogTemplate[8] = "SETGRID";
  TGridDlg* GridDialog = nullptr;
  TViewDlg* ViewDialog = nullptr;
  // The view dialog's template: 0 centre and width, 1 corners, 2 both.
  int32_t ViewDialogKind = 2;

  DECLARE_RESPONSE_TABLE(TGridWin);
};
