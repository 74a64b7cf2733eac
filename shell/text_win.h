// The text windows that every plot window owns: the help window, the
// result window and the notebook. So far they hold their text and are kept
// hidden; showing and editing the text comes with the text windows
// themselves.
#pragma once

#include <cstdint>

#include "shell/font_win.h"

inline constexpr int kMaxTextLength = 64000;

class TPreTextWin : public TFontWin {
 public:
  // A text longer than 64000 characters is cut there.
  TPreTextWin(TWindow* parent, const char* title, const char* fileName, const char* text, int32_t fontIndex);

  // Shows the text field in the window.
  virtual void ShowText() { EditModified = false; }
  // Searches text from the start of the window's text; true when found.
  bool FindInText(const char* text, bool caseSensitive);
  // Scrolls the found line to the n-th visible line.
  void ScrollCaretLine(int n) {}

  char SearchText[256] = "";
  char Title[256] = "";
  int32_t FontIndex;
  char Text[kMaxTextLength + 1] = "";
  // The edit control's modified flag.
  bool EditModified = false;
};


class TNoteWin : public TPreTextWin {
 public:
  // The parent is the plot window that owns the notebook.
  TNoteWin(TFileMsgWin* owner, const char* title, const char* fileName, const char* text, int32_t fontIndex);

  // Caption: string 93 ("caderno") + " [" + the owner's document name + "]".
  void UpdateCaption();

  TFileMsgWin* Owner;
};
