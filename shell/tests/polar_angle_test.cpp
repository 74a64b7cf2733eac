#include "shell/polar_angle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/constants.h"

namespace {

struct AngleCase {
  long double x, y, expected;
};

TEST(PolarAngle, TableOfQuadrantsAxesAndCut) {
  const AngleCase cases[] = {
      {1, 0, 0},
      {1, 1, PiD / 4},
      {-1, 1, 3 * PiD / 4},
      {-1, -1, -3 * PiD / 4},
      {1, -1, -PiD / 4},
      {-1, 0, PiD},       // the cut takes the value from above
      {-1, -0.0L, PiD},   // also for a negative zero
      {0, 2, HalfPiD},
      {0, -2, -HalfPiD},
      {0, 0, HalfPiD},    // origin
      {0, -0.0L, HalfPiD},
      {5e-17L, -3, -HalfPiD},  // |x| below 1e-16 counts as zero
      {-5e-17L, 3, HalfPiD},
      {2e-16L, 1, std::atan(1 / 2e-16L)},
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(static_cast<double>(Atan2(c.x, c.y)), static_cast<double>(c.expected), 1e-15)
        << "x=" << static_cast<double>(c.x) << " y=" << static_cast<double>(c.y);
    EXPECT_EQ(PolarAngle(LdVec2(c.x, c.y)), Atan2(c.x, c.y));
  }
}

TEST(PolarAngle, UsesTheDoublePrecisionPi) {
  // The exact results are the double pi widened, not the extended pi.
  EXPECT_EQ(Atan2(-1, 0), PiD);
  EXPECT_EQ(Atan2(0, 1), HalfPiD);
  EXPECT_NE(Atan2(-1, 0), 3.14159265358979323846264L);
}

}  // namespace
