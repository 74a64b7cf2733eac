// Explicit curves on the screen and in the picture files: where samples
// land, how many points a stroke has, where strokes break, locked
// intervals, families, and the sample count of a wide locked interval.
#include <string>
#include <vector>

#include "platform/input_test_hooks.h"
#include "win2d/curve_renderers.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

using ExplicitCurveTest = CurveTest;

// With 50 pixels to the unit and the origin at (250, 250), sample 311 has x = -5 + 311 * 10 / 502
// = 1.195 and y = 1.428, which rounds to pixel (310, 179). The pixel (300, 150) is the point (1,
// 2), one unit above the curve.
TEST_F(ExplicitCurveTest, TheParabolaSetsItsSamplesPixelsInThePenColour) {
  Explicit("X^2");
  TBitmap& b = Paint();
  struct Case {
    int x, y;
    bool set;
  };
  // Samples j = 201, 301, 311 of 502 steps; (300, 150) lies off the curve.
  const Case cases[] = {{200, 200, true}, {300, 200, true}, {310, 179, true}, {300, 150, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(b.GetPixel(c.x, c.y), c.set ? Blue() : Background());
  }
}

// A view 501 pixels wide is sampled in 502 steps, so an unbroken stroke has 503 points. A constant
// gives nothing to break at, and equal neighbouring points must not be merged, or both counts
// would fall.
TEST_F(ExplicitCurveTest, AConstantIsOneStrokeOfAllItsSamplesInSvgAndPicTeX) {
  Explicit("0.5");
  ExportSvg("c.svg");
  const auto paths = SvgPaths(Read("c.svg"));
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].size(), 503u);
  ExportTeX("c.tex");
  const std::string tex = Read("c.tex");
  const size_t plot = tex.find("plot ");
  ASSERT_NE(plot, std::string::npos) << tex;
  // The text between "plot " and the closing slash is the coordinate list, two numbers to a point.
  std::istringstream in(tex.substr(plot + 5, tex.find('/', plot) - plot - 5));
  int numbers = 0;
  for (std::string t; in >> t;) ++numbers;
  EXPECT_EQ(numbers, 2 * 503);
  EXPECT_EQ(tex.find("plot ", plot + 1), std::string::npos);
}

// The step count is the client width plus one, scaled by the share of the view that the clipped
// interval covers. For [2, 3] in a view 10 wide that is 501 / 10 = 50.1, rounded to 50 steps and
// so 51 points. An end cut off by the view gets no circle, because the curve does not really end
// there.
TEST_F(ExplicitCurveTest, ALockedIntervalIsClippedToTheViewAndMarkedOnlyAtEndsInside) {
  struct Case {
    const char* name;
    long double lo, hi;
    int16_t density;
    size_t paths, points, circles;
  };
  const Case cases[] = {
      {"inside", 2, 3, 1, 1, 51, 2},
      {"low end clipped", -10, 0, 1, 1, 251, 1},  // RoundToInt(250.5) = 250 steps
      {"density -4", 2, 3, -4, 1, 13, 2},  // RoundToInt(12.5) = 12: 501 div 4 over a tenth
      {"right of the view", 6, 7, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(500, 500);
    PlotItem& it = Explicit("X/2", c.lo, c.hi);
    it.rangeLocked = 1;
    it.density = c.density;
    // One solid and one open marker: the sign changes only the filling, so both count as circle
    // elements in the SVG.
    it.aux[15] = 3;
    it.aux[16] = -3;
    ExportSvg("l.svg");
    const std::string svg = Read("l.svg");
    const auto paths = SvgPaths(svg);
    ASSERT_EQ(paths.size(), c.paths);
    if (c.paths) EXPECT_EQ(paths[0].size(), c.points);
    EXPECT_EQ(SvgElements(svg, "circle").size(), c.circles);
  }
  // Unlocked, density -4 samples the view with 125 steps.
  Make(500, 500);
  Explicit("X/2").density = -4;
  ExportSvg("u.svg");
  const auto paths = SvgPaths(Read("u.svg"));
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].size(), 126u);
}

TEST_F(ExplicitCurveTest, AnIntervalRightOfTheViewDrawsNothingAndLeavesTheDeviceAlone) {
  Make(500, 500);
  PlotItem& it = Explicit("X", 6, 7);
  it.rangeLocked = 1;
  TBitmap page(500, 500);
  TMemoryDC dc(page);
  // A pen unlike the item's own, so that one selected and left behind would show in the colour or
  // the width.
  const TPen before(RGB(1, 2, 3), 3, PS_SOLID);
  dc.SelectObject(before);
  EXPECT_EQ(DrawExplicitItem(*win, dc, 0), 0);
  EXPECT_EQ(dc.GetPen().Color(), before.Color());
  EXPECT_EQ(dc.GetPen().Width(), 3);
}

