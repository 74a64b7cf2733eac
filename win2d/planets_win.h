// The planets window: a 2D window whose document (".kv2", kind 842) holds
// one orbit system, drawn as the trails of its bodies. Its defaults go to
// "kvx.ini", so that the 2D windows' "kv2.ini" (kind 841) is never
// replaced by a planets header.
#pragma once

#include <cstdint>

#include "win2d/plot_e_win.h"

class TPlotXWin : public TPlotEWin {
 public:
  TPlotXWin(TWindow* parent, const char* title);

  void SetupWindow() override;
  // Closing or replacing the document always offers to save it.
  bool IsModified() override { return true; }
  void NewDocument() override;
  int DrawItem(TDC& dc, int16_t item) override;
  void EditOrbitSystem(int16_t item) override;
  bool PrepareOrbitSystem(int16_t item) override;
  // Word 0 of the file first: a 2D document goes to the frame, which opens
  // it in a 2D window, and this window keeps everything it had; a file of
  // any other kind is error 11.
  int LoadDocument() override;
  // The restored 2D menu gets the help entry again.
  void CmEndLagrangeMode() override;

 private:
  void InsertHelpMenu();
  void NewOrbitSystem();
};
