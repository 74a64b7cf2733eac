// The view of a graph window: the world rectangle it shows and the scales
// that map it onto the drawing area. Plain fields of the graph layer
// (graph/dvk_wing.h), kept consistent by UpdateView.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

struct ViewRecord;

struct ViewState {
  LdVec2 ViewCentre{0.0L, 0.0L};
  LdVec2 HalfExtents{5.0L, 5.0L};     // hx, hy in world units
  LdVec2 UnitsPerPixel{0.02L, 0.02L};
  LdVec2 PixelsPerUnit{50.0L, 50.0L};
  LdBox ViewBox{-5.0L, 5.0L, -5.0L, 5.0L};
  // IsInView tests this box instead while UseAltViewBox is set (log axes,
  // the view dialog).
  LdBox AltViewBox{-5.0L, 5.0L, -5.0L, 5.0L};
  // Device y scale over x scale; 1 is square units.
  long double AspectFactor = 1.0L;
  uint8_t UseAltViewBox = 0;
  // 1: the view is given by its bounds, with independent scales; 0: by
  // centre, half-width and AspectFactor.
  uint8_t BoxMode = 0;
  // The cached item layer was painted for the current view; view changes
  // clear it, the layered paint sets it.
  uint8_t ViewLayerValid = 0;
  // Newest record of the view history (a stack without depth limit).
  ViewRecord* ViewHistoryHead = nullptr;
};
