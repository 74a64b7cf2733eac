// One entry of a graph window's view history: the view and a snapshot of
// the axis settings, as SaveViewState takes them. The grid dialog edits the
// axis settings through such a record as well.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

struct ViewRecord {
  // The bounds (xmin, xmax, ymin, ymax) when BoxMode is set, else
  // (cx, cy, hx, hy).
  long double View[4] = {};
  long double AspectFactor = 1.0L;

  int16_t NumberOptions = 0;
  int16_t GridFlags = 0;
  int16_t PolarSectors = 0;
  int16_t TickSizePx = 0;
  int16_t ArrowSizePx = 0;
  int16_t AxisChoice = 0;
  int16_t UnitChar = 0;

  uint8_t BoxMode = 0;
  uint8_t GridDots = 0;
  uint8_t TicksShown = 0;
  uint8_t AxisNamesShown = 0;
  uint8_t AxesShown = 0;
  uint8_t ArrowsShown = 0;
  uint8_t OriginLabelShown = 0;
  uint8_t XLabelsWithTicks = 0;
  uint8_t YLabelsWithTicks = 0;

  LdVec2 TickSpacing;

  int16_t XTickDecimals = 0;
  int16_t YTickDecimals = 0;
  int16_t XLabelEvery = 0;
  int16_t YLabelEvery = 0;

  uint8_t XPiLabels = 0;
  uint8_t YPiLabels = 0;
  uint8_t XPiStacked = 0;
  uint8_t YPiStacked = 0;

  ViewRecord* Next = nullptr;  // the next older record
};
