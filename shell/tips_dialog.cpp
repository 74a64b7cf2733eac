/*
 * Pages through string-table tips in a dialog that is hidden rather than closed, and builds and
 * shows the about text. The tip state is a current id, a step and a count: paging moves the id by
 * the step, wraps it by the count and has ShowTip load the string. The about text and caption are
 * assembled in buffers of the caller, then go to a message box or to the about dialog, with an
 * open flag held while either is up.
 */
#include "shell/tips_dialog.h"

#include <cstdio>
#include <cstring>

#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/safe_file.h"
#include "shell/dvk_frame.h"
#include "shell/helpers.h"

// ---- TTipsDlg -----------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TTipsDlg, TDlg)
  EV_COMMAND(59, NextTip),
  EV_COMMAND(48, CmPrevious),
  EV_COMMAND(271, CmShowAtStart),
END_RESPONSE_TABLE;

TTipsDlg::TTipsDlg(TWindow* parent, const char* templateName, int32_t firstId, int32_t lastId, const char* tipFile,
                   int32_t* rememberedPos, int32_t startId, int32_t step)
    : TDlg(parent, templateName, rememberedPos) {
  FirstId = firstId;
  LastId = lastId < 0 ? -lastId : lastId;
  ShowAtStart = lastId >= 1 ? 1 : 0;
  // A range without tips still holds one id, so that paging cannot divide
  // by zero or loop for ever.
  if (LastId < FirstId) LastId = FirstId;
  Count = LastId + 1 - FirstId;
  CurrentId = startId >= 0 ? startId : FirstId + RandomBelow(Count);
  if (step >= 1) {
    Step = step;
  } else {
    // A step that shares a divisor with Count is drawn again, because it would reach only part of
    // the tips: with Count 10, step 4 visits five of them and step 3 visits all ten. Step 1 is
    // coprime with every Count, so a fitting step always exists.
    do Step = RandomBelow(Count) + 1;
    while (Gcd(Count, Step) > 1);
  }
  CopyBounded(TipFile, tipFile ? tipFile : "");
  ShowAtStartBox = new TCheckBox(this, 271);
  Icon = new TStatic(this, 299);
  Text = new TStatic(this, 231);
}

void TTipsDlg::SetupWindow() {
  TDlg::SetupWindow();
  ShowAtStartBox->SetCheck(ShowAtStart ? BF_CHECKED : BF_UNCHECKED);
  ShowTip();
}

// Hiding keeps CurrentId and Step, so that CmTips can show the same dialog again and go on from
// there.
void TTipsDlg::CmCancel() { HideDialog(); }

// A step larger than the number of tips still lands on a tip.
void TTipsDlg::NextTip() {
  // With ids 100 to 109 (Count 10), CurrentId 108 and Step 3, the sum 111 wraps to 101.
  CurrentId += Step;
  while (CurrentId > LastId) CurrentId -= Count;
  ShowTip();
}

void TTipsDlg::CmPrevious() {
  CurrentId -= Step;
  while (CurrentId < FirstId) CurrentId += Count;
  ShowTip();
}

void TTipsDlg::ShowTip() {
  char text[999] = "";
  LoadString(CurrentId, text);
  Text->SetText(text);
}

void TTipsDlg::CmShowAtStart() {
  // The member follows the box even when no tip file was named; only the writing is left out then.
  ShowAtStart = ShowAtStartBox->GetCheck() == BF_CHECKED ? 1 : 0;
  if (!TipFile[0]) return;
  TSafeFile file(TipFile);
  if (std::FILE* f = file.File())
    if (std::fputc(ShowAtStart, f) != EOF) file.Commit();  // a file that cannot be written is skipped
}

// ---- TAboutDlg ----------------------------------------------------------------------

TAboutDlg::TAboutDlg(TWindow* parent, const char* caption, const char* templateName, const char* text)
    : TDialog(parent, templateName), Caption(caption ? caption : ""), Text(text ? text : "") {
  textEdit_ = new TEdit(this, 211);
}

void TAboutDlg::SetupWindow() {
  TDialog::SetupWindow();
  SetCaption(Caption.c_str());
  textEdit_->SetText(Text.c_str());
}

// ---- the about text -----------------------------------------------------------------

