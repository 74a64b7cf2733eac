/*
 * Checks long double routines for lines, planes, angles, rotations, polygons, spheres and random
 * directions in space against results worked out by hand. Results that should come out without
 * rounding are compared with EXPECT_EQ, the others with LdNear. Where it matters whether an output
 * was written, it is filled with kUntouched first. Inputs without a proper answer, such as
 * collinear or coplanar points, are tested too, some for a fixed fallback and some only for finite
 * numbers. The random tests seed the generator first, so their draws repeat from run to run.
 */
#include "shell/space_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/constants.h"
#include "shell/helpers.h"
#include "shell/tests/ld_expect.h"
#include "shell/vectors.h"

namespace {

const LdVec3 kUntouched(-777, 777, -777);  // marks an output that must not be written

bool Finite(const LdVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether p lies in the plane through q, r and s, relative to the face's size.
::testing::AssertionResult OnPlane(const LdVec3& p, const LdVec3& q, const LdVec3& r, const LdVec3& s) {
  LdVec3 n;
  CrossVec3(n, r - q, s - q);
  // Dividing by the length of n leaves the plain distance of p from the plane. Collinear q, r and
  // s give 0/0, and the NaN fails the comparison below, so that case is reported as a failure.
  long double offset = DotVec3(p - q, n) / std::sqrt(DotVec3(n, n));
  if (std::fabs(offset) <= 1e-17L) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << LdText(p) << " is " << LdText(offset) << " off the plane";
}

}  // namespace

TEST(ProjectOnLineVec3, FootAndParameterOrThePointItself) {
  LdVec3 foot;
  long double t = 0;
  // The line runs through the second and third arguments, and t counts from the second in units of
  // their distance: height 3 against a length of 2 gives 1.5.
  ASSERT_TRUE(ProjectOnLineVec3(LdVec3(1, 2, 3), LdVec3(0, 0, 0), LdVec3(0, 0, 2), foot, t));
  EXPECT_EQ(foot, LdVec3(0, 0, 3));
  EXPECT_EQ(t, 1.5L);
  ASSERT_TRUE(ProjectOnLineVec3(LdVec3(0, 0, 0), LdVec3(1, 1, 0), LdVec3(2, 1, 1), foot, t));
  EXPECT_TRUE(LdNear(foot, LdVec3(0.5L, 1, -0.5L)));
  EXPECT_TRUE(LdNear(t, -0.5L));

  foot = kUntouched;
  t = 42;
  // Two equal points give no direction: the call returns false, hands back the point itself as the
  // foot and leaves t alone.
  EXPECT_FALSE(ProjectOnLineVec3(LdVec3(1, 2, 3), LdVec3(4, 4, 4), LdVec3(4, 4, 4), foot, t));
  EXPECT_EQ(foot, LdVec3(1, 2, 3));
  EXPECT_EQ(t, 42);
}

TEST(SplitAlongVec3, ParallelAndPerpendicularParts) {
  // The part along d is (v.d / d.d) d, so neither the length nor the sign of d matters: (3, 1, 0)
  // with (1, 1, 0) gives 4 / 2 = 2 and so (2, 2, 0). A zero d puts the whole vector in the across
  // part.
  struct Case {
    LdVec3 v, d, along, across;
  } cases[] = {
      {{1, 2, 3}, {0, 0, 2}, {0, 0, 3}, {1, 2, 0}},
      {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}},
      {{3, 1, 0}, {1, 1, 0}, {2, 2, 0}, {1, -1, 0}},
      {{3, 1, 0}, {-1, -1, 0}, {2, 2, 0}, {1, -1, 0}},
  };
  for (const Case& c : cases) {
    LdVec3 along = kUntouched, across = kUntouched;
    SplitAlongVec3(c.v, c.d, along, across);
    EXPECT_TRUE(LdNear(along, c.along)) << LdText(c.d);
    EXPECT_TRUE(LdNear(across, c.across)) << LdText(c.d);
  }
  // The parts may replace the vector itself.
  LdVec3 v(1, 2, 3), across;
  // Input and output are the same object here, so across has to come from the old v: (1, 2, 3) -
  // (0, 0, 3).
  SplitAlongVec3(v, LdVec3(0, 0, 2), v, across);
  EXPECT_EQ(v, LdVec3(0, 0, 3));
  EXPECT_EQ(across, LdVec3(1, 2, 0));
}

