// The hidden-point tests of the 3D window, against exact lines of sight:
// an implicit sphere, an explicit paraboloid, a square plane, the
// parametric sphere with its facets, the cylindrical example; and the
// clipping of the line of sight.
#include <cmath>
#include <string>

#include "win3d/surface_painter.h"
#include "win3d/tests/surface_test_fixture.h"

namespace {

constexpr long double kPi = 3.14159265358979323846L;

struct Case {
  LdVec3 p;
  bool hidden;
};

class HiddenPointTest : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    Make();
    Win().Camera.observer = {30, 40, 20};
    Win().Camera.hiddenTests = 1;
  }
  // Every case at ray steps from 0.002 to 0.08.
  void Expect(const Case* cases, int n, const char* what) {
    for (long double step : {0.002L, 0.01L, 0.08L}) {
      Win().Camera.rayStep = step;
      for (int k = 0; k < n; ++k) {
        const LdVec3& p = cases[k].p;
        EXPECT_EQ(Win().PointHiddenBySurfaces(p), cases[k].hidden)
            << what << " (" << static_cast<double>(p.x) << ", " << static_cast<double>(p.y) << ", "
            << static_cast<double>(p.z) << ") step " << static_cast<double>(step);
      }
    }
  }
  static LdVec3 AlongE(long double s) {
    const long double n = std::sqrt(30.0L * 30 + 40 * 40 + 20 * 20);
    return {s * 30 / n, s * 40 / n, s * 20 / n};
  }
};

