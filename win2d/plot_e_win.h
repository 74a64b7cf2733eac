// The 2D windows that may own a linked window and pass their parameter
// changes on to it: the ordinary 2D window, the planets window, the
// mapper and the log-axes window.
#pragma once

#include "win2d/plot_c_win.h"

class TPlotDWin;

class TPlotEWin : public TPlotCWin {
 public:
  TPlotEWin(TWindow* parent, const char* title) : TPlotCWin(parent, title) {}

  // Command 874: the linked window made empty with this window's parameter
  // values, or shown again when hidden.
  void CmLinkedWindow();
  // This window's own change first; then the linked window, shown or
  // hidden, gets the value and repaints what uses it, without taking the
  // activation (a lost activation would end this window's animation).
  void ParameterChanged(int parameterIndex) override;
  // Live animation frames reach the linked window like a parameter change,
  // once per frame; frame sequences only give it the values back.
  void AnimatedParametersMoved(const bool moved[kLinkedParameterCount], bool live) override;
  // A modified linked window asks to be saved too.
  bool CanClose() override;
  // The linked window goes first, so that the defaults file keeps this
  // window's settings.
  void Destroy(int retVal = 0) override;

  // A child of this window, destroyed and deleted with it; none at first.
  TPlotDWin* LinkedWindow = nullptr;

  DECLARE_RESPONSE_TABLE(TPlotEWin);
};
