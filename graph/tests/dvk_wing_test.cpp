// The graph layer's own text reading and printed width.
#include "graph/tests/graph_window_fixture.h"

namespace {

using GraphLayerTest = GraphWindowTest;

TEST_F(GraphLayerTest, TextsReadTheirLeadingNumber) {
  GraphTestWin& w = Make(100, 100);
  struct Case {
    const char* text;
    long double value;
  };
  for (Case c : {Case{"2abc", 2}, Case{"pi/2", 0}, Case{"", 0}, Case{"  -1.5e2x", -150}, Case{".5", 0.5L}}) {
    // The preset shows that even "" and "pi/2" store a 0. Expressions aren't evaluated here:
    // reading stops where the number ends.
    long double v = -7;
    EXPECT_EQ(w.EvaluateText(c.text, &v), 0) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST_F(GraphLayerTest, PrintedWidthIsTheLayoutsOrFollowsTheView) {
  GraphTestWin& w = Make(100, 100);
  EXPECT_EQ(w.LineThickness, 2);
  EXPECT_EQ(w.PrintWidth(), 3);
  // A negative width gives way to the view: 2 x 5 x 0.25 = 2.5. A positive one, such as 4.5, is
  // taken as it stands.
  w.PrintLayout.PrintWidth = -1;
  w.PrintLayout.PrintInterval = 0.25L;
  EXPECT_EQ(w.PrintWidth(), 2.5L);  // 2 hx of the default view, times 0.25
  w.PrintLayout.PrintWidth = 4.5L;
  EXPECT_EQ(w.PrintWidth(), 4.5L);
}

}  // namespace
