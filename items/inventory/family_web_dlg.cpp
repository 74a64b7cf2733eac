/*
 * Lets the user edit the family and web settings of one inventory item in two modal dialogs. A
 * launcher runs the dialog and refreshes the window only when it closes with 1. SetupWindow turns
 * the item's stored values into control contents, and Apply reads them back into locals, checks
 * them and writes the item only if nothing failed. The web colour takes another way: the colour
 * window gets the address of the item's field, so it does not wait for Apply and the link has to
 * be cut when the dialog closes.
 */
#include "items/inventory/family_web_dlg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "interp/evaluate_entry.h"
#include "items/item_text.h"
#include "items/inventory/plot1_win.h"
#include "items/usage_table.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

constexpr unsigned kFieldChars = 50;
// Message numbers for ErrorBox; in the Apply methods 0 stands for no error.
constexpr int kNotUnderstood = 1;
constexpr int kInconsistent = 6;
constexpr int kOutOfRange = 17;
constexpr int kFamilyCaption = 134;
constexpr int kFamilyCaptionChars = 20;
constexpr int kWebCaption = 150;
constexpr int kWebColourCaption = 151;
constexpr int kLetters = 23;        // A .. W in the web's list
constexpr char kLastFamilyLetter = 'Q';
constexpr int kWebArrowDefault = 4;  // the web's entry of the new-item arrow sizes

// The edit's text, at most kFieldChars bytes.
void ReadField(const TEdit* edit, char (&out)[kFieldChars + 1]) { edit->GetText(out, sizeof out); }

void ShowNumber(TPlot1Win& w, TEdit* edit, long double v) {
  char text[64];
  w.FormatValue(v, text, sizeof text, false);
  edit->SetText(text);
}

void ShowInteger(TEdit* edit, int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  edit->SetText(text);
}

// Run while the dialog is open: the operations that move items refuse.
template <class Dialog>
int RunItemDialog(TPlot1Win& w, Dialog& dlg) {
  // A count and not a flag, so an inner dialog that returns does not lift the block of an outer
  // one.
  ++w.OpenItemDialogs;
  const int result = dlg.Execute();
  --w.OpenItemDialogs;
  return result;
}

}  // namespace

// ---- family ---------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TFamDlg, TDlg)
  EV_COMMAND(91, CmDefine),
  EV_COMMAND(52, CmUndo),
  EV_COMMAND(1, CmOk),
END_RESPONSE_TABLE;

TFamDlg::TFamDlg(TPlot1Win* window, const char* templateName, int16_t itemIndex)
    : TDlg(window, templateName), Window(window), ItemIndex(itemIndex) {
  MinEdit = new TEdit(this, 211, kFieldChars + 1);
  MaxEdit = new TEdit(this, 212, kFieldChars + 1);
  StepsEdit = new TEdit(this, 213, kFieldChars + 1);
  LetterEdit = new TEdit(this, 214, kFieldChars + 1);
  DelayEdit = new TEdit(this, 215, kFieldChars + 1);
  LookCheck = new TCheckBox(this, 271);
}

// Looked up by index on each call, so no reference to the record is kept while the dialog runs.
PlotItem& TFamDlg::Item() { return Window->Item(ItemIndex); }

void TFamDlg::SetupWindow() {
  TDlg::SetupWindow();
  const PlotItem& it = Item();
  // Room for 20 characters of up to four UTF-8 bytes each and the terminator, 81 bytes in all.
  char word[4 * kFamilyCaptionChars + 1];
  LoadString(kFamilyCaption, word);
  word[Utf8PrefixLength(word, kFamilyCaptionChars)] = 0;
  char text[kItemTextSize];
  PrimaryItemText(*Window, ItemIndex, text, kItemTextSize - 1, false);
  SetCaption((std::string(word) + " [" + text + "]").c_str());
  // Letters are stored from 1, so 3 shows as "c"; a number outside 1 to 26 leaves the field empty.
  const char letter[2] = {it.familyLetter >= 1 && it.familyLetter <= 26 ? static_cast<char>('a' + it.familyLetter - 1)
                                                                          : '\0',
                          0};
  LetterEdit->SetText(letter);
  ShowNumber(*Window, MinEdit, it.familyFrom);
  ShowNumber(*Window, MaxEdit, it.familyTo);
  // The sign of familySteps carries the check box: -12 shows as 12 steps with the box checked.
  ShowInteger(StepsEdit, std::abs(it.familySteps));
  ShowInteger(DelayEdit, it.familyDelay);
  LookCheck->SetCheck(it.familySteps < 0 ? BF_CHECKED : BF_UNCHECKED);
}

