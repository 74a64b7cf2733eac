/*
 * Linear scans over the shared table: when it is full, they give -1 and 0.
 */
#include "shell/window_slots.h"

int32_t WindowSlotTable[kWindowSlotCount];

int FindFreeWindowSlot() {
  for (int i = 0; i < kWindowSlotCount; ++i)
    if (WindowSlotTable[i] < 1) return i;
  return -1;
}

int CountFreeWindowSlots() {
  int n = 0;
  for (int32_t kind : WindowSlotTable)
    if (kind < 1) ++n;
  return n;
}
