// The numbers at the ticks, the origin label and the new-settings step as
// the picture of a plot window shows them, on the screen and on paper.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "interp/ui/tests/label_test_window.h"
#include "platform/printer.h"
#include "platform/testing/pdf_pages.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

class TickLabelsTest : public LabelWindowTest {
 protected:
  std::string Whole(int k) { return std::to_string(k); }
  // Where the number text of the x tick at x stands: centred on its column,
  // its top gap pixels below the tick's lower end (5 pixels under the axis).
  TPoint XNumberAt(long double x, const std::string& text, int gap = 3) {
    return {win.WorldToScreenX(x) - Extent(1, text.c_str()).cx / 2, win.WorldToScreenY(0) + 5 + gap};
  }
  // A y number: its right edge 3 pixels left of the tick's left end,
  // vertically centred on the tick's row.
  TPoint YNumberAt(long double y, const std::string& text) {
    const TSize e = Extent(1, text.c_str());
    return {win.WorldToScreenX(0) - 5 - 3 - e.cx, win.WorldToScreenY(y) - e.cy / 2};
  }
  bool ShowsX(const TBitmap& pic, long double x, const std::string& text) {
    const TPoint at = XNumberAt(x, text);
    return Shows(pic, 1, text.c_str(), at.x, at.y);
  }
  bool ShowsY(const TBitmap& pic, long double y, const std::string& text) {
    const TPoint at = YNumberAt(y, text);
    return Shows(pic, 1, text.c_str(), at.x, at.y);
  }
  // Ink where the x number of tick k would stand, leaving out the column of
  // the y axis.
  int InkAtX(const TBitmap& pic, int k) {
    const std::string text = Whole(k);
    const TPoint at = XNumberAt(k, text);
    const TSize e = Extent(1, text.c_str());
    const int axis = win.WorldToScreenX(0);
    return Ink(pic, {at.x, at.y, std::min(at.x + e.cx, axis), at.y + e.cy}) +
           Ink(pic, {std::max(at.x, axis + 1), at.y, at.x + e.cx, at.y + e.cy});
  }
};

// ---- along the axes -----------------------------------------------------------------------------

TEST_F(TickLabelsTest, DefaultViewNumbersEveryTickThatFitsExceptTheOrigin) {
  Make();
  const TBitmap pic = Picture();
  for (int k = -5; k <= 5; ++k) {
    const bool expected = k != 0 && std::abs(k) <= 4;
    EXPECT_EQ(ShowsX(pic, k, Whole(k)), expected) << "x " << k;
    if (!expected) EXPECT_EQ(InkAtX(pic, k), 0) << "x " << k;
  }
  // ±4 on y cross the top and bottom edges (the view reaches 4.002).
  for (int k = -4; k <= 4; ++k) EXPECT_EQ(ShowsY(pic, k, Whole(k)), k != 0 && std::abs(k) <= 3) << "y " << k;
  // Nothing of them on the top and bottom rows, beside the y axis.
  const TRect edges[] = {{0, 0, 240, 2}, {260, 0, 501, 2}, {0, 399, 240, 401}, {260, 399, 501, 401}};
  for (const TRect& r : edges)
    EXPECT_EQ(Ink(pic, r), 0) << r.left << "," << r.top;
}

TEST_F(TickLabelsTest, NumbersFollowTheAxisChoiceAndTheirFrequency) {
  struct Case {
    int16_t axisChoice;
    int16_t every;
    std::set<int> xNumbers;  // of -4 .. 4
  };
  const Case cases[] = {
      {3, 1, {-4, -3, -2, -1, 1, 2, 3, 4}},
      {1, 1, {-4, -3, -2, -1, 0, 1, 2, 3, 4}},  // no y axis crosses at 0
      {3, 2, {-4, -2, 2, 4}},                   // even indices, counted from 0
      {1, 3, {-3, 0, 3}},
      {3, 0, {-4, -3, -2, -1, 1, 2, 3, 4}},  // a damaged frequency counts as 1
      {2, 1, {}},                            // no x axis, no x numbers along it
  };
  Make();
  for (const Case& c : cases) {
    win.AxisChoice = c.axisChoice;
    win.XLabelEvery = c.every;
    const TBitmap pic = Picture();
    for (int k = -4; k <= 4; ++k)
      EXPECT_EQ(ShowsX(pic, k, Whole(k)), c.xNumbers.count(k) == 1) << c.axisChoice << "/" << c.every << ": " << k;
  }
}

