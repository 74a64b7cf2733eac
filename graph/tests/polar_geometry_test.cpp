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
  w.ViewCentre = {2, 0.5L};
  const LdBox r{1, 3, -1, 2};
  auto sq = [](long double a, long double b) { return std::sqrt(a * a + b * b); };
  struct Case {
    LdVec2 p;
    long double near, far;
  } cases[] = {
      {{0, 3}, sq(1, 1), sq(3, 4)},      // left and above; far (xmax, ymin)
      {{0, -2}, sq(1, 1), sq(3, 4)},     // left and below; far (xmax, ymax)
      {{0, 1}, 1, sq(3, 2)},             // left, upper half; far (xmax, ymin)
      {{0, 0}, 1, sq(3, 2)},             // left, lower half; far (xmax, ymax)
      {{4, -2}, sq(1, 1), sq(3, 4)},     // right and below; far (xmin, ymax)
      {{4, 3}, sq(1, 1), sq(3, 4)},      // right and above; far (xmin, ymin)
      {{4, 1}, 1, sq(3, 2)},             // right, upper half
      {{4, 0}, 1, sq(3, 2)},             // right, lower half
      {{1.5L, 3}, 1, sq(1.5L, 4)},       // above, left half; far (xmax, ymin)
      {{2.5L, 3}, 1, sq(1.5L, 4)},       // above, right half; far (xmin, ymin)
      {{1.5L, -2}, 1, sq(1.5L, 4)},      // below, left half; far (xmax, ymax)
      {{2.5L, -2}, 1, sq(1.5L, 4)},      // below, right half; far (xmin, ymax)
      {{1.5L, 1}, 0, sq(1.5L, 2)},       // inside, upper left; far (xmax, ymin)
      {{2.5L, 1}, 0, sq(1.5L, 2)},       // inside, upper right; far (xmin, ymin)
      {{1.5L, 0}, 0, sq(1.5L, 2)},       // inside, lower left; far (xmax, ymax)
      {{2.5L, 0}, 0, sq(1.5L, 2)},       // inside, lower right; far (xmin, ymax)
      {{1, 2}, 0, sq(2, 3)},             // on the top-left corner; far (xmax, ymin)
  };
  for (const Case& c : cases) {
    long double near = -1, far = -1;
    EXPECT_EQ(w.DistanceRangeOfRect(r, c.p, &near, &far), c.near == 0) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(near, c.near, 1e-15L) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(far, c.far, 1e-15L) << c.p.x << "," << c.p.y;
  }
}

}  // namespace
