#include "shell/text_win.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dc.h"
#include "platform/dialog_units.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/safe_file.h"
#include "platform/text_edit.h"
#include "platform/user_file.h"
#include "shell/plot_frame.h"

DEFINE_RESPONSE_TABLE(TPreTextWin, TFontWin)
  EV_COMMAND(97, CmPrint),
  EV_COMMAND(93, CmPrinterSetup),
  EV_COMMAND(95, CmCopy),
  EV_COMMAND_ENABLE(95, CeHasSelection),
  EV_COMMAND(96, CmCut),
  EV_COMMAND_ENABLE(96, CeHasSelection),
  EV_COMMAND(99, CmPaste),
  EV_COMMAND_ENABLE(99, CePaste),
  EV_COMMAND(119, CmSelectAll),
  EV_COMMAND(353, CmFind),
  EV_COMMAND(352, CmFindNext),
  EV_COMMAND_ENABLE(352, CeFindNext),
  EV_COMMAND(53, CmHome),
  EV_COMMAND(92, CmMinusSign),
  EV_COMMAND(351, CmHelpMessage),
END_RESPONSE_TABLE;

namespace {

unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// The n bytes at a and b are the same text, letters compared without case
// (ASCII and the accented letters of Latin-1, which keep their length).
bool SameText(const char* a, const char* b, size_t n, bool caseSensitive) {
  if (caseSensitive) return std::memcmp(a, b, n) == 0;
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == 0xC3 && y == 0xC3 && i + 1 < n) {
      auto fold = [](unsigned char c) {
        return c >= 0x80 && c <= 0x9E && c != 0x97 ? static_cast<unsigned char>(c + 0x20) : c;
      };
      if (fold(static_cast<unsigned char>(a[i + 1])) != fold(static_cast<unsigned char>(b[i + 1]))) return false;
      ++i;
      continue;
    }
    if (FoldAscii(x) != FoldAscii(y)) return false;
  }
  return true;
}

}  // namespace

// ---- TPreTextWin ------------------------------------------------------------------------

TPreTextWin::TPreTextWin(TWindow* parent, const char* title, const char* fileName, const char* text,
                         int32_t fontIndex)
    : TFontWin(parent, title), FontIndex(fontIndex) {
  CopyBounded(Title, title ? title : "");
  // The height's random number is drawn first.
  int32_t w = DefaultSide;
  int32_t height = (75 + RandomBelow(20)) * w / 100;
  int32_t top = RandomBelow(50) + CaptionHeight;
  SetPlacement(&WinPlacement, w / 2, top, w, height, 0);
  AssignMenu("TEXTMENU");
  LoadAcceleratorTable("TEXTMENU");
  CopyBounded(Text, TextCapacity, text ? text : "");
  InitFileData("TXT", fileName ? fileName : "");
  FileData->Filter = StringResource(64);
  Edit = new TTextEdit(this, kTextEditId, Text, kMaxTextLength);
  // A new text is written as a text file on Linux: LF line ends.
  Edit->SetLineEnds(TTextEdit::LineEnds::Lf);
  PrintDialogMode = 0;
  PrintSpecsModify = 0;
}

TPreTextWin::~TPreTextWin() = default;

