// The texts of tick numbers: decimals, powers of ten, fractions of pi and
// the unit character.
#include "graph/tick_label_texts.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "graph/dvk_wing.h"
#include "platform/text_edit.h"
#include "shell/constants.h"
#include "shell/helpers.h"

void NearestFraction(long double value, int32_t* numerator, int32_t* denominator) {
  const int32_t limit = *denominator < 1 ? 1 : *denominator;
  const long double tolerance = 0.5L / limit;
  const bool negative = value < 0.0L;
  const long double v = std::fabs(value);
  int32_t p = 0;
  int32_t q = 1;
  for (;; ++q) {
    p = RoundToInt(q * v);
    if (std::fabs(q * v - p) < tolerance || q >= limit) break;
  }
  const int g = Gcd(p, q);  // q >= 1, so never 0
  p /= g;
  q /= g;
  *numerator = negative ? -p : p;
  *denominator = q;
}

void TDvkWing::PowerOfTenLabel(int32_t exponent, char* out, size_t cap, bool caret) {
  static const char* const kFixed[] = {"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
  if (cap == 0) return;
  if (exponent >= -3 && exponent <= 3) {
    CopyBounded(out, cap, kFixed[exponent + 3]);
    return;
  }
  std::snprintf(out, cap, "10%s%d", caret ? "^" : "E", static_cast<int>(exponent));
}

void TDvkWing::PiMultipleLabel(char* numerator, size_t numeratorCap, char* denominator, size_t denominatorCap,
                               long double value, int32_t maxDenominator, int piCode) const {
  int32_t p = 0;
  int32_t q = maxDenominator;
  NearestFraction(value * InvPiD, &p, &q);
  if (numeratorCap > 0) {
    if (p == 1)
      numerator[0] = 0;
    else if (p == -1)
      CopyBounded(numerator, numeratorCap, "-");
    else
      std::snprintf(numerator, numeratorCap, "%d", static_cast<int>(p));
  }
  if (denominatorCap > 0) {
    if (q > 1)
      std::snprintf(denominator, denominatorCap, "%d", static_cast<int>(q));
    else
      denominator[0] = 0;
  }
  // PicTeX sets labels in math mode; the SVG writer turns the UTF-8 sign
  // into its character reference; EPS text uses the window's symbol face.
  char sign[4] = {};
  if (TeXMode)
    CopyBounded(sign, "\\pi");
  else if (SvgMode)
    CopyBounded(sign, "\u03C0");
  else if (EpsMode)
    CopyBounded(sign, "p");
  else
    sign[Windows1252ToUtf8(piCode, sign)] = 0;
  AppendBounded(numerator, numeratorCap, sign);
}

namespace {

// Bytes a text takes once each '-' became the user's minus sign, which is
// at most three bytes in UTF-8.
size_t LengthWithMinusSigns(const char* text) {
  size_t n = 0;
  for (const char* c = text; *c; ++c) n += *c == '-' ? 3 : 1;
  return n;
}

// The label of one axis; decimalsSetting mod 10 decimals, the unit above 9.
// Settings only a damaged document holds: a negative one counts as 0, one
// above 19 as its last digit with the unit.
void TickLabel(const TDvkWing& w, char* out, size_t cap, long double value, bool logAxis, int decimalsSetting,
               bool piLabels) {
  if (cap == 0) return;
  if (logAxis) {
    TDvkWing::PowerOfTenLabel(RoundToInt(value), out, cap, false);
    return;
  }
  const int decimals = decimalsSetting < 0 ? 0 : decimalsSetting % 10;
  const bool withUnit = decimalsSetting > 9;
  char unit[4] = {};
  if (withUnit) unit[Windows1252ToUtf8(w.UnitChar, unit)] = 0;

  if (piLabels) {
    char numerator[TDvkWing::LabelTextMax];
    char denominator[TDvkWing::DenominatorTextMax];
    w.PiMultipleLabel(numerator, sizeof numerator, denominator, sizeof denominator, value, 100, w.PiChar);
    CopyBounded(out, cap, numerator);
    if (denominator[0]) {
      AppendBounded(out, cap, "/");
      AppendBounded(out, cap, denominator);
    }
  } else if (decimals == 0 && !(std::fabs(value) > 2147483647.0L)) {
    std::snprintf(out, cap, "%d", static_cast<int>(RoundToInt(value)));
  } else {
    // Whole numbers beyond 32 bits are written out rather than clamped. A
    // text that would not fit a label buffer with its minus signs replaced
    // and its unit takes the scientific form; 64 bytes tell which, since a
    // text cut to them is longer than any label.
    char fixed[64];
    FormatFixed(value, decimals + 2, decimals, fixed, sizeof fixed);
    if (LengthWithMinusSigns(fixed) + std::strlen(unit) > TDvkWing::LabelTextMax - 1)
      FormatScientific(value, decimals, false, out, cap);
    else
      CopyBounded(out, cap, fixed);
  }
  AppendBounded(out, cap, unit);
}

}  // namespace

void TDvkWing::XTickLabel(char* out, size_t cap, long double value) const {
  TickLabel(*this, out, cap, value, (LogAxesMode & 1) != 0, XTickDecimals, XPiLabels != 0);
}

void TDvkWing::YTickLabel(char* out, size_t cap, long double value) const {
  TickLabel(*this, out, cap, value, LogAxesMode >= 2, YTickDecimals, YPiLabels != 0);
}
