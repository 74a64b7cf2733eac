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

  // ---- the view and grid dialogs (grid_win_dialogs.cpp) ----------------------------
  // Command 104: the view dialog of ViewDialogKind's template, made once,
  // shown with the current view and "horiz" selected.
  void ViewCommand();
  // Command 320.
  void GridCommand() { ShowGridDialog(); }
  // Makes the grid dialog once; every call shows it with the window's
  // settings.
  virtual void ShowGridDialog();
  // The dialogs show what the window changed: the grid dialog's interval
  // fields, all of its controls, and the view while the view dialog is
  // shown.
  void RefillGridIntervals();
  void RefillGridDialog();
  void RefillViewDialog();
  // An undone view or switched axes also undo what the grid dialog shows.
  void PreviousView() override;
  void ToggleAxes() override;
  // Closes both dialogs without applying them, then the base's.
  void Destroy(int retVal = 0) override;
  // Both dialogs closed unapplied and deleted; the next command makes them
  // anew from the window.
  void CloseViewAndGridDialogs();

  char GridDialogTemplate[8] = "SETGRID";
  TGridDlg* GridDialog = nullptr;
  TViewDlg* ViewDialog = nullptr;
  // The view dialog's template: 0 centre and width, 1 corners, 2 both.
  int32_t ViewDialogKind = 2;

  DECLARE_RESPONSE_TABLE(TGridWin);
};