void TPreTextWin::SetupWindow() {
  TFontWin::SetupWindow();
  Font = MakeFont(FontIndex);
  GiveControlItsFont();
  Edit->SetTextLimit(kMaxTextLength);
  ShowText();
  const Placement& p = WinPlacement;
  SetWindowPos(p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetCaption(Title);
  TRect r = GetClientRect();
  Edit->MoveWindow(-1, -1, r.Width() + 2, r.Height() + 2);
}

bool TPreTextWin::CanClose() { return CanDiscardChanges(); }

bool TPreTextWin::CanDiscardChanges() { return !Edit->IsModified() || AskSaveChanges(this); }

void TPreTextWin::ReadControlText() { Edit->GetText(Text, static_cast<int>(sizeof OwnText)); }

void TPreTextWin::GiveControlItsFont() {
  if (ShowsHelp)
    Edit->SetDesktopFixedFont();
  else
    Edit->SetFont(Font);
}

void TPreTextWin::ApplyFont() {
  Font = MakeFont(FontIndex);
  GiveControlItsFont();
  ReadControlText();
  // A new font is no reason to forget that the text was changed.
  bool modified = Edit->IsModified();
  ShowText();
  if (modified) Edit->SetModify(true);
}

void TPreTextWin::ShowText() {
  Edit->SetText(Text);
  Edit->ClearModify();
  Edit->ScrollToLine(0);
  Edit->SetSelection(0, 0);
  FreshSearch = true;
}

void TPreTextWin::CutSelection() {
  Edit->Cut();
  ReadControlText();
}

void TPreTextWin::SetFontIndex(int index) {
  if (index == FontIndex) return;
  FontIndex = index;
  ApplyFont();
}

void TPreTextWin::ChooseTextFont() {
  if (!ChooseWindowFont(FontIndex)) return;
  ShowsHelp = false;  // the user's choice
  ApplyFont();
}

bool TPreTextWin::ShowHelpText(const char* text) {
  if (!CanDiscardChanges()) return false;
  CopyBounded(Text, TextCapacity, text ? text : "");
  if (FileData) CopyBounded(FileData->FileName, Title);
  Named = 0;
  ShowsHelp = true;
  GiveControlItsFont();
  // A new text, whatever file was read before.
  if (LineEndsFromFile) Edit->SetLineEnds(TTextEdit::LineEnds::Lf);
  ShowText();
  SetCaption(Title);
  return true;
}

void TPreTextWin::SetBackgroundColor(TColor colour) { Edit->SetBackgroundColor(colour); }

void TPreTextWin::EvSize(unsigned sizeType, const TSize& size) {
  // The control's border lies outside the client area.
  Edit->MoveWindow(-1, -1, size.cx + 2, size.cy + 2);
}

void TPreTextWin::EvSetFocus() { Edit->SetFocus(); }

void TPreTextWin::EvClose() { HideWindow(); }

// ---- search -------------------------------------------------------------------------------

bool TPreTextWin::FindInText(const char* text, bool caseSensitive) {
  size_t n = text ? std::strlen(text) : 0;
  if (n == 0) return false;
  // What the control shows, where its selection counts.
  const std::string shown = Edit->GetText();
  size_t len = shown.size();
  int selStart, selEnd;
  Edit->GetSelection(selStart, selEnd);
  size_t start = static_cast<size_t>(selStart);
  size_t end = start + n;
  bool found = false;
  // A match may end on the text's last byte.
  for (;;) {
    if (!FreshSearch) {
      ++start;
      ++end;
    }
    FreshSearch = false;
    if (end > len) break;
    if (SameText(shown.data() + start, text, n, caseSensitive)) {
      found = true;
      break;
    }
  }
  if (found) {
    Edit->SetSelection(static_cast<int>(start), static_cast<int>(end));
    ScrollCaretLine(4);
  } else {
    Edit->SetSelection(0, 0);
    FreshSearch = true;
  }
  return found;
}

void TPreTextWin::ScrollCaretLine(int n) {
  if (Edit->GetNumLines() < n) return;
  int start, end;
  Edit->GetSelection(start, end);
  Edit->ScrollToLine(Edit->GetLineFromPos(end) - (n - 1));
}

void TPreTextWin::FindText() {
  char answer[sizeof SearchText + 1];  // 255 characters can be typed
  CopyBounded(answer, SearchText);
  if (InputText(5, 6, answer, sizeof answer) != IDOK) return;
  CopyBounded(SearchText, answer);
  if (!SearchText[0]) {
    ErrorBox(9);
    return;
  }
  if (!FindInText(SearchText, false)) ErrorBox(2);
}

void TPreTextWin::FindNext() {
  if (!FindInText(SearchText, false)) ErrorBox(2);
}

void TPreTextWin::CmHome() {
  Edit->ScrollToLine(0);
  Edit->SetSelection(0, 0);
  FreshSearch = true;
}

// ---- editing commands ------------------------------------------------------------------------

void TPreTextWin::CmCopy() { Edit->Copy(); }

void TPreTextWin::CeHasSelection(TCommandEnabler& ce) { ce.Enable(Edit->HasSelection()); }

void TPreTextWin::CmPaste() {
  Edit->Paste();
  ReadControlText();
}

void TPreTextWin::CePaste(TCommandEnabler& ce) { ce.Enable(ClipboardHasText(this)); }

void TPreTextWin::CmSelectAll() { Edit->SelectAll(); }

void TPreTextWin::ReplaceMinusSign(int code) {
  char sign[4];
  size_t signLength = static_cast<size_t>(Windows1252ToUtf8(code, sign));
  // The text the control shows (all of the window's text but a table's).
  const std::string shown = Edit->GetText();
  std::string out;
  bool replaced = false;
  for (char c : shown) {
    if (c != '-') {
      out += c;
      continue;
    }
    replaced = true;
    out.append(sign, signLength);
  }
  // What was typed and the replacement itself are changes still to be saved.
  bool modified = Edit->IsModified() || replaced;
  Edit->SetText(out.substr(0, Utf8PrefixLength(out.c_str(), kMaxTextLength)).c_str());
  ReadControlText();
  Edit->ScrollToLine(0);
  Edit->SetSelection(0, 0);
  FreshSearch = true;
  Edit->SetModify(modified);
}

void TPreTextWin::CmMinusSign() {
  char answer[11] = "150";  // nine characters can be typed
  if (InputText(3, 4, answer, sizeof answer) != IDOK) return;
  long code = std::strtol(answer, nullptr, 10);
  if (code < 2 || code > 255) {
    ErrorBox(1);
    return;
  }
  ReplaceMinusSign(static_cast<int>(code));
}

void TPreTextWin::CmHelpMessage() {
  std::string text;
  for (int id = 8; id <= 11; ++id) {
    if (id > 8) text += "\r\n";
    text += StringResource(id);
  }
  MessageBox(this, text.c_str(), StringResource(12).c_str(), MB_OK);
}

// ---- printing ------------------------------------------------------------------------------------

void TPreTextWin::CmPrint() {
  TPrinter printer;
  ReadControlText();
  const std::string shown = Edit->GetText();
  char title[32] = "";
  FileNameOfPath(title, sizeof title, FileData ? FileData->FileName : "", false);
  int index = FontIndex >= 0 && FontIndex < kFontCount ? FontIndex : 0;
  TTextout out(PrintLayout.PrintLeft, PrintLayout.PrintTop, title, shown.c_str(), FontTable.Fonts[index],
               FontTable.Sizes[index]);
  printer.Print(this, out, false);
}

void TPreTextWin::CmPrinterSetup() { TPrinter().Setup(this); }

// ---- documents -------------------------------------------------------------------------------------

bool TPreTextWin::WriteDocument() {
  if (!FileData) return false;
  // Written beside the old file, which it replaces only when whole.
  TSafeFile file(FileData->FileName);
  if (!file.File()) return false;
  // What the control holds: the whole text, or the part a table shows.
  ReadControlText();
  const std::string shown = Edit->GetText();
  size_t n = shown.size();
  bool ok = std::fwrite(shown.data(), 1, n, file.File()) == n;
  return file.Commit() && ok;
}

int TPreTextWin::ReadDocument() {
  std::FILE* f = FileData ? OpenUserFile(FileData->FileName) : nullptr;
  if (!f) return 11;
  // One byte more than a text holds tells whether the file was cut.
  size_t n = std::fread(Text, 1, sizeof OwnText, f);
  std::fclose(f);
  const void* zero = std::memchr(Text, 0, n);
  size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - Text) : n;
  TextCut = length > static_cast<size_t>(kMaxTextLength);
  if (TextCut) length = Utf8PrefixLength(Text, kMaxTextLength);
  Text[length] = 0;
  if (LineEndsFromFile) {
    const char* lf = std::strchr(Text, '\n');
    bool crlf = lf && lf > Text && lf[-1] == '\r';
    Edit->SetLineEnds(crlf ? TTextEdit::LineEnds::CrLf : TTextEdit::LineEnds::Lf);
  }
  return 0;
}

