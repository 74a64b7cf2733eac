// The rows the tables window gets for an item: indefinite integrals step by
// step from the base point, a failed integration ending the table, and the
// trajectory kinds each through its own tracer.
#include "traject/tabulate.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "items/orbit_record.h"
#include "traject/orbit_records.h"
#include "traject/tests/traject_test_win.h"
#include "traject/xdot_equations.h"

namespace {

// Turns table text back into numbers, so that the tests can compare values within a tolerance
// whatever the column layout. Each test opens a window, adds an item, lets a tabulating function
// write into the fixture's text and reads the rows through this function. Lines without a number
// are left out, and reading a line stops at the first cell that is not a number.
std::vector<std::vector<double>> Rows(std::string_view text) {
  std::vector<std::vector<double>> rows;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    // Extraction skips white space, so tabs, padding and the CR that getline leaves behind need no
    // handling.
    std::istringstream cells(line);
    std::vector<double> row;
    double v;
    while (cells >> v) row.push_back(v);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

}  // namespace

class TabulateTest : public TrajectTest {
 protected:
  TableText& Text() {
    buffer.assign(kTableTextLimit + 1, '\0');
    // The text is made after the buffer is filled, because assign may move the storage it points
    // into. Each call thus starts an empty table and ends the use of views of the previous one.
    text = std::make_unique<TableText>(buffer.data(), buffer.size());
    return *text;
  }
  std::string buffer;
  std::unique_ptr<TableText> text;
};

TEST_F(TabulateTest, AnIntegralCurveIsSummedStepByStepFromItsBasePoint) {
  struct Case {
    const char* f;
    const char* base;
    long double lo, hi;
    int steps;
    // y may be shorter than x: rows beyond its end are checked for their x alone, as for the
    // failed integral of ln(x).
    std::vector<double> x, y;
  } cases[] = {
      {"1", "0", 0, 1, 4, {0, 0.25, 0.5, 0.75, 1}, {0, 0.25, 0.5, 0.75, 1}},
      {"x^2", "0", 0, 2, 4, {0, 0.5, 1, 1.5, 2}, {0, 0.04167, 0.33333, 1.125, 2.66667}},
      {"x", "1", 0, 1, 2, {0, 0.5, 1}, {-0.5, -0.375, 0}},
      // The integral from 0 fails: its row is written, then no more.
      {"ln(x)", "0", 1, 2, 4, {1}, {}},
  };
  for (const Case& c : cases) {
    Make();
    // The base point is the first tree and the integrand the second. With base 1 and f = x the
    // curve is (x^2 - 1) / 2, so the table starts at -0.5 and reaches 0 at the base.
    PlotItem& it = AddItem(206, {c.base, c.f});
    it.tableFrom = c.lo;
    it.tableTo = c.hi;
    it.tableSteps = static_cast<int16_t>(c.steps);
    // X holds a value outside the tabulated ranges, so the check after the call would notice if
    // tabulating left its own x there.
    SetVariable('X', 7);
    TabulateIntegralCurve(*win, Text(), 0, 10, 5);
    const auto rows = Rows(text->View());
    // The row count must match before the loop, which uses the row number as an index into c.x.
    ASSERT_EQ(rows.size(), c.x.size()) << c.f << "\n" << text->View();
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 2u) << c.f;
      EXPECT_NEAR(rows[i][0], c.x[i], 1e-9) << c.f << " row " << i;
      if (i < c.y.size()) EXPECT_NEAR(rows[i][1], c.y[i], 1e-5) << c.f << " row " << i;
    }
    EXPECT_EQ(Variable('X'), 7) << c.f;
  }
}

TEST_F(TabulateTest, TheLastIntegralRowIsExactlyTheMaximum) {
  Make();
  PlotItem& it = AddItem(206, {"0", "1"});
  it.tableFrom = 0;
  it.tableTo = 1;
  it.tableSteps = 3;
  TabulateIntegralCurve(*win, Text(), 0, -1, 15);
  const auto rows = Rows(text->View());
  ASSERT_EQ(rows.size(), 4u);
  // A third has no exact binary form, so adding it up could miss 1; the comparison is therefore
  // exact, with no tolerance.
  EXPECT_EQ(rows.back()[0], 1.0);
}

TEST_F(TabulateTest, AnOrbitIsTabulatedByTheTracerOfItsKind) {
  // x'' = 2 cos t - x, x(0) = 1, x'(0) = 0, Runge-Kutta, h = 0.1, 50 steps.
  Make(501, 501, {-10, 10, -10, 10});
  PlotItem& xdot = AddItem(220);
  xdot.order = 2;
  {
    XdotLimitScope limit(win->Interp, 2);
    // The formula refers to xdot(0), here x itself, and is compiled while the limit of 2, the
    // order of the equation, is in force.
    xdot.tree[2] = Compile("2cos(t)-xdot(0)");
  }
  OrbitRecord& rec = *NewXdotOrbit(*win, 0, "1;0;", 0, 0.1L, 2, 3, 1);
  rec.endT = 50;
  TabulateOrbit(*win, Text(), 0, &rec, 10, 5);
  auto rows = Rows(text->View());
  ASSERT_EQ(rows.size(), 51u) << text->View();
  EXPECT_NEAR(rows.front()[0], 0, 1e-12);
  EXPECT_NEAR(rows.back()[0], 5.0, 1e-9);
  // The exact solution is x = cos t + t sin t, which at t = 5 is 0.28366 - 4.79462 = -4.51096.
  EXPECT_NEAR(rows.back()[1], -4.51096, 1e-5);

  // A 2D flow: t, x, y.
  Make();
  AddItem(210, {"-y", "x"});
  OrbitRecord& flow = *NewFlowOrbit(*win, 0, {1, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 1);
  TabulateOrbit(*win, Text(), 0, &flow, 10, 5);
  rows = Rows(text->View());
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(rows.front().size(), 3u);
  EXPECT_NEAR(rows.front()[1], 1, 1e-9);

  // A sequence: its term numbers first.
  Make();
  AddItem(212, {"x/2", "y"});
  OrbitRecord& seq = *NewSequenceOrbit(*win, 0, {1, 1, 0}, 3, 1, 4);
  TabulateOrbit(*win, Text(), 0, &seq, 10, 5);
  rows = Rows(text->View());
  ASSERT_FALSE(rows.empty()) << text->View();
  // Term numbers start at 0 and rise by one, so each equals its row number.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], static_cast<double>(i));

  // A kind without trajectories gives no rows.
  Make();
  AddItem(201, {"x^2"});
  // The record is made just like the flow's above; the item's kind 201 is what leaves the table
  // empty.
  OrbitRecord& other = *NewFlowOrbit(*win, 0, {1, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 1);
  TabulateOrbit(*win, Text(), 0, &other, 10, 5);
  EXPECT_EQ(text->Length(), 0u);
}

TEST_F(TabulateTest, OnlyIntrinsicCurvesHaveIntrinsicTables) {
  Make();
  AddItem(201, {"x^2"});
  AddItem(210, {"-y", "x"});
  // Both items are ordinary kinds, a curve and a flow, and Text() empties the table before each
  // call, so a length of 0 means that nothing was written for that item.
  for (int item : {0, 1}) {
    TabulateIntrinsicCurve(*win, Text(), item, 10, 5);
    EXPECT_EQ(text->Length(), 0u) << item;
  }
}
