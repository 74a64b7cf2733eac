// Curves on the printer and in long export strokes: the print path keeps
// the head length of the last screen drawing, and a stroke longer than the
// export buffer is written in pieces without losing a point.
#include <string>
#include <vector>

#include "platform/testing/pdf_pages.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

using CurveOutputTest = CurveTest;

TEST_F(CurveOutputTest, APrintedPageShowsTheCurveAndTheArrowKeepsItsScreenLength) {
  PlotItem& line = Add(ItemKind::Parametric, {{0, "T"}, {1, "T/2"}}, -4, 4);
  line.polarFlag = 1;
  line.aux[9] = 1;
  line.opt30 = 10;
  Paint();
  const long double screenLength = line.aux[10];
  EXPECT_NEAR(static_cast<double>(screenLength), 20 * static_cast<double>(win->UnitsPerPixel.x), 1e-12);
  line.opt30 = 40;
  win->PrintLayout.ColourPrinter = 1;
  const std::string output = pdftest::PrintFolder("curves-print") + "page.pdf";
  ASSERT_TRUE(pdftest::PrintToPdf(output, 150, [this] { return testhooks::SendCommand(win.get(), 303); }));
  EXPECT_EQ(line.aux[10], screenLength);
  pdftest::Page page = pdftest::Render(output, 1, 150);
  ASSERT_TRUE(page.Ok());
  const ColorRef blue = Blue();
  const TRect box = page.Box([blue](TColor c) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    return d(GetRValue(c), GetRValue(blue)) + d(GetGValue(c), GetGValue(blue)) + d(GetBValue(c), GetBValue(blue)) < 90;
  });
  ASSERT_GT(box.right, box.left);
  // The line rises one unit in two: its box is twice as wide as high.
  const double ratio = static_cast<double>(box.right - box.left) / (box.bottom - box.top);
  EXPECT_NEAR(ratio, 2, 0.2);
  EXPECT_FALSE(win->Printing);
}

TEST_F(CurveOutputTest, AStrokeLongerThanTheExportBufferGoesOnFromItsLastPoint) {
  Make(100, 100);
  Explicit("0").density = 10000;  // 101 x 10000 steps
  ExportSvg("long.svg");
  const auto paths = SvgPaths(Read("long.svg"));
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].size(), 1000000u);
  EXPECT_EQ(paths[1].size(), 1010001u - 1000000u + 1u);
  EXPECT_EQ(paths[1].front().x, paths[0].back().x);
  EXPECT_EQ(paths[1].back().x, 99);
}

}  // namespace
