#include "traject/table_rows.h"

#include <cstring>

#include "items/plot_win.h"
#include "shell/helpers.h"

namespace {

// A long double in fixed notation may need thousands of digits.
void AppendFixed(std::string& row, long double v, int decimals) {
  char buffer[5120];
  FormatFixed(v, decimals + 2, decimals, buffer, sizeof buffer);
  row += buffer;
}

// Padded on the left with blanks to width, or cut to its first width
// characters (the columns hold ASCII only).
void AppendColumn(std::string& row, const std::string& column, int width) {
  if (column.size() >= static_cast<size_t>(width)) {
    row.append(column, 0, static_cast<size_t>(width));
  } else {
    row.append(static_cast<size_t>(width) - column.size(), ' ');
    row += column;
  }
}

}  // namespace

void AppendTableRow(TPlotWin& win, std::string& text, int rowKind, int width, int decimals,
                    const long double* first, LdVec3 point) {
  std::string row, column;
  if (first) {
    if (rowKind == 12 || rowKind == 32) {
      column = std::to_string(RoundToInt(*first));
    } else {
      AppendFixed(column, *first, decimals);
    }
    if (width > 0) {
      AppendColumn(row, column, width);
    } else {
      row += column;
    }
  }
  const int count = rowKind > 29 ? 3 : 2;
  long double coordinates[3] = {point.x, point.y, point.z};
  if (win.LogAxesMode > 0) {
    LdVec2 p{point.x, point.y};
    win.LogAxisToValue(p);
    coordinates[0] = p.x;
    coordinates[1] = p.y;
    coordinates[2] = 0;
  }
  for (int c = 0; c < count; ++c) {
    column.clear();
    AppendFixed(column, coordinates[c], decimals);
    if (width >= 0) {
      AppendColumn(row, column, width);
    } else {
      row += win.Separator;
      row += column;
    }
  }
  if (row.size() + text.size() + 100 >= kTableTextLimit) return;
  text += row;
  text += "\r\n";
}
