// The tick fit before a grid-and-axes pass: the spacing the drawing area
// can show, the decimals the numbers need and the tick index range, also
// for the damaged values a settings block may bring.
#include <cmath>
#include <limits>

#include "graph/tests/graph_window_fixture.h"

namespace {

using TickFitTest = GraphWindowTest;

TEST_F(TickFitTest, SpacingAndDecimalsFollowTheView) {
  struct Case {
    const char* name;
    int width;
    long double hx;
    long double spacing;
    int16_t decimals;
    int16_t numbers;  // NumberOptions
    long double fitted;
    int16_t fittedDecimals;
  };
  const Case cases[] = {
      {"1000 wide on 640 px", 640, 500, 1, 1, 3, 100, 1},
      {"spacing 50, hx 10", 640, 10, 50, 1, 3, 5, 1},
      {"0.1 wide on 800 px", 800, 0.05L, 0.002L, 1, 3, 0.002L, 3},
      {"0.001 wide", 800, 0.0005L, 0.00002L, 1, 3, 0.00002L, 4},
      {"x numbers off", 800, 0.05L, 0.002L, 1, 2, 0.002L, 1},
      {"decimals 12 keep the unit mark", 800, 0.0005L, 0.00002L, 12, 3, 0.00002L, 14},
      {"decimals never drop", 640, 500, 1, 3, 3, 100, 3},
      {"spacing 0 from a settings block", 640, 5, 0, 1, 3, 1, 1},
  };
  for (const Case& c : cases) {
    GraphTestWin& w = Make(c.width, 400);
    w.SetViewExtents(0, 0, c.hx, 0, false);
    w.TickSpacing = {c.spacing, 1};
    w.XTickDecimals = c.decimals;
    w.NumberOptions = c.numbers;
    w.FitTickSpacing();
    EXPECT_NEAR(static_cast<double>(w.TickSpacing.x), static_cast<double>(c.fitted),
                static_cast<double>(c.fitted) * 1e-15)
        << c.name;
    EXPECT_EQ(w.XTickDecimals, c.fittedDecimals) << c.name;
    EXPECT_EQ(w.TicksShown, 1) << c.name;
  }
}

// A drawing area under 8 pixels, or a view no spacing can divide, keeps
// its spacing: the density step would never end or would store an
// infinite one.
TEST_F(TickFitTest, DegenerateAreasAndViewsKeepTheSpacing) {
  GraphTestWin& w = Make(7, 100);
  ASSERT_EQ(w.ClientWidth8, 0);
  w.FitTickSpacing();
  EXPECT_EQ(w.TickSpacing.x, 1);
  EXPECT_TRUE(std::isfinite(w.TickSpacing.y));

  Make(640, 400);
  const long double inf = std::numeric_limits<long double>::infinity();
  win->HalfExtents.x = inf;
  win->TickSpacing = {1, 1};
  win->FitTickSpacing();
  EXPECT_EQ(win->TickSpacing.x, 1);
  win->HalfExtents.x = std::numeric_limits<long double>::quiet_NaN();
  win->FitTickSpacing();
  EXPECT_EQ(win->TickSpacing.x, 1);
}

// Printing changes the drawing area but not the eighths read from the
// screen, so a printed picture gets the screen's spacing.
TEST_F(TickFitTest, APrintedAreaKeepsTheScreensSpacing) {
  GraphTestWin& w = Make(640, 400);
  w.SetViewExtents(0, 0, 500, 0, false);
  w.ClientWidth = 6400;
  w.FitTickSpacing();
  EXPECT_EQ(w.TickSpacing.x, 100);
}

TEST_F(TickFitTest, TheIndexRangeCoversTheView) {
  GraphTestWin& w = Make(501, 401);
  w.FitTickSpacing();
  EXPECT_EQ(w.TickFirstX, -5);
  EXPECT_EQ(w.TickLastX, 5);
  EXPECT_EQ(w.TickFirstY, -4);  // 401 * 5 / 501 = 4.002
  EXPECT_EQ(w.TickLastY, 4);

  w.UseAltViewBox = 1;
  w.AltViewBox = {-2.5L, 3.5L, 0.5L, 1.5L};
  w.FitTickSpacing();
  EXPECT_EQ(w.TickFirstX, -2);
  EXPECT_EQ(w.TickLastX, 3);
  EXPECT_EQ(w.TickFirstY, 0);
  EXPECT_EQ(w.TickLastY, 1);
}

// An index beyond 32 bits keeps its old value and switches the ticks off
// until the user turns them on again.
TEST_F(TickFitTest, AnOverflowingIndexSwitchesTheTicksOff) {
  GraphTestWin& w = Make(501, 401);
  w.SetViewExtents(3e9L, 0, 5, 0, false);
  w.TickFirstX = -77;
  w.TickLastX = 77;
  w.FitTickSpacing();
  EXPECT_EQ(w.TicksShown, 0);
  EXPECT_EQ(w.TickFirstX, -77);
  EXPECT_EQ(w.TickLastX, 77);
  EXPECT_EQ(w.TickLastY, 4);  // the other bounds are still taken

  w.SetViewExtents(0, 0, 5, 0, false);
  w.FitTickSpacing();
  EXPECT_EQ(w.TicksShown, 0);
  EXPECT_EQ(w.TickLastX, 5);
}

}  // namespace
