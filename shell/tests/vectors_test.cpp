/*
 * Checks the plane and space vector helpers in long double, mostly on inputs whose results can be
 * worked out by hand. Table-driven cases hand a copy to the functions that work in place, so the
 * untouched input can still be printed when a check fails. Results that are exact in binary are
 * compared with EXPECT_EQ, while those that go through roots, divisions or angles use LdNear. Two
 * contracts recur: what a refused call leaves in its argument, and whether the result may share
 * storage with an operand.
 */
#include "shell/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/constants.h"
#include "shell/tests/ld_expect.h"

namespace {
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();
}  // namespace

// The plane normalisation has a squared-length step that the space one lacks,
// so the same short vector is degenerate in the plane only.
TEST(NormalizeVec2, ShortOrUnmeasurableVectorsStayUnchanged) {
  struct Case {
    LdVec2 in;
    bool ok;
    LdVec2 out;
  } cases[] = {
      {{3, 4}, true, {0.6L, 0.8L}},
      {{2e-16L, 0}, false, {2e-16L, 0}},       // squared length 4e-32 < 1e-31
      {{3.3e-16L, 0}, true, {1, 0}},           // squared length just above 1e-31
      {{0, 0}, false, {0, 0}},
      {{-5e300L, 5e300L}, true, {-std::sqrt(0.5L), std::sqrt(0.5L)}},
      {{kInf, 0}, false, {kInf, 0}},
  };
  for (const Case& c : cases) {
    LdVec2 v = c.in;
    EXPECT_EQ(NormalizeVec2(v), c.ok) << LdText(c.in);
    EXPECT_TRUE(LdNear(v, c.out)) << LdText(c.in);
  }
  // NaN stands outside the table because it compares unequal even to itself. The unchanged x is
  // therefore checked with isnan, and y on its own.
  LdVec2 v(kNaN, 1);
  EXPECT_FALSE(NormalizeVec2(v));
  EXPECT_TRUE(std::isnan(v.x));
  EXPECT_EQ(v.y, 1);
}

// The limit here lies between 5e-17, which is refused, and 2e-16, which the plane version refuses
// but this one turns into a unit vector.
TEST(NormalizeVec3, ShortVectorsAboveTheZeroTolerancePass) {
  struct Case {
    LdVec3 in;
    bool ok;
    LdVec3 out;
  } cases[] = {
      {{2e-16L, 0, 0}, true, {1, 0, 0}},
      {{5e-17L, 0, 0}, false, {5e-17L, 0, 0}},
      {{1, -2, 2}, true, {1 / 3.0L, -2 / 3.0L, 2 / 3.0L}},
      {{0, 0, 0}, false, {0, 0, 0}},
      {{0, kInf, 0}, false, {0, kInf, 0}},
  };
  for (const Case& c : cases) {
    LdVec3 v = c.in;
    EXPECT_EQ(NormalizeVec3(v), c.ok) << LdText(c.in);
    EXPECT_TRUE(LdNear(v, c.out)) << LdText(c.in);
  }
}

TEST(SetLength, NegativeLengthReversesAndDegenerateStaysUnchanged) {
  LdVec2 v(3, 4);
  // The length is 5, so the factor is -10 / 5 = -2, which gives (-6, -8).
  EXPECT_TRUE(SetLengthVec2(v, -10));
  EXPECT_TRUE(LdNear(v, LdVec2(-6, -8)));
  // The squared length is 2e-32, below the 1e-31 step of the plane normalisation.
  LdVec2 tiny(1e-16L, 1e-16L);
  EXPECT_FALSE(SetLengthVec2(tiny, 5));
  EXPECT_EQ(tiny, LdVec2(1e-16L, 1e-16L));

  LdVec3 w(0, 3, 4);
  EXPECT_TRUE(SetLengthVec3(w, 10));
  EXPECT_TRUE(LdNear(w, LdVec3(0, 6, 8)));
  LdVec3 zero;
  EXPECT_FALSE(SetLengthVec3(zero, 10));
  EXPECT_EQ(zero, LdVec3Zero);
}

TEST(Distance, PlaneDistanceHasAZeroStepSpaceDistanceNot) {
  // The sum 1 + 1e-16 differs from 1 only where long double is wider than a 53-bit double. There
  // the zero comes from the function's own step, not from rounding of the argument.
  EXPECT_EQ(DistanceVec2(LdVec2(1, 2), LdVec2(1 + 1e-16L, 2)), 0);
  // The small offset is taken from 0, so it loses no digits, and the tolerance of 1e-30 is tight
  // enough to rule out a result of zero.
  EXPECT_TRUE(LdNear(DistanceVec3(LdVec3(0, 2, 0), LdVec3(1e-16L, 2, 0)), 1e-16L, 1e-30L));
  EXPECT_EQ(DistanceVec2(LdVec2(1, 1), LdVec2(4, 5)), 5);
  // The differences are 2, 3 and 6, and 4 + 9 + 36 = 49.
  EXPECT_EQ(DistanceVec3(LdVec3(1, 1, 1), LdVec3(3, 4, 7)), 7);
  EXPECT_EQ(L1DistanceVec2(LdVec2(1, -1), LdVec2(-2, 3)), 7);
  EXPECT_EQ(L1DistanceVec3(LdVec3(1, -1, 0), LdVec3(-2, 3, -0.5L)), 7.5L);
}

