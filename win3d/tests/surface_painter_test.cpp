// The painted surfaces: the index sorter, the facets of the explicit
// example, the fill colours in the real window's item layer, the spectrum,
// hollow facets and a failed allocation.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "win3d/index_sorter.h"
#include "win3d/surface_painter.h"
#include "win3d/tests/surface_test_fixture.h"

namespace {

TEST(IndexSorterTest, APermutationSortedDownOrUpWithTies) {
  std::mt19937 rng(73);
  for (int n : {0, 1, 2, 1297}) {
    std::vector<long double> keys(n);
    // Few distinct values: many ties.
    for (long double& k : keys) k = static_cast<long double>(rng() % 50) / 7;
    for (bool up : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (up ? " up" : " down"));
      IndexSorter s;
      ASSERT_TRUE(IndexSortInit(s, keys.data(), n, up));
      // One slot more than the sorter may fill, preset to -7: if it changes, the sort wrote past
      // n. For n = 0 it is the only slot.
      std::vector<int32_t> order(n + 1, -7);
      ASSERT_TRUE(HeapSortIndices(s, order.data()));
      EXPECT_EQ(order[n], -7);
      std::vector<int32_t> seen(order.begin(), order.begin() + n);
      std::sort(seen.begin(), seen.end());
      // The sorted copy must read 0 to n - 1, which shows that no index is lost or doubled.
      for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i);
      for (int i = 1; i < n; ++i) {
        if (up)
          ASSERT_LE(keys[order[i - 1]], keys[order[i]]) << i;
        else
          ASSERT_GE(keys[order[i - 1]], keys[order[i]]) << i;
      }
      // The sorter lets go of the arrays when done, so a second sort needs IndexSortInit again.
      EXPECT_EQ(s.keys, nullptr);
      EXPECT_EQ(s.index, nullptr);
    }
  }
}

// The brightness rises from 0.5 at the bottom of the box to 1 at the top, with 0.25 as one over
// the height 4: z = 1 gives 0.5 + 0.125 = 0.625, and 0.625 * 191 = 119.4 becomes 119. Above the
// box it stays at 1. Just below the box it may sink under 0.5, as -0.4 does with 0.45, but -1
// comes out at 0.5 again.
TEST(SpectrumTest, BrightnessFromTheFirstCornerHeight) {
  struct Case {
    long double z;
    ColorRef want;
  };
  // Pen (191, 0, 63), window box z 0 .. 4.
  const Case cases[] = {{0, RGB(95, 0, 31)},   {1, RGB(119, 0, 39)},    {2, RGB(143, 0, 47)},
                        {3, RGB(167, 0, 55)},  {4, RGB(191, 0, 63)},    {5, RGB(191, 0, 63)},
                        {-0.4L, RGB(86, 0, 28)}, {-1, RGB(95, 0, 31)}};
  for (const Case& c : cases)
    EXPECT_EQ(SpectrumFill(RGB(191, 0, 63), SpectrumBrightness(c.z, 0, 0.25L)), c.want) << static_cast<double>(c.z);
  // A flat box: every height at half brightness.
  EXPECT_EQ(SpectrumBrightness(7, 0, 0), 0.5L);
}

class SurfacePainterTest : public SurfaceTest {
 protected:
  // The view from e, fitted, the item layer painted through the window.
  const TBitmap& Paint(LdVec3 e) {
    TPlot3Win& w = Win();
    w.Camera.observer = e;
    w.CameraChanged(true);
    // An item's flags can change between two calls without the camera moving, so the layer is made
    // stale by hand. The reference returned is to the window's own layer, so its pixels should be
    // read before the next Paint.
    w.InvalidateLayers(kItemLayer);
    TClientDC dc(w);
    TRect r{};
    w.Paint(dc, false, r);
    return *w.Layer(kItemLayer);
  }
  ColorRef PixelAt(const TBitmap& b, LdVec3 p) {
    TPoint px;
    Win().ProjectToPixel(p, px);
    // ProjectToPixel marks a point it cannot show with x = -1.
    EXPECT_NE(px.x, -1);
    EXPECT_TRUE(px.x < b.Width() && px.y < b.Height()) << px.x << "," << px.y << " of " << b.Width() << "x" << b.Height();
    return b.GetPixel(px.x, px.y);
  }
};

