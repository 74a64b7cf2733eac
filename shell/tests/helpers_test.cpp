/*
 * Checks the small helpers for rounding, random numbers, number and colour text, bounded strings,
 * paths and durations, mostly against tables of worked values. The tests share no fixture, but the
 * random generator is global state, so those that draw from it seed it first. Many cases use a
 * buffer just large enough or one byte too small, because text helpers must cut or refuse instead
 * of writing past the capacity they are given.
 */
#include "shell/helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "shell/constants.h"

TEST(RoundToInt, HalvesGoTowardZeroAndLargeValuesClamp) {
  struct Case {
    long double in;
    int32_t out;
  } cases[] = {{2.5L, 2},   {2.51L, 3},          {-2.5L, -2},         {-2.51L, -3}, {3e9L, 2147483647},
               {-3e9L, -2147483647}, {0.5L, 0}, {0.49L, 0}, {1.5L, 1}, {2147483647.0L, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << static_cast<double>(c.in);
}

TEST(RandomBetween, StaysInsideTheOpenInterval) {
  SeedRandom(7);
  // Both start outside the interval, on the wrong side, so the first draw replaces them.
  long double lo = 2, hi = -1;
  for (int i = 0; i < 200000; ++i) {
    long double r = RandomBetween(0, 1);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  // The bound is stricter than an open interval needs: results keep at least 5e-7 away from both
  // ends, so a caller may divide by r or 1 - r.
  EXPECT_GE(lo, 5e-7L);
  EXPECT_LE(hi, 1 - 5e-7L);
  EXPECT_GT(lo, 0);
  EXPECT_LT(hi, 1);
}

TEST(QueueRandomValues, ListedValuesComeFirstThenTheGeneratorGoesOn) {
  SeedRandom(7);
  // Records what the seed yields, to show later that queued values do not use up generator steps:
  // after three queued values the next number is still a.
  const int a = NextRandom(), b = NextRandom();
  SeedRandom(7);
  QueueRandomValues({5, 0, 12});
  EXPECT_EQ(RandomBelow(9), 5);
  EXPECT_EQ(NextRandom(), 0);
  EXPECT_EQ(RandomBelow(4), 0);  // 12 % 4
  EXPECT_EQ(NextRandom(), a);
  QueueRandomValues({3});
  // A new list replaces the old one, even when it is empty. The 3 is gone and the generator
  // continues with b.
  QueueRandomValues({});  // dropped before use
  EXPECT_EQ(NextRandom(), b);
}

TEST(FormatSmallNumber, Table) {
  // 0.05 stays in fixed notation and 0.0001 switches to an exponent written without padding, E-4.
  // Zero stays fixed, and so does a value as tiny as half of ExpMinus5000, which keeps its minus
  // sign.
  struct Case {
    long double v;
    const char* out;
  } cases[] = {{0.05L, "0.05000"},        {0.0001L, "1.00000E-4"},  {0.000123L, "1.23000E-4"},
               {123.456L, "123.45600"},   {0.0L, "0.00000"},         {-ExpMinus5000 / 2, "-0.00000"},
               {-0.05L, "-0.05000"}};
  for (const Case& c : cases) {
    char out[64];
    FormatSmallNumber(c.v, out, sizeof out, 5);
    EXPECT_STREQ(out, c.out) << static_cast<double>(c.v);
  }
}

TEST(FormatScientific, StarReplacesTheLetterOnly) {
  char out[64];
  FormatScientific(150.0L, 5, true, out, sizeof out);
  EXPECT_STREQ(out, "1.50000*10^+02");
  FormatScientific(150.0L, 5, false, out, sizeof out);
  EXPECT_STREQ(out, "1.50000E+02");
}

TEST(PadLeft, PadsOrCuts) {
  char a[8] = "123", b[8] = "7";
  PadLeft(2, a, sizeof a, '0');
  PadLeft(2, b, sizeof b, '0');
  // A text longer than the width loses characters on the right: "123" at width 2 becomes "12".
  EXPECT_STREQ(a, "12");
  EXPECT_STREQ(b, "07");
  char c[4] = "1";
  PadLeft(10, c, sizeof c, '*');  // cut to what the buffer holds
  EXPECT_STREQ(c, "**1");
}

TEST(Colours, HexAndLuminance) {
  // Exactly enough: '#', six digits and the terminator.
  char out[8];
  ColorToHex(Rgb(5, 0, 255), out, sizeof out);
  EXPECT_STREQ(out, "#0500ff");
  ColorToHex(Rgb(255, 128, 0), out, sizeof out);
  EXPECT_STREQ(out, "#ff8000");
  // Equal channels must give their own value back, so the three weights have to add up to 1.
  EXPECT_NEAR(static_cast<double>(ColorLuminance(Rgb(100, 100, 100))), 100.0, 1e-12);
  EXPECT_EQ(ColorInverse(Rgb(0, 10, 255)), Rgb(255, 245, 0));
}

TEST(DitherTest, EveryLevelOnceInTheTable) {
  int white = 0;
  // If the 8 by 8 table holds 64 different thresholds, the number of white cells equals the level:
  // 32 of 64 here.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) white += DitherTest(32, x, y) == 0xFFFFFF;
  EXPECT_EQ(white, 32);
}

TEST(Gcd, Euclid) {
  EXPECT_EQ(Gcd(12, 18), 6);
  EXPECT_EQ(Gcd(7, 0), 7);
  EXPECT_EQ(Gcd(0, 5), 5);
}

TEST(BoundedText, CutsAtCharacterBoundaries) {
  char out[6] = "";
  // "abç" takes 4 bytes and the terminator a fifth. The sixth byte could hold just half of "ã", so
  // it stays unused.
  StrCatMany(out, sizeof out, "ab", "çã");  // 2 + 2 + 2 bytes: the last letter does not fit whole
  EXPECT_STREQ(out, "abç");
  char dst[5] = "";
  CopyBounded(dst, "abcdefgh");
  EXPECT_STREQ(dst, "abcd");
}

TEST(FileNames, PiecesOfAPath) {
  char out[64];
  FileNameOfPath(out, sizeof out, "/home/usuario/dados.x/a.kv2", false);
  EXPECT_STREQ(out, "a.kv2");
  FileNameOfPath(out, sizeof out, "/home/usuario/dados.x/a.kv2", true);
  EXPECT_STREQ(out, "a");
  char ext[8];
  EXPECT_TRUE(ExtensionOf("/home/usuario/dados.x/a.kv2", ext, sizeof ext));
  EXPECT_STREQ(ext, "KV2");
  // The dot in the directory name does not count as the start of an extension.
  EXPECT_FALSE(ExtensionOf("/home/usuario/dados.x/a", ext, sizeof ext));
  // The buffer would hold "KV22", so the refusal comes from the length of the extension, not from
  // the space.
  EXPECT_FALSE(ExtensionOf("a.kv22", ext, sizeof ext));
  ReplaceExtension(out, sizeof out, "/home/usuario/my.docs/curva", ".bmp");
  // A path without an extension is copied as it is; the new one is not appended.
  EXPECT_STREQ(out, "/home/usuario/my.docs/curva");
  ReplaceExtension(out, sizeof out, "/tmp/curva.kv2", ".bmp");
  EXPECT_STREQ(out, "/tmp/curva.bmp");
}

TEST(DurationText, Examples) {
  char out[32];
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. With the last argument true the hours are
  // folded into the minutes, 62 * 60 + 5.
  DurationText(3725, out, sizeof out, false);
  EXPECT_STREQ(out, "01:02:05");
  DurationText(65, out, sizeof out, false);
  EXPECT_STREQ(out, "01:05");
  DurationText(3725, out, sizeof out, true);
  EXPECT_STREQ(out, "62:05");
}

TEST(SplitCommaList, FieldsAndTheListUntouched) {
  const char list[] = "1,22,333,";
  char a[8], b[8], c[8], d[8];
  char* out[] = {a, b, c, d};
  SplitCommaList(list, 4, out, 8);
  EXPECT_STREQ(a, "1");
  EXPECT_STREQ(b, "22");
  EXPECT_STREQ(c, "333");
  // The comma at the end opens a fourth, empty field.
  EXPECT_STREQ(d, "");
  EXPECT_STREQ(list, "1,22,333,");
}

TEST(Constants, ComputedFromDoublePi) {
  // Exact equality is intended: the constant is the double result widened, not a more precise long
  // double value.
  EXPECT_EQ(Exp42, static_cast<long double>(std::exp(42.0)));
  EXPECT_NEAR(static_cast<double>(Exp42), 1.739274941520501e18, 1e4);
  EXPECT_EQ(DegreesPerRadian, 180.0L * static_cast<long double>(0.3183098861837907));
  // This lies far beyond the range of a double, so the comparison has to stay in long double.
  EXPECT_GT(ExpPlus5000, 1e2171L);
  EXPECT_NEAR(static_cast<double>(GoldenRatio), 1.618033988749895, 1e-15);
}

TEST(ReplaceMinusSigns, InUtf8WithinTheBufferOrNotAtAll) {
  struct Case {
    const char* in;
    size_t cap;
    int code;
    const char* out;
    // False means refused and unchanged. A text without a minus sign still gives true, as "12"
    // shows.
    bool replaced;
  } cases[] = {
      {"-1.0", 16, 150, "\xE2\x80\x93"
                        "1.0",
       true},                                                    // the en dash, three bytes
      {"-1.0", 7, 150, "\xE2\x80\x93"
                       "1.0",
       true},                                                    // exactly room for it
      {"-1.0", 6, 150, "-1.0", false},                           // one byte short: kept
      {"-1.0", 5, 150, "-1.0", false},
      {"a-b-", 9, 176, "a\xC2\xB0" "b\xC2\xB0", true},           // two bytes each
      {"1-2", 4, '_', "1_2", true},                              // a one-byte sign needs no room
      {"12", 3, 150, "12", true},
  };
  for (const Case& c : cases) {
    // The buffer exactly as large as its capacity, so that a write past it
    // is caught.
    std::unique_ptr<char[]> buf(new char[c.cap]);
    // The longer sign must fit with the terminator: "-1.0" grows from 4 bytes to 6 and so needs a
    // capacity of 7. With 6 the text stays whole instead of being cut.
    std::memcpy(buf.get(), c.in, std::strlen(c.in) + 1);
    EXPECT_EQ(ReplaceMinusSigns(buf.get(), c.cap, c.code), c.replaced) << c.in << " in " << c.cap;
    EXPECT_STREQ(buf.get(), c.out) << c.in << " in " << c.cap;
  }
  char unterminated[3] = {'-', '-', '-'};
  // Without a terminator inside the capacity the text has no known end, so the call must refuse
  // and leave the bytes alone.
  EXPECT_FALSE(ReplaceMinusSigns(unterminated, sizeof unterminated, 150));
  EXPECT_EQ(std::memcmp(unterminated, "---", 3), 0);
}
