// A plain-text edit control for the text windows: it fills (or is placed
// in) its parent's client area and holds up to a limit of text.
//
// The text is UTF-8 with line ends in one form, CR LF (the default) or LF,
// as the caller's documents hold it; every position (selection, line
// starts, the limit) counts bytes of the text in that form. A line end the
// control is given in any form (CR LF, a lone CR, a lone LF) becomes the
// control's. Bytes that are no valid UTF-8 are read as Windows-1252
// characters, so old documents keep their accented letters.
//
// Lines are the lines of the text (no wrapping). Typing and pasting stop at
// the limit; SetText and Insert cut what does not fit at a character
// boundary. Keys that the parent frame's accelerator table binds run its
// commands (Ctrl+C is then the frame's copy command, not the control's).
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"
#include "platform/window.h"

class TFont;

class TTextEdit : public TWindow {
 public:
  enum class LineEnds { CrLf, Lf };

  TTextEdit(TWindow* parent, int id, const char* text = "", int textLimit = 64000);
  ~TTextEdit() override;
  int GetId() const { return id_; }

  // Builds the desktop control inside the parent's area.
  bool Create() override;

  // ---- text ----------------------------------------------------------------
  std::string GetText() const;
  // Copies the text into buf (capacity cap, cut at a character boundary);
  // returns the length copied.
  int GetText(char* buf, int cap) const;
  int GetTextLength() const;
  // Replaces the whole text (cut to the limit); the modified flag is not
  // changed.
  void SetText(const char* text);
  void Clear() { SetText(""); }
  // Replaces the selection (cut so that the text stays within the limit);
  // the caret goes after it and the text counts as modified.
  void Insert(const char* text);
  // The limit in bytes; a text longer than a new limit is kept.
  void SetTextLimit(int limit);
  int GetTextLimit() const { return limit_; }
  // The form of the line ends the text is given out and counted in; the
  // lines stay as they are (a text may then pass the limit, as above).
  void SetLineEnds(LineEnds form);
  LineEnds GetLineEnds() const { return lineEnds_; }

  // ---- the modified flag -----------------------------------------------------
  bool IsModified() const;
  void ClearModify();
  void SetModify(bool modified);

  // ---- selection ---------------------------------------------------------------
  // Start and end of the selection (start <= end; equal: the caret).
  void GetSelection(int& start, int& end) const;
  // Selects start .. end (end -1: to the end), clamped to the text; a
  // position inside a character or a line end moves back to its start.
  void SetSelection(int start, int end);
  void SelectAll() { SetSelection(0, -1); }
  bool HasSelection() const;
  std::string GetSelectedText() const;

  // ---- clipboard -----------------------------------------------------------------
  void Copy();
  void Cut();
  // Pastes the clipboard's text over the selection, cut to fit the limit.
  void Paste();

  // ---- lines and scrolling ---------------------------------------------------------
  int GetNumLines() const;
  // The line holding position pos (-1: the caret's).
  int GetLineFromPos(int pos) const;
  // The position where line starts; -1 past the last line.
  int GetLineIndex(int line) const;
  int GetFirstVisibleLine() const;
  // Scrolls so that line is the first visible one (as far as the text
  // allows).
  void ScrollToLine(int line);

  // ---- looks ---------------------------------------------------------------------------
  void SetFont(const TFont& font);
  // The desktop's fixed-pitch font, at its size, so that text laid out in
  // columns with blanks lines up.
  void SetDesktopFixedFont();
  void SetBackgroundColor(TColor color);

  struct Impl;

 private:
  int id_;
  int limit_;
  LineEnds lineEnds_ = LineEnds::CrLf;
  std::unique_ptr<Impl> d_;
};

// The UTF-8 form of character code 0..255 of Windows-1252 (the code page the
// original documents were written in) into out (at least 4 bytes, no
// terminator); returns its length. Codes that page leaves unassigned become
// the control characters of the same number.
int Windows1252ToUtf8(int code, char* out);

namespace testhooks {
// Types the text into the control as a user would, character by character
// (a '\n' or '\r' is the Enter key); the limit applies.
void TypeText(TTextEdit* edit, const char* text);
// The width in pixels that the text takes in the control's font.
int TextWidth(TTextEdit* edit, const char* text);
}  // namespace testhooks
