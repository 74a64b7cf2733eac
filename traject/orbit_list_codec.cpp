/*
 * Item lists are written to and read from the window's document file as a count followed by
 * untagged fields. Since nothing in the file names a field, each writer and its reader must keep
 * the same order and widths. A record's fixed part comes first because its kind decides which
 * strings follow. Loading links nodes through a tail pointer, and on a failure frees what was
 * built before reporting damage.
 */
#include "traject/orbit_list_codec.h"

#include <cstring>
#include <memory>

#include "items/plot_win.h"
#include "shell/binary_io.h"
#include "traject/value_list.h"

namespace {

// The largest count the u16 in front of a list can hold.
constexpr uint16_t kMaxListCount = 65535;

// The walk stops at the limit, so the stored count always equals the number of nodes written after
// it; nodes beyond 65535 are left out.
template <typename Node>
uint16_t StoredCount(const Node* head) {
  int n = 0;
  for (; head && n < kMaxListCount; head = head->next) ++n;
  return static_cast<uint16_t>(n);
}

// The cast recovers the unsigned value: the bytes FF FF arrive as -1 and become 65535.
bool ReadU16(std::FILE* f, uint16_t* v) {
  int16_t raw;
  if (!ReadInt16LE(f, &raw)) return false;
  *v = static_cast<uint16_t>(raw);
  return true;
}

bool WritePen(std::FILE* f, const PenSpec& p) {
  return WriteInt16LE(f, p.color) && WriteInt16LE(f, p.width) && WriteInt16LE(f, p.style);
}

bool ReadPen(std::FILE* f, PenSpec* p) {
  return ReadInt16LE(f, &p->color) && ReadInt16LE(f, &p->width) && ReadInt16LE(f, &p->style);
}

// Writes the fixed 95 bytes: six 10-byte extended values, 31 bytes of integers, pen and flag, and
// four zero bytes. The strings are written separately by SaveOrbitList.
bool WriteOrbitFields(std::FILE* f, const OrbitRecord& r) {
  static const uint8_t noPointer[4] = {};
  return WriteExtended(f, r.startX) && WriteExtended(f, r.startY) && WriteExtended(f, r.startZ) &&
         WriteInt16LE(f, static_cast<int16_t>(r.orbitKind)) && WriteUInt8(f, r.orbitFlag) &&
         WriteExtended(f, r.startT) && WriteExtended(f, r.endT) && WriteInt16LE(f, r.axisCode) &&
         WriteInt16LE(f, r.paramLetter) && WriteExtended(f, r.paramValue) && WriteExtended(f, r.stepSize) &&
         WriteInt16LE(f, static_cast<int16_t>(r.orbitIndex)) && WritePen(f, r.orbitPen) &&
         WriteInt16LE(f, r.link1) && WriteInt16LE(f, r.link2) && WriteInt16LE(f, r.link3) &&
         WriteBytes(f, noPointer, sizeof noPointer);
}

// Stops at the first failed read, leaving the remaining fields as they were; the caller must then
// discard the record.
bool ReadOrbitFields(std::FILE* f, OrbitRecord* r) {
  uint8_t pointer[4];
  return ReadExtended(f, &r->startX) && ReadExtended(f, &r->startY) && ReadExtended(f, &r->startZ) &&
         ReadU16(f, &r->orbitKind) && ReadUInt8(f, &r->orbitFlag) && ReadExtended(f, &r->startT) &&
         ReadExtended(f, &r->endT) && ReadInt16LE(f, &r->axisCode) && ReadInt16LE(f, &r->paramLetter) &&
         ReadExtended(f, &r->paramValue) && ReadExtended(f, &r->stepSize) && ReadU16(f, &r->orbitIndex) &&
         ReadPen(f, &r->orbitPen) && ReadInt16LE(f, &r->link1) && ReadInt16LE(f, &r->link2) &&
         ReadInt16LE(f, &r->link3) && ReadBytes(f, pointer, sizeof pointer);
}

// The stored length includes the terminator: "ab" gives 3, then a, b and 0, while a null string
// gives 1 and a single 0. ReadString refuses length 0, so the terminator must be counted even for
// empty text. The scan is limited by capacity, so text that fills its buffer is cut by one
// character.
bool WriteString(std::FILE* f, const char* s, size_t capacity) {
  const size_t length = s ? strnlen(s, capacity ? capacity - 1 : 0) : 0;
  return WriteInt16LE(f, static_cast<int16_t>(length + 1)) && WriteBytes(f, s ? s : "", length) &&
         WriteUInt8(f, 0);
}

// A counted string that must fit cap bytes with its terminator, stored as
// its last byte.
bool ReadString(std::FILE* f, char* buffer, size_t cap) {
  uint16_t length;
  // The length is checked before any byte is read, so a damaged count cannot overrun the buffer.
  if (!ReadU16(f, &length) || length == 0 || length > cap) return false;
  if (!ReadBytes(f, buffer, length)) return false;
  return buffer[length - 1] == 0;
}

// Reads the strings of one node into it; false on damage.
bool ReadOrbitStrings(TPlotWin& win, OrbitRecord* node) {
  std::FILE* f = win.DocFile;
  if (node->orbitKind == kNthOrderOrbit) {
    auto list = std::make_unique<char[]>(kValueListBufferSize);
    if (!ReadString(f, list.get(), kValueListBufferSize)) return false;
    // The text passes through a temporary buffer that is gone on return, so the tree is parsed
    // from the record's own text.
    SetValueListText(node, list.get());
    node->orbitTree[0] = ParseValueList(win.Interp, node->orbitText[0]);
    return true;
  }
  if (!OrbitKindHasFormulas(node->orbitKind)) return true;
  // Allocation comes first because orbitTextSize is the limit each ReadString below checks
  // against.
  AllocOrbitStrings(node);
  for (int k = 0; k < kOrbitTextCount; ++k) {
    if (!ReadString(f, node->orbitText[k], node->orbitTextSize[k])) return false;
  }
  // Trees are not stored; they are rebuilt once all the texts are in.
  CompileOrbitRecord(win, node);
  return true;
}

bool WriteMarkedPoint(std::FILE* f, const MarkedPoint& m) {
  static const uint8_t zeros[4] = {};
  bool ok = WriteInt16LE(f, static_cast<int16_t>(m.markType));
  for (long double v : m.markValue) ok = ok && WriteExtended(f, v);
  return ok && WriteBytes(f, m.markLabel, kMarkLabelSize) && WriteInt16LE(f, m.markCount) &&
         WriteBytes(f, zeros, 4);
}

bool ReadMarkedPoint(std::FILE* f, MarkedPoint* m) {
  uint8_t skipped[4];  // the next pointer
  bool ok = ReadU16(f, &m->markType);
  for (long double& v : m->markValue) ok = ok && ReadExtended(f, &v);
  ok = ok && ReadBytes(f, m->markLabel, kMarkLabelSize) && ReadInt16LE(f, &m->markCount) &&
       ReadBytes(f, skipped, sizeof skipped);
  // A label without a terminator is cut here rather than refused, unlike the strings of
  // ReadString.
  m->markLabel[kMarkLabelSize - 1] = 0;
  return ok && m->markCount >= 0 && m->markCount <= kMarkValueCount;
}

}  // namespace

