// A plotting window with a scratch document file, whose shade and region
// lists the fixture frees, and helpers that fill its inventory and lists.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "items/plot_item.h"
#include "items/tests/plot_win_fixture.h"
#include "services/region_records.h"
#include "services/shade_records.h"

class ShadeRegionTest : public PlotWinTest {
 protected:
  void TearDown() override {
    FreeShadeList(win->Shades);
    FreeRegionList(win->Regions);
    PlotWinTest::TearDown();
  }
  // Items of the kinds given, from index 0.
  void AddItems(std::initializer_list<uint16_t> kinds) {
    PlotInventory& inv = *win->Inv;
    for (uint16_t kind : kinds) {
      const int i = ++inv.LastUsedIndex;
      InitPlotItem(&inv.Items[i], static_cast<int16_t>(kind), static_cast<int16_t>(i), 50);
    }
  }
  // A region at the head of the list with these items and signs.
  void PushRegion(std::initializer_list<std::pair<uint16_t, uint8_t>> entries) {
    RegionRecord* r = new RegionRecord;
    ASSERT_TRUE(InitRegionRecord(r, static_cast<int16_t>(entries.size())));
    int k = 0;
    for (auto [item, sign] : entries) {
      r->itemIndices[k] = item;
      r->signs[k++] = sign;
    }
    r->next = win->Regions;
    win->Regions = r;
  }
  // The entries of the region at row as item*10 + sign.
  std::vector<int> RegionEntries(int row) {
    std::vector<int> out;
    const RegionRecord* r = RegionAtRow(win->Regions, row);
    if (r == nullptr) return out;
    for (int k = 0; k < r->count; ++k) out.push_back(r->itemIndices[k] * 10 + r->signs[k]);
    return out;
  }
  // Every region's entries, in list order.
  std::vector<std::vector<int>> AllRegions() {
    std::vector<std::vector<int>> out;
    for (int row = 0; row < CountRegions(win->Regions); ++row) out.push_back(RegionEntries(row));
    return out;
  }
};

// Little-endian pieces of a hand-made block.
inline void PutU16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void PutBytes(std::vector<uint8_t>& b, std::initializer_list<unsigned> bytes) {
  for (unsigned v : bytes) b.push_back(static_cast<uint8_t>(v));
}
