/*
 * Converts dialog units to pixels; both axes, and so item rectangles, go through MulDiv's rounding
 * division.
 */
#include "platform/dialog_units.h"

#include <climits>
#include <cstdint>

int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  int64_t p = static_cast<int64_t>(a) * b;
  bool negative = (p < 0) != (c < 0);
  int64_t num = p < 0 ? -p : p;
  int64_t den = c < 0 ? -static_cast<int64_t>(c) : c;
  // Adding half the divisor rounds: 7 * 6 / 4 gives (42 + 2) / 4 = 11.
  int64_t q = (num + den / 2) / den;
  if (negative) q = -q;
  if (q > INT_MAX || q < INT_MIN) return 0;
  return static_cast<int>(q);
}

int AverageCharWidthOfAlphabet(int alphabetWidth) { return (alphabetWidth / 26 + 1) / 2; }

int DialogUnitsToPixelsX(int units, TDialogBaseUnits base) { return MulDiv(units, base.cx, 4); }
int DialogUnitsToPixelsY(int units, TDialogBaseUnits base) { return MulDiv(units, base.cy, 8); }

// With base.cx 7, x 3 and width 3 give right 5 + 5 = 10, though 6 units map to 11.
TRect DialogItemRect(int x, int y, int cx, int cy, TDialogBaseUnits base) {
  TRect r;
  r.left = DialogUnitsToPixelsX(x, base);
  r.top = DialogUnitsToPixelsY(y, base);
  r.right = r.left + DialogUnitsToPixelsX(cx, base);
  r.bottom = r.top + DialogUnitsToPixelsY(cy, base);
  return r;
}
