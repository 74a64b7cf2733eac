// A test window with the plotting defaults whose picture carries the tick
// numbers, the origin label and the axis names above its items, as the
// plot windows' overlay pass draws them, on the screen and on paper; and
// the checks that find a text in a picture.
#pragma once

#include <algorithm>
#include <string>

#include "interp/ui/tests/view_test_window.h"

class LabelTestWin : public ViewTestWin {
 public:
  static constexpr int16_t kAxesIndex = 6;  // blue
  static constexpr TColor kAxes = RGB(0, 0, 255);
  static constexpr TColor kPaper = RGB(255, 255, 255);

  LabelTestWin() {
    ColourIndexTable[0] = 1;
    ColourIndexTable[3] = kAxesIndex;
  }
  void Paint(TDC& dc, bool erase, TRect& rect) override {
    FitTickSpacing();
    ViewTestWin::Paint(dc, erase, rect);
    DrawTickLabels(dc);
  }
  // The graph layer's own number, whatever the base test window makes of
  // the axes' calls.
  void DrawXTickLabel(TDC& dc, long double x, long double y, bool above, bool remember, ColorRef color,
                      int fontIndex, const ColorRef* background) override {
    TDvkWing::DrawXTickLabel(dc, x, y, above, remember, color, fontIndex, background);
  }
  bool RenderToPrinter(TDC& dc) override {
    FitTickSpacing();
    ViewTestWin::RenderToPrinter(dc);
    DrawTickLabels(dc);
    return true;
  }
};

class LabelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
  }
  void TearDown() override {
    if (win.GetHandle()) win.Destroy();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // A shown window of w x h with the standard view and the plotting
  // defaults: both axes, numbers along them, names, whole numbers.
  void Make(int w = 501, int h = 401) {
    ASSERT_TRUE(win.Create());
    win.Show(SW_SHOW);
    testhooks::SetClientSize(&win, w, h);
    testhooks::ProcessMessages();
    ASSERT_EQ(win.ClientWidth, w);
    win.RestoreDefaultView();
    win.Modified = 0;
  }
  TBitmap Picture() {
    win.Invalidate(false);
    return testhooks::PaintToBitmap(&win);
  }
  // The size of text in the window's font entry.
  TSize Extent(int font, const char* text) {
    TMemoryDC dc;
    dc.SelectObject(win.MakeFont(font));
    return dc.GetTextExtent(text);
  }
  // Whether the picture shows exactly text, in the window's font entry and
  // colour on its background, with the top-left corner at (left, top).
  bool Shows(const TBitmap& picture, int font, const char* text, int left, int top,
             TColor color = LabelTestWin::kAxes) {
    const TSize e = Extent(font, text);
    TBitmap ref(e.cx, e.cy);
    ref.Fill(LabelTestWin::kPaper);
    {
      TMemoryDC dc(ref);
      dc.SelectObject(win.MakeFont(font));
      dc.SetTextColor(color);
      dc.SetBkMode(TRANSPARENT);
      dc.TextOut(0, 0, text);
    }
    int ink = 0;
    for (int y = 0; y < e.cy; ++y)
      for (int x = 0; x < e.cx; ++x) {
        const TColor c = ref.GetPixel(x, y);
        if (picture.GetPixel(left + x, top + y) != c) return false;
        ink += c != LabelTestWin::kPaper;
      }
    return ink > 0;
  }
  // Pixels of colour c in the rectangle, cut to the picture.
  static int Count(const TBitmap& picture, TRect r, TColor c) {
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, picture.Height()); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, picture.Width()); ++x) n += picture.GetPixel(x, y) == c;
    return n;
  }
  // Pixels that are not paper.
  static int Ink(const TBitmap& picture, TRect r) {
    const int w = std::min(r.right, picture.Width()) - std::max(r.left, 0);
    const int h = std::min(r.bottom, picture.Height()) - std::max(r.top, 0);
    return w > 0 && h > 0 ? w * h - Count(picture, r, LabelTestWin::kPaper) : 0;
  }

  LabelTestWin win;
};
