// Tick number texts: decimals, powers of ten, fractions of pi, the unit
// character and the pi sign of each output.
#include <cstring>
#include <string>

#include "graph/tests/graph_window_fixture.h"
#include "graph/tick_label_texts.h"

namespace {

// The literal has more digits than a long double keeps, so the constant is as close to pi as the
// type allows. Multiples such as 3 * kPi / 4 are still rounded, and the label code has to find
// their fraction despite that.
constexpr long double kPi = 3.141592653589793238462643383279502884L;
const std::string kDegree = "\xC2\xB0";  // code 176 in UTF-8

using TickLabelTextTest = GraphWindowTest;

// Exponents from -3 to 3 are written out as plain numbers and look the same in both styles; from 4
// and from -4 outwards the last argument picks between "10E4" and "10^4".
TEST(PowerOfTenLabel, FixedTextsNearOneElseAnExponent) {
  struct Case {
    int32_t exponent;
    const char* plain;
    const char* caret;
  };
  // The last case is one above the lowest int32_t, so its magnitude still fits in 32 bits.
  for (Case c : {Case{5, "10E5", "10^5"}, Case{-4, "10E-4", "10^-4"}, Case{4, "10E4", "10^4"},
                 Case{-3, "0.001", "0.001"}, Case{-1, "0.1", "0.1"}, Case{0, "1", "1"}, Case{3, "1000", "1000"},
                 Case{-2147483647, "10E-2147483647", "10^-2147483647"}}) {
    char out[TDvkWing::LabelTextMax];
    TDvkWing::PowerOfTenLabel(c.exponent, out, sizeof out, false);
    EXPECT_STREQ(out, c.plain) << c.exponent;
    TDvkWing::PowerOfTenLabel(c.exponent, out, sizeof out, true);
    EXPECT_STREQ(out, c.caret) << c.exponent;
  }
}

// The tolerance is 0.5 / limit and applies to value * q, not to value - p / q. For 1 / pi and
// limit 100 it is 0.005: q = 19 gives 6.048, which is too far from 6, though 6/19 itself differs
// from the value by just 0.0025; q = 22 gives 7.003 and is taken.
TEST(NearestFraction, FirstDenominatorWithinHalfOverTheLimit) {
  struct Case {
    long double value;
    int32_t limit;
    int32_t p, q;
  };
  for (Case c : {
           Case{1 / kPi, 100, 7, 22},     // 22 is the first denominator within 0.005
           Case{0.03L / kPi, 100, 1, 100},  // none within: the limit's own
           Case{0, 100, 0, 1},              // reduced by the gcd
           Case{-0.5L, 100, -1, 2},         // the sign on the numerator
           Case{0.75L, 100, 3, 4},
           Case{1.0L / 3, 2, 1, 2},  // stops at the limit
           Case{0.6L, 5, 3, 5},
           Case{1e12L, 100, 2147483647, 100},  // the numerator clamps
       }) {
    // q brings the limit in and takes the denominator out, so it has to be set again before each
    // call. The -99 would show a numerator that was not written.
    int32_t p = -99, q = c.limit;
    NearestFraction(c.value, &p, &q);
    EXPECT_EQ(p, c.p) << static_cast<double>(c.value);
    EXPECT_EQ(q, c.q) << static_cast<double>(c.value);
  }
}

// One axis's settings and a value, the text of the x and of the y label.
struct LabelCase {
  const char* name;
  // From 10 upwards the tens ask for the unit mark and the last digit gives the decimals: 12 means
  // two decimals and a unit. Negative values count as 0.
  int16_t decimals;
  bool pi;
  bool log;
  // On a logarithmic axis this is the exponent, so 2 is labelled "100", and 2.4 is rounded to the
  // same label.
  long double value;
  // Empty stands for a long fixed-point text; the test then checks its length and that it has no
  // exponent instead of spelling it out.
  std::string text;
};

TEST_F(TickLabelTextTest, LabelsOnTheScreen) {
  GraphTestWin& w = Make(100, 100);
  const LabelCase cases[] = {
      {"d 1", 1, false, false, 2.5L, "2.5"},
      {"d 1 negative", 1, false, false, -1, "-1.0"},
      {"d 2", 2, false, false, 1, "1.00"},
      {"d 0 half toward zero", 0, false, false, 2.5L, "2"},
      {"d 0 negative", 0, false, false, -1, "-1"},
      {"d 0 beyond 32 bits", 0, false, false, 3e9L, "3000000000"},
      {"d 0 beyond 32 bits negative", 0, false, false, -3e9L, "-3000000000"},
      {"d 0 just beyond", 0, false, false, 2147483647.75L, "2147483648"},
      {"d 12 with unit", 12, false, false, 2.5L, "2.50" + kDegree},
      {"d negative counts as 0", -3, false, false, 2.5L, "2"},
      {"d above 19: last digit, unit", 25, false, false, 2.5L, "2.50000" + kDegree},
      {"pi half", 1, true, false, kPi / 2, "p/2"},
      {"pi minus one", 1, true, false, -kPi, "-p"},
      {"pi three quarters", 1, true, false, 3 * kPi / 4, "3p/4"},
      {"pi two", 1, true, false, 2 * kPi, "2p"},
      {"pi zero", 1, true, false, 0, "0p"},
      {"pi of one", 1, true, false, 1, "7p/22"},
      {"pi with unit", 11, true, false, kPi / 2, "p/2" + kDegree},
      {"log 2", 1, false, true, 2, "100"},
      {"log -5", 1, false, true, -5, "10E-5"},
      {"log ignores decimals, pi, unit", 12, true, true, 2.4L, "100"},
      {"d 9, 51 bytes", 9, false, false, 2e40L, ""},
      {"d 9, 49 bytes and one minus", 9, false, false, -2e37L, ""},
      {"d 9, 50 bytes and one minus", 9, false, false, -2e38L, "-2.000000000E+38"},
      {"d 9, 52 bytes", 9, false, false, 2e41L, "2.000000000E+41"},
      {"d 19, 51 bytes and the unit", 19, false, false, 2e40L, "2.000000000E+40" + kDegree},
      {"d 0, 61 digits", 0, false, false, 2e60L, "2E+60"},
  };
  for (const LabelCase& c : cases) {
    w.XTickDecimals = w.YTickDecimals = c.decimals;
    w.XPiLabels = w.YPiLabels = c.pi;
    char x[TDvkWing::LabelTextMax], y[TDvkWing::LabelTextMax];
    // Bit 1 makes the x axis logarithmic and bit 2 the y axis, so the mode changes between the two
    // calls to give both axes the same case.
    w.LogAxesMode = c.log ? 1 : 0;
    w.XTickLabel(x, sizeof x, c.value);
    w.LogAxesMode = c.log ? 2 : 0;
    w.YTickLabel(y, sizeof y, c.value);
    if (c.text.empty()) {  // the fixed form, every byte of it
      EXPECT_EQ(std::strchr(x, 'E'), nullptr) << c.name << ": " << x;
      // 2e40 has 41 digits, a point and 9 decimals, 51 bytes, and stays fixed. -2e37 has 38
      // digits, a point, 9 decimals and a minus, 49 bytes. One more digit in either case switches
      // to the exponent form.
      EXPECT_EQ(std::strlen(x), c.decimals == 9 && c.value > 0 ? 51u : 49u) << c.name;
    } else {
      EXPECT_EQ(x, c.text) << c.name;
    }
    EXPECT_STREQ(y, x) << c.name;
  }
}

TEST_F(TickLabelTextTest, EachAxisReadsItsOwnSettings) {
  GraphTestWin& w = Make(100, 100);
  w.XTickDecimals = 2;
  w.YTickDecimals = 10;
  w.XPiLabels = 0;
  w.YPiLabels = 1;
  char out[TDvkWing::LabelTextMax];
  struct Case {
    int32_t mode;
    const char* x;
    std::string y;
  };
  // Mode 1 turns just the x label into a power of ten, mode 2 just the y label, mode 3 both. The y
  // decimals of 10 ask for the unit mark, which follows the fraction of pi but not the power of
  // ten.
  for (const Case& c : {Case{0, "2.00", "2p/3" + kDegree}, Case{1, "100", "2p/3" + kDegree},
                        Case{2, "2.00", "100"}, Case{3, "100", "100"}}) {
    w.LogAxesMode = c.mode;
    w.XTickLabel(out, sizeof out, 2);
    EXPECT_STREQ(out, c.x) << c.mode;
    w.YTickLabel(out, sizeof out, c.mode >= 2 ? 2 : 2 * kPi / 3);
    EXPECT_EQ(out, c.y) << c.mode;
  }
}

TEST_F(TickLabelTextTest, ThePiSignOfEachOutput) {
  GraphTestWin& w = Make(100, 100);
  w.XPiLabels = 1;
  struct Case {
    const char* output;
    uint8_t OutputMode::*flag;
    const char* text;
  };
  for (Case c : {Case{"PicTeX", &OutputMode::TeXMode, "3\\pi/4"}, Case{"SVG", &OutputMode::SvgMode, "3\u03C0/4"},
                 Case{"EPS", &OutputMode::EpsMode, "3p/4"}, Case{"screen", nullptr, "3p/4"}}) {
    // One flag is set at a time and cleared after its case, so the next output starts from the
    // screen's state. A null flag tests the screen itself.
    if (c.flag) w.*c.flag = 1;
    char out[TDvkWing::LabelTextMax];
    w.XTickLabel(out, sizeof out, 3 * kPi / 4);
    EXPECT_STREQ(out, c.text) << c.output;
    if (c.flag) w.*c.flag = 0;
  }
  // The screen's pi character is a code-page code, written in UTF-8.
  w.PiChar = 227;
  char out[TDvkWing::LabelTextMax];
  // Code 227 is U+00E3, the two bytes C3 A3. A numerator of -1 is written as a bare minus before
  // the sign.
  w.XTickLabel(out, sizeof out, -kPi / 2);
  EXPECT_STREQ(out, "-\xC3\xA3/2");
}

TEST_F(TickLabelTextTest, ShortBuffersAreCutAtACharacter) {
  GraphTestWin& w = Make(100, 100);
  w.XTickDecimals = 12;
  char out[5];
  w.XTickLabel(out, sizeof out, 2.5L);  // "2.50" and a two-byte unit do not fit
  EXPECT_STREQ(out, "2.50");
  // Three bytes hold "-3" and the terminator, so the pi sign is dropped; one byte holds the
  // terminator alone, which leaves the denominator empty.
  char num[3], den[1];
  w.PiMultipleLabel(num, sizeof num, den, sizeof den, -3 * kPi / 4, 100, 112);
  EXPECT_STREQ(num, "-3");
  EXPECT_STREQ(den, "");
}

}  // namespace