TEST_F(SurfacePainterTest, TheExplicitExampleGivesItsFacetsDepthsAndSides) {
  TPlot3Win& w = Make();
  // The two ends differ in size by 0.00001, so the middle of the range is 0.000005 and not 0,
  // where the formula would be 0 / 0.
  const int s = Explicit("sin(xx+yy)/(xx+yy)", -3.14158265358979L, 3.14159265358979323846L);
  w.Camera.observer = {30, 40, 20};
  w.ComputeViewDirection();
  w.FitViewToBox();
  std::vector<SurfaceFacet> facets(1296);
  std::vector<long double> depths(1296);
  int32_t count = 0;
  // Both arrays belong to the caller and need room for all 36 * 36 = 1296 cells. A larger depth is
  // farther from the observer: the corner near (-pi, -pi) has 57.85, the opposite one 49.91.
  w.BuildSurfaceFacets(s, count, facets.data(), depths.data());
  ASSERT_EQ(count, 1296);
  EXPECT_EQ(facets[0].item, s);
  EXPECT_EQ(facets[0].j, 0);
  EXPECT_EQ(facets[0].i, 0);
  EXPECT_NEAR(depths[0], 57.8497572370021L, 1e-12L);
  EXPECT_EQ(facets[1295].j, 35);
  EXPECT_EQ(facets[1295].i, 35);
  EXPECT_NEAR(depths[1295], 49.9137693339874L, 1e-12L);
  int side1 = 0;
  for (int k = 0; k < 1296; ++k) side1 += w.Item(s).meshFlags[k];
  EXPECT_EQ(side1, 257);
  // The painter's order: the depths sorted down.
  IndexSorter sorter;
  std::vector<int32_t> order(1296);
  ASSERT_TRUE(IndexSortInit(sorter, depths.data(), count, false));
  ASSERT_TRUE(HeapSortIndices(sorter, order.data()));
  std::vector<long double> sorted(depths);
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  // Depths are compared, not indices, because facets at equal depth may come out in either order.
  for (int k = 0; k < 1296; ++k) ASSERT_EQ(depths[order[k]], sorted[k]);
  // Painted through the window, the example shows.
  const TBitmap& b = Paint({30, 40, 20});
  EXPECT_NE(PixelAt(b, {0.05L, 0.05L, 1}), w.BackgroundColor());
}

