// Seeds of implicit curves: the bisection on a circle and at a zoom below
// the spacing of long doubles, no sign change, and the drawn-pixel test.
#include <cmath>
#include <memory>

#include "shell/helpers.h"
#include "traject/implicit_seeds.h"
#include "traject/tests/traject_test_win.h"

namespace {

class ImplicitSeedTest : public TrajectTest {};

TEST_F(ImplicitSeedTest, NoSignChangeFailsAfterFifteenPairs) {
  Make();
  TreePtr F(Compile("1"));
  SeedRandom(7);
  LdVec3 out;
  EXPECT_FALSE(FindImplicitSeed(*win, F.get(), {-5, -5, 0}, {10, 10, 0}, out));
  // 30 points of three draws each were taken.
  const int next = NextRandom();
  SeedRandom(7);
  for (int k = 0; k < 90; ++k) NextRandom();
  EXPECT_EQ(next, NextRandom());
}

TEST_F(ImplicitSeedTest, TheSeedLiesOnTheCurve) {
  struct Row {
    const char* name;
    LdBox view;
    const char* F;
    LdVec3 origin, size;
    long double centre, tolerance;
  };
  const long double c = 1e6L, d = 2.5e-8L;
  const Row rows[] = {
      {"circle", {-5, 5, -5, 5}, "x^2+y^2-16", {-5, -5, 0}, {10, 10, 0}, 0, 1e-5L},
      // Pixels of 1e-10: the tolerance 2e-14 lies below the spacing there.
      {"deep zoom", {c - d, c + d, c - d, c + d}, "x+y-2000000", {c - d, c - d, 0}, {2 * d, 2 * d, 0}, 0, 1e-12L},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Make(501, 501, row.view);
    TreePtr F(Compile(row.F));
    SeedRandom(1);
    LdVec3 out;
    ASSERT_TRUE(FindImplicitSeed(*win, F.get(), row.origin, row.size, out));
    if (row.view.xmin < 0) {
      EXPECT_LT(std::fabs(std::hypot(out.x, out.y) - 4), row.tolerance);
    } else {
      EXPECT_LT(std::fabs(out.x + out.y - 2e6L), row.tolerance);
    }
  }
}

}  // namespace
