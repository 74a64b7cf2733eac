// The list records of the sketch, shading and region code that the small
// utilities of number_lists.h walk and free. Only the fields those utilities
// touch are fixed here; the layers that own the records keep their other
// fields beside them. Nodes are made with new and freed with delete, arrays
// with new[] and delete[].
#pragma once

#include <cstdint>

// One node of a freehand sketch (26 bytes in documents, pointer at byte 22),
// also the layout of the region code's world-point lists.
struct SketchNode {
  uint8_t sketchData[20] = {};  // pen of a stroke start, or the world point
  uint16_t sketchCode = 0;      // 0 stroke start, 1 point, 2 last point
  SketchNode* next = nullptr;
};

// One pixel of a region shading.
struct PixelNode {
  int32_t x = 0;
  int32_t y = 0;
  uint8_t mark = 0;
  PixelNode* next = nullptr;
};

// The part of a shading record that holds its two parameter letters.
struct ShadeRecord {
  uint16_t firstItem = 0;
  uint16_t secondBound = 0;
  int16_t packedLetters = 0;  // dot pattern + 9 * left letter + 225 * right letter
};

// The two arrays a region owns.
struct RegionRecord {
  uint16_t* itemIndices = nullptr;
  uint8_t* signs = nullptr;
};
