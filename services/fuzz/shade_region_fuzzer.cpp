// libFuzzer target: a shade block followed by a region block, of any bytes,
// read by a window of three items. Each block is read whole, with every
// index one the window holds, or refused with the window's list untouched.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/fuzz/headless.h"
#include "services/region_records.h"
#include "services/shade_records.h"

namespace {

constexpr int kLastItem = 2;

void CheckShades(const ShadeRecord* head) {
  for (const ShadeRecord* s = head; s; s = s->next) {
    if (s->firstItem > kLastItem) std::abort();
    if (s->secondBound > kLastItem && s->secondBound != kShadeAbove && s->secondBound != kShadeBelow) std::abort();
  }
}

void CheckRegions(const RegionRecord* head, int capacity) {
  for (const RegionRecord* r = head; r; r = r->next) {
    if (r->count < 1 || r->count > capacity) std::abort();
    for (int k = 0; k < r->count; ++k) {
      if (r->itemIndices[k] > kLastItem) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::StartHeadless();
  static TPlotWin* window = [] {
    TPlotWin* w = new TPlotWin(nullptr, "t");
    PlotInventory& inv = *w->Inv;
    for (int i = 0; i <= kLastItem; ++i) {
      InitPlotItem(&inv.Items[i], static_cast<int16_t>(i == 1 ? ItemKind::Explicit : ItemKind::Implicit),
                   static_cast<int16_t>(i), 50);
    }
    inv.LastUsedIndex = kLastItem;
    return w;
  }();
  if (size == 0) return 0;
  // The first byte chooses the document version (old ones keep only the
  // dot pattern); the rest is the two blocks.
  const int version = data[0] % 56;
  std::vector<uint8_t> bytes(data + 1, data + size);
  std::FILE* f = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
  if (!f) return 0;
  window->DocFile = f;
  window->DocumentDamaged = 0;
  ShadeRecord* keptShades = new ShadeRecord;
  window->Shades = keptShades;
  const int shades = ReadShadeList(*window, version);
  if (shades == 0) {
    CheckShades(window->Shades);
  } else if (shades != 6 || window->Shades != keptShades || !window->DocumentDamaged) {
    std::abort();
  }
  const int capacity = window->Inv->LastAllowedIndex + 1;
  AddRegion(*window, 0, 1);
  RegionRecord* keptRegions = window->Regions;
  window->DocumentDamaged = 0;
  const int regions = ReadRegionList(*window);
  if (regions == 0) {
    CheckRegions(window->Regions, capacity);
  } else if (regions != 6 || window->Regions != keptRegions || !window->DocumentDamaged) {
    std::abort();
  }
  FreeShadeList(window->Shades);
  FreeRegionList(window->Regions);
  std::fclose(f);
  window->DocFile = nullptr;
  return 0;
}