TEST(Products, CrossDotAndTripleFollowTheRightHandRule) {
  EXPECT_EQ(CrossVec2(LdVec2(1, 0), LdVec2(0, 1)), 1);
  EXPECT_EQ(CrossVec2(LdVec2(0, 1), LdVec2(1, 0)), -1);
  EXPECT_EQ(DotVec2(LdVec2(2, 3), LdVec2(4, -5)), -7);
  EXPECT_EQ(DotVec3(LdVec3(1, 2, 3), LdVec3(4, -5, 6)), 12);

  const LdVec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  LdVec3 out;
  EXPECT_EQ(CrossVec3(out, x, y), z);
  EXPECT_EQ(CrossVec3(out, y, z), x);
  EXPECT_EQ(CrossVec3(out, LdVec3(1, 2, 3), LdVec3(4, 5, 6)), LdVec3(-3, 6, -3));
  // The result may overwrite an operand.
  LdVec3 a(1, 2, 3);
  // Each component needs the old values of the others. If x were stored as -3 before y was
  // computed, y would become 3 * 4 - (-3) * 6 = 30 instead of 6.
  CrossVec3(a, a, LdVec3(4, 5, 6));
  EXPECT_EQ(a, LdVec3(-3, 6, -3));

  EXPECT_EQ(TripleProductVec3(x, y, z), 1);
  EXPECT_EQ(TripleProductVec3(y, x, z), -1);
  // The last two vectors have the cross product (12, -4, 1), and its dot product with (2, 0, 1) is
  // 24 + 1 = 25.
  EXPECT_EQ(TripleProductVec3(LdVec3(2, 0, 1), LdVec3(1, 3, 0), LdVec3(0, 1, 4)), 25);
}

TEST(RotateVec2, TurnsCounterClockwise) {
  LdVec2 v(1, 0);
  RotateVec2(v, HalfPiD);
  EXPECT_TRUE(LdNear(v, LdVec2(0, 1), 1e-16L));
  LdVec2 w(3, 4);
  RotateVec2(w, -PiD);
  EXPECT_TRUE(LdNear(w, LdVec2(-3, -4), 1e-15L));
}

TEST(Midpoint, HalvesTheSumAndMayOverwriteAnOperand) {
  LdVec2 m;
  EXPECT_EQ(MidpointVec2(m, LdVec2(1, 2), LdVec2(4, -6)), LdVec2(2.5L, -2));
  LdVec3 a(1, 2, 3);
  MidpointVec3(a, a, LdVec3(3, 2, 1));
  EXPECT_EQ(a, LdVec3(2, 2, 2));
}

