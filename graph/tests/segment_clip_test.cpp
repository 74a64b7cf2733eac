// Clipping of segments and lines to rectangles and to the view, the stored
// plane, plane equations and polar angles.
#include <cmath>
#include <string>

#include "graph/tests/graph_window_fixture.h"
#include "shell/constants.h"

namespace {

// Checks clipping, plane and angle functions against tables of hand-computed results. The clip
// functions work in place: they take pointers to both ends and overwrite them, so each table case
// clips copies and compares these with the expected ends. The static functions of TDvkWing need no
// window; the view and stored-plane tests use one made by the fixture. The stored plane is state
// carried from one call to the next, so the expectations in that test depend on their order.
struct ClipCase {
  const char* name;
  LdVec2 p1, p2;
  bool asLine;
  bool visible;
  LdVec2 q1, q2;  // the ends afterwards (the given ones when invisible)
};

// The rectangle [0, 10] x [0, 10].
TEST(SegmentClip, SegmentsAndLinesAgainstARectangle) {
  // These two offsets lie on either side of the corner tolerance. The line y = x + 10 + in meets x
  // = 0 at 10 + in and y = 10 at x = -in, and still counts as a hit; with 1e-12 the same line is a
  // miss.
  const long double in = 1e-14L, out = 1e-12L;
  // For the segment passing through, y = 2 + (x + 5) / 10, which gives 2.5 at x = 0 and 3.5 at x =
  // 10. A line is prolonged to the sides in its own direction, so swapping the given points swaps
  // the results.
  const ClipCase cases[] = {
      {"both inside", {1, 1}, {2, 3}, false, true, {1, 1}, {2, 3}},
      {"both inside, as a line", {1, 1}, {2, 1}, true, true, {0, 1}, {10, 1}},
      {"both inside, as a line backwards", {2, 1}, {1, 1}, true, true, {10, 1}, {0, 1}},
      {"p2 out to the right", {5, 5}, {15, 5}, false, true, {5, 5}, {10, 5}},
      {"p1 out below", {5, -5}, {5, 5}, false, true, {5, 0}, {5, 5}},
      {"both out, passing through", {-5, 2}, {15, 4}, false, true, {0, 2.5L}, {10, 3.5L}},
      {"both out, passing through backwards", {15, 4}, {-5, 2}, false, true, {10, 3.5L}, {0, 2.5L}},
      {"both out, missing", {-5, 12}, {15, 12}, false, false, {-5, 12}, {15, 12}},
      {"both out to one side, as a segment", {12, 5}, {14, 5}, false, false, {12, 5}, {14, 5}},
      {"both out to one side, as a line", {12, 5}, {14, 5}, true, true, {0, 5}, {10, 5}},
      {"through a corner, 1e-14 outside", {-1, 9 + in}, {1, 11 + in}, false, true, {-in, 10}, {0, 10 + in}},
      {"past a corner, 1e-12 outside", {-1, 9 + out}, {1, 11 + out}, false, false, {-1, 9 + out}, {1, 11 + out}},
      {"vertical", {5, -5}, {5, 15}, false, true, {5, 0}, {5, 10}},
      {"vertical, as a line", {5, 2}, {5, 3}, true, true, {5, 0}, {5, 10}},
      {"horizontal along the top edge", {-5, 10}, {15, 10}, false, true, {0, 10}, {10, 10}},
      {"one point outside", {20, 20}, {20, 20}, false, false, {20, 20}, {20, 20}},
      {"one point inside, as a line", {3, 4}, {3, 4}, true, true, {3, 4}, {3, 4}},
      {"one point inside", {3, 4}, {3, 4}, false, true, {3, 4}, {3, 4}},
      {"touching a corner from outside", {-1, 11}, {1, 9}, false, true, {0, 10}, {1, 9}},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    LdVec2 p1 = c.p1, p2 = c.p2;
    EXPECT_EQ(TDvkWing::ClipSegmentToRect(0, 10, 0, 10, &p1, &p2, c.asLine), c.visible);
    // The tolerance in x has to stay far below 1e-14, or the corner case could not tell its
    // expected -1e-14 from 0.
    EXPECT_NEAR(static_cast<double>(p1.x), static_cast<double>(c.q1.x), 1e-17);
    EXPECT_NEAR(static_cast<double>(p1.y), static_cast<double>(c.q1.y), 1e-15);
    EXPECT_NEAR(static_cast<double>(p2.x), static_cast<double>(c.q2.x), 1e-17);
    EXPECT_NEAR(static_cast<double>(p2.y), static_cast<double>(c.q2.y), 1e-15);
    // The form taking a box starts from fresh copies and must agree exactly with the first one,
    // also in the ends it leaves after a miss.
    LdVec2 b1 = c.p1, b2 = c.p2;
    EXPECT_EQ(TDvkWing::ClipToRect({0, 10, 0, 10}, &b1, &b2, c.asLine), c.visible);
    EXPECT_EQ(b1, p1);
    EXPECT_EQ(b2, p2);
  }
}

TEST(SegmentClip, ANearlyVerticalSegmentMeetsOnlyTheHorizontalSides) {
  // The x values differ by 1e-17 over a height of 20, so a cut against a vertical side would
  // divide by almost nothing. The ends must land exactly on y = 0 and y = 10.
  LdVec2 p1{5, -5}, p2{5 + 1e-17L, 15};
  ASSERT_TRUE(TDvkWing::ClipSegmentToRect(0, 10, 0, 10, &p1, &p2, false));
  EXPECT_EQ(p1.y, 0);
  EXPECT_EQ(p2.y, 10);
  EXPECT_NEAR(static_cast<double>(p1.x), 5, 1e-15);
  EXPECT_NEAR(static_cast<double>(p2.x), 5, 1e-15);
}

TEST(SegmentClip, EqualParametersKeepTheirOrderOfInsertion) {
  ClipList list;
  // The tag travels in the x of the point, so that order() can turn it back into a letter: 0 is A,
  // 1 is B.
  auto insert = [&](long double tag, long double t, bool force = false) {
    TDvkWing::InsertClipPoint(list, {tag, 0}, t, force);
  };
  auto order = [&] {
    std::string s;
    for (int i = 0; i < list.Count; ++i) s += static_cast<char>('A' + static_cast<int>(list.Nodes[i].p.x));
    return s;
  };
  insert(0, 0.5L);                // A
  insert(1, 0.5L);                // B: right after the first
  EXPECT_EQ(order(), "AB");
  insert(2, 0.5L);                // C: right after the first again
  EXPECT_EQ(order(), "ACB");
  insert(3, 0.2L);                // D: in front
  insert(4, 0.5L);                // E: in front of the equal ones
  // An equal parameter goes directly behind the head while the head itself has that value, but in
  // front of the equal ones once a smaller value leads the list.
  EXPECT_EQ(order(), "DEACB");
  insert(5, 1.5L);                // dropped without force
  insert(6, -0.1L);
  EXPECT_EQ(order(), "DEACB");
  // 1.5 lies outside 0 to 1, so only force lets it in. It is the sixth point and fills the list.
  insert(5, 1.5L, true);          // F: at the end with force
  EXPECT_EQ(order(), "DEACBF");
  insert(6, 0.0L, true);          // a seventh point has no place
  EXPECT_EQ(list.Count, ClipList::kCapacity);
}

using ViewClipTest = GraphWindowTest;

TEST_F(ViewClipTest, SegmentsLeavingTheViewStopOnePixelInside) {
  GraphTestWin& w = Make(501, 401);
  const long double upp = w.UnitsPerPixel.x;
  LdVec2 p1{0, 0}, p2{20, 0};
  ASSERT_TRUE(w.ClipSegmentToView(&p1, &p2));
  EXPECT_EQ(p1, (LdVec2{0, 0}));
  // An end that was cut is drawn back from the border x = 5 by one pixel, which puts it in column
  // 499 of 0 to 500.
  EXPECT_EQ(p2.x, 5 - upp);
  TPoint px;
  EXPECT_TRUE(w.WorldToScreen(p2, &px));
  EXPECT_EQ(px.x, 499);
  // Within the view both ends stay, also on its border.
  LdVec2 a{-5, 1}, b{5, 1};
  ASSERT_TRUE(w.ClipSegmentToView(&a, &b));
  EXPECT_EQ(a.x, -5);
  EXPECT_EQ(b.x, 5);
  LdVec2 c{-20, 30}, d{20, 30};
  EXPECT_FALSE(w.ClipSegmentToView(&c, &d));
}

TEST(PolarAngle, AnglesInTheHalfOpenTurn) {
  struct Case {
    long double x, y, angle;
  };
  // An x of 1e-17 counts as zero, so the sign of y picks the half turn, and the origin gives plus
  // HalfPiD. A y of -0.0 still gives plus PiD, where std::atan2 would give the negative value.
  const Case cases[] = {
      {0, 0, HalfPiD},   {1e-17L, -3, -HalfPiD}, {-1, 0, PiD}, {-1, -0.0L, PiD},
      {1, 1, std::atan(1.0L)},   {-1, -1, std::atan(1.0L) - PiD}, {-1, 1, std::atan(-1.0L) + PiD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TDvkWing::Atan2(c.x, c.y), c.angle) << c.x << ", " << c.y;
    EXPECT_EQ(TDvkWing::PolarAngle({c.x, c.y}), c.angle);
  }
}

TEST_F(ViewClipTest, TheStoredPlaneAndItsSignedDistance) {
  GraphTestWin& w = Make(100, 100);
  ASSERT_TRUE(w.SetPlaneThrough({0, 0, 1}, {1, 0, 1}, {0, 1, 1}));
  // The value is 1 - 3 = -2: for this order of the three points, the side above z = 1 is negative.
  EXPECT_EQ(w.PlaneValue({5, 5, 3}), -2);
  EXPECT_EQ(w.PlaneValue({-7, 2, 1}), 0);
  // Collinear points store nothing.
  EXPECT_FALSE(w.SetPlaneThrough({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
  EXPECT_FALSE(w.SetPlaneThrough({1, 2, 3}, {1, 2, 3}, {0, 0, 0}));
  // Still -2, so the two refused calls left the earlier plane in place.
  EXPECT_EQ(w.PlaneValue({5, 5, 3}), -2);

  long double q[4] = {0, 0, 2, 4};
  // The equation is scaled to a unit normal and written back: 0, 0, 2, 4 becomes 0, 0, 1, 2. The
  // last coefficient is subtracted, so z = 5 gives 5 - 2 = 3.
  ASSERT_TRUE(w.SetPlaneFromEquation(q));
  EXPECT_EQ(q[2], 1);
  EXPECT_EQ(q[3], 2);
  EXPECT_EQ(w.PlaneValue({9, 9, 5}), 3);
  // A normal this short counts as zero; neither the array nor the stored plane changes.
  long double flat[4] = {0, 0, 1e-17L, 1};
  EXPECT_FALSE(w.SetPlaneFromEquation(flat));
  EXPECT_EQ(flat[2], 1e-17L);
  EXPECT_EQ(w.PlaneValue({9, 9, 5}), 3);
}

TEST(PlaneTests, SegmentAgainstPlaneCodes) {
  const long double q[4] = {0, 0, 1, 0};  // z = 0
  struct Case {
    const char* name;
    LdVec3 a, b;
    int code;
    long double t;
  };
  // t is measured in lengths of a to b: from z = -2 to z = -1 the plane is reached at t = 2,
  // beyond b. Codes 17 and 26 have no single crossing and leave t at its preset -9.
  const Case cases[] = {
      {"in the plane", {0, 0, 0}, {1, 0, 0}, 17, -9},
      {"parallel, apart", {0, 0, 1}, {1, 0, 1}, 26, -9},
      {"before a", {0, 0, 1}, {0, 0, 2}, -1, -1},
      {"at a", {0, 0, 0}, {0, 0, 1}, 0, 0},
      {"between", {3, 0, -1}, {5, 0, 1}, 1, 0.5L},
      {"at b", {0, 0, -1}, {0, 0, 0}, 2, 1},
      {"beyond b", {0, 0, -2}, {0, 0, -1}, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LdVec3 point{-9, -9, -9};
    long double t = -9;
    EXPECT_EQ(TDvkWing::IntersectSegmentPlane(q, c.a, c.b, 1e-9L, &point, &t), c.code);
    EXPECT_EQ(t, c.t);
    if (c.code != 17 && c.code != 26) {
      EXPECT_EQ(point.z, 0);
    }
  }
  LdVec3 point;
  long double t = 0;
  // At t = 0.5 the x is 3 + 0.5 * 2 = 4.
  ASSERT_EQ(TDvkWing::IntersectSegmentPlane(q, {3, 0, -1}, {5, 0, 1}, 1e-9L, &point, &t), 1);
  EXPECT_EQ(point, (LdVec3{4, 0, 0}));
  EXPECT_EQ(TDvkWing::PlaneValueOf(q, {1, 2, -3}), -3);
}

}  // namespace
