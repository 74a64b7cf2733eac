#include "shell/text_win.h"

#include <cctype>
#include <cstring>

#include "platform/resources.h"

TPreTextWin::TPreTextWin(TWindow* parent, const char* title, const char* fileName, const char* text,
                         int32_t fontIndex)
    : TFontWin(parent, title), FontIndex(fontIndex) {
  CopyBounded(Title, title ? title : "");
  CopyBounded(Text, text ? text : "");
  InitFileData("TXT", fileName ? fileName : "");
}

bool TPreTextWin::FindInText(const char* text, bool caseSensitive) {
  size_t n = text ? std::strlen(text) : 0;
  if (n == 0) return false;
  size_t len = std::strlen(Text);
  for (size_t start = 0; start + n <= len; ++start) {
    bool same = true;
    for (size_t k = 0; k < n && same; ++k) {
      unsigned char a = static_cast<unsigned char>(Text[start + k]), b = static_cast<unsigned char>(text[k]);
      same = caseSensitive ? a == b : std::tolower(a) == std::tolower(b);
    }
    if (same) return true;
  }
  return false;
}

TNoteWin::TNoteWin(TFileMsgWin* owner, const char* title, const char* fileName, const char* text, int32_t fontIndex)
    : TPreTextWin(owner, title, fileName, text, fontIndex), Owner(owner) {}

void TNoteWin::UpdateCaption() {
  char word[64] = "", name[256] = "", caption[400] = "";
  LoadString(93, word);
  if (Owner && Owner->FileData) FileNameOfPath(name, sizeof name, Owner->FileData->FileName, Owner->CaptionNoExtension != 0);
  StrCatMany(caption, word, " [", name, "]");
  SetCaption(caption);
}
