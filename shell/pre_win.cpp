/*
 * Holds the drawing surface of a window: palette and grey levels, client size, cached layer
 * bitmaps and an optional background picture. A resize or a new picture only clears a flag in
 * LayerUpToDate and invalidates the window; RecreateLayers makes the bitmaps, at the size
 * ReadClientSize stored last, so the size has to be read first. The picture comes from a file or
 * the clipboard, and PictureFromFile tells which, so that SaveDocument offers to write only a
 * pasted one.
 */
#include "shell/pre_win.h"

#include <algorithm>
#include <cstring>

#include "platform/bmp_file.h"
#include "platform/clipboard.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/resources.h"

DEFINE_RESPONSE_TABLE(TPreWin, TFontWin)
  EV_COMMAND(372, CmOpenBackground),
  EV_COMMAND(373, CmPasteBackground),
  EV_COMMAND_ENABLE(373, CeBackgroundOnClipboard),
  EV_COMMAND(356, CmDropBackground),
  EV_COMMAND_ENABLE(356, CeHasBackground),
  EV_COMMAND(221, CmTransparentText),
END_RESPONSE_TABLE;

TPreWin::TPreWin(TWindow* parent, const char* title) : TFontWin(parent, title) {
  for (int i = 0; i < kColorRoleCount; ++i) {
    ColourIndexTable[i] = 19;
    ChangeCodes[i] = i == 0 ? 0 : -1;
  }
  LoadString(29, PictureFileName);
  ResetPalette();
  // Built from the field defaults (11 by 11 at offset 0), so a region exists before the window
  // does.
  DrawRegion = CreateDrawRegion();
}

TPreWin::~TPreWin() = default;