TEST_F(HiddenPointTest, AnImplicitSphere) {
  TPlot3Win& w = Win();
  const int s = AddItem(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-4"}});
  ASSERT_NE(w.Item(s).tree[3], nullptr);
  w.Item(s).boxMin = {-2.2L, -2.2L, -2.2L};
  w.Item(s).boxMax = {2.2L, 2.2L, 2.2L};
  const Case cases[] = {{{0, 0, 0}, true},          {AlongE(-2.5L), true},      {{0, 0, -2.05L}, true},
                        {{-2.05L, 0, 0}, true},     {{0, -2.05L, 0}, true},     {AlongE(2.05L), false},
                        {{0, 0, 2.05L}, false},     {{2.05L, 0, 0}, false},     {{1.5L, -1.5L, 0}, false}};
  Expect(cases, 9, "sphere");
  // A line of sight beside the box is not marched.
  EXPECT_FALSE(w.PointHiddenBySurfaces({-30, 5, 0}));
}

TEST_F(HiddenPointTest, AnExplicitParaboloid) {
  Explicit("xx+yy", -1, 1);
  const Case cases[] = {{{0, 0, 0.5L}, true},   {{0.5L, 0.5L, 0.6L}, true}, {{0.3L, -0.2L, 0.2L}, true},
                        {{0, 0, 1.5L}, false},  {{0, 0, -0.5L}, false},     {{0.9L, 0.9L, 1.5L}, false}};
  Expect(cases, 6, "paraboloid");
  // One march step compares only the ends.
  Win().Camera.marchSteps = 1;
  Win().Camera.marchStepInverse = 1;
  Win().Camera.rayStep = 0.01L;
  EXPECT_TRUE(Win().PointHiddenBySurfaces({0, 0, 0.5L}));
}

TEST_F(HiddenPointTest, ASquarePlane) {
  TPlot3Win& w = Win();
  const int s = Explicit("0", -1, 1, 1);
  w.Item(s).kind = ItemKind::Plane;
  const Case cases[] = {{{-0.5L, -0.5L, -0.3L}, true},
                        {{-1.2L, -1.2L, -0.2L}, true},
                        {{0.5L, 0.5L, -0.5L}, false},
                        {{0, 0, 0.5L}, false}};
  Expect(cases, 4, "plane");
  // Corners in a line make no plane: nothing hidden.
  w.Item(s).meshPoints[3] = w.Item(s).meshPoints[0];
  w.Item(s).meshPoints[1] = w.Item(s).meshPoints[0];
  EXPECT_FALSE(w.PointHiddenBySurfaces({-0.5L, -0.5L, -0.3L}));
}

TEST_F(HiddenPointTest, APlaneWithACornerOffTheAreaKeepsItsOutline) {
  TPlot3Win& w = Win();
  const int s = Explicit("0", -1, 1, 1);
  w.Item(s).kind = ItemKind::Plane;
  // The corner (-1, 1) far to the right of the view.
  w.Item(s).meshPoints[1] = {-1, 30, 0};
  w.Camera.rayStep = 0.01L;
  TPoint corner;
  w.ProjectToPixel(w.Item(s).meshPoints[1], corner);
  EXPECT_EQ(corner.x, -1);
  // Its clamped pixel keeps the outline: the point under the plane stays
  // hidden, points beside it do not become hidden.
  EXPECT_TRUE(w.PointHiddenBySurfaces({-0.5L, -0.5L, -0.3L}));
  for (LdVec3 q : {LdVec3{1.5L, -1.5L, -0.05L}, LdVec3{1.4L, 0, -0.05L}, LdVec3{0, -1.5L, -0.05L}})
    EXPECT_FALSE(w.PointHiddenBySurfaces(q)) << static_cast<double>(q.x) << ", " << static_cast<double>(q.y);
}

TEST_F(HiddenPointTest, TheParametricSphereByItsFacets) {
  TPlot3Win& w = Win();
  const int s = Sphere();
  PlotItem& it = w.Item(s);
  // The pixel points of the last painting.
  TBitmap page(kWidth, kHeight);
  TMemoryDC dc(page);
  ASSERT_EQ(w.PaintSurfaces(dc), 0);
  // A unit vector across the line of sight.
  const LdVec3 across{0.8L, -0.6L, 0};
  const Case cases[] = {{{0, 0, 0}, true},           {AlongE(-1.05L), true},       {AlongE(1.05L), false},
                        {1.05L * across, false},     {0.9L * across, true},        {{0, 0, 1.05L}, false},
                        {{0, 0, -1.05L}, true}};
  // Off: it hides nothing.
  w.Camera.rayStep = 0.01L;
  EXPECT_FALSE(w.PointHiddenBySurfaces({0, 0, 0}));
  w.Camera.hideParametric = 1;
  Expect(cases, 7, "parametric sphere");
  // Cells whose corners were not drawn hide nothing.
  for (int k = 0; k < 37 * 37; ++k) SetMeshPixel(it, k, {-1, 0});
  EXPECT_FALSE(w.PointHiddenBySurfaces({0, 0, 0}));
}

TEST_F(HiddenPointTest, TheCylindricalExampleAndItsTurns) {
  TPlot3Win& w = Win();
  const int s = AddItem(ItemKind::CylindricalSurface, {{2, "rrrcos(3t)/(1+rrrr)"}});
  PlotItem& it = w.Item(s);
  it.rangeLo[0] = 0;
  it.rangeHi[0] = 1.2L;
  it.rangeLo[1] = 0;
  it.rangeHi[1] = 2 * kPi;
  it.gridV = 70;
  w.RecomputeItem(s);
  Fit();
  w.Camera.rayStep = 0.01L;
  // Below the sheet near the middle: hidden; above: not.
  EXPECT_TRUE(w.PointHiddenBySurfaces({0.3L, 0.2L, -0.3L}));
  EXPECT_FALSE(w.PointHiddenBySurfaces({0.3L, 0.2L, 0.4L}));
  // Beside the cylinder, on the far side from the observer: the chord
  // behind the point is no part of its line of sight.
  EXPECT_FALSE(w.PointHiddenBySurfaces({1.4L, 0, 0}));
  LdVec3 nearEnd, farEnd;
  EXPECT_FALSE(w.ClipViewRayToCylinder(s, {1.4L, 0, 0}, nearEnd, farEnd));
  // In front of the cylinder the line of sight crosses it.
  ASSERT_TRUE(w.ClipViewRayToCylinder(s, {-1.4L, -1, 0}, nearEnd, farEnd));
  EXPECT_NEAR(farEnd.x * farEnd.x + farEnd.y * farEnd.y, 1.44L, 1e-12L);
  EXPECT_NEAR(nearEnd.x * nearEnd.x + nearEnd.y * nearEnd.y, 1.44L, 1e-12L);
  // A stale turn count does not make extra marches; the answer is the same.
  it.opt24 = 30000;
  EXPECT_TRUE(w.PointHiddenBySurfaces({0.3L, 0.2L, -0.3L}));
  // An interval starting at 1e25 ends.
  it.rangeLo[1] = 1e25L;
  it.rangeHi[1] = 1e25L + 2 * kPi;
  w.PointHiddenBySurfaces({0.3L, 0.2L, -0.3L});
  LdVec3 a, b;
  // A line of sight tangent to the cylinder.
  w.Camera.observer = {1.2L, 30, 0.1L};
  EXPECT_FALSE(w.ClipViewRayToCylinder(s, {1.2L, -3, 0.1L}, a, b));
  // Straight below the observer: ends P and E inside, nothing outside.
  w.Camera.observer = {0.1L, 0.1L, 30};
  EXPECT_TRUE(w.ClipViewRayToCylinder(s, {0.1L, 0.1L, -1}, a, b));
  EXPECT_EQ(b, (LdVec3{0.1L, 0.1L, -1}));
  EXPECT_FALSE(w.ClipViewRayToBox(s, {5, 5, -1}, a, b, false));
}

TEST_F(HiddenPointTest, TheZClipMovesBothEndsIntoTheItemBox) {
  TPlot3Win& w = Win();
  const int s = Explicit("0", -1, 1, 2);
  PlotItem& it = w.Item(s);
  it.boxMin.z = 0;
  it.boxMax.z = 1;
  LdVec3 a{0, 0, 3}, b{0, 2, -1}, d;
  ASSERT_TRUE(w.ClipSegmentToItemBox(s, a, b, d));
  EXPECT_NEAR(a.z, 1, 1e-15L);
  EXPECT_NEAR(a.y, 1, 1e-15L);
  EXPECT_NEAR(b.z, 0, 1e-15L);
  EXPECT_NEAR(b.y, 1.5L, 1e-15L);
  EXPECT_EQ(d, a - b);
  LdVec3 c{0, 0, 2}, e{1, 1, 3};
  EXPECT_FALSE(w.ClipSegmentToItemBox(s, c, e, d));
}

}  // namespace
