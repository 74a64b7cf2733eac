// The desktop clipboard: plain text (UTF-8) and bitmaps.
#pragma once

#include <string>

#include "platform/gdi_objects.h"

class TClipboard {
 public:
  static bool HasText();
  // Replaces what the clipboard holds.
  static bool SetText(const char* text);
  // Empty when the clipboard holds no text.
  static std::string GetText();

  // A picture in any form the desktop can turn into a bitmap.
  static bool HasBitmap();
  static bool SetBitmap(const TBitmap& bitmap);
  // An empty bitmap when there is none.
  static TBitmap GetBitmap();
};