TEST_F(TickLabelsTest, NegativeNumbersShowTheUsersMinusSign) {
  Make();
  win.MinusReplace = 1;
  win.MinusChar = 150;
  const TBitmap pic = Picture();
  const std::string dash = "\xE2\x80\x93" "2";
  EXPECT_TRUE(ShowsX(pic, -2, dash));
  EXPECT_TRUE(ShowsY(pic, -3, "\xE2\x80\x93" "3"));
  // The same place with the hyphen is another picture.
  const TPoint at = XNumberAt(-2, dash);
  EXPECT_FALSE(Shows(pic, 1, "-2", at.x, at.y));
  EXPECT_TRUE(ShowsX(pic, 2, "2"));
}

TEST_F(TickLabelsTest, TheGapBelowTheTicksIsInOutputPixels) {
  struct Case {
    long double gap;
    uint16_t emfScale;
    int rows;
  };
  const Case cases[] = {{3, 1, 3}, {10, 1, 10}, {3, 3, 9}};
  Make();
  for (const Case& c : cases) {
    win.TickLabelGap.x = c.gap;
    TBitmap bmp(501, 401);
    bmp.Fill(LabelTestWin::kPaper);
    TMemoryDC dc(bmp);
    dc.SelectObject(win.MakeFont(1));
    win.EmfRecording = c.emfScale > 1;
    win.EmfScale = c.emfScale;
    const ColorRef bg = LabelTestWin::kPaper;
    win.DrawXTickLabel(dc, 2, -win.TickHalfLength.y, false, true, LabelTestWin::kAxes, 1, &bg);
    win.EmfRecording = false;
    win.EmfScale = 1;
    const TPoint at = XNumberAt(2, "2", c.rows);
    EXPECT_TRUE(Shows(bmp, 1, "2", at.x, at.y)) << c.gap << " x" << c.emfScale;
    EXPECT_EQ(win.LastLabelRect.top, at.y);
    EXPECT_EQ(win.LastLabelRect.left, at.x);
  }
}

// ---- along the frame ------------------------------------------------------------------------------

TEST_F(TickLabelsTest, FrameNumbersStandInsideTheEdgesAndTheCornerYNumberYields) {
  Make();
  // Left edge -5.4, so the first x number (-5) fits; bottom -4.3, so the
  // lowest y number (-4) stands next to it.
  win.SetViewExtents(-0.4L, 0, 5.0L, 4.3L, true);
  win.UpdateView();
  struct Case {
    int16_t options;
    bool lowestY;
  };
  for (const Case& c : {Case{7, false}, Case{6, true}, Case{3, false}}) {
    win.NumberOptions = c.options;
    const TBitmap pic = Picture();
    const TSize ey = Extent(1, "-4");
    const TSize ey3 = Extent(1, "-3");
    const int left = win.WorldToScreenX(win.ViewBox.xmin + 3 * win.UnitsPerPixel.x);
    const bool frame = c.options & 4;
    EXPECT_EQ(Shows(pic, 1, "-4", left, win.WorldToScreenY(-4) - ey.cy / 2), frame && c.lowestY) << c.options;
    EXPECT_EQ(Shows(pic, 1, "-3", left, win.WorldToScreenY(-3) - ey3.cy / 2), frame) << c.options;
    // x numbers stand above the bottom edge, the first one included.
    const TSize ex = Extent(1, "-5");
    const int bottom = win.WorldToScreenY(win.ViewBox.ymin + 3 * win.UnitsPerPixel.y);
    EXPECT_EQ(Shows(pic, 1, "-5", win.WorldToScreenX(-5) - ex.cx / 2, bottom - ex.cy), (c.options & 5) == 5)
        << c.options;
  }
}

TEST_F(TickLabelsTest, WithTheAlternativeBoxFrameNumbersStandOutsideIt) {
  Make();
  win.UseAltViewBox = 1;
  win.AltViewBox = {-4, 4, -3, 3};
  win.NumberOptions = 7;
  const TBitmap pic = Picture();
  const TSize e = Extent(1, "2");
  EXPECT_TRUE(Shows(pic, 1, "2", win.WorldToScreenX(2) - e.cx / 2, win.WorldToScreenY(-3) + 3));
  EXPECT_TRUE(Shows(pic, 1, "2", win.WorldToScreenX(-4) - 3 - e.cx, win.WorldToScreenY(2) - e.cy / 2));
}

