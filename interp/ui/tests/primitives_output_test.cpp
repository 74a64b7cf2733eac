// Markers and placed texts of the graph layer as the screen and a printed
// page show them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "interp/ui/tests/view_test_window.h"
#include "platform/printer.h"
#include "platform/testing/pdf_pages.h"

namespace {

// Checks one marker and one text along two routes: the window painted into a bitmap, and the
// window printed to a PDF that is rendered back to pixels. PrimitivesWin sends both routes through
// the same Draw, which also leaves the label's anchor, rectangle, inside flag and final text in
// members. The screen test paints first and only then compares the pixels with those members,
// since Draw is what fills them.
constexpr TColor kMarker = RGB(0, 0, 0);

// Draws a filled square marker of half-size 2 at (1, 1) and the label
// "-1.0" with its top-left corner at (-2, 2), on the screen and on paper.
class PrimitivesWin : public ViewTestWin {
 public:
  void Paint(TDC& dc, bool erase, TRect& rect) override {
    ViewTestWin::Paint(dc, erase, rect);
    Draw(dc);
  }
  // Calls Draw alone, without the base class, so the marker is the only dark ink Draw puts on the
  // page; the label is red.
  bool RenderToPrinter(TDC& dc) override {
    Draw(dc);
    return true;
  }
  void Draw(TDC& dc) {
    dc.SelectObject(TPen(kMarker));
    dc.SelectObject(TBrush(kMarker));
    DrawMarkerAtWorld(dc, {1, 1}, 0, 2);
    dc.SelectObject(MakeFont(0));
    dc.SetTextColor(RGB(255, 0, 0));
    char text[16] = "-1.0";  // a work copy with room for the sign
    LabelAt = {-2, 2};
    // The replaced sign takes three bytes in UTF-8, so "-1.0" grows from 5 to 7 bytes with its
    // terminator, within the 16 passed as the limit. The text is drawn at the corner of the
    // returned rectangle, not at the anchor.
    LabelInside = TextRectAt(dc, text, sizeof text, &LabelAt, 1, -1, &LabelRect);
    if (LabelInside) DrawTextAtPixel(dc, text, {LabelRect.left, LabelRect.top}, RGB(255, 0, 0), 0, nullptr);
    std::strcpy(LabelText, text);
  }
  LdVec2 LabelAt;
  TRect LabelRect;
  bool LabelInside = false;
  char LabelText[16] = "";
};

class PrimitivesOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    ASSERT_TRUE(win.Create());
    win.Show(SW_SHOW);
    testhooks::SetClientSize(&win, 501, 401);
    testhooks::ProcessMessages();
    ASSERT_EQ(win.ClientWidth, 501);
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp failed, so the window may not exist here.
    if (win.GetHandle()) win.Destroy();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  PrimitivesWin win;
};

TEST_F(PrimitivesOutputTest, TheScreenShowsTheMarkerAndTheLabelWithTheUsersMinusSign) {
  win.MinusReplace = 1;
  win.MinusChar = 150;
  win.Invalidate(false);
  TBitmap picture = testhooks::PaintToBitmap(&win);
  TPoint at;
  ASSERT_TRUE(win.WorldToScreen({1, 1}, &at));
  for (int d = -2; d <= 2; ++d) {
    EXPECT_EQ(picture.GetPixel(at.x + d, at.y), kMarker) << d;
    EXPECT_EQ(picture.GetPixel(at.x, at.y + d), kMarker) << d;
  }
  EXPECT_NE(picture.GetPixel(at.x + 3, at.y), kMarker);
  EXPECT_NE(picture.GetPixel(at.x, at.y - 3), kMarker);

  ASSERT_TRUE(win.LabelInside);
  EXPECT_STREQ(win.LabelText, "\xE2\x80\x93" "1.0");
  EXPECT_EQ(win.LabelRect.left, 150);  // -2 is 3/10 across, 2 above the centre
  EXPECT_EQ(win.LabelRect.top, win.WorldToScreenY(2));
  EXPECT_EQ(win.LabelAt.x, -2);
  int red = 0, redOutside = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.GetPixel(x, y);
      // Only strong red counts; paler blended pixels at the edges of the glyphs are skipped.
      if (GetRValue(c) < 200 || GetGValue(c) > 100 || GetBValue(c) > 100) continue;
      const TRect& r = win.LabelRect;
      (x >= r.left && x < r.right && y >= r.top && y < r.bottom ? red : redOutside) += 1;
    }
  EXPECT_GT(red, 0);
  EXPECT_EQ(redOutside, 0);
}

TEST_F(PrimitivesOutputTest, APrintedMarkerGrowsWithThePrintedPicture) {
  const std::string output = pdftest::PrintFolder("primitives-print") + "marker.pdf";
  win.PrintLayout.PrintLeft = 1;
  win.PrintLayout.PrintTop = 1;
  win.PrintLayout.ColourPrinter = 0;
  ASSERT_TRUE(pdftest::PrintToPdf(output, 300, [this] { return testhooks::SendCommand(&win, 303); }));
  EXPECT_EQ(win.PrintScale, 900.0L / 501);

  // Three inches at 300 dots: s = 2 x 900 / 501 = 3.59 draws as 4, a
  // square of 9 device pixels, at (1, 1) 6/10 across the picture.
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect ink = page.Box([](TColor c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; });
  EXPECT_NEAR(ink.Width(), 9, 1);
  EXPECT_NEAR(ink.Height(), 9, 1);
  // The right edge is exclusive, hence the minus 1: ink from 835 to 844 has its middle column at
  // 839, which is the 300-dot margin plus 6/10 of 899.
  EXPECT_NEAR((ink.left + ink.right - 1) / 2, 300 + 539, 2);
}

}  // namespace
