/*
 * Keeps the window's regions as a singly linked list that starts at win.Regions and owns its
 * records. Each record names inventory items together with a sign per item, 1 for positive and 0
 * for not positive. Callers address regions by row, counted from the head, and new regions go in
 * at the head, so row numbers held from before an insertion or deletion no longer fit. Reading
 * builds a separate list and swaps it in only when all of it was sound.
 */
#include "services/region_records.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "interp/number_lists.h"
#include "services/block_io.h"

using block_io::BytesLeft;
using block_io::ReadUInt16LE;
using block_io::RefuseDocument;

namespace {

// The colour slot of new regions.
constexpr int kRegionColorSlot = 11;
// n, one item and its sign, the shown byte and the pen.
constexpr long kSmallestStoredRegion = 2 + 3 + 1 + 6;

void SetNewRegionPen(TPlotWin& win, RegionRecord* region) {
  SetPenSpec(&region->pen, win.ColourIndexTable[kRegionColorSlot], 1, 0);
}

// A record made with new, or null when memory fails.
RegionRecord* NewRegion(int16_t n) {
  auto region = std::make_unique<RegionRecord>();
  if (!InitRegionRecord(region.get(), n)) return nullptr;
  return region.release();
}

// The new region becomes row 0 and every existing row moves down by one. The list owns the record
// from here on.
void PushRegion(TPlotWin& win, RegionRecord* region) {
  region->next = win.Regions;
  win.Regions = region;
}

bool RowSelected(int row, const int rows[], int count) {
  for (int k = 0; k < count; ++k) {
    if (rows[k] == row) return true;
  }
  return false;
}

// The record of one region read from f, or null when it is not sound.
RegionRecord* ReadRegion(std::FILE* f, int lastItem, int capacity) {
  int16_t n;
  // The count is checked before it sizes an allocation; a region cannot name more items than the
  // inventory can hold.
  if (!ReadInt16LE(f, &n) || n < 1 || n > capacity) return nullptr;
  // Two bytes per index, one per sign, one shown byte and six for the pen: a region of 2 items
  // needs 13 bytes after its count.
  if (3L * n + 7 > BytesLeft(f)) return nullptr;
  // The deleter frees the two arrays along with the record, so each early return below cleans up.
  // It frees just this record because a new region's next is null.
  std::unique_ptr<RegionRecord, void (*)(RegionRecord*)> region(NewRegion(n),
                                                                [](RegionRecord* r) { FreeRegionList(r); });
  if (!region) return nullptr;
  for (int k = 0; k < n; ++k) {
    // With an empty inventory lastItem is -1 and every index is refused.
    if (!ReadUInt16LE(f, &region->itemIndices[k]) || region->itemIndices[k] > lastItem) return nullptr;
  }
  if (!ReadBytes(f, region->signs, static_cast<size_t>(n)) || !ReadUInt8(f, &region->shown) ||
      !ReadInt16LE(f, &region->pen.color) || !ReadInt16LE(f, &region->pen.width) ||
      !ReadInt16LE(f, &region->pen.style)) {
    return nullptr;
  }
  return region.release();
}

}  // namespace

// Both arrays are obtained before the record is touched, so a failure leaves it as it was. Indexes
// and signs start at zero; the pen is left to the caller.
bool InitRegionRecord(RegionRecord* region, int16_t n) {
  if (n < 1) return false;
  auto items = std::unique_ptr<uint16_t[]>(new (std::nothrow) uint16_t[n]());
  auto signs = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[n]());
  if (!items || !signs) return false;
  region->itemIndices = items.release();
  region->signs = signs.release();
  region->count = n;
  region->shown = 1;
  region->next = nullptr;
  return true;
}

// Takes the head by reference and leaves it null, so the caller's pointer does not dangle.
void FreeRegionList(RegionRecord*& head) {
  while (head != nullptr) {
    RegionRecord* next = head->next;
    FreeRegionArrays(head);
    delete head;
    head = next;
  }
}