TEST_F(SurfacePainterTest, FillColoursBySideShadeAndMonochrome) {
  TPlot3Win& w = Make();
  const int s = Explicit("0", -1, 1);
  PlotItem& it = w.Item(s);
  // 36 cells over -1..1 are 1/18 wide, so this is the centre of the cell next to the middle, clear
  // of the edges.
  const LdVec3 inside{1.0L / 36, 1.0L / 36, 0};
  struct Case {
    const char* what;
    uint8_t shade;
    bool mono;
    LdVec3 eye;
    ColorRef want;
  };
  const Case cases[] = {
      {"shaded from above: word 20", 1, false, {30, 40, 20}, RGB(0, 191, 63)},
      {"shaded from below: word 22", 1, false, {30, 40, -20}, RGB(96, 96, 96)},
      {"unshaded: palette 1", 0, false, {30, 40, 20}, w.PaletteColor(1)},
      {"monochrome", 1, true, {30, 40, 20}, w.PaletteColor(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    it.flag51 = c.shade;
    w.Monochrome = c.mono;
    const TBitmap& b = Paint(c.eye);
    EXPECT_EQ(PixelAt(b, inside), c.want);
    if (c.mono) {
      // The mesh point at the centre lies on the edges: black.
      EXPECT_EQ(PixelAt(b, {0, 0, 0}), RGB(0, 0, 0));
    }
  }
  // The side flags of a surface seen from above are 0.
  Paint({30, 40, 20});
  EXPECT_EQ(it.meshFlags[0], 0);
}

TEST_F(SurfacePainterTest, InterpenetratingPlanesShowTheNearerSurfaceOffTheirCrossing) {
  TPlot3Win& w = Make();
  // With 10 cells over -1..1 each is 0.2 wide, and the one from 0.4 to 0.6 has its centre at 0.5.
  // There the first plane is at 0.25, the second at -0.25.
  const int a = Explicit("0.5x", -1, 1, 10), b = Explicit("-0.5x", -1, 1, 10);
  w.Item(a).flag51 = w.Item(b).flag51 = 1;
  w.Item(a).frontColor = 4;
  w.Item(b).frontColor = 6;
  const TBitmap& page = Paint({30, 40, 20});
  // Cell centres: where a surface lies above the other, the observer above
  // sees it first.
  const ColorRef red = w.PaletteColor(4), blue = w.PaletteColor(6);
  for (long double y : {-0.5L, 0.1L, 0.7L}) {
    EXPECT_EQ(PixelAt(page, {0.5L, y, 0.25L}), red) << static_cast<double>(y);
    EXPECT_EQ(PixelAt(page, {0.7L, y, 0.35L}), red) << static_cast<double>(y);
    EXPECT_EQ(PixelAt(page, {-0.5L, y, 0.25L}), blue) << static_cast<double>(y);
    EXPECT_EQ(PixelAt(page, {-0.7L, y, 0.35L}), blue) << static_cast<double>(y);
  }
}

TEST_F(SurfacePainterTest, TheShadedSphereIsGreyAtItsCentre) {
  TPlot3Win& w = Make();
  w.Item(Sphere()).flag51 = 1;
  const TBitmap& b = Paint({30, 40, 20});
  EXPECT_EQ(PixelAt(b, {0, 0, 0}), RGB(96, 96, 96));
}

TEST_F(SurfacePainterTest, HollowSlowOffAreaAndFailedAllocation) {
  TPlot3Win& w = Make();
  const int s = Explicit("0", -1, 1);
  PlotItem& it = w.Item(s);
  it.flag51 = 1;
  const LdVec3 inside{1.0L / 36, 1.0L / 36, 0};
  const ColorRef bg = w.BackgroundColor();
  it.flag49 = 1;
  EXPECT_EQ(PixelAt(Paint({30, 40, 20}), inside), bg);
  it.flag49 = 0;
  // Slow drawing: not painted here, but its pixel points are current.
  it.polarFlag = 1;
  // Cleared so that a match with p0 shows the pixel points were computed in this paint and not
  // left from the one before.
  it.meshAux[0] = 0;
  EXPECT_EQ(PixelAt(Paint({30, 40, 20}), inside), bg);
  TPoint p0;
  w.ProjectToPixel(it.meshPoints[0], p0);
  EXPECT_EQ(MeshPixel(it, 0).x, p0.x);
  EXPECT_EQ(MeshPixel(it, 0).y, p0.y);
  it.polarFlag = 0;
  EXPECT_EQ(PixelAt(Paint({30, 40, 20}), inside), RGB(0, 191, 63));
  // A corner outside the item's box drops its facet.
  it.flag52 = 0;
  // 37 points lie on a side, so 18 * 37 + 18 = 684 is the middle point, a corner of the cell that
  // holds inside.
  const int mid = 18 * 37 + 18;
  it.meshPoints[mid].z = 5;
  EXPECT_EQ(PixelAt(Paint({30, 40, 20}), inside), bg);
  EXPECT_EQ(MeshPixel(it, mid).x, -1);
  it.meshPoints[mid].z = 0;
  // The switch is global, so it is turned off again right after the failing call; the same page
  // then paints normally, which shows that the failure does not stop the next paint.
  surfacehooks::FailFacetArrays = true;
  TBitmap page(kWidth, kHeight);
  TMemoryDC dc(page);
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(bg));
  EXPECT_EQ(w.PaintSurfaces(dc), 4);
  surfacehooks::FailFacetArrays = false;
  EXPECT_EQ(PixelAt(page, inside), bg);
  EXPECT_EQ(w.PaintSurfaces(dc), 0);
  EXPECT_EQ(PixelAt(page, inside), RGB(0, 191, 63));
}

}  // namespace
