// The shade list: its 37-byte records, the block of the plot documents,
// the version rule of old documents and damaged blocks.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "interp/number_lists.h"
#include "services/tests/shade_region_fixture.h"

namespace {

using ShadeListTest = ShadeRegionTest;

ShadeRecord* NewShade(uint16_t first, uint16_t second, int16_t packed, long double left, long double right,
                      uint16_t color) {
  ShadeRecord* s = new ShadeRecord;
  s->firstItem = first;
  s->secondBound = second;
  s->packedLetters = packed;
  // The record counts as restricted when left lies below right; equal ends such as 0 and 0 give an
  // unrestricted shade.
  s->restricted = left < right ? 1 : 0;
  s->leftEnd = left;
  s->rightEnd = right;
  s->color = color;
  return s;
}

// A record of the block with both ends 0.
void PutShade(std::vector<uint8_t>& b, unsigned first, unsigned second, unsigned packed) {
  // Offsets in the record: first item 0, second bound 2, packed word 4, restricted flag 6, the two
  // 10-byte ends 7 and 17, colour 27, then 8 zero bytes from 29, together 37.
  PutU16(b, first);
  PutU16(b, second);
  PutU16(b, packed);
  b.push_back(0);
  b.insert(b.end(), 20, 0);
  PutU16(b, 7);
  b.insert(b.end(), 8, 0);
}

TEST_F(ShadeListTest, ThreeShadesRoundTripAsTheSameBytesInTheSameOrder) {
  AddItems({ItemKind::Explicit, ItemKind::Explicit, ItemKind::Explicit});
  // Pushed oldest first, so the list reads c, b, a.
  PushShade(*win, NewShade(0, kShadeAbove, 1 + 9 * 3 + 225 * 5, -1.5L, 2.25L, 12));
  PushShade(*win, NewShade(1, 2, 4, 0, 0, 60));
  // These ends exceed the range of a double, so they come back unchanged just when the full 80-bit
  // value is stored.
  PushShade(*win, NewShade(2, kShadeBelow, -1, 1e-4000L, 3e4000L, 0));
  NewDocFile();
  ASSERT_TRUE(WriteShadeList(*win));
  const std::vector<uint8_t> bytes = Written();
  ASSERT_EQ(bytes.size(), 2 + 3 * kShadeRecordBytes);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 0);
  // The head record, field by field.
  const uint8_t* head = bytes.data() + 2;
  // The shade pushed last heads the list and is written first: item 2, the bound kShadeBelow as FE
  // FF, the word -1 as FF FF and the restricted flag.
  const uint8_t expectedStart[] = {2, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1};
  EXPECT_EQ(std::memcmp(head, expectedStart, sizeof expectedStart), 0);
  // The middle record's bounds, letters and colour.
  const uint8_t* middle = head + kShadeRecordBytes;
  EXPECT_EQ(middle[0], 1);
  EXPECT_EQ(middle[2], 2);
  EXPECT_EQ(middle[4], 4);
  EXPECT_EQ(middle[6], 0);
  EXPECT_EQ(middle[27], 60);
  EXPECT_EQ(middle[28], 0);
  // The last record: its ends as 80-bit reals (1.5 is 0xC0000000 00000000
  // with exponent 0x3FFF, negative).
  const uint8_t* last = middle + kShadeRecordBytes;
  // The lowest byte comes first, so the top mantissa byte C0 is the eighth, and 0x3FFF with the
  // sign bit set, 0xBFFF, follows as FF BF.
  const uint8_t minusOneAndAHalf[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF};
  EXPECT_EQ(std::memcmp(last + 7, minusOneAndAHalf, 10), 0);
  EXPECT_EQ(last[6], 1);
  EXPECT_EQ(last[27], 12);
  for (const uint8_t* r : {head, middle, last}) {
    for (size_t i = 29; i < kShadeRecordBytes; ++i) EXPECT_EQ(r[i], 0) << i;
  }

  ShadeRecord* before = win->Shades;
  win->Shades = nullptr;
  ASSERT_EQ(ReadShadeList(*win, 55), 0);
  EXPECT_EQ(win->DocumentDamaged, 0);
  // The loop below walks both lists in step and relies on their equal length.
  ASSERT_EQ(CountShades(win->Shades), 3);
  const ShadeRecord* a = win->Shades;
  for (const ShadeRecord* b = before; b; b = b->next, a = a->next) {
    EXPECT_EQ(a->firstItem, b->firstItem);
    EXPECT_EQ(a->secondBound, b->secondBound);
    EXPECT_EQ(a->packedLetters, b->packedLetters);
    EXPECT_EQ(a->restricted, b->restricted);
    EXPECT_EQ(a->leftEnd, b->leftEnd);
    EXPECT_EQ(a->rightEnd, b->rightEnd);
    EXPECT_EQ(a->color, b->color);
  }
  FreeShadeList(before);
  EXPECT_EQ(before, nullptr);

  NewDocFile();
  ASSERT_TRUE(WriteShadeList(*win));
  EXPECT_EQ(Written(), bytes);
}

