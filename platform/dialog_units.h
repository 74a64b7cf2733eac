// Dialog units. Templates are laid out in units of their font, so a dialog
// keeps its proportions whatever font and screen it meets: a horizontal unit
// is a quarter of the font's average character width, a vertical unit an
// eighth of its character height.
#pragma once

#include "platform/types.h"

struct TDialogBaseUnits {
  int cx = 0;  // average character width in pixels
  int cy = 0;  // character height in pixels
};

// a * b / c rounded half away from zero; 0 when c is 0 or the result does
// not fit in an int.
int MulDiv(int a, int b, int c);

// The average character width measured over the 52 letters A..Z a..z
// (their total width in pixels), rounded as the original platform rounds it.
int AverageCharWidthOfAlphabet(int alphabetWidth);

// A horizontal or vertical distance in dialog units, in pixels.
int DialogUnitsToPixelsX(int units, TDialogBaseUnits base);
int DialogUnitsToPixelsY(int units, TDialogBaseUnits base);

// The pixel rectangle of a template item at (x, y) with size (cx, cy), all
// in dialog units; each of the four is mapped on its own, as templates are.
TRect DialogItemRect(int x, int y, int cx, int cy, TDialogBaseUnits base);