TEST(PlaneNormalVec3, NormalOrAUnitFallbackForCollinearPoints) {
  // The normal is (r - q) x (p - q), at its own length unless unit is set: (0, 3, 0) x (2, 0, 0)
  // is (0, 0, -6). For collinear points the result is false and the fallback is p - q turned in
  // the xy plane, (-4, 3, 0) / 5 for (3, 4, 0), or the x axis when p - q has no xy part.
  struct Case {
    LdVec3 p, q, r;
    bool unit;
    bool ok;
    LdVec3 normal;
  } cases[] = {
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, true, true, {0, 0, -1}},
      {{2, 0, 0}, {0, 0, 0}, {0, 3, 0}, false, true, {0, 0, -6}},
      {{2, 0, 0}, {0, 0, 0}, {0, 3, 0}, true, true, {0, 0, -1}},
      {{1, 1, 1}, {1, 1, 0}, {2, 1, 0}, false, true, {0, -1, 0}},
      {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, true, false, {0, 1, 0}},
      {{3, 4, 0}, {0, 0, 0}, {6, 8, 0}, false, false, {-0.8L, 0.6L, 0}},  // unit regardless
      {{0, 0, 1}, {0, 0, 0}, {0, 0, 2}, true, false, {1, 0, 0}},
      {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, false, false, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    LdVec3 out = kUntouched;
    EXPECT_EQ(PlaneNormalVec3(c.p, c.q, c.r, out, c.unit), c.ok) << LdText(c.p) << LdText(c.r);
    EXPECT_TRUE(LdNear(out, c.normal)) << LdText(c.p) << LdText(c.r);
  }
}

TEST(PerpendicularsVec3, OrthogonalFrameOfTheRequestedLengths) {
  LdVec3 u, v;
  PerpendicularsVec3(LdVec3(0, 0, 2), u, v, true);
  EXPECT_EQ(u, LdVec3(2, 0, 0));
  EXPECT_EQ(v, LdVec3(0, 2, 0));
  PerpendicularsVec3(LdVec3(1, 0, 0), u, v, false);
  EXPECT_EQ(u, LdVec3(0, 1, 0));
  EXPECT_EQ(v, LdVec3(0, 0, 1));

  const LdVec3 a(1, 2, 2);
  PerpendicularsVec3(a, u, v, false);
  // The lengths fit a u such as (-2, 1, 0), of length sqrt 5, and v as the cross product of a and
  // u, three times as long because a has length 3.
  EXPECT_TRUE(LdNear(DistanceVec3(LdVec3Zero, u), std::sqrt(5.0L)));
  EXPECT_TRUE(LdNear(DistanceVec3(LdVec3Zero, v), 3 * std::sqrt(5.0L)));
  PerpendicularsVec3(a, u, v, true);
  for (const LdVec3& w : {u, v}) {
    EXPECT_TRUE(LdNear(DistanceVec3(LdVec3Zero, w), 3)) << LdText(w);
    EXPECT_TRUE(LdNear(DotVec3(w, a), 0)) << LdText(w);
  }
  EXPECT_TRUE(LdNear(DotVec3(u, v), 0));
  EXPECT_GT(TripleProductVec3(a, u, v), 0);  // right-handed
}

