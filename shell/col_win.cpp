#include "shell/col_win.h"

#include <algorithm>

TColWin::TColWin(TPreWin* owner, const char* caption) : TPreWin(owner, caption), Owner(owner) {
  CopyBounded(CaptionText, caption ? caption : "");
}

void TColWin::SyncPalette() {
  if (Owner) std::copy(std::begin(Owner->Palette), std::end(Owner->Palette), Palette);
}
