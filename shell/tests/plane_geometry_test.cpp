/*
 * Pins down the plane geometry routines on points whose results can be worked out by hand: angles,
 * rotation, projection on a line, intersections of lines and circles, and the centres and measures
 * of triangles and polygons. Most tests run a table of inputs through one routine and compare
 * within a tolerance, or exactly where the result must be exact. Much of the table space goes to
 * degenerate input, because the routines differ there: some leave their outputs alone, others
 * write zeros or a marker. Outputs are therefore often preset to a value that no result has.
 */
#include "shell/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/constants.h"
#include "shell/tests/ld_expect.h"
#include "shell/vectors.h"

namespace {
// Used as a radius, to show that a circle without a valid size counts as a miss.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
const LdVec2 kUntouched(-777, 777);  // marks an output that must not be written
}  // namespace

// Angles are built on the double-precision pi, so exact cases compare with PiD.
TEST(AngleOfVec2, CoversTheHalfOpenCircleWithTheProgramsPi) {
  // The rows beside the axes matter most. With x at 1e-17 the result is the plain quarter turn, as
  // if x were zero. On the negative x axis a y of zero, even negative zero, gives +pi, while
  // -1e-20 already gives -pi. The origin has no direction but still yields +pi/2.
  struct Case {
    LdVec2 v;
    long double angle;
    long double tol;
  } cases[] = {
      {{0, 0}, HalfPiD, 0},
      {{-1, 0}, PiD, 0},
      {{-1, -0.0L}, PiD, 0},
      {{-1, -1e-20L}, -PiD, 1e-18L},
      {{1e-17L, -5}, -HalfPiD, 0},
      {{-1e-17L, 5}, HalfPiD, 0},
      {{2, 0}, 0, 0},
      {{1, 1}, std::atan(1.0L), 0},
      {{-1, 1}, PiD - std::atan(1.0L), 1e-18L},
      {{-1, -std::sqrt(3.0L)}, std::atan(std::sqrt(3.0L)) - PiD, 1e-18L},
  };
  for (const Case& c : cases) EXPECT_TRUE(LdNear(AngleOfVec2(c.v), c.angle, c.tol)) << LdText(c.v);
}

