// Plain value types of the window layer: points, sizes, rectangles, colours
// and window handles. They carry no Qt type, so every library can use them.
#pragma once

#include <cstdint>

struct TPoint {
  int x = 0;
  int y = 0;
};

struct TSize {
  int cx = 0;
  int cy = 0;
};

// Right and bottom are exclusive.
struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// 0x00BBGGRR, as colours are stored in the program's files.
using TColor = uint32_t;

// Names a created window for as long as it exists; 0 is no window. Messages
// and callbacks hold handles rather than pointers, so one that outlives its
// window is simply dropped.
using THandle = uint32_t;
