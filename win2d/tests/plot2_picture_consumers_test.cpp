// The 2D window's printout and picture files read by their consumers: the
// PDF through pdftoppm, PicTeX through latex and dvipng. Printed texts keep
// the size the screen gives them relative to the picture: at the paper's
// point size the opaque boxes of the x numbers hid the curve below the axis.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "interp/plot_records.h"
#include "platform/testing/pdf_pages.h"
#include "win2d/shade_dlg.h"
#include "win2d/tests/picture_exports.h"
#include "shell/constants.h"
#include "shell/helpers.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

class PrintedPictureTest : public Plot2Test {
 protected:
  // The window printed at 150 dpi, without a frame, one inch from the
  // page's top left corner.
  pdftest::Page Print(TPlot2Win& w, const std::string& name) {
    w.PrintLayout.PrintLeft = 1;
    w.PrintLayout.PrintTop = 1;
    w.PrintLayout.PrintFrame = 0;
    w.PrintLayout.ColourPrinter = 1;
    const std::string output = pdftest::PrintFolder("plot2-print") + name + ".pdf";
    EXPECT_TRUE(pdftest::PrintToPdf(output, kDpi, [&w] { return testhooks::SendCommand(&w, 303); }));
    printedWidth = static_cast<int>(std::lround(kDpi * static_cast<double>(w.PrintWidth())));
    printedHeight = printedWidth * kHeight / kWidth;
    return pdftest::Render(output, 1, kDpi);
  }
  // The printed pixel of a world point.
  TPoint Printed(TPlot2Win& w, long double x, long double y) const {
    const double fx = static_cast<double>((x - w.ViewBox.xmin) / (w.ViewBox.xmax - w.ViewBox.xmin));
    const double fy = static_cast<double>((w.ViewBox.ymax - y) / (w.ViewBox.ymax - w.ViewBox.ymin));
    return TPoint{kDpi + static_cast<int>(fx * printedWidth), kDpi + static_cast<int>(fy * printedHeight)};
  }
  // Pixels near the colour within r of p.
  static int Near(const pdftest::Page& page, TPoint p, int r, ColorRef colour) {
    int n = 0;
    for (int y = p.y - r; y <= p.y + r; ++y)
      for (int x = p.x - r; x <= p.x + r; ++x) {
        if (x < 0 || y < 0 || x >= page.width || y >= page.height) continue;
        const TColor c = page.At(x, y);
        const int d = std::abs(GetRValue(c) - GetRValue(colour)) + std::abs(GetGValue(c) - GetGValue(colour)) +
                      std::abs(GetBValue(c) - GetBValue(colour));
        n += d < 90 ? 1 : 0;
      }
    return n;
  }
  static constexpr int kDpi = 150;
  int printedWidth = 0, printedHeight = 0;
};

TEST_F(PrintedPictureTest, TheSineCurvePrintsBelowTheAxisAsAbove) {
  TPlot2Win& w = Make();
  NewExplicit("sin(x)");
  const ColorRef curve = w.PaletteColor(w.EffectiveColorIndex(w.Item(0).frontColor));
  const pdftest::Page page = Print(w, "sine");
  ASSERT_TRUE(page.Ok());
  for (long double x : {-3 * PiD / 2, -PiD / 2, PiD / 2, 3 * PiD / 2}) {
    SCOPED_TRACE(static_cast<double>(x));
    const long double y = std::sin(x);
    EXPECT_GT(Near(page, Printed(w, x, y), 3, curve), 0);
  }
}

// The x tick numbers print in the colour the screen gives them.
TEST_F(PrintedPictureTest, TickNumbersPrintInTheScreensColour) {
  TPlot2Win& w = Make();
  NewExplicit("sin(x)");
  const ColorRef ink = w.AxisTextColor();
  const pdftest::Page page = Print(w, "ticks");
  ASSERT_TRUE(page.Ok());
  // Below the axis, between the tick marks at -1 and 1 and the curve.
  const TPoint axis = Printed(w, 0, 0);
  const TPoint left = Printed(w, -2.5L, 0), right = Printed(w, 2.5L, 0);
  int dark = 0, grey = 0;
  for (int y = axis.y + 4; y < axis.y + 40; ++y)
    for (int x = left.x; x < right.x; ++x) {
      const TColor c = page.At(x, y);
      const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
      const int d = std::abs(GetRValue(c) - GetRValue(ink)) + std::abs(GetGValue(c) - GetGValue(ink)) +
                    std::abs(GetBValue(c) - GetBValue(ink));
      dark += d < 90 ? 1 : 0;
      grey += sum > 450 && sum < 700 ? 1 : 0;
    }
  EXPECT_GT(dark, 20);
  EXPECT_LT(grey, dark);
}

