// The window with logarithmic axes (".lkv"): items in natural units, world
// coordinates in decades on the logarithmic axes. The decade box
// (AltViewBox) holds the exponents shown; the view is the box widened by
// the margins its power-of-ten labels need.
#pragma once

#include <cstdint>

#include "win2d/plot_e_win.h"

class TLogWin : public TPlotEWin {
 public:
  // mode 1 log x, 2 log y, 3 both.
  TLogWin(TWindow* parent, const char* title, int16_t mode);

  // The initial document, else an empty one with "kvlog.ini"'s settings
  // (never in Lagrange, drawing or box-dragging mouse modes); then the
  // margins, the layers, the menu checks.
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // The tick-label font moves the margins.
  void FontChanged(int index) override;
  int PaintOverlays(TDC& dc) override;
  // The box read in place of the view becomes the decade box; the natural
  // ranges and the margins follow it.
  void AfterLoad() override;
  // Word 51 (versions above 32) sets the mode: only 1..3 are log modes.
  // The stored box must give finite, increasing ends, and positive finite
  // powers of ten on the logarithmic axes. A changed mode closes the view
  // and grid dialogs, which copied the old one.
  int AcceptStoredView(int32_t version, int16_t logMode, const long double corners[4]) override;

  // The view round the decade box: room for the labels of the box's ends
  // on the left, right and bottom, half a label height on top.
  void FitLabelMargins() override;
  // The decade grid: lines at 1..10 times each power of ten on a
  // logarithmic axis, the ordinary grid on a linear one, over the box.
  void DrawRectGrid(TDC& dc, const TPen& gridPen, const TPen& thinPen, PenSpec gridSpec, PenSpec thinSpec) override;

  // Home has nothing to fit here: the zoom and move hooks are inert too.
  void FitWindowToItems() override {}
  // The old view record holds no box: the view follows the box again.
  void PreviousView() override;
  // Lagrange editing ends on this window's own bar.
  void CmEndLagrangeMode() override;
  // A new client size lays the margins out again.
  void UpdateView() override;

  // T[j] = log10 j for j = 1..10; T[0] stands for log10 0.
  long double DecadeTable[11];

 private:
  void SetNaturalRanges();
  // Sizes before the set-up have no fonts and items to lay out.
  bool SetupDone = false;
  bool LayingOut = false;
  TSize LaidOutSize;

  DECLARE_RESPONSE_TABLE(TLogWin);
};
