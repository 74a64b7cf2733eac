// The screen's background index of the window being printed on white: the
// printout inks in black what the screen shows in place of that colour.
// One printout runs at a time (the print dialog is modal).
#pragma once

#include <cstdint>

class TDvkWin;

void SetPrintedScreenBackground(const TDvkWin* win, int16_t index);
// -1 when win is not being printed.
int PrintedScreenBackground(const TDvkWin* win);
