// Drawing on memory bitmaps: the pixel rules the program's pictures rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/gdi_objects.h"

namespace {

// Pixels are compared with these constants by exact equality, so a blended shade would count as
// neither ink nor background.
constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kBlack = RGB(0, 0, 0);
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);

// A white bitmap with a memory DC on it.
struct Canvas {
  // The bitmap is declared before the DC because members are built in declaration order: the DC's
  // constructor needs a finished bitmap.
  TBitmap bitmap;
  TMemoryDC dc;
  // The tests draw through dc and read back through bitmap, so both must share the same pixels.
  // Many expected numbers rest on the default size, such as 40 black pixels for a line across and
  // 30 for a steep one.
  explicit Canvas(int w = 40, int h = 30) : bitmap(w, h), dc(bitmap) { bitmap.Fill(kWhite); }
  // Reads the bitmap directly, so a clip region selected into the DC does not hide pixels from the
  // checks.
  TColor At(int x, int y) const { return bitmap.GetPixel(x, y); }
  int Count(TColor c) const {
    int n = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) n += bitmap.GetPixel(x, y) == c;
    return n;
  }
  // Smallest rectangle holding every pixel of colour c.
  TRect InkBox(TColor c) const {
    // Starts inside out, so the first matching pixel replaces all four sides. With no match it
    // comes back that way, {40, 30, -1, -1} on the default canvas, which callers must not take for
    // a real box.
    TRect r{bitmap.Width(), bitmap.Height(), -1, -1};
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if (bitmap.GetPixel(x, y) == c) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          // Right and bottom lie one past the last ink, as in the rectangles handed to the DC: ink
          // in columns 5 to 14 gives 5 and 15, a width of 10.
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }
};

// The same seed gives the same picture on each run, so a failing comparison can be repeated.
void FillNoise(TBitmap& b, unsigned seed) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      // Unsigned arithmetic wraps by definition, which this generator relies on.
      seed = seed * 1103515245u + 12345u;
      // The lowest bits of such a generator repeat after few steps, so they are dropped; the mask
      // keeps the value within the 24 bits of a colour.
      b.SetPixel(x, y, (seed >> 8) & 0xFFFFFFu);
    }
}

TEST(DcLine, LeavesOutTheLastPixelInEveryDirection) {
  struct Case {
    TPoint a, b;
  } cases[] = {
      {{2, 5}, {20, 5}},  {{20, 5}, {2, 5}},   {{5, 2}, {5, 25}},  {{5, 25}, {5, 2}},
      {{2, 2}, {20, 20}}, {{20, 20}, {2, 2}},  {{3, 4}, {30, 11}}, {{30, 11}, {3, 4}},
      {{4, 3}, {11, 28}}, {{11, 28}, {4, 3}},  {{1, 25}, {33, 2}},
  };
  for (const Case& c : cases) {
    Canvas cv;
    cv.dc.MoveTo(c.a.x, c.a.y);
    cv.dc.LineTo(c.b.x, c.b.y);
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y);
    EXPECT_EQ(cv.At(c.a.x, c.a.y), kBlack);
    EXPECT_EQ(cv.At(c.b.x, c.b.y), kWhite);
    // The longer axis gives the number of pixels. From (3,4) to (30,11) is 27 across and 7 down:
    // 28 columns with both ends, less the end pixel, makes 27.
    EXPECT_EQ(cv.Count(kBlack), std::max(std::abs(c.b.x - c.a.x), std::abs(c.b.y - c.a.y)));
    // The position moves to the end although that pixel stays unpainted; the next LineTo starts
    // there and paints it.
    EXPECT_EQ(cv.dc.GetCurrentPosition().x, c.b.x);
    EXPECT_EQ(cv.dc.GetCurrentPosition().y, c.b.y);
  }
}

TEST(DcLine, ConnectedLinesDrawEveryVertexOnce) {
  Canvas cv;
  cv.dc.SetROP2(R2_NOTXORPEN);  // a pixel drawn twice would come back white
  TPoint pts[] = {{2, 2}, {30, 2}, {30, 20}, {2, 20}, {2, 2}};
  cv.dc.Polyline(pts, 5);
  // The sides give 28 + 18 + 28 + 18 = 92 pixels. Each paints its start and leaves its end to the
  // next side, and the closing corner (2,2) was already painted by the first.
  EXPECT_EQ(cv.Count(kBlack), 2 * 28 + 2 * 18);
  for (const TPoint& p : pts) EXPECT_EQ(cv.At(p.x, p.y), kBlack);
}