bool TFamDlg::Apply() {
  char text[kFieldChars + 1];
  int code = 0;
  long double from = 0, to = 0;
  ReadField(MinEdit, text);
  if (Window->EvaluateText(text, &from) != 0) code = kNotUnderstood;
  ReadField(MaxEdit, text);
  if (Window->EvaluateText(text, &to) != 0) code = kNotUnderstood;
  // Equal limits pass; a reversed pair replaces the code of an earlier failure, as do the checks
  // that follow.
  if (to < from) code = kInconsistent;
  int16_t delay = 0, steps = 0;
  ReadField(DelayEdit, text);
  if (EvaluateShortInRange(Window->Interp, text, 0, 32750, &delay) != 0) code = kOutOfRange;
  ReadField(StepsEdit, text);
  if (EvaluateShortInRange(Window->Interp, text, 0, 4000, &steps) != 0) code = kOutOfRange;
  ReadField(LetterEdit, text);
  // Only the first character counts. The cast keeps toupper defined for bytes above 127, and an
  // empty field gives the terminator, which lies below 'A' and is refused.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > kLastFamilyLetter) code = kOutOfRange;
  if (code != 0) {
    Window->ErrorBox(static_cast<int16_t>(code));
    return false;
  }
  // The first write to the item, reached only when no check has failed.
  PlotItem& it = Item();
  it.familyOn = 1;
  it.familyFrom = from;
  it.familyTo = to;
  it.familySteps = LookCheck->GetCheck() == BF_CHECKED ? static_cast<int16_t>(-steps) : steps;
  // '@' stands just before 'A', so A is stored as 1 and Q as 17.
  it.familyLetter = static_cast<int16_t>(letter - '@');
  it.familyDelay = delay;
  return true;
}

void TFamDlg::CmDefine() {
  if (!Apply()) return;
  // The step count, with its sign, is also kept among the settings for new items.
  Window->NewItem.FamilySteps = Item().familySteps;
  CloseWindow(1);
}

void TFamDlg::CmUndo() {
  // Limits, steps and letter stay in the item, so the dialog shows them again at the next opening.
  // Closing with 1 makes the launcher refresh the window.
  Item().familyOn = 0;
  CloseWindow(1);
}

// ---- web ------------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TWebDlg, TDlg)
  EV_COMMAND(91, CmDefine),
  EV_COMMAND(52, CmUndo),
  EV_COMMAND(kWebColourButton, CmColor),
  EV_COMMAND(1, CmOk),
END_RESPONSE_TABLE;

TWebDlg::TWebDlg(TPlot1Win* window, const char* templateName, int16_t itemIndex)
    : TDlg(window, templateName), Window(window), ItemIndex(itemIndex) {
  StartEdit = new TEdit(this, 211, kFieldChars + 1);
  StepsEdit = new TEdit(this, 212, kFieldChars + 1);
  ArrowEdit = new TEdit(this, 213, kFieldChars + 1);
  ArrowsCheck = new TCheckBox(this, 271);
  InitialSegmentCheck = new TCheckBox(this, 272);
  LetterBox = new TComboBox(this, 295);
  ConstantRadio = new TRadioButton(this, 251);
  ParameterRadio = new TRadioButton(this, 252);
}

PlotItem& TWebDlg::Item() { return Window->Item(ItemIndex); }

void TWebDlg::SetupWindow() {
  TDlg::SetupWindow();
  const PlotItem& it = Item();
  char word[64];
  LoadString(kWebCaption, word);
  // text[1] may be null, and adding a null pointer to a std::string is undefined.
  SetCaption((std::string(word) + " [" + (it.text[1] ? it.text[1] : "") + "]").c_str());
  ShowNumber(*Window, StartEdit, it.aux[15]);
  // The sign of opt24 selects the mode: 3 starts from parameter C, while -3 starts from the
  // constant but still remembers C for the list.
  const bool parameter = it.opt24 >= 1;
  ParameterRadio->SetCheck(parameter ? BF_CHECKED : BF_UNCHECKED);
  ConstantRadio->SetCheck(parameter ? BF_UNCHECKED : BF_CHECKED);
  ShowInteger(StepsEdit, it.opt34);
  // The arrow size is stored 10 lower than shown: a stored -2 appears as 8, and Apply takes the 10
  // off again.
  ShowInteger(ArrowEdit, it.opt30 + 10);
  if (Window->ColorWindowShown()) ShowWebColor();
  ArrowsCheck->SetCheck(it.flag55 ? BF_CHECKED : BF_UNCHECKED);
  InitialSegmentCheck->SetCheck(it.flag56 ? BF_CHECKED : BF_UNCHECKED);
  // A letter from a damaged document beyond W selects nothing.
  const int letter = std::abs(it.opt24);
  TPlot0Win::FillParameterLetters(*LetterBox, letter >= 1 && letter <= kLetters ? letter - 1 : -1);
}

