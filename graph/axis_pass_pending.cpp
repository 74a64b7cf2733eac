// What the grid-and-axes pass calls of the layer still to come: the tick
// numbers and the axis names. Until it lands nothing is written.
#include "graph/dvk_wing.h"

void TDvkWing::DrawXTickLabel(TDC&, long double, long double, bool, bool, ColorRef, int, const ColorRef*) {}

void TDvkWing::DrawXPiFraction(TDC&, long double, long double, bool, bool, ColorRef, int, PenSpec, const ColorRef*) {}

void TDvkWing::DrawYTickLabel(TDC&, long double, long double, bool, bool, ColorRef, int, const ColorRef*) {}

void TDvkWing::DrawYPiFraction(TDC&, long double, long double, bool, bool, ColorRef, int, PenSpec, const ColorRef*) {}

void TDvkWing::DrawAxisNames(TDC&) {}
