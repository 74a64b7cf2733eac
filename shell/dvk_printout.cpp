/*
 * Renders a plot window to a printer page or a bitmap, and sets the window to an exact picture
 * size. PrintWindow changes the background colour, hands a TDvkPrintout to the printer and then
 * restores the screen state. In between, PrintPage puts printer pixels into the window's client
 * size and draw offsets, and DrawFrame works from those fields. CmSimultaneousPrint first collects
 * file names, which PrintPage loads into this same window one by one, so the command afterwards
 * puts back the placement and a named document.
 */
#include "shell/dvk_printout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/dialog_units.h"
#include "platform/resources.h"
#include "shell/dvk_win.h"
#include "shell/printed_background.h"
#include "shell/generic_dialogs.h"

namespace {

int16_t ClampToInt16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

// ---- TDvkPrintout ------------------------------------------------------------------------

TDvkPrintout::TDvkPrintout(const char* title, TDvkWin* window) : TPrintout(title), Window(window) {}

void TDvkPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
  minPage = maxPage = selFromPage = selToPage = 0;
}

void TDvkPrintout::PrintPage(int page) {
  TPrintDC* dc = GetDC();
  TDvkWin* w = Window;
  if (page < 0 || !dc || !w) return;
  long double width = w->PrintWidth();
  if (!(width >= 0.25L)) width = 0.25L;  // also a width that is no number
  // Kept before the loop overwrites ClientWidth with printer pixels; PrintScale is measured
  // against it.
  const int32_t screenWidth = w->ClientWidth;
  const int32_t dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
  const int32_t offsetX = dc->GetDeviceCaps(PHYSICALOFFSETX), offsetY = dc->GetDeviceCaps(PHYSICALOFFSETY);
  w->SetPrinterMetrics(dpiX, dpiY, offsetX, offsetY);
  // A plain print is the window's own picture, whatever count was left.
  const int count = w->Simultaneous ? std::min(w->SimultaneousCount, 12) : 1;
  for (int i = 0; i < count; ++i) {
    if (w->Simultaneous) {
      // An entry without a name would print the document before it again.
      const char* name = w->PrintNames[i];
      if (!name || !*name) continue;
      w->LoadDocumentQuietly(name);
    }
    w->Printing = true;
    const TPrintLayout& layout = w->PrintLayout;
    // The layout counts inches from the paper's edge, while the printer's origin is the corner of
    // its printable area. At 600 dpi, 1 inch with a physical offset of 150 gives 600 - 150 = 450.
    w->DrawOffsetX = ClampToInt16(RoundToInt(dpiX * layout.PrintLeft) - offsetX);
    w->DrawOffsetY = ClampToInt16(RoundToInt(dpiY * layout.PrintTop) - offsetY);
    // The picture keeps the proportions the window holds at this moment.
    long double heightInches = w->ClientWidth > 0 ? w->ClientHeight * width / w->ClientWidth : width;
    // A 600 by 400 client printed 3 inches wide is 2 inches high; at 600 dpi this makes 1800 by
    // 1200 and a PrintScale of 3. The height has to be worked out first, from the old ClientWidth.
    w->ClientWidth = RoundToInt(dpiX * width);
    w->ClientHeight = RoundToInt(dpiY * heightInches);
    w->PrintScale = screenWidth > 0 ? static_cast<long double>(w->ClientWidth) / screenWidth : 1.0L;
    w->BeginDeviceOutput();
    bool drawn = w->RenderToPrinter(*dc);
    if (drawn)
      w->DrawFrame(*dc);
    else
      dc->AbortDoc();
    // Reset before the break, so a failed rendering does not leave the window in print mode.
    w->Printing = false;
    if (!drawn) break;
  }
}

// ---- printing ------------------------------------------------------------------------------

long double TDvkWin::PrintWidth() { return 3.0L; }

void TDvkWin::SetPrinterMetrics(int32_t dpiX, int32_t dpiY, int32_t offsetX, int32_t offsetY) {
  PrinterMetrics[0] = dpiX;
  PrinterMetrics[1] = dpiY;
  PrinterMetrics[2] = offsetX;
  PrinterMetrics[3] = offsetY;
}

void TDvkWin::UseDeviceMetrics(TDC& dc) {
  DeviceDpi = dc.GetDeviceCaps(LOGPIXELSY);
  DeviceWidth = dc.GetDeviceCaps(HORZRES);
  DeviceScale = ScreenWidth > 0 ? static_cast<long double>(DeviceWidth) / ScreenWidth : 1.0L;
}

