// The table window on a plot window of this layer: the layout of every
// kind's table, the million-character limit, sections, caption, the next
// example, the parameter and number-format dialogs and saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "items/item_compiler.h"
#include "items/item_text.h"
#include "items/orbit_record.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/text_edit.h"
#include "services/table_win.h"
#include "services/tests/plot0_test_win.h"
#include "traject/tabulate.h"

namespace {

// Splits a table's text at CR LF. A line end at the very end adds no empty line, so "a\r\n" gives
// one line, while a blank line between two others is kept. A tail without a line end counts as a
// line, and an empty text gives none.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) {
      out.emplace_back(text.substr(at));
      break;
    }
    out.emplace_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// The text right-aligned in a column, so Cell("x", 4) is three spaces and x. A longer text comes
// back whole; that test has to come first, because the subtraction is unsigned.
std::string Cell(const std::string& s, int width) {
  return s.size() >= static_cast<size_t>(width) ? s : std::string(width - s.size(), ' ') + s;
}

// The engine's table modes give rows "k, trajectory's start x, its index"
// for each of count steps, and say what they were asked for.
struct StandInCalls {
  // One entry for each call, so comparing with a list of one value also checks that the engine was
  // asked exactly once.
  std::vector<int> widths, decimals;
  // Borrowed pointers, compared by address; the records belong to their items.
  std::vector<const OrbitRecord*> trajectories;
  int rows = 3;
};

// The window class is a parameter so that the 2D and the 3D tests share these helpers. Inherited
// names need "this->" because the base class depends on that parameter.
template <class Win>
class TableWinTestOf : public Plot0Fixture<Win> {
 protected:
  void SetUp() override {
    // The base makes the plot window, which the table window is built on.
    Plot0Fixture<Win>::SetUp();
    // Writes its rows through the same AppendTableRow as real tables, so widths, decimals and tabs
    // are still tested. The start x tells which trajectory was passed; -1 means none was.
    auto standIn = [this](TPlotWin& w, TableText& text, int, OrbitRecord* trajectory, int width, int decimals) {
      calls.widths.push_back(width);
      calls.decimals.push_back(decimals);
      calls.trajectories.push_back(trajectory);
      for (int k = 0; k < calls.rows; ++k) {
        const long double t = k;
        AppendTableRow(w, text, 10, width, decimals, &t, {trajectory ? trajectory->startX : -1, 0, 0});
      }
    };
    // All three engine modes get the same function. It is in place before the table window exists,
    // so no table of these tests runs the real engine.
    testhooks::SetTabulateStandIns({standIn, standIn, standIn});
    table = new TTableWin(this->win.get());
    ASSERT_TRUE(table->Create());
    table->Show(SW_SHOW);
  }
  void TearDown() override {
    // The functions hold a pointer to this fixture and must not outlive it.
    testhooks::SetTabulateStandIns({});
    // Null if SetUp stopped early. The table window goes before the base tears down the plot
    // window it refers to.
    if (table) {
      table->Destroy();
      delete table;
      table = nullptr;
    }
    Plot0Fixture<Win>::TearDown();
  }
  PlotItem& Item(int i) { return this->win->Item(i); }
  // An item of the kind with its formula texts, compiled.
  int Add(uint16_t kind, std::vector<std::string> texts, long double from = -5, long double to = 5,
          int16_t steps = 10) {
    auto& w = *this->win;
    // LastUsedIndex is -1 for an empty inventory, so the first item gets index 0 and the returned
    // index can be used at once.
    const int i = ++w.Inv->LastUsedIndex;
    InitPlotItem(&w.Inv->Items[i], static_cast<int16_t>(kind), 3, static_cast<uint16_t>(steps));
    PlotItem& it = w.Item(i);
    // The position in the list is the text's slot: {"", "x^2"} leaves slot 0 empty and puts the
    // formula in slot 1. A text longer than the slot is cut.
    for (size_t k = 0; k < texts.size(); ++k) std::snprintf(it.text[k], kItemTextSize, "%s", texts[k].c_str());
    it.tableFrom = from;
    it.tableTo = to;
    it.tableSteps = steps;
    // Compiled last, when the texts and the table range are in place. A test that changes what
    // compiling depends on has to compile again.
    CompileItem(w, i);
    return i;
  }
  // Trajectories of item i, start x = 1, 2, ... from the head.
  void AddTrajectories(int i, int n) {
    // Points at the link to fill next, which keeps the records in order without a case for the
    // first one. It starts by overwriting the item's list, so the item must have no trajectories
    // yet.
    OrbitRecord** tail = &Item(i).orbits;
    for (int k = 1; k <= n; ++k) {
      auto* r = new OrbitRecord;
      InitOrbitRecord(r, Item(i).kind, -1, -1, -1, -1, -1, 1);
      r->startX = k;
      *tail = r;
      tail = &r->next;
    }
  }
  // Sets the table window's own format, with the column width its format dialog would give: 6
  // decimals make columns of 11.
  void Decimals(int d, bool tabs = false) {
    table->Decimals = static_cast<int16_t>(d);
    table->FieldWidth = static_cast<int16_t>(d + 5);
    table->UseTabs = tabs;
  }
  // Selecting alone builds nothing; the rows come from BuildTableForItem. The trajectory counts
  // from 0 at the head of the item's list.
  std::vector<std::string> Show(int i, int trajectory = 0) {
    table->SelectItem(i, trajectory);
    table->BuildTableForItem();
    return Lines(table->Table.View());
  }
  std::vector<std::string> Rows() { return Lines(table->Table.View()); }
  bool Enabled(int id) { return testhooks::GetMenuItemState(table, id).enabled; }
  // The section menu is the fourth on the bar and is greyed as a whole, so it is found by position
  // and not by a command number.
  bool SectionMenuGreyed() { return table->GetMenu().GetMenuState(3, MF_BYPOSITION) & MF_GRAYED; }
  std::string Shown() { return table->Edit->GetText(); }
  // Prepares the answer for the next parameter dialog, so it is called before the command that
  // opens one. The texts are captured by value because the dialog appears after this function has
  // returned.
  void AnswerParameters(const std::string& low, const std::string& high, const std::string& steps) {
    testhooks::AnswerDialog("TABLELOHI", [=](testhooks::DialogDriver& d) {
      d.Type(211, low);
      d.Type(212, high);
      d.Type(213, steps);
      d.Click(1);
    });
  }

