/*
 * Keeps a window's table of ten fonts and lets the user edit its entries: a menu command picks an
 * index, ChooseWindowFont runs the font dialog on a copy of that entry, and a confirmed choice is
 * written back before FontChanged is called. Set-up fills the table for the display's resolution,
 * and CheckFontTable builds the same defaults again to replace entries that are out of range. The
 * clipboard helpers are static and touch no window state.
 */
#include "shell/font_win.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/dialog_units.h"
#include "platform/font_dialog.h"
#include "platform/resources.h"

// Command 60 + n edits font n, except 61, which goes through the virtual ChooseTextFont so that a
// derived window can redirect it.
DEFINE_RESPONSE_TABLE(TFontWin, TFileMsgWin)
  EV_COMMAND(60, CmFont<0>),
  EV_COMMAND(61, CmTextFont),
  EV_COMMAND(62, CmFont<2>),
  EV_COMMAND(63, CmFont<3>),
  EV_COMMAND(64, CmFont<4>),
  EV_COMMAND(65, CmFont<5>),
  EV_COMMAND(66, CmFont<6>),
  EV_COMMAND(67, CmFont<7>),
  EV_COMMAND(68, CmFont<8>),
  EV_COMMAND(69, CmFont<9>),
END_RESPONSE_TABLE;

TFontWin::TFontWin(TWindow* parent, const char* title) : TFileMsgWin(parent, title) {
  for (int32_t& t : FontTable.Titles) t = 63;
}

TFontWin::~TFontWin() = default;

void TFontWin::SetupWindow() {
  TFileMsgWin::SetupWindow();
  BuildDefaultFonts(ScreenDeviceCaps(LOGPIXELSY));
}

void TFontWin::BuildDefaultFonts(int dpi) {
  LOGFONT base;
  base.lfHeight = -MulDiv(12, dpi, 72);
  base.lfWeight = FW_NORMAL;
  base.lfCharSet = ANSI_CHARSET;
  base.lfOutPrecision = OUT_OUTLINE_PRECIS;
  base.lfClipPrecision = CLIP_STROKE_PRECIS;
  base.lfQuality = DRAFT_QUALITY;
  base.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
  SetLogFontFace(&base, "Courier New");
  static const int kPoints[kFontCount] = {12, 10, 10, 8, 12, 10, 10, 10, 10, 10};
  for (int i = 0; i < kFontCount; ++i) {
    LOGFONT lf = base;
    // A negative height asks for character height without internal leading; 10 points at 96 dpi
    // give -13.
    lf.lfHeight = -MulDiv(kPoints[i], dpi, 72);
    if (i == 1) {
      SetLogFontFace(&lf, "Symbol");
      lf.lfCharSet = SYMBOL_CHARSET;
    } else if (i == 4 || i == 5) {
      SetLogFontFace(&lf, "Times");
      lf.lfPitchAndFamily = VARIABLE_PITCH;
    }
    FontTable.Fonts[i] = lf;
    FontTable.Sizes[i] = kPoints[i];
    FontTable.Colors[i] = 0;
    FontTable.Effects[i] = false;
  }
}

namespace {

// Heights and widths in pixels up to the largest size the dialog offers.
bool FontFitsDialog(const LOGFONT& lf, int32_t points, int dpi) {
  // One point above the maximum leaves room for rounding: at 96 dpi the limit is 1333 pixels,
  // while 999 points need 1332.
  const int64_t most = (int64_t{kMaxFontPoints} + 1) * dpi / 72;
  return points >= 1 && points <= kMaxFontPoints && lf.lfHeight >= -most && lf.lfHeight <= most &&
         lf.lfWidth >= 0 && lf.lfWidth <= most;
}

}  // namespace

void TFontWin::CheckFontTable() {
  const int dpi = ScreenDeviceCaps(LOGPIXELSY);
  TFontTable builtIn;
  // BuildDefaultFonts writes only to FontTable, so the loaded table waits in builtIn meanwhile;
  // the second swap restores it and leaves the defaults in builtIn.
  std::swap(builtIn, FontTable);
  BuildDefaultFonts(dpi);
  std::swap(builtIn, FontTable);
  for (int i = 0; i < kFontCount; ++i) {
    if (FontFitsDialog(FontTable.Fonts[i], FontTable.Sizes[i], dpi)) continue;
    FontTable.Fonts[i] = builtIn.Fonts[i];
    FontTable.Sizes[i] = builtIn.Sizes[i];
  }
}

TFont TFontWin::MakeFont(int index) const {
  if (index < 0 || index >= kFontCount) index = 0;
  return TFont(FontTable.Fonts[index]);
}

void TFontWin::Destroy(int retVal) {
  SavedFonts.reset();
  TFileMsgWin::Destroy(retVal);
}

bool TFontWin::ChooseWindowFont(int index) {
  if (index < 0 || index >= kFontCount) return false;
  TFontChoice choice;
  choice.logFont = FontTable.Fonts[index];
  choice.pointSizeTenths = std::clamp<int32_t>(FontTable.Sizes[index], 1, kMaxFontPoints) * 10;
  choice.color = FontTable.Colors[index];
  char title[41] = "";
  LoadString(FontTable.Titles[index], title);
  FontDialogOpen = true;
  bool ok = ChooseFontDialog(this, title, FontTable.Effects[index], choice);
  FontDialogOpen = false;
  if (!ok) return false;
  FontTable.Fonts[index] = choice.logFont;
  // Whole points only: 105 tenths are stored as 10, while the LOGFONT keeps the height the dialog
  // returned.
  FontTable.Sizes[index] = choice.pointSizeTenths / 10;
  FontTable.Colors[index] = choice.color;
  if (FontChangeMarksModified) Modified = 1;
  FontChanged(index);
  return true;
}

bool TFontWin::ClipboardHasText(TWindow*) { return TClipboard::HasText(); }

void TFontWin::CopyTextToClipboard(const char* text) { TClipboard::SetText(text ? text : ""); }

int TFontWin::PasteTextFromClipboard(char** out, uint32_t* size) {
  std::string text = TClipboard::GetText();
  // The clipboard's text up to its terminator.
  text.resize(std::strlen(text.c_str()));
  *size = text.empty() ? 0 : static_cast<uint32_t>(text.size() + 1);
  // The text "abc" gives *size 4 and 104 bytes; an empty text gives 0 and 100 bytes, and the copy
  // below still writes its terminator. On failure *size is already set, so callers must go by the
  // return value.
  char* buffer = new (std::nothrow) char[static_cast<size_t>(*size) + 100];
  if (!buffer) {
    *out = nullptr;
    return 3;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *out = buffer;
  return 0;
}
