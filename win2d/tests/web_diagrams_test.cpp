// Web diagrams and their diagonal: the legs in the web colour, the chevrons
// on long legs, the start on the axis, a web that cannot be iterated, the
// mapper's exclusion mark, and the diagonal in wide and narrow views.
#include <string>
#include <vector>

#include "win2d/tests/renderer_test_win.h"
#include "win2d/web_diagrams.h"

namespace {

using WebDiagramTest = CurveTest;

// One SVG line in whole pixels, start before end. The comparison is sensitive to direction, so it
// also checks which way a leg was drawn.
struct Line {
  int x1, y1, x2, y2;
  bool operator==(const Line&) const = default;
};

// Picks the lines of one colour out of the exported picture, in drawing order, so that axes and
// curves in other colours do not disturb the counts. The text is lowered before the search because
// the hex digits are formatted in lower case; the attributes are read from the unchanged element.
std::vector<Line> LinesOf(const std::string& svg, ColorRef colour) {
  // Room for "#", six hex digits and the closing zero.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  std::vector<Line> out;
  for (const std::string& e : CurveTest::SvgElements(svg, "line")) {
    std::string lower = e;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find(hex) == std::string::npos) continue;
    out.push_back({CurveTest::Attribute(e, "x1"), CurveTest::Attribute(e, "y1"), CurveTest::Attribute(e, "x2"),
                   CurveTest::Attribute(e, "y2")});
  }
  return out;
}

