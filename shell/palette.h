// The drawing windows' palette: 61 colours, index 0 black and 1 white; any
// index outside 1..60 stands for entry 0. Printers without colour print
// each entry as a grey level.
#pragma once

#include <cstdint>

#include "shell/helpers.h"

inline constexpr int kPaletteSize = 61;

// The palette every drawing window starts with.
extern const ColorRef kDefaultPalette[kPaletteSize];

// Entry 0 for an index outside 1..60.
inline int PaletteSlot(int index) { return index >= 1 && index <= 60 ? index : 0; }

// Black stays black, white stays white, every other entry becomes a light
// grey, 180 + 0.29412 x its luminance (cut to an integer).
void ComputeGreyLevels(const ColorRef palette[kPaletteSize], int16_t grey[kPaletteSize]);

// Same red, green and blue.
inline bool ColorsEqual(ColorRef a, ColorRef b) { return (a & 0xFFFFFFu) == (b & 0xFFFFFFu); }