// Up to version 8 the reader keeps the remainder of the word by 9, and from 9 on the whole word:
// 31 = 4 + 9 * 3 is read as 4 in version 8. The remainder keeps the sign, so -31 gives -4.
TEST_F(ShadeListTest, OldDocumentsKeepOnlyTheDotPattern) {
  struct Case {
    int version;
    int16_t stored;
    int16_t read;
    int pattern, left, right;
  } cases[] = {
      {8, 31, 4, 4, 0, 0},
      {8, 1 + 9 * 3 + 225 * 5, 1, 1, 0, 0},
      {0, 17, 8, 8, 0, 0},
      {8, -31, -4, 0, 0, 0},  // damaged: no pattern, no letters
      {9, 31, 31, 4, 3, 0},
      {55, 1 + 9 * 3 + 225 * 5, 1 + 9 * 3 + 225 * 5, 1, 3, 5},
      {55, -1, -1, 0, 0, 0},
      {55, 8, 8, 8, 0, 0},
  };
  AddItems({ItemKind::Explicit});
  for (const Case& c : cases) {
    std::vector<uint8_t> block;
    PutU16(block, 1);
    PutShade(block, 0, kShadeAbove, static_cast<uint16_t>(c.stored));
    ReadFrom(block);
    ASSERT_EQ(ReadShadeList(*win, c.version), 0) << c.version << " " << c.stored;
    ASSERT_NE(win->Shades, nullptr);
    EXPECT_EQ(win->Shades->packedLetters, c.read) << c.version << " " << c.stored;
    ShadeLetters letters;
    // The word holds pattern + 9 * first + 225 * second: 1153 leaves 1 by 9, the quotient 128
    // leaves 3 by 25, and 5 remains. The negative words of the cases unpack to zeros.
    UnpackShadeLetters(&letters, win->Shades);
    EXPECT_EQ(letters.pattern, c.pattern) << c.version << " " << c.stored;
    EXPECT_EQ(letters.first, c.left) << c.version << " " << c.stored;
    EXPECT_EQ(letters.second, c.right) << c.version << " " << c.stored;
  }
}

// Taken as a signed 16-bit number such a count is negative, 40000 being -25536, so no record is
// read. This does not count as damage: the read succeeds, empties the list and stops after the two
// count bytes.
TEST_F(ShadeListTest, ACountFrom32768OnReadsNoShades) {
  AddItems({ItemKind::Explicit});
  for (unsigned count : {32768u, 40000u, 65535u}) {
    PushShade(*win, NewShade(0, kShadeAbove, 0, 0, 0, 1));
    std::vector<uint8_t> block;
    PutU16(block, count);
    PutShade(block, 0, kShadeAbove, 0);
    ReadFrom(block);
    EXPECT_EQ(ReadShadeList(*win, 55), 0) << count;
    EXPECT_EQ(win->Shades, nullptr) << count;
    EXPECT_EQ(win->DocumentDamaged, 0);
    EXPECT_EQ(std::ftell(win->DocFile), 2) << count;
  }
}

TEST_F(ShadeListTest, TheWriterStoresNoMoreShadesThanTheReaderTakes) {
  AddItems({ItemKind::Explicit});
  // This is one more than the limit. The shades are alike, so the test does not tell which one is
  // left out.
  for (int i = 0; i < kMaxStoredShades + 1; ++i) PushShade(*win, NewShade(0, kShadeAbove, 0, 0, 0, 1));
  NewDocFile();
  ASSERT_TRUE(WriteShadeList(*win));
  EXPECT_EQ(Written().size(), 2 + kMaxStoredShades * kShadeRecordBytes);
  ASSERT_EQ(ReadShadeList(*win, 55), 0);
  EXPECT_EQ(CountShades(win->Shades), kMaxStoredShades);
}

TEST_F(ShadeListTest, DamagedBlocksAreRefusedAndTheListStays) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
  };
  // The count is given apart from the records so that the two can disagree; cut takes bytes off
  // the end.
  auto records = [](unsigned count, std::initializer_list<std::array<unsigned, 2>> bounds, size_t cut = 0) {
    std::vector<uint8_t> b;
    PutU16(b, count);
    for (auto [first, second] : bounds) PutShade(b, first, second, 0);
    b.erase(b.end() - static_cast<long>(cut), b.end());
    return b;
  };
  // With two items, index 2 is the first one out of range. kShadeAbove is accepted as a second
  // bound but not as a first item. A count of 32767 is still positive as a signed number, so it is
  // refused and not read as an empty list.
  const Case cases[] = {
      {"no count", {}},
      {"half a count", {1}},
      {"two announced, one there", records(2, {{0, 1}})},
      {"the last record cut short", records(2, {{0, 1}, {1, 0}}, 1)},
      {"32767 announced", records(32767, {{0, 1}})},
      {"first item past the last", records(2, {{0, 1}, {2, 1}})},
      {"first item above or below", records(1, {{kShadeAbove, 1}})},
      {"second item past the last", records(1, {{0, 2}})},
      {"second bound to the axis", records(1, {{0, kShadeToAxis}})},
  };
  AddItems({ItemKind::Explicit, ItemKind::Explicit});
  ShadeRecord* kept = NewShade(1, 0, 3, 0, 0, 5);
  PushShade(*win, kept);
  for (const Case& c : cases) {
    win->DocumentDamaged = 0;
    ReadFrom(c.block);
    EXPECT_EQ(ReadShadeList(*win, 55), 6) << c.name;
    EXPECT_EQ(win->DocumentDamaged, 1) << c.name;
    EXPECT_EQ(win->Shades, kept) << c.name;
    // No record read before the damage may be linked behind the old one.
    EXPECT_EQ(kept->next, nullptr) << c.name;
  }
  // The same blocks are sound once the window holds the items they name.
  AddItems({ItemKind::Explicit});
  win->DocumentDamaged = 0;
  ReadFrom(records(2, {{0, 1}, {2, kShadeBelow}}));
  EXPECT_EQ(ReadShadeList(*win, 55), 0);
  EXPECT_EQ(CountShades(win->Shades), 2);
  // The file order is the list order, so the second record is the one after the head.
  EXPECT_EQ(win->Shades->next->firstItem, 2);
}

}  // namespace