  TTableWin* table = nullptr;
  // Filled by the functions installed in SetUp, which look it up through the fixture; a test may
  // therefore reset it or change rows at any time.
  StandInCalls calls;
};

using TableWinTest = TableWinTestOf<Plot0TestWin>;
using TableWin3DTest = TableWinTestOf<Plot0Test3DWin>;

// ---- function tables -------------------------------------------------------------------------

TEST_F(TableWinTest, FunctionTablesByKindFormatAndFailure) {
  // Ten steps from -5 to 5 give 11 rows, 12 with the header. Columns are decimals + 5 wide:
  // 12345.67 with 6 decimals needs 12 characters in a column of 11 and loses one decimal, while a
  // 12-digit integer part does not fit in any case and is written in full.
  struct Case {
    const char* what;
    uint16_t kind;
    std::vector<std::string> texts;
    int decimals;
    bool tabs;
    size_t rows;  // header included
    std::string header, first, last;
  };
  const Case cases[] = {
      {"explicit", 201, {"", "x^2"}, 6, false, 12, Cell("x", 11) + Cell("y", 11),
       Cell("-5.000000", 11) + Cell("25.000000", 11), Cell("5.000000", 11) + Cell("25.000000", 11)},
      {"explicit in tab mode", 201, {"", "x^2"}, 6, true, 12, Cell("x", 6) + "\t" + Cell("y", 6),
       "  -5.000000\t25.000000", "   5.000000\t25.000000"},
      {"tab mode without decimals keeps the names", 201, {"", "x^2"}, 0, true, 12, "x\ty", "   -5\t25", "    5\t25"},
      {"polar: r, x, y", 202, {"", "", "2"}, 2, false, 12, Cell("t", 7) + Cell("r", 7) + Cell("x", 7) + Cell("y", 7),
       Cell("-5.00", 7) + Cell("2.00", 7) + Cell("0.57", 7) + Cell("1.92", 7),
       Cell("5.00", 7) + Cell("2.00", 7) + Cell("0.57", 7) + Cell("-1.92", 7)},
      {"parametric", 203, {"t", "-t"}, 1, false, 12, Cell("t", 6) + Cell("x", 6) + Cell("y", 6),
       Cell("-5.0", 6) + Cell("-5.0", 6) + Cell("5.0", 6), Cell("5.0", 6) + Cell("5.0", 6) + Cell("-5.0", 6)},
      {"parametric, y fails: the row fails", 203, {"t", "ln(t)"}, 1, false, 12, Cell("t", 6) + Cell("x", 6) + Cell("y", 6),
       Cell("-5.0", 6) + Cell("indefinido", 6), Cell("5.0", 6) + Cell("5.0", 6) + Cell("1.6", 6)},
      {"a wide value loses decimals only", 201, {"", "12345.67"}, 6, false, 12, Cell("x", 11) + Cell("y", 11),
       Cell("-5.000000", 11) + "12345.67000", Cell("5.000000", 11) + "12345.67000"},
      {"an integer part wider than the column is whole", 201, {"", "123456789012.5"}, 6, false, 12,
       Cell("x", 11) + Cell("y", 11), Cell("-5.000000", 11) + "123456789012.500000",
       Cell("5.000000", 11) + "123456789012.500000"},
  };
  // The items pile up in the inventory, which does no harm: a table shows just the item at the
  // index given.
  for (const Case& c : cases) {
    const int i = Add(c.kind, c.texts);
    Decimals(c.decimals, c.tabs);
    const auto rows = Show(i);
    ASSERT_EQ(rows.size(), c.rows) << c.what;
    EXPECT_EQ(rows[0], c.header) << c.what;
    EXPECT_EQ(rows[1], c.first) << c.what;
    EXPECT_EQ(rows.back(), c.last) << c.what;
  }
  // 1/x at x = 0.
  const int i = Add(201, {"", "1/x"});
  Decimals(6);
  const auto rows = Show(i);
  // Row 0 is the header and row 1 is x = -5, so x = 0 is row 6. The failure fills that cell and
  // the next row goes on normally.
  EXPECT_EQ(rows[6], Cell("0.000000", 11) + Cell("indefinido", 11));
  EXPECT_EQ(rows[7], Cell("1.000000", 11) + Cell("1.000000", 11));
}

// The table steps x or t through the interpreter's own variables, which the rest of the window
// uses too. Their former values must be back afterwards; 0.25 and 0.5 are exact in binary, so
// plain equality will do.
TEST_F(TableWinTest, TheFunctionTableRestoresTheVariablesItSet) {
  win->Interp.SetVariable(NodeCode::LetterX - NodeCode::LetterAt, 0.25L);
  win->Interp.SetVariable(NodeCode::LetterT - NodeCode::LetterAt, 0.5L);
  Show(Add(201, {"", "x"}));
  Show(Add(203, {"t", "t"}));
  EXPECT_EQ(win->Interp.GetVariable(NodeCode::LetterX - NodeCode::LetterAt), 0.25L);
  EXPECT_EQ(win->Interp.GetVariable(NodeCode::LetterT - NodeCode::LetterAt), 0.5L);
}

