/*
 * Checks the boxes that the 3D window puts around its items and the window box built from them.
 * ComputeItemBox3D finds the box of one item, while RecomputeItem also applies the growth still
 * due and brings the window box up to date. AutoBox3D rebuilds the window box from the visible
 * items and reports whether it changed. Tests that want the box before that growth must therefore
 * call ComputeItemBox3D, not RecomputeItem. The fixture's helpers add points, straight intrinsic
 * curves and explicit surfaces whose boxes can be worked out by hand.
 */
#include <cmath>

#include "win3d/tests/plot3_test_fixture.h"

namespace {

// Bounds such as 0.7 have no exact binary form, so faces are compared within a margin well above
// rounding at this size.
constexpr long double kTol = 1e-12L;

void ExpectBox(const LdVec3& lo, const LdVec3& hi, LdVec3 wantLo, LdVec3 wantHi, const char* what) {
  EXPECT_NEAR(lo.x, wantLo.x, kTol) << what;
  EXPECT_NEAR(lo.y, wantLo.y, kTol) << what;
  EXPECT_NEAR(lo.z, wantLo.z, kTol) << what;
  EXPECT_NEAR(hi.x, wantHi.x, kTol) << what;
  EXPECT_NEAR(hi.y, wantHi.y, kTol) << what;
  EXPECT_NEAR(hi.z, wantHi.z, kTol) << what;
}

class ItemBoxTest : public Plot3Test {
 protected:
  int Point(const char* x, const char* y, const char* z) {
    return AddItem(ItemKind::SpacePoint, {{0, x}, {1, y}, {2, z}});
  }
  // The curve is a straight line from the origin along x, so x equals the parameter s and the box
  // faces show directly which steps were taken.
  int Intrinsic(long double lo, long double hi, int16_t density) {
    const int i = AddItem(ItemKind::SpaceIntrinsic, {{0, "0"}, {1, "0"}, {4, "0,0,0"}, {5, "1,0,0"}, {6, "0,1,0"}},
                          lo, hi);
    Win().Item(i).density = density;
    return i;
  }
  // AddItem receives only the first parameter range, so the second is set here to the same limits.
  // A grid of n cells each way has (n + 1) squared vertices.
  int Surface(const char* z, long double lo, long double hi, int16_t n) {
    const int i = AddItem(ItemKind::ExplicitSurface, {{2, z}}, lo, hi);
    PlotItem& it = Win().Item(i);
    it.rangeLo[1] = lo;
    it.rangeHi[1] = hi;
    it.gridU = it.gridV = n;
    return i;
  }
};

TEST_F(ItemBoxTest, PointsCurvesAndSegments) {
  TPlot3Win& w = Make();
  const int p = Point("1", "2", "3");
  w.ComputeItemBox3D(p);
  // A point has no size, so it gets 0.25 on each side. RecomputeItem then adds a tenth of the 0.5
  // length at each end, which gives 0.7 to 1.3 in x.
  ExpectBox(w.Item(p).boxMin, w.Item(p).boxMax, {0.75L, 1.75L, 2.75L}, {1.25L, 2.25L, 3.25L}, "point");
  w.RecomputeItem(p);
  ExpectBox(w.Item(p).boxMin, w.Item(p).boxMax, {0.7L, 1.7L, 2.7L}, {1.3L, 2.3L, 3.3L}, "point grown");
  // A cylindrical point (r, theta, z).
  const int c = Point("2", "0", "1");
  w.Item(c).opt32 = 1;
  w.ComputeItemBox3D(c);
  ExpectBox(w.Item(c).boxMin, w.Item(c).boxMax, {1.75L, -0.25L, 0.75L}, {2.25L, 0.25L, 1.25L}, "cylindrical");
  // A segment along x: y and z get 0.5 on each side, then the tenth.
  const int s = AddItem(ItemKind::SpaceSegment, {{0, "0"}, {1, "0"}, {2, "0"}, {3, "1"}, {5, "0"}, {6, "0"}});
  w.ComputeItemBox3D(s);
  // The second end point is read from texts 3, 5 and 6; text 4 is not part of it.
  ExpectBox(w.Item(s).boxMin, w.Item(s).boxMax, {-0.1L, -0.6L, -0.6L}, {1.1L, 0.6L, 0.6L}, "segment");
  // A curve whose z fails everywhere takes the middle of the box so far.
  const int k = AddItem(ItemKind::SpaceCurve, {{0, "t"}, {1, "2t"}, {2, "ln(-1-t)"}});
  w.ComputeItemBox3D(k);
  // The failing z does not spoil the other axes: y = 2t still reaches 2, and a tenth of its length
  // adds 0.2.
  EXPECT_NEAR(w.Item(k).boxMax.y, 2 + 0.2L, kTol);
  // A locked box stays.
  w.Item(k).flag54 = 0;
  // The lock is flag54 at 0, the reverse of what a flag suggests; 1 leaves the box free.
  w.Item(k).boxMin = {5, 5, 5};
  w.ComputeItemBox3D(k);
  EXPECT_EQ(w.Item(k).boxMin, (LdVec3{5, 5, 5}));
}

TEST_F(ItemBoxTest, IntrinsicCurvesStepAtLeastTenAndAtMostAHundredThousandTimes) {
  TPlot3Win& w = Make();
  // A straight line along x: the box runs from the first step to the end.
  const int i = Intrinsic(0, 1, 0);
  w.ComputeItemBox3D(i);
  // Density 0 is raised to ten steps, so the first lies at 0.1. The start point itself is not
  // taken into the box.
  EXPECT_NEAR(w.Item(i).boxMin.x, 0.1L, kTol);
  EXPECT_NEAR(w.Item(i).boxMax.x, 1, kTol);
  // Both ways from 0.
  const int j = Intrinsic(-2, 3, 5);
  w.ComputeItemBox3D(j);
  EXPECT_NEAR(w.Item(j).boxMin.x, -2, kTol);
  EXPECT_NEAR(w.Item(j).boxMax.x, 3, kTol);
  // s to 1e12 at density 10000 ends, with steps of 1e7.
  const int far = Intrinsic(0, 1e12L, 10000);
  w.ComputeItemBox3D(far);
  // A hundred thousand steps over 1e12 are 1e7 each, so the low face is again the first step.
  // Quotients are compared because a fixed margin would be too fine for numbers this large.
  EXPECT_NEAR(w.Item(far).boxMin.x / 1e7L, 1, 1e-9L);
  EXPECT_NEAR(w.Item(far).boxMax.x / 1e12L, 1, 1e-9L);
}

TEST_F(ItemBoxTest, AnEmptyItemBoxNeitherGrowsNorWidensTheWindowBox) {
  TPlot3Win& w = Make();
  ASSERT_EQ(w.AxesShown, 0);
  // From 0 to 0 there is no step, so the box keeps its low corner above its high one, the mark of
  // an empty box.
  const int e = Intrinsic(0, 0, 10);
  const int p = Point("1", "2", "3");
  w.RecomputeItem(e);
  w.RecomputeItem(p);
  EXPECT_GT(w.Item(e).boxMin.x, w.Item(e).boxMax.x);  // still empty
  ExpectBox(w.Camera.boxMin, w.Camera.boxMax, {0.7L, 1.7L, 2.7L}, {1.3L, 2.3L, 3.3L}, "window box");
  // With nothing else shown an empty box counts as no item: the axis ends.
  w.Item(p).visible = 0;
  EXPECT_TRUE(w.AutoBox3D());
  ExpectBox(w.Camera.boxMin, w.Camera.boxMax, {0, 0, 0}, {2, 2, 2}, "axis ends");
}

TEST_F(ItemBoxTest, ATallSurfaceIsCutAndLockedButAFamilyIsNot) {
  TPlot3Win& w = Make();
  // Nine cells are an odd number, so no vertex falls on x = y = 0, where the formula divides by
  // zero. The nearest ones, at 1/9 from both axes, reach z = 40.5, far taller than the base is
  // wide.
  const int s = Surface("1/(x^2+y^2)", -1, 1, 9);
  w.RecomputeItem(s);
  const PlotItem& it = w.Item(s);
  EXPECT_EQ(it.flag54, 0);
  const LdVec3 e = it.boxMax - it.boxMin;
  // The height is cut to three times the sum of the x and y sides, and flag54 goes to 0 so that
  // the cut box stays.
  EXPECT_NEAR(e.z, 3 * (e.x + e.y), 1e-9L);
  // The vertices above the box sit just above its top face.
  int above = 0;
  // The 100 vertices are those of 9 by 9 cells. Cut ones are moved to 1e-13 above the top, so they
  // still compare as outside the box.
  for (int k = 0; k < 100; ++k) {
    const LdVec3& v = it.meshPoints[k];
    EXPECT_LE(v.z, it.boxMax.z + 1e-13L);
    if (v.z > it.boxMax.z) {
      ++above;
      EXPECT_EQ(v.z, it.boxMax.z + 1e-13L);
    }
  }
  EXPECT_GT(above, 0);
  const int f = Surface("1/(x^2+y^2)", -1, 1, 9);
  w.Item(f).familyOn = 1;
  w.RecomputeItem(f);
  // With familyOn set the box stays free and keeps its full height, about 40 before growth.
  EXPECT_EQ(w.Item(f).flag54, 1);
  EXPECT_GT(w.Item(f).boxMax.z - w.Item(f).boxMin.z, 30);
}

TEST_F(ItemBoxTest, AFlatSurfaceGetsATinyThickness) {
  TPlot3Win& w = Make();
  const int s = Surface("0", 0, 1, 4);
  w.ComputeSurfaceMesh(s);
  EXPECT_EQ(w.Item(s).boxMin.z, -1e-5L);
  EXPECT_EQ(w.Item(s).boxMax.z, 1e-5L);
  // Rows hold 5 vertices, so index 24 is the last corner. Its z is still 0: only the box is
  // thickened, not the mesh.
  EXPECT_EQ(w.Item(s).meshPoints[4 * 5 + 4], (LdVec3{1, 1, 0}));
}

TEST_F(ItemBoxTest, TheWindowBoxChangesOnlyWhenTheItemsDo) {
  TPlot3Win& w = Make();
  const int p = Point("1", "2", "3");
  w.RecomputeItem(p);
  const CameraState before = w.Camera;
  // False means that the box was found unchanged, so the centre, scale, ray step and observer must
  // be exactly as before.
  EXPECT_FALSE(w.AutoBox3D());
  EXPECT_EQ(w.Camera.boxCentre, before.boxCentre);
  EXPECT_EQ(w.Camera.boxScale, before.boxScale);
  EXPECT_EQ(w.Camera.rayStep, before.rayStep);
  EXPECT_EQ(w.Camera.observer, before.observer);
  EXPECT_NEAR(w.Camera.boxCentre.z, 3, kTol);
  // Each side is 0.6 long, so the scale is 1 / 0.6 and the ray step a thousandth of two sides
  // together.
  EXPECT_NEAR(w.Camera.rayStep, 1.2L * 0.001L, kTol);
  EXPECT_NEAR(w.Camera.boxScale.x, 1 / 0.6L, 1e-9L);
  LdVec3 f = w.Camera.observer;
  // NormalizeBoxPoint changes its argument in place, hence the copy f of the observer.
  w.NormalizeBoxPoint(f);
  EXPECT_EQ(w.Camera.boxObserver, f);
  // With the axes shown the item box reaches the origin.
  w.AxesShown = 1;
  w.RecomputeItem(p);
  EXPECT_EQ(w.Item(p).boxMin, (LdVec3{0, 0, 0}));
}

TEST_F(ItemBoxTest, AnImplicitSurfaceKeepsItsBoxAndGrowsAtEachRecompute) {
  TPlot3Win& w = Make();
  const int i = AddItem(ItemKind::ImplicitSurface, {{0, "x^2+y^2+z^2-1"}});
  PlotItem& it = w.Item(i);
  it.boxMin = {-1, -1, -1};
  it.boxMax = {1, 1, 1};
  w.RecomputeItem(i);
  // The box is not derived from the formula, so each call enlarges the last one: a tenth of side 2
  // gives 1.2, then a tenth of 2.4 gives 1.44.
  EXPECT_NEAR(it.boxMax.x, 1.2L, kTol);
  w.RecomputeItem(i);
  EXPECT_NEAR(it.boxMax.x, 1.44L, kTol);
}

TEST_F(ItemBoxTest, AddedPointsGetTheirGrownBox) {
  TPlot3Win& w = Make();
  AddPoint3D(w, 5, 5, 5);
  ASSERT_EQ(w.Inv->LastUsedIndex, 0);
  const PlotItem& it = w.Item(0);
  EXPECT_EQ(it.kind, ItemKind::SpacePoint);
  EXPECT_EQ(it.pen.color, 0);
  // The coordinate is stored as text with 14 decimals, like an expression typed for the item.
  EXPECT_STREQ(it.text[0], "5.00000000000000");
  ExpectBox(it.boxMin, it.boxMax, {4.7L, 4.7L, 4.7L}, {5.3L, 5.3L, 5.3L}, "added point");
  // A full inventory takes nothing.
  ASSERT_TRUE(w.ResizeInventory(0, true));
  AddPoint3D(w, 1, 1, 1);
  EXPECT_EQ(w.Inv->LastUsedIndex, 0);
}

}  // namespace
