// The rows of the tables of values: the text they are appended to, the
// value cells, and one row of a trajectory table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/ldvec.h"

class TPlotWin;
struct OrbitRecord;

// Table texts never pass this length.
inline constexpr size_t kTableTextLimit = 1000000;
// Any long double in fixed notation with up to 15 decimals, and its end.
inline constexpr size_t kValueCellSize = 4960;

// A table's text in a caller's buffer of capacity bytes (the terminator
// included). Rows go in whole or not at all: the first row that would
// pass the limit (or the buffer) ends the table, and no later row goes in,
// so a table ends early but never has a gap.
class TableText {
 public:
  TableText(char* buffer, size_t capacity);
  void Clear();
  // The buffer was filled by other means: its text up to the first zero
  // (within the limit) becomes the table's.
  void Rescan();
  // False, leaving the text as it was, when the row does not fit.
  bool Append(std::string_view row);
  // Ends the table: no more rows.
  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }
  size_t Length() const { return length_; }
  const char* Data() const { return buffer_; }
  std::string_view View() const { return {buffer_, length_}; }

 private:
  char* buffer_;
  size_t capacity_;
  size_t length_ = 0;
  bool closed_ = false;
};

// The value in fixed notation with the decimals, at least decimals + 2
// wide.
std::string ValueCell(long double v, int decimals);
// Appends the text right-aligned to width (its own leading blanks
// dropped first). A longer number loses fractional
// digits only (and a point left last), so that it never reads as another
// number; one whose integer part is wider than the column is appended whole.
void AppendRightAligned(std::string& row, std::string_view text, int width);

// Appends the row and CR LF to text: the first value (none: an empty
// column; rows 12 and 32 a whole term index), then two coordinates, three
// for row kinds above 29 (in plot coordinates on log axes, turned back into
// values). A width of 0 or more right-aligns each column to it; a negative
// width puts the window's separator before each coordinate instead. The
// row is dropped, and the table ended, when it would bring the text within
// 100 characters of the limit.
void AppendTableRow(TPlotWin& win, TableText& text, int rowKind, int width, int decimals,
                    const long double* first, LdVec3 point);