TEST(DcLine, FarAwayEndsDrawOnlyWhatIsInside) {
  Canvas cv;
  // The ends lie 4,000,000,000 apart, more than a 32-bit int can hold, so the difference cannot be
  // taken in plain int. Row 10 still has to cross all 40 columns.
  cv.dc.MoveTo(-2000000000, 10);
  cv.dc.LineTo(2000000000, 10);
  EXPECT_EQ(cv.Count(kBlack), 40);
  Canvas steep;
  // This line drops 2000 rows for each column and passes through (0,0), so within the picture it
  // stays in column 0 and fills its 30 rows.
  steep.dc.MoveTo(-1000000, -2000000000);
  steep.dc.LineTo(1000000, 2000000000);
  EXPECT_EQ(steep.Count(kBlack), 30);
}

TEST(DcLine, StyledPensStepTheirPatternPixelByPixel) {
  Canvas cv(40, 5);
  cv.dc.SelectObject(TPen(kBlack, 1, PS_DOT));
  cv.dc.SetBkMode(TRANSPARENT);
  cv.dc.MoveTo(0, 1);
  cv.dc.LineTo(12, 1);
  std::string row;
  // Twelve pixels are two full periods of three on and three off. The thirteenth character is the
  // end pixel, which LineTo leaves out in both background modes.
  for (int x = 0; x < 13; ++x) row += cv.At(x, 1) == kBlack ? '#' : '.';
  EXPECT_EQ(row, "###...###....");
  // Opaque: the gaps take the background colour.
  cv.dc.SetBkMode(OPAQUE);
  cv.dc.SetBkColor(kRed);
  cv.dc.MoveTo(0, 3);
  cv.dc.LineTo(12, 3);
  row.clear();
  for (int x = 0; x < 13; ++x) row += cv.At(x, 3) == kBlack ? '#' : cv.At(x, 3) == kRed ? 'r' : '.';
  EXPECT_EQ(row, "###rrr###rrr.");
}

TEST(DcLine, NullPenDrawsNothing) {
  Canvas cv;
  cv.dc.SelectStockObject(NULL_PEN);
  cv.dc.MoveTo(1, 1);
  cv.dc.LineTo(20, 20);
  cv.dc.Rectangle(2, 2, 10, 10);
  // Black is what an unselected pen draws in, so this count judges the line and the outline and
  // says nothing about the rectangle's fill.
  EXPECT_EQ(cv.Count(kBlack), 0);
}

TEST(DcLine, WidePensDrawAroundTheLine) {
  Canvas cv;
  cv.dc.SelectObject(TPen(kBlue, 5));
  cv.dc.MoveTo(5, 15);
  cv.dc.LineTo(30, 15);
  // A width of 5 around row 15 covers rows 13 to 17. Column 17 is well away from both ends, so
  // their round shape plays no part.
  EXPECT_EQ(cv.At(17, 13), kBlue);
  EXPECT_EQ(cv.At(17, 17), kBlue);
  EXPECT_EQ(cv.At(17, 10), kWhite);
  EXPECT_EQ(cv.At(17, 20), kWhite);
}

TEST(DcLine, WidePensCoverTheirWidthAndMixEachPixelOnce) {
  for (int width : {2, 3, 4, 5}) {
    Canvas cv(60, 40);
    cv.dc.SetROP2(R2_NOTXORPEN);  // a pixel mixed twice would come back white
    cv.dc.SelectObject(TPen(kBlack, width));
    cv.dc.MoveTo(10, 20);
    cv.dc.LineTo(50, 20);
    TRect box = cv.InkBox(kBlack);
    SCOPED_TRACE(width);
    EXPECT_EQ(box.bottom - box.top, width);
    // Round ends reach half the width beyond each end point (an even width
    // has its odd pixel right of and below the line).
    EXPECT_EQ(box.left, 10 - (width - 1) / 2);
    EXPECT_EQ(box.right, 51 + width / 2);
    EXPECT_EQ(box.top, 20 - (width - 1) / 2);
    // Each row of the body is whole.
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = 12; x < 49; ++x) ASSERT_EQ(cv.At(x, y), kBlack) << x << "," << y;
    // A slanted line is as thick across.
    Canvas slant(60, 60);
    // The new canvas has a fresh DC, so the mixing mode set on the first one does not carry over.
    slant.dc.SelectObject(TPen(kBlack, width));
    slant.dc.MoveTo(10, 10);
    slant.dc.LineTo(50, 50);
    int across = 0;
    for (int x = 0; x < 60; ++x) across += slant.At(x, 30) == kBlack;
    // A row cuts a 45-degree line at a slant, so the run is the width times the square root of
    // two: about 7.07 for width 5, where 6 to 8 pixels pass.
    EXPECT_NEAR(across, width * 1.414, 1.5);
  }
}