// ---- fractions of pi --------------------------------------------------------------------------------

TEST_F(TickLabelsTest, StackedFractionsHaveAOnePixelBarAndWholeMultiplesNone) {
  Make();
  win.XPiLabels = 1;
  win.TickSpacing.x = kPi / 4;
  const TBitmap pic = Picture();
  const int top = win.WorldToScreenY(0) + 8;
  const int h = Extent(1, "p").cy;

  // pi/4: "p" over "4", the bar as wide as the wider text on the row
  // where the denominator starts.
  const TSize en = Extent(1, "p"), ed = Extent(1, "4");
  const int col = win.WorldToScreenX(kPi / 4);
  const int wide = std::max(en.cx, ed.cx);
  const int barLeft = col - wide / 2;
  EXPECT_TRUE(Shows(pic, 1, "p", col - en.cx / 2, top));
  int barRow = -1;
  for (int y = top; y < top + 2 * h; ++y)
    if (Count(pic, {barLeft, y, barLeft + wide, y + 1}, LabelTestWin::kAxes) == wide) {
      EXPECT_EQ(barRow, -1) << "a second bar row " << y;
      barRow = y;
    }
  EXPECT_EQ(barRow, top + h);

  // pi: one text centred where the bar would be, with no bar.
  const int colPi = win.WorldToScreenX(kPi);
  EXPECT_TRUE(Shows(pic, 1, "p", colPi - en.cx / 2, top + h / 2));
  for (int y = top; y < top + 2 * h; ++y)
    EXPECT_LT(Count(pic, {colPi - wide / 2, y, colPi - wide / 2 + wide, y + 1}, LabelTestWin::kAxes), wide) << y;

  // With only the x axis, 0 is numbered as a multiple of pi.
  win.AxisChoice = 1;
  const TBitmap only = Picture();
  const TSize e0 = Extent(1, "0p");
  EXPECT_TRUE(Shows(only, 1, "0p", win.WorldToScreenX(0) - e0.cx / 2, top + h / 2));
}

TEST_F(TickLabelsTest, StackedYFractionsCentreTheNarrowerTextOnTheBar) {
  Make();
  win.YPiLabels = 1;
  win.TickSpacing.y = kPi / 4;
  const TBitmap pic = Picture();
  const TSize en = Extent(1, "p"), ed = Extent(1, "2");
  const int right = win.WorldToScreenX(0) - 8;
  const int row = win.WorldToScreenY(kPi / 2);
  const int wide = std::max(en.cx, ed.cx);
  // Numerator above the tick's row, denominator below, the bar between.
  EXPECT_EQ(Count(pic, {right - wide, row, right, row + 1}, LabelTestWin::kAxes), wide);
  const int d = (en.cx - ed.cx) / 2;
  const int numLeft = right - en.cx + (d < 0 ? -d : 0);
  EXPECT_TRUE(Shows(pic, 1, "p", numLeft, row - en.cy));
  // -5pi/4 lies 3.9 below the axis: its numerator fits above the tick's row,
  // its denominator would cross the bottom edge, so neither is drawn.
  const int low = win.WorldToScreenY(-5 * kPi / 4);
  ASSERT_GT(low + en.cy, 400);
  EXPECT_EQ(Ink(pic, {0, low - en.cy, right, 401}), 0);
  EXPECT_GT(Ink(pic, {0, win.WorldToScreenY(-kPi) - en.cy, right, win.WorldToScreenY(-kPi) + en.cy}), 0);
}

// ---- opacity, the origin label and colours ---------------------------------------------------------

