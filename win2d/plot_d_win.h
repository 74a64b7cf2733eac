// The linked window: a second, empty 2D window owned by a 2D window, whose
// parameter values and animations it follows. Its bar is the 2D one without
// "A&nim" and with "&Fechar", which empties and hides it.
#pragma once

#include "win2d/plot_c_win.h"

class TPlotDWin : public TPlotCWin {
 public:
  TPlotDWin(TWindow* parent, const char* title);
  ~TPlotDWin() override;

  // The 2D set-up, the bar changed, then an empty document with the
  // defaults file's settings and placement.
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // Tool dialogs closed and the document emptied, then hidden.
  void HideWindow() override;
  // The end of Lagrange mode loads the 2D bar: it is changed again.
  void CmEndLagrangeMode() override;
  // A close request is "&Fechar".
  void EvClose() override;

  // "&Fechar": asks to save the changes first; cancel keeps everything.
  void CmCloseLinked();
  // "&Fechar" appended, and "A&nim" removed when linked.
  void AdjustMenuBar();

  uint8_t Linked = 0;

  DECLARE_RESPONSE_TABLE(TPlotDWin);
};
