/*
 * Builds table text row by row in a caller's buffer that stays zero-terminated after each change.
 * AppendTableRow gathers one row in a string of its own, passing numbers through ValueCell and
 * AppendRightAligned, and hands it to Append only when finished. Once a row is refused the closed
 * flag holds until Clear or Rescan, so later, shorter rows cannot slip in after a gap.
 */
#include "traject/table_rows.h"

#include <cstring>

#include "items/plot_win.h"
#include "shell/helpers.h"

TableText::TableText(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) { Clear(); }

void TableText::Clear() {
  length_ = 0;
  closed_ = false;
  if (capacity_ > 0) buffer_[0] = 0;
}

void TableText::Rescan() {
  const size_t limit = capacity_ > 0 && capacity_ - 1 < kTableTextLimit ? capacity_ - 1 : kTableTextLimit;
  length_ = capacity_ > 0 ? strnlen(buffer_, limit) : 0;
  if (capacity_ > 0) buffer_[length_] = 0;
  closed_ = false;
}

bool TableText::Append(std::string_view row) {
  // One byte of the buffer is kept for the terminator. Since length_ never exceeds this limit,
  // limit - length_ below cannot wrap round, whereas adding the sizes could.
  const size_t limit = capacity_ > 0 && capacity_ - 1 < kTableTextLimit ? capacity_ - 1 : kTableTextLimit;
  if (closed_ || row.size() > limit - length_) {
    closed_ = true;
    return false;
  }
  std::memcpy(buffer_ + length_, row.data(), row.size());
  length_ += row.size();
  buffer_[length_] = 0;
  return true;
}

std::string ValueCell(long double v, int decimals) {
  char buffer[kValueCellSize];
  const int n = FormatFixed(v, decimals + 2, decimals, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n));
}

void AppendRightAligned(std::string& row, std::string_view text, int width) {
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  // A value formatted to a width of its own is aligned by its digits.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // With width 6, "123.4567" is cut to "123.45"; with width 4 the cut leaves "123.", which loses
  // its point and is padded to " 123". Text without a point counts wholly as integer part, so it
  // is never cut.
  if (text.size() > w) {
    const size_t point = text.find('.');
    const size_t integerPart = point == std::string_view::npos ? text.size() : point;
    if (integerPart > w) {
      row += text;
      return;
    }
    text = text.substr(0, w);
    if (text.back() == '.') text.remove_suffix(1);
  }
  row.append(w - text.size(), ' ');
  row += text;
}

void AppendTableRow(TPlotWin& win, TableText& text, int rowKind, int width, int decimals,
                    const long double* first, LdVec3 point) {
  std::string row;
  if (first) {
    const std::string column =
        rowKind == 12 || rowKind == 32 ? std::to_string(RoundToInt(*first)) : ValueCell(*first, decimals);
    if (width > 0) {
      AppendRightAligned(row, column, width);
    } else {
      row += column;
    }
  }
  // Row kind 32 thus has both a whole index and three coordinates, kind 12 an index and two.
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
    const std::string column = ValueCell(coordinates[c], decimals);
    if (width >= 0) {
      AppendRightAligned(row, column, width);
    } else {
      row += win.Separator;
      row += column;
    }
  }
  // The sum leaves out the CR LF: a row of 40 characters still goes in at length 999859, but at
  // 999860 it ends the table. A buffer smaller than the limit is guarded by Append instead.
  if (row.size() + text.Length() + 100 >= kTableTextLimit) {
    text.Close();
    return;
  }
  row += "\r\n";
  text.Append(row);
}