int TPreTextWin::LoadDocument() {
  int code = ReadDocument();
  if (code > 0) return code;
  if (Frame && FileData) Frame->AddRecentFile(SlotIndex, FileData->FileName, false);
  // The user's file, in the font of the window's own choice.
  if (ShowsHelp) {
    ShowsHelp = false;
    GiveControlItsFont();
  }
  ShowText();
  Named = 1;
  UpdateCaption(false, nullptr);
  // The start of the file is shown, unchanged until the user edits it.
  if (TextCut) ErrorBox(20);
  return 0;
}

bool TPreTextWin::IsModified() { return Edit->IsModified(); }

bool TPreTextWin::CanSaveAs() { return Edit && Edit->GetHandle(); }

void TPreTextWin::ClearModified() {
  TFontWin::ClearModified();
  Edit->ClearModify();
}

// ---- TTextWin -------------------------------------------------------------------------------------------

TTextWin::TTextWin(TWindow* parent, const char* title, const char* fileName, const char* text, int32_t fontIndex)
    : TPreTextWin(parent, title, fileName, text, fontIndex) {}

void TTextWin::SetupWindow() {
  TPreTextWin::SetupWindow();
  char help[64] = "";
  LoadString(25, help);
  HelpWindow = new TPreTextWin(this, help, help, help, TextFontIndex);
  HelpWindow->SetUsableUnderOwnerDialogs(true);  // the window's dialogs show help in it
  HelpWindow->Create();
  HelpWindow->Show(SW_HIDE);
  HelpWindow->Hidden = 1;
}

