// Line widths by device resolution and the pens of the graph layers, drawn
// on bitmaps and read back as pixel runs.
#include <vector>

#include "graph/tests/graph_window_fixture.h"
#include "platform/dc.h"

namespace {

// Pens are made from a palette index or an explicit colour, drawn as one line on a white bitmap,
// and measured there as dash lengths along a row and thickness down a column. The tests set the
// printing and recording fields before making a pen, because its width and colour are settled at
// that moment, and then reset them. The last tests check line widths for a device's resolution and
// the view during device output.
constexpr TColor kWhite = RGB(255, 255, 255);

// A horizontal line from (0, 20) to (200, 20) with the pen, on white.
TBitmap DrawLine(const TPen& pen) {
  TBitmap bmp(220, 40);
  bmp.Fill(kWhite);
  TMemoryDC dc(bmp);
  dc.SelectObject(pen);
  dc.MoveTo(0, 20);
  dc.LineTo(200, 20);
  return bmp;
}

// Lengths of the alternating runs along row y from x = 0, starting with an
// inked one; every inked pixel must have the colour.
std::vector<int> Runs(const TBitmap& bmp, int y, TColor color) {
  // Even entries are ink and odd ones gaps. If the row starts white, the first entry is 0. The
  // white rest at the end is dropped, so a solid line gives the single run 200.
  std::vector<int> runs;
  bool inked = true;
  int length = 0;
  for (int x = 0; x < bmp.Width(); ++x) {
    const TColor c = bmp.GetPixel(x, y);
    const bool here = c != kWhite;
    if (here) {
      EXPECT_EQ(c, color) << "at " << x;
    }
    if (here != inked) {
      runs.push_back(length);
      inked = here;
      length = 0;
    }
    ++length;
  }
  if (inked) runs.push_back(length);
  return runs;
}

// Inked rows of column x.
int Thickness(const TBitmap& bmp, int x) {
  int n = 0;
  for (int y = 0; y < bmp.Height(); ++y) n += bmp.GetPixel(x, y) != kWhite;
  return n;
}

using PenTest = GraphWindowTest;

TEST_F(PenTest, ADashedRecordOnTheScreen) {
  GraphTestWin& w = Make(200, 100);
  const TColor color = w.EffectiveColor(5);
  // A white pen could not be told from the ground.
  ASSERT_NE(color, kWhite);
  TBitmap bmp = DrawLine(w.MakePenOf(5, 1, 2));
  const std::vector<int> runs = Runs(bmp, 20, color);
  ASSERT_GE(runs.size(), 8u);
  // Seven runs are compared, all well before the line's end at 200, where a dash may be cut short.
  for (size_t i = 0; i + 1 < 8; ++i) EXPECT_EQ(runs[i], i % 2 == 0 ? 18 : 6) << "run " << i;
  EXPECT_EQ(Thickness(bmp, 5), 1);
}

TEST_F(PenTest, PrintingAddsTheExtraWidthAndBlackensForAPrinterWithoutColour) {
  GraphTestWin& w = Make(200, 100);
  w.PrinterPenExtra = 2;
  w.PrintLayout.ColourPrinter = 0;
  w.Printing = true;
  // The width is 1 + 2 = 3, and the pen keeps it after Printing is switched off.
  TPen pen = w.MakePenOf(5, 1, 2);
  w.Printing = false;
  EXPECT_EQ(pen.Width(), 3);
  TBitmap bmp = DrawLine(pen);
  EXPECT_EQ(Thickness(bmp, 4), 3);
  const std::vector<int> runs = Runs(bmp, 20, RGB(0, 0, 0));
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[0], 9);  // dashes in pen widths: 3 on, 1 off
  EXPECT_EQ(runs[1], 3);

