// The walk of an indefinite-integral item across its interval.
#pragma once

#include <cstdint>

struct PlotItem;
class TPlot0Win;

// [a, b] is the item's interval within the view's x range (its whole
// interval through a coordinate map), walked in n steps of h, h about half
// a pixel over the density. n is 0, no step, when b <= a; otherwise at
// least 1.
struct IntegralWalk {
  long double a = 0, b = 0, h = 0;
  int32_t n = 0;
};
IntegralWalk PlanIntegralWalk(const TPlot0Win& win, const PlotItem& item);
