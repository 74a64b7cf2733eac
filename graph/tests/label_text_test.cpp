// Texts placed at world points and pixels: their rectangles, the user's
// minus sign, their backgrounds, and which output draws them.
#include <cstring>
#include <memory>
#include <string>

#include "graph/tests/graph_window_fixture.h"
#include "platform/dc.h"

namespace {

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kGreen = RGB(0, 160, 0);

TBitmap Filled(int w, int h, TColor c) {
  TBitmap bmp(w, h);
  bmp.Fill(c);
  return bmp;
}

using TextPlacementTest = GraphWindowTest;

// Selects a font size of font 0 in which one of a few texts has an odd
// width and height (a width of 7 when there is one), and returns the text.
std::string SelectOddText(GraphTestWin& w, TDC& dc) {
  std::string found;
  for (int height = 8; height <= 40; ++height)
    for (const char* t : {"0", "1", "-1.0", "ab", "W", "x1", "10", "abc", "2.5", "Mw", "iii"}) {
      LOGFONT lf = w.FontTable.Fonts[0];
      lf.lfHeight = -height;
      dc.SelectObject(TFont(lf));
      const TSize e = dc.GetTextExtent(t);
      if (e.cx % 2 == 0 || e.cy % 2 == 0) continue;
      if (e.cx == 7) return t;
      if (found.empty()) found = std::to_string(height) + " " + t;
    }
  if (found.empty()) return found;
  LOGFONT lf = w.FontTable.Fonts[0];
  lf.lfHeight = -std::stoi(found);
  dc.SelectObject(TFont(lf));
  return found.substr(found.find(' ') + 1);
}

TEST_F(TextPlacementTest, RectanglesAroundThePointTruncateTowardZero) {
  GraphTestWin& w = Make(101, 101);  // 10 pixels a unit, (0, 0) at (50, 50)
  TBitmap bmp(10, 10);
  TMemoryDC dc(bmp);
  const std::string text = SelectOddText(w, dc);
  ASSERT_FALSE(text.empty()) << "no text of odd size in the font";
  const TSize e = dc.GetTextExtent(text.c_str());
  struct Case {
    int h, v;
    int dx, dy;  // of the top-left corner from the point
  };
  const Case cases[] = {
      {-1, -1, -e.cx, 0},  {0, -1, -(e.cx - 1) / 2, 0}, {1, -1, 0, 0},          {0, 0, -(e.cx - 1) / 2, -(e.cy - 1) / 2},
      {1, 1, 0, -e.cy},    {-1, 1, -e.cx, -e.cy},       {1, 0, 0, -(e.cy - 1) / 2},
  };
  for (const Case& c : cases) {
    char buf[16];
    std::strcpy(buf, text.c_str());
    LdVec2 p{1, -2};  // the pixel (60, 70)
    TRect r;
    EXPECT_TRUE(w.TextRectAt(dc, buf, sizeof buf, &p, c.h, c.v, &r));
    EXPECT_EQ(r.left, 60 + c.dx) << c.h << " " << c.v;
    EXPECT_EQ(r.top, 70 + c.dy) << c.h << " " << c.v;
    EXPECT_EQ(r.Width(), e.cx);
    EXPECT_EQ(r.Height(), e.cy);
    EXPECT_EQ(p.x, w.ScreenToWorldX(r.left));
    EXPECT_EQ(p.y, w.ScreenToWorldY(r.top));
  }
  // Centring an odd width moves the left edge by one pixel less than half
  // of it: -3 for 7.
  if (e.cx == 7) {
    char buf[16];
    std::strcpy(buf, text.c_str());
    LdVec2 p{1, -2};
    TRect r;
    w.TextRectAt(dc, buf, sizeof buf, &p, 0, -1, &r);
    EXPECT_EQ(r.left, 57);
  }
}

TEST_F(TextPlacementTest, InsideOnlyWhenClearOfTheRightAndBottomEdges) {
  GraphTestWin& w = Make(101, 101);
  TBitmap bmp(10, 10);
  TMemoryDC dc(bmp);
  struct Case {
    int offsetX, offsetY;
    int px, py;  // pixel of the point, offset included
    int h, v;
    bool inside;
  };
  const Case cases[] = {
      {0, 0, 101, 50, -1, 0, false},   // ends exactly at the right edge
      {0, 0, 100, 50, -1, 0, true},
      {0, 0, 50, 101, 0, 1, false},    // ends exactly at the bottom edge
      {0, 0, 50, 100, 0, 1, true},
      {0, 0, 0, 50, 1, 0, true},       // starts on the left edge
      {0, 0, 50, 0, 0, -1, true},
      {0, 0, 3, 50, -1, 0, false},     // starts left of the area
      {20, 30, 20, 80, 1, 0, true},    // the same edges with a drawing offset
      {20, 30, 19, 80, 1, 0, false},
      {20, 30, 121, 80, -1, 0, false},
      {20, 30, 120, 80, -1, 0, true},
      {20, 30, 60, 131, 0, 1, false},
      {20, 30, 60, 30, 0, -1, true},
  };
  for (const Case& c : cases) {
    w.DrawOffsetX = static_cast<int16_t>(c.offsetX);
    w.DrawOffsetY = static_cast<int16_t>(c.offsetY);
    char buf[8] = "1.0";
    LdVec2 p{w.ScreenToWorldX(c.px), w.ScreenToWorldY(c.py)};
    TRect r;
    EXPECT_EQ(w.TextRectAt(dc, buf, sizeof buf, &p, c.h, c.v, &r), c.inside)
        << c.offsetX << " " << c.px << ", " << c.py << ": " << r.left << " " << r.top << " " << r.right << " "
        << r.bottom;
  }
  w.DrawOffsetX = w.DrawOffsetY = 0;
}

// "-1.0" placed with the en dash: measured and drawn with it where the
// buffer has room, as "-1.0" in a buffer of exactly its five bytes.
TEST_F(TextPlacementTest, TheMinusSignGrowsOnlyInsideTheBuffer) {
  GraphTestWin& w = Make(101, 101);
  w.MinusReplace = 1;
  w.MinusChar = 150;
  const char* dashed = "\xE2\x80\x93" "1.0";
  struct Case {
    size_t cap;
    const char* shown;
  };
  for (const Case& c : {Case{16, dashed}, Case{7, dashed}, Case{5, "-1.0"}, Case{6, "-1.0"}}) {
    TBitmap bmp = Filled(101, 101, kWhite), expected = Filled(101, 101, kWhite);
    TMemoryDC dc(bmp), direct(expected);
    std::unique_ptr<char[]> buf(new char[c.cap]);  // nothing past it may be written
    std::memcpy(buf.get(), "-1.0", 5);
    LdVec2 p{0, 0};
    TRect r;
    ASSERT_TRUE(w.TextRectAt(dc, buf.get(), c.cap, &p, 1, -1, &r));
    EXPECT_STREQ(buf.get(), c.shown) << c.cap;
    EXPECT_EQ(r.Width(), dc.GetTextExtent(c.shown).cx) << c.cap;
    w.DrawTextAtPixel(dc, buf.get(), {r.left, r.top}, 0, 0, nullptr);
    direct.SetBkMode(TRANSPARENT);
    direct.TextOut(50, 50, c.shown);
    EXPECT_TRUE(bmp == expected) << c.cap;
  }
  TBitmap bmp(4, 4);
  TMemoryDC dc(bmp);
  ASSERT_NE(dc.GetTextExtent(dashed).cx, dc.GetTextExtent("-1.0").cx);  // else the widths prove nothing
  // Without the choice the hyphen stays.
  w.MinusReplace = 0;
  char buf[16] = "-1.0";
  LdVec2 p{0, 0};
  TRect r;
  w.TextRectAt(dc, buf, sizeof buf, &p, 1, -1, &r);
  EXPECT_STREQ(buf, "-1.0");
}

TEST_F(TextPlacementTest, BackgroundsOfTextsAtPixels) {
  GraphTestWin& w = Make(101, 101);
  const TColor red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  struct Case {
    bool recording;
    uint8_t emfBackground;
    bool given;
    TColor box;  // the text box's pixels away from the glyphs
  };
  const Case cases[] = {
      {false, 0, true, red},    {false, 0, false, kGreen}, {true, 0, false, blue},  // the DC's own colour
      {true, 0, true, blue},    {true, 1, false, kGreen},  {true, 1, true, red},
  };
  for (const Case& c : cases) {
    TBitmap bmp = Filled(101, 101, kGreen);
    TMemoryDC dc(bmp);
    dc.SetBkColor(blue);
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);  // the text's own placement wins
    const TColor given = red;
    w.EmfRecording = c.recording;
    w.EmfBackground = c.emfBackground;
    w.DrawTextAtPixel(dc, "--", {40, 40}, 0, 0, c.given ? &given : nullptr);
    w.EmfRecording = false;
    w.EmfBackground = 0;
    const TSize e = dc.GetTextExtent("--");
    // The rows above and below the dashes hold no ink.
    EXPECT_EQ(bmp.GetPixel(40, 40), c.box) << c.recording << " " << int(c.emfBackground) << " " << c.given;
    EXPECT_EQ(bmp.GetPixel(40 + e.cx - 1, 40 + e.cy - 1), c.box);
    EXPECT_EQ(bmp.GetPixel(39, 40), kGreen);
    EXPECT_EQ(bmp.GetPixel(40 + e.cx, 40 + e.cy - 1), kGreen);
    EXPECT_EQ(bmp.GetPixel(40, 40 + e.cy), kGreen);
    bool ink = false;
    for (int x = 40; x < 40 + e.cx; ++x) ink = ink || bmp.GetPixel(x, 40 + e.cy / 2) == RGB(0, 0, 0);
    EXPECT_TRUE(ink) << "the dashes in the text colour";
  }
}