namespace {

// The build's day, month (1..12) and year, from the compiler's date
// ("Mmm dd yyyy").
struct BuildDay {
  int day;
  int month;
  int year;
};

// Month names are compared at offsets 0, 3, 6 and so on, so "Dec" matches at m = 11 and gives 12.
// A day below 10 is padded with a blank, which counts as a zero tens digit: "Jan  5 2026" gives
// day 5.
constexpr BuildDay BuildDayOf(const char* d) {
  const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (d[0] == months[3 * m] && d[1] == months[3 * m + 1] && d[2] == months[3 * m + 2]) month = m + 1;
  int day = (d[4] == ' ' ? 0 : d[4] - '0') * 10 + (d[5] - '0');
  int year = (d[7] - '0') * 1000 + (d[8] - '0') * 100 + (d[9] - '0') * 10 + (d[10] - '0');
  return BuildDay{day, month, year};
}

// This is the day this source file was compiled; a build that does not recompile it keeps the
// earlier date.
constexpr BuildDay kBuildDay = BuildDayOf(__DATE__);

void AppendString(char* out, size_t cap, int id) { AppendBounded(out, cap, StringResource(id).c_str()); }

const char kLineBreak[] = "\r\n";

}  // namespace

void BuildDateLine(char* out, size_t cap) {
  if (!out || cap == 0) return;
  out[0] = 0;
  char day[12], year[12];
  std::snprintf(day, sizeof day, "%d", kBuildDay.day);
  std::snprintf(year, sizeof year, "%d", kBuildDay.year);
  // String 1440 is the label and the months follow it, 1441 for January to 1452 for December.
  std::string month = StringResource(1440 + kBuildDay.month);
  std::string label = StringResource(1440);
  StrCatMany(out, cap, label.c_str(), " ", day, " ", month.c_str(), " de ", year);
}

void BuildAboutText(char* out, size_t cap) {
  if (!out || cap == 0) return;
  out[0] = 0;
  AppendBounded(out, cap, kLineBreak);
  AppendString(out, cap, 300);
  AppendBounded(out, cap, kLineBreak);
  char date[120] = "";
  BuildDateLine(date, sizeof date);
  AppendBounded(out, cap, date);
  AppendBounded(out, cap, "\r\n\r\n");
  for (int id = 301; id <= 308; ++id) {
    AppendString(out, cap, id);
    AppendBounded(out, cap, kLineBreak);
    // The blank lines after 303 and 307 split the eight strings into groups of three, four and
    // one.
    if (id == 303 || id == 307) AppendBounded(out, cap, kLineBreak);
  }
  AppendBounded(out, cap, kLineBreak);
  for (int id = 310; id <= 319; ++id) {
    std::string credit = StringResource(id);
    // The first empty string ends the credits, so a gap in 310 to 319 hides those after it.
    if (credit.empty()) break;
    AppendBounded(out, cap, credit.c_str());
    AppendBounded(out, cap, kLineBreak);
  }
  AppendBounded(out, cap, kLineBreak);
  AppendString(out, cap, 309);
}

void BuildAboutCaption(char* out, size_t cap, const char* version) {
  if (!out || cap == 0) return;
  out[0] = 0;
  std::string name = StringResource(298);
  StrCatMany(out, cap, name.c_str(), " [v 1.", version ? version : "", "]");
}

void ShowAboutMessage(TWindow* window, int32_t formatVersion, uint8_t* aboutOpen) {
  if (aboutOpen && *aboutOpen) return;
  char text[2000];
  BuildAboutText(text, sizeof text);
  char version[12];
  std::snprintf(version, sizeof version, "%d", static_cast<int>(formatVersion));
  char caption[120];
  BuildAboutCaption(caption, sizeof caption, version);
  // The flag is set before the box opens because its message loop can bring the same command again
  // while the box is up. A null aboutOpen means no such guard.
  if (aboutOpen) *aboutOpen = 1;
  MessageBox(window, text, caption, MB_OK);
  if (aboutOpen) *aboutOpen = 0;
}

// ---- the frame's commands -----------------------------------------------------------

void TDvkFrame::CmTips() {
  if (!TipsDialog) return;
  TipsDialog->Show(SW_SHOW);
  TipsDialog->DialogHidden = 0;
  TipsDialog->BringWindowToTop();
  // Each use of the command moves one step on, so it shows a new tip rather than the one last
  // seen.
  TipsDialog->NextTip();
}

void TDvkFrame::CmAbout() {
  if (AboutOpen) return;
  char text[2000];
  BuildAboutText(text, sizeof text);
  char caption[120];
  BuildAboutCaption(caption, sizeof caption, "55");
  AboutOpen = 1;
  TAboutDlg(this, caption, "ABOUTBOX", text).Execute();
  AboutOpen = 0;
}
