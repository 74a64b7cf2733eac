// The view of a plot window as its layered paint, a resize and printing
// use it: what is drawn where after the view changes.
#include <string>

#include "interp/ui/tests/view_test_window.h"
#include "platform/printer.h"
#include "platform/testing/pdf_pages.h"

namespace {

using ViewPaintTest = ViewWindowTest;

TEST_F(ViewPaintTest, TheViewFollowsSetUpAndResizes) {
  Make(501, 401);
  EXPECT_EQ(win.UnitsPerPixel.x, 0.02L);
  EXPECT_EQ(win.HalfExtents.y, 401.0L * 5 / 501);
  EXPECT_EQ(win.TickHalfLength.x, 5 * win.UnitsPerPixel.x);
  testhooks::SetClientSize(&win, 301, 201);
  testhooks::ProcessMessages();
  EXPECT_EQ(win.UnitsPerPixel.x, 10.0L / 300);
  EXPECT_EQ(win.HalfExtents.y, 201.0L * 5 / 301);
}

TEST_F(ViewPaintTest, ANewViewRedrawsTheItemLayerAndMovesTheMarks) {
  Make(501, 401);
  win.Marks = {{1, 1}};  // a new item: its layer is out of date
  win.InvalidateLayers(1);
  win.Invalidate(false);
  const TColor ink = win.EffectiveColor(ViewTestWin::kMarkColor);
  TBitmap picture = testhooks::PaintToBitmap(&win);
  TPoint at = InkCentre(picture, ink);
  TPoint expected;
  ASSERT_TRUE(win.WorldToScreen({1, 1}, &expected));
  EXPECT_EQ(at.x, 300);
  EXPECT_EQ(at.x, expected.x);
  EXPECT_EQ(at.y, expected.y);
  const int redraws = win.ItemRedraws;
  EXPECT_EQ(win.ViewLayerValid, 1);

  // A repaint of the same view copies the layer.
  win.Invalidate(false);
  testhooks::PaintToBitmap(&win);
  EXPECT_EQ(win.ItemRedraws, redraws);

  win.Modified = 0;
  win.SetViewCentre({1, 1}, 2);
  EXPECT_EQ(win.Modified, 1);
  picture = testhooks::PaintToBitmap(&win);
  EXPECT_EQ(win.ItemRedraws, redraws + 1);
  at = InkCentre(picture, ink);
  EXPECT_EQ(at.x, 250);  // the view's centre
  EXPECT_EQ(at.y, 200);

  // A view without width is refused: nothing to repaint.
  win.SetViewCentre({0, 0}, 0);
  testhooks::PaintToBitmap(&win);
  EXPECT_EQ(win.ItemRedraws, redraws + 1);
  EXPECT_EQ(win.HalfExtents.x, 2);

  // The previous view brings the mark back and leaves the document as it is.
  win.Modified = 0;
  win.PreviousView();
  picture = testhooks::PaintToBitmap(&win);
  EXPECT_EQ(win.ItemRedraws, redraws + 2);
  at = InkCentre(picture, ink);
  EXPECT_EQ(at.x, expected.x);
  EXPECT_EQ(at.y, expected.y);
  EXPECT_EQ(win.Modified, 0);

  // New axis settings waiting redraw the layer too.
  win.AxisRedrawPending = 1;
  win.Invalidate(false);
  testhooks::PaintToBitmap(&win);
  EXPECT_EQ(win.ItemRedraws, redraws + 3);
  EXPECT_EQ(win.AxisRedrawPending, 0);
}

TEST_F(ViewPaintTest, APrintedPictureHasItsOwnScaleAndTheScreenGetsItsBack) {
  Make(501, 401);
  win.Marks = {{1, 1}};
  const std::string output = pdftest::PrintFolder("view-print") + "view.pdf";
  win.PrintLayout.PrintLeft = 1;
  win.PrintLayout.PrintTop = 1;
  win.PrintLayout.ColourPrinter = 0;
  ASSERT_TRUE(pdftest::PrintToPdf(output, 300, [this] { return testhooks::SendCommand(&win, 303); }));

  ASSERT_EQ(win.Prints.size(), 1u);
  EXPECT_EQ(win.Prints[0].width, 900);  // three inches at 300 dots
  EXPECT_EQ(win.Prints[0].unitsPerPixel, 10.0L / 899);
  EXPECT_TRUE(win.Prints[0].printing);
  EXPECT_EQ(win.UnitsPerPixel.x, 0.02L);
  EXPECT_EQ(win.ClientWidth, 501);
  EXPECT_FALSE(win.Printing);

  // The mark in black at its place on the page: the picture starts an inch
  // from the corner, and (1, 1) lies 6/10 across it.
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect ink = page.Box([](TColor c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; });
  const int cx = (ink.left + ink.right - 1) / 2, cy = (ink.top + ink.bottom - 1) / 2;
  EXPECT_NEAR(cx, 300 + 539, 2);  // 899 * 6 / 10 = 539.4
  const long double hy = 401.0L * 5 / 501;  // the screen's view, on 720 rows
  const long double row = (hy - 1) / (2 * hy / 719);
  EXPECT_NEAR(cy, 300 + static_cast<int>(row + 0.5L), 2);
}

}  // namespace
