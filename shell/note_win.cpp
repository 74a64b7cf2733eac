/*
 * Ties a text window to the plot window that owns it: loading a file into it or closing it sets
 * the owner's Modified flag, and its caption is built from the owner's file name. Closing just
 * hides the window.
 */
#include "shell/note_win.h"

#include "platform/resources.h"
#include "platform/text_edit.h"

DEFINE_RESPONSE_TABLE(TNoteWin, TPreTextWin)
  EV_COMMAND(357, CmCloseNotebook),
END_RESPONSE_TABLE;

TNoteWin::TNoteWin(TFileMsgWin* owner, const char* title, const char* fileName, const char* text, int32_t fontIndex)
    : TPreTextWin(owner, title, fileName, text, fontIndex), Owner(owner) {
  AssignMenu("NOTEMENU");
  LoadAcceleratorTable("NOTEMENU");
  Edit->SetLineEnds(TTextEdit::LineEnds::CrLf);
  LineEndsFromFile = false;
}

int TNoteWin::LoadDocument() {
  int code = TPreTextWin::LoadDocument();
  // Only a load that returned 0 marks the plot document; a failed one leaves its flag alone.
  if (code == 0 && Owner) Owner->Modified = 1;
  return code;
}

void TNoteWin::UpdateCaption(bool saving, const char* suffix) {
  if (saving)
    TPreTextWin::UpdateCaption(saving, suffix);
  else
    UpdateCaption();
}

void TNoteWin::ClearText() {
  Text[0] = 0;
  ShowText();
  UpdateCaption();
}

void TNoteWin::SetText(const char* text) {
  // Null counts as empty text, and a text longer than the buffer is cut.
  CopyBounded(Text, TextCapacity, text ? text : "");
  ShowText();
}

void TNoteWin::UpdateCaption() {
  char word[64] = "", name[256] = "", caption[400] = "";
  LoadString(93, word);
  // Without an owner or its FileData, name stays empty and the brackets enclose nothing.
  if (Owner && Owner->FileData) FileNameOfPath(name, sizeof name, Owner->FileData->FileName, Owner->CaptionNoExtension != 0);
  StrCatMany(caption, word, " [", name, "]");
  SetCaption(caption);
}

void TNoteWin::CmCloseNotebook() {
  HideWindow();
  // The plot document counts as changed even when the text did not change.
  if (Owner) Owner->Modified = 1;
}