TEST(SignedAngleVec2, SignFollowsTurnStraightAnglesArePositive) {
  struct Case {
    // The angle runs from the arm vertex-p to the arm vertex-q, positive when counterclockwise.
    // For p = (6, 5), vertex = (5, 5), q = (5, 7) the arms are (1, 0) and (0, 2), hence +pi/2.
    LdVec2 p, vertex, q;
    // Angles very near 0 or pi snap to the exact value. For q = (-1, -1e-7) the cosine is about -1
    // + 5e-15, closer to -1 than 1e-13, so the result is +pi and the sign of the turn is lost. For
    // two arms of 1e-5 the squared lengths multiply to 1e-20, below the limit of 1e-16, and the
    // angle is 0.
    long double angle;
    long double tol;
  } cases[] = {
      {{1, 0}, {0, 0}, {0, 1}, HalfPiD, 0},
      {{1, 0}, {0, 0}, {0, -1}, -HalfPiD, 0},
      {{1, 0}, {0, 0}, {-1, 0}, PiD, 0},
      {{6, 5}, {5, 5}, {5, 7}, HalfPiD, 0},
      {{1, 0}, {0, 0}, {-1, std::sqrt(3.0L)}, 2 * PiD / 3, 1e-15L},
      {{1, 0}, {0, 0}, {-1, -std::sqrt(3.0L)}, -2 * PiD / 3, 1e-15L},
      // Nearly straight: +pi although q lies clockwise of p.
      {{1, 0}, {0, 0}, {-1, -1e-7L}, PiD, 0},
      // Nearly zero: the cosine is within 1e-13 of 1.
      {{1, 0}, {0, 0}, {1, 1e-7L}, 0, 0},
      {{3, 3}, {3, 3}, {0, 1}, 0, 0},  // p = vertex
      // Arms whose squared lengths multiply below 1e-16 count as empty.
      {{1e-5L, 0}, {0, 0}, {0, 1e-5L}, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(LdNear(SignedAngleVec2(c.p, c.vertex, c.q), c.angle, c.tol))
        << LdText(c.p) << LdText(c.vertex) << LdText(c.q);
}

TEST(RotateAboutPointVec2, TurnsAndScalesByTheComplexFactor) {
  LdVec2 p(2, 1);
  // The offset from the centre is multiplied by the second argument as a complex number: (2, 1) -
  // (1, 1) = (1, 0), times i gives (0, 1), and adding the centre back gives (1, 2). A factor of
  // length 2 also doubles the distance.
  RotateAboutPointVec2(LdVec2(1, 1), LdVec2(0, 1), p);
  EXPECT_EQ(p, LdVec2(1, 2));
  // The point is both input and output, so it has to be set again before each call.
  p = LdVec2(2, 1);
  RotateAboutPointVec2(LdVec2(1, 1), LdVec2(0, 2), p);
  EXPECT_EQ(p, LdVec2(1, 3));
  p = LdVec2(4, 5);
  RotateAboutPointVec2(LdVec2(1, 1), LdVec2(0.6L, 0.8L), p);  // (3, 4) turned: (-1.4, 4.8)
  EXPECT_TRUE(LdNear(p, LdVec2(-0.4L, 5.8L)));
}

TEST(ProjectOnLineVec2, FootAndParameterAlsoOutsideTheSegment) {
  struct Case {
    LdVec2 p, a, b, foot;
    // The parameter is 0 at a and 1 at b and is not clamped: for p = (3, 1) on the line through
    // (0, 0) and (1, 1) it is (3 + 1) / 2 = 2, which puts the foot at (2, 2), beyond b.
    long double t;
  } cases[] = {
      {{0, 5}, {-1, 0}, {1, 0}, {0, 0}, 0.5L},
      {{3, 1}, {0, 0}, {1, 1}, {2, 2}, 2},
      {{-1, -3}, {0, 0}, {1, 1}, {-2, -2}, -2},
      {{1, 1}, {0, 0}, {1, 1}, {1, 1}, 1},
  };
  for (const Case& c : cases) {
    LdVec2 foot = kUntouched;
    long double t = -1;
    ASSERT_TRUE(ProjectOnLineVec2(c.p, c.a, c.b, foot, t)) << LdText(c.p);
    EXPECT_TRUE(LdNear(foot, c.foot)) << LdText(c.p);
    EXPECT_TRUE(LdNear(t, c.t)) << LdText(c.p);
    LdVec2 foot2;
    // FootOnLineVec2 must agree with the longer routine to the last bit, hence the exact
    // comparison.
    ASSERT_TRUE(FootOnLineVec2(c.p, c.a, c.b, foot2));
    EXPECT_EQ(foot2, foot);
  }
}

TEST(ProjectOnLineVec2, DegenerateLineWritesNothing) {
  // The test is on the squared length: 1e-8 apart is about the limit.
  struct Case {
    LdVec2 b;
    // 0.99e-8 squared is about 0.98e-16 and 1.01e-8 squared about 1.02e-16, so the two rows lie on
    // either side of a limit of 1e-16.
    bool ok;
  } cases[] = {{{2, 3}, false}, {{2 + 0.99e-8L, 3}, false}, {{2 + 1.01e-8L, 3}, true}};
  for (const Case& c : cases) {
    LdVec2 foot = kUntouched;
    long double t = 42, dist = 42, along = 42;
    EXPECT_EQ(ProjectOnLineVec2(LdVec2(0, 5), LdVec2(2, 3), c.b, foot, t), c.ok) << LdText(c.b);
    // On failure both routines must leave every output at its preset value, so a caller has to
    // check the result before using them.
    if (!c.ok) {
      EXPECT_EQ(foot, kUntouched);
      EXPECT_EQ(t, 42);
      EXPECT_FALSE(FootAndDistancesVec2(LdVec2(0, 5), LdVec2(2, 3), c.b, foot, dist, along, t));
      EXPECT_EQ(foot, kUntouched);
      EXPECT_EQ(dist, 42);
      EXPECT_EQ(along, 42);
      EXPECT_EQ(t, 42);
    }
  }
}

TEST(FootAndDistancesVec2, DistanceAlongIsUnsigned) {
  LdVec2 foot;
  long double dist, along, t;
  // Here t is (-1 - 3) / 2 = -2 and the foot (-2, -2) lies behind a. The distance along the line
  // is still given as +2 * sqrt(2), so only t tells on which side of a the foot is.
  ASSERT_TRUE(FootAndDistancesVec2(LdVec2(-1, -3), LdVec2(0, 0), LdVec2(1, 1), foot, dist, along, t));
  EXPECT_TRUE(LdNear(foot, LdVec2(-2, -2)));
  EXPECT_TRUE(LdNear(dist, std::sqrt(2.0L)));
  EXPECT_TRUE(LdNear(along, 2 * std::sqrt(2.0L)));
  EXPECT_TRUE(LdNear(t, -2));
}

// The unit circle against horizontal lines: each code of the table, the
// touching cases within the 1e-16 tolerance, and the misses.
TEST(LineCircleIntersectVec2, CodesByPositionOnTheSegment) {
  // Half the chord that the line y = 0.6 cuts from the unit circle, which is 0.8.
  const long double root = std::sqrt(1 - 0.6L * 0.6L);
  struct Case {
    LdVec2 a, b;
    long double radius;
    int16_t code;
    // The first point is the one further along from a to b, so reversing the line swaps the two. A
    // touching line gives the same point twice.
    LdVec2 out0, out1;
  } cases[] = {
      {{-2, 0}, {2, 0}, 1, LineCircleBothOnSegment, {1, 0}, {-1, 0}},
      {{-0.5L, 0}, {0.5L, 0}, 1, LineCircleCoversSegment, {1, 0}, {-1, 0}},
      {{-1, 0}, {1, 0}, 1, LineCircleCoversSegment, {1, 0}, {-1, 0}},  // ends on the circle
      {{2, 0}, {3, 0}, 1, LineCircleBothBeforeA, {1, 0}, {-1, 0}},
      {{-3, 0}, {-2, 0}, 1, LineCircleBothBeyondB, {1, 0}, {-1, 0}},
      {{-2, 0}, {0, 0}, 1, LineCircleOneBeyondB, {1, 0}, {-1, 0}},
      {{0, 0}, {2, 0}, 1, LineCircleOneBeforeA, {1, 0}, {-1, 0}},
      {{2, 0}, {-2, 0}, 1, LineCircleBothOnSegment, {-1, 0}, {1, 0}},  // reversed line
      {{-2, 0.6L}, {2, 0.6L}, 1, LineCircleBothOnSegment, {root, 0.6L}, {-root, 0.6L}},
      {{-2, 1}, {2, 1}, 1, LineCircleTouchesOnSegment, {0, 1}, {0, 1}},
      {{1, 1}, {2, 1}, 1, LineCircleTouchesBeforeA, {0, 1}, {0, 1}},
      {{-2, 1}, {-1, 1}, 1, LineCircleTouchesBeyondB, {0, 1}, {0, 1}},
      {{-2, 1 + 5e-17L}, {2, 1 + 5e-17L}, 1, LineCircleTouchesOnSegment, {0, 1 + 5e-17L}, {0, 1 + 5e-17L}},
      {{-2, 1 - 5e-17L}, {2, 1 - 5e-17L}, 1, LineCircleTouchesOnSegment, {0, 1 - 5e-17L}, {0, 1 - 5e-17L}},
      {{-2, 1 + 2e-16L}, {2, 1 + 2e-16L}, 1, LineCircleMisses, {0, 0}, {0, 0}},
      {{-2, 1}, {2, 1}, 0.5L, LineCircleMisses, {0, 0}, {0, 0}},
      {{3, 3}, {3, 3}, 10, LineCircleMisses, {0, 0}, {0, 0}},
      {{-2, 0}, {2, 0}, kNaN, LineCircleMisses, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The preset shows that a miss writes zeros into both points. Those zeros look like a real
    // point, so only the code tells a hit from a miss.
    LdVec2 out[2] = {kUntouched, kUntouched};
    EXPECT_EQ(LineCircleIntersectVec2(c.a, c.b, LdVec2Zero, c.radius, out), c.code) << LdText(c.a) << LdText(c.b);
    EXPECT_TRUE(LdNear(out[0], c.out0)) << LdText(c.a) << LdText(c.b);
    EXPECT_TRUE(LdNear(out[1], c.out1)) << LdText(c.a) << LdText(c.b);
  }
}

TEST(LineCircleIntersectVec2, SlantedChordOffTheCentre) {
  // (4, 6) and (5, -1) lie on the circle of radius 5 about (1, 2), at t = 1/3
  // and 2/3 of the segment from (3, 13) to (6, -8).
  LdVec2 out[2];
  // The point at t = 2/3 comes first, being the further one in the direction of the line.
  EXPECT_EQ(LineCircleIntersectVec2(LdVec2(3, 13), LdVec2(6, -8), LdVec2(1, 2), 5, out), LineCircleBothOnSegment);
  EXPECT_TRUE(LdNear(out[0], LdVec2(5, -1)));
  EXPECT_TRUE(LdNear(out[1], LdVec2(4, 6)));
}

TEST(CircleCircleIntersectVec2, CodesAndTangencies) {
  // Half chords of two equal circles whose centres are 1 apart: the chord crosses at x = 0.5, so
  // radius 1 gives sqrt(1 - 0.25) and radius 5 gives sqrt(25 - 0.25).
  const long double h = std::sqrt(0.75L), big = std::sqrt(24.75L);
  struct Case {
    const char* what;
    // Each circle is given by its centre and a point on it, so the radius is the distance between
    // the two.
    LdVec2 c1, q1, c2, q2;
    int16_t code;
    LdVec2 out0, out1;
  } cases[] = {
      {"crossing, chord shorter than the centre distance", {0, 0}, {1, 0}, {1, 0}, {2, 0}, 6, {0.5L, -h}, {0.5L, h}},
      {"crossing, chord longer", {0, 0}, {5, 0}, {1, 0}, {6, 0}, 3, {0.5L, -big}, {0.5L, big}},
      {"same centre", {1, 1}, {2, 1}, {1, 1}, {1, 3}, CirclesApart, kUntouched, kUntouched},
      {"apart", {0, 0}, {1, 0}, {3, 0}, {4, 0}, CirclesApart, kUntouched, kUntouched},
      {"exact outer tangency", {0, 0}, {1, 0}, {2, 0}, {3, 0}, CirclesApart, kUntouched, kUntouched},
      {"second inside first, touching", {0, 0}, {2, 0}, {1, 0}, {2, 0}, CirclesApart, kUntouched, kUntouched},
      {"second inside first", {0, 0}, {3, 0}, {1, 0}, {1.5L, 0}, CirclesApart, kUntouched, kUntouched},
      {"first inside second, touching", {0, 0}, {1, 0}, {1, 0}, {-1, 0}, CirclesTouch, {-1, 0}, {-1, 0}},
      {"first inside second", {0, 0}, {0.5L, 0}, {1, 0}, {-2, 0}, CirclesApart, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    LdVec2 out[2] = {kUntouched, kUntouched};
    // With CirclesApart the points may be left as they were or set to zero, depending on the row,
    // so they mean nothing unless the code reports a contact.
    EXPECT_EQ(CircleCircleIntersectVec2(c.c1, c.q1, c.c2, c.q2, out), c.code) << c.what;
    EXPECT_TRUE(LdNear(out[0], c.out0)) << c.what;
    EXPECT_TRUE(LdNear(out[1], c.out1)) << c.what;
  }
}

TEST(CircleCircleIntersectVec2, CrossingPointsLieOnBothCircles) {
  const LdVec2 c1(-1, 2), q1(2, 6), c2(3, -1), q2(3, 3);  // radii 5 and 4
  LdVec2 out[2];
  int16_t code = CircleCircleIntersectVec2(c1, q1, c2, q2, out);
  ASSERT_GE(code, 3);
  ASSERT_LE(code, 6);
  for (const LdVec2& p : out) {
    EXPECT_TRUE(LdNear(DistanceVec2(c1, p), 5)) << LdText(p);
    EXPECT_TRUE(LdNear(DistanceVec2(c2, p), 4)) << LdText(p);
  }
  // Both outputs could pass the loop above by being the same point; this makes sure they are two.
  EXPECT_GT(DistanceVec2(out[0], out[1]), 1);
}

TEST(CircumcentreVec2, RationalCentresAndCollinearPoints) {
  struct Case {
    LdVec2 a, b, c, centre;
  } cases[] = {
      {{0, 0}, {2, 0}, {0, 2}, {1, 1}},
      {{0, 0}, {4, 0}, {1, 3}, {2, 1}},
      {{0, 0}, {6, 0}, {1, 1}, {3, -2}},  // obtuse: the centre lies outside
      {{1000, 1000}, {1000, 1002}, {1002, 1000}, {1001, 1001}},
  };
  for (const Case& c : cases) {
    LdVec2 out;
    EXPECT_TRUE(CircumcentreVec2(c.a, c.b, c.c, out)) << LdText(c.a);
    EXPECT_TRUE(LdNear(out, c.centre)) << LdText(c.a);
  }
  // The first point is collinear with the other two, the second coincides with a. In both cases
  // the output is still written, with a marker value in each coordinate.
  for (LdVec2 c : {LdVec2(3, 3), LdVec2(0, 0)}) {
    LdVec2 out;
    EXPECT_FALSE(CircumcentreVec2(LdVec2(0, 0), LdVec2(1, 1), c, out));
    EXPECT_EQ(out, LdVec2(Exp42, Exp42));
  }
}

TEST(PointInTriangleVec2, EdgesThroughBCountAsInsideTheEdgeCaOutside) {
  // With these corners (0.5, 0) on ab and (0.5, 0.5) on bc are inside, as is b itself, while (0,
  // 0.5) on ca and the corners a and c are outside.
  const LdVec2 a(0, 0), b(1, 0), c(0, 1);
  struct Case {
    LdVec2 p;
    bool in;
  } cases[] = {
      {{0.2L, 0.2L}, true}, {{0.5L, 0}, true},   {{0.5L, 0.5L}, true},  {{1, 0}, true},
      {{0, 0.5L}, false},   {{0, 0}, false},     {{0, 1}, false},       {{1, 1}, false},
      {{-0.1L, 0.5L}, false}, {{0.5L, -0.1L}, false},
  };
  for (const Case& k : cases) EXPECT_EQ(PointInTriangleVec2(a, b, c, k.p), k.in) << LdText(k.p);
  // The other orientation.
  EXPECT_TRUE(PointInTriangleVec2(a, c, b, LdVec2(0.2L, 0.2L)));
  // The coordinates add up to 1.6, more than the 1 of the slanted edge, so the point lies beyond
  // it.
  EXPECT_FALSE(PointInTriangleVec2(a, c, b, LdVec2(0.8L, 0.8L)));
  // A degenerate triangle contains nothing, not even its own points.
  for (LdVec2 p : {LdVec2(1, 1), LdVec2(0.5L, 0.5L), LdVec2(0, 0)})
    EXPECT_FALSE(PointInTriangleVec2(LdVec2(0, 0), LdVec2(1, 1), LdVec2(2, 2), p)) << LdText(p);
}

TEST(CentroidVec2, MeanOfThePointsAndZeroForNone) {
  const LdVec2 pts[] = {{1, 0}, {0, 1}, {0, 0}, {3, 3}};
  LdVec2 out;
  CentroidVec2(out, pts, 3);
  EXPECT_TRUE(LdNear(out, LdVec2(1 / 3.0L, 1 / 3.0L)));
  CentroidVec2(out, pts, 4);
  EXPECT_EQ(out, LdVec2(1, 1));
  CentroidVec2(out, pts + 3, 1);
  EXPECT_EQ(out, LdVec2(3, 3));
  out = kUntouched;
  // A null array is accepted when the count is zero, and the output is still set.
  CentroidVec2(out, nullptr, 0);
  EXPECT_EQ(out, LdVec2Zero);
}

TEST(PolygonCentroidVec2, AreaCentroidLeavesOffsetsInTheArray) {
  LdVec2 square[] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
  LdVec2 out;
  PolygonCentroidVec2(out, square, 4);
  EXPECT_EQ(out, LdVec2(2, 2));
  const LdVec2 offsets[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // The routine shifts the vertices in place so that the first becomes the origin: (3, 3) - (1, 1)
  // = (2, 2). A caller that needs its points afterwards has to pass a copy.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(square[i], offsets[i]) << i;

  // An L of three unit squares, both orientations; its centroid is (5/6, 5/6)
  // while the mean of its vertices is (1, 1).
  LdVec2 ell[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  PolygonCentroidVec2(out, ell, 6);
  EXPECT_TRUE(LdNear(out, LdVec2(5 / 6.0L, 5 / 6.0L)));
  LdVec2 ellClockwise[] = {{10, 10}, {10, 12}, {11, 12}, {11, 11}, {12, 11}, {12, 10}};
  PolygonCentroidVec2(out, ellClockwise, 6);
  EXPECT_TRUE(LdNear(out, LdVec2(10 + 5 / 6.0L, 10 + 5 / 6.0L)));

  // Without an area to weigh by, as with two points or three on a line, the result is the first
  // vertex and not the mean.
  LdVec2 two[] = {{5, 6}, {7, 8}};
  PolygonCentroidVec2(out, two, 2);
  EXPECT_EQ(out, LdVec2(5, 6));
  LdVec2 collinear[] = {{1, 1}, {2, 2}, {3, 3}};
  PolygonCentroidVec2(out, collinear, 3);
  EXPECT_EQ(out, LdVec2(1, 1));
  out = kUntouched;
  PolygonCentroidVec2(out, nullptr, 0);
  EXPECT_EQ(out, LdVec2Zero);
}

TEST(PolygonAreaPerimeterVec2, ClosesThePolygonInTheSpareElement) {
  LdVec2 square[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, kUntouched};
  LdVec2 out;
  // The arguments are the room in the array and the index of the last vertex, not a count. The
  // first vertex is copied to index last + 1, here 4, and the result holds the area in x and the
  // perimeter in y.
  EXPECT_TRUE(PolygonAreaPerimeterVec2(square, 5, 3, out));
  EXPECT_EQ(out, LdVec2(1, 4));
  EXPECT_EQ(square[4], square[0]);

  struct Case {
    LdVec2 pts[7];
    int16_t last;
    LdVec2 measure;
  } cases[] = {
      {{{0, 0}, {3, 0}, {0, 4}}, 2, {6, 12}},
      {{{0, 0}, {0, 4}, {3, 0}}, 2, {6, 12}},  // clockwise
      {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 5, {3, 8}},
      {{{0, 0}, {3, 4}}, 1, {0, 10}},  // there and back
      {{{5, 5}}, 0, {0, 0}},
  };
  for (Case& c : cases) {
    EXPECT_TRUE(PolygonAreaPerimeterVec2(c.pts, 7, c.last, out)) << c.last;
    EXPECT_TRUE(LdNear(out, c.measure)) << c.last;
  }
}

TEST(PolygonAreaPerimeterVec2, NoRoomForTheClosingCopyTouchesNothing) {
  LdVec2 square[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, kUntouched};
  LdVec2 out = kUntouched;
  // Last index 3 needs element 4, but the room is given as 4, so the call is refused: the result
  // becomes zero and the array is left alone.
  EXPECT_FALSE(PolygonAreaPerimeterVec2(square, 4, 3, out));
  EXPECT_EQ(out, LdVec2Zero);
  EXPECT_EQ(square[4], kUntouched);

  // A last index of -1 means no vertices and is valid, while -2 is not. Even -1 needs room for one
  // element, so the null array of size 0 is refused.
  EXPECT_FALSE(PolygonAreaPerimeterVec2(square, 5, -2, out));
  EXPECT_EQ(out, LdVec2Zero);
  EXPECT_FALSE(PolygonAreaPerimeterVec2(nullptr, 0, -1, out));
  // The empty polygon.
  out = kUntouched;
  EXPECT_TRUE(PolygonAreaPerimeterVec2(square, 5, -1, out));
  EXPECT_EQ(out, LdVec2Zero);
  EXPECT_EQ(square[0], LdVec2(0, 0));
}