void TPreWin::SetupWindow() {
  TFontWin::SetupWindow();
  PaletteDevice = (ScreenDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
  SetBkgndColor(BackgroundColor());
  DrawRegion = CreateDrawRegion();
  // The desktop keeps the client at its least height; EvSize below is the
  // same rule for sizes that reach the window all the same.
  SetMinClientSize(0, kMinClientHeight);
}

// ---- palette ---------------------------------------------------------------------------

ColorRef TPreWin::GreyOfIndex(int index) const {
  int g = GreyLevels[PaletteSlot(index)];
  return Rgb(g, g, g);
}

void TPreWin::ResetPalette() {
  std::copy(std::begin(kDefaultPalette), std::end(kDefaultPalette), Palette);
  // Has to follow the copy: the greys are derived from Palette and do not follow it by themselves.
  ComputeGreyLevels(this);
}

void ComputeGreyLevels(TPreWin* window) { ComputeGreyLevels(window->Palette, window->GreyLevels); }

// ---- menu checks ---------------------------------------------------------------------------

void TPreWin::UpdateMenuChecks(bool redraw) {
  TMenu menu = GetMenu();
  if (menu.IsValid()) menu.CheckMenuItem(221, MF_BYCOMMAND | (TransparentText ? MF_CHECKED : MF_UNCHECKED));
  if (redraw) DrawMenuBar();
}

void TPreWin::CmTransparentText() {
  TransparentText = !TransparentText;
  UpdateMenuChecks(false);
}

// ---- the drawing area and the layers --------------------------------------------------------

void TPreWin::ReadClientSize() {
  TRect r = GetClientRect();
  ClientWidth = r.Width();
  // Only the height is raised to 1; a width of 0 is kept, and RecreateLayers raises it for its
  // bitmaps.
  ClientHeight = std::max(r.Height(), 1);
  DrawOffsetX = 0;
  DrawOffsetY = 0;
  // Whole-number division: a width of 11 gives 1, one below 8 gives 0.
  ClientWidth8 = ClientWidth / 8;
  ClientHeight8 = ClientHeight / 8;
}

bool TPreWin::UpdateClientSize() {
  // Taken before ReadClientSize overwrites the fields, as the comparison needs the old size.
  int32_t w = ClientWidth, h = ClientHeight;
  ReadClientSize();
  bool changed = w != ClientWidth || h != ClientHeight || RelayoutRequested;
  // A relayout request is reported once. The flag starts out true, so the first call returns true
  // whatever the size.
  RelayoutRequested = false;
  return changed;
}

TRegion TPreWin::CreateDrawRegion() const {
  int x0 = DrawOffsetX, y0 = DrawOffsetY, w = ClientWidth, h = ClientHeight;
  // The corners are the outermost pixels inside the area: width 100 at offset 0 runs from 0 to 99.
  TPoint corners[4] = {{x0, y0}, {x0 + w - 1, y0}, {x0 + w - 1, y0 + h - 1}, {x0, y0 + h - 1}};
  return TRegion(corners, 4, WINDING);
}

void TPreWin::InvalidateLayers(int level) {
  if (level < 0) return;
  LayerUpToDate[std::min(level, 2)] = false;
}

void TPreWin::RecreateLayers(int level, TDC&) {
  level = std::clamp(level, 0, kLayerCount - 1);
  int w = std::max<int32_t>(ClientWidth, 1), h = std::max<int32_t>(ClientHeight, 1);
  for (int k = 0; k <= level; ++k) {
    // The old bitmap is freed here, so a pointer taken from Layer(k) earlier is no longer valid.
    Layers[k] = std::make_unique<TBitmap>(w, h);
    LayerUpToDate[k] = false;
  }
  TMemoryDC mem(*Layers[level]);
  // Layers have their own origin at (0, 0); the draw offset is added only when BlitLayer copies
  // them out.
  PaintBackground(mem);
  DrawRegion = CreateDrawRegion();
}

// LayerUpToDate is not consulted: an out-of-date layer is copied as it stands, so the caller has
// to repaint it first.
void TPreWin::BlitLayer(int level, TDC& dc) {
  // A negative level names no layer.
  if (level < 0) return;
  TBitmap* layer = Layers[std::min(level, 2)].get();
  if (!layer) return;
  TMemoryDC mem(*layer);
  dc.BitBlt(DrawOffsetX, DrawOffsetY, ClientWidth, ClientHeight, mem, 0, 0, SRCCOPY);
}

void TPreWin::PaintBackground(TDC& dc) {
  dc.FillRect({0, 0, ClientWidth, ClientHeight}, TBrush(BackgroundColor()));
  if (BackgroundBitmap) {
    TMemoryDC mem(*BackgroundBitmap);
    // The picture is cropped, not scaled. A 200 by 100 picture in an area of 150 by 300 fills 150
    // by 100 at the top left, and the background colour shows elsewhere.
    dc.BitBlt(0, 0, std::min(PictureWidth, ClientWidth), std::min(PictureHeight, ClientHeight), mem, 0, 0, SRCCOPY);
  }
}

void TPreWin::EvSize(unsigned sizeType, const TSize& size) {
  TFontWin::EvSize(sizeType, size);
  TRect client = GetClientRect();
  // A minimized window is left alone, or it would be resized for having no client height.
  // Otherwise the outer height grows by what the client lacks: client 30 in outer 70 becomes 40 in
  // 80.
  if (sizeType != SIZE_MINIMIZED && client.Height() < kMinClientHeight) {
    TRect outer = GetWindowRect();
    SetWindowPos(0, 0, outer.Width(), outer.Height() + (kMinClientHeight - client.Height()), SWP_NOMOVE | SWP_NOZORDER);
  }
  InvalidateLayers(LayerLevel);
  Invalidate(false);
}

// ---- background picture -------------------------------------------------------------------

void TPreWin::DeleteBackground() {
  BackgroundBitmap.reset();
  PictureFromFile = false;
}

void TPreWin::BackgroundChanged() {
  InvalidateLayers(LayerLevel);
  Invalidate(false);
  UpdateMenuChecks(true);
}

int TPreWin::LoadBackgroundBitmap() {
  TBitmap picture;
  // Read into a local bitmap first, so a failed read returns with the previous picture still in
  // place.
  int code = ReadBmpFile(PictureFileName, &picture);
  if (code != 0) return code;
  DeleteBackground();
  BackgroundBitmap = std::make_unique<TBitmap>(std::move(picture));
  // Set after DeleteBackground, which clears it.
  PictureFromFile = true;
  PictureWidth = BackgroundBitmap->Width();
  PictureHeight = BackgroundBitmap->Height();
  // An oversized picture brings a message but is kept.
  if (PictureWidth > ScreenWidth || PictureHeight > ScreenHeight) ErrorBox(20);
  BackgroundChanged();
  return 0;
}

void TPreWin::CmOpenBackground() {
  char filter[128] = "";
  LoadString(19, filter);
  char name[256];
  CopyBounded(name, PictureFileName);
  if (!FileOpenDialog(this, filter, "BMP", name, sizeof name)) return;
  // LoadBackgroundBitmap takes the name from this field, so it is stored before the call and stays
  // even when the load fails.
  CopyBounded(PictureFileName, name);
  int code = LoadBackgroundBitmap();
  if (code > 0) ErrorBox(static_cast<int16_t>(code));
}

void TPreWin::CmPasteBackground() {
  // The old picture goes first: a clipboard without a bitmap leaves the window with none.
  DeleteBackground();
  TBitmap picture = TClipboard::GetBitmap();
  if (!picture.IsNull()) {
    BackgroundBitmap = std::make_unique<TBitmap>(std::move(picture));
    PictureWidth = BackgroundBitmap->Width();
    PictureHeight = BackgroundBitmap->Height();
    if (PictureWidth > ScreenWidth || PictureHeight > ScreenHeight) ErrorBox(20);
  }
  PictureFromFile = false;
  BackgroundChanged();
}

void TPreWin::CeBackgroundOnClipboard(TCommandEnabler& ce) { ce.Enable(TClipboard::HasBitmap()); }

void TPreWin::CmDropBackground() {
  DeleteBackground();
  InvalidateLayers(LayerLevel);
  Invalidate(false);
}

void TPreWin::CeHasBackground(TCommandEnabler& ce) { ce.Enable(HasBackground()); }

bool TPreWin::MakeBitmapFileName(char* out, size_t cap, const char* name) {
  CopyBounded(out, cap, name ? name : "");
  // The extension of the file's own name: a '.' in a folder name is none.
  char* slash = std::strrchr(out, '/');
  char* dot = std::strrchr(slash ? slash + 1 : out, '.');
  if (!dot) return false;
  size_t stem = static_cast<size_t>(dot - out);
  // The stem is kept whole; without room for the new ending there is no name.
  if (stem + 6 > cap) return false;
  std::memcpy(dot, "1.bmp", 6);
  return true;
}

bool TPreWin::SaveDocument() {
  // The document comes first; if it is not saved, the picture is not offered.
  if (!TFontWin::SaveDocument()) return false;
  if (!BackgroundBitmap || PictureFromFile) return true;
  char name[256];
  // A document without data or without an extension in its name gives no picture name; the save
  // still counts as done.
  if (!FileData || !MakeBitmapFileName(name, sizeof name, FileData->FileName)) return true;
  char question[400] = "", prompt[256] = "", shown[256] = "";
  LoadString(20, prompt);
  FileNameOfPath(shown, sizeof shown, name, CaptionNoExtension != 0);
  StrCatMany(question, prompt, " ", shown, "?");
  // The answer yes is the consent to replace a picture of that name.
  if (MessageDlg(question, "", 1) != IDYES) return true;
  CopyBounded(PictureFileName, name);
  // PictureFromFile stays false after the write, so the next save offers the picture again. A
  // failure here returns false although the document itself has been saved.
  if (!WriteBmpFile(name, *BackgroundBitmap)) {
    ErrorBox(12);
    return false;
  }
  return true;
}

void TPreWin::DrawColorBox(TDC& dc, int left, int top, int right, int bottom, int16_t index, bool selected) {
  dc.SelectObject(TBrush(PaletteColor(index)));
  dc.SelectStockObject(selected ? BLACK_PEN : NULL_PEN);
  dc.Rectangle(left, top, right, bottom);
  dc.RestorePen();
  dc.RestoreBrush();
}