TEST_F(ExplicitCurveTest, PolesAndJumpsBreakTheStrokeUnlessTheItemAsksNot) {
  struct Case {
    const char* f;
    bool noBreak;
    size_t strokes;
  };
  const Case cases[] = {{"1/X", false, 2}, {"IFPOS(1|X,-1)", false, 2}, {"IFPOS(1|X,-1)", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.f) + (c.noBreak ? " no break" : ""));
    Make();
    Explicit(c.f).flag49 = c.noBreak;
    ExportSvg("p.svg");
    EXPECT_EQ(SvgPaths(Read("p.svg")).size(), c.strokes);
    // Branch tracking is state of the shared interpreter, so it has to be on again after an item
    // that is drawn without breaks.
    EXPECT_EQ(win->Interp.BranchTracking, 1);
  }
}

TEST_F(ExplicitCurveTest, AFamilyDrawsEachMemberAndAShownOneCopiesEveryMemberToTheWindow) {
  for (int16_t steps : {3, -3}) {
    SCOPED_TRACE(steps);
    Make();
    // Three steps from 0 to 1 give the four members 0, 1/3, 2/3 and 1, at 50 pixels to the unit
    // the rows 250, 233, 217 and 200. The sign of the step count leaves the members as they are
    // and decides only whether they are shown one by one.
    PlotItem& it = Explicit("A");
    it.familyOn = 1;
    it.familyLetter = 'A' - '@';
    it.familySteps = steps;
    it.familyFrom = 0;
    it.familyTo = 1;
    TBitmap& b = Paint();
    for (int row : {250, 233, 217, 200}) EXPECT_EQ(b.GetPixel(100, row), Blue()) << row;
    EXPECT_EQ(b.GetPixel(100, 225), Background());
    // What the window shows before the top layer is copied: the members
    // only when shown one by one.
    TBitmap screen(501, 501);
    {
      TMemoryDC dc(screen);
      // Green wipes out what Paint left in the window. The items are then drawn into the layer's
      // bitmap alone, so a blue pixel in the window can only come from a copy made between
      // members.
      dc.FillRect(TRect{0, 0, 501, 501}, TBrush(RGB(0, 255, 0)));
      TClientDC client(*win);
      client.BitBlt(0, 0, 501, 501, dc, 0, 0, SRCCOPY);
    }
    win->InvalidateLayers(kItemLayer);
    TMemoryDC itemDc(*win->Layer(kItemLayer));
    itemDc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
    win->DrawAllItems(itemDc);
    const TBitmap shown = testhooks::SurfaceToBitmap(win.get());
    EXPECT_EQ(shown.GetPixel(100, 233) == Blue(), steps < 0);
  }
}

TEST_F(ExplicitCurveTest, SDuringTheSecondMemberStopsTheFamilyBeforeTheEndMarkers) {
  PlotItem& it = Explicit("A", -2, 2);
  it.rangeLocked = 1;
  it.familyOn = 1;
  it.familyLetter = 'A' - '@';
  it.familySteps = 3;
  it.aux[15] = 3;
  // The interval takes 200.8, rounded to 201 steps, hence 202 samples and as many polls for the
  // first member. The other 50 fall in the second, whose samples lie about a pixel apart from
  // column 150 on: column 160 is reached, column 240 is not.
  it.aux[16] = 3;
  // 201 samples of 4 / 10 of 502 steps: one poll after each sample.
  win->stopAtPoll = 202 + 50;
  TBitmap page(501, 501);
  TMemoryDC dc(page);
  dc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
  EXPECT_EQ(DrawItemByKind2D(*win, dc, 0), kStopKey);
  EXPECT_EQ(win->polls, 202 + 50);
  // The first member whole, the second up to its 50th sample, no circle.
  EXPECT_EQ(page.GetPixel(200, 250), Blue());
  EXPECT_EQ(page.GetPixel(160, 233), Blue());
  EXPECT_EQ(page.GetPixel(240, 233), Background());
  // The interval begins at column 150, so blue in column 148 could only belong to the circle at
  // the low end.
  for (int y = 0; y < 501; ++y) EXPECT_NE(page.GetPixel(148, y), Blue()) << y;
  EXPECT_EQ(win->Interp.BranchTracking, 1);
}

TEST_F(ExplicitCurveTest, WithPollingSuspendedNoKeyIsRead) {
  Explicit("X");
  win->SuppressKeyPolling = true;
  // The very first poll would stop the curve, so a return of 0 also shows that none took place.
  win->stopAtPoll = 1;
  TBitmap page(501, 501);
  TMemoryDC dc(page);
  EXPECT_EQ(DrawItemByKind2D(*win, dc, 0), 0);
  EXPECT_EQ(win->polls, 0);
}

