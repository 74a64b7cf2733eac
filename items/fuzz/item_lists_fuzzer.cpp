// libFuzzer target: an item record followed by its trajectory and
// marked-point lists, of any bytes. A list is read whole or not at all,
// and every string ends inside its buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "traject/orbit_list_codec.h"
#include "items/plot_item_codec.h"
#include "items/plot_win.h"
#include "platform/fuzz/headless.h"

namespace {

void CheckOrbits(const OrbitRecord* head) {
  for (const OrbitRecord* r = head; r; r = r->next) {
    for (int k = 0; k < kOrbitTextCount; ++k) {
      if (r->orbitText[k] && !std::memchr(r->orbitText[k], 0, r->orbitTextSize[k])) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::StartHeadless();
  static TPlotWin* window = [] {
    TPlotWin* w = new TPlotWin(nullptr, "t");
    w->Interp.Setup();
    return w;
  }();
  if (size == 0) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!f) return 0;
  window->DocFile = f;
  window->DocumentDamaged = 0;
  PlotItem item;
  InitPlotItem(&item, ItemKind::Explicit, 0, 50);
  const uint16_t kind = item.kind;
  if (ReadPlotItem(f, &item)) {
    PlotItemRecordUsable(item, static_cast<int>(data[0]) - 2);
    item.kind = kind;  // the buffers are the made kind's
  }
  OrbitRecord* orbits = reinterpret_cast<OrbitRecord*>(1);
  const bool orbitsRead = LoadOrbitList(*window, &orbits);
  if (!orbitsRead && (orbits || !window->DocumentDamaged)) std::abort();
  CheckOrbits(orbits);
  item.orbits = orbits;
  MarkedPoint* marks = nullptr;
  if (orbitsRead && LoadMarkedPoints(*window, &marks)) {
    for (const MarkedPoint* m = marks; m; m = m->next) {
      if (m->markCount < 0 || m->markCount > kMarkValueCount || m->markLabel[kMarkLabelSize - 1]) std::abort();
    }
  }
  item.marks = marks;
  FreePlotItem(&item);
  std::fclose(f);
  window->DocFile = nullptr;
  return 0;
}
