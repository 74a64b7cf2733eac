// The colour window of a plot window: the 61 palette colours in a grid of
// cells (eight columns by fourteen rows of the client area). A left click
// chooses the palette index of the colour role being edited; a right click
// on the current-colour box opens the colour editor (shell/edit_rgb_dlg.h).
//
//   row -1 (cells' rows 1..2): the current colour, columns 3..4, outlined
//   row  0: black (index 0) in column 1
//   rows 1..10, columns 1..6: indices 1..60, (row - 1) * 6 + column
#pragma once

#include <cstdint>

#include "shell/pre_win.h"

class TEditRGBDlg;

class TColWin : public TPreWin {
 public:
  TColWin(TPreWin* owner, const char* caption);
  ~TColWin() override;

  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvLButtonDown(unsigned modKeys, const TPoint& point) override;
  void EvRButtonDown(unsigned modKeys, const TPoint& point) override;
  // Hides the editor with the window.
  void HideWindow() override;
  // The close box only hides: the plot window keeps its colour window.
  void EvClose() override;
  // Copies the edited entry of this window's palette into the owner's and
  // tells the owner.
  void ColorEdited() override;

  // Copies the owner's palette into the colour window's own and shows the
  // current colour in the editor.
  void SyncPalette();
  // The choice of a cell: column 1..6 with row 1..10 for the grid, column 1
  // of row 0 for black; any other cell does nothing.
  void PickCell(int column, int row);

  TPreWin* Owner;
  int32_t ChangeCode = 0;       // passed to the owner's ColorChanged
  int32_t CellWidth = 0;        // client width / 8, at the last repaint
  int32_t CellHeight = 0;       // client height / 14
  int32_t CaptionId = 0;        // below 0: CaptionText is the caption
  char CaptionText[51] = "";
  int16_t* CurrentIndex = nullptr;  // the owner's colour index being chosen
  TEditRGBDlg* Editor = nullptr;

 private:
  void DrawGrid(TDC& dc);
  void UpdateWindowCaption();
};
