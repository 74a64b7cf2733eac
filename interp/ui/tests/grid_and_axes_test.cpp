// The grid-and-axes pass on a plot window: axes, ticks, arrowheads, the
// rectangular, dot and polar grids, their colours and the numbers the axes
// ask for, on the screen, in memory bitmaps and on printed pages.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "interp/ui/tests/view_test_window.h"
#include "platform/printer.h"
#include "platform/testing/pdf_pages.h"
#include "shell/constants.h"

namespace {

constexpr TColor kWhite = RGB(255, 255, 255);

class GridAndAxesTest : public ViewWindowTest {
 protected:
  void Open(int w, int h) {
    Make(w, h);
    win.AxesShown = 1;
    win.ColourIndexTable[0] = 1;  // a white page: ink is anything else
    axes = win.EffectiveColor(win.ColourIndexTable[3]);
    grid = win.PaletteColor(win.ColourIndexTable[10]);
  }
  // The pass alone, on a white bitmap of the drawing area.
  TBitmap Pass() {
    TBitmap picture(win.ClientWidth, win.ClientHeight);
    TMemoryDC dc(picture);
    dc.PatBlt(0, 0, win.ClientWidth, win.ClientHeight, WHITENESS);
    win.DrawGridAndAxes(dc);
    return picture;
  }
  // Length of the run of colour c through (x, y), along a column or a row.
  static int Run(const TBitmap& p, int x, int y, TColor c, bool vertical) {
    if (p.GetPixel(x, y) != c) return 0;
    int n = 1;
    for (int d = 1; vertical ? y - d >= 0 : x - d >= 0; ++d, ++n)
      if (p.GetPixel(vertical ? x : x - d, vertical ? y - d : y) != c) break;
    for (int d = 1; vertical ? y + d < p.Height() : x + d < p.Width(); ++d, ++n)
      if (p.GetPixel(vertical ? x : x + d, vertical ? y + d : y) != c) break;
    return n;
  }
  static int CountRow(const TBitmap& p, int y, TColor c) {
    int n = 0;
    for (int x = 0; x < p.Width(); ++x) n += p.GetPixel(x, y) == c;
    return n;
  }
  static int CountColumn(const TBitmap& p, int x, TColor c) {
    int n = 0;
    for (int y = 0; y < p.Height(); ++y) n += p.GetPixel(x, y) == c;
    return n;
  }
  static int Count(const TBitmap& p, TColor c) {
    int n = 0;
    for (int y = 0; y < p.Height(); ++y) n += CountRow(p, y, c);
    return n;
  }
  // Whether colour c lies within a pixel of the world point.
  bool InkNear(const TBitmap& p, LdVec2 w, TColor c) {
    const int x = win.WorldToScreenX(w.x), y = win.WorldToScreenY(w.y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (p.GetPixel(x + dx, y + dy) == c) return true;
    return false;
  }
  void Polar() {
    win.AxesShown = 0;
    win.GridFlags = GridPolar;
  }
  void ViewBox(long double xmin, long double xmax, long double ymin, long double ymax) {
    win.SetViewBox((xmin + xmax) / 2, (ymin + ymax) / 2, (xmax - xmin) / 2, (ymax - ymin) / 2, true);
  }
  // Prints the window three inches wide at 300 dots per inch, in black.
  pdftest::Page Print(const std::string& name) {
    const std::string output = pdftest::PrintFolder("grid-print") + name;
    win.PrintLayout.PrintLeft = 1;
    win.PrintLayout.PrintTop = 1;
    win.PrintLayout.ColourPrinter = 0;
    EXPECT_TRUE(pdftest::PrintToPdf(output, 300, [this] { return testhooks::SendCommand(&win, 303); }));
    return pdftest::Render(output, 1, 300);
  }
  TColor axes = 0, grid = 0;
};

bool Dark(TColor c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; }

TEST_F(GridAndAxesTest, TheDefaultWindowHasBothAxesWithElevenPixelTicksAtEveryIndexButZero) {
  Open(501, 401);
  ASSERT_NE(axes, kWhite);
  TBitmap p = Pass();
  const int row0 = win.WorldToScreenY(0), col0 = win.WorldToScreenX(0);
  EXPECT_EQ(row0, 200);
  EXPECT_EQ(col0, 250);
  EXPECT_GT(CountRow(p, row0, axes), 490);
  EXPECT_GT(CountColumn(p, col0, axes), 390);
  EXPECT_EQ(win.TickFirstX, -5);
  EXPECT_EQ(win.TickLastX, 5);
  for (int k = -5; k <= 5; ++k) {
    const int px = win.WorldToScreenX(k);
    if (k != 0) { EXPECT_EQ(Run(p, px, row0 + 3, axes, true), 11) << "x tick " << k; }
  }
  // The y ticks of this size come from a product just below 5 pixels.
  for (int k = win.TickFirstY; k <= win.TickLastY; ++k) {
    const int py = win.WorldToScreenY(k);
    if (k != 0) { EXPECT_EQ(Run(p, col0 - 3, py, axes, false), 11) << "y tick " << k; }
  }
  EXPECT_EQ(p.GetPixel(col0 + 25, row0 - 6), kWhite);  // nothing beyond the tick ends
  EXPECT_EQ(p.GetPixel(col0 + 50, row0 - 6), kWhite);
}

TEST_F(GridAndAxesTest, ArrowheadsStandAtThePositiveEndsAsStrokesOrFilledTriangles) {
  Open(501, 401);
  win.ArrowsShown = 1;
  win.TicksShown = 0;
  TBitmap strokes = Pass();
  win.AxisArrowFlag = 1;
  TBitmap filled = Pass();
  // Five pixels back from the tips: a barb on each side of the axis, and
  // filled, ink from the axis out to it.
  const int row0 = 200, col0 = 250;
  auto side = [&](const TBitmap& p, bool x, int d) {
    return x ? p.GetPixel(493, row0 - d) == axes : p.GetPixel(col0 + d, 7) == axes;
  };
  for (bool x : {true, false}) {
    EXPECT_FALSE(side(strokes, x, 1)) << x;
    EXPECT_TRUE(side(strokes, x, 2) || side(strokes, x, 3)) << x;
    EXPECT_TRUE(side(filled, x, 1)) << x;
    EXPECT_TRUE(side(filled, x, 2)) << x;
  }
  EXPECT_EQ(strokes.GetPixel(4, row0 - 2), kWhite);  // none at the negative ends
  EXPECT_EQ(strokes.GetPixel(col0 + 2, 396), kWhite);
  EXPECT_GT(Count(filled, axes), Count(strokes, axes));

  win.AxesShown = 0;
  EXPECT_EQ(Count(Pass(), axes), 0);
}

TEST_F(GridAndAxesTest, TheAxisChoiceDecidesWhichAxesAndWhereTheyStart) {
  struct Case {
    int16_t choice;
    int16_t gridFlags;
    bool xAxis, yAxis;
    bool xFromOrigin, yFromOrigin;
    bool tickAtZero;
    int firstTick;
  } cases[] = {
      {1, 15, true, false, false, false, true, -5},
      {2, 15, false, true, false, false, false, 0},
      {3, 15, true, true, false, false, false, -5},
      {4, 15, true, false, true, false, false, 1},
      {3, 0x11 | GridDotted, true, true, true, true, false, 1},  // the rule reads the low five bits
  };
  Open(501, 401);
  for (const Case& c : cases) {
    win.AxisChoice = c.choice;
    win.GridFlags = c.gridFlags;
    win.TickSpacing = {1, 1};
    TBitmap p = Pass();
    const int row0 = 200, col0 = 250;
    SCOPED_TRACE(testing::Message() << "choice " << c.choice << " flags " << c.gridFlags);
    EXPECT_EQ(p.GetPixel(400, row0) == axes, c.xAxis);
    EXPECT_EQ(p.GetPixel(col0, 100) == axes, c.yAxis);
    if (c.xAxis) { EXPECT_EQ(p.GetPixel(100, row0) == axes, !c.xFromOrigin); }
    if (c.yAxis) { EXPECT_EQ(p.GetPixel(col0, 300) == axes, !c.yFromOrigin); }
    if (c.xAxis) {
      EXPECT_EQ(p.GetPixel(col0, row0 - 4) == axes, c.tickAtZero || c.yAxis);
      for (int k = -5; k <= 5; ++k) {
        if (k == 0) continue;
        EXPECT_EQ(p.GetPixel(win.WorldToScreenX(k), row0 - 4) == axes, k >= c.firstTick) << k;
      }
    }
  }
}

TEST_F(GridAndAxesTest, MajorGridLinesTakeTheFullPenAndTheOthersTheThinOne) {
  Open(501, 401);
  win.AxesShown = 0;
  win.GridFlags = GridRect | 15;
  win.YLabelEvery = 3;
  win.GridPenWidth = 3;
  TBitmap p = Pass();
  const int x = win.WorldToScreenX(-2.5L);  // between the vertical lines
  for (int k = win.TickFirstY + 1; k <= win.TickLastY; ++k)
    EXPECT_EQ(Run(p, x, win.WorldToScreenY(k), grid, true), k % 3 == 0 ? 3 : 2) << k;

  win.GridPenWidth = 1;
  win.YLabelEvery = 2;
  win.EmfRecording = true;
  win.EmfScale = 9;
  p = Pass();
  win.EmfRecording = false;
  win.EmfScale = 1;
  EXPECT_EQ(Run(p, x, win.WorldToScreenY(1), grid, true), 9);
  EXPECT_EQ(Run(p, x, win.WorldToScreenY(2), grid, true), 9);
}

TEST_F(GridAndAxesTest, DottedGridLinesAreBrokenAndLinesOnTheLowerAndLeftEdgesAbsent) {
  Open(501, 401);
  win.AxesShown = 0;
  win.GridFlags = GridRect | 15;
  ViewBox(-5, 5, -4, 4);
  ASSERT_EQ(win.ViewBox.xmin, -5);
  TBitmap solid = Pass();
  const int row1 = win.WorldToScreenY(1);
  EXPECT_GT(CountRow(solid, row1, grid), 490);
  // Only the crossings of the other lines on the bottom row and left column.
  EXPECT_LT(CountRow(solid, 400, grid), 15);
  EXPECT_LT(CountColumn(solid, 0, grid), 15);
  EXPECT_GT(CountRow(solid, 0, grid), 490);  // the top edge's line is drawn
  win.GridFlags |= GridDotted;
  TBitmap dotted = Pass();
  const int n = CountRow(dotted, row1, grid);
  EXPECT_GT(n, 100);
  EXPECT_LT(n, 400);
}

TEST_F(GridAndAxesTest, DotsStandAtTheNodesIncludingTheSideEdgesButNotTheTopAndBottom) {
  Open(501, 401);
  win.AxesShown = 0;
  win.GridFlags = 0;
  win.GridDots = 1;
  ViewBox(-5, 5, -4, 4);
  TBitmap p = Pass();
  // Arms of 2 pixels: a plus of 5 by 5 at every node.
  EXPECT_EQ(Run(p, 250, 200, grid, false), 5);
  EXPECT_EQ(Run(p, 250, 200, grid, true), 5);
  EXPECT_EQ(p.GetPixel(0, 200), grid);    // x = -5, the left edge
  EXPECT_EQ(p.GetPixel(500, 200), grid);  // x = 5, the right edge
  EXPECT_EQ(CountRow(p, 0, grid), 0);     // y = 4, the top edge
  EXPECT_EQ(CountRow(p, 400, grid), 0);   // y = -4, the bottom edge

  ViewBox(2, 8, -3, 3);  // wholly right of the y axis
  p = Pass();
  int nodes = 0;
  for (int i = 2; i <= 8; ++i)
    for (int j = -2; j <= 2; ++j) nodes += InkNear(p, {static_cast<long double>(i), static_cast<long double>(j)}, grid);
  EXPECT_EQ(nodes, 35);
}

TEST_F(GridAndAxesTest, APrintedGridUsesThePrinterWidthForEveryLineAndNoLineOutsideThePicture) {
  Open(501, 401);
  win.AxesShown = 0;
  win.GridFlags = GridRect | 15;
  win.YLabelEvery = 3;
  win.GridPenWidth = 1;
  win.GridPenWidthPrint = 6;
  win.Monochrome = true;  // palette entry 0 on paper
  pdftest::Page page = Print("widths.pdf");
  ASSERT_TRUE(page.Ok());
  TRect ink = page.Box(Dark);
  ASSERT_GT(ink.Width(), 800);
  const int x = ink.left + ink.Width() / 4 + 10;  // between vertical lines
  std::vector<int> widths;
  for (int y = ink.top, run = 0; y <= ink.bottom; ++y) {
    const bool dark = y < ink.bottom && Dark(page.At(x, y));
    if (dark) ++run;
    if (!dark && run) widths.push_back(run), run = 0;
  }
  ASSERT_GE(widths.size(), 8u);
  for (int w : widths) EXPECT_EQ(w, 6);

  // A view wholly below the x axis: the lines up to 0 must not land above
  // the picture.
  ViewBox(-5, 5, -9.5L, -1.5L);
  win.GridPenWidthPrint = 2;
  pdftest::Page below = Print("below.pdf");
  ASSERT_TRUE(below.Ok());
  TRect picture = below.Box(Dark);
  // The picture starts one inch from the top, 300 device pixels, and its
  // top line (y = -2) lies inside; the clamped row above it stays clean.
  EXPECT_GE(picture.top, 300);
  EXPECT_LT(picture.top, 300 + 90);

  // Wholly left of the y axis: nothing right of the picture, which ends
  // 900 device pixels from its left edge.
  ViewBox(-9.5L, -1.5L, -4, 4);
  pdftest::Page left = Print("left.pdf");
  ASSERT_TRUE(left.Ok());
  picture = left.Box(Dark);
  EXPECT_GE(picture.left, 300);
  EXPECT_LE(picture.right, 300 + 900);
  EXPECT_GT(picture.right, 300 + 800);
}

TEST_F(GridAndAxesTest, WithoutAColourPrinterAxesArePrintedBlack) {
  Open(501, 401);
  win.ColourIndexTable[3] = 4;
  ASSERT_NE(win.PaletteColor(4), RGB(0, 0, 0));
  pdftest::Page page = Print("axes.pdf");
  ASSERT_TRUE(page.Ok());
  // The x axis: a dark row across the picture.
  TRect ink = page.Box(Dark);
  ASSERT_GT(ink.Width(), 850);
  int darkRows = 0;
  for (int y = ink.top; y < ink.bottom; ++y) {
    int n = 0;
    for (int x = ink.left; x < ink.right; ++x) n += Dark(page.At(x, y));
    darkRows += n > 800;
  }
  EXPECT_GE(darkRows, 1);
}

TEST_F(GridAndAxesTest, MonochromeDrawsAxesAndGridBlack) {
  Open(501, 401);
  win.GridFlags = GridRect | 15;
  ASSERT_NE(axes, RGB(0, 0, 0));
  ASSERT_NE(grid, RGB(0, 0, 0));
  win.Monochrome = true;
  TBitmap p = Pass();
  EXPECT_EQ(p.GetPixel(400, 200), RGB(0, 0, 0));                      // x axis
  EXPECT_EQ(p.GetPixel(400, win.WorldToScreenY(1)), RGB(0, 0, 0));    // a grid line
  EXPECT_EQ(Count(p, axes) + Count(p, grid), 0);
}

TEST_F(GridAndAxesTest, ThePolarGridDrawsWholeCirclesAndRaysRoundAnOriginInView) {
  Open(401, 401);
  Polar();
  struct Case {
    int16_t choice;
    bool rayAtZero;
  } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, true}};
  for (const Case& c : cases) {
    win.AxisChoice = c.choice;
    TBitmap p = Pass();
    SCOPED_TRACE(c.choice);
    for (int r = 1; r <= 7; ++r) EXPECT_TRUE(InkNear(p, {r * std::cos(PiD / 4), r * std::sin(PiD / 4)}, grid)) << r;
    for (int k = 1; k <= 11; ++k)
      EXPECT_TRUE(InkNear(p, {2.5L * std::cos(k * PiD / 6), 2.5L * std::sin(k * PiD / 6)}, grid)) << k;
    EXPECT_EQ(InkNear(p, {2.5L, 0}, grid), c.rayAtZero);
    EXPECT_FALSE(InkNear(p, {2.5L * std::cos(PiD / 12), 2.5L * std::sin(PiD / 12)}, grid));
  }

