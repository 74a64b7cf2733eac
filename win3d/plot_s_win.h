// The secondary 3D window that another window owns: the linked window of
// the main 3D window (command 874), and the windows in which the 2D
// windows show their surfaces of revolution and solids. Closing it only
// hides it, emptied; its owner shows it again.
#pragma once

#include <cstdint>

#include "win3d/plot_r_win.h"

class TPlotSWin : public TPlotRWin {
 public:
  TPlotSWin(TWindow* parent, const char* title);

  // "&Fechar" after "&Outros"; the linked window has no "A&nim". Always an
  // empty document with the defaults, the box and the view fitted.
  void SetupWindow() override;
  // Tool dialogs closed, the document emptied, then hidden.
  void HideWindow() override;
  // The window manager's close box does what "&Fechar" does.
  void EvClose() override { HideWindow(); }

  // Set when the window is the linked window of a main 3D window.
  uint8_t Linked = 0;
};

// The set-up the main and secondary 3D windows share: the view, layers,
// tick size and menu checks (the menu checks last when checksLast), the
// window raised, the box built and the view fitted and zoomed by 0.7, the
// document unmodified.
void FinishSetup3D(TPlotRWin& w, bool checksLast);
// With no document read: the defaults, a mouse mode in 123..125 (else 123)
// and the defaults' placement, the Z order kept.
void StartFromDefaults3D(TPlotRWin& w);