TEST_F(TableWinTest, LongTablesStopAtTheFitOrAtAWholeRowBelowTheLimit) {
  // The fit estimate: (1000000 - 35) / 35 rows, so the last index is 28568.
  const int parametric = Add(203, {"t", "t"}, 0, 32000, 32000);
  Decimals(6);
  auto rows = Show(parametric);
  // A row of three columns of 11 and its line end takes 35 characters, so 32000 steps do not fit.
  // Indices 0 to 28568 make 28569 rows, and the header is one more.
  ASSERT_EQ(rows.size(), 1u + 28569u);
  // 28568.000000 is cut by a decimal.
  EXPECT_EQ(rows.back(), "28568.00000" "28568.00000" "28568.00000");
  // Values of thousands of digits: far beyond what the estimate assumes.
  // exp(x) fails beyond x = 5000 or so; exp(4900) has 2129 digits a row.
  for (const char* formula : {"exp(x)", "exp(4900)"}) {
    // 1000 steps over 0 to 11000 put x at multiples of 11, from which the last row's index can be
    // checked below.
    const int wide = Add(201, {"", formula}, 0, 11000, 1000);
    Decimals(6, true);
    table->SelectItem(wide);
    table->BuildTableForItem();
    const std::string_view text = table->Table.View();
    EXPECT_LE(text.size(), kTableTextLimit) << formula;
    // The text must end in a complete line end: a row that does not fit is left out whole, not
    // cut.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << formula;
    rows = Rows();
    for (size_t r = 1; r < rows.size(); ++r) ASSERT_EQ(rows[r].find('\r'), std::string::npos) << formula;
  }
  // The second ended at the last whole row below the limit.
  EXPECT_GT(table->Table.Length(), kTableTextLimit - 2500);
  // At about 2150 characters a row, fewer than 470 fit in a million.
  EXPECT_LT(rows.size(), 500u);
  // Less the header, and counted from 0, the last row has index size - 2, and its x is 11 times
  // that.
  const std::string x = std::to_string(11 * (rows.size() - 2)) + ".000000";
  EXPECT_EQ(rows.back().substr(0, 12), Cell(x.substr(0, 11), 11) + "\t");
}

// With flag60 set, a function's table lists the iterates of its formula: x/2 from 4 gives 4, 2, 1
// and so on. opt34 is the number of steps and aux[15] the start, so 150 steps make 151 rows and a
// header.
TEST_F(TableWinTest, WebTablesAndWhatHasNone) {
  const int web = Add(201, {"", "x/2"});
  Item(web).flag60 = 1;
  Item(web).opt34 = 150;
  Item(web).aux[15] = 4;
  // The iterates take their format from the plot window, two decimals in columns of 10. The three
  // decimals given to the table window below must have no effect.
  win->Decimals = 2;
  win->FieldWidth = 8;
  Decimals(3);
  auto rows = Show(web);
  ASSERT_EQ(rows.size(), 152u);
  EXPECT_EQ(rows[0], "  n" + Cell("x(n)", 10));
  EXPECT_EQ(rows[1], "  0" + Cell("4.00", 10));
  EXPECT_EQ(rows[2], "  1" + Cell("2.00", 10));
  EXPECT_EQ(rows.back(), "150" + Cell("0.00", 10));
  // Tabs do not change it; a negative count is no step.
  Decimals(3, true);
  EXPECT_EQ(Show(web)[2], "  1" + Cell("2.00", 10));
  Item(web).opt34 = -4;
  rows = Show(web);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], " 0" + Cell("4.00", 10));
  // A failed iterate ends the rows.
  const int failing = Add(201, {"", "ln(x)"});
  Item(failing).flag60 = 1;
  Item(failing).opt34 = 9;
  // ln(1) is 0 and ln(0) fails, so the rows stop after n = 1 although nine steps were asked for.
  Item(failing).aux[15] = 1;
  rows = Show(failing);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], " 1" + Cell("0.00", 10));
  // A parametric curve in polar form has its flag60 set: its own table.
  Decimals(1);
  const int polar = Add(203, {"1", "t"});
  Item(polar).flag60 = 1;
  // Compiled again because the flag was set after Add had compiled the item.
  CompileItem(*win, polar);
  rows = Show(polar);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], Cell("t", 6) + Cell("x", 6) + Cell("y", 6));
  // Kinds without a table, and an index that is no item.
  for (int shown : {Add(205, {"0", "0", "1", "1"}), Add(209, {"0", "0"}), 99, -1}) {
    rows = Show(shown);
    ASSERT_EQ(rows.size(), 1u) << shown;
    EXPECT_EQ(rows[0], "não há tabela para este exemplo") << shown;
  }
}