  win.AxisChoice = 1;
  win.PolarSectors = 100;
  TBitmap many = Pass();
  for (int k = 1; k <= 99; ++k)
    EXPECT_TRUE(InkNear(many, {4.5L * std::cos(k * TwoPiD / 100), 4.5L * std::sin(k * TwoPiD / 100)}, grid)) << k;
  EXPECT_FALSE(InkNear(many, {4.5L, 0}, grid));  // neither 0 nor a ray at the full turn

  win.PolarSectors = 12;
  win.TickSpacing = {0.5L, 0.5L};
  TBitmap dense = Pass();
  for (int i = 1; i <= 14; ++i)
    EXPECT_TRUE(InkNear(dense, {i * 0.5L * std::cos(PiD / 4), i * 0.5L * std::sin(PiD / 4)}, grid)) << i;
}

TEST_F(GridAndAxesTest, ThePolarGridSeenFromOutsideTheViewDrawsOnlyItsArcsAndRays) {
  Open(401, 401);
  Polar();
  ViewBox(2, 8, -3, 3);
  TBitmap p = Pass();
  // The circle of radius 2 would touch the left edge at y = 0; the ray
  // along 0 starts a pixel inside.
  EXPECT_NE(p.GetPixel(0, win.WorldToScreenY(0)), grid);
  for (int r = 3; r <= 8; ++r) EXPECT_TRUE(InkNear(p, {r * std::cos(0.2L), r * std::sin(0.2L)}, grid)) << r;
  EXPECT_TRUE(InkNear(p, {5 * std::cos(PiD / 6), 5 * std::sin(PiD / 6)}, grid));  // the 30-degree ray

  ViewBox(-8, -2, -3, 3);  // origin right of the view: across 180 degrees
  p = Pass();
  for (int k = 5; k <= 7; ++k)
    EXPECT_TRUE(InkNear(p, {4 * std::cos(k * PiD / 6), 4 * std::sin(k * PiD / 6)}, grid)) << k;
  for (int r = 3; r <= 8; ++r) EXPECT_TRUE(InkNear(p, {-r * std::cos(0.2L), r * std::sin(0.2L)}, grid)) << r;

  // Far away the circles' boxes lie beyond the device's range: skipped.
  ViewBox(1e12L - 5, 1e12L + 5, -5, 5);
  p = Pass();
  int arcs = 0;
  for (int x = 0; x < p.Width(); ++x) arcs += CountColumn(p, x, grid) > 300;
  EXPECT_EQ(arcs, 0);
}

