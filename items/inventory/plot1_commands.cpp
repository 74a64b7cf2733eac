/*
 * Handles the plot window's own menu commands, the life of its settings and parameter dialogs, and
 * the listing of the inventory as text. The response table sends each command id to its handler or
 * enabler. SetupWindow creates the settings dialog hidden, ShowSettingsDialog places it once, and
 * Destroy removes the dialogs before the base class takes the window down. InventoryText builds a
 * bounded string from the items and the interpreter's user functions, which CmInventoryText copies
 * into the result window. The toggles take their new state from the first matching element, then
 * mark the cached layer stale before asking for a repaint.
 */
#include <cstring>
#include <string>

#include "graph/dvk_wint.h"
#include "interp/user_functions.h"
#include "items/item_text.h"
#include "items/inventory/plot1_win.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "services/settings_dialog.h"
#include "services/slide_dlg.h"
#include "shell/helpers.h"
#include "shell/text_win.h"

DEFINE_RESPONSE_TABLE(TPlot1Win, TPlot01Win)
  EV_COMMAND(52, CmClearSketch),
  EV_COMMAND_ENABLE(52, CeClearSketch),
  EV_COMMAND_ENABLE(757, CeShowTables),
  EV_COMMAND(762, CmInventoryText),
  EV_COMMAND(820, CmTogglePoints),
  EV_COMMAND(821, CmToggleEquationLabels),
  EV_COMMAND(831, CmEvaluateParameters),
  EV_COMMAND(896, CmShowSettingsDialog),
END_RESPONSE_TABLE;

namespace {

constexpr int kInventoryString = 165;  // "inventário ..."
constexpr int kItemLineChars = 2000;    // 1999 characters and the terminator
constexpr const char* kFunctionSeparator = "-------------------------";
constexpr const char* kArityParts[3] = {"(X) = ", "(X,Y) = ", "(X,Y,Z) = "};
constexpr int kDialogGap = 10;
constexpr int kFallbackPosition = 50;

// Asks the dialog to close first and destroys it if it still has a handle after that. The pointer
// is taken by reference so that the window's own field becomes null, and a second call returns at
// once.
template <class Dialog>
void CloseAndDelete(Dialog*& d) {
  if (!d) return;
  if (d->GetHandle()) d->CloseWindow(IDCANCEL);
  if (d->GetHandle()) d->Destroy(IDCANCEL);
  delete d;
  d = nullptr;
}

}  // namespace

// ---- life ------------------------------------------------------------------------------

void TPlot1Win::SetupWindow() {
  TPlot01Win::SetupWindow();
  SettingsDialog = new TSettDlg(this, SettingsTableOf(SettingsKindOf(*this)).templateName, SettingsDialogPos);
  // If Create fails, the object stays without a handle; ShowSettingsDialog, RefreshSettingsDialog
  // and HideWindow test for that and leave it alone.
  if (SettingsDialog->Create()) SettingsDialog->HideDialog();
}

void TPlot1Win::Destroy(int retVal) {
  // The loop variable is a reference to the array slot, so each entry is nulled and not just a
  // copy of it.
  for (TSlideDlg*& d : ParameterDialogs) CloseAndDelete(d);
  CloseAndDelete(SettingsDialog);
  TPlot01Win::Destroy(retVal);
}

void TPlot1Win::HideWindow() {
  for (TSlideDlg* d : ParameterDialogs)
    if (d && d->GetHandle()) d->HideDialog();
  if (SettingsDialog && SettingsDialog->GetHandle()) SettingsDialog->HideDialog();
  TPlot01Win::HideWindow();
}

void TPlot1Win::NumberFormatChanged() {
  TPlot01Win::NumberFormatChanged();
  // Tests the pointer but not the handle, so a dialog object without a window takes the decimals
  // too.
  for (TSlideDlg* d : ParameterDialogs)
    if (d) d->SetSliderDecimals(Decimals);
}

// ---- the settings dialog ---------------------------------------------------------------

TPoint TPlot1Win::PlaceSettingsDialog() {
  const TRect w = GetWindowRect();
  const TRect s = SettingsDialog ? SettingsDialog->GetWindowRect() : TRect{};
  TRect v{};
  // The rectangle is empty while the inventory dialog is not shown; its height is then 0 and the
  // settings dialog starts 10 below the window's top.
  InventoryDialogRect(v);
  const int screenWidth = ScreenDeviceCaps(HORZRES);
  const int screenHeight = ScreenDeviceCaps(VERTRES);
  // With the window at left 400, top 100, right 800 and an inventory dialog 200 high, this gives
  // (810, 310).
  TPoint p{w.right + kDialogGap, w.top + v.Height() + kDialogGap};
  // Continuing the example on a screen 1024 wide, a dialog 300 wide would end at 1110, so x
  // becomes 400 - 300 - 10 = 90. With the window's left at 200 it would be -110, and 50 is used.
  if (p.x + s.Width() > screenWidth) {
    p.x = w.left - s.Width() - kDialogGap;
    if (p.x < 1) p.x = kFallbackPosition;
  }
  if (p.y + s.Height() + kDialogGap > screenHeight) p.y = kFallbackPosition;
  return p;
}

