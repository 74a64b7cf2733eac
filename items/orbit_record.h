// Trajectory records: one node per solution curve, sequence orbit or body
// that an item keeps, in a singly linked list the item owns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/ldvec.h"
#include "shell/record_serial.h"

struct ExprNode;
class TPlotWin;

inline constexpr int kOrbitTextCount = 4;
inline constexpr size_t kOrbitTextSize = 256;
// The initial-value list of an n-th order record is read through a buffer
// of this size; its own string is the list's length plus this margin.
inline constexpr size_t kValueListBufferSize = 20000;
inline constexpr size_t kValueListMargin = 10;
inline constexpr uint16_t kNthOrderOrbit = 220;

struct OrbitRecord {
  uint64_t serial = NewRecordSerial();  // who remembers a record finds it by this
  long double startX = 0;
  long double startY = 0;
  long double startZ = 0;
  uint16_t orbitKind = 0;
  uint8_t orbitFlag = 0;
  long double startT = 0;
  long double endT = 1;
  // Signed: -1 (or anything not positive) means none.
  int16_t axisCode = 0;
  int16_t paramLetter = 0;
  long double paramValue = 0;
  long double stepSize = 0;
  uint16_t orbitIndex = 0;
  PenSpec orbitPen{};
  int16_t link1 = -1;
  int16_t link2 = -1;
  int16_t link3 = -1;
  OrbitRecord* next = nullptr;
  // Owned; null until made. orbitTextSize[k] is the capacity of text k.
  char* orbitText[kOrbitTextCount] = {};
  size_t orbitTextSize[kOrbitTextCount] = {};
  ExprNode* orbitTree[kOrbitTextCount] = {};
};

// Whether a record of this kind carries four formula strings (a signed
// compare: a kind read as negative carries none).
inline bool OrbitKindHasFormulas(uint16_t kind) { return static_cast<int16_t>(kind) > 1000; }

void InitOrbitRecord(OrbitRecord* rec, uint16_t orbitKind, int16_t link1, int16_t link2, int16_t link3,
                     int16_t axisCode, int16_t paramLetter, uint8_t orbitFlag);
// Four new empty strings of kOrbitTextSize; old ones are freed first.
void AllocOrbitStrings(OrbitRecord* rec);
// The string of an n-th order record: room for text plus the margin.
void SetValueListText(OrbitRecord* rec, const char* text);
// Frees strings and trees and clears their pointers; the record stays.
void FreeOrbitRecordContents(OrbitRecord* rec);
// Every node, head first, without recursion.
void FreeOrbitList(OrbitRecord* head);
// The source's fields (but next) into target, with strings of the same
// capacities and copies of the trees; then the rest of the list into new
// nodes. Iterative, so a long list cannot exhaust the stack.
void CopyOrbitList(const OrbitRecord* source, OrbitRecord* target);
OrbitRecord* CloneOrbitList(const OrbitRecord* head);
int CountOrbitRecords(const OrbitRecord* head);
// The list's record with this serial, or null (also for serial 0).
OrbitRecord* FindOrbitRecord(OrbitRecord* head, uint64_t serial);
long double OrbitStartCoordinate(const OrbitRecord& rec);
// Compiles the four strings into the four trees (whatever the compiler
// gives) and marks their symbols in the window's usage table.
void CompileOrbitRecord(TPlotWin& win, OrbitRecord* rec);
