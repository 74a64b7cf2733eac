// Random points of the view: inside it, and spread over all of it.
#include "graph/tests/graph_window_fixture.h"

namespace {

using StandardViewTest = GraphWindowTest;

TEST_F(StandardViewTest, RandomPointsFillTheView) {
  GraphTestWin& w = Make(400, 200);
  w.SetViewBox(10, -3, 2, 0.5L, true);
  int quadrants[4] = {};
  for (int i = 0; i < 400; ++i) {
    LdVec2 p;
    w.RandomPointInWindow(&p);
    ASSERT_TRUE(w.IsInView(p)) << static_cast<double>(p.x) << " " << static_cast<double>(p.y);
    ++quadrants[(p.x > 10 ? 1 : 0) + (p.y > -3 ? 2 : 0)];
  }
  for (int q : quadrants) EXPECT_GT(q, 50);
}

}  // namespace