// Input is (radius, angle). Unlike the space conversions, a refused call here clears the vector to
// (0, 0), for a NaN angle as well.
TEST(PolarConversion, AnglesBeyondTheLimitAreRefused) {
  struct Case {
    LdVec2 in;
    bool ok;
    LdVec2 out;
    long double tol;
  } cases[] = {
      {{2, 6e18L}, false, {0, 0}, 0},
      {{2, -6e18L}, false, {0, 0}, 0},
      {{2, HalfPiD}, true, {0, 2}, 1e-15L},
      {{2, PiD}, true, {-2, 0}, 1e-15L},
      {{1, kNaN}, false, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    LdVec2 v = c.in;
    EXPECT_EQ(PolarToCartesianVec2(v), c.ok) << LdText(c.in);
    EXPECT_TRUE(LdNear(v, c.out, c.tol)) << LdText(c.in);
  }
  // Exactly at the limit the angle is still taken.
  LdVec2 out(7, 7);
  // At so large an angle the direction is not worth checking, so only the radius is: the point
  // must still lie 3 from the origin.
  EXPECT_TRUE(PolarPointVec2(3, 5e18L, out));
  EXPECT_TRUE(LdNear(DistanceVec2(LdVec2Zero, out), 3, 1e-18L));
}

TEST(SpaceConversions, MapAnglesAndRefuseWithoutTouchingTheTriple) {
  LdVec3 v(1, 0, 0);
  EXPECT_TRUE(SphericalToCartesianVec3(v));
  EXPECT_EQ(v, LdVec3(0, 0, 1));

  v = LdVec3(2, HalfPiD, HalfPiD);  // on the y axis
  EXPECT_TRUE(SphericalToCartesianVec3(v));
  EXPECT_TRUE(LdNear(v, LdVec3(0, 2, 0), 1e-15L));

  // The triple is radius, angle around the z axis, angle from the z axis. Here 2 * sin(pi/3) =
  // sqrt(3), times cos(pi/4) gives sqrt(1.5), and z = 2 * cos(pi/3) = 1.
  v = LdVec3(2, PiD / 4, PiD / 3);
  EXPECT_TRUE(SphericalToCartesianVec3(v));
  EXPECT_TRUE(LdNear(v, LdVec3(std::sqrt(1.5L), std::sqrt(1.5L), 1), 1e-15L));

  // Either angle can cause the refusal. Only x and z are compared, since the NaN in the last
  // triple would make a comparison of the whole vector fail.
  for (LdVec3 refused : {LdVec3(1, 6e18L, 0), LdVec3(1, 0, -6e18L), LdVec3(1, kNaN, 0)}) {
    LdVec3 w = refused;
    EXPECT_FALSE(SphericalToCartesianVec3(w));
    EXPECT_EQ(w.x, refused.x);
    EXPECT_EQ(w.z, refused.z);
  }

  v = LdVec3(2, HalfPiD, 7);
  EXPECT_TRUE(CylindricalToCartesianVec3(v));
  EXPECT_TRUE(LdNear(v, LdVec3(0, 2, 7), 1e-15L));
  v = LdVec3(2, 6e18L, 7);
  EXPECT_FALSE(CylindricalToCartesianVec3(v));
  EXPECT_EQ(v, LdVec3(2, 6e18L, 7));
}

// The divisor is a magnitude, so signs survive and the smallest component may end as -1. In the
// last case 1e-17 is too small to be chosen, 4 is the divisor, and 1e-17 is still divided by it to
// 2.5e-18.
TEST(DivideBySmallestVec3, SmallestSignificantComponentBecomesOne) {
  struct Case {
    LdVec3 in, out;
  } cases[] = {
      {{0, -4, 2}, {0, -2, 1}},
      {{3, -3, 6}, {1, -1, 2}},        // a tie keeps the earlier component
      {{-6, 3, -3}, {-2, 1, -1}},
      {{1e-17L, 0, 0}, {1e-17L, 0, 0}},  // nothing significant: unchanged
      {{1e-17L, 8, -4}, {2.5e-18L, 2, -1}},
  };
  for (const Case& c : cases) {
    LdVec3 v = c.in;
    DivideBySmallestVec3(v);
    EXPECT_TRUE(LdNear(v, c.out)) << LdText(c.in);
  }
}

TEST(ExtendBounds, OnlyStrictlyOutsidePointsMoveABound) {
  LdVec2 lo(0, 0), hi(2, 2);
  EXPECT_FALSE(ExtendBoundsVec2(lo, LdVec2(2, 0), hi));
  EXPECT_EQ(lo, LdVec2(0, 0));
  EXPECT_EQ(hi, LdVec2(2, 2));

  // Default bounds start at the origin, which stays inside: the point (1, -1) raises only the
  // upper x and lowers only the lower y.
  LdVec2 lo2, hi2;
  EXPECT_TRUE(ExtendBoundsVec2(lo2, LdVec2(1, -1), hi2));
  EXPECT_EQ(lo2, LdVec2(0, -1));
  EXPECT_EQ(hi2, LdVec2(1, 0));

  LdVec3 lo3(0, 0, 0), hi3(1, 1, 1);
  ExtendBoundsVec3(lo3, LdVec3(-1, 0.5L, 3), hi3);
  EXPECT_EQ(lo3, LdVec3(-1, 0, 0));
  EXPECT_EQ(hi3, LdVec3(1, 1, 3));
}

TEST(PointInBox, BoundsAreInclusiveAndNotANumberIsOutside) {
  LdBox box;
  box.xmin = -1;
  box.xmax = 1;
  box.ymin = 0;
  box.ymax = 2;
  struct Case {
    LdVec2 p;
    bool in;
  } cases[] = {
      {{0, 1}, true},   {{1, 2}, true},     {{-1, 0}, true},   {{1.0000001L, 1}, false},
      {{0, -1e-30L}, false}, {{kNaN, 1}, false}, {{0, kNaN}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInLdBox(c.p, box), c.in) << LdText(c.p);
    // The same limits given as plain numbers, in the order xmin, xmax, ymin, ymax, must agree with
    // the box version. Every comparison with NaN is false, so a test that only looked for values
    // beyond a limit would let NaN in.
    EXPECT_EQ(PointInRangeVec2(c.p, -1, 1, 0, 2), c.in) << LdText(c.p);
  }
}

TEST(MaxMinVec3, ComponentwiseAndSafeWhenOutIsAnOperand) {
  LdVec3 out;
  MaxVec3(LdVec3(1, 5, -2), LdVec3(3, 0, -2), out);
  EXPECT_EQ(out, LdVec3(3, 5, -2));
  MinVec3(LdVec3(1, 5, -2), LdVec3(3, 0, -2), out);
  EXPECT_EQ(out, LdVec3(1, 0, -2));
  LdVec3 b(3, 0, -2);
  // Here b is both the second operand and the result; its x stays 3, y rises from 0 to 5, and the
  // equal z values stay -2.
  MaxVec3(LdVec3(1, 5, -2), b, b);
  EXPECT_EQ(b, LdVec3(3, 5, -2));
}