// The values of each kind lie in blocks of 12 points: positions from 0, velocities from 12, masses
// from 24, and the starting positions and velocities from 60 and 72. The entry after the last body
// is the centre of gravity.
TEST_F(TableWinTest, OrbitSystemsShowEachBodyAndTheCentreThenTheSystem) {
  const int i = Add(219, {});
  PlotItem& it = Item(i);
  // Three bodies, entries 0 to 2, with the centre in entry 3.
  it.opt8 = 3;
  for (int b = 0; b <= 3; ++b) {
    // Each value has b added, so a block printed from the wrong entry shows: the centre's x must
    // be 10 + 3 = 13.
    it.meshPoints[b] = {10.0L + b, 20.0L + b, 0};
    it.meshPoints[12 + b] = {30.0L + b, 40.0L + b, 0};
    it.meshPoints[24 + b] = {50.0L + b, 0, 0};
    it.meshPoints[60 + b] = {1.0L + b, 2.0L + b, 0};
    it.meshPoints[72 + b] = {3.0L + b, 4.0L + b, 0};
  }
  it.aux[0] = 6.5L;
  it.aux[1] = 0.25L;
  // Counts kept as floating point are printed without their fraction, cut toward zero: 200.9 gives
  // 200 and -7.9 gives -7.
  it.rangeHi[0] = 200.9L;
  it.rangeHi[1] = -7.9L;
  win->Decimals = 2;
  win->FieldWidth = 9;
  const auto rows = Show(i);
  // Three bodies and the centre take 12 lines each, and the constants of the system 4 more.
  ASSERT_EQ(rows.size(), 4u * 12u + 4u);
  // Values right-aligned to the plot window's decimals + 4.
  const std::vector<std::string> first = {
      "corpo 0",           "",
      "x0  " + Cell("1.00", 6),  "y0  " + Cell("2.00", 6),  "x0' " + Cell("3.00", 6), "y0' " + Cell("4.00", 6),
      "x   " + Cell("10.00", 6), "y   " + Cell("20.00", 6), "x'  " + Cell("30.00", 6), "y'  " + Cell("40.00", 6),
      "massa" + Cell("50.00", 6), std::string(27, '-')};
  for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(rows[k], first[k]) << k;
  EXPECT_EQ(rows[12], "corpo 1");
  EXPECT_EQ(rows[24], "corpo 2");
  EXPECT_EQ(rows[36], "centro de gravidade ");
  EXPECT_EQ(rows[36 + 6], "x   " + Cell("13.00", 6));
  EXPECT_EQ(rows[48], "constante gravitacional      6.50");
  EXPECT_EQ(rows[49], "intervalo      0.25");
  EXPECT_EQ(rows[50], "pontos 200");
  EXPECT_EQ(rows[51], "cálculos -7");
  // A body count beyond the buffer's blocks shows no table.
  it.opt8 = 12;
  EXPECT_EQ(Show(i), std::vector<std::string>{"não há tabela para este exemplo"});
}

// ---- tables of the trajectory engine ----------------------------------------------------------

TEST_F(TableWinTest, TrajectoryIntegralAndIntrinsicTablesAskForTheWidthOrTabs) {
  // The kinds that the trajectory engine tabulates. Each has its own column names, and the engine
  // is given the column width, or -1 when tabs separate the columns.
  const int flow = Add(210, {"y", "-x"});
  AddTrajectories(flow, 1);
  const int integral = Add(206, {"0", "x"});
  const int intrinsic = Add(225, {"1"});
  const int nth = Add(220, {"x"});
  AddTrajectories(nth, 1);
  struct Case {
    int item;
    int decimals;
    bool tabs;
    std::string header;
    int width;
  };
  const Case cases[] = {
      {flow, 6, false, Cell("t", 11) + Cell("x", 11) + Cell("y", 11), 11},
      {flow, 6, true, Cell("t", 6) + "\t" + Cell("x", 6) + "\t" + Cell("y", 6), -1},
      {integral, 3, false, Cell("x", 8) + Cell("y", 8), 8},
      {intrinsic, 2, true, Cell("s", 2) + "\t" + Cell("x", 2) + "\t" + Cell("y", 2), -1},
      {nth, 1, true, "t\tx\tx'", -1},
  };
  for (const Case& c : cases) {
    // Forgets the calls of the case before and puts rows back to 3, which with the header gives
    // the 4 lines expected.
    calls = {};
    Decimals(c.decimals, c.tabs);
    const auto rows = Show(c.item);
    EXPECT_EQ(rows[0], c.header) << c.item;
    ASSERT_EQ(calls.widths, std::vector<int>{c.width}) << c.item;
    EXPECT_EQ(calls.decimals, std::vector<int>{c.decimals}) << c.item;
    EXPECT_EQ(rows.size(), 4u) << c.item;
  }
  // The format is still that of the last case, one decimal with tabs; the 1.0 is the start x of
  // the item's first trajectory.
  EXPECT_EQ(Show(flow)[1], "0.0\t1.0\t0.0");
}

// An item's trajectories are each shown in turn before the next item. An item without a table is
// not skipped but shows its message, and after the last item the walk starts again at index 0.
TEST_F(TableWinTest, NextExampleWalksEveryTrajectoryThenTheItemsAndWraps) {
  const int curve = Add(201, {"", "x"});
  const int flow = Add(210, {"y", "-x"});
  AddTrajectories(flow, 3);
  const int empty = Add(212, {"x", "y"});
  Show(curve);
  std::vector<std::string> seen;
  // Six steps: three trajectories, the item without any, the curve at index 0 after the wrap, and
  // the first trajectory once more.
  for (int k = 0; k < 6; ++k) {
    testhooks::PressKey(table, VK_F2);
    const auto rows = Rows();
    // The item's index with its first data row, or with the message when that is the only line.
    seen.push_back(std::to_string(table->ItemIndex) + ":" + (rows.size() > 1 ? rows[1] : rows[0]));
  }
  const std::vector<std::string> expected = {
      "1:" + Cell("0.00000", 10) + Cell("1.00000", 10) + Cell("0.00000", 10),
      "1:" + Cell("0.00000", 10) + Cell("2.00000", 10) + Cell("0.00000", 10),
      "1:" + Cell("0.00000", 10) + Cell("3.00000", 10) + Cell("0.00000", 10),
      "2:não há tabela para este exemplo",
      "0:" + Cell("-5.00000", 10) + Cell("-5.00000", 10),
      "1:" + Cell("0.00000", 10) + Cell("1.00000", 10) + Cell("0.00000", 10),
  };
  EXPECT_EQ(seen, expected);
  (void)empty;
}