TEST(DcRectangle, RightAndBottomEdgesAreExclusive) {
  Canvas cv;
  cv.dc.SelectObject(TBrush(kRed));
  cv.dc.Rectangle(5, 4, 15, 12);
  TRect outline = cv.InkBox(kBlack);
  EXPECT_EQ(outline.left, 5);
  EXPECT_EQ(outline.top, 4);
  EXPECT_EQ(outline.right, 15);
  EXPECT_EQ(outline.bottom, 12);
  // The box is 10 by 8: two full rows of 10, and two columns of the 6 rows left between them, make
  // 32. The brush gets the inner 8 by 6.
  EXPECT_EQ(cv.Count(kBlack), 2 * 10 + 2 * 6);
  EXPECT_EQ(cv.Count(kRed), 8 * 6);
  // The same corners the other way round give the same rectangle.
  Canvas swapped;
  swapped.dc.SelectObject(TBrush(kRed));
  swapped.dc.Rectangle(15, 12, 5, 4);
  EXPECT_EQ(swapped.bitmap, cv.bitmap);
}

TEST(DcRectangle, WithoutOutlineTheFillIsOnePixelSmaller) {
  Canvas cv;
  cv.dc.SelectStockObject(NULL_PEN);
  cv.dc.SelectObject(TBrush(kRed));
  cv.dc.Rectangle(5, 4, 15, 12);
  TRect box = cv.InkBox(kRed);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 4);
  // Without a pen the last column and row inside the box stay unpainted: the fill covers columns 5
  // to 13 and rows 4 to 10, not up to 14 and 11.
  EXPECT_EQ(box.right, 14);
  EXPECT_EQ(box.bottom, 11);
}

TEST(DcRectangle, FillRectCoversExactlyItsRectangle) {
  Canvas cv;
  cv.dc.SetROP2(R2_XORPEN);  // brush fills do not take it
  // If the XOR mode applied here, blue on white would come out yellow and the count of blue would
  // be 0 instead of 6 * 4 = 24.
  cv.dc.FillRect({3, 3, 9, 7}, TBrush(kBlue));
  TRect box = cv.InkBox(kBlue);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.right, 9);
  EXPECT_EQ(box.bottom, 7);
  EXPECT_EQ(cv.Count(kBlue), 24);
  // The frame is one pixel thick and lies inside its 8 by 6 rectangle: two rows of 8 and two
  // columns of 4.
  cv.dc.FrameRect({12, 3, 20, 9}, TBrush(kRed));
  EXPECT_EQ(cv.Count(kRed), 2 * 8 + 2 * 4);
}

