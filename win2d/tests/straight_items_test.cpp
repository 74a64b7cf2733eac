// Segments, lines and axes images: what they draw and what they leave in
// their item (extent, non-vertical flag, chord, arrowhead length), their
// families, and their strokes on log axes.
#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/pdf_pages.h"
#include "win2d/straight_items.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

// Draws segments, lines and axes images in a test window and checks both the ink and the fields
// left in the PlotItem. A test adds an item with Segment or Line, sets its options, then paints,
// calls the drawing function itself or exports, and compares pixels or path points with Px of the
// expected ends. The log tests read SVG paths, since there a stroke is a run of mapped points.
// Fields left by one paint matter to the next: a chord already stored survives a paint that finds
// none.
bool Same(TPoint a, TPoint b) { return a.x == b.x && a.y == b.y; }

class StraightItemsTest : public CurveTest {
 protected:
  PlotItem& Segment(const char* x1, const char* y1, const char* x2, const char* y2) {
    return Add(ItemKind::Segment, {{0, x1}, {1, y1}, {2, x2}, {3, y2}}, 0, 1);
  }
  PlotItem& Line(const char* a, const char* b, const char* c) {
    return Add(ItemKind::Line, {{0, a}, {1, b}, {2, c}}, 0, 1);
  }
  // steps counts the intervals, so a full family has steps + 1 members: from 0 to 12 in 4 steps, A
  // takes 0, 3, 6, 9 and 12.
  void Family(PlotItem& it, long double from, long double to, int16_t steps) {
    it.familyOn = 1;
    it.familyLetter = 1;
    it.familyFrom = from;
    it.familyTo = to;
    it.familySteps = steps;
  }
  // Maps with the window current at the call, so after a new Make the same point may fall on
  // another pixel. In a log window p holds exponents, not values.
  TPoint Px(LdVec2 p) const {
    TPoint out;
    win->WorldToScreen(p, &out);
    return out;
  }
  // Pixels of the colour in the square of half-side r about c.
  static int CountNear(TBitmap& b, TPoint c, int r, ColorRef colour) {
    int n = 0;
    for (int y = c.y - r; y <= c.y + r; ++y)
      for (int x = c.x - r; x <= c.x + r; ++x)
        if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && b.GetPixel(x, y) == colour) ++n;
    return n;
  }
  // The columns holding a pixel of the colour.
  static std::vector<int> Columns(TBitmap& b, ColorRef colour) {
    std::vector<int> out;
    for (int x = 0; x < b.Width(); ++x)
      for (int y = 0; y < b.Height(); ++y)
        if (b.GetPixel(x, y) == colour) {
          out.push_back(x);
          break;
        }
    return out;
  }
  // Pixels of the colour more than tolerance pixels from the segment a-b.
  static int OffTheSegment(TBitmap& b, TPoint a, TPoint c, ColorRef colour, double tolerance) {
    const double dx = c.x - a.x, dy = c.y - a.y, len2 = dx * dx + dy * dy;
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        if (b.GetPixel(x, y) != colour) continue;
        double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        if (std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) > tolerance) ++n;
      }
    return n;
  }
};