TEST_F(TickLabelsTest, ItemsShowThroughTransparentNumbersButNotThroughTheOriginLabel) {
  Make();
  win.OriginLabelShown = 1;
  const TSize e2 = Extent(1, "2"), eo = Extent(1, "O");
  const TPoint n2 = XNumberAt(2, "2");
  const int row0 = win.WorldToScreenY(0), col0 = win.WorldToScreenX(0);
  // The origin label stands left of and below the tick ends at the origin.
  const TRect o{col0 - 5 - eo.cx, row0 + 5, col0 - 5, row0 + 5 + eo.cy};
  const TRect r2{n2.x, n2.y, n2.x + e2.cx, n2.y + e2.cy};
  win.Marks = {LdVec2{win.ScreenToWorldX(n2.x + e2.cx / 2), win.ScreenToWorldY(n2.y + e2.cy / 2)}};
  win.Marks.push_back({win.ScreenToWorldX((o.left + o.right) / 2), win.ScreenToWorldY((o.top + o.bottom) / 2)});
  const TColor mark = win.PaletteColor(ViewTestWin::kMarkColor);
  win.InvalidateLayers(1);
  struct Case {
    uint8_t opaque;
    bool markInNumber;
  };
  for (const Case& c : {Case{1, false}, Case{0, true}}) {
    win.OpaqueAxisText = c.opaque;
    const TBitmap pic = Picture();
    EXPECT_EQ(Count(pic, r2, mark) > 0, c.markInNumber) << int(c.opaque);
    EXPECT_EQ(Count(pic, o, mark), 0) << int(c.opaque);
    EXPECT_TRUE(Shows(pic, 1, "O", o.left, o.top));
    EXPECT_GT(Count(pic, r2, LabelTestWin::kAxes), 0);
  }
  // On the frame there is no origin label.
  win.NumberOptions = 7;
  EXPECT_FALSE(Shows(Picture(), 1, "O", o.left, o.top));
}

TEST_F(TickLabelsTest, MonochromePrintedNumbersAreBlack) {
  const std::string folder = std::string(std::getenv("KURVATA_TEST_HOME")) + "/tick-labels-print/";
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  Make();
  win.ColourIndexTable[3] = 4;  // red
  win.AxisNamesShown = 0;
  win.PrintLayout.PrintLeft = 1;
  win.PrintLayout.PrintTop = 1;
  win.PrintLayout.ColourPrinter = 1;
  struct Case {
    bool monochrome;
    bool red;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    const std::string output = folder + (c.monochrome ? "mono.pdf" : "colour.pdf");
    testhooks::ResetPrinterSettings();
    testhooks::SetPrintDialogHook([&](testhooks::PrintDialogAnswer& a) {
      a.printer.clear();
      a.outputFile = output;
      a.resolution = 150;
      return true;
    });
    win.Monochrome = c.monochrome;
    ASSERT_TRUE(testhooks::SendCommand(&win, 303));
    testhooks::SetPrintDialogHook(nullptr);
    testhooks::ResetPrinterSettings();
    pdftest::Page page = pdftest::Render(output, 1, 150);
    ASSERT_TRUE(page.Ok());
    const TRect red = page.Box([](TColor p) { return GetRValue(p) > 180 && GetGValue(p) < 90 && GetBValue(p) < 90; });
    const TRect dark = page.Box([](TColor p) { return GetRValue(p) < 90 && GetGValue(p) < 90 && GetBValue(p) < 90; });
    EXPECT_EQ(red.right > red.left, c.red) << c.monochrome;
    EXPECT_EQ(dark.right > dark.left, !c.red) << c.monochrome;
  }
}

// ---- new settings ---------------------------------------------------------------------------------

class MarginWin : public LabelTestWin {
 public:
  void FitLabelMargins() override {
    ++Fits;
    SetViewExtents(0, 0, 10, 10, true);
    UpdateView();
  }
  int Fits = 0;
};

TEST(TickLabelsApplyTest, NewSettingsRedrawTheAxesLayerAfterTheMargins) {
  testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
  MarginWin w;
  ASSERT_TRUE(w.Create());
  w.Show(SW_SHOW);
  testhooks::SetClientSize(&w, 501, 401);
  testhooks::ProcessMessages();
  testhooks::PaintToBitmap(&w);
  const int redraws = w.ItemRedraws;
  w.Modified = 0;
  w.TickSizePx = 20;
  w.ApplyAxisSettings();
  EXPECT_EQ(w.Fits, 1);
  EXPECT_EQ(w.Modified, 1);
  EXPECT_EQ(w.AxisRedrawPending, 1);
  // The tick lengths follow the view the margins left.
  EXPECT_EQ(w.TickHalfLength.x, 10 * w.UnitsPerPixel.x);
  EXPECT_EQ(w.HalfExtents.x, 10);
  testhooks::PaintToBitmap(&w);
  EXPECT_EQ(w.ItemRedraws, redraws + 1);
  w.Destroy();
  testhooks::SetMessageBoxHook(nullptr);
  testhooks::ProcessMessages();
}

}  // namespace