TEST(DcRop, XorDrawnTwiceRestoresThePicture) {
  struct Shape {
    const char* name;
    // Lambdas without captures convert to this plain pointer. A shape may select its own pen or
    // brush, and the loop below undoes that between drawings.
    void (*draw)(TDC&);
  } shapes[] = {
      {"line", [](TDC& dc) { dc.MoveTo(1, 2); dc.LineTo(37, 26); }},
      {"styled line", [](TDC& dc) { dc.SelectObject(TPen(kRed, 1, PS_DASHDOT)); dc.MoveTo(1, 20); dc.LineTo(37, 3); }},
      {"wide line", [](TDC& dc) { dc.SelectObject(TPen(kRed, 4)); dc.MoveTo(3, 3); dc.LineTo(30, 22); }},
      {"rectangle", [](TDC& dc) { dc.SelectStockObject(NULL_BRUSH); dc.Rectangle(4, 4, 30, 20); }},
      {"thin rectangle", [](TDC& dc) { dc.SelectStockObject(NULL_BRUSH); dc.Rectangle(4, 4, 5, 20); }},
      {"filled rectangle", [](TDC& dc) { dc.SelectObject(TBrush(kBlue)); dc.Rectangle(4, 4, 30, 20); }},
      {"polygon", [](TDC& dc) {
         TPoint p[] = {{2, 25}, {20, 1}, {38, 25}};
         dc.SelectObject(TBrush(RGB(10, 200, 30)));
         dc.Polygon(p, 3);
       }},
      {"ellipse", [](TDC& dc) { dc.SelectObject(TBrush(kBlue)); dc.Ellipse(3, 3, 33, 25); }},
      {"arc", [](TDC& dc) { dc.Arc(3, 3, 33, 25, 33, 14, 18, 3); }},
      {"pixel-wide ellipse outline", [](TDC& dc) { dc.SelectStockObject(NULL_BRUSH); dc.Ellipse(0, 0, 40, 30); }},
  };
  // For both modes mixing the same colour in twice gives back the old pixel. The pen has set and
  // clear bits in its channels, so neither mode leaves the picture alone.
  for (int rop : {R2_XORPEN, R2_NOTXORPEN}) {
    for (const Shape& s : shapes) {
      SCOPED_TRACE(testing::Message() << s.name << " rop " << rop);
      TBitmap bitmap(40, 30);
      FillNoise(bitmap, 7);
      TBitmap before = bitmap;
      TMemoryDC dc(bitmap);
      dc.SetROP2(rop);
      // XOR with black would change nothing.
      dc.SelectObject(TPen(RGB(200, 100, 50)));
      s.draw(dc);
      // Without this check a shape that painted nothing would pass the restoring test. It also
      // catches a shape that cancels itself, such as the one-pixel-wide rectangle if its left and
      // right edges both mixed the same column.
      EXPECT_FALSE(bitmap == before);
      // The second drawing must start with the same objects as the first. Restoring drops the
      // shape's own pen and brush, and the common pen with them, so that one is selected again.
      dc.RestoreObjects();
      dc.SelectObject(TPen(RGB(200, 100, 50)));
      s.draw(dc);
      EXPECT_TRUE(bitmap == before);
    }
  }
}

TEST(DcRop, XorOfThePenColourWithTheTarget) {
  Canvas cv;
  cv.bitmap.SetPixel(3, 3, RGB(0x12, 0x34, 0x56));
  cv.dc.SetROP2(R2_XORPEN);
  cv.dc.SelectObject(TPen(RGB(0xFF, 0x0F, 0x00)));
  cv.dc.MoveTo(3, 3);
  // A line to the next column paints just its start pixel, which lets one target colour be
  // checked: 0x12 becomes 0xED, 0x34 becomes 0x3B and 0x56 stays.
  cv.dc.LineTo(4, 3);
  EXPECT_EQ(cv.At(3, 3), RGB(0x12 ^ 0xFF, 0x34 ^ 0x0F, 0x56));
  // This mode inverts the target and ignores the pen's colour, so white turns black although the
  // pen is not black.
  cv.dc.SetROP2(R2_NOT);
  cv.dc.MoveTo(5, 5);
  cv.dc.LineTo(6, 5);
  EXPECT_EQ(cv.At(5, 5), kBlack);
}

TEST(DcPolygon, FillRuleDecidesTheCentreOfAStar) {
  // The points are joined so that the sides cross. The outline runs twice round the middle and
  // once round the tips: an even count leaves a hole under the alternate rule, a non-zero one is
  // filled under the winding rule.
  TPoint star[] = {{20, 2}, {31, 28}, {4, 11}, {36, 11}, {9, 28}};
  Canvas alternate, winding;
  for (Canvas* cv : {&alternate, &winding}) {
    cv->dc.SelectStockObject(NULL_PEN);
    cv->dc.SelectObject(TBrush(kRed));
  }
  winding.dc.SetPolyFillMode(WINDING);
  // No mode was set on this DC, so the result also pins down that the alternate rule is the
  // default.
  alternate.dc.Polygon(star, 5);
  winding.dc.Polygon(star, 5);
  EXPECT_EQ(alternate.At(20, 15), kWhite);
  EXPECT_EQ(winding.At(20, 15), kRed);
  EXPECT_EQ(winding.At(20, 5), kRed);
  EXPECT_EQ(alternate.At(20, 5), kRed);
}

