// Polar and parametric curves: the closed circle, the r > 0 filter, end
// circles, dots with a 1-pixel pen, the grid families' pen, and the
// direction arrow of a parametric curve.
#include <string>
#include <vector>

#include "win2d/curve_renderers.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

using PolarParametricTest = CurveTest;

constexpr long double kTwoPi = 6.283185307179586476925286766559L;

TEST_F(PolarParametricTest, TheUnitCircleClosesOnItsFirstPixel) {
  Make(500, 500);
  Add(ItemKind::Polar, {{2, "1"}}, 0, kTwoPi);
  ExportSvg("c.svg");
  const auto paths = SvgPaths(Read("c.svg"));
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].size(), 502u);
  EXPECT_EQ(paths[0].front().x, paths[0].back().x);
  EXPECT_EQ(paths[0].front().y, paths[0].back().y);
}

TEST_F(PolarParametricTest, OnlyPositiveRadiiDrawTwoPetalsAndNoSegmentThroughTheOrigin) {
  Make(501, 501, {-1.2L, 1.2L, -1.2L, 1.2L});
  Add(ItemKind::Polar, {{2, "COS(2T)"}}, 0, kTwoPi).flag50 = 1;
  ExportSvg("p.svg");
  const auto paths = SvgPaths(Read("p.svg"));
  ASSERT_EQ(paths.size(), 3u);
  // Right petal (its two halves first and last), left petal between.
  const int origin = 250;
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    for (const TPoint& p : paths[k]) {
      if (k == 1) {
        ASSERT_LE(p.x, origin);
      } else {
        ASSERT_GE(p.x, origin);
      }
    }
  }
}

TEST_F(PolarParametricTest, PolarEndCirclesOnlyInViewParametricOnesAnywhere) {
  struct Case {
    const char* name;
    uint16_t kind;
    std::vector<std::pair<int, std::string>> texts;
    size_t circles;
  };
  // Both start at (6, 0), outside the view, and end inside it.
  const Case cases[] = {
      {"polar", ItemKind::Polar, {{2, "6-T"}}, 1},
      {"parametric", ItemKind::Parametric, {{0, "6-T"}, {1, "0"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    PlotItem& it = Add(c.kind, c.texts, 0, 3);
    it.aux[15] = 3;
    it.aux[16] = 3;
    ExportSvg("e.svg");
    // On SVG a marker needs its pixel in the window, so the parametric
    // start is left out there too; PicTeX writes both marks.
    EXPECT_EQ(SvgElements(Read("e.svg"), "circle").size(), c.circles);
    ExportTeX("e.tex");
    const std::string tex = Read("e.tex");
    size_t marks = 0;
    for (size_t at = tex.find("bullet"); at != std::string::npos; at = tex.find("bullet", at + 1)) ++marks;
    EXPECT_EQ(marks, c.kind == ItemKind::Polar ? 1u : 2u);
  }
}

TEST_F(PolarParametricTest, ADotParametricCurveDrawsDotsWithAOnePixelPenAndAGridFamilyTakesTheGridWidth) {
  PlotItem& it = Add(ItemKind::Parametric, {{0, "T"}, {1, "0"}}, -5, 5);
  it.opt8 = 1;
  it.pen.width = 5;
  TBitmap& b = Paint();
  EXPECT_EQ(b.GetPixel(250, 250), Blue());
  EXPECT_EQ(b.GetPixel(250, 252), Background());  // not a 5-pixel line
  EXPECT_EQ(it.pen.width, 5);
  // The mapper's grid family: the grid width of the screen, or of the
  // printer while printing.
  it.opt8 = 0;
  it.opt32 = 27;
  win->GridPenWidth = 3;
  win->GridPenWidthPrint = 4;
  Paint();
  EXPECT_EQ(it.pen.width, 3);
}

TEST_F(PolarParametricTest, TheDirectionArrowNeedsItsParameterInTheIntervalAndATangent) {
  struct Case {
    const char* name;
    std::string x, y;
    long double t0;
    bool drawn;
  };
  const Case cases[] = {
      {"at the end", "COS(T)", "SIN(T)", kTwoPi, true},
      {"beyond the end", "COS(T)", "SIN(T)", 6.3L, false},
      {"no tangent", "T^2", "T^3", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    PlotItem& it = Add(ItemKind::Parametric, {{0, c.x}, {1, c.y}}, c.name[0] == 'n' ? -1 : 0, c.name[0] == 'n' ? 1 : kTwoPi);
    it.polarFlag = 1;
    it.aux[9] = c.t0;
    it.opt30 = 5;
    ExportSvg("a.svg");
    const std::string svg = Read("a.svg");
    const size_t heads = SvgElements(svg, "polygon").size() + SvgElements(svg, "line").size();
    EXPECT_EQ(heads > 0, c.drawn) << svg;
    // The head's length in world units, for the printer.
    EXPECT_NEAR(static_cast<double>(it.aux[10]), 15 * static_cast<double>(win->UnitsPerPixel.x), 1e-12);
    win->Printing = true;
    it.opt30 = 50;
    TBitmap page(501, 501);
    TMemoryDC dc(page);
    DrawParametricItem(*win, dc, 0);
    win->Printing = false;
    EXPECT_NEAR(static_cast<double>(it.aux[10]), 15 * static_cast<double>(win->UnitsPerPixel.x), 1e-12);
  }
}

TEST_F(PolarParametricTest, AParametricCurveSetsItsOwnVariable) {
  // Parameter B as the curve's variable: x = B.
  PlotItem& it = Add(ItemKind::Parametric, {{0, "B"}, {1, "0"}}, -5, 5);
  it.opt32 = 'B' - '@';
  TBitmap& b = Paint();
  EXPECT_EQ(b.GetPixel(100, 250), Blue());
  EXPECT_EQ(b.GetPixel(400, 250), Blue());
}

}  // namespace

namespace {

TEST_F(PolarParametricTest, DotCurvesArePlottedAsLinesInPicTeX) {
  struct Case {
    const char* name;
    uint16_t kind;
    std::vector<std::pair<int, std::string>> texts;
  };
  const Case cases[] = {
      {"explicit", ItemKind::Explicit, {{1, "X/3"}}},
      {"parametric", ItemKind::Parametric, {{0, "T"}, {1, "T/3"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    PlotItem& it = Add(c.kind, c.texts, -5, 5);
    it.polarFlag = c.kind == ItemKind::Explicit;
    it.opt8 = c.kind == ItemKind::Parametric;
    ExportTeX("d.tex");
    const std::string tex = Read("d.tex");
    const size_t plot = tex.find("plot ");
    ASSERT_NE(plot, std::string::npos);
    EXPECT_EQ(tex.find("plot ", plot + 1), std::string::npos);
    EXPECT_EQ(tex.find("bullet"), std::string::npos);
  }
}

}  // namespace