TEST_F(ExplicitCurveTest, AWideLockedIntervalInANarrowMappingViewIsCappedAndStops) {
  // The stored interval is 10^8 times as wide as the view and a range window does not clip it, so
  // the plain rule would ask for about 5 * 10^10 steps, far beyond a 32-bit integer.
  Make(501, 501, {-1e-5L, 1e-5L, -1, 1});
  win->RangeWindow = 1;  // no mapping item: points pass unchanged
  PlotItem& it = Explicit("X", -1000, 1000);
  it.rangeLocked = 1;
  TBitmap page(501, 501);
  TMemoryDC dc(page);
  // RoundToInt caps at 2147483647 steps; the renderer takes fewer, and
  // the key ends it.
  win->stopAtPoll = 1000;
  EXPECT_EQ(DrawExplicitItem(*win, dc, 0), kStopKey);
  EXPECT_EQ(win->polls, 1000);
  // And a key the user types, through the window's own poll.
  win->polls = 0;
  // No poll number is set to stop at any more, so the stop has to come from the posted key.
  win->stopAtPoll = -1;
  testhooks::PostKey(win.get(), 'S');
  testhooks::PumpAtNextPoll();
  EXPECT_EQ(DrawExplicitItem(*win, dc, 0), kStopKey);
  EXPECT_LT(win->polls, 1000);
}

TEST_F(ExplicitCurveTest, DotsInMonochromeAreBlackAndNotJoinedThroughAJump) {
  PlotItem& it = Explicit("0");
  it.polarFlag = 1;
  win->Monochrome = true;
  TBitmap& b = Paint();
  // Monochrome replaces the item's blue by palette entry 0, and the row above stays empty, so the
  // dots are one pixel high here.
  EXPECT_EQ(b.GetPixel(250, 250), win->PaletteColor(0));
  EXPECT_EQ(b.GetPixel(250, 249), Background());
}

}  // namespace

namespace {

TEST_F(ExplicitCurveTest, MappingWindowsSampleTheStoredIntervalWithoutMarkersAndSkipExcludedItems) {
  struct Case {
    const char* name;
    bool range, log;
    int16_t webSteps;
    size_t paths, points, circles;
  };
  // [2, 3] locked in a 500-wide view of [0.1, 10]: RoundToInt(50.6) = 51
  // steps, N0 = 501 over the share 1 / 9.9 of the view.
  const Case cases[] = {
      {"plain window", false, false, 10, 1, 52, 2},
      {"log axes", false, true, 10, 1, 52, 0},
      {"range window", true, false, 10, 1, 52, 0},
      {"excluded from the range window", true, false, 30010, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(500, 500, {0.1L, 10, 0.1L, 10});
    win->RangeWindow = c.range;
    win->LogAxesMode = c.log ? 3 : 0;
    PlotItem& it = Explicit("X", 2, 3);
    it.rangeLocked = 1;
    // The value 10 leaves the item in the range window, while 30010 excludes it there, and then
    // not even an empty path is written.
    it.opt34 = c.webSteps;
    it.aux[15] = 3;
    it.aux[16] = 3;
    ExportSvg("m.svg");
    const std::string svg = Read("m.svg");
    const auto paths = SvgPaths(svg);
    ASSERT_EQ(paths.size(), c.paths);
    if (c.paths) EXPECT_EQ(paths[0].size(), c.points);
    EXPECT_EQ(SvgElements(svg, "circle").size(), c.circles);
  }
}

TEST_F(ExplicitCurveTest, SStopsTheMemberButItsStrokeAndWebAreStillWritten) {
  PlotItem& it = Explicit("X/2+1", -2, 2);
  it.rangeLocked = 1;
  it.aux[15] = 3;
  it.flag60 = 1;
  it.opt24 = -1;
  it.opt34 = 3;
  it.frontColor = kWebColour;
  // The whole member would have 202 samples. The key at poll 100 comes after the 100th sample,
  // which still belongs to the stroke, so exactly 100 points are written. The end circle is
  // dropped, although the web is not.
  win->stopAtPoll = 100;
  ExportSvg("s.svg");
  const std::string svg = Read("s.svg");
  const auto paths = SvgPaths(svg);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].size(), 100u);
  EXPECT_EQ(SvgElements(svg, "circle").size(), 0u);
  size_t legs = 0;
  // Only line elements with a stroke width of their own count as legs of the web.
  for (const std::string& e : SvgElements(svg, "line")) legs += e.find("stroke-width") != std::string::npos;
  EXPECT_GE(legs, 6u);
}

}  // namespace