TEST_F(StraightItemsTest, ASegmentStoresTheExtentOfItsDrawnPartAndWhetherItIsVertical) {
  struct Case {
    const char* name;
    const char *x1, *y1, *x2, *y2;
    uint8_t polar;
    int16_t arrows;
    LdBox extent;  // x min, x max, y min, y max
    uint8_t nonVertical;
  };
  const Case cases[] = {
      {"clipped to the view, both arrowheads asked", "-10", "0", "10", "0", 0, 3, {-5, 5, 0, 0}, 1},
      {"vertical", "2", "-1", "2", "3", 0, 0, {2, 2, -1, 3}, 0},
      {"polar ends (1, 0) and (1, pi/2)", "1", "0", "1", "pi/2", 1, 0, {0, 1, 0, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    PlotItem& it = Segment(c.x1, c.y1, c.x2, c.y2);
    it.polarFlag = c.polar;
    it.opt32 = c.arrows;
    it.opt30 = 10;
    TBitmap& b = Paint();
    EXPECT_EQ(win->keys.at(0), 0);
    EXPECT_NEAR(static_cast<double>(it.rangeLo[0]), c.extent.xmin, 1e-15);
    EXPECT_NEAR(static_cast<double>(it.rangeHi[0]), c.extent.xmax, 1e-15);
    EXPECT_NEAR(static_cast<double>(it.rangeLo[1]), c.extent.ymin, 1e-15);
    EXPECT_NEAR(static_cast<double>(it.rangeHi[1]), c.extent.ymax, 1e-15);
    EXPECT_EQ(it.flag60, c.nonVertical);
    // Drawn from end to end, nothing beside it: no arrowhead where the
    // end lay outside the view.
    const LdVec2 a{c.extent.xmin, c.polar ? c.extent.ymax : c.extent.ymin};
    const LdVec2 e{c.extent.xmax, c.polar ? c.extent.ymin : c.extent.ymax};
    EXPECT_EQ(OffTheSegment(b, Px(a), Px(e), Blue(), 1.5), 0);
    EXPECT_GT(CountNear(b, Px(a), 1, Blue()), 0);
    EXPECT_GT(CountNear(b, Px(e), 1, Blue()), 0);
    EXPECT_GT(CountNear(b, Px({(a.x + e.x) / 2, (a.y + e.y) / 2}), 1, Blue()), 0);
  }
}

TEST_F(StraightItemsTest, AnArrowheadIsDrawnOnlyAtAnEndInViewAndKeepsItsScreenLengthOnPaper) {
  PlotItem& it = Segment("0", "0", "2", "2");
  it.opt32 = 2;   // "p2"
  it.opt30 = 10;  // 20 pixels
  TBitmap& b = Paint();
  const TPoint p1 = Px({0, 0}), p2 = Px({2, 2});
  // Arrowhead pixels off the shaft near p2, none near p1.
  int nearTip = 0, beyond = 0;
  double farthest = 0;
  for (int y = 0; y < 501; ++y)
    for (int x = 0; x < 501; ++x) {
      if (b.GetPixel(x, y) != Blue()) continue;
      // Pixel y grows downwards, so on the shaft the two differences cancel and u is 0. A pixel 14
      // left of the tip and 14 below it is on the shaft, with along about 20.
      const double u = ((x - p1.x) + (y - p1.y)) / std::sqrt(2.0);  // off the diagonal
      if (std::fabs(u) < 1.5) continue;
      // Back from the tip along the shaft: the head is 20 pixels long.
      const double along = (-(x - p2.x) + (y - p2.y)) / std::sqrt(2.0);
      if (along >= -1 && along <= 21) ++nearTip;
      else ++beyond, farthest = std::max(farthest, along);
    }
  EXPECT_GT(nearTip, 10);
  EXPECT_EQ(beyond, 0) << farthest;
  const long double screenLength = it.aux[10];
  EXPECT_NEAR(static_cast<double>(screenLength), 20 * static_cast<double>(win->UnitsPerPixel.x), 1e-15);
  // Another size before printing: had the print stored a new length, aux[10] would no longer equal
  // the screen value of 20 * 0.02 = 0.4.
  it.opt30 = 90;
  win->PrintLayout.ColourPrinter = 1;
  const std::string output = pdftest::PrintFolder("segments-print") + "page.pdf";
  ASSERT_TRUE(pdftest::PrintToPdf(output, 150, [this] { return testhooks::SendCommand(win.get(), 303); }));
  EXPECT_EQ(it.aux[10], screenLength);
}

TEST_F(StraightItemsTest, ASegmentFamilyEndsAtTheFirstMemberOutsideTheView) {
  struct Case {
    long double from, to;
    int16_t steps;
    std::vector<long double> drawn;
  };
  // Members lie 3 apart. From 0 the third, at 6, is beyond the edge at 5 and ends the family; from
  // -18 the very first is outside, so -3, 0 and 3 are not reached. The sign of steps makes no
  // difference to the members drawn.
  const Case cases[] = {{0, 12, 4, {0, 3}}, {-18, 18, 12, {}}, {0, 12, -4, {0, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.from)) + " steps " + std::to_string(c.steps));
    Make();
    PlotItem& it = Segment("A", "-1", "A", "1");
    Family(it, c.from, c.to, c.steps);
    TBitmap page(501, 501);
    TMemoryDC dc(page);
    dc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
    EXPECT_EQ(DrawSegmentItem(*win, dc, 0), kSegmentOutside);
    std::vector<int> expected;
    for (long double x : c.drawn) expected.push_back(Px({x, 0}).x);
    EXPECT_EQ(Columns(page, Blue()), expected);
  }
}

TEST_F(StraightItemsTest, ASegmentWhoseEndDoesNotEvaluateGivesOneAndDrawsNothing) {
  PlotItem& it = Segment("ln(-1)", "0", "1", "1");
  // A marker value: finding 7 afterwards shows that a failed end leaves the stored extent alone.
  it.rangeLo[0] = 7;
  TBitmap page(501, 501);
  TMemoryDC dc(page);
  dc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
  EXPECT_EQ(DrawSegmentItem(*win, dc, 0), kSegmentEndFailed);
  EXPECT_TRUE(Columns(page, Blue()).empty());
  EXPECT_EQ(it.rangeLo[0], 7);
}

TEST_F(StraightItemsTest, ALineStoresItsChordClippedOnePixelInsideTheView) {
  struct Case {
    const char* name;
    const char *a, *b, *c;
    bool horizontal;
  };
  const Case cases[] = {{"y = 2", "0", "1", "2", true}, {"x = 1", "1", "0", "1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    PlotItem& it = Line(c.a, c.b, c.c);
    TBitmap& b = Paint();
    // The view ends at 5 and a pixel is 10 / 500 = 0.02, so the chord stops at 4.98. Its first
    // end, in aux[12] and aux[13], is the right or upper one.
    const long double edge = 5 - (c.horizontal ? win->UnitsPerPixel.x : win->UnitsPerPixel.y);
    const LdVec2 p = c.horizontal ? LdVec2{edge, 2} : LdVec2{1, edge};
    const LdVec2 q = c.horizontal ? LdVec2{-edge, 2} : LdVec2{1, -edge};
    EXPECT_EQ(it.flag55, 1);
    EXPECT_EQ(it.flag60, c.horizontal ? 1 : 0);
    EXPECT_NEAR(static_cast<double>(it.aux[12]), static_cast<double>(p.x), 1e-15);
    EXPECT_NEAR(static_cast<double>(it.aux[13]), static_cast<double>(p.y), 1e-15);
    EXPECT_NEAR(static_cast<double>(it.aux[14]), static_cast<double>(q.x), 1e-15);
    EXPECT_NEAR(static_cast<double>(it.aux[15]), static_cast<double>(q.y), 1e-15);
    EXPECT_NEAR(static_cast<double>(it.rangeLo[0]), static_cast<double>(std::min(p.x, q.x)), 1e-15);
    EXPECT_NEAR(static_cast<double>(it.rangeHi[1]), static_cast<double>(std::max(p.y, q.y)), 1e-15);
    EXPECT_EQ(OffTheSegment(b, Px(p), Px(q), Blue(), 0.5), 0);
    EXPECT_GT(CountNear(b, Px(p), 1, Blue()), 0);
    EXPECT_GT(CountNear(b, Px(q), 1, Blue()), 0);
  }
}

TEST_F(StraightItemsTest, ALineWithoutAChordDrawsNothingAndKeepsTheEarlierOne) {
  PlotItem& it = Line("0", "B", "1");
  win->Interp.SetVariable(2, 1);
  Paint();
  ASSERT_EQ(it.flag55, 1);
  const long double stored[4] = {it.aux[12], it.aux[13], it.aux[14], it.aux[15]};
  for (const char* b : {"0", "ln(-1)"}) {
    SCOPED_TRACE(b);
    // Neither text yields a line: with b = 0 the equation becomes 0 = 1, and ln(-1) has no real
    // value. The new text is compiled before the paint so that the drawing works from it.
    std::snprintf(it.text[1], kItemTextSize, "%s", b);
    CompileItem(*win, 0);
    EXPECT_TRUE(Columns(Paint(), Blue()).empty());
    EXPECT_EQ(it.flag55, 1);
    EXPECT_EQ(it.flag60, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(it.aux[12 + k], stored[k]);
  }
}

TEST_F(StraightItemsTest, ALineFamilyDrawsTheMembersInViewAndPollsAfterEach) {
  PlotItem& it = Line("1", "0", "A");
  Family(it, -18, 18, 12);
  TBitmap& b = Paint();
  // Here members outside the view are passed over and the family goes on, unlike the segment
  // families: of -18, -15 and so on up to 18, the three inside the view appear.
  EXPECT_EQ(Columns(b, Blue()), (std::vector<int>{Px({-3, 0}).x, Px({0, 0}).x, Px({3, 0}).x}));
  // 13 members, then the dispatch's own poll.
  EXPECT_EQ(win->polls, 14);
  // A key after the second member ends the family there.
  Make();
  PlotItem& stopped = Line("1", "0", "A");
  Family(stopped, -3, 3, 2);
  win->stopAtPoll = 2;
  EXPECT_EQ(Columns(Paint(), Blue()), (std::vector<int>{Px({-3, 0}).x, Px({0, 0}).x}));
  EXPECT_EQ(win->keys.at(0), kStopKey);
}

// Log-log window: 0.1 .. 1000 on both axes, the plot in exponents.
class LogSegmentsTest : public StraightItemsTest {
 protected:
  // The view is given in exponents and the ranges in values: 0.1 to 1000 becomes -1 to 3. The log
  // fields are set after Make, on the window it leaves in win.
  void LogWindow(long double lo, long double hi) {
    const long double a = std::log10(lo), b = std::log10(hi);
    Make(501, 501, {a, b, a, b});
    win->LogAxesMode = 3;
    win->LogRangeX = win->LogRangeY = {lo, hi};
    win->AltViewBox = {a, b, a, b};
  }
  // EXPECT and an empty result stand in for ASSERT, which needs a function returning void; the
  // caller's own assertion on the path then stops the test.
  std::vector<TPoint> OnlyPath(const std::string& name) {
    ExportSvg(name);
    const auto paths = SvgPaths(Read(name));
    EXPECT_EQ(paths.size(), 1u);
    return paths.empty() ? std::vector<TPoint>{} : paths[0];
  }
};

TEST_F(LogSegmentsTest, ASegmentIsOneStrokeOfOneHundredAndOneMappedPoints) {
  LogWindow(0.1L, 1000);
  Segment("1", "1", "100", "100");
  const auto diagonal = OnlyPath("diagonal.svg");
  ASSERT_EQ(diagonal.size(), 101u);
  EXPECT_TRUE(Same(diagonal.front(), Px({0, 0})));
  EXPECT_TRUE(Same(diagonal.back(), Px({2, 2})));
  LogWindow(0.1L, 1000);
  Segment("1", "10", "100", "10");
  const auto flat = OnlyPath("flat.svg");
  ASSERT_EQ(flat.size(), 101u);
  // The points are evenly spaced in value, not in exponent: number 50 lies at (1 + 100) / 2 =
  // 50.5, whose log10 is 1.703291, where even exponents would give 1.
  EXPECT_TRUE(Same(flat[50], Px({1.703291L, 1}))) << flat[50].x;
  for (const TPoint& p : flat) EXPECT_EQ(p.y, Px({0, 1}).y);
}

TEST_F(LogSegmentsTest, TheClipOnALogAxisIsOnePixelOfItsOwnScale) {
  LogWindow(0.001L, 1000);
  ASSERT_NEAR(static_cast<double>(win->UnitsPerPixel.x), 0.012, 1e-12);
  // The start is chosen to tell two clips apart: 0.012 taken as a value would cut at 0.013, past
  // 0.002, while one pixel in exponents cuts at 0.001 * 10^0.012, about 0.00103, and leaves the
  // start where it is.
  PlotItem& it = Segment("0.002", "1", "1", "1");
  const auto path = OnlyPath("near_the_edge.svg");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(Same(path.front(), Px({std::log10(0.002L), 0}))) << path.front().x;
  EXPECT_TRUE(Same(path.back(), Px({0, 0}))) << path.back().x;
  // Nothing of a mapped drawing is stored.
  EXPECT_EQ(it.flag60, 0);
  EXPECT_EQ(it.rangeLo[0], 0);
}

TEST_F(LogSegmentsTest, ALineStoresItsChordInValuesAndDrawsItMapped) {
  LogWindow(0.1L, 1000);
  PlotItem& it = Line("0", "1", "10");
  const auto path = OnlyPath("line.svg");
  EXPECT_EQ(it.flag55, 1);
  // One pixel is 4 / 500 = 0.008 of an exponent, a factor k of about 1.0186 in value, so the chord
  // runs from about 981.7 down to about 0.1019.
  const long double k = std::pow(10.0L, win->UnitsPerPixel.x);
  EXPECT_NEAR(static_cast<double>(it.aux[12]), static_cast<double>(1000 / k), 1e-9);
  EXPECT_NEAR(static_cast<double>(it.aux[14]), static_cast<double>(0.1L * k), 1e-12);
  ASSERT_EQ(path.size(), 101u);
  for (const TPoint& p : path) EXPECT_EQ(p.y, Px({0, 1}).y);
}

TEST_F(StraightItemsTest, TheAxesImageOfARotationByNinetyDegreesDrawsBothAxesDotted) {
  PlotItem& copy = Add(ItemKind::Explicit, {{1, "X"}}, -5, 5);
  copy.visible = 0;
  // The rotated frame: O' = (0, 0), E1' = (0, 1), E2' = (-1, 0).
  copy.boxMin = {0, 0, 0};
  copy.boxMax = {1, -1, 0};
  PlotItem& image = Add(ItemKind::DerivedCurve, {}, 0, 1);
  image.derivedOp = 120;
  image.sourceA = 0;
  image.pen = {0, 1, 1};
  TBitmap& b = Paint();
  const ColorRef ink = win->PaletteColor(0);
  ASSERT_NE(ink, Background());
  int onX = 0, onY = 0, elsewhere = 0;
  for (int y = 0; y < 501; ++y)
    for (int x = 0; x < 501; ++x) {
      if (b.GetPixel(x, y) != ink) continue;
      // Row and column 250 are the middle of the 501-pixel page, where the axes of a view centred
      // on the origin lie; the crossing counts for the x axis.
      if (y == 250) ++onX;
      else if (x == 250) ++onY;
      else ++elsewhere;
    }
  EXPECT_EQ(elsewhere, 0);
  // Dotted: well over a third of each axis inked, well under all of it.
  EXPECT_GT(onX, 150);
  EXPECT_LT(onX, 450);
  EXPECT_GT(onY, 150);
  EXPECT_LT(onY, 450);
  // No source: nothing.
  image.sourceA = -1;
  // Radius 250 about the centre takes in the whole page. Index -1 names no source, and the 5 tried
  // next is past the two items added.
  EXPECT_EQ(CountNear(Paint(), {250, 250}, 250, ink), 0);
  image.sourceA = 5;
  EXPECT_EQ(CountNear(Paint(), {250, 250}, 250, ink), 0);
}

TEST_F(StraightItemsTest, SegmentsWithArrowheadsInPicTeXAndEpsReachTheirConsumers) {
  PlotItem& a = Segment("-4", "-4", "3", "1");
  a.opt32 = 3;
  a.opt30 = 10;
  PlotItem& dotted = Segment("-4", "4", "4", "4");
  dotted.pen.style = 1;
  Line("1", "1", "0");
  ExportTeX("pic.tex", 1);
  const std::string tex = Read("pic.tex");
  EXPECT_NE(tex.find("\\setdots <2pt>"), std::string::npos);
  EXPECT_NE(tex.find("\\arrow"), std::string::npos);
  ExpectLaTeXCompiles("pic");
  ExportEps("pic.eps");
  ExpectEpsInsideItsBoundingBox("pic");
}

}  // namespace
