// The angles and distances under which a rectangle is seen from a point.
#include <cmath>

#include "graph/tests/graph_window_fixture.h"
#include "shell/constants.h"

namespace {

long double Angle(long double x, long double y) { return TDvkWing::Atan2(x, y); }

TEST(AngleRangeOfRect, CoversTheRectangleFromEveryRegionAroundIt) {
  const LdBox r{1, 3, -1, 2};  // xmin, xmax, ymin, ymax
  struct Case {
    LdVec2 p;
    bool inside;
    long double from, to;
  } cases[] = {
      {{0, 3}, false, Angle(1, -4), Angle(3, -1)},          // left and above: BL .. TR
      {{0, -2}, false, Angle(3, 1), Angle(1, 4)},           // left and below: BR .. TL
      {{0, 0}, false, Angle(1, -1), Angle(1, 2)},           // left: BL .. TL
      {{4, 3}, false, Angle(-3, -1), Angle(-1, -4)},        // right and above: TL .. BR
      {{4, -2}, false, Angle(-1, 4), Angle(-3, 1)},         // right and below: TR .. BL
      {{4, 0}, false, Angle(-1, 2), Angle(-1, -1) + TwoPiD},  // right: across the cut
      {{2, -2}, false, Angle(1, 1), Angle(-1, 1)},          // below: BR .. BL
      {{2, 3}, false, Angle(-1, -1), Angle(1, -1)},         // above: TL .. TR
      {{1, 2}, true, 0, TwoPiD},                            // on a corner
      {{2, 0}, true, 0, TwoPiD},                            // inside
  };
  for (const Case& c : cases) {
    long double from = -1, to = -1;
    EXPECT_EQ(TDvkWing::AngleRangeOfRect(r, c.p, &from, &to), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(from, c.from) << c.p.x << "," << c.p.y;
    EXPECT_EQ(to, c.to) << c.p.x << "," << c.p.y;
    EXPECT_LE(from, to);
  }
  // The view x 2..8, y -3..3 seen from the origin: about -56.3 to 56.3 degrees.
  long double from = 0, to = 0;
  TDvkWing::AngleRangeOfRect({2, 8, -3, 3}, {0, 0}, &from, &to);
  EXPECT_NEAR(from * 180 / PiD, -56.31L, 0.01L);
  EXPECT_NEAR(to * 180 / PiD, 56.31L, 0.01L);
}

TEST_F(GraphWindowTest, DistanceRangeOfRectTakesTheFarCornerByTheViewCentre) {
  GraphTestWin& w = Make(101, 101);
  const LdBox r{1, 3, -1, 2};
  auto sq = [](long double a, long double b) { return std::sqrt(a * a + b * b); };
  // Centres far off put every point in one half, so a corner chosen by
  // the rectangle instead shows.
  const LdVec2 upperLeft{10, -10}, lowerRight{-10, 10}, upperRight{-10, -10}, lowerLeft{10, 10};
  struct Case {
    LdVec2 centre, p;
    long double near, far;
  } cases[] = {
      {upperLeft, {0, 3}, sq(1, 1), sq(3, 4)},       // left and above: (xmax, ymin)
      {upperLeft, {0, -2}, sq(1, 1), sq(3, 4)},      // left and below: (xmax, ymax)
      {upperLeft, {0, 0}, 1, sq(3, 1)},              // left, upper: (xmax, ymin)
      {lowerRight, {0, 0}, 1, sq(3, 2)},             // left: (xmax, ymax)
      {upperLeft, {4, -2}, sq(1, 1), sq(3, 4)},      // right and below: (xmin, ymax)
      {upperLeft, {4, 3}, sq(1, 1), sq(3, 4)},       // right and above: (xmin, ymin)
      {upperLeft, {4, 0}, 1, sq(3, 1)},              // right, upper: (xmin, ymin)
      {lowerRight, {4, 0}, 1, sq(3, 2)},             // right: (xmin, ymax)
      {upperLeft, {2.5L, 3}, 1, sq(0.5L, 4)},        // above, left half: (xmax, ymin)
      {lowerRight, {1.5L, 3}, 1, sq(0.5L, 4)},       // above: (xmin, ymin)
      {upperLeft, {2.5L, -2}, 1, sq(0.5L, 4)},       // below, left half: (xmax, ymax)
      {lowerRight, {1.5L, -2}, 1, sq(0.5L, 4)},      // below: (xmin, ymax)
      {upperLeft, {2.5L, 1}, 0, sq(0.5L, 2)},        // inside, upper, left half: (xmax, ymin)
      {upperRight, {1.5L, 0}, 0, sq(0.5L, 1)},       // inside, upper: (xmin, ymin)
      {lowerLeft, {2.5L, 1}, 0, sq(0.5L, 1)},        // inside, left half: (xmax, ymax)
      {lowerRight, {1.5L, 0}, 0, sq(0.5L, 2)},       // inside: (xmin, ymax)
      {upperLeft, {1, 2}, 0, sq(2, 3)},              // on the top-left corner: (xmax, ymin)
  };
  for (const Case& c : cases) {
    w.ViewCentre = c.centre;
    long double near = -1, far = -1;
    EXPECT_EQ(w.DistanceRangeOfRect(r, c.p, &near, &far), c.near == 0) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(near, c.near, 1e-15L) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(far, c.far, 1e-15L) << c.p.x << "," << c.p.y;
  }
}

}  // namespace
