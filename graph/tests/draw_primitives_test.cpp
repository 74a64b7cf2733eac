// Lines and point markers of the graph layer, read back pixel by pixel
// from memory bitmaps.
#include <string>
#include <vector>

#include "graph/tests/graph_window_fixture.h"
#include "platform/dc.h"

namespace {

// Three distinct colours, so that a pixel read back tells background, outline and fill apart.
constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kPen = RGB(0, 0, 255);
constexpr TColor kBrush = RGB(255, 0, 0);

TBitmap Blank(int w, int h) {
  TBitmap bmp(w, h);
  bmp.Fill(kWhite);
  return bmp;
}

void SelectPenAndBrush(TDC& dc) {
  dc.SelectObject(TPen(kPen));
  dc.SelectObject(TBrush(kBrush));
}

// Another colour becomes '?', which no expected row contains, so it fails the comparison.
char PixelChar(TColor c) { return c == kWhite ? '.' : c == kPen ? '#' : c == kBrush ? 'o' : '?'; }

// The box of the pixels that are not white; right and bottom exclusive.
TRect InkBox(const TBitmap& bmp) {
  // Starts inside out, so the first inked pixel sets all four sides: one pixel at (20, 20) gives
  // {20, 20, 21, 21}. A bitmap without ink keeps right and bottom at -1.
  TRect box{bmp.Width(), bmp.Height(), -1, -1};
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.GetPixel(x, y) != kWhite) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

using MarkerTest = GraphWindowTest;

// Each shape at (10, 10) with s = 3, as pen (#), brush (o) and untouched
// (.) pixels over columns 7..13 from row top on; every other pixel stays
// white.
TEST_F(MarkerTest, EveryShapeAsItsPixels) {
  GraphTestWin& w = Make(40, 40);
  struct Case {
    int shape;
    // Bitmap row of rows[0]: 7 for the shapes centred on y = 10, 2 for shape 11, whose lowest
    // point is in row 10, and 10 for shape 12, whose tip is its first row.
    int top;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {0, 7, {"#######", "#ooooo#", "#ooooo#", "#ooooo#", "#ooooo#", "#ooooo#", "#######"}},
      {1, 7, {"..###..", ".#ooo#.", "#ooooo#", "#ooooo#", "#ooooo#", ".#ooo#.", "..###.."}},
      {2, 7, {"...#...", "..##...", "..#o#..", ".#oo#..", ".#ooo#.", "#oooo#.", "#######"}},
      {3, 7, {"#######", "#oooo#.", ".#ooo#.", ".#oo#..", "..#o#..", "..##...", "...#..."}},
      {4, 7, {"##.....", "#o##...", "#ooo##.", "#oooo##", "#oo##..", "###....", "#......"}},
      {5, 7, {".....##", "...##o#", ".##ooo#", "##oooo#", "..##oo#", "....###", "......#"}},
      // The arms are drawn towards (10, 14) and (14, 10) and stop short.
      {6, 7, {"#######", "#..#..#", "#..#..#", "#######", "#..#..#", "#..#..#", "#######"}},
      {7, 7, {"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}},
      {8, 7, {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"}},
      {9, 7, {"...#...", "...#...", "...#...", "######.", "...#...", "...#...", "......."}},
      {10, 7, {"#######", "##...##", "#.#.#.#", "#..#..#", "#.#.#.#", "##...##", "#######"}},
      {11, 2, {"...#...", "...#...", "...#...", "...#...", "...#...", "...#...", ".#.#.#.", "..###..", "...#..."}},
      {12, 10, {"...#...", "..###..", ".#.#.#.", "...#...", "...#...", "...#...", "...#...", "...#...", "...#..."}},
  };
  for (const Case& c : cases) {
    // The bitmap is larger than the shape on all sides and new for each case, so stray pixels
    // outside the box are caught and can't come from the shape before.
    TBitmap bmp = Blank(24, 24);
    TMemoryDC dc(bmp);
    SelectPenAndBrush(dc);
    w.DrawMarker(dc, 10, 10, c.shape, 3);
    for (int y = 0; y < 24; ++y) {
      std::string row;
      for (int x = 0; x < 24; ++x) row += PixelChar(bmp.GetPixel(x, y));
      // Rows above or below the table expect seven blanks: for shape 11, y = 2 is k = 0 and y = 11
      // is k = 9, past its nine rows. Seven columns on the left and ten on the right complete the
      // 24.
      const int k = y - c.top;
      const std::string inside = k >= 0 && k < static_cast<int>(c.rows.size()) ? c.rows[k] : ".......";
      EXPECT_EQ(row, std::string(7, '.') + inside + std::string(10, '.')) << "shape " << c.shape << ", row " << y;
    }
  }
}

TEST_F(MarkerTest, ShapesOutsideTheTableDrawNothing) {
  GraphTestWin& w = Make(40, 40);
  // 13 is the cross hair, so 14 is the first number past the shapes; the negative and the large
  // values must leave the bitmap blank as well.
  for (int shape : {-1, 14, 255, -255}) {
    TBitmap bmp = Blank(24, 24);
    TMemoryDC dc(bmp);
    SelectPenAndBrush(dc);
    w.DrawMarker(dc, 10, 10, shape, 3);
    EXPECT_TRUE(bmp == Blank(24, 24)) << shape;
  }
}

TEST_F(MarkerTest, TheCrossHairSpansTheDrawingArea) {
  GraphTestWin& w = Make(40, 40);
  // The 40 x 40 area now starts at (5, 7), so the lines may ink x from 5 to 44 and y from 7 to 46,
  // though the bitmap goes on to 59.
  w.DrawOffsetX = 5;
  w.DrawOffsetY = 7;
  TBitmap bmp = Blank(60, 60);
  TMemoryDC dc(bmp);
  SelectPenAndBrush(dc);
  w.DrawMarker(dc, 20, 30, 13, 3);
  w.DrawOffsetX = w.DrawOffsetY = 0;
  for (int y = 0; y < 60; ++y) EXPECT_EQ(bmp.GetPixel(20, y) == kPen, y >= 7 && y < 47 || y == 30) << y;
  for (int x = 0; x < 60; ++x) EXPECT_EQ(bmp.GetPixel(x, 30) == kPen, x >= 5 && x < 45 || x == 20) << x;
}

TEST_F(MarkerTest, PrintedMarkersGrowWithThePicture) {
  GraphTestWin& w = Make(40, 40);
  w.PrintScale = 4.2L;
  struct Case {
    bool printing;
    int s;
    // A printed half-size of 8 about (20, 20) inks 12 to 28, hence {12, 12, 29, 29} with exclusive
    // ends; size 0 still leaves the centre pixel.
    TRect box;
  };
  // 2 x 4.2 = 8.4 draws as 8; 0.5 x 4.2 rounds as 2.1 to 2.
  const Case cases[] = {{true, 2, {12, 12, 29, 29}}, {false, 2, {18, 18, 23, 23}}, {true, 0, {20, 20, 21, 21}},
                        {true, 1, {16, 16, 25, 25}}};
  for (const Case& c : cases) {
    TBitmap bmp = Blank(40, 40);
    TMemoryDC dc(bmp);
    SelectPenAndBrush(dc);
    // Printing is on for the call alone, since the cases share the window.
    w.Printing = c.printing;
    w.DrawMarker(dc, 20, 20, 0, c.s);
    w.Printing = false;
    const TRect box = InkBox(bmp);
    EXPECT_EQ(box.left, c.box.left) << c.printing << " " << c.s;
    EXPECT_EQ(box.top, c.box.top) << c.printing << " " << c.s;
    EXPECT_EQ(box.right, c.box.right) << c.printing << " " << c.s;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.printing << " " << c.s;
  }
}

TEST_F(MarkerTest, WorldMarkersLandOnTheClampedPixel) {
  GraphTestWin& w = Make(101, 101);  // 10 pixels a unit, (0, 0) at (50, 50)
  TBitmap bmp = Blank(110, 110);
  TMemoryDC dc(bmp);
  SelectPenAndBrush(dc);
  w.DrawMarkerAtWorld(dc, {100, 0}, 0, 1);  // out of view: one past the right edge
  w.DrawMarkerAtWorld(dc, {-2, 3}, 7, 1);
  // (100, 0) would be column 1050; clamping puts the centre at (102, 50), where s = 1 gives pen
  // corners at 101 and 103 round one brush pixel.
  EXPECT_EQ(bmp.GetPixel(101, 49), kPen);
  EXPECT_EQ(bmp.GetPixel(102, 50), kBrush);
  EXPECT_EQ(bmp.GetPixel(103, 51), kPen);
  EXPECT_EQ(bmp.GetPixel(104, 50), kWhite);
  // (-2, 3) is pixel (50 - 20, 50 - 30) = (30, 20); shape 7 is open, so its centre stays white.
  EXPECT_EQ(bmp.GetPixel(29, 19), kPen);
  EXPECT_EQ(bmp.GetPixel(30, 20), kWhite);
  EXPECT_EQ(bmp.GetPixel(31, 21), kPen);
}

using WorldLineTest = GraphWindowTest;

TEST_F(WorldLineTest, UnclippedLinesRunOnePastTheBorderAndClippedOnesStayInside) {
  GraphTestWin& w = Make(101, 101);
  struct Case {
    LdVec2 a, b;
    bool clip;
    // What DrawWorldLine returns: false for the clipped line that lies wholly out of view.
    bool result;
    int first, last;  // inked columns of row 50; first -1 when none
  };
  const Case cases[] = {
      {{0, 0}, {100, 0}, false, true, 50, 101},  // to the clamped pixel 102, which is left out
      // Clipped a pixel inside the view, and the last pixel left out.
      {{0, 0}, {100, 0}, true, true, 50, 98},
      {{-100, 0}, {100, 0}, true, true, 1, 98},
      {{-100, 0}, {100, 0}, false, true, 0, 101},  // from the clamped -1
      {{20, 0}, {30, 0}, true, false, -1, -1},  // nothing visible: nothing drawn
      {{-2, 0}, {2, 0}, true, true, 30, 69},
  };
  for (const Case& c : cases) {
    TBitmap bmp = Blank(110, 110);
    TMemoryDC dc(bmp);
    dc.SelectObject(TPen(kPen));
    EXPECT_EQ(w.DrawWorldLine(dc, c.a, c.b, c.clip), c.result);
    // Row 50 is y = 0. The line from -2 to 2 runs from pixel 30 towards 70, which is left out:
    // first 30, last 69.
    int first = -1, last = -1;
    for (int x = 0; x < 110; ++x)
      if (bmp.GetPixel(x, 50) == kPen) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_EQ(first, c.first) << static_cast<double>(c.a.x) << " " << static_cast<double>(c.b.x) << " " << c.clip;
    EXPECT_EQ(last, c.last) << static_cast<double>(c.a.x) << " " << static_cast<double>(c.b.x) << " " << c.clip;
  }
}

TEST_F(WorldLineTest, QuadrilateralsAreClosed) {
  GraphTestWin& w = Make(40, 40);
  TBitmap bmp = Blank(20, 20);
  TMemoryDC dc(bmp);
  dc.SelectObject(TPen(kPen));
  // From (5, 5) the sides (4, 0) and (0, 3) give the other corners (9, 5), (9, 8) and (5, 8). A
  // side left out would fail one of the four loops below.
  w.DrawQuadrilateral(dc, 5, 5, 4, 0, 0, 3);
  const TRect box = InkBox(bmp);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 9);
  for (int x = 5; x <= 9; ++x) EXPECT_EQ(bmp.GetPixel(x, 5), kPen) << x;
  for (int x = 5; x <= 9; ++x) EXPECT_EQ(bmp.GetPixel(x, 8), kPen) << x;
  for (int y = 5; y <= 8; ++y) EXPECT_EQ(bmp.GetPixel(5, y), kPen) << y;
  for (int y = 5; y <= 8; ++y) EXPECT_EQ(bmp.GetPixel(9, y), kPen) << y;
  EXPECT_EQ(bmp.GetPixel(7, 6), kWhite);
}

}  // namespace
