/*
 * Runs the number-list parser, its character classifier and some small record, list, string and
 * random-number helpers on fixed inputs, damaged, empty and null ones among them. Parsing mostly
 * goes through one wrapper that guards the end of the output array. The random-point test reseeds
 * the generator, because its expected values come from the same sequence of draws.
 */
#include "interp/number_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/helpers.h"

namespace {

// The array has one element beyond the capacity, so storing one number too many changes the marker
// instead of memory outside the array.
std::vector<long double> Parse(const char* text) {
  long double out[kNumberListCapacity + 1];
  out[kNumberListCapacity] = 12345;  // must stay untouched
  const int n = ParseNumberList(text, out);
  EXPECT_EQ(out[kNumberListCapacity], 12345.0L);
  return std::vector<long double>(out, out + n);
}

// A run of digits, minus signs and points is taken or dropped as a whole: 1-2 gives nothing, while
// the space in 1 -2 makes two numbers. A dropped run does not end the scan, so --3 4 still gives
// 4.
TEST(ParseNumberList, RunsSeparatorsAndInvalidRuns) {
  struct Case {
    const char* text;
    std::vector<long double> numbers;
  } cases[] = {
      {"1, -2.5; 3", {1, -2.5L, 3}},
      {"1-2", {}},
      {"1.2.3", {}},
      {"1 -2", {1, -2}},
      {"-", {0}},
      {".", {0}},
      {"x=7 y=-0.25", {7, -0.25L}},
      {"1e5", {1, 5}},          // a letter ends a run: no exponent
      {"0x1A", {0, 1}},         // nor a hexadecimal prefix
      {"", {}},
      {"--3 4", {4}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.numbers) << c.text;
  long double out[kNumberListCapacity];
  EXPECT_EQ(ParseNumberList(nullptr, out), 0);
}

TEST(ParseNumberList, StopsAt128Numbers) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += std::to_string(i) + " ";
  const std::vector<long double> got = Parse(text.c_str());
  ASSERT_EQ(got.size(), 128u);
  EXPECT_EQ(got[127], 127.0L);
}

TEST(NumberCharOf, TerminatorDigitsMinusAndPoint) {
  EXPECT_EQ(NumberCharOf(""), 0);
  EXPECT_EQ(NumberCharOf("7"), '7');
  EXPECT_EQ(NumberCharOf("-"), '-');
  EXPECT_EQ(NumberCharOf("."), '.');
  EXPECT_EQ(NumberCharOf(","), -1);
  EXPECT_EQ(NumberCharOf("\xC3\xA9"), -1);
}

// The word holds pattern + 9 * (first + 25 * second). 32767 leaves pattern 7 and 3640 = 15 + 25 *
// 145, so first is 15 and second, out of range, becomes 0. Negative words give 0 throughout.
TEST(UnpackShadeLetters, PackedWordAndDamagedValues) {
  struct Case {
    int16_t packed;
    int pattern, first, second;
  } cases[] = {
      {9 * (3 + 25 * 5), 0, 3, 5},
      {1 + 9 * 3 + 225 * 5, 1, 3, 5},
      {9 * (3 + 25 * 5) + 8, 8, 3, 5},
      {9 * (23 + 25 * 23) + 4, 4, 23, 23},
      {9 * (3 + 25 * 24), 0, 3, 0},
      {9 * 24 + 2, 2, 0, 0},         // 24 is no parameter letter
      {32767, 7, 15, 0},             // b = 145 is no letter
      {8, 8, 0, 0},
      {-1, 0, 0, 0},                 // a damaged record
      {-9 * 30 - 4, 0, 0, 0},
      {-32768, 0, 0, 0},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ShadeRecord shade;
    shade.packedLetters = c.packed;
    // Starting from 7 shows that each field is written even when its result is 0.
    ShadeLetters letters{7, 7, 7};
    UnpackShadeLetters(&letters, &shade);
    EXPECT_EQ(letters.pattern, c.pattern) << c.packed;
    EXPECT_EQ(letters.first, c.first) << c.packed;
    EXPECT_EQ(letters.second, c.second) << c.packed;
  }
}

TEST(SketchLists, WalkAndFree) {
  EXPECT_EQ(LastSketchNode(nullptr), nullptr);
  FreeSketchList(nullptr);
  SketchNode* head = new SketchNode;
  head->next = new SketchNode;
  head->next->next = new SketchNode;
  head->next->next->sketchCode = 2;
  EXPECT_EQ(LastSketchNode(head)->sketchCode, 2);
  FreeSketchList(head);  // the leak checker sees any node left behind

  EXPECT_EQ(LastPixelNode(nullptr), nullptr);
  PixelNode a, b;
  b.x = 5;
  a.next = &b;
  EXPECT_EQ(LastPixelNode(&a)->x, 5);
}

TEST(FreeRegionArrays, FreesBothAndMayBeRepeated) {
  RegionRecord region;
  region.itemIndices = new uint16_t[3];
  region.signs = new uint8_t[3];
  region.count = 3;
  FreeRegionArrays(&region);
  EXPECT_EQ(region.itemIndices, nullptr);
  EXPECT_EQ(region.signs, nullptr);
  EXPECT_EQ(region.count, 0);
  FreeRegionArrays(&region);
}

TEST(ClearString, EmptiesInPlace) {
  char s[8] = "abc";
  ClearString(s);
  EXPECT_STREQ(s, "");
  ClearString(nullptr);
}

TEST(RandomPointInBox, CoordinatesInOrderInsideTheBox) {
  const long double origin[3] = {1, -2, 10}, size[3] = {2, 0.5L, -4};
  long double p[3];
  SeedRandom(99);
  RandomPointInBox(origin, size, p);
  // The same seed replays the draws, so the loop checks both the formula and the order: one draw
  // per coordinate, index 0 first.
  SeedRandom(99);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p[i], RandomBetween(0, 1) * size[i] + origin[i]) << i;
  }
  for (int k = 0; k < 1000; ++k) {
    RandomPointInBox(origin, size, p);
    EXPECT_GT(p[0], 1);
    EXPECT_LT(p[0], 3);
    EXPECT_GT(p[1], -2);
    EXPECT_LT(p[1], -1.5L);
    // The third size is negative, so this side runs down from 10 to 6.
    EXPECT_LT(p[2], 10);
    EXPECT_GT(p[2], 6);
  }
}

}  // namespace
