// Arrowhead barbs in screen proportions, and heads drawn on bitmaps.
#include "graph/tests/graph_window_fixture.h"
#include "platform/dc.h"

namespace {

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kPenInk = RGB(0, 0, 255);
constexpr TColor kBrushInk = RGB(255, 0, 0);

using ArrowheadTest = GraphWindowTest;

TEST_F(ArrowheadTest, BarbsBehindTheTipAndToEitherSide) {
  GraphTestWin& w = Make(201, 201);
  ASSERT_EQ(w.AspectFactor, 1.0L);
  struct Case {
    LdVec2 direction;
    long double length;
    LdVec2 a, b;
  };
  for (Case c : {Case{{1, 0}, 1, {-1, 0.45L}, {-1, -0.45L}}, Case{{0, 1}, 1, {-0.45L, -1}, {0.45L, -1}},
                 Case{{-3, 0}, 2, {2, -0.9L}, {2, 0.9L}}, Case{{1, 0}, 0, {0, 0}, {0, 0}}}) {
    LdVec2 a, b;
    ASSERT_TRUE(w.ArrowheadVectors(c.direction, c.length, &a, &b));
    EXPECT_NEAR(a.x, c.a.x, 1e-15) << c.direction.x << "," << c.direction.y;
    EXPECT_NEAR(a.y, c.a.y, 1e-15);
    EXPECT_NEAR(b.x, c.b.x, 1e-15);
    EXPECT_NEAR(b.y, c.b.y, 1e-15);
  }
}

TEST_F(ArrowheadTest, TooShortADirectionLeavesTheBarbs) {
  GraphTestWin& w = Make(201, 201);
  for (long double aspect : {1.0L, 2.0L}) {
    w.AspectFactor = aspect;
    for (LdVec2 d : {LdVec2{0, 0}, LdVec2{1e-16L, 0}, LdVec2{0, 1e-17L}}) {
      LdVec2 a{7, 8}, b{9, 10};
      EXPECT_FALSE(w.ArrowheadVectors(d, 1, &a, &b)) << static_cast<double>(aspect);
      EXPECT_EQ(a.x, 7);
      EXPECT_EQ(a.y, 8);
      EXPECT_EQ(b.x, 9);
      EXPECT_EQ(b.y, 10);
    }
  }
}

// Bounds of the pixels that are not white.
struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};
Ink InkOf(const TBitmap& bmp) {
  Ink ink;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.GetPixel(x, y) != kWhite) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// The head at tip along direction, drawn on white with a blue pen and a red
// brush selected.
TBitmap DrawHead(TDvkWing& w, LdVec2 tip, LdVec2 direction, long double length, bool filled) {
  TBitmap bmp(w.ClientWidth, w.ClientHeight);
  bmp.Fill(kWhite);
  TMemoryDC dc(bmp);
  dc.SelectObject(TPen(kPenInk));
  dc.SelectObject(TBrush(kBrushInk));
  LdVec2 a, b;
  EXPECT_TRUE(w.ArrowheadVectors(direction, length, &a, &b));
  w.DrawArrowhead(dc, {tip.x + a.x, tip.y + a.y}, tip, {tip.x + b.x, tip.y + b.y}, filled, PenSpec{4, 1, 0});
  dc.RestoreObjects();
  return bmp;
}

TEST_F(ArrowheadTest, HeadsKeepTheirPixelSizeInAnyAspect) {
  GraphTestWin& w = Make(201, 201);
  ASSERT_TRUE(w.SetViewExtents(0, 0, 5, 10, true));  // y units twice the x units on the screen
  ASSERT_EQ(w.AspectFactor, 2.0L);
  ASSERT_EQ(w.UnitsPerPixel.x, 0.05L);
  for (bool filled : {true, false}) {
    // Length 1 is 20 pixels of x; the width 0.9 of it, 18 pixels.
    const Ink alongX = InkOf(DrawHead(w, {0, 0}, {1, 0}, 1, filled));
    const Ink alongY = InkOf(DrawHead(w, {0, 0}, {0, 1}, 1, filled));
    EXPECT_NEAR(alongX.Width(), 20, 1) << filled;
    EXPECT_NEAR(alongX.Height(), 18, 1) << filled;
    EXPECT_EQ(alongY.Width(), alongX.Height()) << filled;
    EXPECT_EQ(alongY.Height(), alongX.Width()) << filled;
    EXPECT_EQ(alongX.right, 100) << filled;  // the tip's pixel ends the head
    EXPECT_EQ(alongY.top, 100) << filled;
  }
}

TEST_F(ArrowheadTest, FilledHeadsTakeTheBrushOutlinesAreTwoStrokes) {
  GraphTestWin& w = Make(201, 201);
  // 20 pixels a unit: the tip at pixel (120, 100), barbs at (80, 82) and (80, 118).
  const TBitmap filled = DrawHead(w, {1, 0}, {1, 0}, 2, true);
  const TBitmap outline = DrawHead(w, {1, 0}, {1, 0}, 2, false);
  struct Case {
    int x, y;
    TColor filled, outline;
  };
  for (Case c : {Case{100, 100, kBrushInk, kWhite},  // inside
                 Case{81, 100, kBrushInk, kWhite},   // by the back edge: no third stroke
                 Case{80, 82, kPenInk, kPenInk},     // a barb
                 Case{120, 100, kPenInk, kPenInk},   // the tip
                 Case{100, 91, kPenInk, kPenInk},    // halfway along the first stroke
                 Case{100, 109, kPenInk, kPenInk},   // and the second
                 Case{121, 100, kWhite, kWhite}}) {  // beyond the tip
    EXPECT_EQ(filled.GetPixel(c.x, c.y), c.filled) << c.x << "," << c.y;
    EXPECT_EQ(outline.GetPixel(c.x, c.y), c.outline) << c.x << "," << c.y;
  }
}

TEST_F(ArrowheadTest, OnlyTheActiveOutputDraws) {
  GraphTestWin& w = Make(201, 201);
  struct Case {
    const char* output;
    uint8_t OutputMode::*flag;
    bool onDevice;
  };
  for (Case c : {Case{"SVG", &OutputMode::SvgMode, false}, Case{"EPS", &OutputMode::EpsMode, false},
                 Case{"PicTeX", &OutputMode::TeXMode, true}}) {
    w.*c.flag = 1;
    for (bool filled : {true, false}) {
      const Ink ink = InkOf(DrawHead(w, {1, 0}, {1, 0}, 2, filled));
      EXPECT_EQ(ink.right >= 0, c.onDevice) << c.output << " " << filled;
    }
    w.*c.flag = 0;
  }
}

}  // namespace