// The table window remembers an item and a trajectory by number, and either can disappear while it
// is open. Each build and each step must look them up again and show the message when they are
// gone.
TEST_F(TableWinTest, ATrajectoryOrItemGoneMeanwhileShowsNoTable) {
  const int flow = Add(210, {"y", "-x"});
  AddTrajectories(flow, 2);
  Show(flow, 1);
  // Trajectory 1 is the second record, as counting starts at the head with 0.
  ASSERT_EQ(calls.trajectories.back(), Item(flow).orbits->next);
  // The orbits freed (as editing, deletion or a new document do).
  FreeItemOrbits(&Item(flow));
  EXPECT_EQ(Show(flow, 1), std::vector<std::string>{"não há tabela para este exemplo"});
  AddTrajectories(flow, 2);
  // Selected but not built, so that the next-example command is the first to meet the freed list.
  table->SelectItem(flow, 1);
  FreeItemOrbits(&Item(flow));
  table->CmNextExample();
  EXPECT_EQ(Rows(), std::vector<std::string>{"não há tabela para este exemplo"});
  // The item itself deleted: an empty inventory.
  AddTrajectories(flow, 1);
  table->SelectItem(flow, 0);
  FreePlotItem(&Item(flow));
  // -1 is the empty inventory: there is no next example to go to, and the caption has no item text
  // to show.
  win->Inv->LastUsedIndex = -1;
  table->CmNextExample();
  EXPECT_EQ(Rows(), std::vector<std::string>{"não há tabela para este exemplo"});
  table->BuildTableForItem();
  EXPECT_EQ(Rows(), std::vector<std::string>{"não há tabela para este exemplo"});
  EXPECT_EQ(table->GetCaption(), std::string("tabela []"));
}

// ---- sections, caption and menu ----------------------------------------------------------------

TEST_F(TableWinTest, SectionsOfWholeRowsCaptionAndCommands) {
  // 750 rows of 100 characters.
  calls.rows = 750;
  const int slope = Add(211, {"x"});
  AddTrajectories(slope, 1);
  Item(slope).orbits->axisCode = 2;
  Decimals(33);
  table->FieldWidth = 32;  // 3 x 32 + 2 = 98 characters a row, 66 the header
  table->SelectItem(slope);
  table->BuildTableForItem();
  ASSERT_EQ(table->LastSection, 2);
  const std::string text(table->Table.View());
  for (int k = 0; k <= table->LastSection; ++k) {
    // A section holds at most 30000 bytes and ends after a whole row: the header and 305 rows make
    // 29956, and one more row would make 30054.
    EXPECT_LE(table->SectionLength(k), 30000u) << k;
    // The character before the start of each later section must be a line end. For the last
    // section, which has no successor, its own start is looked at again.
    EXPECT_EQ(text[table->SectionStart(k + 1 <= table->LastSection ? k + 1 : k) - 1], '\n') << k;
  }
  EXPECT_EQ(table->SectionStart(1), 66u + 305u * 98u);
  const std::string item = ItemText(*win, slope);
  EXPECT_EQ(table->GetCaption(), "tabela [" + item + "; Runge-Kutta] [seção 1/3]");
  EXPECT_EQ(Shown(), text.substr(0, table->SectionStart(1)));
  // In the first section there is nothing to go back to; jumping and going forward are possible.
  EXPECT_FALSE(Enabled(843));
  EXPECT_TRUE(Enabled(845));
  EXPECT_TRUE(Enabled(743));
  EXPECT_FALSE(SectionMenuGreyed());
  testhooks::PressKey(table, 'F', true);
  EXPECT_EQ(table->GetCaption(), "tabela [" + item + "; Runge-Kutta] [seção 2/3]");
  EXPECT_EQ(Shown(), text.substr(table->SectionStart(1), table->SectionLength(1)));
  // Showing a section is nothing to undo.
  table->Edit->SetFocus();
  testhooks::PressKey(table, 'Z', true);
  EXPECT_EQ(Shown(), text.substr(table->SectionStart(1), table->SectionLength(1)));
  EXPECT_FALSE(table->IsModified());
  EXPECT_TRUE(Enabled(843));
  // Jumps outside 1..3 or to the section shown change nothing.
  for (const char* answer : {"0", "-1", "4", "2", "x"}) {
    Answer(answer);
    testhooks::PressKey(table, 'J', true);
    EXPECT_EQ(table->CurrentSection, 1) << answer;
  }
  std::vector<std::string> asked;
  testhooks::AnswerDialog("ONEINPUT", [&](testhooks::DialogDriver& d) {
    asked = {d.Caption(), d.Text(231), d.Text(211)};
    d.Type(211, "3");
    d.Click(1);
  });
  testhooks::PressKey(table, 'J', true);
  // The dialog counts sections from 1 and offers the one shown, so CurrentSection 1 appears as
  // "2".
  EXPECT_EQ(asked, (std::vector<std::string>{"entrada", "seção [1 ... 3]", "2"}));
  EXPECT_EQ(table->CurrentSection, 2);
  EXPECT_FALSE(Enabled(743));
  EXPECT_EQ(Shown(), text.substr(table->SectionStart(2)));
  testhooks::PressKey(table, 'B', true);
  EXPECT_EQ(table->CurrentSection, 1);
  // The methods of a dy/dx trajectory.
  for (auto [method, name] : {std::pair{0, "Euler"}, std::pair{1, "Euler modificado"}}) {
    // The trajectory's axisCode names its method in the caption: 0 and 1 here, and 2 was
    // Runge-Kutta above. It is read when the table is built, hence the rebuild.
    Item(slope).orbits->axisCode = static_cast<int16_t>(method);
    // One row fits in one section, so the section menu is greyed and the caption has no section
    // count.
    calls.rows = 1;
    table->BuildTableForItem();
    EXPECT_EQ(table->GetCaption(), "tabela [" + item + "; " + name + "]");
    EXPECT_TRUE(SectionMenuGreyed());
    EXPECT_FALSE(Enabled(843));
    EXPECT_FALSE(Enabled(845));
    EXPECT_FALSE(Enabled(743));
  }
}

