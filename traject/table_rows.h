// One row of a trajectory table.
#pragma once

#include <string>

#include "shell/ldvec.h"

class TPlotWin;

// Table texts stay below this length.
inline constexpr size_t kTableTextLimit = 1000000;

// Appends the row and CR LF to text: the first value (none: an empty
// column; rows 12 and 32 a whole term index), then two coordinates, three
// for row kinds above 29 (in plot coordinates on log axes, turned back into
// values). A width of 0 or more pads or cuts each column to it; a negative
// width puts the window's separator before each coordinate instead. The
// row is dropped when it would bring the text to the limit.
void AppendTableRow(TPlotWin& win, std::string& text, int rowKind, int width, int decimals,
                    const long double* first, LdVec3 point);