// A false return can leave part of the list in the file; nothing is rolled back.
bool SaveOrbitList(TPlotWin& win, const OrbitRecord* head) {
  std::FILE* f = win.DocFile;
  if (!f) return false;
  const uint16_t count = StoredCount(head);
  // A count above 32767 is written as a negative number with the same bits: 40000 goes out as
  // -25536 and ReadU16 turns it back into 40000.
  if (!WriteInt16LE(f, static_cast<int16_t>(count))) return false;
  const OrbitRecord* node = head;
  for (int i = 0; i < count; ++i, node = node->next) {
    if (!WriteOrbitFields(f, *node)) return false;
    // These branches must match ReadOrbitStrings, or the next record would be read from the wrong
    // position.
    if (node->orbitKind == kNthOrderOrbit) {
      if (!WriteString(f, node->orbitText[0], node->orbitTextSize[0])) return false;
    } else if (OrbitKindHasFormulas(node->orbitKind)) {
      for (int k = 0; k < kOrbitTextCount; ++k) {
        if (!WriteString(f, node->orbitText[k], node->orbitTextSize[k])) return false;
      }
    }
  }
  return true;
}

// The old value of *head is overwritten, not freed, so the caller must release an existing list
// first.
bool LoadOrbitList(TPlotWin& win, OrbitRecord** head) {
  *head = nullptr;
  std::FILE* f = win.DocFile;
  uint16_t count;
  if (!f || !ReadU16(f, &count)) {
    win.DocumentDamaged = 1;
    return false;
  }
  // Points at the link to fill next, which keeps the file order without walking the list for each
  // node.
  OrbitRecord** tail = head;
  for (int i = 0; i < count; ++i) {
    auto node = std::make_unique<OrbitRecord>();
    InitOrbitRecord(node.get(), 210, -1, -1, -1, -1, -1, 1);
    bool ok = ReadOrbitFields(f, node.get());
    node->next = nullptr;
    ok = ok && ReadOrbitStrings(win, node.get());
    if (!ok) {
      // The unique_ptr releases only the node itself; its strings and trees must be freed here,
      // and the nodes already linked go with the list.
      FreeOrbitRecordContents(node.get());
      FreeOrbitList(*head);
      *head = nullptr;
      win.DocumentDamaged = 1;
      return false;
    }
    *tail = node.release();
    tail = &(*tail)->next;
  }
  return true;
}

bool SaveMarkedPoints(TPlotWin& win, const MarkedPoint* head) {
  std::FILE* f = win.DocFile;
  if (!f) return false;
  const uint16_t count = StoredCount(head);
  if (!WriteInt16LE(f, static_cast<int16_t>(count))) return false;
  const MarkedPoint* node = head;
  for (int i = 0; i < count; ++i, node = node->next) {
    if (!WriteMarkedPoint(f, *node)) return false;
  }
  return true;
}

bool LoadMarkedPoints(TPlotWin& win, MarkedPoint** head) {
  *head = nullptr;
  std::FILE* f = win.DocFile;
  uint16_t count;
  if (!f || !ReadU16(f, &count)) {
    win.DocumentDamaged = 1;
    return false;
  }
  MarkedPoint** tail = head;
  for (int i = 0; i < count; ++i) {
    auto node = std::make_unique<MarkedPoint>();
    if (!ReadMarkedPoint(f, node.get())) {
      // The rejected node is freed by its unique_ptr, so only the nodes already linked are
      // released here.
      FreeMarkedPointList(*head);
      *head = nullptr;
      win.DocumentDamaged = 1;
      return false;
    }
    node->next = nullptr;
    *tail = node.release();
    tail = &(*tail)->next;
  }
  return true;
}