// Switches the font table between screen and device heights. A begin needs a later end to bring
// the screen's fonts back; an end without a begin does nothing.
void TDvkWin::ScaleFonts(bool begin, int dpi) {
  if (begin) {
    // A second begin keeps the first copy: that one holds the screen's fonts.
    if (!SavedFonts) {
      SavedFonts = std::make_unique<std::array<LOGFONT, kFontCount>>();
      for (int i = 0; i < kFontCount; ++i) (*SavedFonts)[i] = FontTable.Fonts[i];
    }
    // A negative lfHeight asks for a character height: 12 points at 600 dpi gives -100. It is
    // computed from Sizes and not from the current height, so a repeated begin does not scale
    // twice.
    for (int i = 0; i < kFontCount; ++i) FontTable.Fonts[i].lfHeight = -MulDiv(FontTable.Sizes[i], dpi, 72);
    return;
  }
  if (!SavedFonts) return;
  for (int i = 0; i < kFontCount; ++i) FontTable.Fonts[i] = (*SavedFonts)[i];
  SavedFonts.reset();
}

void TDvkWin::DrawFrame(TDC& dc) {
  if (!PrintLayout.PrintFrame) return;
  int width = LineThickness * (EmfRecording ? EmfScale : 1) + 1;
  dc.SelectObject(TPen(RGB(0, 0, 0), width, PS_SOLID));
  const int x0 = DrawOffsetX, y0 = DrawOffsetY, w = ClientWidth, h = ClientHeight;
  // LineTo leaves out its end point. The top line therefore aims at x0 + w to reach x0 + w - 1,
  // and the left line starts on the corner that the bottom line leaves out.
  dc.MoveTo(x0, y0);
  dc.LineTo(x0 + w, y0);
  dc.MoveTo(x0 + w - 1, y0);
  dc.LineTo(x0 + w - 1, y0 + h);
  dc.MoveTo(x0 + w - 1, y0 + h - 1);
  dc.LineTo(x0, y0 + h - 1);
  dc.MoveTo(x0, y0 + h - 1);
  dc.LineTo(x0, y0);
  dc.RestorePen();
}

void TDvkWin::PrintWindow() {
  TPrinter printer;
  // Printed on white.
  const int16_t background = ColourIndexTable[0];
  SetPrintedScreenBackground(this, background);
  ColourIndexTable[0] = 1;
  char title[32] = "";
  FileNameOfPath(title, sizeof title, FileData ? FileData->FileName : "", false);
  TDvkPrintout printout(title, this);
  printer.Print(this, printout, true);
  // Has to come before the blit, because PrintPage leaves printer pixels in ClientWidth and
  // ClientHeight.
  EndDeviceOutput();
  ColourIndexTable[0] = background;
  SetPrintedScreenBackground(nullptr, -1);
  TClientDC dc(this);
  BlitLayer(0, dc);
}

void TDvkWin::CmPrint() {
  SimultaneousCount = 1;
  Simultaneous = false;
  PrintWindow();
}

void TDvkWin::CmPrinterSetup() { TPrinter().Setup(this); }

void TDvkWin::CmSimultaneousPrint() {
  if (!CanDiscardChanges()) return;
  // sizeof does not evaluate its operand, so FileData may be null here.
  char remembered[sizeof FileData->FileName] = "";
  const bool named = Named && FileData;
  if (named) CopyBounded(remembered, FileData->FileName);
  char answer[11] = "2";  // nine characters can be typed
  if (InputText(23, 22, answer, sizeof answer) != IDOK) return;
  long n = std::strtol(answer, nullptr, 10);
  if (n < 1 || n > 12) {
    ErrorBox(17);
    return;
  }
  if (!FileData) InitFileData("", "");
  int count = 0;
  while (n > 0 && count < 12) {
    // Cancelling ends the selection, and the files picked so far are still printed. Each name gets
    // its own copy, because the next dialog and later LoadDocumentQuietly reuse
    // FileData->FileName.
    if (TFileOpenDialog(this, *FileData).Execute() != IDOK) break;
    PrintNames[count] = new char[256];
    CopyBounded(PrintNames[count], 256, FileData->FileName);
    ++count;
    --n;
  }
  // Loading the documents for the print moves and resizes the window.
  const Placement kept = WinPlacement;
  if (count > 0) {
    Show(SW_HIDE);
    Simultaneous = true;
    SimultaneousCount = count;
    PrintWindow();
    for (char*& name : PrintNames) {
      delete[] name;
      name = nullptr;
    }
  }
  Simultaneous = false;
  if (named) {
    // The window still holds the last document printed, so the remembered file is read again. The
    // placement is restored after this step because reading may change it.
    CopyBounded(FileData->FileName, remembered);
    ReadDocument();
  }
  InvalidateLayers(LayerLevel);
  WinPlacement = kept;
  SetWindowPos(kept.left, kept.top, kept.width, kept.height, SWP_NOZORDER);
  Show(SW_SHOW);
}