TEST_F(TextPlacementTest, LabelTextsReachTheDeviceOnlyWithoutAnExport) {
  GraphTestWin& w = Make(101, 101);
  for (int mode = 0; mode < 4; ++mode) {
    w.SvgMode = mode == 1;
    w.EpsMode = mode == 2;
    w.TeXMode = mode == 3;
    TBitmap bmp = Filled(101, 101, kWhite);
    TMemoryDC dc(bmp);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);  // the caller's alignment: the text ends at x
    w.DrawLabelText(dc, 60, 20, "Wx", RGB(255, 0, 0), 1, 1, -1, nullptr, false);
    w.SvgMode = w.EpsMode = w.TeXMode = 0;
    const TSize e = dc.GetTextExtent("Wx");
    bool left = false, right = false;
    for (int y = 20; y < 20 + e.cy; ++y)
      for (int x = 0; x < 101; ++x)
        if (bmp.GetPixel(x, y) != kWhite) (x < 60 ? left : right) = true;
    EXPECT_EQ(left, mode == 0) << mode;
    EXPECT_FALSE(right) << mode;
  }
}

TEST(TeXPlacement, FromWhereThePointLiesOnTheBox) {
  struct Case {
    int h, v;
    const char* text;
  } cases[] = {{1, -1, "[lt]"}, {-1, -1, "[rt]"}, {0, 0, "[]"}, {0, 1, "[b]"}, {-1, 1, "[rb]"}, {1, 0, "[l]"}};
  for (const Case& c : cases) {
    char out[8] = "xxxxxxx";
    TDvkWing::TeXPlacement(c.h, c.v, out);
    EXPECT_STREQ(out, c.text) << c.h << " " << c.v;
  }
}

