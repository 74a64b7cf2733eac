// The table of a stored dy/dx solution, as the tables window asks for it:
// rows of (x, y) without a first column, on the solution.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "traject/orbit_records.h"
#include "traject/tabulate.h"
#include "win2d/tests/plot2_test_fixture.h"

TEST_F(Plot2Test, ASlopeSolutionIsTabulatedAsPointsWithoutAFirstColumn) {
  TPlot2Win& w = Make();
  const int i = AddItem(211, {{2, "2x"}});
  OrbitRecord* rec = NewSlopeOrbit(w, i, {0, 1, 0}, 0.1L, 3, 2, 1);
  ASSERT_NE(rec, nullptr);
  std::string buffer(kTableTextLimit + 1, '\0');
  TableText text(buffer.data(), buffer.size());
  TabulateOrbit(w, text, i, rec, 12, 5);
  std::istringstream in{std::string(text.View())};
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::vector<double> v;
    double d;
    while (cells >> d) v.push_back(d);
    if (v.empty()) continue;
    ASSERT_EQ(v.size(), 2u) << line;
    // Runge-Kutta is exact on y = x^2 + 1.
    EXPECT_NEAR(v[1], v[0] * v[0] + 1, 1e-4) << line;
    ++rows;
  }
  EXPECT_GT(rows, 10) << text.View();
}