// ---- picture size ------------------------------------------------------------------------------

void TDvkWin::CmPictureSize() {
  TClientDC dc(this);
  const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
  TRect window = GetWindowRect(), client = GetClientRect();
  const int frameW = window.Width() - client.Width();
  int frameH = window.Height() - client.Height();
  char widthText[22] = "", heightText[22] = "";  // twenty characters can be typed
  FormatFixed(client.Width() * 2.54L / dpiX, 4, 1, widthText, sizeof widthText);
  FormatFixed(client.Height() * 2.54L / dpiY, 4, 1, heightText, sizeof heightText);
  const std::string caption = StringResource(26), label1 = StringResource(27), label2 = StringResource(28);
  TInp2Dlg dlg(this, caption.c_str(), "TWOINPUT", label1.c_str(), label2.c_str(), widthText, heightText,
               sizeof widthText);
  if (dlg.Execute() != IDOK) return;

  auto endsInAt = [](char* s) {
    // A lone '@' does not count. One at the end of either field makes both numbers pixels.
    size_t n = std::strlen(s);
    return n > 1 && s[n - 1] == '@';
  };
  bool pixels = false;
  for (char* s : {widthText, heightText})
    if (endsInAt(s)) {
      s[std::strlen(s) - 1] = 0;
      pixels = true;
    }
  long w = 0, h = 0;
  bool refused;
  if (pixels) {
    w = std::strtol(widthText, nullptr, 10);
    h = std::strtol(heightText, nullptr, 10);
    // The whole window plus 8 pixels has to fit the screen: with a 16-pixel frame on a width of
    // 1920, w may reach 1896.
    refused = w < 50 || h < 50 || frameW + w + 8 > dc.GetDeviceCaps(HORZRES) ||
              frameH + h + 8 > dc.GetDeviceCaps(VERTRES);
  } else {
    long double cmW = 0, cmH = 0;
    ParseLongDouble(&cmW, widthText);
    ParseLongDouble(&cmH, heightText);
    // "nan" and "inf" read as numbers too; no size is made of them.
    refused = !std::isfinite(cmW) || !std::isfinite(cmH) || cmW < 0.5L || cmW > 27.0L || cmH < 0.5L || cmH > 27.0L;
    if (!refused) {
      w = RoundToInt(dpiX * cmW / 2.54L);
      h = RoundToInt(dpiY * cmH / 2.54L);
    }
  }
  if (refused) {
    ErrorBox(17);
    return;
  }
  SetWindowPos(10, 10, frameW + w, frameH + h, SWP_NOZORDER | SWP_HIDEWINDOW);
  // The menu bar may take another number of lines at the new width.
  window = GetWindowRect();
  client = GetClientRect();
  frameH = window.Height() - client.Height();
  SetWindowPos(10, 10, frameW + w, frameH + h, SWP_NOZORDER | SWP_SHOWWINDOW);
  // Stores the outer size, frame included, which is what SetWindowPos takes when the placement is
  // applied again.
  SetPlacement(&WinPlacement, 10, 10, static_cast<int32_t>(w + frameW), static_cast<int32_t>(h + frameH), 0);
}

// ---- bitmap copy ----------------------------------------------------------------------------------

void TDvkWin::CmCopyBitmap() {
  TBitmap bitmap(ClientWidth, ClientHeight);
  // Without a bitmap the clipboard keeps what it had.
  if (bitmap.IsNull()) {
    ErrorBox(3);
    return;
  }
  TMemoryDC dc(bitmap);
  if (RenderToBitmap(dc)) DrawFrame(dc);
  TClipboard::SetBitmap(bitmap);
}