  // A colour printer keeps the colour, also the background's.
  w.PrintLayout.ColourPrinter = 1;
  w.Printing = true;
  EXPECT_EQ(w.MakePenOf(5, 1, 0).Color(), w.PaletteColor(5));
  // On paper even the background's palette index keeps its own colour, unlike on the screen.
  EXPECT_EQ(w.MakePenOf(w.ColourIndexTable[0], 1, 0).Color(), w.PaletteColor(w.ColourIndexTable[0]));
  w.Printing = false;
  w.PrintLayout.ColourPrinter = 0;
}

TEST_F(PenTest, RecordingAMetafileScalesTheWidth) {
  GraphTestWin& w = Make(200, 100);
  w.EmfRecording = true;
  w.EmfScale = 9;
  TPen pen = w.MakePenOf(5, 1, 2);
  w.PrinterPenExtra = 2;
  w.Printing = true;
  // This gives (1 + 2) * 9 = 27. Scaling first would give 1 * 9 + 2 = 11.
  TPen printed = w.MakePenOf(5, 1, 2);  // the extra first, then the scale
  w.Printing = false;
  w.EmfRecording = false;
  EXPECT_EQ(pen.Width(), 9);
  EXPECT_EQ(printed.Width(), 27);
  TBitmap bmp = DrawLine(pen);
  // Column 13 lies inside the first dash, away from its ends.
  EXPECT_EQ(Thickness(bmp, 13), 9);
}

TEST_F(PenTest, StylesOutsideTheTableDrawSolidAndNoneDrawsNothing) {
  GraphTestWin& w = Make(200, 100);
  const TColor color = w.EffectiveColor(5);
  TBitmap solid = DrawLine(w.MakePenOf(5, 1, 7));
  EXPECT_EQ(Runs(solid, 20, color), (std::vector<int>{200}));  // the last pixel left out
  TBitmap none = DrawLine(w.MakePenOf(5, 1, -1));
  TBitmap blank(220, 40);
  blank.Fill(kWhite);
  EXPECT_TRUE(none == blank);
  struct Style {
    int16_t record;
    int device;
  };
  // The record's numbers are not the device's: 1 is dotted and 2 dashed, the reverse of PS_DASH
  // and PS_DOT. Only -1 means no line, and other values outside 0 to 4 fall back to solid.
  for (Style s : {Style{-1, PS_NULL}, Style{0, PS_SOLID}, Style{1, PS_DOT}, Style{2, PS_DASH}, Style{3, PS_DASHDOT},
                  Style{4, PS_DASHDOTDOT}, Style{5, PS_SOLID}, Style{-2, PS_SOLID}})
    EXPECT_EQ(w.MakePenOf(5, 1, s.record).Style(), s.device) << s.record;
}

TEST_F(PenTest, TheBackgroundColourIsReplacedOnTheScreen) {
  GraphTestWin& w = Make(200, 100);
  const int16_t background = w.ColourIndexTable[0];
  // A line in the background colour would be invisible, so palette entry 0 takes its place, or
  // entry 1 when the background is entry 0 itself.
  EXPECT_EQ(w.MakePenOf(background, 1, 0).Color(), w.PaletteColor(background == 0 ? 1 : 0));
  EXPECT_NE(w.MakePenOf(background, 1, 0).Color(), w.BackgroundColor());
}

TEST_F(PenTest, ExplicitColourPensKeepColourAndStyle) {
  GraphTestWin& w = Make(200, 100);
  const TColor red = RGB(255, 0, 0);
  w.PrinterPenExtra = 2;
  w.PrintLayout.ColourPrinter = 0;
  w.Printing = true;
  // Here the style is already a device style, and the colour is kept although the printer is set
  // to have none. Only the width gets the extra.
  TPen printed = w.MakePenRgb(red, 1, PS_DOT);
  // 32767 + 2 wraps to -32767 in 16 bits, and the pen ends up with width 1.
  TPen wrapped = w.MakePenRgb(red, 32767, PS_SOLID);  // a 16-bit sum
  w.Printing = false;
  EXPECT_EQ(printed.Color(), red);
  EXPECT_EQ(printed.Style(), PS_DOT);
  EXPECT_EQ(printed.Width(), 3);
  EXPECT_EQ(wrapped.Width(), 1);
  w.EmfRecording = true;
  w.EmfScale = 9;
  EXPECT_EQ(w.MakePenRgb(red, 2, PS_DASH).Width(), 18);
  w.EmfRecording = false;
  EXPECT_EQ(w.MakePenRgb(red, 2, PS_DASH).Width(), 2);
}