TEST_F(WebDiagramTest, TheWebOfAContractionClimbsToTheGraphAndAcrossToTheDiagonal) {
  struct Case {
    const char* name;
    const char* f;
    long double start;
    int16_t steps;
    bool arrows, fromAxis;
    size_t lines;
    Line first;
  };
  // The origin is at pixel (250, 250) and a unit is 50 pixels. From 0 the web of X/2+1 goes up to
  // 1, across to (1, 1), up to 1.5 and across to (1.5, 1.5): two legs for each step, 6 lines for 3
  // steps. Chevrons add two arms to each of the first two legs, which are 50 pixels long; the next
  // ones are 25 or shorter and get none. A step count of 30003 draws the same 3 steps. 1/X has no
  // value at 0, so there is no line.
  const Case cases[] = {
      {"plain", "X/2+1", 0, 3, false, false, 6, {250, 250, 250, 200}},
      {"chevrons on the first two legs", "X/2+1", 0, 3, true, false, 6 + 4, {250, 250, 250, 200}},
      {"from the axis", "X/2+1", 2, 3, false, true, 6, {350, 250, 350, 150}},
      {"excluded by the mapper, drawn here", "X/2+1", 0, 30003, false, false, 6, {250, 250, 250, 200}},
      {"no iterate", "1/X", 0, 3, false, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    PlotItem& it = Explicit(c.f);
    it.flag60 = 1;
    it.frontColor = kWebColour;
    it.opt24 = -1;
    it.aux[15] = c.start;
    it.opt34 = c.steps;
    it.flag55 = c.arrows;
    it.opt30 = 2;  // chevrons of 12 pixels
    // The start 2 is the fixed point of X/2+1, so this is the case where axis and diagonal differ:
    // the first leg rises from (2, 0) to (2, 2), and the later legs have no length but still count
    // as lines. Starting at 0, both choices begin at the origin.
    it.flag56 = c.fromAxis;
    ExportSvg("w.svg");
    const std::vector<Line> lines = LinesOf(Read("w.svg"), win->PaletteColor(kWebColour));
    ASSERT_EQ(lines.size(), c.lines);
    if (lines.empty()) continue;
    EXPECT_EQ(lines[0], c.first);
    if (c.lines == 6 && !c.fromAxis) {
      EXPECT_EQ(lines[1], (Line{250, 200, 300, 200}));
      EXPECT_EQ(lines[2], (Line{300, 200, 300, 175}));
      EXPECT_EQ(lines[3], (Line{300, 175, 325, 175}));
    }
    if (c.arrows) {
      // Up the first leg: the arms open downwards from its midpoint.
      EXPECT_EQ(lines[1], (Line{250, 225, 262, 237}));
      EXPECT_EQ(lines[2], (Line{250, 225, 238, 237}));
      // Kept in world units for the printer.
      EXPECT_NEAR(static_cast<double>(it.aux[10]), 12 * static_cast<double>(win->UnitsPerPixel.x), 1e-12);
    }
  }
}

TEST_F(WebDiagramTest, TheDiagonalRunsInsideTheViewOnlyWhereItCrossesIt) {
  struct Case {
    const char* name;
    LdBox view;
    size_t lines;
    Line line;
  };
  // At 50 pixels per unit, (0.1, 0.1) falls on x = 5 and y = 500 - 5 = 495. In the second view y
  // starts at 20 while x ends at 10, so no point with y = x is inside.
  const Case cases[] = {
      {"square", {0, 10, 0, 10}, 1, {5, 495, 495, 5}},  // (0.1, 0.1) to (9.9, 9.9)
      {"above", {0, 10, 20, 30}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(501, 501, c.view);
    PlotItem& it = Explicit("X");
    it.flag60 = 1;
    // Hiding the curve does not hide the diagonal, which depends on flag60; any line found in the
    // colour of entry 12 is then the diagonal.
    it.visible = 0;
    ExportSvg("d.svg");
    const std::vector<Line> lines = LinesOf(Read("d.svg"), win->PaletteColor(win->ColourIndexTable[12]));
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines) EXPECT_EQ(lines[0], c.line);
  }
}

TEST_F(WebDiagramTest, ADiagonalInTheBackgroundColourBecomesBlackForGood) {
  PlotItem& it = Explicit("X");
  it.flag60 = 1;
  it.visible = 0;
  // Makes the diagonal's colour equal to the background's. Painting replaces the entry in the
  // window's own table, so the change outlasts this paint.
  win->ColourIndexTable[12] = win->ColourIndexTable[0];
  TBitmap& b = Paint();
  EXPECT_EQ(win->ColourIndexTable[12], 0);
  EXPECT_EQ(b.GetPixel(250, 250), win->PaletteColor(0));
  // Without a web item nothing is drawn and the entry is left.
  it.flag60 = 0;
  win->ColourIndexTable[12] = win->ColourIndexTable[0];
  Paint();
  EXPECT_EQ(win->ColourIndexTable[12], win->ColourIndexTable[0]);
}

TEST_F(WebDiagramTest, InANarrowBoxTheDiagonalEndsDoNotCross) {
  // Both axes have 10000 pixels per unit, and the diagonal can run only from 0 to 0.03. The inset
  // of 0.1 seen in the wide view would put its ends at 0.1 and -0.07, the wrong way round. Here
  // the inset is 0.003, which is 30 pixels at each end.
  Make(501, 301, {0, 0.05L, 0, 0.03L});
  PlotItem& it = Explicit("X");
  it.flag60 = 1;
  it.visible = 0;
  TBitmap& b = Paint();
  const ColorRef black = win->PaletteColor(win->ColourIndexTable[12]);
  EXPECT_EQ(b.GetPixel(30, 270), black);
  EXPECT_EQ(b.GetPixel(200, 100), black);
  EXPECT_EQ(b.GetPixel(269, 31), black);  // the line leaves out its last pixel
  EXPECT_EQ(b.GetPixel(29, 271), Background());
  EXPECT_EQ(b.GetPixel(271, 29), Background());
  EXPECT_EQ(b.GetPixel(419, 49), Background());
}

TEST_F(WebDiagramTest, ALegOffTheWindowIsDroppedAndOneLeavingItIsCutAtTheEdge) {
  TBitmap page(501, 501);
  TMemoryDC dc(page);
  // A known background first, so that the black pixel read below must come from the leg.
  dc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
  dc.SelectObject(TPen(RGB(0, 0, 0)));
  const PenSpec pen{kWebColour, 1, 0};
  // The window shows -5 to 5 on both axes: a leg at x = -7 and one from y = 7 to 9 lie wholly
  // outside, and the false result reports that nothing was drawn.
  EXPECT_FALSE(DrawWebStep(*win, dc, {-7, 0}, {-7, 1}, true, pen, 0, 0));
  EXPECT_FALSE(DrawWebStep(*win, dc, {0, 7}, {0, 9}, true, pen, 0, 0));
  // This leg starts inside at pixel (300, 250) and would end far above the window. It is cut at
  // row 0, where the current position stays for the next leg. Row 1 is tested because a GDI line
  // leaves out its end pixel.
  EXPECT_TRUE(DrawWebStep(*win, dc, {1, 0}, {1, 100}, true, pen, 0, 0));
  EXPECT_EQ(page.GetPixel(300, 1), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetCurrentPosition().x, 300);
  EXPECT_EQ(dc.GetCurrentPosition().y, 0);
}

}  // namespace