// Its help window goes with it: a changed text there is asked about too.
bool TTextWin::CanClose() { return TPreTextWin::CanClose() && (!HelpWindow || HelpWindow->CanClose()); }

void TTextWin::Destroy(int retVal) {
  if (HelpWindow) {
    HelpWindow->Destroy();
    delete HelpWindow;
    HelpWindow = nullptr;
  }
  TPreTextWin::Destroy(retVal);
}

// ---- TTextout --------------------------------------------------------------------------------------------

TTextout::TTextout(long double leftMargin, long double topMargin, const char* title, const char* text,
                   const LOGFONT& logFont, int32_t pointSize)
    : TPrintout(title),
      text_(text ? text : ""),
      logFont_(logFont),
      pointSize_(pointSize),
      left_(leftMargin < 0.25L ? 0.25L : leftMargin),
      top_(topMargin < 0.25L ? 0.25L : topMargin) {}

bool TTextout::HasPage(int page) { return page >= 0 && text_[readPos_] != 0; }

void TTextout::PrintPage(int page) {
  TPrintDC* dc = GetDC();
  rows_ = 0;
  if (!dc) return;
  int dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
  int offX = dc->GetDeviceCaps(PHYSICALOFFSETX), offY = dc->GetDeviceCaps(PHYSICALOFFSETY);
  int leftPx = RoundToInt(dpiX * left_);
  int x0 = leftPx - offX;
  int y = RoundToInt(dpiY * top_) - offY;

  LOGFONT lf = logFont_;
  lf.lfHeight = -MulDiv(pointSize_ < 0 ? -pointSize_ : pointSize_, dpiY, 72);
  TFont font(lf);
  dc->SelectObject(font);
  int lineHeight = dc->GetTextExtent("M").cy;
  if (lineHeight < 1) lineHeight = 1;

  long double pageInches = dc->GetDeviceCaps(VERTSIZE) * 0.03937L;
  long double usable = (pageInches > 9.0L ? 10.0L : 7.5L) - top_;
  int linesPerPage = RoundToInt(dpiY * usable) / lineHeight;
  // Every page takes at least one line, so that the job comes to an end.
  if (linesPerPage < 1) linesPerPage = 1;

  // Lines break before the right margin (as wide as the left one), and
  // never past the printable area.
  int right = dc->GetDeviceCaps(PHYSICALWIDTH) - leftPx - offX;
  int printable = dc->GetDeviceCaps(HORZRES);
  if (right > printable) right = printable;
  int width = right - x0;

  bool pageDone = false;
  while (!pageDone && rows_ < linesPerPage) {
    const char* line = text_ + readPos_;
    size_t n = 0;
    while (line[n] && line[n] != '\f' && line[n] != '\r' && line[n] != '\n') ++n;
    size_t take = n;
    bool broken = false;
    if (n > 0 && dc->GetTextExtent(line, static_cast<int>(n)).cx > width) {
      // The longest start of the line that fits, ending after a blank when
      // there is one; at least one character.
      size_t fit = 0, blank = 0;
      for (size_t k = 1; k <= n; ++k) {
        if ((static_cast<unsigned char>(line[k]) & 0xC0) == 0x80 && k < n) continue;  // inside a character
        if (dc->GetTextExtent(line, static_cast<int>(k)).cx > width) break;
        fit = k;
        if (line[k - 1] == ' ') blank = k;
      }
      if (fit == 0) {
        fit = 1;
        while (fit < n && (static_cast<unsigned char>(line[fit]) & 0xC0) == 0x80) ++fit;
      }
      take = blank > 0 ? blank : fit;
      broken = take < n;
    }
    dc->TextOut(x0, y, line, static_cast<int>(take));
    y += lineHeight;
    ++rows_;
    if (broken) {
      readPos_ += take;
      continue;
    }
    readPos_ += n;
    switch (text_[readPos_]) {
      case '\f':
        ++readPos_;
        pageDone = true;
        break;
      case '\r':
        ++readPos_;
        if (text_[readPos_] == '\n') ++readPos_;
        break;
      case '\n':
        ++readPos_;
        break;
      default:  // the end of the text
        pageDone = true;
        break;
    }
  }
  dc->RestoreFont();
}
