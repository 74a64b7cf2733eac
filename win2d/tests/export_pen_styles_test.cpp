// What the 2D window's picture files keep of what it shows: a dashed curve
// stays dashed in SVG and EPS, and the EMF export writes where and as the
// file dialog asked, whatever the case of its extension.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win2d/tests/picture_exports.h"
#include "win2d/tests/plot2_test_fixture.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

class ExportPenStylesTest : public Plot2Test {
 protected:
  std::string Read(const std::string& name) const {
    std::ifstream f(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  // The RGB pixels of a binary PPM file, with its size.
  struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Dark(int x, int y) const {
      const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
      return p[0] + p[1] + p[2] < 450;  // the background is light grey
    }
  };
  // The header's fields may be separated by comments, as gs writes them.
  Picture ReadPpm(const std::string& name) const {
    Picture p;
    const std::string b = Read(name);
    size_t at = 0;
    std::vector<std::string> fields;
    while (fields.size() < 4 && at < b.size()) {
      if (b[at] == '#') {
        at = b.find('\n', at);
        if (at == std::string::npos) return p;
      } else if (std::isspace(static_cast<unsigned char>(b[at]))) {
        ++at;
      } else {
        const size_t from = at;
        while (at < b.size() && !std::isspace(static_cast<unsigned char>(b[at]))) ++at;
        fields.push_back(b.substr(from, at - from));
      }
    }
    if (fields.size() < 4 || fields[0] != "P6" || fields[3] != "255") return p;
    p.width = std::stoi(fields[1]);
    p.height = std::stoi(fields[2]);
    const size_t bytes = 3 * static_cast<size_t>(p.width) * p.height;
    if (b.size() < at + 1 + bytes) return Picture{};
    p.rgb.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 1), b.begin() + static_cast<std::ptrdiff_t>(at + 1 + bytes));
    return p;
  }
  // Dark runs met along the rendered line y = x / 2 from x = 0.5 to 4.5,
  // looking a few pixels across it at each step.
  static int RunsAlongHalfSlope(const Picture& p) {
    int runs = 0;
    bool inRun = false;
    for (int k = 0; k <= 400; ++k) {
      const double x = 0.5 + k * 0.01;
      // The picture shows the view -5..5 on both axes over its size.
      const int px = static_cast<int>((x + 5) / 10 * (p.width - 1) + 0.5);
      const int py = static_cast<int>((5 - x / 2) / 10 * (p.height - 1) + 0.5);
      bool dark = false;
      for (int d = -3; d <= 3 && !dark; ++d)
        if (py + d >= 0 && py + d < p.height) dark = p.Dark(px, py + d);
      if (dark && !inRun) ++runs;
      inRun = dark;
    }
    return runs;
  }
};

TEST_F(ExportPenStylesTest, ADashedCurveIsDashedInSvgAndEps) {
  TPlot2Win& w = Make();
  w.SetViewExtents(0, 0, 5, 5, true);
  NewExplicit("x/2");
  w.Item(0).pen.style = 2;  // dashes
  w.Item(0).pen.color = 0;
  w.AxesShown = 0;
  w.TicksShown = 0;
  w.GridFlags = 0;

  ASSERT_TRUE(ExportSvgAtWindowSize(w, Path("dash.svg")));
  const std::string svg = Read("dash.svg");
  EXPECT_EQ(Run("xmllint --noout dash.svg"), 0) << Read("run.log");
  const auto paths = CurveTest::SvgElements(svg, "path");
  ASSERT_FALSE(paths.empty()) << svg;
  int dashed = 0;
  for (const std::string& e : paths) dashed += e.find("stroke-dasharray=\"20,8\"") != std::string::npos;
  EXPECT_GE(dashed, 1) << svg;
  ASSERT_EQ(Run("rsvg-convert -f png -o dash_svg.png dash.svg && convert dash_svg.png dash_svg.ppm"), 0)
      << Read("run.log");
  EXPECT_GE(RunsAlongHalfSlope(ReadPpm("dash_svg.ppm")), 3);

  ASSERT_TRUE(ExportEpsAtScaleOne(w, Path("dash.eps")));
  ASSERT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw -sOutputFile=dash_eps.ppm dash.eps"),
            0)
      << Read("run.log");
  const Picture eps = ReadPpm("dash_eps.ppm");
  ASSERT_GT(eps.width, 100);
  EXPECT_GE(RunsAlongHalfSlope(eps), 3);

  // A solid curve is one run in both.
  w.Item(0).pen.style = 0;
  ASSERT_TRUE(ExportEpsAtScaleOne(w, Path("solid.eps")));
  ASSERT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw -sOutputFile=solid.ppm solid.eps"), 0);
  EXPECT_EQ(RunsAlongHalfSlope(ReadPpm("solid.ppm")), 1);
}

class EmfNamesTest : public ExportPenStylesTest {
 protected:
  // "E&MF ..." with the name typed into the file dialog and one frame.
  void ExportEmf(TPlot2Win& w, const std::string& path) {
    ChooseExportFile(path);
    testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
      d.Type(211, "1");
      d.Click(1);
    });
    boxes.clear();
    w.CmExportEmf();
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
  }
};

TEST_F(EmfNamesTest, TheMetafileIsWrittenWhereAndAsAsked) {
  TPlot2Win& w = Make();
  NewExplicit("x/2");
  namespace fs = std::filesystem;
  // The extension in any case names a metafile; the file takes it in lower case, as the other formats do.
  ExportEmf(w, Path("fig.EMF"));
  EXPECT_TRUE(fs::exists(Path("fig.emf")));
  EXPECT_FALSE(fs::exists(Path("fig.EMF.emf")));
  EXPECT_EQ(boxes, std::vector<std::string>{"salvo em arquivo EMF"});
  // ".emf" inside a folder's name is no extension.
  fs::create_directories(Path("x.emf.d"));
  ExportEmf(w, Path("x.emf.d/a.emf"));
  EXPECT_TRUE(fs::exists(Path("x.emf.d/a.emf")));
  EXPECT_FALSE(fs::exists(Path("x.emf")));
  for (const std::string& file : {std::string("fig.emf"), std::string("x.emf.d/a.emf")}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Run("emf2svg-conv -i '" + file + "' -o out.svg"), 0) << Read("run.log");
    EXPECT_EQ(Run("xmllint --noout out.svg"), 0) << Read("run.log");
  }
}

}  // namespace
