/*
 * Lets the user choose a palette index for the role CurrentIndex points to and edit that colour.
 * Paint draws the grid into layer 0 and stores the cell size, which the mouse handlers divide by,
 * so clicks match the last painted grid. PickCell writes the index through the pointer and
 * notifies the owner. Edits change this window's palette copy first; ColorEdited then passes the
 * entry on to the owner.
 */
#include "shell/col_win.h"

#include <algorithm>

#include "platform/resources.h"
#include "shell/edit_rgb_dlg.h"

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 14;
// The colour window's own background: palette index 19.
constexpr int16_t kBackgroundIndex = 19;

// Indices 0 and 1 can be chosen but not edited.
bool Editable(int index) { return index >= 2 && index < kPaletteSize; }

}  // namespace

TColWin::TColWin(TPreWin* owner, const char* caption) : TPreWin(owner, caption), Owner(owner) {
  int w = DefaultSide, t = CaptionHeight;
  // Twice as high as wide: a DefaultSide of 540 gives 180 by 360.
  SetPlacement(&WinPlacement, w / 2, t + 40, w / 3, w * 72 / 108, 0);
  AssignMenu("COLWMENU");
  LoadAcceleratorTable("COLWMENU");
  ColourIndexTable[0] = kBackgroundIndex;
}

// Destroy nulls Editor after deleting it, so the editor is not deleted twice.
TColWin::~TColWin() { delete Editor; }

void TColWin::SetupWindow() {
  TPreWin::SetupWindow();
  SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  Editor = new TEditRGBDlg(this, CurrentIndex);
  Editor->Create();
  SyncPalette();
}

void TColWin::Destroy(int retVal) {
  // The editor goes first, while its parent window still exists.
  if (Editor) {
    Editor->Destroy(IDCANCEL);
    delete Editor;
    Editor = nullptr;
  }
  TPreWin::Destroy(retVal);
}

void TColWin::EvClose() { HideWindow(); }

void TColWin::HideWindow() {
  if (Editor) Editor->HideDialog();
  TPreWin::HideWindow();
}

void TColWin::SyncPalette() {
  if (Owner) std::copy(std::begin(Owner->Palette), std::end(Owner->Palette), Palette);
  if (Editor) {
    // CurrentIndex may point to another role since the editor was created, so the pointer is
    // handed over again.
    Editor->Index = CurrentIndex;
    Editor->ShowValues();
  }
}

// ---- painting --------------------------------------------------------------------------

void TColWin::Paint(TDC& dc, bool, TRect&) {
  if (UpdateClientSize()) RecreateLayers(0, dc);
  TBitmap* layer = Layer(0);
  if (!layer) return;
  if (!LayerUpToDate[0]) {
    TMemoryDC mem(*layer);
    PaintBackground(mem);
    CellWidth = ClientWidth / kColumns;
    CellHeight = ClientHeight / kRows;
    DrawGrid(mem);
    LayerUpToDate[0] = true;
    BlitLayer(0, dc);
    UpdateWindowCaption();
    return;
  }
  BlitLayer(0, dc);
}

void TColWin::DrawGrid(TDC& dc) {
  int cw = CellWidth, ch = CellHeight;
  // The extra pixel makes neighbouring boxes share a border. Row r is drawn r + 2 cells down,
  // which the click handlers undo by subtracting 2: r = 2, c = 3 is index 9, drawn from 4 * ch.
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 6; ++c)
      DrawColorBox(dc, c * cw, (r + 2) * ch, (c + 1) * cw + 1, (r + 3) * ch + 1, static_cast<int16_t>((r - 1) * 6 + c),
                   false);
  DrawColorBox(dc, cw, 2 * ch, 2 * cw + 1, 3 * ch + 1, 0, false);
  DrawColorBox(dc, 3 * cw, ch, 5 * cw, 2 * ch, CurrentIndex ? *CurrentIndex : 0, true);
}

void TColWin::UpdateWindowCaption() {
  if (CaptionId >= 0) {
    char caption[256] = "";
    LoadString(CaptionId, caption);
    SetCaption(caption);
  } else {
    SetCaption(CaptionText);
  }
}

// ---- choosing and editing ----------------------------------------------------------------

void TColWin::EvLButtonDown(unsigned, const TPoint& point) {
  // No cells before the first paint, nor in an area narrower than eight pixels.
  if (CellWidth <= 0 || CellHeight <= 0) return;
  PickCell(point.x / CellWidth, point.y / CellHeight - 2);
}

void TColWin::EvRButtonDown(unsigned, const TPoint& point) {
  if (CellWidth <= 0 || CellHeight <= 0 || !CurrentIndex || !Editor) return;
  int column = point.x / CellWidth, row = point.y / CellHeight - 2;
  if (column < 1 || column > 5 || row != -1 || !Editable(*CurrentIndex)) return;
  Editor->Index = CurrentIndex;
  Editor->ShowValues();
  Editor->Show(SW_SHOW);
  Editor->DialogHidden = 0;
}

void TColWin::PickCell(int column, int row) {
  // Clicks in the margins land here too, so the range check must come before the index is written.
  if (column < 1 || column > 6 || row < 0 || row > 10 || !CurrentIndex) return;
  if (row == 0 && column != 1) return;
  *CurrentIndex = static_cast<int16_t>(row == 0 ? 0 : (row - 1) * 6 + column);
  // The current-colour box is part of the cached layer, so the layer must be redrawn after a
  // choice.
  InvalidateLayers(0);
  Invalidate(false);
  // Choosing the same cell again notifies the owner too.
  if (Owner) Owner->ColorChanged(ChangeCode);
  if (!Editor) return;
  if (*CurrentIndex == 0 || *CurrentIndex == 1)
    Editor->HideDialog();
  else
    Editor->ShowValues();
}

void TColWin::ColorEdited() {
  if (!Owner || !CurrentIndex) return;
  int slot = PaletteSlot(*CurrentIndex);
  // Only the edited slot is copied; the owner's other entries stay as they are.
  Owner->Palette[slot] = Palette[slot];
  Owner->ColorChanged(ChangeCode);
}
