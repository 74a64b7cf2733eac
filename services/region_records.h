// The window's list of regions bounded by implicit curves: its stored form,
// the conversion of the signs that old documents kept in the items, and the
// operations of the regions dialog. The list is newest first; the reader
// keeps the file order. Rows are zero-based list positions.
#pragma once

#include <cstdint>

#include "interp/plot_records.h"

class TPlotWin;

// Allocates both arrays for n entries (n at least 1), count n, shown 1,
// next null. False with nothing allocated for n below 1 or when memory
// fails.
bool InitRegionRecord(RegionRecord* region, int16_t n);
// Frees every record with its arrays and clears head; null is allowed.
void FreeRegionList(RegionRecord*& head);
int CountRegions(const RegionRecord* head);
// The region at row, or null past the end.
RegionRecord* RegionAtRow(RegionRecord* head, int row);

// A one-inequality region at the head: the item and sign given, the pen of
// colour slot 11, width 1, solid. Marks the document modified.
void AddRegion(TPlotWin& win, uint16_t itemIndex, uint8_t sign);
// One new region at the head made of every inequality of the regions at
// rows (ascending), each item once, in increasing item index. False, with
// nothing made, when two of them need opposite signs for one item or when
// the rows name no region. The merged regions stay.
bool IntersectRegions(TPlotWin& win, const int rows[], int count);
// Unlinks and frees the regions at rows (ascending), the highest row first;
// rows outside the list are ignored. Marks the document modified when count
// is above 0.
void DeleteRegions(TPlotWin& win, const int rows[], int count);
// Inverts the shown flag of the regions at rows; as DeleteRegions for the
// rows and the modified mark.
void ToggleRegionsShown(TPlotWin& win, const int rows[], int count);

// For documents of version 46 or below, whose implicit items kept one sign
// each in opt24: replaces the list with one region per signed item (the
// sign cleared from the item) and, when oldCentroidWord is 0 or below, one
// shown region of them all at the head with the single ones hidden. Clears
// the window's centroid mode.
void ConvertImplicitSigns(TPlotWin& win, int16_t oldCentroidWord);

// The region block through win.DocFile: u16 count, then per region i16 n,
// n u16 items, n sign bytes, the shown byte and the 6-byte pen. False when
// a write fails.
bool WriteRegionList(TPlotWin& win);
// Replaces the window's list with the block at win.DocFile. Returns 0, or 6
// with the window's list untouched and DocumentDamaged set when the block is
// not sound: a count or an n beyond the bytes left, n below 1 or above the
// inventory's capacity, an item the inventory does not hold, or a record
// cut short.
int ReadRegionList(TPlotWin& win);