TEST_F(GridAndAxesTest, ADamagedSpacingOrSectorCountDrawsNoCirclesOrRays) {
  Open(401, 401);
  Polar();
  // The polar grid on its own: in the pass the tick fit first turns a
  // spacing of 0 into 1.
  auto polarAlone = [this] {
    TBitmap picture(win.ClientWidth, win.ClientHeight);
    TMemoryDC dc(picture);
    dc.PatBlt(0, 0, win.ClientWidth, win.ClientHeight, WHITENESS);
    const PenSpec pen{win.ColourIndexTable[10], 1, 0};
    win.DrawPolarGrid(dc, TPen(grid, 1, 0), pen);
    return picture;
  };
  win.TickSpacing = {0, 1};
  win.PolarSectors = 0;
  EXPECT_EQ(Count(polarAlone(), grid), 0);
  win.TickSpacing = {-1, 1};
  win.PolarSectors = -3;
  EXPECT_EQ(Count(polarAlone(), grid), 0);
  EXPECT_EQ(Count(Pass(), grid), 0);
}

TEST_F(GridAndAxesTest, TheAxesAskForTheirNumbersAtEveryNthTick) {
  Open(501, 401);
  win.XLabelsWithTicks = 1;
  win.XLabelEvery = 2;
  struct Case {
    int16_t choice;
    std::vector<long double> at;
  } cases[] = {
      {3, {-4, -2, 2, 4}},
      {1, {-4, -2, 0, 2, 4}},  // no y axis: 0 is numbered
  };
  for (const Case& c : cases) {
    win.AxisChoice = c.choice;
    win.XNumbers.clear();
    Pass();
    ASSERT_EQ(win.XNumbers.size(), c.at.size()) << c.choice;
    for (size_t i = 0; i < c.at.size(); ++i) {
      EXPECT_EQ(win.XNumbers[i].x, c.at[i]);
      EXPECT_EQ(win.XNumbers[i].y, -win.TickHalfLength.y);
      EXPECT_FALSE(win.XNumbers[i].remember);  // k0 = -5 is not numbered
    }
  }
  win.AxisChoice = 3;
  win.XLabelEvery = 1;
  win.XNumbers.clear();
  Pass();
  ASSERT_EQ(win.XNumbers.size(), 10u);
  EXPECT_TRUE(win.XNumbers[0].remember);
  for (size_t i = 1; i < win.XNumbers.size(); ++i) EXPECT_FALSE(win.XNumbers[i].remember);

  win.XLabelEvery = 0;  // damaged: as every tick
  win.XNumbers.clear();
  Pass();
  EXPECT_EQ(win.XNumbers.size(), 10u);
}

