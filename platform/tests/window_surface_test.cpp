// Windows draw on their surfaces: the Paint handler when a paint is due,
// client DCs at any time.
#include <gtest/gtest.h>

#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace {

// The colours are far apart, so a pixel read back tells which drawing reached it: red comes from
// the Paint handler, blue from a client DC.
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);

class PaintingWindow : public TFrameWindow {
 public:
  PaintingWindow() : TFrameWindow(nullptr, "painting") {}
  // Counts its calls, so that a test can tell a fresh picture from an old one shown again. The red
  // square covers pixels 0 to 9 each way: (9, 9) is red and (10, 10) is not.
  void Paint(TDC& dc, bool, TRect&) override {
    ++paints;
    dc.FillRect({0, 0, 10, 10}, TBrush(kRed));
  }
  int paints = 0;
};

class WindowSurfaceTest : public ::testing::Test {
 protected:
  // Runs what a destroyed window may have left queued before the next test starts.
  void TearDown() override { testhooks::ProcessMessages(); }
};

TEST_F(WindowSurfaceTest, PaintRunsOnlyWhenDue) {
  PaintingWindow w;
  ASSERT_TRUE(w.Create());
  testhooks::SetClientSize(&w, 60, 50);
  TBitmap first = testhooks::PaintToBitmap(&w);
  ASSERT_EQ(first.Width(), 60);
  ASSERT_EQ(first.Height(), 50);
  EXPECT_EQ(w.paints, 1);
  EXPECT_EQ(first.GetPixel(9, 9), kRed);
  EXPECT_NE(first.GetPixel(10, 10), kRed);
  // Nothing asked for a paint: the surface is shown as it is.
  testhooks::PaintToBitmap(&w);
  EXPECT_EQ(w.paints, 1);
  w.Invalidate(false);
  testhooks::PaintToBitmap(&w);
  EXPECT_EQ(w.paints, 2);
  // A new size is a new picture.
  testhooks::SetClientSize(&w, 70, 50);
  EXPECT_EQ(testhooks::PaintToBitmap(&w).Width(), 70);
  EXPECT_EQ(w.paints, 3);
  w.Destroy();
}

TEST_F(WindowSurfaceTest, AnInvalidatedShownWindowPaintsFromTheLoop) {
  struct Case {
    bool background;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    PaintingWindow w;
    ASSERT_TRUE(w.Create());
    if (c.background) w.SetBkgndColor(RGB(0, 0, 255));
    w.Show(SW_SHOW);
    testhooks::SetClientSize(&w, 60, 50);
    testhooks::ProcessMessages(50);
    // Showing and resizing may paint more than once, so the count so far is the baseline and just
    // the one further paint is checked exactly.
    const int shown = w.paints;
    EXPECT_GE(shown, 1);
    w.Invalidate(false);
    testhooks::ProcessMessages(50);
    EXPECT_EQ(w.paints, shown + 1) << c.background;
    w.Destroy();
  }
}

TEST_F(WindowSurfaceTest, ClientDrawingStaysWithoutAPaint) {
  PaintingWindow w;
  ASSERT_TRUE(w.Create());
  testhooks::SetClientSize(&w, 60, 50);
  testhooks::PaintToBitmap(&w);
  {
    // The inner block ends the client DC before the surface is read back.
    TClientDC dc(w);
    dc.SelectObject(TPen(kBlue));
    dc.MoveTo(20, 30);
    dc.LineTo(40, 30);
    EXPECT_EQ(dc.GetPixel(25, 30), kBlue);
  }
  TBitmap shown = testhooks::PaintToBitmap(&w);
  EXPECT_EQ(w.paints, 1);
  EXPECT_EQ(shown.GetPixel(25, 30), kBlue);
  EXPECT_EQ(shown.GetPixel(5, 5), kRed);
  // Invalidating with erase clears the old drawing before the handler runs.
  w.Invalidate(true);
  // The handler refills just the square from 0 to 9, so the blue line at (25, 30) goes with the
  // erase and nothing draws it again.
  shown = testhooks::PaintToBitmap(&w);
  EXPECT_NE(shown.GetPixel(25, 30), kBlue);
  EXPECT_EQ(shown.GetPixel(5, 5), kRed);
  w.Destroy();
}

TEST_F(WindowSurfaceTest, ShownWindowsTakeClientDrawingAtOnce) {
  PaintingWindow w;
  ASSERT_TRUE(w.Create());
  w.Show(SW_SHOW);
  testhooks::ProcessMessages(20);
  // The baseline is taken before the client DC draws; a paint caused by Flush would raise the
  // count above it.
  int before = w.paints;
  EXPECT_GE(before, 1);
  TClientDC dc(w);
  dc.SelectObject(TBrush(kBlue));
  dc.FillRect({0, 0, 5, 5}, TBrush(kBlue));
  dc.Flush();
  EXPECT_EQ(w.paints, before);  // showing the drawing runs no Paint handler
  w.Destroy();
}

}  // namespace
