// The painted sphere in SVG and EPS, read back by their consumers.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "win2d/tests/picture_exports.h"
#include "win3d/tests/surface_test_fixture.h"

namespace {

// A file that cannot be opened gives an empty string, so the counts made from it are 0 and the
// polygon limits fail.
std::string Read(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The search resumes one character after the last match, so overlapping matches count too.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Pixels of the colour in a binary PPM.
int PpmPixels(const std::string& path, int r, int g, int b) {
  std::ifstream f(path, std::ios::binary);
  std::string magic, line;
  int w = 0, h = 0, max = 0;
  f >> magic >> std::ws;
  while (f.peek() == '#') std::getline(f, line);
  f >> w >> h >> max;
  // One whitespace byte separates the maximum from the pixels; skipping all whitespace here could
  // also swallow pixel bytes that happen to have such values.
  f.get();
  int n = 0;
  for (long i = 0; i < static_cast<long>(w) * h; ++i) {
    unsigned char c[3];
    // A missing file leaves w and h at 0 and a short one stops the loop here, so neither counts
    // pixels that were not read.
    if (!f.read(reinterpret_cast<char*>(c), 3)) break;
    n += c[0] == r && c[1] == g && c[2] == b;
  }
  return n;
}

class SurfaceExportTest : public SurfaceTest {
 protected:
  void ShadedSphere(uint8_t hollow) {
    TPlot3Win& w = Make();
    PlotItem& it = w.Item(Sphere());
    it.flag51 = 1;
    it.flag49 = hollow;
    w.CameraChanged(true);
  }
};

TEST_F(SurfaceExportTest, TheShadedSphereInSvgAndEps) {
  for (uint8_t hollow : {0, 1}) {
    SCOPED_TRACE(hollow ? "hollow" : "filled");
    ShadedSphere(hollow);
    const std::string svg = Path(hollow ? "hollow.svg" : "sphere.svg");
    ASSERT_TRUE(ExportSvgAtWindowSize(Win(), svg));
    const std::string text = Read(svg);
    const int polygons = Count(text, "<polygon");
    EXPECT_GT(polygons, 600);
    // 1296 is 36 times 36, one polygon per cell of a mesh with 36 cells each way.
    EXPECT_LE(polygons, 1296);
    // Hollow facets are outlines in the file too.
    EXPECT_EQ(Count(text, "fill=\"none\"") >= polygons, hollow != 0);
    EXPECT_EQ(std::system(("xmllint --noout " + svg).c_str()), 0);
    EXPECT_EQ(std::system(("rsvg-convert -o " + svg + ".png " + svg).c_str()), 0);
    const std::string eps = Path(hollow ? "hollow.eps" : "sphere.eps");
    ASSERT_TRUE(ExportEpsAtScaleOne(Win(), eps));
    // At 72 dots per inch one PostScript point becomes one pixel, so the pixel counts below do not
    // depend on a device default.
    EXPECT_EQ(std::system(("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=ppmraw -r72 -sOutputFile=" + eps + ".ppm " + eps +
                           " > /dev/null 2>&1")
                              .c_str()),
              0);
    // The facets facing the observer are grey (96, 96, 96) where filled.
    const int grey = PpmPixels(eps + ".ppm", 96, 96, 96);
    if (hollow)
      EXPECT_EQ(grey, 0);
    else
      EXPECT_GT(grey, 2000);
  }
}

}  // namespace
