#include "win3d/index_sorter.h"

#include <new>
#include <utility>

namespace {

// Whether key a comes first in heap order: a max-heap gives an ascending
// result, the min-heap with equal keys first a descending one.
bool First(const IndexSorter& s, int32_t a, int32_t b) {
  return s.ascending ? s.keys[a] > s.keys[b] : s.keys[a] <= s.keys[b];
}

}  // namespace

bool IndexSortInit(IndexSorter& s, const long double* keys, int32_t n, bool ascending) {
  FreeIndexSorter(s);
  s.count = n < 0 ? 0 : n;
  s.ascending = ascending ? 1 : 0;
  s.keys = new (std::nothrow) long double[s.count > 0 ? s.count : 1];
  if (!s.keys) {
    s.count = 0;
    return false;
  }
  for (int32_t i = 0; i < s.count; ++i) s.keys[i] = keys[i];
  return true;
}

void HeapSiftDown(IndexSorter& s, int32_t k, int32_t m) {
  int32_t* a = s.index;
  const int32_t t = a[k];
  int32_t j = 2 * k;
  while (j <= m) {
    if (j < m && First(s, a[j + 1], a[j])) ++j;
    if (!First(s, a[j], t)) break;
    a[k] = a[j];
    a[j] = t;
    k = j;
    j = 2 * k;
  }
}

void HeapSortIndexArray(IndexSorter& s, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) s.index[i] = i - 1;
  // Position 1 is sifted by the first pass of the second loop.
  for (int32_t k = n / 2; k >= 2; --k) HeapSiftDown(s, k, n);
  for (int32_t m = n; m >= 2; --m) {
    HeapSiftDown(s, 1, m);
    std::swap(s.index[1], s.index[m]);
  }
}

bool HeapSortIndices(IndexSorter& s, int32_t* order) {
  const int32_t n = s.count;
  s.index = new (std::nothrow) int32_t[n + 1];
  if (!s.index || !s.keys) {
    FreeIndexSorter(s);
    return false;
  }
  HeapSortIndexArray(s, n);
  for (int32_t i = 0; i < n; ++i) order[i] = s.index[i + 1];
  FreeIndexSorter(s);
  return true;
}

void FreeIndexSorter(IndexSorter& s) {
  delete[] s.keys;
  delete[] s.index;
  s.keys = nullptr;
  s.index = nullptr;
  s.count = 0;
}