// Unlike the plane angle, cosines within 1e-13 of 0 give exactly pi/2.
TEST(AngleBetweenVec3, ToleranceOfTheCosineAtZeroPiHalfAndPi) {
  // The cosine snaps near its special values: (1, 1e-7) lies about 1e-7 off the x axis, but its
  // cosine is only 5e-15 below 1, so the angle is exactly 0. Very short vectors count as zero
  // ones: two of length 1e-5 give 1e-10 * 1e-10 = 1e-20, so their angle is 0 although they are
  // perpendicular.
  struct Case {
    LdVec3 u, v;
    long double angle;
    long double tol;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, HalfPiD, 0},
      {{1, 0, 0}, {-1, 0, 0}, PiD, 0},
      {{1, 0, 0}, {1, 1e-7L, 0}, 0, 0},
      {{1, 0, 0}, {-1, 1e-7L, 0}, PiD, 0},
      {{1, 0, 0}, {1e-14L, 1, 0}, HalfPiD, 0},
      {{1, 0, 0}, {1, 1, 0}, std::atan(1.0L), 1e-18L},
      {{0, 0, 3}, {-1, 1, 0}, HalfPiD, 0},
      {{2, 0, 0}, {-1, 0, 1}, PiD - std::atan(1.0L), 1e-18L},
      {{0, 0, 0}, {1, 0, 0}, 0, 0},
      {{1e-5L, 0, 0}, {0, 1e-5L, 0}, 0, 0},  // squared lengths multiply below 1e-16
  };
  for (const Case& c : cases)
    EXPECT_TRUE(LdNear(AngleBetweenVec3(c.u, c.v), c.angle, c.tol)) << LdText(c.u) << LdText(c.v);
  EXPECT_EQ(AngleAtVertexVec3(LdVec3(1, 0, 5), LdVec3(0, 0, 5), LdVec3(0, 2, 5)), HalfPiD);
}

TEST(RotateAboutAxisVec3, TurnsCounterClockwiseSeenFromTheTip) {
  LdVec3 out;
  // The turn is passed as its cosine and then its sine: 0 and 1 are a quarter turn.
  RotateAboutAxisVec3(out, LdVec3(0, 0, 1), 0, 1, LdVec3(1, 0, 0));
  EXPECT_EQ(out, LdVec3(0, 1, 0));
  // A third of a turn about the diagonal permutes the axes x -> y -> z.
  const long double k = 1 / std::sqrt(3.0L);
  const LdVec3 diagonal(k, k, k);
  RotateAboutAxisVec3(out, diagonal, -0.5L, std::sqrt(0.75L), LdVec3(1, 2, 3));
  EXPECT_TRUE(LdNear(out, LdVec3(3, 1, 2)));
  LdVec3 p(1, 2, 3);
  // The negated sine turns the other way. As p is both input and output, the routine must not read
  // a component it has already overwritten.
  RotateAboutAxisVec3(p, diagonal, -0.5L, -std::sqrt(0.75L), p);
  EXPECT_TRUE(LdNear(p, LdVec3(2, 3, 1)));
}

TEST(PolygonAreaPerimeterVec3, PlanarPolygonsAnywhereInSpace) {
  LdVec3 square[5] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}, kUntouched};
  LdVec2 out;
  // 5 is the room in the array and 3 the index of the last corner. A copy of the first corner is
  // written behind the last one, so last + 2 places are needed. out.x is the area and out.y the
  // perimeter.
  EXPECT_TRUE(PolygonAreaPerimeterVec3(square, 5, 3, out));
  EXPECT_EQ(out, LdVec2(1, 4));
  EXPECT_EQ(square[4], square[0]);

  struct Case {
    LdVec3 pts[6];
    int32_t last;
    LdVec2 measure;
  } cases[] = {
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 2, {std::sqrt(0.75L), 3 * std::sqrt(2.0L)}},
      // A 5 by 5 square on a slanted plane far from the origin, both ways round.
      {{{100, 0, 0}, {103, 0, 4}, {103, 5, 4}, {100, 5, 0}}, 3, {25, 20}},
      {{{100, 5, 0}, {103, 5, 4}, {103, 0, 4}, {100, 0, 0}}, 3, {25, 20}},
      {{{7, 7, 7}}, 0, {0, 0}},
  };
  // The cases cannot be const, because the closing corner is written into pts. The slanted square
  // has the edge (3, 0, 4) of length 5, and its area is positive in both directions of travel.
  for (Case& c : cases) {
    EXPECT_TRUE(PolygonAreaPerimeterVec3(c.pts, 6, c.last, out)) << c.last;
    EXPECT_TRUE(LdNear(out.x, c.measure.x, 1e-17L)) << LdText(out);
    EXPECT_TRUE(LdNear(out.y, c.measure.y)) << LdText(out);
  }
}

