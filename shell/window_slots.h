// The table of open document windows: one window-kind code per entry, a
// value below 1 marking a free entry. A window takes its entry when the
// frame creates it and frees it when it is destroyed.
#pragma once

#include <cstdint>

inline constexpr int kWindowSlotCount = 12;

// Window-kind codes.
enum : int32_t {
  kSlotKind2D = 20,        // 2D window and planets window
  kSlotKindMapperXY = 21,  // mapper on the xy plane (its domain window)
  kSlotKindMapperZ = 22,   // mapper on the z plane
  kSlotKindLog = 23,       // window with logarithmic axes
  kSlotKind3D = 30,
};

extern int32_t WindowSlotTable[kWindowSlotCount];

// The first free index, else -1.
int FindFreeWindowSlot();
int CountFreeWindowSlots();
