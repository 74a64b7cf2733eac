// The picture frame: one pixel outside the view in the writers' files, and
// the base's border on the device context in every case.
#include "graph/tests/graph_window_fixture.h"

namespace {

using PictureFrameTest = GraphWindowTest;

// The frame the picture writers draw lies one pixel outside the view, a
// recorded pixel being EmfScale pixels wide.
TEST_F(PictureFrameTest, TheWritersFrameGrowsTheViewByAPixel) {
  GraphTestWin& w = Make(501, 401);
  struct Case {
    bool recording;
    uint16_t scale;
    long double grow;  // in pixels
  };
  const Case cases[] = {{false, 9, 1}, {true, 9, 9}, {true, 1, 1}};
  for (const Case& c : cases) {
    w.EmfRecording = c.recording;
    w.EmfScale = c.scale;
    LdVec2 corners[5];
    w.FrameOutline(corners);
    const long double gx = c.grow * w.UnitsPerPixel.x, gy = c.grow * w.UnitsPerPixel.y;
    EXPECT_EQ(corners[0].x, w.ViewBox.xmin - gx);
    EXPECT_EQ(corners[0].y, w.ViewBox.ymin - gy);
    EXPECT_EQ(corners[1].x, w.ViewBox.xmax + gx);
    EXPECT_EQ(corners[2].y, w.ViewBox.ymax + gy);
    EXPECT_EQ(corners[3].x, w.ViewBox.xmin - gx);
    EXPECT_EQ(corners[4].x, corners[0].x);
    EXPECT_EQ(corners[4].y, corners[0].y);
  }
  w.EmfRecording = false;
  w.EmfScale = 1;

  // During an export the device context still gets the base's frame.
  w.PrintLayout.PrintFrame = 1;
  w.SvgMode = 1;
  TBitmap bitmap(501, 401);
  {
    TMemoryDC dc(bitmap);
    dc.FillRect(TRect{0, 0, 501, 401}, TBrush(RGB(255, 255, 255)));
    w.DrawFrame(dc);
  }
  w.SvgMode = 0;
  EXPECT_EQ(bitmap.GetPixel(0, 200), RGB(0, 0, 0));
  EXPECT_EQ(bitmap.GetPixel(250, 0), RGB(0, 0, 0));
  EXPECT_EQ(bitmap.GetPixel(250, 200), RGB(255, 255, 255));
}

}  // namespace
