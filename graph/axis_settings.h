// The axis, tick, grid and label settings of a graph window, with the
// defaults of the graph layer's constructor (derived windows change some
// in theirs). Plain fields of the graph layer (graph/dvk_wing.h); the view
// history snapshots part of them (graph/view_record.h).
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

// Bits of GridFlags.
enum : int16_t {
  GridQ1 = 0x1,  // quadrants I .. IV in which rectangular grid lines are drawn
  GridQ2 = 0x2,
  GridQ3 = 0x4,
  GridQ4 = 0x8,
  GridRect = 0x10,    // rectangular grid
  GridPolar = 0x20,   // polar grid
  GridDotted = 0x40,  // grid lines dotted
};

struct AxisSettings {
  uint8_t AxesShown = 0;
  // 0 none, 1 x axis only, 2 y axis only, 3 both, 4 polar (the positive x
  // half-axis alone).
  int16_t AxisChoice = 3;
  uint8_t TicksShown = 1;
  uint8_t ArrowsShown = 0;
  uint8_t AxisArrowFlag = 0;  // arrowheads filled instead of two strokes
  uint8_t GridDots = 0;
  uint8_t AxisNamesShown = 0;
  uint8_t OriginLabelShown = 0;
  int16_t GridFlags = GridQ1 | GridQ2 | GridQ3 | GridQ4;
  int16_t PolarSectors = 12;
  // Bit 1: numbers on the x axis; 2: on the y axis; 4: along the bottom and
  // left edges of the view instead of along the axes.
  int16_t NumberOptions = 0;
  // Tick k of an axis stands for the world value k * TickSpacing.
  LdVec2 TickSpacing{1.0L, 1.0L};
  int32_t TickFirstX = 0;  // tick index ranges, from the tick fit
  int32_t TickLastX = 0;
  int32_t TickFirstY = 0;
  int32_t TickLastY = 0;
  int16_t TickSizePx = 10;  // whole tick, half on each side of the axis
  int16_t ArrowSizePx = 7;
  int16_t DotSizePx = 5;
  // World lengths of the pixel sizes above, after every view change.
  LdVec2 TickHalfLength;
  LdVec2 DotHalfSize;
  long double ArrowLen = 0.0L;  // in world x units
  // Every n-th tick carries a number, every n-th grid line is a major one.
  int16_t XLabelEvery = 1;
  int16_t YLabelEvery = 1;
  uint8_t XLabelsWithTicks = 0;  // the axis drawing writes that axis's numbers
  uint8_t YLabelsWithTicks = 0;
  uint8_t XPiLabels = 0;  // numbers as fractions of pi
  uint8_t YPiLabels = 0;
  uint8_t XPiStacked = 1;  // pi fractions stacked
  uint8_t YPiStacked = 1;
  // Decimals of the numbers (value mod 10); 10 or more appends UnitChar.
  int16_t XTickDecimals = 1;
  int16_t YTickDecimals = 1;
  int16_t UnitChar = 176;
  int16_t AxisPenWidth = 1;  // device pixels, on the screen and on the printer
  int16_t AxisPenWidthPrint = 2;
  int16_t GridPenWidth = 1;
  int16_t GridPenWidthPrint = 2;
  // Numbers may have an opaque background; also decides who draws the
  // axis names (0: the grid-and-axes pass, 1: the tick-number pass).
  uint8_t OpaqueAxisText = 1;
  // New axis settings were applied: the layered paint redraws the item
  // layer until the grid-and-axes pass clears it.
  uint8_t AxisRedrawPending = 0;
  int32_t LogAxesMode = 0;  // 0 linear, 1 log x, 2 log y, 3 both

  // Characters of axis texts.
  uint8_t MinusReplace = 0;  // '-' shown as MinusChar
  int16_t MinusChar = 150;
  int16_t PiChar = 112;  // 'p', pi in the symbol font of tick labels
};