int CountRegions(const RegionRecord* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

// Row 0 is the head. A negative row or one past the end gives null.
RegionRecord* RegionAtRow(RegionRecord* head, int row) {
  if (row < 0) return nullptr;
  for (; head != nullptr && row > 0; --row) head = head->next;
  return head;
}

void AddRegion(TPlotWin& win, uint16_t itemIndex, uint8_t sign) {
  RegionRecord* region = NewRegion(1);
  if (region == nullptr) return;
  region->itemIndices[0] = itemIndex;
  region->signs[0] = sign;
  SetNewRegionPen(win, region);
  PushRegion(win, region);
  win.Modified = 1;
}

// Merges the selected regions into one that demands all their signs; the originals stay in the
// list. Regions {3 positive} and {3 positive, 5 not positive} give {3 positive, 5 not positive}.
// If one wanted 3 positive and the other not, the merge fails and nothing changes.
bool IntersectRegions(TPlotWin& win, const int rows[], int count) {
  // Per inventory index: 0 not met, -1 needed positive, +1 needed not
  // positive. An entry outside the inventory (a damaged document) fails the
  // merge rather than growing it.
  const int capacity = win.Inv ? std::max(0, win.Inv->LastAllowedIndex + 1) : 0;
  std::vector<int8_t> marker(static_cast<size_t>(capacity), 0);
  int marked = 0;
  int row = 0;
  for (const RegionRecord* r = win.Regions; r != nullptr; r = r->next, ++row) {
    if (!RowSelected(row, rows, count)) continue;
    for (int k = 0; k < r->count; ++k) {
      if (r->itemIndices[k] >= capacity) return false;
      int8_t& m = marker[r->itemIndices[k]];
      const int8_t wanted = r->signs[k] == 1 ? -1 : 1;
      if (m != 0 && m != wanted) return false;
      // An item named by several regions is counted once, so marked is the exact size of the
      // merged record.
      if (m == 0) ++marked;
      m = wanted;
    }
  }
  // Fails when no selected row exists, or when the count would not fit the record's 16-bit count.
  if (marked == 0 || marked > 32767) return false;
  RegionRecord* region = NewRegion(static_cast<int16_t>(marked));
  if (region == nullptr) return false;
  int k = 0;
  for (int item = 0; item < capacity && k < marked; ++item) {
    if (marker[item] == 0) continue;
    region->itemIndices[k] = static_cast<uint16_t>(item);
    region->signs[k] = marker[item] < 0 ? 1 : 0;
    ++k;
  }
  SetNewRegionPen(win, region);
  PushRegion(win, region);
  win.Modified = 1;
  return true;
}

// Needs rows in ascending order without duplicates. Working from the last entry back keeps the
// remaining rows valid: for {1, 3}, row 3 goes first and row 1 still means the same region.
void DeleteRegions(TPlotWin& win, const int rows[], int count) {
  for (int k = count - 1; k >= 0; --k) {
    const int row = rows[k];
    if (row < 0) continue;
    // Following the address of the link, not the record, lets the head be removed like any other
    // region.
    RegionRecord** link = &win.Regions;
    for (int i = 0; *link != nullptr && i < row; ++i) link = &(*link)->next;
    RegionRecord* region = *link;
    if (region == nullptr) continue;
    *link = region->next;
    // Cut off from the list first, since FreeRegionList would otherwise free every region after it
    // too.
    region->next = nullptr;
    FreeRegionList(region);
  }
  if (count > 0) win.Modified = 1;
}

void ToggleRegionsShown(TPlotWin& win, const int rows[], int count) {
  for (int k = 0; k < count; ++k) {
    RegionRecord* region = RegionAtRow(win.Regions, rows[k]);
    if (region != nullptr) region->shown = region->shown ? 0 : 1;
  }
  if (count > 0) win.Modified = 1;
}

// Turns the sign kept in opt24 of implicit items into regions, one per item. Values 5 and -2 give
// signs 1 and 0. Unless oldCentroidWord is positive, a further region combining them all is put in
// front and the single ones are hidden.
void ConvertImplicitSigns(TPlotWin& win, int16_t oldCentroidWord) {
  // The list must start empty: later the combined record is filled from the whole list but has
  // room for only made entries.
  FreeRegionList(win.Regions);
  PlotInventory& inv = *win.Inv;
  int made = 0;
  for (int i = 0; i <= inv.LastUsedIndex; ++i) {
    PlotItem& item = inv.Items[i];
    if (item.kind != ItemKind::Implicit || item.opt24 == 0) continue;
    RegionRecord* region = NewRegion(1);
    if (region == nullptr) break;
    region->itemIndices[0] = static_cast<uint16_t>(i);
    region->signs[0] = item.opt24 > 0 ? 1 : 0;
    SetPenSpec(&region->pen, item.opt26, 1, 0);
    // Clearing the sign keeps a second conversion from making the same region again.
    item.opt24 = 0;
    PushRegion(win, region);
    ++made;
  }
  win.CentroidMode = 0;
  if (made == 0 || oldCentroidWord > 0) return;
  RegionRecord* all = NewRegion(static_cast<int16_t>(made));
  if (all == nullptr) return;
  int k = 0;
  for (RegionRecord* r = win.Regions; r != nullptr; r = r->next, ++k) {
    all->itemIndices[k] = r->itemIndices[0];
    all->signs[k] = r->signs[0];
    r->shown = 0;
  }
  // The head is the region made last, so the combined region takes the pen of the last converted
  // item.
  all->pen = win.Regions->pen;
  PushRegion(win, all);
}

bool WriteRegionList(TPlotWin& win) {
  std::FILE* f = win.DocFile;
  if (f == nullptr) return false;
  int count = CountRegions(win.Regions);
  // The count is stored as an unsigned 16-bit word; capping it keeps it equal to the number of
  // regions written below.
  if (count > 65535) count = 65535;
  if (!WriteInt16LE(f, static_cast<int16_t>(static_cast<uint16_t>(count)))) return false;
  const RegionRecord* r = win.Regions;
  for (int i = 0; i < count; ++i, r = r->next) {
    bool ok = WriteInt16LE(f, r->count);
    for (int k = 0; ok && k < r->count; ++k) ok = WriteInt16LE(f, static_cast<int16_t>(r->itemIndices[k]));
    ok = ok && WriteBytes(f, r->signs, static_cast<size_t>(r->count > 0 ? r->count : 0)) && WriteUInt8(f, r->shown) &&
         WriteInt16LE(f, r->pen.color) && WriteInt16LE(f, r->pen.width) && WriteInt16LE(f, r->pen.style);
    if (!ok) return false;
  }
  return true;
}

int ReadRegionList(TPlotWin& win) {
  std::FILE* f = win.DocFile;
  uint16_t count;
  if (f == nullptr || !ReadUInt16LE(f, &count)) return RefuseDocument(win);
  // Each stored region takes at least 12 bytes, so 100 regions need 1200 bytes left in the file. A
  // larger count is refused before any region is read.
  if (count > BytesLeft(f) / kSmallestStoredRegion) return RefuseDocument(win);
  const int lastItem = win.Inv->LastUsedIndex;
  const int capacity = win.Inv->LastAllowedIndex + 1;
  RegionRecord* list = nullptr;
  RegionRecord** tail = &list;
  for (int i = 0; i < count; ++i) {
    RegionRecord* region = ReadRegion(f, lastItem, capacity);
    if (region == nullptr) {
      FreeRegionList(list);
      return RefuseDocument(win);
    }
    *tail = region;
    // Appending at the tail keeps the stored order; PushRegion would reverse it and change the
    // rows.
    tail = &region->next;
  }
  // Reached only after every region was read, so a refused document does not cost the window its
  // present list here.
  FreeRegionList(win.Regions);
  win.Regions = list;
  return 0;
}
