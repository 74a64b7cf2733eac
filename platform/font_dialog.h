// The font dialog: face, size, bold and italic, character set and, for
// fonts with effects, underline, strike-out and colour.
#pragma once

#include <functional>

#include "platform/gdi_objects.h"

class TWindow;

struct TFontChoice {
  LOGFONT logFont;
  int pointSizeTenths = 100;  // tenths of a point
  TColor color = 0;
  // The sizes on offer, in tenths of a point.
  int minSizeTenths = 10;
  int maxSizeTenths = 9999;
};

// Modal to the owner's window only (to the application without an owner),
// so that the owner's modeless dialogs still answer; starts from choice
// and, when the user confirms, replaces it: the LOGFONT's height becomes
// -(points x vertical dots per inch of the screen / 72). False when
// cancelled (choice untouched).
bool ChooseFontDialog(TWindow* owner, const char* title, bool effects, TFontChoice& choice);

namespace testhooks {
// While set, the font dialog is not shown: the hook gets what the dialog
// would start from, may change it and returns whether it was confirmed. A
// size it gives outside the range on offer is held to it, as the dialog
// holds the user's.
using FontDialogHook = std::function<bool(const char* title, bool effects, TFontChoice& choice)>;
void SetFontDialogHook(FontDialogHook hook);
}  // namespace testhooks
