// The stored form of a plot item: 547 bytes, field by field,
// little-endian, reals as their 10 bytes; the twenty pointer slots are
// written as zeros and skipped when read.
#pragma once

#include <cstddef>
#include <cstdio>

#include "items/plot_item.h"

inline constexpr size_t kPlotItemRecordSize = 547;
inline constexpr size_t kPlotItemPointerBytes = 80;

// Writes the values given; the document writer passes a copy with the
// values it changes for the file. False when a write fails.
bool WritePlotItem(std::FILE* f, const PlotItem& values);
// Reads the value fields (kind included) over item; its pointers stay.
// False, with item partly read, when the file ends first.
bool ReadPlotItem(std::FILE* f, PlotItem* item);

// Whether the fields that later code uses as indices, counts and letters
// lie where that code can use them; lastUsedIndex is the inventory's.
bool PlotItemRecordUsable(const PlotItem& item, int lastUsedIndex);