TEST(PolygonAreaPerimeterVec3, NoRoomForTheClosingCopyTouchesNothing) {
  LdVec3 square[5] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}, kUntouched};
  LdVec2 out(9, 9);
  // Corners 0 to 3 need five places; with four the call fails and zeroes the measure but leaves
  // the array alone.
  EXPECT_FALSE(PolygonAreaPerimeterVec3(square, 4, 3, out));
  EXPECT_EQ(out, LdVec2Zero);
  EXPECT_EQ(square[4], kUntouched);
  EXPECT_FALSE(PolygonAreaPerimeterVec3(square, 5, -2, out));
  // An index of -1 is an empty polygon, which succeeds with zero measures, while -2 is refused.
  EXPECT_TRUE(PolygonAreaPerimeterVec3(square, 5, -1, out));
  EXPECT_EQ(out, LdVec2Zero);
}

TEST(CircumcentreVec3, CentresAndClampedDegenerateCases) {
  struct Case {
    LdVec3 a, b, c, centre;
  } cases[] = {
      {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 1, 0}},
      {{6, 2, 3}, {1, 5, 7}, {-4, 2, 3}, {1, 2, 3}},  // radius 5 about (1, 2, 3), tilted plane
      {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}},   // coinciding points give a
  };
  for (const Case& c : cases) {
    LdVec3 out;
    CircumcentreVec3(c.a, c.b, c.c, out);
    EXPECT_TRUE(LdNear(out, c.centre)) << LdText(c.a);
  }
  LdVec3 out;
  // Collinear points have no circumcircle, so no particular centre is expected, only finite
  // numbers.
  CircumcentreVec3(LdVec3(0, 0, 0), LdVec3(1, 2, 0), LdVec3(3, 6, 0), out);
  EXPECT_TRUE(Finite(out)) << LdText(out);
}

TEST(CircumsphereVec3, CentresAndClampedDegenerateCases) {
  // Three perpendicular edges from one corner put the centre at half the box's diagonal: edges 2,
  // 4 and 6 give (1, 2, 3). The fourth case is the third one moved by (10, 20, 30).
  struct Case {
    LdVec3 a, b, c, d, centre;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5L, 0.5L, 0.5L}},
      {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, 6}, {1, 2, 3}},
      {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {0, 0, 0}},
      {{11, 21, 31}, {11, 19, 29}, {9, 21, 29}, {9, 19, 31}, {10, 20, 30}},
      {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}},  // coinciding points give a
  };
  for (const Case& c : cases) {
    LdVec3 out;
    CircumsphereVec3(c.a, c.b, c.c, c.d, out);
    EXPECT_TRUE(LdNear(out, c.centre)) << LdText(c.b);
  }
  LdVec3 out;
  CircumsphereVec3(LdVec3(0, 0, 0), LdVec3(1, 0, 0), LdVec3(0, 1, 0), LdVec3(1, 1, 0), out);
  EXPECT_TRUE(Finite(out)) << LdText(out);
}

