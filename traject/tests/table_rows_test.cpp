// Rows of trajectory tables: columns, widths, separators, log axes and the
// length limit of the table text.
#include <cstdio>
#include <string>
#include <vector>

#include "traject/table_rows.h"
#include "traject/tests/traject_test_win.h"

namespace {

using TableRowTest = TrajectTest;

// Builds table rows and compares them as whole strings, so that separators, padding and line ends
// count as much as the digits. Row gives AppendTableRow an empty text each time and returns what
// was added. The tests of the length limit keep one text over several calls instead, because a
// refusal is remembered by the text. Single cells are tested below the row level, through
// ValueCell and AppendRightAligned.
std::string Row(TPlotWin& w, int kind, int width, int decimals, const long double* first, LdVec3 p) {
  std::vector<char> buffer(kTableTextLimit + 1);
  TableText text(buffer.data(), buffer.size());
  AppendTableRow(w, text, kind, width, decimals, first, p);
  return std::string(text.View());
}

TEST_F(TableRowTest, ColumnsByKindWidthAndDecimals) {
  Make();
  const long double three = 3, t = 123.4567L, half = 2.5L, big = 1e30L;
  struct Case {
    const char* what;
    int kind, width, decimals;
    const long double* first;
    LdVec3 p;
    std::string expected;
  };
  // A width of -1 separates the columns by tabs; other widths align them to the right. Cutting to
  // a width does not round: 123.4567 in 5 places is 123.4, not 123.5. The third coordinate appears
  // only in the cases of kind 30 and above, so the 9 of the first two is dropped. With 0 decimals
  // a coordinate keeps a leading blank.
  const Case cases[] = {
      {"sequence, tabs", 12, -1, 4, &three, {1.5L, 2.25L, 9}, "3\t1.5000\t2.2500\r\n"},
      {"sequence, width 9", 12, 9, 4, &three, {1.5L, 2.25L, 9}, "        3   1.5000   2.2500\r\n"},
      {"time cut to the width", 10, 5, 4, &t, {1, 2, 3}, "123.4" + std::string("1.000") + "2.000" + "\r\n"},
      {"no first value", 11, -1, 2, nullptr, {1, 2, 3}, "\t1.00\t2.00\r\n"},
      {"three coordinates above 29", 30, -1, 1, &half, {1, 2, 3}, "2.5\t1.0\t2.0\t3.0\r\n"},
      {"3D sequence index rounded, half toward zero", 32, -1, 1, &half, {1, 2, 3}, "2\t1.0\t2.0\t3.0\r\n"},
      {"37 without a first value", 37, 6, 1, nullptr, {1, 2, 3}, "   1.0   2.0   3.0\r\n"},
      {"index beyond 32 bits", 12, -1, 0, &big, {1, 2, 3}, "2147483647\t 1\t 2\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Row(*win, c.kind, c.width, c.decimals, c.first, c.p), c.expected) << c.what;
}

TEST_F(TableRowTest, LogAxesRowsShowValues) {
  Make();
  // The low bit makes x logarithmic and the next one y, so mode 3 turns (1, 2) into 10^1 and 10^2,
  // while mode 1 leaves y at 2. The first column is not converted.
  win->LogAxesMode = 3;
  const long double t = 0.5L;
  EXPECT_EQ(Row(*win, 10, -1, 4, &t, {1, 2, 7}), "0.5000\t10.0000\t100.0000\r\n");
  EXPECT_EQ(Row(*win, 30, -1, 1, &t, {1, 2, 7}), "0.5\t10.0\t100.0\t0.0\r\n");
  win->LogAxesMode = 1;
  EXPECT_EQ(Row(*win, 10, -1, 1, &t, {1, 2, 7}), "0.5\t10.0\t2.0\r\n");
}

TEST_F(TableRowTest, ARowThatWouldReachTheLimitIsDropped) {
  Make();
  const long double three = 3;
  struct Case {
    size_t length;
    bool taken;
  };
  // The row is 15 characters without its CR LF.
  for (const Case& c : {Case{999884, true}, Case{999885, false}, Case{999950, false}, Case{0, true}}) {
    std::vector<char> buffer(kTableTextLimit + 1);
    TableText text(buffer.data(), buffer.size());
    ASSERT_TRUE(text.Append(std::string(c.length, 'a')));
    AppendTableRow(*win, text, 12, -1, 4, &three, {1.5L, 2.25L, 0});
    EXPECT_EQ(text.Length(), c.taken ? c.length + 17 : c.length) << c.length;
    // A dropped row ends the table: a shorter one after it (8 characters,
    // which would fit the text it was refused) stays out too.
    AppendTableRow(*win, text, 12, -1, 0, nullptr, {1, 2, 0});
    // The second row has 6 characters before its CR LF, so after 999885 it would end at 999891,
    // below the limit; only the earlier refusal keeps it out.
    EXPECT_EQ(text.Length(), c.length == 0 ? 17 + 8 : c.taken ? c.length + 17 : c.length) << c.length;
  }
}

TEST_F(TableRowTest, HugeValuesPrintWhole) {
  Make();
  const long double t = 1e4000L, x = -1e4900L;
  const std::string row = Row(*win, 10, -1, 2, &t, {x, 1, 0});
  auto fixed = [](long double v) {
    // 6000 characters hold the longer number, about 4900 digits with sign and decimals; the resize
    // then cuts the string to the length snprintf reports.
    std::string s(6000, 0);
    s.resize(static_cast<size_t>(std::snprintf(s.data(), s.size(), "%.2Lf", v)));
    return s;
  };
  EXPECT_EQ(row, fixed(t) + "\t" + fixed(x) + "\t1.00\r\n");
  EXPECT_GT(row.size(), 8900u);
}

TEST(ValueCellTest, AWideNumberLosesFractionalDigitsOnly) {
  struct Case {
    long double v;
    int decimals, width;
    std::string expected;
  };
  // Decimals go first: 12345.670000 has 12 characters and loses one. If the cut falls at the
  // point, the point goes too, as in " 1234". An integer part wider than the column is not cut,
  // and its decimals then stay as well.
  const Case cases[] = {
      {-5, 6, 11, "  -5.000000"},
      {12345.67L, 6, 11, "12345.67000"},
      {123456789012.5L, 6, 11, "123456789012.500000"},
      {-1234567890.5L, 6, 11, "-1234567890"},
      {1234.5678L, 4, 5, " 1234"},
      {0.125L, 3, 5, "0.125"},
  };
  for (const Case& c : cases) {
    std::string row;
    AppendRightAligned(row, ValueCell(c.v, c.decimals), c.width);
    EXPECT_EQ(row, c.expected) << c.expected;
  }
}

TEST(TableTextTest, RowsGoInWholeUpToTheLimitAndNoneAfterARefusal) {
  std::vector<char> buffer(kTableTextLimit + 1);
  TableText text(buffer.data(), buffer.size());
  EXPECT_TRUE(text.Append(std::string(kTableTextLimit - 5, 'a')));
  EXPECT_FALSE(text.Append("123456"));
  // One character would fit into the five left, but the refusal before it holds until Clear.
  EXPECT_FALSE(text.Append("1"));
  EXPECT_EQ(text.Length(), kTableTextLimit - 5);
  EXPECT_EQ(buffer[kTableTextLimit - 5], 0);
  text.Clear();
  EXPECT_TRUE(text.Append(std::string(kTableTextLimit, 'b')));
  EXPECT_EQ(text.Length(), kTableTextLimit);
  EXPECT_EQ(buffer[kTableTextLimit], 0);
}

}  // namespace
