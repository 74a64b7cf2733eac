// Small pieces shared by the readers of the document blocks of the plot
// window services.
#pragma once

#include <cstdint>
#include <cstdio>

#include "items/plot_win.h"
#include "shell/binary_io.h"
#include "shell/helpers.h"

namespace block_io {

inline bool ReadUInt16LE(std::FILE* f, uint16_t* v) {
  int16_t raw;
  if (!ReadInt16LE(f, &raw)) return false;
  *v = static_cast<uint16_t>(raw);
  return true;
}

// What is left of the file after the current position.
inline long BytesLeft(std::FILE* f) {
  const long here = std::ftell(f);
  return here < 0 ? 0 : FileLength(f) - here;
}

// A block that is not sound refuses the whole document.
inline int RefuseDocument(TPlotWin& win) {
  win.DocumentDamaged = 1;
  return 6;  // "dados inconsistentes"
}

}  // namespace block_io
