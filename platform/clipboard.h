// The desktop clipboard: plain text (UTF-8), bitmaps and metafiles.
#pragma once

#include <string>

#include "platform/enh_metafile.h"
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

  // Enhanced metafiles, under the names desktop programs use for them.
  static bool HasMetafile();
  static bool SetMetafile(const TEnhMetaFile& metafile);
  // Checked as any metafile from outside is; empty when there is none or
  // it is refused.
  static TEnhMetaFile GetMetafile();
};