TEST(InsphereVec3, UnitRightTetrahedron) {
  // The radius is 3V / S, with the volume 1/6 and the surface (3 + sqrt 3) / 2.
  const long double rho = 1 / (3 + std::sqrt(3.0L));
  LdVec3 centre, ta, tb, tc, td;
  InsphereVec3(LdVec3(0, 0, 0), LdVec3(1, 0, 0), LdVec3(0, 1, 0), LdVec3(0, 0, 1), centre, ta, tb, tc, td);
  EXPECT_TRUE(LdNear(centre, LdVec3(rho, rho, rho)));
  // Each touching point belongs to the face opposite the vertex in the same position: td lies in z
  // = 0, the face without the fourth vertex.
  EXPECT_TRUE(LdNear(td, LdVec3(rho, rho, 0)));
  EXPECT_TRUE(LdNear(tb, LdVec3(0, rho, rho)));
  EXPECT_TRUE(LdNear(tc, LdVec3(rho, 0, rho)));
  // A step of rho from the centre along (1, 1, 1) / sqrt 3 reaches the slanted face x + y + z = 1.
  const long double far = rho * (1 + 1 / std::sqrt(3.0L));
  EXPECT_TRUE(LdNear(ta, LdVec3(far, far, far)));
  EXPECT_TRUE(LdNear(ta.x + ta.y + ta.z, 1));
}

// The regular tetrahedron inscribed in the cube [-1, 1]^3: the insphere has
// its centre at the origin, radius 1/sqrt 3, and touches each face at the
// face's centroid, -1/3 of the opposite vertex. Swapping two vertices turns
// the orientation (and the sign of the volume) round.
TEST(InsphereVec3, RegularTetrahedronInEitherOrientation) {
  const LdVec3 v[4] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  const int orders[][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {3, 1, 2, 0}};
  for (const auto& o : orders) {
    const LdVec3 &a = v[o[0]], &b = v[o[1]], &c = v[o[2]], &d = v[o[3]];
    LdVec3 centre, touch[4];
    InsphereVec3(a, b, c, d, centre, touch[0], touch[1], touch[2], touch[3]);
    EXPECT_TRUE(LdNear(centre, LdVec3Zero));
    const LdVec3* vertex[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(LdNear(touch[i], (-1 / 3.0L) * *vertex[i])) << "order " << o[0] << o[1] << o[2] << o[3];
      EXPECT_TRUE(LdNear(DistanceVec3(centre, touch[i]), 1 / std::sqrt(3.0L)));
      // The three indices after i, modulo 4, are the corners of the face opposite vertex i: for i
      // = 2 they are 3, 0 and 1.
      EXPECT_TRUE(OnPlane(touch[i], *vertex[(i + 1) % 4], *vertex[(i + 2) % 4], *vertex[(i + 3) % 4]));
    }
  }
}

TEST(InsphereVec3, ScaleneTetrahedronTouchesEveryFace) {
  const LdVec3 a(0.3L, -1, 2), b(4, 0.5L, 1), c(1, 3, -0.5L), d(1.5L, 1, 4);
  LdVec3 centre, touch[4];
  InsphereVec3(a, b, c, d, centre, touch[0], touch[1], touch[2], touch[3]);
  const LdVec3 faces[4][3] = {{b, c, d}, {a, c, d}, {a, b, d}, {a, b, c}};
  // There are no round values to compare with here. The radius is taken from the first touching
  // point, and the loop checks that the other three agree with it.
  long double radius = DistanceVec3(centre, touch[0]);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(OnPlane(touch[i], faces[i][0], faces[i][1], faces[i][2])) << i;
    EXPECT_TRUE(LdNear(DistanceVec3(centre, touch[i]), radius)) << i;
  }
}

TEST(InsphereVec3, DegenerateTetrahedra) {
  const LdVec3 p(2, -3, 5);
  LdVec3 out[5] = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
  InsphereVec3(p, p, p, p, out[0], out[1], out[2], out[3], out[4]);
  for (const LdVec3& o : out) EXPECT_EQ(o, p);

  // Flat: the faces have area but the volume is zero, so the sphere shrinks to
  // a point; nothing becomes infinite.
  InsphereVec3(LdVec3(0, 0, 0), LdVec3(1, 0, 0), LdVec3(0, 1, 0), LdVec3(1, 1, 0), out[0], out[1], out[2], out[3],
               out[4]);
  for (const LdVec3& o : out) {
    EXPECT_TRUE(Finite(o)) << LdText(o);
    EXPECT_TRUE(LdNear(o, out[0])) << LdText(o);
  }
}