TEST_F(GridAndAxesTest, FrameNumbersComeAlongTheBottomEdgeWhenTheXAxisIsOutOfView) {
  Open(501, 401);
  win.XLabelsWithTicks = 1;
  win.NumberOptions = 7;
  win.AxisChoice = 1;
  ViewBox(-5, 5, 1, 9);
  win.XNumbers.clear();
  TBitmap p = Pass();
  EXPECT_EQ(CountRow(p, 400, axes), 0);  // no x axis
  ASSERT_EQ(win.XNumbers.size(), 11u);
  for (const auto& n : win.XNumbers) {
    EXPECT_EQ(n.y, win.ViewBox.ymin);
    EXPECT_TRUE(n.above);
  }
}

TEST_F(GridAndAxesTest, ALogarithmicWindowHasNoLinearTicksAndNumbersWithoutTheAltBox) {
  Open(501, 401);
  win.XLabelsWithTicks = 1;
  win.LogAxesMode = 1;
  win.UseAltViewBox = 1;
  win.AltViewBox = win.ViewBox;
  win.XNumbers.clear();
  TBitmap p = Pass();
  EXPECT_EQ(p.GetPixel(win.WorldToScreenX(2), 196), kWhite);
  ASSERT_FALSE(win.XNumbers.empty());
  for (const auto& n : win.XNumbers) EXPECT_FALSE(n.altViewBox);
  EXPECT_EQ(win.UseAltViewBox, 1);
}