// Without a line end to stop at, a section is cut at 30000 bytes, or just before if that would
// split a character. After the leading "a" each two-byte letter starts at an odd offset, so the
// cut moves from 30000 to 29999.
TEST_F(TableWinTest, SectionsOfTextWithoutLineEndsEndAtACharacterStart) {
  struct Case {
    std::string file;
    std::vector<size_t> starts;
  };
  std::string accents;
  for (int k = 0; k < 20000; ++k) accents += "ç";  // 40000 bytes
  const Case cases[] = {
      {std::string(40000, 'a'), {0, 30000}},
      {"a" + accents.substr(0, 39998) + "a", {0, 29999}},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/long.txt";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(path, std::ios::binary) << c.file;
    std::snprintf(table->FileData->FileName, sizeof table->FileData->FileName, "%s", path.c_str());
    ASSERT_EQ(table->LoadDocument(), 0);
    ASSERT_EQ(table->LastSection + 1, static_cast<int>(c.starts.size()));
    for (size_t k = 0; k < c.starts.size(); ++k) EXPECT_EQ(table->SectionStart(static_cast<int>(k)), c.starts[k]);
    EXPECT_EQ(Shown(), c.file.substr(0, c.starts[1]));
    EXPECT_FALSE(SectionMenuGreyed());
    table->CmSectionForward();
    EXPECT_EQ(Shown(), c.file.substr(c.starts[1]));
  }
  // A million characters of one line: never more than 51 sections.
  table->Table.Clear();
  table->Table.Append(std::string(kTableTextLimit, 'b'));
  table->SplitTableSections();
  // 33 full sections cover 990000 characters and the rest is the last one, index 33.
  EXPECT_EQ(table->LastSection, 33);
  EXPECT_EQ(table->SectionStart(33), 33u * 30000u);
  // Lines of 15001 characters: one a section, and the last section holds
  // what the 51 entries do not reach.
  table->Table.Clear();
  for (int k = 0; k < 66; ++k) table->Table.Append(std::string(15000, 'c') + "\n");
  table->SplitTableSections();
  EXPECT_EQ(table->LastSection, 50);
  EXPECT_EQ(table->SectionStart(50), 50u * 15001u);
}