TEST_F(TextPlacementTest, LabelFramesApplyOnlyOnceSetAndWhileTheOtherViewBoxIs) {
  GraphTestWin& w = Make(101, 101);
  struct Case {
    TRect r;
    bool whole, corner;
  };
  const Case cases[] = {
      {{10, 10, 100, 80}, true, true},   // the frame itself
      {{20, 20, 30, 30}, true, true},
      {{20, 20, 101, 30}, false, true},  // past the right side
      {{9, 20, 30, 30}, false, false},
      {{20, 20, 30, 81}, false, true},
      {{20, 9, 30, 30}, false, false},
      {{100, 80, 120, 90}, false, true},  // only the corner inside
  };
  for (const Case& c : cases) {
    w.UseAltViewBox = 1;
    w.LabelFrameRect.reset();  // no frame yet: every label passes
    EXPECT_TRUE(w.DrawLabelBox(c.r));
    EXPECT_TRUE(w.LabelBoxInFrame(c.r));
    w.LabelFrameRect = TRect{10, 10, 100, 80};
    EXPECT_EQ(w.DrawLabelBox(c.r), c.whole) << c.r.left << " " << c.r.top << " " << c.r.right << " " << c.r.bottom;
    EXPECT_EQ(w.LabelBoxInFrame(c.r), c.corner) << c.r.left << " " << c.r.top;
    w.UseAltViewBox = 0;
    EXPECT_TRUE(w.DrawLabelBox(c.r));
    EXPECT_TRUE(w.LabelBoxInFrame(c.r));
  }
}

}  // namespace