TEST_F(GridAndAxesTest, DuringAnExportTheDeviceKeepsOnlyTheStrokesWithoutAFileForm) {
  Open(401, 401);
  win.GridFlags = GridRect | GridPolar | 15;
  win.GridDots = 1;
  struct Case {
    uint8_t OutputMode::*mode;
    bool rectGrid, dots, rays;
  } cases[] = {
      {&OutputMode::TeXMode, false, false, true},
      {&OutputMode::EpsMode, false, true, true},
      {&OutputMode::SvgMode, false, false, false},
  };
  const int row0 = 200;
  for (const Case& c : cases) {
    win.*c.mode = 1;
    TBitmap p = Pass();
    win.*c.mode = 0;
    SCOPED_TRACE(testing::Message() << "rect " << c.rectGrid << " dots " << c.dots << " rays " << c.rays);
    EXPECT_EQ(p.GetPixel(350, row0), axes);  // the axes and their ticks
    EXPECT_EQ(p.GetPixel(win.WorldToScreenX(2), row0 - 4), axes);
    EXPECT_EQ(p.GetPixel(win.WorldToScreenX(2.5L), win.WorldToScreenY(4)) == grid, c.rectGrid);
    EXPECT_EQ(p.GetPixel(win.WorldToScreenX(3) + 1, win.WorldToScreenY(3)) == grid, c.dots);
    EXPECT_TRUE(InkNear(p, {3 * std::cos(PiD / 4), 3 * std::sin(PiD / 4)}, grid));  // circles
    EXPECT_EQ(InkNear(p, {2.5L * std::cos(PiD / 6), 2.5L * std::sin(PiD / 6)}, grid), c.rays);
  }
}

TEST_F(GridAndAxesTest, APassThatDrawsClearsThePendingFlagAndAnEmptyOneKeepsIt) {
  Open(301, 301);
  win.AxesShown = 0;
  win.GridDots = 0;
  win.GridFlags = 0;
  win.AxisRedrawPending = 1;
  Pass();
  EXPECT_EQ(win.AxisRedrawPending, 1);
  win.AxesShown = 1;
  Pass();
  EXPECT_EQ(win.AxisRedrawPending, 0);
}

TEST_F(GridAndAxesTest, TheScreenShowsTheAxesThroughTheLayeredPaint) {
  Open(501, 401);
  win.AxisRedrawPending = 1;
  win.Invalidate(false);
  TBitmap picture = testhooks::PaintToBitmap(&win);
  EXPECT_GT(CountRow(picture, 200, axes), 490);
  EXPECT_EQ(win.AxisRedrawPending, 0);
}

}  // namespace
