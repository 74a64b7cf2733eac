// The difference form of an equation, as the item editor stores implicit
// curves and surfaces.
#pragma once

#include <cstddef>

// L=R becomes "R-(L)" in out (capacity cap, cut to fit): true. Without "="
// or with nothing after it, false with out unchanged.
bool EquationToDifference(char* out, size_t cap, const char* equation);
