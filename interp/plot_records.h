// The list records of the sketch, shading and region code. The small
// utilities of number_lists.h walk and free them; the plot window services
// keep the shading and region lists and their stored form. Nodes are made
// with new and freed with delete, arrays with new[] and delete[].
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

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

// A region bounded by explicit graphs: between two graphs, or above or
// below one, optionally cut to an x interval whose ends may follow
// parameters. Stored as 37 bytes, field by field.
struct ShadeRecord {
  uint16_t firstItem = 0;    // the bounding graph
  uint16_t secondBound = 0;  // a second graph, or one of the bounds below
  int16_t packedLetters = 0;  // dot pattern + 9 * left letter + 225 * right letter
  uint8_t restricted = 0;     // 1: only between leftEnd and rightEnd
  long double leftEnd = 0;
  long double rightEnd = 0;
  uint16_t color = 0;         // palette index
  ShadeRecord* next = nullptr;
};
// The second bound when it is no graph. kShadeToAxis is used only by
// temporary records, never by a listed shade.
inline constexpr uint16_t kShadeAbove = 65535;
inline constexpr uint16_t kShadeBelow = 65534;
inline constexpr uint16_t kShadeToAxis = 65533;

// A region bounded by implicit curves: the conjunction of one inequality
// per item, sign 1 where the item's function is positive, 0 elsewhere.
struct RegionRecord {
  uint16_t* itemIndices = nullptr;  // count entries
  uint8_t* signs = nullptr;         // count entries
  int16_t count = 0;                // at least 1 in a listed region
  uint8_t shown = 1;
  PenSpec pen;
  RegionRecord* next = nullptr;
};
