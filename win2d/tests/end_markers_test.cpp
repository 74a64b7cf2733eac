// Circles and arrowheads at the ends of locked explicit curves: open and
// solid, their size on devices of other widths, in SVG, and the arrow's
// direction.
#include <string>
#include <vector>

#include "win2d/curve_renderers.h"
#include "win2d/end_markers.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

using EndMarkerTest = CurveTest;

// y = x/2 locked to [2, 4]: its low end is pixel (350, 200).
struct MarkedPage {
  TBitmap page{501, 501};
  TMemoryDC dc{page};
};

TEST_F(EndMarkerTest, AnOpenCircleShowsTheBackgroundInsideItsRingAndASolidOneIsFilled) {
  struct Case {
    long double size;
    int horzRes;
    bool centreFilled;
    int radius;
  };
  const Case cases[] = {{-3, 1024, false, 3}, {3, 1024, true, 3}, {7, 2048, true, 15}, {7.9L, 1024, true, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.size)) + " at " + std::to_string(c.horzRes));
    Make();
    PlotItem& it = Explicit("X/2", 2, 4);
    it.rangeLocked = 1;
    it.aux[15] = c.size;
    MarkedPage m;
    testhooks::SetDeviceHorzRes(m.dc, c.horzRes);
    m.dc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
    EXPECT_EQ(DrawExplicitItem(*win, m.dc, 0), 0);
    EXPECT_EQ(m.page.GetPixel(350, 200), c.centreFilled ? Blue() : Background());
    // The ring at the radius, nothing just beyond it (straight below the
    // end, where the curve does not run).
    EXPECT_EQ(m.page.GetPixel(350, 200 + c.radius), Blue());
    EXPECT_EQ(m.page.GetPixel(350, 200 + c.radius + 2), Background());
  }
}

TEST_F(EndMarkerTest, APixelOutsideTheMarkerIsTheSameWithAndWithoutIt) {
  ColorRef seen[2];
  for (int k = 0; k < 2; ++k) {
    Make();
    PlotItem& it = Explicit("X/2", 2, 4);
    it.rangeLocked = 1;
    it.aux[15] = k ? 3 : 0;
    MarkedPage m;
    testhooks::SetDeviceHorzRes(m.dc, 1024);
    m.dc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
    DrawExplicitItem(*win, m.dc, 0);
    seen[k] = m.page.GetPixel(355, 200);
  }
  EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(EndMarkerTest, TheCallersBrushComesBack) {
  PlotItem& it = Explicit("X/2", 2, 4);
  it.rangeLocked = 1;
  MarkedPage m;
  const TBrush mine(RGB(9, 8, 7));
  m.dc.SelectObject(mine);
  DrawEndMarker(*win, m.dc, {2, 1}, -3, {kBlue, 1, 0}, TBrush(Blue()));
  EXPECT_EQ(m.dc.GetBrush().Color(), mine.Color());
  DrawEndArrow(*win, m.dc, {2, 1}, 5, {1, 0}, {kBlue, 1, 0}, TBrush(Blue()));
  EXPECT_EQ(m.dc.GetBrush().Color(), mine.Color());
}

TEST_F(EndMarkerTest, TheLowEndArrowOfTheParabolaPointsDownAndLeftWithItsTipOnTheEnd) {
  PlotItem& it = Explicit("X^2", 1, 2);
  it.rangeLocked = 1;
  it.aux[3] = 5;
  ExportSvg("a.svg");
  const std::vector<std::string> heads = SvgElements(Read("a.svg"), "polygon");
  ASSERT_EQ(heads.size(), 1u);
  const std::vector<int> n = Numbers(heads[0].substr(heads[0].find("points=")));
  ASSERT_EQ(n.size(), 6u) << heads[0];
  // Barb, tip, barb.
  EXPECT_EQ(n[2], 300);
  EXPECT_EQ(n[3], 200);
  const double cx = (n[0] + n[2] + n[4]) / 3.0, cy = (n[1] + n[3] + n[5]) / 3.0;
  EXPECT_GT(cx, 300);
  EXPECT_LT(cy, 200);
  // A direction of no length draws none.
  TBitmap page(501, 501);
  TMemoryDC dc(page);
  dc.FillRect(TRect{0, 0, 501, 501}, TBrush(Background()));
  DrawEndArrow(*win, dc, {1, 1}, 5, {0, 0}, {kBlue, 1, 0}, TBrush(Blue()));
  for (int y = 180; y < 220; ++y)
    for (int x = 280; x < 320; ++x) ASSERT_EQ(page.GetPixel(x, y), Background()) << x << "," << y;
}

}  // namespace

namespace {

TEST_F(EndMarkerTest, AWindowWithoutDerivativeTreesPointsItsArrowsAlongTheAxis) {
  win->GameWindow = 1;
  PlotItem& it = Explicit("X^2", 1, 2);
  it.rangeLocked = 1;
  it.aux[3] = 5;
  ExportSvg("g.svg");
  const std::vector<std::string> heads = SvgElements(Read("g.svg"), "polygon");
  ASSERT_EQ(heads.size(), 1u);
  const std::vector<int> n = Numbers(heads[0].substr(heads[0].find("points=")));
  ASSERT_EQ(n.size(), 6u);
  // Pointing left along (-1, 0): both barbs right of the tip, one above
  // and one below it.
  EXPECT_EQ(n[2], 300);
  EXPECT_EQ(n[0], n[4]);
  EXPECT_GT(n[0], 300);
  EXPECT_EQ(n[1] + n[5], 2 * n[3]);
}

}  // namespace