bool TWebDlg::Apply() {
  PlotItem& it = Item();
  int code = 0;
  // List positions count from 0 and letters from 1; with no selection, -1, the letter becomes 0.
  int letter = LetterBox->GetSelIndex() + 1;
  if (letter < 0) letter = 0;
  long double start = it.aux[15];
  char text[kFieldChars + 1];
  // The start field is read only in constant mode. In parameter mode its text is ignored and the
  // old aux[15] is written back unchanged.
  if (ParameterRadio->GetCheck() != BF_CHECKED) {
    ReadField(StartEdit, text);
    if (Window->EvaluateText(text, &start) != 0) code = kNotUnderstood;
    letter = -letter;
  }
  int16_t steps = 0, arrow = 0;
  ReadField(StepsEdit, text);
  if (EvaluateShortInRange(Window->Interp, text, 0, 1000, &steps) != 0) code = kOutOfRange;
  ReadField(ArrowEdit, text);
  if (EvaluateShortInRange(Window->Interp, text, 1, 1000, &arrow) != 0) code = kOutOfRange;
  if (code != 0) {
    Window->ErrorBox(static_cast<int16_t>(code));
    return false;
  }
  it.flag60 = 1;
  it.aux[15] = start;
  it.opt34 = steps;
  it.opt30 = static_cast<int16_t>(arrow - 10);
  Window->NewItem.ArrowSize[kWebArrowDefault] = it.opt30;
  it.opt24 = static_cast<int16_t>(letter);
  it.flag55 = ArrowsCheck->GetCheck() == BF_CHECKED;
  it.flag56 = InitialSegmentCheck->GetCheck() == BF_CHECKED;
  // A colour window that was open before this dialog asked for one stays on the screen.
  if (OpenedColorWindow) Window->HideColorWindow();
  return true;
}

void TWebDlg::CmDefine() {
  if (Apply()) CloseWindow(1);
}

void TWebDlg::CmUndo() {
  // Only the switch goes off; start value, steps and letter are kept for a later use.
  Item().flag60 = 0;
  CloseWindow(1);
}

void TWebDlg::CmColor() {
  OpenedColorWindow = 1;
  ShowWebColor();
}

void TWebDlg::ShowWebColor() { Window->ShowColorWindow(kWebColourCaption, &Item().frontColor, 0, nullptr); }

void TWebDlg::Destroy(int retVal) {
  // The colour window may hold the address of this item's frontColor, which could go stale once
  // items are moved or deleted, so it is detached before the dialog goes.
  Window->DetachColourWindowFromItems();
  TDlg::Destroy(retVal);
}

// ---- the launchers ---------------------------------------------------------------------

void TPlot1Win::OpenFamilyDialog(int16_t i) {
  if (!IsUsedItem(i)) return;
  TFamDlg dlg(this, "FAM", i);
  // A result other than 1 means cancel, where Apply has written nothing and no refresh is needed.
  if (RunItemDialog(*this, dlg) != 1) return;
  PlotItem& it = Item(i);
  if (it.kind == ItemKind::Implicit) {
    // Its cached traces belong to the old family.
    FreeItemOrbits(&it);
    it.flag56 = 1;
    it.periodicFlag = 0;
  }
  UpdateItemLabel(i);
  InventoryChanged(false);
  InvalidateLayers(kItemLayer);
  Invalidate(false);
  Modified = 1;
}

void TPlot1Win::OpenWebDialog(int16_t i) {
  if (!IsUsedItem(i)) return;
  TWebDlg dlg(this, "WEB", i);
  if (RunItemDialog(*this, dlg) != 1) return;
  MarkItemSymbols(*this, i);
  InventoryChanged(false);
  InvalidateLayers(kItemLayer);
  Invalidate(false);
  Modified = 1;
}