TEST(DcPolygon, FilledPixelsAreThoseTheRegionHolds) {
  TPoint shape[] = {{3, 2}, {35, 7}, {28, 27}, {12, 18}, {1, 26}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas cv;
    cv.dc.SelectStockObject(NULL_PEN);
    cv.dc.SelectObject(TBrush(kRed));
    cv.dc.SetPolyFillMode(mode);
    cv.dc.Polygon(shape, 5);
    // The outline dents inwards at (12,18) but does not cross itself, so both modes must give the
    // same pixels. Polygon, FillRgn and Contains have to agree on them; a pen would add outline
    // pixels and break the match.
    TRegion region(shape, 5, mode);
    Canvas filled;
    filled.dc.FillRgn(region, TBrush(kRed));
    EXPECT_TRUE(cv.bitmap == filled.bitmap);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(region.Contains(x, y), cv.At(x, y) == kRed) << x << "," << y;
  }
}

TEST(DcRegion, RectangleRegionHoldsColumnsLeftToRightMinusOne) {
  TRegion r(TRect{2, 3, 10, 8});
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_TRUE(r.Contains(9, 7));
  EXPECT_FALSE(r.Contains(10, 7));
  EXPECT_FALSE(r.Contains(9, 8));
  EXPECT_FALSE(r.Contains(1, 5));
  // The drawing-area polygon (corners at w - 1 and h - 1) leaves out the last
  // column and row.
  int w = 20, h = 10;
  // Here the corners are at 19 and 9, so the region holds columns 0 to 18 and rows 0 to 8. The box
  // reports 19 and 9 because its right and bottom are exclusive.
  TPoint corners[] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
  TRegion area(corners, 4, WINDING);
  EXPECT_TRUE(area.Contains(w - 2, h - 2));
  EXPECT_FALSE(area.Contains(w - 1, 0));
  EXPECT_FALSE(area.Contains(0, h - 1));
  TRect box = area.GetBox();
  EXPECT_EQ(box.right, w - 1);
  EXPECT_EQ(box.bottom, h - 1);
  EXPECT_FALSE(TRegion().Contains(0, 0));
}

TEST(DcRegion, ClipRegionCutsEveryKindOfDrawing) {
  Canvas cv;
  TRegion clip(TRect{10, 5, 20, 15});
  cv.dc.SelectClipRgn(&clip);
  cv.dc.SelectObject(TBrush(kRed));
  cv.dc.MoveTo(0, 10);
  cv.dc.LineTo(40, 10);            // pixel routine
  cv.dc.SelectObject(TPen(kBlue, 3));
  cv.dc.Ellipse(0, 0, 40, 30);     // painter
  cv.dc.FillRect({0, 0, 40, 2}, TBrush(kBlue));
  cv.dc.SetPixel(0, 0, kRed);
  const char* text = "WWWWWWWW";
  cv.dc.TextOut(0, 5, text);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // Outside the clip nothing may change. The pixels are read past the DC, since its own
      // GetPixel refuses these points.
      if (!clip.Contains(x, y)) {
        ASSERT_EQ(cv.At(x, y), kWhite) << x << "," << y;
      }
    }
  EXPECT_EQ(cv.dc.GetPixel(0, 0), CLR_INVALID);
  // The ellipse's red fill covered the black line at this point, so the black found here comes
  // from the text drawn afterwards.
  EXPECT_EQ(cv.dc.GetPixel(12, 10), kBlack);
  cv.dc.SelectClipRgn(nullptr);
  // The point can be read again once the clip is gone, and its white shows that neither FillRect
  // nor SetPixel reached it.
  EXPECT_EQ(cv.dc.GetPixel(0, 0), kWhite);
}

