// The picture on the screen, a printer and in a metafile: the paint entry
// and its bookkeeping, what a stopped item drawing leaves out, and the
// drawing area restored after a high-resolution recording.
#include <string>

#include "platform/gdi_objects.h"
#include "platform/testing/pdf_pages.h"
#include "services/tests/plot0_test_win.h"

namespace {

using Plot0OutputTest = Plot0Fixture<Plot0TestWin>;

// Each channel may differ by up to 39. This is for pages read back from a PDF; the tests that draw
// into a bitmap compare colours exactly.
bool Near(ColorRef a, ColorRef b) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(GetRValue(a), GetRValue(b)) < 40 && d(GetGValue(a), GetGValue(b)) < 40 &&
         d(GetBValue(a), GetBValue(b)) < 40;
}

TEST_F(Plot0OutputTest, PaintSetsTheTickSizeFromTheTickFontAndAnnouncesAPendingInventoryOnce) {
  win->InventoryNoticePending = 1;
  Paint();
  int height = 0;
  {
    TClientDC dc(*win);
    // The tick size is half the height of the tick font, turned into world units by the horizontal
    // scale: a height of 16 pixels gives 8 times UnitsPerPixel.x.
    dc.SelectObject(win->MakeFont(5));
    height = dc.GetTextExtent("A").cy;
    dc.RestoreFont();
  }
  ASSERT_GT(height, 0);
  EXPECT_EQ(win->WorldTickSize, win->UnitsPerPixel.x * height * 0.5L);
  EXPECT_EQ(win->inventoryNotices, (std::vector<int>{1}));
  EXPECT_EQ(win->itemDraws, 1);
  Paint();
  EXPECT_EQ(win->inventoryNotices.size(), 1u);
  EXPECT_EQ(win->itemDraws, 1);  // both layers were up to date
  EXPECT_EQ(win->overlayDraws, 1);
  // Nothing while a page is printed.
  win->Printing = true;
  // The item layer is made stale and a notice is set pending, so that Printing alone can be the
  // reason why the counts below stand still.
  win->InvalidateLayers(1);
  win->InventoryNoticePending = 1;
  Paint();
  win->Printing = false;
  EXPECT_EQ(win->itemDraws, 1);
  EXPECT_EQ(win->inventoryNotices.size(), 1u);
}

TEST_F(Plot0OutputTest, ANewSizeRecreatesTheLayersAndEmptiesTheViewHistory) {
  Paint();
  const LdVec2 before = win->HalfExtents;
  // This stores a view, so there is a history for the new size to empty.
  win->ViewHistory(1);
  ASSERT_NE(win->ViewHistoryHead, nullptr);
  win->rescales.clear();
  testhooks::SetClientSize(win.get(), 601, 301);
  Paint();
  EXPECT_EQ(win->ViewHistoryHead, nullptr);
  ASSERT_NE(win->Layer(1), nullptr);
  EXPECT_EQ(win->Layer(1)->Width(), 601);
  EXPECT_EQ(win->Layer(0)->Height(), 301);
  EXPECT_EQ(win->itemDraws, 2);
  ASSERT_EQ(win->rescales.size(), 1u);
  // Each rescale holds the new half extents first and the old ones second, so the old ones are
  // saved before the size changes.
  EXPECT_EQ(win->rescales[0].second.x, before.x);
  EXPECT_EQ(win->rescales[0].second.y, before.y);
  EXPECT_EQ(win->rescales[0].first.x, win->HalfExtents.x);
  EXPECT_EQ(win->rescales[0].first.y, win->HalfExtents.y);
  // The same size again keeps layers and history.
  win->ViewHistory(1);
  Paint();
  EXPECT_NE(win->ViewHistoryHead, nullptr);
  EXPECT_EQ(win->itemDraws, 2);
}

// A stopped item drawing still leaves its marker on the page, since the item count must be
// positive in both passes. What goes missing are the overlays, and RenderToPrinter returns false.
TEST_F(Plot0OutputTest, ThePrinterGetsTheOverlaysOnlyAfterACompleteItemDrawing) {
  win->Interp.SetVariable(kA, 2);
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    win->stopItems = stop;
    TBitmap page(501, 401);
    TMemoryDC dc(page);
    dc.FillRect(TRect{0, 0, 501, 401}, TBrush(RGB(255, 255, 255)));
    EXPECT_EQ(win->RenderToPrinter(dc), !stop);
    // The page is taken out of the device context before its pixels are read.
    dc.RestoreObjects();
    int item = 0, overlay = 0;
    for (int y = 0; y < 401; ++y)
      for (int x = 0; x < 501; ++x) {
        item += page.GetPixel(x, y) == kItemMarkerColour;
        overlay += page.GetPixel(x, y) == kOverlayMarkerColour;
      }
    EXPECT_GT(item, 0);
    EXPECT_EQ(overlay > 0, !stop);
  }
}

