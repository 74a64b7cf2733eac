// The colour window of a plot window: where the user picks the palette
// index of a colour role. So far it keeps what its owner gives it and stays
// hidden; the palette grid and the colour editor come with the colour
// window itself.
#pragma once

#include <cstdint>

#include "shell/pre_win.h"

class TColWin : public TPreWin {
 public:
  TColWin(TPreWin* owner, const char* caption);

  // Copies the owner's palette into the colour window's own.
  void SyncPalette();

  TPreWin* Owner;
  int32_t ChangeCode = 0;
  int32_t CaptionId = 0;       // below 0: CaptionText is the caption
  char CaptionText[51] = "";
  int16_t* CurrentIndex = nullptr;  // the owner's colour index being chosen
};
