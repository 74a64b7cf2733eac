// The curves' picture files read by real consumers: PicTeX through latex
// and dvipng, EPS through ghostscript, SVG through xmllint and rsvg-convert,
// and the metafile replayed by emf2svg at nine times the screen's size.
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "platform/bmp_file.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

class CurveConsumersTest : public CurveTest {
 protected:
  // A parabola locked to [-2, 2] with a solid circle and an open arrow at
  // its low end and the reverse at its high end, its web diagram with
  // chevrons, a polar circle with end circles and a parametric line with
  // its direction arrow.
  void MakeScene() {
    PlotItem& p = Explicit("X^2", -2, 2);
    p.rangeLocked = 1;
    p.aux[15] = 3;
    p.aux[16] = -3;
    p.aux[3] = -5;
    p.aux[4] = 5;
    PlotItem& w = Explicit("X/2+1");
    w.flag60 = 1;
    w.opt24 = -1;
    w.opt34 = 4;
    w.flag55 = 1;
    w.opt30 = 0;
    w.frontColor = kWebColour;
    PlotItem& c = Add(ItemKind::Polar, {{2, "1.5"}}, 0, 3);
    c.aux[15] = 4;
    c.aux[16] = -4;
    PlotItem& l = Add(ItemKind::Parametric, {{0, "T"}, {1, "-3"}}, -4, 4);
    l.polarFlag = 1;
    l.aux[9] = 1;
  }
};

TEST_F(CurveConsumersTest, ThePicTeXCompilesUnderLaTeXAndRendersWithDvipng) {
  MakeScene();
  ExportTeX("pic.tex", 1);
  ExpectLaTeXCompiles("pic");
}

TEST_F(CurveConsumersTest, TheEpsRendersAndStaysInsideItsBoundingBox) {
  MakeScene();
  ExportEps("pic.eps");
  // A curve running to the view's edge ends in a butt cap, whose corner
  // may lie a fraction of the line width beyond it.
  ExpectEpsInsideItsBoundingBox("pic", 100);
}

TEST_F(CurveConsumersTest, TheSvgIsValidAndShowsTheParabolaWhereTheScreenDoes) {
  MakeScene();
  TBitmap& screen = Paint();
  ExportSvg("pic.svg");
  ASSERT_EQ(Run("xmllint --noout --nonet pic.svg"), 0) << Read("run.log");
  ASSERT_EQ(Run("rsvg-convert -b white -o pic.png pic.svg && convert pic.png -alpha off BMP3:pic.bmp"), 0)
      << Read("run.log");
  TBitmap shown;
  ASSERT_EQ(ReadBmpFile((dir + "/pic.bmp").c_str(), &shown), 0);
  ASSERT_EQ(shown.Width(), 501);
  const ColorRef blue = Blue();
  auto blueness = [blue](ColorRef c) {
    return std::abs(GetRValue(c) - GetRValue(blue)) + std::abs(GetGValue(c) - GetGValue(blue)) +
           std::abs(GetBValue(c) - GetBValue(blue));
  };
  // Columns of the parabola's flanks, left and right of the polar circle,
  // in rows above the parametric line: the bluest rendered pixel lies in
  // the screen's run of the column.
  for (int x : {155, 160, 165, 170, 330, 335, 340, 345}) {
    SCOPED_TRACE(x);
    int first = -1, last = -1, svgRow = -1, best = 1 << 30;
    for (int y = 0; y < 300; ++y) {
      if (screen.GetPixel(x, y) == blue) {
        if (first < 0) first = y;
        last = y;
      }
      const int d = blueness(shown.GetPixel(x, y));
      if (d < best) best = d, svgRow = y;
    }
    ASSERT_GE(first, 0);
    EXPECT_LT(best, 300);
    EXPECT_GE(svgRow, first - 1);
    EXPECT_LE(svgRow, last + 1);
  }
}

TEST_F(CurveConsumersTest, AMetafileAtScaleNineReplaysWithMarkersNineTimesLarger) {
  MakeScene();
  double radius[2] = {0, 0};
  for (int high : {0, 1}) {
    SCOPED_TRACE(high);
    win->HighResEmf = static_cast<uint8_t>(high);
    const std::string name = high ? "high" : "low";
    ASSERT_TRUE(win->RecordEmf((dir + "/" + name + ".emf").c_str()));
    ASSERT_EQ(Run("emf2svg-conv -i " + name + ".emf -o " + name + ".svg"), 0) << Read("run.log");
    const std::string svg = Read(name + ".svg");
    ASSERT_EQ(Run("xmllint --noout --nonet " + name + ".svg"), 0) << Read("run.log");
    // The end circles are the metafile's ellipses; the largest is the
    // polar circle's (half-size 4).
    const std::regex rx("<(?:[a-z]+:)?ellipse[^>]* rx=\"([0-9.]+)\"");
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), rx); m != std::sregex_iterator(); ++m)
      radius[high] = std::max(radius[high], std::stod((*m)[1].str()));
    ASSERT_GT(radius[high], 0) << svg.substr(0, 2000);
  }
  // The replayed ellipse of a marker of half-size R has the radius R + 0.5.
  EXPECT_EQ(radius[1] - 0.5, 9 * (radius[0] - 0.5));
}

}  // namespace
