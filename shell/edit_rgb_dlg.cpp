/*
 * Shows one palette entry of the colour window as three decimal edits and, on apply, checks the
 * three numbers together before writing them back. Both directions read the shared index pointer
 * at the moment of the call, so the entry concerned is the one it holds then.
 */
#include "shell/edit_rgb_dlg.h"

#include <cstdio>
#include <cstdlib>

#include "shell/col_win.h"

DEFINE_RESPONSE_TABLE(TEditRGBDlg, TDlg)
  EV_COMMAND(91, ApplyValues),
  EV_COMMAND(1, ApplyValues),
  EV_COMMAND(2, CmHide),
END_RESPONSE_TABLE;

namespace {

// Each value takes at most 30 characters.
constexpr unsigned kValueFieldSize = 31;

}  // namespace

TEditRGBDlg::TEditRGBDlg(TColWin* colorWindow, int16_t* index) : TDlg(colorWindow, "RGB"), Index(index), ColorWindow(colorWindow) {
  for (int i = 0; i < 3; ++i) edits_[i] = new TEdit(this, 211 + i, kValueFieldSize);
}

void TEditRGBDlg::SetupWindow() {
  TDlg::SetupWindow();
  ShowValues();
}

void TEditRGBDlg::ShowValues() {
  if (!ColorWindow || !GetHandle()) return;
  ColorRef c = ColorWindow->PaletteColor(Index ? *Index : 0);
  int values[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
  for (int i = 0; i < 3; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", values[i]);
    edits_[i]->SetText(text);
  }
}

void TEditRGBDlg::ApplyValues() {
  if (!ColorWindow || !Index) return;
  long long values[3];
  for (int i = 0; i < 3; ++i) {
    char text[kValueFieldSize] = "";
    edits_[i]->GetText(text, sizeof text);
    values[i] = std::strtoll(text, nullptr, 10);
  }
  // All three are checked before anything is stored, so 0, 128, 256 leaves the entry untouched.
  // strtoll takes empty text as 0 and saturates on too many digits, which still fails here.
  for (long long v : values)
    if (v < 0 || v > 255) {
      ColorWindow->ErrorBox(17);  // "fora dos limites"
      return;
    }
  // The editor opens only on other colours; it may still be pointed at a
  // role that shows black or white.
  int index = *Index;
  if (index < 2 || index >= kPaletteSize) return;
  ColorWindow->Palette[index] = Rgb(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]));
  ColorWindow->ColorEdited();
  ColorWindow->InvalidateLayers(0);
  ColorWindow->Invalidate(false);
}
