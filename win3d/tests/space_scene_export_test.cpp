// One scene of 3D items (a helix, a segment with arrows, a guided point, a
// direction field, the box with its labels and the axes) through the
// picture commands, each file read by its consumer: ghostscript for the
// EPS, xmllint and rsvg-convert for the SVG, latex for the PicTeX.
#include <fstream>
#include <string>

#include "win2d/tests/picture_exports.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

constexpr long double kPi = 3.14159265358979323846L;

class SpaceSceneExportTest : public Plot3Test {
 protected:
  void Scene() {
    TPlot3Win& w = Make();
    const int helix = AddItem(ItemKind::SpaceCurve, {{0, "cos(7t)"}, {1, "sin(7t)"}, {2, "t"}}, 0, 2 * kPi);
    w.Item(helix).rangeLo[0] = 0;
    w.Item(helix).rangeHi[0] = 2 * kPi;
    w.Item(helix).opt117 = 150;
    w.Item(helix).pen = PenSpec{4, 1, 0};
    const int segment =
        AddItem(ItemKind::SpaceSegment, {{0, "-1"}, {1, "-1"}, {2, "1"}, {3, "1"}, {5, "1"}, {6, "5"}});
    w.Item(segment).opt32 = 3;
    w.Item(segment).pen = PenSpec{2, 1, 0};
    const int point = AddItem(ItemKind::SpacePoint, {{0, "1"}, {1, "-1"}, {2, "3"}});
    w.Item(point).opt24 = 21;
    w.Item(point).polynomialFlag = 1;
    const int field = AddItem(ItemKind::SpaceFlow, {{0, "-y"}, {1, "x"}, {2, "1"}});
    PlotItem& f = w.Item(field);
    f.flag54 = 0;
    f.boxMin = {-2, -2, 0};
    f.boxMax = {2, 2, 4};
    f.opt14 = 4;
    f.opt16 = 2;
    f.opt18 = 15;
    f.opt24 = 3;
    for (int i = 0; i <= w.Inv->LastUsedIndex; ++i) w.RecomputeItem(i);
    w.Camera.boxMin = {-2, -2, 0};
    w.Camera.boxMax = {2, 2, 2 * kPi};
    w.Camera.boxCentre = 0.5L * (w.Camera.boxMin + w.Camera.boxMax);
    w.ComputeBoxScale();
    w.Camera.observer = {30, 40, 20};
    w.ComputeViewDirection();
    w.FitViewToBox();
    w.AxesShown = 1;
    w.Camera.boxShown = 1;
    w.Camera.boxCoordinates = 1;
    w.AxisArrowFlag = 0;
  }
};

TEST_F(SpaceSceneExportTest, EpsSvgAndPicTeXOfTheSceneAreReadByTheirConsumers) {
  Scene();
  TPlot3Win& w = Win();

  const std::string eps = Path("cena.eps");
  ASSERT_TRUE(ExportEpsAtScaleOne(w, eps));
  const std::string epsText = ReadWholeFile(eps);
  EXPECT_NE(epsText.find("begin curve"), std::string::npos);
  const std::string log = dir + "/run.log";
  EXPECT_EQ(RunInFolder(dir, "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r72 -sOutputFile=cena.png cena.eps"),
            0)
      << ReadWholeFile(log);

  const std::string svg = Path("cena.svg");
  ASSERT_TRUE(ExportSvgAtWindowSize(w, svg));
  const std::string svgText = ReadWholeFile(svg);
  // The field's 5^3 arrows, each a shaft and a head of two strokes, and
  // the corner labels.
  char yellow[8];
  ColorToHex(w.PaletteColor(3), yellow, sizeof yellow);
  EXPECT_EQ(CountOccurrences(svgText, std::string("stroke=\"") + yellow + "\""), 3 * 125);
  EXPECT_NE(svgText.find("(2.00,2.00,"), std::string::npos);
  EXPECT_EQ(RunInFolder(dir, "xmllint --noout --nonet cena.svg"), 0) << ReadWholeFile(log);
  EXPECT_EQ(RunInFolder(dir, "rsvg-convert -f png -o cena-svg.png cena.svg"), 0) << ReadWholeFile(log);

  ChooseExportFile(Path("cena.tex"));
  testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
    d.Click(252);  // LaTeX
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 70));
  const std::string tex = ReadWholeFile(Path("cena.tex"));
  EXPECT_GE(CountOccurrences(tex, "plot"), 1);
  std::ofstream(Path("doc.tex")) << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n\\input{cena}\n"
                                    "\\end{document}\n";
  EXPECT_EQ(RunInFolder(dir, "latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << ReadWholeFile(log);
}

}  // namespace