TEST_F(TableWinTest, MenuKeysAndHelp) {
  // As made: the table's file name, its number-format dialog, columns of
  // the plot window's decimals + 5, an empty table.
  EXPECT_STREQ(table->FileData->FileName, "tabela.txt");
  EXPECT_EQ(table->NumberFormatKind, 19);
  EXPECT_EQ(table->Decimals, win->Decimals);
  EXPECT_EQ(table->FieldWidth, win->Decimals + 5);
  EXPECT_EQ(table->Table.Length(), 0u);
  // The text pointer leads into the buffer that the table window owns, which has one place more
  // than the million characters of the limit.
  EXPECT_EQ(table->Text, table->TableBuffer.get());
  EXPECT_EQ(table->TextCapacity, 1000001u);
  EXPECT_EQ(testhooks::MenuBarTexts(table).size(), 6u);
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {{59, "&Abrir ...\tCtrl+A"}, {119, "Selecionar &todas\tCtrl+T"}, {745, "&Proximo exemplo\tF2"},
                        {843, "&Atrás\tCtrl+B"},   {845, "&Saltar ...\tCtrl+J"},       {743, "A&vante\tCtrl+F"},
                        {758, "&Parâmetros"},        {105, "Form&atar ..."}};
  for (const Case& c : cases) {
    const auto state = testhooks::GetMenuItemState(table, c.id);
    EXPECT_TRUE(state.found) << c.id;
    EXPECT_EQ(state.text, c.text) << c.id;
  }
  // Confirms that the menu at position 3, which SectionMenuGreyed looks at, is the one with the
  // section commands.
  EXPECT_EQ(table->GetMenu().GetSubMenu(3).GetMenuItemID(0), 843);
  // Help: a text of the table's commands in the help window.
  testhooks::SendCommand(table, 351);
  ASSERT_NE(table->HelpWindow, nullptr);
  EXPECT_TRUE(table->HelpWindow->IsWindowVisible());
  const std::string help = table->HelpWindow->Edit->GetText();
  for (const char* word : {"F2", "Parâmetros", "Seção", "Ctrl+B", "Ctrl+J", "Ctrl+F", "Formatar"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  // Ctrl+T selects the whole section.
  Show(Add(201, {"", "x"}));
  testhooks::PressKey(table, 'T', true);
  EXPECT_EQ(table->Edit->GetSelectedText().size(), table->Edit->GetText().size());
}

// ---- the dialogs -------------------------------------------------------------------------------

TEST_F(TableWinTest, ParametersAreCheckedInOrderAndSetTheDefaultStepCount) {
  const int i = Add(201, {"", "x"});
  Show(i);
  struct Case {
    const char *low, *high, *steps;
    std::string box;
  };
  const Case refused[] = {
      {"1", "1", "5", "dados inconsistentes"},
      {"0", "1", "0", "dados inconsistentes"},
      {"(", "1", "5", ""},
      {"0", "1", "40000", "fora dos limites"},
      {"2", "1", "99999999999", "dados inconsistentes"},
  };
  for (const Case& c : refused) {
    boxes.clear();
    AnswerParameters(c.low, c.high, c.steps);
    table->CmParameters();
    ASSERT_EQ(boxes.size(), 1u) << c.low << " " << c.steps;
    // An empty text means that the message is the interpreter's own and is not compared.
    if (!c.box.empty()) EXPECT_EQ(boxes[0], c.box) << c.low << " " << c.steps;
    EXPECT_EQ(Item(i).tableFrom, -5);
    EXPECT_EQ(Item(i).tableTo, 5);
    EXPECT_EQ(Item(i).tableSteps, 10);
    EXPECT_EQ(win->DefaultTableSteps, 50);
  }
  long double expected = 0;
  // Makes sure that "(" is refused by the interpreter itself, as the third case assumes.
  EXPECT_NE(win->EvaluateText("(", &expected), 0);
  // What the dialog showed, then a good answer.
  Decimals(2);
  std::vector<std::string> shown;
  testhooks::AnswerDialog("TABLELOHI", [&](testhooks::DialogDriver& d) {
    shown = {d.Caption(), d.Text(211), d.Text(212), d.Text(213)};
    d.Type(211, "-2");
    d.Type(212, "2");
    // The leading blank must not keep the number from being read.
    d.Type(213, " 8");
    d.Click(1);
  });
  boxes.clear();
  ASSERT_TRUE(Enabled(758));
  testhooks::SendCommand(table, 758);
  EXPECT_EQ(shown, (std::vector<std::string>{"tabela de parâmetros", "-5.00", "5.00", "10"}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Item(i).tableSteps, 8);
  // An accepted step count also becomes the plot window's default.
  EXPECT_EQ(win->DefaultTableSteps, 8);
  const auto rows = Rows();
  // Eight steps make nine rows and the header, and the command has rebuilt the table at once.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.back(), Cell("2.00", 7) + Cell("2.00", 7));
  // Values too wide for the dialog's fields are offered as m*10^k: an
  // unchanged OK keeps them.
  Item(i).tableFrom = -1e30L;
  Item(i).tableTo = 2.5e40L;
  Decimals(15);
  testhooks::AnswerDialog("TABLELOHI", [&](testhooks::DialogDriver& d) {
    shown = {d.Text(211), d.Text(212)};
    d.Click(1);
  });
  table->CmParameters();
  EXPECT_EQ(shown, (std::vector<std::string>{"-1.000000000000000*10^30", "2.500000000000000*10^40"}));
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
  // Compared as a ratio, because at this size an absolute tolerance would mean nothing.
  EXPECT_NEAR(static_cast<double>(Item(i).tableFrom / -1e30L), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(Item(i).tableTo / 2.5e40L), 1, 1e-15);
  // Not for a trajectory's table.
  const int flow = Add(210, {"y", "-x"});
  AddTrajectories(flow, 1);
  Show(flow);
  EXPECT_FALSE(Enabled(758));
}

TEST_F(TableWinTest, TheNumberFormatMakesColumnsDecimalsPlusFiveWide) {
  const int i = Add(201, {"", "x^2"});
  Show(i);
  testhooks::AnswerDialog("FWDPTAB", [](testhooks::DialogDriver& d) {
    d.Type(211, "6");
    // The width typed here is disregarded: 6 decimals give columns of 11, whatever the field says.
    d.Type(212, "30");
    d.Click(1);
  });
  testhooks::SendCommand(table, 105);
  EXPECT_EQ(table->FieldWidth, 11);
  EXPECT_EQ(Rows().back(), Cell("5.000000", 11) + Cell("25.000000", 11));
  testhooks::AnswerDialog("FWDPTAB", [](testhooks::DialogDriver& d) {
    d.Type(211, "2");
    // Switches to tabs, after which the last column is no longer padded.
    d.Click(252);
    d.Click(1);
  });
  testhooks::SendCommand(table, 105);
  EXPECT_EQ(Rows().back(), Cell("5.00", 7) + "\t25.00");
}

// Typing changes the shown section alone, so any command that would replace it has to ask first.
// cancelar must keep the text, the section and the item; não discards the typing and carries on.
TEST_F(TableWinTest, ASectionTypedInIsAskedAboutBeforeItIsReplaced) {
  calls.rows = 750;
  const int flow = Add(210, {"y", "-x"});
  AddTrajectories(flow, 1);
  Decimals(33);
  table->FieldWidth = 32;
  Show(flow);
  const std::string section = Shown();
  testhooks::TypeText(table->Edit, "nota ");
  std::vector<std::string> asked;
  auto answer = [&](int button) {
    // The button is captured by value because the answer is used after this lambda has returned;
    // asked lives until the end of the test.
    testhooks::AnswerDialog("YNCMBOX", [&asked, button](testhooks::DialogDriver& d) {
      asked.push_back(d.Text(231));
      d.Click(button);
    });
  };
  // cancelar keeps the section and what was typed, for each replacement.
  for (int command : {743, 845, 745, 758}) {
    answer(2);
    testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
      d.Type(211, "2");
      d.Click(1);
    });
    testhooks::AnswerDialog("TABLELOHI", [](testhooks::DialogDriver& d) { d.Click(1); });
    testhooks::SendCommand(table, command);
    // Not every command opens each of these dialogs. An answer left over would otherwise be given
    // to a later one.
    testhooks::ClearDialogAnswers();
    EXPECT_EQ(Shown(), "nota " + section) << command;
    EXPECT_EQ(table->CurrentSection, 0) << command;
    EXPECT_EQ(table->ItemIndex, flow) << command;
  }
  EXPECT_EQ(asked.size(), 3u);  // the flow's table has no parameters
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked[0].find("tabela"), std::string::npos) << asked[0];
  // não lets it go.
  answer(89);
  testhooks::SendCommand(table, 743);
  EXPECT_EQ(table->CurrentSection, 1);
  EXPECT_FALSE(table->IsModified());
}