TEST_F(Plot0OutputTest, APrintedPageShowsBothMarkers) {
  win->Interp.SetVariable(kA, 2);
  win->PrintLayout.ColourPrinter = 1;
  const std::string output = pdftest::PrintFolder("plot0-print") + "page.pdf";
  // The callback sends the print command while the PDF output is set up, so the page goes through
  // the same path as one printed from the menu.
  ASSERT_TRUE(pdftest::PrintToPdf(output, 150, [this] { return testhooks::SendCommand(win.get(), 303); }));
  pdftest::Page page = pdftest::Render(output, 1, 150);
  ASSERT_TRUE(page.Ok());
  const TRect item = page.Box([](TColor c) { return Near(c, kItemMarkerColour); });
  const TRect overlay = page.Box([](TColor c) { return Near(c, kOverlayMarkerColour); });
  // A box with some width means that the colour was found at all; without this the comparison of
  // positions below would prove nothing.
  ASSERT_GT(item.right, item.left);
  ASSERT_GT(overlay.right, overlay.left);
  // Five units apart across a picture ten units wide.
  EXPECT_GT(item.left, overlay.right);
  // The drawing area must be back at the size of the window once the page is done.
  EXPECT_EQ(win->ClientWidth, 501);
  EXPECT_FALSE(win->Printing);
}

TEST_F(Plot0OutputTest, APageWhoseItemDrawingStopsIsAbandoned) {
  win->stopItems = true;
  win->PrintLayout.ColourPrinter = 1;
  const std::string output = pdftest::PrintFolder("plot0-print") + "stopped.pdf";
  // A file from an earlier run must go first, or its pages would be counted below.
  std::remove(output.c_str());
  // The result is not checked, because an abandoned job is expected here; the page count tells the
  // outcome.
  pdftest::PrintToPdf(output, 150, [this] { return testhooks::SendCommand(win.get(), 303); });
  EXPECT_EQ(win->itemDraws, 1);
  EXPECT_EQ(win->overlayDraws, 0);
  EXPECT_EQ(pdftest::PageCount(output), 0);
  EXPECT_EQ(win->ClientWidth, 501);
}

TEST_F(Plot0OutputTest, AHighResolutionMetafileHoldsBothMarkersAndTheAreaComesBack) {
  win->Interp.SetVariable(kA, 2);
  const LdVec2 unitsPerPixel = win->UnitsPerPixel;
  // The marker positions are taken at screen scale before recording, as a reference for the
  // enlarged picture.
  const int itemX = win->WorldToScreenX(2), overlayX = win->WorldToScreenX(kOverlayPoint.x);
  win->HighResEmf = 1;
  const std::string path = dir + "/high.emf";
  ASSERT_TRUE(win->RecordEmf(path.c_str()));
  bool sound = false;
  const std::vector<EmfRecord> records = ReadEmfRecords(path, &sound);
  EXPECT_TRUE(sound);
  int squares = 0, circles = 0;
  for (const EmfRecord& r : records) {
    const int centre = (r.box.left + r.box.right) / 2;
    if (r.type == U_EMR_RECTANGLE) {
      ++squares;
      // The recording is nine times as large as the screen, so a marker at x = 100 belongs near
      // 900. The tolerance of 9 is one screen pixel.
      EXPECT_NEAR(centre, 9 * itemX, 9);
    } else if (r.type == U_EMR_ELLIPSE) {
      ++circles;
      EXPECT_NEAR(centre, 9 * overlayX, 9);
    }
  }
  EXPECT_EQ(squares, 1);
  EXPECT_EQ(circles, 1);
  EXPECT_EQ(win->ClientWidth, 501);
  EXPECT_EQ(win->ClientHeight, 401);
  EXPECT_EQ(win->UnitsPerPixel.x, unitsPerPixel.x);
  EXPECT_EQ(win->UnitsPerPixel.y, unitsPerPixel.y);
  EXPECT_FALSE(win->EmfRecording);
}

TEST_F(Plot0OutputTest, TheCopiedBitmapIsTheTopLayerWithTheOverlays) {
  win->Interp.SetVariable(kA, 2);
  Paint();
  TBitmap copy(501, 401);
  TMemoryDC dc(copy);
  // The count is taken after Paint, which draws the overlays itself, so the one extra drawing
  // expected below belongs to the copy.
  const int overlays = win->overlayDraws;
  EXPECT_TRUE(win->RenderToBitmap(dc));
  dc.RestoreObjects();
  EXPECT_EQ(win->overlayDraws, overlays + 1);
  TPoint p;
  // The item marker is looked up at x = 2, the value given to A above; the two have to be changed
  // together.
  win->WorldToScreen({2, 0}, &p);
  EXPECT_EQ(copy.GetPixel(p.x, p.y), kItemMarkerColour);
  win->WorldToScreen(kOverlayPoint, &p);
  EXPECT_EQ(copy.GetPixel(p.x, p.y), kOverlayMarkerColour);
}

}  // namespace
