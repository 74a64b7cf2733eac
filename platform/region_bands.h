// Regions kept as bands: runs of rows with the same pixel runs. Clip
// regions of metafiles arrive as rectangles and are combined with the
// device context's clip run by run.
#pragma once

#include <vector>

#include "platform/gdi_objects.h"

struct TRegion::Bands {
  struct Band {
    int top;
    int bottom;  // exclusive
    std::vector<TRegion::Span> spans;  // sorted, disjoint, not touching
  };
  std::vector<Band> bands;  // top to bottom, disjoint, none empty
};

bool BandsEmpty(const TRegion::Bands& b);
bool BandsContain(const TRegion::Bands& b, int x, int y);
void BandsRowSpans(const TRegion::Bands& b, int y, std::vector<TRegion::Span>& out);
TRect BandsBox(const TRegion::Bands& b);
