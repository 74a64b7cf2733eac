/*
 * Creates, copies, compiles and frees the trajectory records an item owns. Each record owns up to
 * four strings with their capacities and four expression trees, so copying duplicates them and
 * freeing releases them before the node. Initialising a record only overwrites its pointers, which
 * is why it has to come before any string or tree is set. Lists are copied, freed and searched
 * with loops.
 */
#include "items/orbit_record.h"

#include <cstring>

#include "interp/expr_node.h"
#include "items/plot_win.h"
#include "items/usage_table.h"
#include "shell/helpers.h"

// Frees nothing, so a record that still owns strings, trees or a next node would leak them. The
// serial is left as it was.
void InitOrbitRecord(OrbitRecord* rec, uint16_t orbitKind, int16_t link1, int16_t link2, int16_t link3,
                     int16_t axisCode, int16_t paramLetter, uint8_t orbitFlag) {
  rec->startX = rec->startY = rec->startZ = 0;
  rec->orbitKind = orbitKind;
  rec->orbitFlag = orbitFlag;
  rec->startT = 0;
  rec->endT = 1.0L;
  rec->axisCode = axisCode;
  rec->paramLetter = paramLetter;
  rec->link1 = link1;
  rec->link2 = link2;
  rec->link3 = link3;
  rec->paramValue = 0;
  rec->stepSize = 0;
  rec->orbitIndex = 0;
  SetPenSpec(&rec->orbitPen, 0, 0, 0);
  for (int k = 0; k < kOrbitTextCount; ++k) {
    rec->orbitText[k] = nullptr;
    rec->orbitTextSize[k] = 0;
    rec->orbitTree[k] = nullptr;
  }
  rec->next = nullptr;
}

namespace {

// The capacity includes the terminating zero. The old string is freed first, so text must not
// point into it.
void SetOrbitText(OrbitRecord* rec, int k, size_t capacity, const char* text) {
  delete[] rec->orbitText[k];
  rec->orbitText[k] = new char[capacity];
  rec->orbitTextSize[k] = capacity;
  CopyBounded(rec->orbitText[k], capacity, text ? text : "");
}

// The value fields, without next, strings or trees.
void CopyOrbitFields(OrbitRecord* target, const OrbitRecord& source) {
  // The serial is not copied either: a copy keeps its own number, and FindOrbitRecord can tell it
  // from its source.
  target->startX = source.startX;
  target->startY = source.startY;
  target->startZ = source.startZ;
  target->orbitKind = source.orbitKind;
  target->orbitFlag = source.orbitFlag;
  target->startT = source.startT;
  target->endT = source.endT;
  target->axisCode = source.axisCode;
  target->paramLetter = source.paramLetter;
  target->paramValue = source.paramValue;
  target->stepSize = source.stepSize;
  target->orbitIndex = source.orbitIndex;
  target->orbitPen = source.orbitPen;
  target->link1 = source.link1;
  target->link2 = source.link2;
  target->link3 = source.link3;
}

void CopyOneOrbit(const OrbitRecord& source, OrbitRecord* target) {
  // Needed for its null pointers, since SetOrbitText deletes whatever is there; the values passed
  // here are replaced by the next call. The target must therefore own nothing yet.
  InitOrbitRecord(target, source.orbitKind, -1, -1, -1, -1, -1, 1);
  CopyOrbitFields(target, source);
  for (int k = 0; k < kOrbitTextCount; ++k) {
    // Each string keeps its own capacity: a value list's string is only as
    // long as its list, the others of its record are null.
    if (source.orbitText[k]) SetOrbitText(target, k, source.orbitTextSize[k], source.orbitText[k]);
    target->orbitTree[k] = CopyTree(source.orbitTree[k]);
  }
}

}  // namespace

void AllocOrbitStrings(OrbitRecord* rec) {
  for (int k = 0; k < kOrbitTextCount; ++k) SetOrbitText(rec, k, kOrbitTextSize, "");
}

void SetValueListText(OrbitRecord* rec, const char* text) {
  // A list of 12 bytes gets a capacity of 22; the margin also holds the terminating zero.
  SetOrbitText(rec, 0, std::strlen(text) + kValueListMargin, text);
}

void FreeOrbitRecordContents(OrbitRecord* rec) {
  for (int k = 0; k < kOrbitTextCount; ++k) {
    delete[] rec->orbitText[k];
    rec->orbitText[k] = nullptr;
    rec->orbitTextSize[k] = 0;
    FreeTree(rec->orbitTree[k]);
    rec->orbitTree[k] = nullptr;
  }
}

void FreeOrbitList(OrbitRecord* head) {
  while (head) {
    OrbitRecord* next = head->next;
    FreeOrbitRecordContents(head);
    delete head;
    head = next;
  }
}

// The caller supplies the first node. Each copied node starts with a null next, so the new list is
// terminated even when the source has one record.
void CopyOrbitList(const OrbitRecord* source, OrbitRecord* target) {
  while (source) {
    CopyOneOrbit(*source, target);
    source = source->next;
    if (source) {
      target->next = new OrbitRecord;
      target = target->next;
    }
  }
}

OrbitRecord* CloneOrbitList(const OrbitRecord* head) {
  if (!head) return nullptr;
  OrbitRecord* copy = new OrbitRecord;
  CopyOrbitList(head, copy);
  return copy;
}

int CountOrbitRecords(const OrbitRecord* head) {
  int n = 0;
  for (; head; head = head->next) ++n;
  return n;
}

OrbitRecord* FindOrbitRecord(OrbitRecord* head, uint64_t serial) {
  if (serial == 0) return nullptr;
  for (; head; head = head->next)
    if (head->serial == serial) return head;
  return nullptr;
}

// Codes 24, 25 and 26 select x, y and z; any other code, including -1 for none, gives 0.
long double OrbitStartCoordinate(const OrbitRecord& rec) {
  switch (rec.axisCode) {
    case 24:
      return rec.startX;
    case 25:
      return rec.startY;
    case 26:
      return rec.startZ;
    default:
      return 0.0L;
  }
}

// The old tree goes first, so recompiling does not leak and a null string ends with a null tree.
// Each tree is taken right after its own compile, before the next expression is compiled.
void CompileOrbitRecord(TPlotWin& win, OrbitRecord* rec) {
  for (int k = 0; k < kOrbitTextCount; ++k) {
    FreeTree(rec->orbitTree[k]);
    rec->orbitTree[k] = nullptr;
    if (!rec->orbitText[k]) continue;
    win.Interp.CompileExpression(rec->orbitText[k]);
    rec->orbitTree[k] = win.Interp.TakeCompiledTree();
    // TPlotWin::ParameterChanged ignores letters without a mark in this table, so an unmarked
    // parameter would not update the drawing.
    MarkTreeSymbols(rec->orbitTree[k], win.UsageTable, kUsageTableSize);
  }
}