void TPlot1Win::ShowSettingsDialog() {
  if (!SettingsDialog || !SettingsDialog->GetHandle()) return;
  // Later calls skip the placement, so they do not move the dialog back to the computed point.
  if (SettingsFirstShow) {
    const TPoint p = PlaceSettingsDialog();
    SettingsDialog->ShowAt(p.x, p.y);
    SettingsFirstShow = false;
  }
  SettingsDialog->Refresh();
}

void TPlot1Win::RefreshSettingsDialog() {
  if (SettingsDialog && SettingsDialog->GetHandle()) SettingsDialog->FillFromWindow();
}

// ---- the inventory as text -------------------------------------------------------------

std::string TPlot1Win::InventoryText() {
  std::string text;
  bool full = false;
  // Whole lines only: the first that does not fit ends the text.
  auto add = [&](const std::string& line) {
    if (full) return;
    // The 2 counts the line end. With a limit of 100 and 90 bytes so far, a line of 8 still fits
    // and one of 9 sets full, after which even shorter lines are dropped.
    if (text.size() + line.size() + 2 > static_cast<size_t>(kMaxTextLength)) {
      full = true;
      return;
    }
    text += line;
    text += "\r\n";
  };
  char line[kItemLineChars];
  // An empty inventory has LastUsedIndex -1, so the loop does not run and the text starts with the
  // separator.
  for (int k = 0; k <= Inv->LastUsedIndex; ++k) {
    if (!AcceptsItem(k)) continue;
    ItemText(*this, k, line, sizeof line, false);
    add(line);
  }
  add(kFunctionSeparator);
  for (const UserFunctionRecord* r = Interp.UserFunctionList; r; r = r->next) {
    // strnlen stops at the array's size, so a name or body that fills its array without a
    // terminator is not read past its end.
    const std::string name(r->name, strnlen(r->name, sizeof r->name));
    const std::string body(r->body, strnlen(r->body, sizeof r->body));
    // An arity outside 1..3 is written as three variables, which keeps the index into kArityParts
    // within 0..2. Arity 2 with name f and body X+Y gives "f(X,Y) = X+Y".
    const int arity = r->arity >= 1 && r->arity <= 3 ? r->arity : 3;
    add(name + kArityParts[arity - 1] + body);
  }
  return text;
}

void TPlot1Win::CmInventoryText() {
  if (!ResultWindow) return;
  const std::string text = InventoryText();
  CopyBounded(ResultWindow->Text, ResultWindow->TextCapacity, text.c_str());
  ResultWindow->ShowText();
  char title[128] = "";
  LoadString(kInventoryString, title);
  // Keeps the first word of the resource string as the title.
  if (char* blank = std::strchr(title, ' ')) *blank = '\0';
  char name[256] = "";
  FileNameOfPath(name, sizeof name, FileData ? FileData->FileName : "", CaptionNoExtension != 0);
  // A title of 127 characters, a name of 255, the three bracket and blank characters and the
  // terminator take 386 bytes, which fit.
  char caption[400] = "";
  StrCatMany(caption, title, " [", name, "]");
  ResultWindow->SetCaption(caption);
  ResultWindow->Show(SW_SHOW);
  ResultWindow->Hidden = 0;
}

// ---- points, labels, parameters --------------------------------------------------------

void TPlot1Win::CmTogglePoints() {
  int first = -1;
  for (int k = 0; k <= Inv->LastUsedIndex && first < 0; ++k)
    if (Item(k).kind == ItemKind::Point || Item(k).kind == ItemKind::SpacePoint) first = k;
  if (first < 0) return;
  // Read before the loop changes anything. Points that are visible, hidden, visible all end
  // hidden, so mixed states become uniform after one command.
  const uint8_t shown = Item(first).visible ? 0 : 1;
  for (int k = 0; k <= Inv->LastUsedIndex; ++k)
    if (Item(k).kind == ItemKind::Point || Item(k).kind == ItemKind::SpacePoint) Item(k).visible = shown;
  InvalidateLayers(kItemLayer);
  Invalidate(false);
  InventoryChanged(true);
}

void TPlot1Win::ToggleEquationLabels() {
  if (!EquationLabelList) return;
  // The first label's state must be taken before the loop, which overwrites it in its first step.
  const uint8_t shown = EquationLabelList->shown ? 0 : 1;
  for (TextLabel* l = EquationLabelList; l; l = l->next) l->shown = shown;
  InvalidateLayers(kTopLayer);
  Invalidate(false);
}

void TPlot1Win::CmEvaluateParameters() {
  EvaluateParameters = !EvaluateParameters;
  UpdateMenuChecks(false);
}
