// The window's list of shades between explicit graphs, and its block in
// the plot documents. The list is newest first; the reader keeps the file
// order, so a saved list reads back as it was.
#pragma once

#include <cstdint>
#include <cstdio>

#include "interp/plot_records.h"

class TPlotWin;

inline constexpr size_t kShadeRecordBytes = 37;
// The reader takes a count from here on as no shades at all, so the writer
// never stores more.
inline constexpr int kMaxStoredShades = 32767;

// One record as its 37 bytes: the fields in order, the reserved word and
// the next pointer as four zero bytes each. False when a write fails.
bool WriteShadeRecord(std::FILE* f, const ShadeRecord& shade);
// Reads the 37 bytes into shade; its next pointer is cleared. False when
// the file ends first.
bool ReadShadeRecord(std::FILE* f, ShadeRecord* shade);

// Puts shade (made with new) at the head of the window's list, which owns
// it from then on.
void PushShade(TPlotWin& win, ShadeRecord* shade);
// Frees every record of the list and clears head; null is allowed.
void FreeShadeList(ShadeRecord*& head);
int CountShades(const ShadeRecord* head);

// The shade block through win.DocFile: a u16 count, then the records in
// list order. False when a write fails.
bool WriteShadeList(TPlotWin& win);
// Replaces the window's list with the block at win.DocFile. A count of
// 32768 or more stands for no shades. Documents before version 9 keep only
// the dot pattern of the packed word. Returns 0, or 6 with the window's list
// untouched and DocumentDamaged set when the block is not sound: a count
// beyond the bytes left, a record cut short, or an item the inventory does
// not hold (the second word may also be above or below).
int ReadShadeList(TPlotWin& win, int version);
