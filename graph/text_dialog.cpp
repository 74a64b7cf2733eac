/*
 * Runs the dialog that edits one text label and, when a record is given, its evaluated formulas.
 * SetupWindow fills the controls from the caller's label and record, and CanClose reads them back
 * into local copies, checks them and writes the caller's objects only once nothing is refused.
 * FontCommand is the exception: it changes the caller's label at once, and CanClose later starts
 * from that label. DeleteCommand empties the controls and then takes the ordinary OK path.
 */
#include "graph/text_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/font_dialog.h"
#include "platform/text_edit.h"
#include "shell/helpers.h"

namespace {

constexpr int kOutOfRange = 17;
constexpr int kLabelTextChars = 59;
constexpr int kRecordTextChars = 254;
constexpr int kDashDigits = 8;
constexpr int kAngleDigits = 78;
// The sizes the font button offers: the label style keeps the point size
// below its hide flag.
constexpr int kMinTenths = 10;
constexpr int kMaxTenths = 990;
// The dialog opens this many steps of 10 pixels below the window's point.
constexpr int kPlacementSteps = 6;


// Byte length of at most maxChars characters of text that fit maxBytes.
size_t CharPrefixLength(const std::string& text, int maxChars, size_t maxBytes) {
  size_t at = 0;
  for (int n = 0; n < maxChars && at < text.size(); ++n) {
    // A character is its lead byte plus the continuation bytes (10xxxxxx) after it. One that would
    // pass maxBytes is left out whole, never split.
    size_t next = at + 1;
    while (next < text.size() && (static_cast<uint8_t>(text[next]) & 0xC0) == 0x80) ++next;
    if (next > maxBytes) break;
    at = next;
  }
  return Utf8PrefixLength(text.c_str(), at);
}

// One byte of cap is kept for the terminator, so out is always terminated. With a cap of 61, a
// text of 59 two-byte characters is cut to 30 of them.
void CopyCut(const std::string& text, int maxChars, char* out, size_t cap) {
  const size_t n = CharPrefixLength(text, maxChars, cap - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// Codes Windows-1252 leaves unassigned name no character.
bool AssignedWindows1252(long code) {
  return code != 129 && code != 141 && code != 143 && code != 144 && code != 157;
}

// The leading whole number of the first digits characters, saturating; 0 when
// none.
long LeadingNumber(const std::string& text, int digits) {
  // Cutting before the conversion means later digits do not count at all. "150x" gives 150, "abc"
  // gives 0, and a leading sign is accepted.
  const std::string head = text.substr(0, static_cast<size_t>(digits));
  return std::strtol(head.c_str(), nullptr, 10);  // saturates at LONG_MIN / LONG_MAX
}

// Refuses empty text, text without a leading number and values outside 0 to kEvalTextMaxDecimals,
// leaving *out as it was. Text after the number is ignored, so "2x" reads as 2.
bool ReadDecimals(TEdit* edit, int32_t* out) {
  const std::string text = edit->GetText();
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || v < 0 || v > kEvalTextMaxDecimals) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

DEFINE_RESPONSE_TABLE(TTextDlg, TDlg)
  EV_COMMAND(60, FontCommand),
  EV_COMMAND(52, DeleteCommand),
END_RESPONSE_TABLE;

// Without a record the line, decimal and flag controls stay null, so code that touches them has to
// test Record first.
TTextDlg::TTextDlg(TDvkWint* window, const char* templateName, TextLabel* label, bool readOnlyText,
                   EvalTextRecord* record)
    : TDlg(window, templateName), Window(window), Label(label), Record(record), ReadOnlyText(readOnlyText) {
  TextEdit = new TEdit(this, 211);
  DashEdit = new TEdit(this, 213);
  AngleEdit = new TEdit(this, 214);
  Opaque = new TCheckBox(this, 271);
  ReplaceHyphens = new TCheckBox(this, 272);
  WindowRadio = new TRadioButton(this, 251);
  FreeRadio = new TRadioButton(this, 252);
  LinkedRadio = new TRadioButton(this, 253);
  Items = new TListBox(this, 299);
  HideWithPoint = new TCheckBox(this, 278);
  if (record) {
    const int lineIds[3] = {220, 221, 222};
    for (int i = 0; i < 3; ++i) {
      LineEdits[i] = new TEdit(this, lineIds[i]);
      DecimalEdits[i] = new TEdit(this, 223 + i);
    }
    for (int i = 0; i < 5; ++i) FlagBoxes[i] = new TCheckBox(this, 273 + i);
  }
}

void TTextDlg::SetupWindow() {
  TDlg::SetupWindow();
  char number[32];
  TextEdit->SetText(Label->text);
  DashEdit->SetText("150");
  std::snprintf(number, sizeof number, "%d", RoundToInt(Label->font.lfEscapement * 0.1L));
  AngleEdit->SetText(number);
  ReplaceHyphens->Uncheck();
  Opaque->SetCheck(Label->transparent == 0 ? BF_CHECKED : BF_UNCHECKED);
  if (Label->anchor > AnchorFree)
    LinkedRadio->Check();
  else if (Label->anchor < AnchorFree)
    WindowRadio->Check();
  else
    FreeRadio->Check();
  if (Window->HasLinkTargets) {
    Window->ListPointItems(Items, Label->anchor);
  } else {
    Items->Show(SW_HIDE);
    LinkedRadio->Show(SW_HIDE);
  }
  if (Record) {
    // CanClose stores just "X" as the text of an evaluated label, so the real first line has to
    // come from the record and replaces what was set above.
    TextEdit->SetText(Record->texts[0]);
    for (int i = 0; i < 3; ++i) {
      LineEdits[i]->SetText(Record->texts[i + 1]);
      std::snprintf(number, sizeof number, "%d", Record->decimals[i]);
      DecimalEdits[i]->SetText(number);
    }
    for (int i = 0; i < 5; ++i) FlagBoxes[i]->SetCheck(Record->flags[i] ? BF_CHECKED : BF_UNCHECKED);
  }
  if (ReadOnlyText) {
    TextEdit->SetReadOnly(true);
    TextEdit->SetTabStop(false);
  }
  // A window that does not offer it shows no box that would do nothing.
  if (Window->OffersHideWithPoint)
    HideWithPoint->SetCheck(HidesWithPoint(*Label) ? BF_CHECKED : BF_UNCHECKED);
  else
    HideWithPoint->Show(SW_HIDE);
  const TPoint at = Window->DialogPlacementPoint();
  SetWindowPos(at.x, at.y + 10 * RandomBelow(kPlacementSteps), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// When no radio button is checked, *anchor keeps its value and the result is true; DeleteCommand
// relies on this.
bool TTextDlg::ReadAnchor(int16_t* anchor) {
  if (FreeRadio->GetCheck() == BF_CHECKED) {
    *anchor = AnchorFree;
  } else if (WindowRadio->GetCheck() == BF_CHECKED) {
    *anchor = AnchorWindow;
  } else if (LinkedRadio->GetCheck() == BF_CHECKED) {
    const int count = Items->GetCount();
    if (count < 1) return false;
    // A single entry counts as chosen even if it is not selected. With several, a missing
    // selection gives a negative index and is refused below.
    const int entry = count == 1 ? 0 : Items->GetSelIndex();
    if (entry < 0 || entry >= static_cast<int>(Window->LinkTargets.size())) return false;
    *anchor = Window->LinkTargets[entry];
  }
  return true;
}

bool TTextDlg::CanClose() {
  const std::string text = TextEdit->GetText();
  // The edits go into a copy, so a refusal further down leaves the caller's label as it was while
  // the dialog stays open.
  TextLabel label = *Label;
  CopyCut(text, kLabelTextChars, label.text, sizeof label.text);
  label.transparent = Opaque->GetCheck() == BF_CHECKED ? 0 : 1;
  if (!ReadAnchor(&label.anchor)) return false;
  long dash = 0;
  if (ReplaceHyphens->GetCheck() == BF_CHECKED) {
    dash = LeadingNumber(DashEdit->GetText(), kDashDigits);
    // A code outside 1 to 255, such as 0, 300 or "abc", is no error: the hyphens simply stay. Only
    // an unassigned code within the range is reported.
    if (dash > 0 && dash < 256) {
      if (!AssignedWindows1252(dash)) {
        Window->ErrorBox(kOutOfRange);
        return false;
      }
      const std::string replaced = ReplaceHyphensWith(label.text, static_cast<int>(dash));
      // The new character can take more bytes than the hyphen it replaces, so the text is cut to
      // the field a second time.
      CopyCut(replaced, kLabelTextChars, label.text, sizeof label.text);
    }
  }
  if (Window->OffersHideWithPoint) SetHideWithPoint(&label, HideWithPoint->GetCheck() == BF_CHECKED);
  if (Record) {
    EvalTextRecord record = *Record;
    if (dash > 0 && dash < 256) record.dash = static_cast<int32_t>(dash);
    // The record takes the text as typed, up to 254 characters, not the label's copy, which is
    // already cut to 59 and may have its hyphens replaced.
    CopyCut(text, kRecordTextChars, record.texts[0], kEvalTextSize);
    for (int i = 0; i < 3; ++i)
      CopyCut(LineEdits[i]->GetText(), kRecordTextChars, record.texts[i + 1], kEvalTextSize);
    for (int i = 0; i < 5; ++i) record.flags[i] = FlagBoxes[i]->GetCheck() == BF_CHECKED ? 1 : 0;
    record.count = CountEvalFlags(record);
    int error = 0;
    // Decimals are read only for lines whose flag is set, so the box of an unevaluated line may
    // hold anything. The first bad one ends the loop.
    for (int i = 0; i < 3 && !error; ++i)
      if (record.flags[i] && !ReadDecimals(DecimalEdits[i], &record.decimals[i])) error = kOutOfRange;
    if (!error) {
      int16_t link = label.evalLink;
      error = Window->SetEvalText(record, &link, true);
    }
    if (error < 0) {
      // Line 0 emptied and not evaluated: the caller drops the label.
      *Record = record;
      *Label = label;
      Label->text[0] = 0;
      return true;
    }
    if (error > 0) {
      Window->ErrorBox(static_cast<int16_t>(error));
      return false;
    }
    std::strcpy(label.text, "X");
    *Record = record;
  }
  label.shown = 1;
  // Read saturating; the remainder first keeps every value that fits the same.
  const long degrees = LeadingNumber(AngleEdit->GetText(), kAngleDigits);
  // 450 becomes 90 degrees, stored as 900 tenths, and -450 becomes -900. Since the remainder lies
  // within -359 to 359, the product fits even for a saturated number.
  label.font.lfEscapement = static_cast<int32_t>(10 * (degrees % 360));
  *Label = label;
  return TDlg::CanClose();
}

void TTextDlg::FontCommand() {
  TFontChoice choice;
  choice.logFont = Label->font;
  // The font dialog counts in tenths of a point, so a 12 point label goes in as 120.
  choice.pointSizeTenths = 10 * TextLabelPointSize(*Label);
  choice.color = Label->colour;
  choice.minSizeTenths = kMinTenths;
  choice.maxSizeTenths = kMaxTenths;
  if (!ChooseFontDialog(this, "fonte", true, choice)) return;
  Label->font = choice.logFont;
  SetTextLabelPointSize(Label, choice.pointSizeTenths);
  Label->colour = choice.color;
}

void TTextDlg::DeleteCommand() {
  // With this button off, ReadAnchor no longer asks for a list entry, so a linked label without a
  // selection can still be deleted.
  LinkedRadio->Uncheck();
  TextEdit->SetText("");
  if (Record)
    for (TCheckBox* box : FlagBoxes) box->Uncheck();
  // Empty text and cleared flags bring a record to the case in CanClose where the label's text is
  // emptied and the dialog closes.
  CmOk();
}