TEST_F(PenTest, LineWidthsFollowTheDevicesHorizontalResolution) {
  GraphTestWin& w = Make(200, 100);
  struct Case {
    int horzRes, t, width;
  };
  // The width grows with both the resolution and the thickness but stays at least one pixel, so
  // thickness 0 still gives 1.
  const Case cases[] = {{1024, 1, 1}, {1024, 2, 2}, {1920, 2, 4}, {640, 0, 1}, {2048, 3, 7}, {300, 10, 3}};
  TBitmap bmp(10, 10);
  TMemoryDC dc(bmp);
  for (const Case& c : cases) {
    testhooks::SetDeviceHorzRes(dc, c.horzRes);
    ASSERT_EQ(dc.GetDeviceCaps(HORZRES), c.horzRes);
    EXPECT_EQ(w.LineWidthForDevice(dc, c.t), c.width) << c.horzRes << ", " << c.t;
  }
  testhooks::SetDeviceHorzRes(dc, 1920);
  EXPECT_EQ(w.LineThickness, 2);
  w.UpdateLineWidth(dc);
  EXPECT_EQ(w.LineWidthPx, 4);
  w.EmfRecording = true;
  w.EmfScale = 9;
  // The width of 4 found for this resolution is multiplied by 9. For thickness 0 below, the
  // minimum of 1 applies before the scale, which gives 9 and not 1.
  EXPECT_EQ(w.LineWidthForDevice(dc, 2), 36);
  testhooks::SetDeviceHorzRes(dc, 640);
  EXPECT_EQ(w.LineWidthForDevice(dc, 0), 9);
  w.EmfRecording = false;
  // A resolution of 0 removes the override, and the DC reports the screen's again.
  testhooks::SetDeviceHorzRes(dc, 0);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), ScreenDeviceCaps(HORZRES));
}

TEST_F(PenTest, DeviceOutputScalesTheViewForTheDevicesArea) {
  GraphTestWin& w = Make(501, 401);
  // BeginDeviceOutput works from these fields, so the device's area and offset must be set before
  // it.
  w.ClientWidth = 900;
  w.ClientHeight = 720;
  w.DrawOffsetX = 300;
  w.DrawOffsetY = 200;
  w.BeginDeviceOutput();
  // The 10 world units span the distance between the first and last pixel, hence 899 for a width
  // of 900. World x = 5 is the right edge and falls on pixel 300 + 899.
  EXPECT_EQ(w.UnitsPerPixel.x, 10.0L / 899);
  EXPECT_EQ(w.UnitsPerPixel.y, 2 * w.HalfExtents.y / 719);
  EXPECT_EQ(w.WorldToScreenX(5), 300 + 899);
  EXPECT_TRUE(w.DrawRegion.Contains(300, 200));
  EXPECT_TRUE(w.DrawRegion.Contains(300 + 898, 200 + 718));
  EXPECT_FALSE(w.DrawRegion.Contains(299, 200));
  w.EndDeviceOutput();
  EXPECT_EQ(w.ClientWidth, 501);
  // Ending the output restores the client size but leaves the device's scale, so UpdateView must
  // follow before anything is placed on the screen. It brings back 10 / 500 = 0.02.
  EXPECT_EQ(w.UnitsPerPixel.x, 10.0L / 899);  // until the view is updated
  w.UpdateView();
  EXPECT_EQ(w.UnitsPerPixel.x, 0.02L);
}

}  // namespace