// What is written is the edit's text, the shown section with its changes, and not the whole table.
// The table's own text keeps its former content, so the typed words exist in the edit and in the
// file alone.
TEST_F(TableWinTest, SavingWritesTheShownSectionWithItsEditsAndKeepsTheTable) {
  calls.rows = 750;
  const int flow = Add(210, {"y", "-x"});
  AddTrajectories(flow, 1);
  Decimals(33);
  table->FieldWidth = 32;
  Show(flow);
  table->CmSectionForward();
  const std::string before(table->Table.View());
  const std::string section = Shown();
  // The caret goes to the start, so the typed words come before the section and the file can be
  // compared with a simple sum.
  table->Edit->SetSelection(0, 0);
  testhooks::TypeText(table->Edit, "nota ");
  EXPECT_TRUE(table->IsModified());
  // Find and a new font work on what is shown and keep the edit.
  table->FindInText("nota", false);
  table->ApplyFont();
  const std::string path = dir + "/t.txt";
  std::snprintf(table->FileData->FileName, sizeof table->FileData->FileName, "%s", path.c_str());
  ASSERT_TRUE(table->WriteDocument());
  table->ClearModified();
  std::ifstream in(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved, "nota " + section);
  EXPECT_EQ(std::string(table->Table.View()), before);
  EXPECT_EQ(table->CurrentSection, 1);
}

// ---- three dimensions --------------------------------------------------------------------------

TEST_F(TableWin3DTest, SurfaceMeshesAndSpaceCurves) {
  const int surface = Add(301, {"", "", "x+y"});
  PlotItem& s = Item(surface);
  // 36 divisions each way make 37 by 37 points, and the second index runs fastest in the mesh.
  s.gridU = 36;
  s.gridV = 36;
  s.rangeLo[0] = 0;
  s.rangeHi[0] = 36;
  s.rangeLo[1] = -1;
  s.rangeHi[1] = 35;
  // The value shows both indices, so swapped rows and columns would be noticed: 136 is i = 1, k =
  // 36.
  for (int i = 0; i <= 36; ++i)
    for (int k = 0; k <= 36; ++k) s.meshPoints[i * 37 + k].z = 100.0L * i + k;
  Decimals(1);
  auto rows = Show(surface);
  // The header and 37 rows, each with a column for y and 37 for x. The rows run from the highest y
  // down to the lowest, as on a plot, so the first is y = 35 with k = 36.
  ASSERT_EQ(rows.size(), 38u);
  for (const auto& row : rows) ASSERT_EQ(row.size(), 38u * 6u);
  EXPECT_EQ(rows[0].substr(0, 18), Cell("y \\ x", 6) + Cell("0.0", 6) + Cell("1.0", 6));
  EXPECT_EQ(rows[1].substr(0, 18), Cell("35.0", 6) + Cell("36.0", 6) + Cell("136.0", 6));
  EXPECT_EQ(rows.back().substr(0, 18), Cell("-1.0", 6) + Cell("0.0", 6) + Cell("100.0", 6));
  Decimals(1, true);
  EXPECT_EQ(Show(surface)[1].substr(0, 17), Cell("35.0", 6) + "\t36.0\t136.0");
  // Set directly, without compiling: the other kind shares the mesh layout and differs here in the
  // names at the corner.
  s.kind = 302;
  EXPECT_EQ(Show(surface)[0].substr(0, 6), Cell("t \\ r", 6));
  s.kind = 301;
  Decimals(6);
  // 302 lines of 302 columns of 11 characters are just over a million, so the table is refused
  // whole and not cut short.
  s.gridU = s.gridV = 300;
  EXPECT_EQ(Show(surface), std::vector<std::string>{"excesso de entradas"});
  // A mesh bigger than the item's buffer, with a small text.
  s.gridU = s.gridV = 99;
  Decimals(1);
  EXPECT_EQ(Show(surface), std::vector<std::string>{"excesso de entradas"});

  const int curve = Add(304, {"t", "t^2", "1/t"}, -1, 1, 2);
  rows = Show(curve);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], Cell("t", 6) + Cell("x", 6) + Cell("y", 6) + Cell("z", 6));
  EXPECT_EQ(rows[1], Cell("-1.0", 6) + Cell("-1.0", 6) + Cell("1.0", 6) + Cell("-1.0", 6));
  // 1/t fails at t = 0 and spoils the whole row, x and y included, as with plane parametric
  // curves.
  EXPECT_EQ(rows[2], Cell("0.0", 6) + "indefinido");
  // 2D kinds have no table here.
  EXPECT_EQ(Show(Add(201, {"", "x"})), std::vector<std::string>{"não há tabela para este exemplo"});
}

}  // namespace