// Labels print in LaTeX as typed, whatever TeX would take as a command.
TEST_F(PrintedPictureTest, LabelTextsReachLaTeXAsTyped) {
  TPlot2Win& w = Make();
  NewExplicit("x");
  const char* texts[] = {"50% & $x_1$ #2 ~ ^ \\ { } < > \" ' ( ) %!PS", "C:\\temp {x"};
  TextLabel** tail = &w.MouseTextList;
  long double y = 2;
  for (const char* t : texts) {
    auto* l = new TextLabel;
    CopyBounded(l->text, sizeof l->text, t);
    l->x = -4;
    l->y = y;
    l->right = 0;
    l->bottom = y - 1;
    y -= 2;
    l->shown = 1;
    *tail = l;
    tail = &l->next;
  }
  ChooseExportFile(Path("labels.tex"));
  testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
    d.Click(252);  // LaTeX
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 70));
  std::ifstream in(Path("labels.tex"));
  const std::string tex((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(tex.find("C:$\\backslash $temp $\\{$x"), std::string::npos) << tex;
  std::ofstream(Path("doc.tex")) << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n\\input{labels}\n"
                                    "\\end{document}\n";
  const std::string run = "cd '" + dir + "' && latex -interaction=nonstopmode -halt-on-error doc.tex > latex.log 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << tex;
  ASSERT_EQ(std::system(("cd '" + dir + "' && dvipng -T tight -D 100 -o doc.png doc.dvi > dvipng.log 2>&1").c_str()), 0);
  // No character was left out for want of a glyph.
  std::ifstream logFile(dir + "/doc.log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ(log.find("Missing character"), std::string::npos);
}

// The EPS names its fonts by the standard names: ghostscript renders the
// labels and tick numbers without substituting a font.
TEST_F(PrintedPictureTest, EpsLabelsUseFontsEveryInterpreterHas) {
  TPlot2Win& w = Make();
  NewExplicit("x");
  auto* l = new TextLabel;
  CopyBounded(l->text, sizeof l->text, "rótulo");
  l->x = -4;
  l->y = 3;
  l->right = 0;
  l->bottom = 2;
  l->shown = 1;
  l->style = 12;
  l->font.lfHeight = -16;
  l->font.lfWeight = FW_NORMAL;
  SetLogFontFace(&l->font, "Times");
  w.MouseTextList = l;
  ASSERT_TRUE(ExportEpsAtScaleOne(w, Path("labels.eps")));
  std::ifstream in(Path("labels.eps"));
  const std::string eps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(eps.find("/Times-Roman"), std::string::npos);
  EXPECT_EQ(eps.find("/Times "), std::string::npos);
  const std::string run = "cd '" + dir + "' && gs -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=labels.png " +
                          "labels.eps > gs.log 2>&1";
  const int status = std::system(run.c_str());
  std::ifstream logFile(dir + "/gs.log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << log;
  EXPECT_EQ(log.find("Substituting"), std::string::npos) << log;
  EXPECT_EQ(log.find("Can't find"), std::string::npos) << log;
}

// A frame sequence over A steps it from its low to its high end and leaves
// it where it was, for every picture format that takes frames here.
TEST_F(PrintedPictureTest, FrameExportsLeaveTheParameterWhereItWas) {
  TPlot2Win& w = Make();
  NewExplicit("A*x");
  w.Interp.VariableTable[1].re = 1;
  w.Interp.ParameterLowBounds[1].re = 0.5L;
  w.Interp.ParameterHighBounds[1].re = 2;
  const struct {
    int command;
    const char* file;
  } exports[] = {{85, "f.eps"}, {370, "f.emf"}, {374, "f.bmp"}};
  for (const auto& e : exports) {
    SCOPED_TRACE(e.file);
    ChooseExportFile(Path(e.file));
    for (const char* a : {"3", "A"})
      testhooks::AnswerDialog("ONEINPUT", [a](testhooks::DialogDriver& d) {
        d.Type(211, a);
        d.Click(1);
      });
    ASSERT_TRUE(testhooks::SendCommand(&w, e.command));
    testhooks::ClearDialogAnswers();
    EXPECT_EQ(w.Interp.VariableTable[1].re, 1);
    std::string names;
    for (const auto& f : std::filesystem::directory_iterator(dir)) names += f.path().filename().string() + " ";
    EXPECT_TRUE(std::filesystem::exists(Path(std::string(e.file).insert(1, "2")))) << names;
  }
}

// In a PicTeX frame sequence the shade rows go through the frame mapping
// like the curves: at scale 0.5 a shade from x = -2 starts at -1.
TEST_F(PrintedPictureTest, PicTeXFramesMapTheShadeRows) {
  TPlot2Win& w = Make();
  NewExplicit("A*x");
  w.Interp.ParameterLowBounds[1].re = 0;
  w.Interp.ParameterHighBounds[1].re = 1;
  auto* shade = new TShadeDlg(w);
  w.ShadeDialog = shade;
  ASSERT_TRUE(shade->Create());
  shade->Show(SW_SHOW);
  testhooks::DialogDriver d(shade);
  d.Click(271);
  d.Type(211, "-2");
  d.Type(212, "2");
  d.Click(91);
  ASSERT_NE(w.Shades, nullptr);
  w.FrameHalfSize = {w.HalfExtents.x / 2, w.HalfExtents.y / 2};
  ChooseExportFile(Path("f.tex"));
  testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& p) {
    p.Click(271);
    p.Type(214, "2");
    p.Type(215, "a");
    p.Click(1);
    if (p.IsOpen()) p.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 70));
  ASSERT_EQ(w.FrameScale, 0.5L);
  std::ifstream in(Path("f0.tex"));
  const std::string tex((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = tex.find("vshade\r\n");
  ASSERT_NE(at, std::string::npos) << tex;
  double x = 0;
  ASSERT_EQ(std::sscanf(tex.c_str() + at + 8, "%lf", &x), 1);
  EXPECT_NEAR(x, -1, 1e-6);
}

// What ghostscript finds drawn lies inside the box an EPS declares, for a
// single picture and for every frame (within the device's rounding).
TEST_F(PrintedPictureTest, EpsDrawingsStayInsideTheirDeclaredBox) {
  TPlot2Win& w = Make();
  NewExplicit("A*x");
  w.Interp.ParameterLowBounds[1].re = 0;
  w.Interp.ParameterHighBounds[1].re = 1;
  ASSERT_TRUE(ExportEpsAtScaleOne(w, Path("one.eps")));
  ChooseExportFile(Path("f.eps"));
  for (const char* a : {"2", "A"})
    testhooks::AnswerDialog("ONEINPUT", [a](testhooks::DialogDriver& d) {
      d.Type(211, a);
      d.Click(1);
    });
  ASSERT_TRUE(testhooks::SendCommand(&w, 85));
  for (const char* name : {"one", "f0", "f1"}) {
    SCOPED_TRACE(name);
    std::ifstream in(Path(std::string(name) + ".eps"));
    const std::string eps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int x0, y0, x1, y1;
    const size_t at = eps.find("%%BoundingBox:");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(eps.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4);
    const std::string run = "cd '" + dir + "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + name +
                            ".eps > box.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
    std::ifstream boxFile(dir + "/box.txt");
    const std::string box((std::istreambuf_iterator<char>(boxFile)), std::istreambuf_iterator<char>());
    double b0, c0, b1, c1;
    const size_t hires = box.find("%%HiResBoundingBox:");
    ASSERT_NE(hires, std::string::npos) << box;
    ASSERT_EQ(std::sscanf(box.c_str() + hires, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &b0, &c0, &b1, &c1), 4);
    EXPECT_GE(b0, x0 - 0.02);
    EXPECT_GE(c0, y0 - 0.02);
    EXPECT_LE(b1, x1 + 0.02);
    EXPECT_LE(c1, y1 + 0.02);
  }
}

}  // namespace
