/*
 * Checks five piecewise linear profiles over t from 0 to 1, whose order n sets the number of steps
 * or the width of the ramps. A table fixes their values at chosen points, and further tests cover
 * order one, shifted plateaus, continuity and extreme input. The staircases write through a
 * pointer and return a success flag, TrapezoidPulse returns its value directly, and WaveValue
 * selects a profile by number.
 */
#include "interp/wave_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One sample point with the expected value of each profile; the digit in a field name is the order
// used.
struct WaveRow {
  long double t;
  long double ramp3, plateau3, step2, wideEnd2, trapezoid2;
};

// With n = 3 the ramp staircase has five pieces of width 0.2, rising on the first, third and
// fifth. At t = 0.1 it is halfway up a rise of 1/3, hence 1/6. The rows at -0.5 and 1.5 show that
// the end values continue outside the range.
const WaveRow kWaveRows[] = {
    {-0.5, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {0.1, 1.0L / 6, 0, 0, 0, 0.5},
    {0.3, 1.0L / 3, 1.0L / 6, 0.25, 0, 1},
    {0.5, 0.5, 1.0L / 3, 0.5, 0.25, 1},
    {0.7, 2.0L / 3, 0.5, 0.75, 0.5, 1},
    {0.9, 5.0L / 6, 2.0L / 3, 1, 0.5, 0.5},
    {1, 1, 2.0L / 3, 1, 0.5, 0},
    {1.5, 1, 2.0L / 3, 1, 0.5, 0},
};

// The slope of a ramp multiplies the rounding error of t; the pulse of order 2 has slope 5.
constexpr double kTol = 1e-15;  // t = 0.1, 0.3, ... are not exact in binary

TEST(WaveShapesTest, TableOfTheProfiles) {
  for (const WaveRow& r : kWaveRows) {
    const double t = static_cast<double>(r.t);
    // No profile is expected to give -1, so a first call that succeeds without writing is caught.
    long double v = -1;
    ASSERT_TRUE(RampStaircase(r.t, 3, &v));
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(r.ramp3), kTol) << "ramp at " << t;
    ASSERT_TRUE(PlateauStaircase(r.t, 3, 0, &v));
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(r.plateau3), kTol) << "plateau at " << t;
    ASSERT_TRUE(StepStaircase(r.t, 2, &v));
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(r.step2), kTol) << "step at " << t;
    ASSERT_TRUE(WideEndStaircase(r.t, 2, 0, &v));
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(r.wideEnd2), kTol) << "wide end at " << t;
    EXPECT_NEAR(static_cast<double>(TrapezoidPulse(r.t, 2)), static_cast<double>(r.trapezoid2), kTol)
        << "trapezoid at " << t;
  }
}

TEST(WaveShapesTest, OrderOne) {
  for (long double t : {0.0L, 0.2L, 0.5L, 0.8L, 1.0L}) {
    long double v;
    RampStaircase(t, 1, &v);
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(t), kTol);  // the ramp t
    PlateauStaircase(t, 1, 0.25L, &v);
    EXPECT_EQ(v, 0.25L);  // the constant s
    WideEndStaircase(t, 1, 0.25L, &v);
    EXPECT_EQ(v, 0.25L);
  }
  // The step rises on [1/3, 2/3]; the pulse rises on [0, 1/3] and falls on [2/3, 1].
  long double v;
  StepStaircase(0.3L, 1, &v);
  EXPECT_EQ(v, 0.0L);
  StepStaircase(0.5L, 1, &v);
  EXPECT_NEAR(static_cast<double>(v), 0.5, kTol);
  StepStaircase(0.7L, 1, &v);
  EXPECT_EQ(v, 1.0L);
  EXPECT_NEAR(static_cast<double>(TrapezoidPulse(1.0L / 6, 1)), 0.5, kTol);
  EXPECT_EQ(TrapezoidPulse(0.5L, 1), 1.0L);
  EXPECT_NEAR(static_cast<double>(TrapezoidPulse(5.0L / 6, 1)), 0.5, kTol);
}

TEST(WaveShapesTest, CentredPlateaus) {
  // n = 4, s = 0.125: plateaus at the centres of the four steps.
  const long double plateaus[] = {0.05L, 0.3L, 0.6L, 0.95L};
  // Level i is i/4 + s, so the third is 0.5 + 0.125 = 0.625.
  const long double levels[] = {0.125L, 0.375L, 0.625L, 0.875L};
  for (int i = 0; i < 4; ++i) {
    long double v;
    PlateauStaircase(plateaus[i], 4, 0.125L, &v);
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(levels[i]), kTol) << i;
  }
}

TEST(WaveShapesTest, ProfilesAreContinuous) {
  // No jump larger than one ramp's slope times the sampling step.
  for (int n : {1, 2, 3, 7}) {
    long double prev[5] = {};
    const int samples = 20000;
    for (int i = 0; i <= samples; ++i) {
      const long double t = static_cast<long double>(i) / samples;
      long double v[5];
      RampStaircase(t, n, &v[0]);
      PlateauStaircase(t, n, 0, &v[1]);
      StepStaircase(t, n, &v[2]);
      WideEndStaircase(t, n, 0, &v[3]);
      v[4] = TrapezoidPulse(t, n);
      // At i = 0 there is no earlier sample to compare with.
      for (int k = 0; k < 5 && i > 0; ++k) {
        // The pulse is the steepest profile, climbing 1 within 1/(2n+1). For n = 7 it moves
        // 0.00075 per sample against a limit of 0.003, while a sudden staircase step of 1/7 would
        // far exceed it.
        EXPECT_LT(std::fabs(static_cast<double>(v[k] - prev[k])), 4.0 * (2 * n + 1) / samples)
            << "profile " << k << " n " << n << " t " << static_cast<double>(t);
      }
      for (int k = 0; k < 5; ++k) prev[k] = v[k];
    }
  }
}

TEST(WaveShapesTest, DegenerateInputsDoNotBreak) {
  long double v = 0;
  EXPECT_TRUE(WaveValue(500, 0.5L, 0, &v));  // an order below 1 counts as 1
  EXPECT_NEAR(static_cast<double>(v), 0.5, kTol);
  EXPECT_TRUE(WaveValue(510, NAN, 3, &v));
  EXPECT_TRUE(std::isnan(v));
  // For this order 2n + 1 does not fit in a 32-bit int.
  EXPECT_TRUE(WaveValue(520, 0.5L, 2147483647, &v));
  EXPECT_EQ(v, 1.0L);
  EXPECT_FALSE(WaveValue(504, 0.5L, 2, &v));
}

}  // namespace
