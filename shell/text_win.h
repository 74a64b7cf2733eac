// The windows that show and edit plain text: the help, result and notebook
// windows of every plot window, the plain text window, and the data and
// table windows of the plotting layers. A text window is a document window
// whose document is its text: it opens, saves, prints and closes like any.
//
// Text documents are the bytes of the text as the edit control holds them:
// UTF-8, with the line ends of the file that was read (CR LF when its first
// line end was CR LF, else LF; a new text has LF), as a text file on Linux
// is kept: no zero byte at the end. A reader takes at most 64000 bytes and
// the text ends at the first zero byte (older files end with one); a file
// cut there says so.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi_objects.h"
#include "platform/printer.h"
#include "shell/font_win.h"

class TTextEdit;

inline constexpr int kMaxTextLength = 64000;
inline constexpr int kTextEditId = 30;

class TPreTextWin : public TFontWin {
 public:
  // A text longer than 64000 bytes is cut there.
  TPreTextWin(TWindow* parent, const char* title, const char* fileName, const char* text, int32_t fontIndex);
  ~TPreTextWin() override;

  // ---- operations of the text windows, in slot order --------------------------------
  // A modified text asks whether to save it.
  bool CanClose() override;
  // The font anew from the font table; the text stays as it is.
  virtual void ApplyFont();
  // Shows the text field in the control: unmodified, at the first line, the
  // caret at 0, and the next search starts at the caret.
  virtual void ShowText();
  virtual void CutSelection();
  // Find (command 353) and Next (352).
  virtual void FindText();
  virtual void FindNext();

  // ---- overrides ---------------------------------------------------------------------
  void SetupWindow() override;
  // A changed text asks whether to save it; false when the user keeps it.
  bool CanDiscardChanges() override;
  int ReadDocument() override;
  bool WriteDocument() override;
  bool IsModified() override;
  bool CanSaveAs() override;
  // Reads the file named, shows it, names the caption after it; a file
  // longer than 64000 bytes shows its start and says "muito grande" (20).
  int LoadDocument() override;
  void ClearModified() override;
  void ChooseTextFont() override;
  void EvSize(unsigned sizeType, const TSize& size) override;
  void EvSetFocus() override;
  // The close box hides the window, as "&Fechar" does.
  void EvClose() override;

  // ---- operations -----------------------------------------------------------------------
  // Shows a help text of the program in the desktop's fixed-pitch font, so
  // that its columns line up. The window's document becomes an unnamed
  // text again (its name the title), so that no save can write the help
  // over a file the user opened here before. A changed text is asked about
  // first; false when the user keeps it (nothing changes then).
  bool ShowHelpText(const char* text);
  void SetFontIndex(int index);
  // Searches text from the selection's start (from one byte after it,
  // unless a search starts afresh); a match is selected and its line
  // scrolled to the fourth visible line, else the caret goes to 0.
  bool FindInText(const char* text, bool caseSensitive);
  // Scrolls so that the line holding the selection's end becomes the n-th
  // visible line; nothing when the text has fewer than n lines.
  void ScrollCaretLine(int n);
  void SetBackgroundColor(TColor colour);
  // Reads the control's text into the text field. A window whose text is
  // more than its control shows keeps its text as it is.
  virtual void ReadControlText();
  // Replaces every '-' of the text by the Windows-1252 character code,
  // written in UTF-8 (the text stays within 64000 bytes).
  void ReplaceMinusSign(int code);

  // ---- fields -------------------------------------------------------------------------------
  char SearchText[256] = "";
  char Title[256] = "";
  TTextEdit* Edit = nullptr;  // control 30, a child of the window
  int32_t FontIndex;
  TFont Font;
  // The window's text: its own buffer, unless a derived window gives it a
  // larger one (TextCapacity bytes, the terminator included). The control
  // shows and edits at most kMaxTextLength bytes of it.
  char* Text = OwnText;
  size_t TextCapacity = sizeof OwnText;
  bool FreshSearch = true;
  // The text is a help text, shown in the desktop's fixed-pitch font
  // until the user opens a file or chooses a font.
  bool ShowsHelp = false;
  // A file read decides the form of the line ends (the notebook, whose
  // text is part of the plot document, keeps CR LF whatever it reads).
  bool LineEndsFromFile = true;
  // The last file read was longer than 64000 bytes.
  bool TextCut = false;

 private:
  char OwnText[kMaxTextLength + 1] = "";
  // The desktop's fixed-pitch font for a help text, else the window's font.
  void GiveControlItsFont();
  void CmPrint();
  void CmPrinterSetup();
  void CmCopy();
  void CeHasSelection(TCommandEnabler& ce);
  void CmCut() { CutSelection(); }
  void CmPaste();
  void CePaste(TCommandEnabler& ce);
  void CmSelectAll();
  void CmFind() { FindText(); }
  void CmFindNext() { FindNext(); }
  void CeFindNext(TCommandEnabler& ce) { ce.Enable(SearchText[0] != 0); }
  void CmHome();
  void CmMinusSign();
  void CmHelpMessage();

  DECLARE_RESPONSE_TABLE(TPreTextWin);
};

// The plain text window: a text window with its own help window.
class TTextWin : public TPreTextWin {
 public:
  TTextWin(TWindow* parent, const char* title, const char* fileName, const char* text, int32_t fontIndex);
  void SetupWindow() override;
  bool CanClose() override;
  void Destroy(int retVal = 0) override;

  TPreTextWin* HelpWindow = nullptr;
};

// Prints a text on as many pages as it takes: from the margins (inches, at
// least 0.25) in the font of the LOGFONT at the point size. A line ends at
// CR LF, a lone CR or LF, a form feed (which also ends the page) or the
// end; a line wider than the page is broken, after a blank when it can be.
class TTextout : public TPrintout {
 public:
  TTextout(long double leftMargin, long double topMargin, const char* title, const char* text,
           const LOGFONT& logFont, int32_t pointSize);
  bool HasPage(int page) override;
  void PrintPage(int page) override;

  // Rows drawn on the last page, for tests.
  int RowsOnLastPage() const { return rows_; }

 private:
  const char* text_;
  LOGFONT logFont_;
  int32_t pointSize_;
  size_t readPos_ = 0;
  long double left_;
  long double top_;
  int rows_ = 0;
};
