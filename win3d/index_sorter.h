// Heap sort of indices by 80-bit keys: the keys stay where they are, the
// order comes out as zero-based indices. Used to paint facets farthest
// first.
#pragma once

#include <cstdint>

struct IndexSorter {
  long double* keys = nullptr;  // a private copy
  int32_t count = 0;
  int32_t* index = nullptr;  // positions 1 .. count used
  uint8_t ascending = 0;
};

// Copies the n keys; false when the copy cannot be allocated.
bool IndexSortInit(IndexSorter& s, const long double* keys, int32_t n, bool ascending);
// Writes the order of the keys into order (n entries) and frees the copies;
// equal keys may come in any order. False when the index array cannot be
// allocated (order untouched).
bool HeapSortIndices(IndexSorter& s, int32_t* order);
void HeapSortIndexArray(IndexSorter& s, int32_t n);
void HeapSiftDown(IndexSorter& s, int32_t k, int32_t m);
void FreeIndexSorter(IndexSorter& s);