TEST(DcPixels, SetAndGetPixelWithinThePicture) {
  Canvas cv(10, 10);
  EXPECT_EQ(cv.dc.SetPixel(3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(cv.dc.GetPixel(3, 4), RGB(1, 2, 3));
  EXPECT_EQ(cv.dc.SetPixel(10, 4, kRed), CLR_INVALID);
  EXPECT_EQ(cv.dc.GetPixel(-1, 0), CLR_INVALID);
  // A memory DC may exist without a bitmap: reading reports no colour, while drawing still reports
  // success.
  TMemoryDC empty;
  EXPECT_EQ(empty.GetPixel(0, 0), CLR_INVALID);
  EXPECT_TRUE(empty.LineTo(5, 5));  // nothing to draw on, nothing drawn
}

TEST(DcArc, RunsCounterClockwiseFromStartToEnd) {
  // From the radial to the right to the radial upwards: the upper right quarter.
  Canvas cv(41, 41);
  // After the box come the start and end points, which merely give directions from the centre:
  // (40,20) points right and (20,0) points up.
  cv.dc.Arc(0, 0, 41, 41, 40, 20, 20, 0);
  TRect ink = cv.InkBox(kBlack);
  // The limits leave a pixel or so of room around the centre at 20 for how the ends are rounded.
  // The count below rules out a mere stub; a quarter circle of this size is about 31 pixels long.
  EXPECT_GE(ink.left, 19);
  EXPECT_LE(ink.bottom, 22);
  EXPECT_GT(cv.Count(kBlack), 20);
  // The other way round: the other three quarters.
  Canvas rest(41, 41);
  rest.dc.Arc(0, 0, 41, 41, 20, 0, 40, 20);
  EXPECT_EQ(rest.At(0, 20), kBlack);
  EXPECT_EQ(rest.At(20, 40), kBlack);
  EXPECT_EQ(rest.InkBox(kBlack).left, 0);
  // The same radial twice: the whole ellipse.
  Canvas whole(41, 41);
  whole.dc.Arc(0, 0, 41, 41, 40, 20, 40, 20);
  Canvas ellipse(41, 41);
  ellipse.dc.SelectStockObject(NULL_BRUSH);
  ellipse.dc.Ellipse(0, 0, 41, 41);
  // Only the totals are compared, with a few pixels of room, so the closed arc and the ellipse
  // need not match pixel for pixel.
  EXPECT_NEAR(whole.Count(kBlack), ellipse.Count(kBlack), 4);
}

TEST(DcEllipse, FitsItsBoxWithExclusiveRightAndBottom) {
  Canvas cv;
  cv.dc.SelectObject(TBrush(kRed));
  cv.dc.Ellipse(4, 3, 30, 25);
  TRect ink = cv.InkBox(kBlack);
  EXPECT_EQ(ink.left, 4);
  EXPECT_EQ(ink.top, 3);
  EXPECT_EQ(ink.right, 30);
  EXPECT_EQ(ink.bottom, 25);
  EXPECT_EQ(cv.At(17, 14), kRed);
}

TEST(DcBlit, CopiesAndMixesBetweenBitmaps) {
  TBitmap src(8, 8);
  FillNoise(src, 3);
  TMemoryDC sdc(src);
  Canvas cv(20, 20);
  cv.dc.BitBlt(5, 6, 8, 8, sdc, 0, 0, SRCCOPY);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(cv.At(5 + x, 6 + y), src.GetPixel(x, y));
  EXPECT_EQ(cv.At(4, 6), kWhite);
  EXPECT_EQ(cv.At(13, 6), kWhite);
  // XOR twice restores; parts beyond the source stay as they were.
  TBitmap before = cv.bitmap;
  // With the source origin at -2, target pixel (2,2) takes source pixel (0,0). The source reaches
  // targets 2 to 9; the rest of the 20 by 20 area has nothing to mix with.
  cv.dc.BitBlt(0, 0, 20, 20, sdc, -2, -2, SRCINVERT);
  EXPECT_EQ(cv.At(0, 0), kWhite);
  EXPECT_EQ(cv.At(2, 2), (kWhite ^ src.GetPixel(0, 0)) & 0xFFFFFF);
  cv.dc.BitBlt(0, 0, 20, 20, sdc, -2, -2, SRCINVERT);
  EXPECT_TRUE(cv.bitmap == before);
  // Overlapping copy within one bitmap.
  cv.dc.BitBlt(6, 7, 8, 8, cv.dc, 5, 6, SRCCOPY);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(cv.At(6 + x, 7 + y), src.GetPixel(x, y));
  cv.dc.PatBlt(0, 0, 20, 20, DSTINVERT);
  EXPECT_EQ(cv.At(0, 0), kBlack);
}

// ---- text -------------------------------------------------------------------------

LOGFONT Face(const char* face, int height, int charset = ANSI_CHARSET) {
  // The sign of the height matters to callers: negative asks for a character height, positive for
  // a cell height. Fields not set below keep what a fresh LOGFONT holds.
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = static_cast<uint8_t>(charset);
  SetLogFontFace(&lf, face);
  return lf;
}

TBitmap TextPicture(const LOGFONT& lf, const char* text) {
  TBitmap b(60, 40);
  b.Fill(kWhite);
  TMemoryDC dc(b);
  dc.SelectObject(TFont(lf));
  // With no background box, two pictures are equal just when their glyph pixels are, which is how
  // the tests tell whether two strings show the same characters.
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(5, 5, text);
  return b;
}

TEST(DcText, SymbolFaceShowsLettersAsGreek) {
  LOGFONT symbol = Face("Symbol", -20, SYMBOL_CHARSET);
  LOGFONT serif = Face("Times", -20);
  EXPECT_TRUE(TFont(symbol).IsSymbolFont());
  EXPECT_FALSE(TFont(serif).IsSymbolFont());
  TBitmap p = TextPicture(symbol, "p");
  EXPECT_TRUE(p == TextPicture(serif, "π"));
  EXPECT_FALSE(p == TextPicture(serif, "p"));
  EXPECT_TRUE(TextPicture(symbol, "a") == TextPicture(serif, "α"));
  // The expected text begins with the real minus sign, not the keyboard hyphen; the digit stays a
  // digit.
  EXPECT_TRUE(TextPicture(symbol, "-1") == TextPicture(serif, "−1"));
  // The face alone, or the character set alone, does not.
  EXPECT_TRUE(TextPicture(Face("Symbol", -20), "p") == TextPicture(serif, "p"));
  EXPECT_FALSE(TFont(Face("Times", -20, SYMBOL_CHARSET)).IsSymbolFont());
}

TEST(DcText, AlignmentPlacesTheReferencePoint) {
  LOGFONT lf = Face("Courier New", -16);
  Canvas cv(120, 60);
  cv.dc.SelectObject(TFont(lf));
  TSize ext = cv.dc.GetTextExtent("MMMM");
  EXPECT_GT(ext.cx, 20);
  EXPECT_GE(ext.cy, 16);
  struct Case {
    unsigned align;
    int left, top;  // where the text's box starts relative to the point
  } cases[] = {
      {TA_LEFT | TA_TOP, 0, 0},
      {TA_RIGHT | TA_TOP, -ext.cx, 0},
      {TA_CENTER | TA_BOTTOM, -(ext.cx / 2), -ext.cy},
  };
  for (const Case& c : cases) {
    Canvas t(120, 60);
    t.dc.SelectObject(TFont(lf));
    t.dc.SetTextAlign(c.align);
    t.dc.SetBkColor(kRed);  // opaque: the whole box takes the background
    t.dc.TextOut(60, 30, "MMMM");
    TRect box = t.InkBox(kRed);
    // With an extent of 40 by 18, for example, right-aligned text would start at column 20, and
    // centred text on the bottom line at column 40 and row 12.
    EXPECT_EQ(box.left, 60 + c.left) << c.align;
    EXPECT_EQ(box.top, 30 + c.top) << c.align;
    EXPECT_EQ(box.right - box.left, ext.cx);
    EXPECT_EQ(box.bottom - box.top, ext.cy);
  }
}

TEST(DcText, TransparentTextLeavesTheBackgroundAndEscapementTurnsIt) {
  LOGFONT lf = Face("Courier New", -16);
  Canvas flat(80, 80);
  flat.dc.SelectObject(TFont(lf));
  flat.dc.SetBkMode(TRANSPARENT);
  flat.dc.SetTextColor(kBlue);
  flat.dc.TextOut(20, 40, "MMMM");
  EXPECT_EQ(flat.Count(kBlack), 0);
  TRect a = flat.InkBox(kBlue);
  EXPECT_GT(a.right - a.left, a.bottom - a.top);
  lf.lfEscapement = 900;  // a quarter turn counter-clockwise: the text goes up
  Canvas up(80, 80);
  up.dc.SelectObject(TFont(lf));
  up.dc.SetBkMode(TRANSPARENT);
  up.dc.SetTextColor(kBlue);
  up.dc.TextOut(20, 60, "MMMM");
  TRect b = up.InkBox(kBlue);
  EXPECT_LT(b.right - b.left, b.bottom - b.top);
  // The bottom is exclusive, so row 60, where the text was placed, is the lowest that may hold
  // ink.
  EXPECT_LE(b.bottom, 61);
}

TEST(DcText, MissingFacesFallBackToOneOfTheirKind) {
  TFont mono(Face("No Such Face Anywhere", -16));
  LOGFONT fixed = Face("No Such Face Anywhere", -16);
  // The pitch and family are the sole hint once the face is unknown. Equal widths for narrow and
  // wide letters show that a fixed-pitch face was chosen.
  fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  Canvas a, b;
  a.dc.SelectObject(TFont(fixed));
  EXPECT_EQ(a.dc.GetTextExtent("iiii").cx, a.dc.GetTextExtent("MMMM").cx);
  b.dc.SelectObject(mono);
  EXPECT_GT(b.dc.GetTextExtent("M").cx, 0);
}

TEST(DcText, NegativeHeightIsTheCharacterHeight) {
  Canvas cv;
  cv.dc.SelectObject(TFont(Face("Times", -32)));
  TTextMetrics m = cv.dc.GetTextMetrics();
  EXPECT_EQ(m.height, m.ascent + m.descent);
  EXPECT_GE(m.height, 32);
  // The leading is what the cell has beyond the requested character height: a cell of 37 for a
  // height of 32 would give 5.
  EXPECT_EQ(m.internalLeading, m.height - 32);
  cv.dc.SelectObject(TFont(Face("Times", 32)));  // positive: the cell height
  EXPECT_LE(cv.dc.GetTextMetrics().height, 32);
  EXPECT_GE(cv.dc.GetTextMetrics().height, 28);
}

TEST(DcText, FieldsAtTheirLimitsStillMakeAFont) {
  struct Case {
    const char* what;
    int32_t height, width, weight;
  } cases[] = {
      {"width INT_MAX", -16, INT32_MAX, FW_NORMAL},
      {"width INT_MIN", -16, INT32_MIN, FW_NORMAL},
      {"height INT_MIN", INT32_MIN, 8, FW_NORMAL},
      {"height INT_MAX", INT32_MAX, 0, FW_NORMAL},
      {"weight INT_MAX", -16, 0, INT32_MAX},
  };
  // A height of INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated.
  // Each record must still give a font with a measurable letter.
  for (const Case& c : cases) {
    LOGFONT lf = Face("Courier New", c.height);
    lf.lfWidth = c.width;
    lf.lfWeight = c.weight;
    Canvas cv;
    cv.dc.SelectObject(TFont(lf));
    EXPECT_GT(cv.dc.GetTextExtent("M").cx, 0) << c.what;
  }
}

// ---- the font record -----------------------------------------------------------------

TEST(LogFontRecord, SixtyBytesFieldByField) {
  LOGFONT lf;
  lf.lfHeight = -16;
  lf.lfWidth = 7;
  lf.lfEscapement = 900;
  lf.lfOrientation = 450;
  lf.lfWeight = 700;
  lf.lfItalic = 1;
  lf.lfUnderline = 2;
  lf.lfStrikeOut = 3;
  lf.lfCharSet = 2;
  lf.lfOutPrecision = 8;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 0x31;
  SetLogFontFace(&lf, "Courier New");
  uint8_t b[LOGFONT_BYTES];
  LogFontToBytes(lf, b);
  // Five 4-byte numbers, low byte first, are followed by eight single bytes. -16 is F0 FF FF FF,
  // 900 is 0x384 and so 84 03, 450 is C2 01 and 700 is BC 02.
  const uint8_t expected[28] = {0xF0, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 0x84, 3, 0, 0, 0xC2, 1, 0, 0,
                                0xBC, 2,    0,    0,    1, 2, 3, 2, 8,    2, 1, 0x31};
  EXPECT_EQ(std::memcmp(b, expected, 28), 0);
  EXPECT_EQ(std::memcmp(b + 28, "Courier New\0\0\0", 14), 0);
  // The unused rest of the face field, bytes 39 to 59, must be zero and not leftovers from memory.
  for (size_t i = 28 + 11; i < LOGFONT_BYTES; ++i) EXPECT_EQ(b[i], 0);
  LOGFONT back;
  LogFontFromBytes(b, &back);
  EXPECT_TRUE(back == lf);
  // A face that fills all 32 bytes comes back terminated.
  std::memset(b + 28, 'x', LF_FACESIZE);
  LogFontFromBytes(b, &back);
  EXPECT_EQ(std::strlen(back.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));
}

TEST(LogFontRecord, FaceIsCutAtACharacterBoundary) {
  LOGFONT lf;
  // Of the 32 bytes one is the terminator's. The 30 letters leave room for one byte, and the first
  // 'ç' needs two, so it is dropped whole and not stored as half a character.
  std::string face(30, 'a');
  face += "çç";  // two 2-byte characters: the second would pass the 31st byte
  SetLogFontFace(&lf, face.c_str());
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(30, 'a'));
}

}  // namespace
