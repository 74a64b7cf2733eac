// The region list: the operations of the regions dialog, the conversion of
// old documents' signs, the block of the plot documents and damaged blocks.
#include <gtest/gtest.h>

#include <vector>

#include "services/tests/shade_region_fixture.h"

namespace {

using RegionListTest = ShadeRegionTest;
using Entries = std::vector<std::vector<int>>;

// The entries checked below read as ten times the item index plus the sign, head of the list
// first. A new region goes to the head, so item 7 with sign 0, added last, is 70 and stands before
// item 3 with sign 1, which is 31.
TEST_F(RegionListTest, AddRegionPushesOneInequalityInTheNewRegionColour) {
  win->ColourIndexTable[11] = 42;
  AddRegion(*win, 3, 1);
  AddRegion(*win, 7, 0);
  EXPECT_EQ(AllRegions(), (Entries{{70}, {31}}));
  const RegionRecord* r = win->Regions;
  EXPECT_EQ(r->shown, 1);
  EXPECT_EQ(r->pen.color, 42);
  EXPECT_EQ(r->pen.width, 1);
  EXPECT_EQ(r->pen.style, 0);
  EXPECT_EQ(win->Modified, 1);
}

// A merge collects the entries of the selected rows, keeps an entry found twice with the same sign
// once, and sorts by item index: {90, 31} with {11} gives {11, 31, 90}. Item 3 wanted with both
// signs, as in {31} and {71, 30}, fails. A failed merge leaves the list and Modified as they were.
TEST_F(RegionListTest, IntersectionsMergeTheSelectedRowsOrRefuseAContradiction) {
  struct Case {
    const char* name;
    Entries list;  // head first
    std::vector<int> rows;
    bool result;
    std::vector<int> made;  // the new head's entries
  } cases[] = {
      {"opposite signs of one item", {{21}, {20}}, {0, 1}, false, {}},
      {"one item shared with the same sign", {{21}, {21, 50}}, {0, 1}, true, {21, 50}},
      {"increasing item index", {{90, 31}, {51}, {11}}, {0, 2}, true, {11, 31, 90}},
      {"unselected rows play no part", {{20}, {21}, {51}}, {1, 2}, true, {21, 51}},
      {"a contradiction inside the later row", {{31}, {71, 30}}, {0, 1}, false, {}},
      {"no row", {{21}}, {}, false, {}},
      {"rows past the end only", {{21}}, {4}, false, {}},
  };
  for (const Case& c : cases) {
    FreeRegionList(win->Regions);
    // Each push goes to the head, so the records are built from the last to the first to make row
    // 0 the first one written in the case.
    for (auto it = c.list.rbegin(); it != c.list.rend(); ++it) {
      RegionRecord* r = new RegionRecord;
      ASSERT_TRUE(InitRegionRecord(r, static_cast<int16_t>(it->size())));
      for (size_t k = 0; k < it->size(); ++k) {
        r->itemIndices[k] = static_cast<uint16_t>((*it)[k] / 10);
        r->signs[k] = static_cast<uint8_t>((*it)[k] % 10);
      }
      r->next = win->Regions;
      win->Regions = r;
    }
    win->Modified = 0;
    win->ColourIndexTable[11] = 9;
    EXPECT_EQ(IntersectRegions(*win, c.rows.data(), static_cast<int>(c.rows.size())), c.result) << c.name;
    Entries expected = c.list;
    // The source regions stay in the list, and the merged one is put in front of them.
    if (c.result) expected.insert(expected.begin(), c.made);
    EXPECT_EQ(AllRegions(), expected) << c.name;
    EXPECT_EQ(win->Modified, c.result ? 1 : 0) << c.name;
    if (c.result) {
      EXPECT_EQ(win->Regions->pen.color, 9);
      EXPECT_EQ(win->Regions->pen.width, 1);
      EXPECT_EQ(win->Regions->shown, 1);
    }
  }
}

// Entries are bounded by the room of the inventory, LastAllowedIndex + 1 places, so the highest
// index that passes is one less than that.
TEST_F(RegionListTest, AnIntersectionEntryOutsideTheInventoryFailsTheMerge) {
  const int capacity = win->Inv->LastAllowedIndex + 1;
  ASSERT_GT(capacity, 2);
  struct Case {
    const char* name;
    int index;  // of the second region's entry; the first is item 0
    bool result;
  } cases[] = {
      {"the last index of the inventory", capacity - 1, true},
      {"the capacity itself", capacity, false},
      {"far past it", 65535, false},
  };
  for (const Case& c : cases) {
    FreeRegionList(win->Regions);
    PushRegion({{0, 1}});
    PushRegion({{static_cast<uint16_t>(c.index), 0}});
    win->Modified = 0;
    const int rows[] = {0, 1};
    EXPECT_EQ(IntersectRegions(*win, rows, 2), c.result) << c.name;
    EXPECT_EQ(CountRegions(win->Regions), c.result ? 3 : 2) << c.name;
    EXPECT_EQ(win->Modified, c.result ? 1 : 0) << c.name;
    // The region pushed last is row 0, yet item 0 with sign 1 comes first in the result, since
    // entries are ordered by index.
    if (c.result) EXPECT_EQ(RegionEntries(0), (std::vector<int>{1, c.index * 10})) << c.name;
  }
}

// Row numbers count the list as it was before the call. Were rows {0, 2} of items 0 to 3 removed
// in rising order, item 3 would have moved up to row 2 and gone in place of item 2; from the
// highest down, items 1 and 3 remain.
TEST_F(RegionListTest, DeletionsWorkFromTheHighestRowDown) {
  struct Case {
    std::vector<int> rows;
    std::vector<int> left;  // the first item of each remaining region
    // Set when rows are passed, even if none of them exists: row 4 of four regions removes nothing
    // and still marks the document.
    bool modified;
  } cases[] = {
      {{0, 2}, {1, 3}, true},
      {{1, 2, 3}, {0}, true},
      {{0, 1, 2, 3}, {}, true},
      {{3, 9}, {0, 1, 2}, true},
      {{-1, 0}, {1, 2, 3}, true},
      {{4}, {0, 1, 2, 3}, true},
      {{}, {0, 1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    FreeRegionList(win->Regions);
    // Pushed from item 3 down to 0, so that a row number equals its item index.
    for (uint16_t item : {3, 2, 1, 0}) AddRegion(*win, item, 1);
    win->Modified = 0;
    DeleteRegions(*win, c.rows.data(), static_cast<int>(c.rows.size()));
    std::vector<int> left;
    for (const RegionRecord* r = win->Regions; r; r = r->next) left.push_back(r->itemIndices[0]);
    EXPECT_EQ(left, c.left) << c.rows.size();
    EXPECT_EQ(win->Modified, c.modified ? 1 : 0);
  }
}

TEST_F(RegionListTest, TogglingInvertsTheShownFlagOfTheRows) {
  for (uint16_t item : {2, 1, 0}) AddRegion(*win, item, 1);
  win->Modified = 0;
  // Row 5 lies past the end of the three and is skipped; rows 0 and 2 go from the 1 that AddRegion
  // sets to 0.
  const int rows[] = {0, 2, 5};
  ToggleRegionsShown(*win, rows, 3);
  std::vector<int> shown;
  for (const RegionRecord* r = win->Regions; r; r = r->next) shown.push_back(r->shown);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(win->Modified, 1);
  win->Modified = 0;
  ToggleRegionsShown(*win, rows, 0);
  EXPECT_EQ(win->Modified, 0);
}

// An old sign of 1 on an implicit item becomes a region with sign 1, and -1 one with sign 0, so
// items 1 and 3 give 11 and 30. They are pushed in item order, which puts 30 at the head. The
// combined region takes its entries in list order, 30 before 11, unlike a merge made by
// IntersectRegions.
TEST_F(RegionListTest, OldSignsBecomeRegionsAndTheirIntersection) {
  struct Case {
    // For 0 and -2 the combined region is shown and the single ones are hidden; for 1 no combined
    // region is made and the single ones are shown.
    int16_t oldCentroidWord;
    Entries regions;
    std::vector<int> shown;
  } cases[] = {
      {0, {{30, 11}, {30}, {11}}, {1, 0, 0}},
      {-2, {{30, 11}, {30}, {11}}, {1, 0, 0}},
      {1, {{30}, {11}}, {1, 1}},
  };
  for (const Case& c : cases) {
    FreeRegionList(win->Regions);
    for (int i = 0; i <= win->Inv->LastUsedIndex; ++i) FreePlotItem(&win->Inv->Items[i]);
    win->Inv->LastUsedIndex = -1;
    AddItems({ItemKind::Implicit, ItemKind::Implicit, ItemKind::Explicit, ItemKind::Implicit, ItemKind::Implicit});
    PlotItem* items = win->Inv->Items;
    items[1].opt24 = 1;
    items[1].opt26 = 14;
    items[2].opt24 = 5;  // no implicit curve
    items[3].opt24 = -1;
    items[3].opt26 = 17;
    AddRegion(*win, 4, 1);  // replaced
    win->CentroidMode = 1;
    ConvertImplicitSigns(*win, c.oldCentroidWord);
    EXPECT_EQ(AllRegions(), c.regions) << c.oldCentroidWord;
    std::vector<int> shown;
    for (const RegionRecord* r = win->Regions; r; r = r->next) shown.push_back(r->shown);
    EXPECT_EQ(shown, c.shown);
    // Each single region has its item's colour; the combined one the head's.
    EXPECT_EQ(win->Regions->pen.color, 17);
    EXPECT_EQ(RegionAtRow(win->Regions, c.regions.size() - 1)->pen.color, 14);
    EXPECT_EQ(win->Regions->pen.width, 1);
    EXPECT_EQ(items[1].opt24, 0);
    EXPECT_EQ(items[3].opt24, 0);
    EXPECT_EQ(items[2].opt24, 5);
    EXPECT_EQ(win->CentroidMode, 0);
  }
  // No signed item: an empty list.
  win->CentroidMode = 1;
  // The list still holds the two regions of the last case; their signs were cleared when they were
  // converted, so this call finds none and replaces the regions by nothing.
  ConvertImplicitSigns(*win, 0);
  EXPECT_EQ(win->Regions, nullptr);
  EXPECT_EQ(win->CentroidMode, 0);
}

TEST_F(RegionListTest, RegionsRoundTripFieldByField) {
  AddItems({ItemKind::Implicit, ItemKind::Implicit, ItemKind::Implicit});
  PushRegion({{0, 1}});
  PushRegion({{2, 0}, {1, 1}});
  win->Regions->shown = 0;
  SetPenSpec(&win->Regions->pen, 33, 2, 3);
  PushRegion({{0, 0}, {1, 1}, {2, 0}});
  // These values show that the pen is stored in full 16-bit words: 300 becomes 2C 01 and -1
  // becomes FF FF.
  SetPenSpec(&win->Regions->pen, -1, 300, -1);
  NewDocFile();
  ASSERT_TRUE(WriteRegionList(*win));
  const std::vector<uint8_t> bytes = Written();
  std::vector<uint8_t> expected;
  PutU16(expected, 3);
  PutU16(expected, 3);
  // After the number of entries n come n item indices of two bytes, n signs of one byte, the shown
  // flag, then colour, width and style of the pen.
  PutBytes(expected, {0, 0, 1, 0, 2, 0, 0, 1, 0, 1, 0xFF, 0xFF, 0x2C, 0x01, 0xFF, 0xFF});
  PutU16(expected, 2);
  PutBytes(expected, {2, 0, 1, 0, 0, 1, 0, 33, 0, 2, 0, 3, 0});
  PutU16(expected, 1);
  PutBytes(expected, {0, 0, 1, 1, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(bytes, expected);

  RegionRecord* before = win->Regions;
  // The list is detached so that the read cannot free the records it is compared with; they are
  // freed by hand below.
  win->Regions = nullptr;
  ASSERT_EQ(ReadRegionList(*win), 0);
  EXPECT_EQ(AllRegions(), (Entries{{0, 11, 20}, {20, 11}, {1}}));
  const RegionRecord* a = win->Regions;
  for (const RegionRecord* b = before; b; b = b->next, a = a->next) {
    EXPECT_EQ(a->shown, b->shown);
    EXPECT_EQ(a->pen.color, b->pen.color);
    EXPECT_EQ(a->pen.width, b->pen.width);
    EXPECT_EQ(a->pen.style, b->pen.style);
  }
  FreeRegionList(before);
  NewDocFile();
  ASSERT_TRUE(WriteRegionList(*win));
  EXPECT_EQ(Written(), bytes);
}

// A block of one region with n entries of item `item`, cut by `cut` bytes.
std::vector<uint8_t> OneRegion(unsigned count, int n, unsigned item, size_t cut = 0) {
  std::vector<uint8_t> b;
  PutU16(b, count);
  // The cast stores -3 as 65533, which is -3 again when read as a signed 16-bit number; for n
  // below 1 the two loops write nothing.
  PutU16(b, static_cast<uint16_t>(n));
  for (int k = 0; k < n; ++k) PutU16(b, item);
  for (int k = 0; k < n; ++k) b.push_back(1);
  PutBytes(b, {1, 5, 0, 1, 0, 0, 0});
  b.erase(b.end() - static_cast<long>(cut), b.end());
  return b;
}

TEST_F(RegionListTest, DamagedBlocksAreRefusedAndTheListStays) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
  };
  AddItems({ItemKind::Implicit, ItemKind::Implicit});
  const int capacity = win->Inv->LastAllowedIndex + 1;
  std::vector<uint8_t> twoThenDamage = OneRegion(2, 1, 0);
  const std::vector<uint8_t> badSecond = OneRegion(1, 0, 0);
  // The second record is appended without the two bytes of its own count, because the first block
  // already announces two.
  twoThenDamage.insert(twoThenDamage.end(), badSecond.begin() + 2, badSecond.end());
  const Case cases[] = {
      {"no count", {}},
      {"two announced, one there", OneRegion(2, 1, 0)},
      {"65535 announced", OneRegion(65535, 1, 0)},
      {"n of 0", OneRegion(1, 0, 0)},
      {"negative n", OneRegion(1, -3, 0)},
      {"n above the capacity", OneRegion(1, capacity + 1, 0)},
      {"n beyond the bytes left", OneRegion(1, 4, 0, 1)},
      {"the pen cut short", OneRegion(1, 1, 0, 1)},
      {"an item past the last", OneRegion(1, 1, 2)},
      {"an item of 65535", OneRegion(1, 2, 65535)},
      {"a sound region, then n of 0", twoThenDamage},
  };
  AddRegion(*win, 1, 0);
  RegionRecord* kept = win->Regions;
  for (const Case& c : cases) {
    win->DocumentDamaged = 0;
    ReadFrom(c.block);
    EXPECT_EQ(ReadRegionList(*win), 6) << c.name;
    EXPECT_EQ(win->DocumentDamaged, 1) << c.name;
    EXPECT_EQ(win->Regions, kept) << c.name;
    EXPECT_EQ(AllRegions(), (Entries{{10}})) << c.name;
  }
  // n up to the capacity is sound.
  win->DocumentDamaged = 0;
  // Item 1 repeated in all the entries is accepted: a region read from a document may name an item
  // more than once.
  ReadFrom(OneRegion(1, capacity, 1));
  ASSERT_EQ(ReadRegionList(*win), 0);
  EXPECT_EQ(win->DocumentDamaged, 0);
  ASSERT_NE(win->Regions, nullptr);
  EXPECT_EQ(win->Regions->count, capacity);
  EXPECT_EQ(win->Regions->pen.color, 5);
  // An empty block empties the list.
  ReadFrom({0, 0});
  EXPECT_EQ(ReadRegionList(*win), 0);
  EXPECT_EQ(win->Regions, nullptr);
}

}  // namespace
