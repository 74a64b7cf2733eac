// The notebook of a plot window: a text window whose text is stored inside
// the plot document, so that its changes are changes of that document. Its
// line ends are CR LF, as the plot documents hold them, whatever file is
// opened into it.
#pragma once

#include "shell/text_win.h"

class TNoteWin : public TPreTextWin {
 public:
  // The owner is the plot window whose notebook this is; it is the parent.
  TNoteWin(TFileMsgWin* owner, const char* title, const char* fileName, const char* text, int32_t fontIndex);

  // The plot window decides: its own close asks about the notebook.
  bool CanClose() override { return true; }
  // A file opened here replaces the notebook: a change of the plot document.
  int LoadDocument() override;
  // The caption stays the notebook's own after opening or saving a file.
  void UpdateCaption(bool saving, const char* suffix) override;
  // The close box is the close command.
  void EvClose() override { CmCloseNotebook(); }

  void ClearText();
  void SetText(const char* text);
  // Caption: string 93 ("caderno") + " [" + the owner's document name + "]".
  void UpdateCaption();

  TFileMsgWin* Owner;

 private:
  // Command 357: hides the notebook and marks the plot document modified.
  void CmCloseNotebook();

  DECLARE_RESPONSE_TABLE(TNoteWin);
};