TEST(RandomOnSphereVec3, DrawsHThenPhiAboutTheAxis) {
  SeedRandom(12345);
  // The same seed replays the same draws, so this fixes their order as well: with phi drawn before
  // h the expected vector would be another one.
  long double h = RandomBetween(-0.9L, 0.9L);
  long double phi = RandomBetween(0, 2 * PiD);
  SeedRandom(12345);
  LdVec3 out;
  RandomOnSphereVec3(-0.9L, 0.9L, 0, 2 * PiD, LdVec3(0, 0, 5), out);
  EXPECT_TRUE(LdNear(out, LdVec3(h * std::cos(phi), h * std::sin(phi), std::sqrt(1 - h * h))));
}

// Every draw is a unit vector at distance |h| from the axis on the side the
// axis points to; over many draws the directions fall on both sides of the
// planes through the axis.
TEST(RandomOnSphereVec3, UnitDirectionsCoveringBothHemispheres) {
  SeedRandom(2024);
  const LdVec3 axis(1, 2, 2);
  const LdVec3 unitAxis = (1 / 3.0L) * axis;
  LdVec3 e1, e2;
  PerpendicularsVec3(unitAxis, e1, e2, true);
  int side1[2] = {0, 0}, side2[2] = {0, 0};
  for (int i = 0; i < 2000; ++i) {
    LdVec3 out;
    RandomOnSphereVec3(-1, 1, 0, 2 * PiD, axis, out);
    ASSERT_TRUE(LdNear(DotVec3(out, out), 1)) << LdText(out);
    ASSERT_GE(DotVec3(out, unitAxis), 0) << LdText(out);
    // The comparison is used as an index: 0 for not positive, 1 for positive. An even split of
    // 2000 draws gives about 1000 each, so 800 leaves wide room.
    ++side1[DotVec3(out, e1) > 0];
    ++side2[DotVec3(out, e2) > 0];
  }
  EXPECT_GT(side1[0], 800);
  EXPECT_GT(side1[1], 800);
  EXPECT_GT(side2[0], 800);
  EXPECT_GT(side2[1], 800);

  // With the azimuth fixed, the sign of h alone picks the side.
  int sides[2] = {0, 0};
  for (int i = 0; i < 200; ++i) {
    LdVec3 out;
    // With phi = 0 the result is (h, 0, sqrt(1 - h * h)), so out.x carries the sign of h.
    RandomOnSphereVec3(-1, 1, 0, 0, LdVec3(0, 0, 1), out);
    EXPECT_EQ(out.y, 0);
    ++sides[out.x > 0];
  }
  EXPECT_GT(sides[0], 50);
  EXPECT_GT(sides[1], 50);
}

TEST(RandomOnSphereVec3, OutOfRangeHAndZeroAxisStayFinite) {
  SeedRandom(99);
  for (int i = 0; i < 200; ++i) {
    LdVec3 out;
    // An h beyond 1 would make 1 - h * h negative and its root NaN; the result must still be a
    // unit vector.
    RandomOnSphereVec3(-3, 3, 0, 2 * PiD, LdVec3(0, 1, 0), out);
    ASSERT_TRUE(Finite(out)) << LdText(out);
    EXPECT_TRUE(LdNear(DotVec3(out, out), 1)) << LdText(out);
  }
  LdVec3 out = kUntouched;
  RandomOnSphereVec3(-1, 1, 0, 2 * PiD, LdVec3Zero, out);
  EXPECT_EQ(out, LdVec3Zero);
}
