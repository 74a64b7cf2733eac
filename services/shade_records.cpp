/*
 * Keeps a window's linked list of shades and moves it to and from the document open in DocFile.
 * Saving writes a count followed by that many records from the head. Loading builds a separate
 * list in file order and puts it in the window only after the last record has passed, which is why
 * the old list must stay linked until then. Both directions depend on the same field order and the
 * same limit on the count.
 */
#include "services/shade_records.h"

#include <memory>

#include "services/block_io.h"

using block_io::BytesLeft;
using block_io::ReadUInt16LE;
using block_io::RefuseDocument;

namespace {

// The second bound may be a marker instead of an item index, so the markers are matched by
// equality. With lastItem 10, a bound of 10 passes and 11 passes only if it is one of the markers.
bool ShadeItemsHeld(const ShadeRecord& shade, int lastItem) {
  if (shade.firstItem > lastItem) return false;
  return shade.secondBound <= lastItem || shade.secondBound == kShadeAbove || shade.secondBound == kShadeBelow;
}

}  // namespace

bool WriteShadeRecord(std::FILE* f, const ShadeRecord& shade) {
  static const uint8_t zeros[4] = {};
  return WriteInt16LE(f, static_cast<int16_t>(shade.firstItem)) &&
         WriteInt16LE(f, static_cast<int16_t>(shade.secondBound)) && WriteInt16LE(f, shade.packedLetters) &&
         WriteUInt8(f, shade.restricted) && WriteExtended(f, shade.leftEnd) && WriteExtended(f, shade.rightEnd) &&
         WriteInt16LE(f, static_cast<int16_t>(shade.color)) && WriteBytes(f, zeros, sizeof zeros) &&
         WriteBytes(f, zeros, sizeof zeros);
}

bool ReadShadeRecord(std::FILE* f, ShadeRecord* shade) {
  uint8_t skipped[8];  // the reserved word and the next pointer
  shade->next = nullptr;
  return ReadUInt16LE(f, &shade->firstItem) && ReadUInt16LE(f, &shade->secondBound) &&
         ReadInt16LE(f, &shade->packedLetters) && ReadUInt8(f, &shade->restricted) &&
         ReadExtended(f, &shade->leftEnd) && ReadExtended(f, &shade->rightEnd) && ReadUInt16LE(f, &shade->color) &&
         ReadBytes(f, skipped, sizeof skipped);
}

void PushShade(TPlotWin& win, ShadeRecord* shade) {
  shade->next = win.Shades;
  win.Shades = shade;
}

void FreeShadeList(ShadeRecord*& head) {
  while (head != nullptr) {
    ShadeRecord* next = head->next;
    delete head;
    head = next;
  }
}

int CountShades(const ShadeRecord* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

bool WriteShadeList(TPlotWin& win) {
  std::FILE* f = win.DocFile;
  if (f == nullptr) return false;
  int count = CountShades(win.Shades);
  // The stored count must equal the number of records that follow, so the loop below uses the
  // limited value too.
  if (count > kMaxStoredShades) count = kMaxStoredShades;
  if (!WriteInt16LE(f, static_cast<int16_t>(count))) return false;
  const ShadeRecord* shade = win.Shades;
  for (int i = 0; i < count; ++i, shade = shade->next) {
    if (!WriteShadeRecord(f, *shade)) return false;
  }
  return true;
}

int ReadShadeList(TPlotWin& win, int version) {
  std::FILE* f = win.DocFile;
  uint16_t stored;
  if (f == nullptr || !ReadUInt16LE(f, &stored)) return RefuseDocument(win);
  const int count = stored > kMaxStoredShades ? 0 : stored;
  // Checked before anything is allocated: 100 bytes left hold 2 whole records of 37, so a count of
  // 3 is refused.
  if (count > BytesLeft(f) / static_cast<long>(kShadeRecordBytes)) return RefuseDocument(win);
  const int lastItem = win.Inv->LastUsedIndex;
  ShadeRecord* list = nullptr;
  // Points at the link to fill next, which appends without walking the list; PushShade would
  // reverse the order.
  ShadeRecord** tail = &list;
  for (int i = 0; i < count; ++i) {
    // Until it is linked, the record belongs to this pointer, so a refusal frees it here while
    // FreeShadeList frees those already linked.
    auto shade = std::make_unique<ShadeRecord>();
    if (!ReadShadeRecord(f, shade.get()) || !ShadeItemsHeld(*shade, lastItem)) {
      FreeShadeList(list);
      return RefuseDocument(win);
    }
    // Such documents had no parameter letters yet.
    if (version < 9) shade->packedLetters = static_cast<int16_t>(shade->packedLetters % 9);
    *tail = shade.release();
    tail = &(*tail)->next;
  }
  FreeShadeList(win.Shades);
  win.Shades = list;
  return 0;
}
