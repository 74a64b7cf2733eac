/*
 * Checks the camera arithmetic of the 3D view twice: first on a bare CameraState, then through the
 * window that owns one. A camera is set up by writing its box, centre, scale and observer;
 * ComputeViewDirection then derives the axes and distances that Project and ViewPlaneToWorld work
 * from, so a test that changes those inputs calls it again before projecting. The window tests use
 * the same camera state for fitting the view, the axis ends and bringing the observer into range.
 */
#include <cmath>

#include "items/camera_state.h"
#include "shell/vectors.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// Suits results near 1; checks that multiply by the view direction, about 52 long, or project
// there and back allow 1e-13 or 1e-14.
constexpr long double kTol = 1e-15L;

// Takes its argument by value, so the caller keeps the unnormalised vector.
LdVec3 Unit(LdVec3 v) {
  NormalizeVec3(v);
  return v;
}

// The camera of a fresh window: E (30, 40, 20) looking at C (1, 1, 1).
CameraState Fresh() {
  CameraState c;
  c.ComputeViewDirection();
  return c;
}

TEST(CameraTest, AFreshCameraLooksFromItsObserverAtTheBoxCentre) {
  const CameraState c;
  EXPECT_EQ(c.observer, (LdVec3{30, 40, 20}));
  EXPECT_EQ(c.boxCentre, (LdVec3{1, 1, 1}));
  // E - C, not normalised and pointing from the centre to the observer: 30 - 1, 40 - 1, 20 - 1.
  EXPECT_EQ(c.viewDirection, (LdVec3{29, 39, 19}));
  // F agrees with S (x) (E - C) from the start.
  LdVec3 f = c.observer;
  c.NormalizeBoxPoint(f);
  EXPECT_EQ(c.boxObserver, f);
  EXPECT_EQ(c.boxMin, (LdVec3{0, 0, 0}));
  EXPECT_EQ(c.boxMax, (LdVec3{2, 2, 2}));
  EXPECT_EQ(c.axisEndPlus, c.boxMax);
  EXPECT_EQ(c.axisEndMinus, c.boxMin);
  EXPECT_EQ(c.marchSteps, 12);
  EXPECT_EQ(c.turnFrames, 30);
  EXPECT_EQ(c.hideSegments, 1);
  // acos(-1) is pi, so 30 frames of this step make half a turn.
  EXPECT_NEAR(c.turnStep, std::acos(-1.0L) / 30, 1e-18L);
}

// A point at distance s from the plane towards E is magnified by r / (r - s), r being the distance
// from E to C. At s = r/2 the factor is 2, so C + H + U lands on (2, 2); at s = -r it is 1/2, so
// (2, -2) shrinks to (1, -1). Points on the line of sight stay at (0, 0).
TEST(CameraTest, CentralProjectionOntoThePlaneThroughTheCentre) {
  const CameraState c = Fresh();
  const LdVec3 C = c.boxCentre, H = c.horizontalAxis, U = c.VerticalAxis(), D = c.viewDirection;
  const LdVec3 towardsE = Unit(D);
  EXPECT_NEAR(DotVec3(H, D), 0, kTol);
  EXPECT_NEAR(DotVec3(U, D), 0, 1e-13L);
  EXPECT_NEAR(DotVec3(U, U), 1, kTol);
  // Rules out the opposite perpendicular, which would draw the picture upside down.
  EXPECT_GE(U.z, 0);
  const struct {
    const char* what;
    LdVec3 p;
    LdVec2 want;
  } rows[] = {
      {"C", C, {0, 0}},
      {"C + H", C + H, {1, 0}},
      {"C + U", C + U, {0, 1}},
      {"C + 0.5 D", C + 0.5L * D, {0, 0}},
      {"C - 3 D", C - 3.0L * D, {0, 0}},
      {"C + H + U, r/2 towards E", C + H + U + (c.r / 2) * towardsE, {2, 2}},
      {"C + 2H - 2U, r away", C + 2.0L * H - 2.0L * U - c.r * towardsE, {1, -1}},
  };
  for (const auto& row : rows) {
    const LdVec2 q = c.Project(row.p);
    EXPECT_NEAR(q.x, row.want.x, kTol) << row.what;
    EXPECT_NEAR(q.y, row.want.y, kTol) << row.what;
  }
}

TEST(CameraTest, ViewPlaneToWorldInvertsTheProjectionOnThePlane) {
  CameraState c = Fresh();
  for (const LdVec2 uv : {LdVec2{0, 0}, LdVec2{1.5L, -2}, LdVec2{-7, 3.25L}}) {
    const LdVec3 w = c.ViewPlaneToWorld(uv);
    // The returned point must lie in the plane through C across the line of sight; without this,
    // another point on the same ray would also pass the way back.
    EXPECT_NEAR(DotVec3(w - c.boxCentre, c.viewDirection), 0, 1e-13L);
    const LdVec2 back = c.Project(w);
    EXPECT_NEAR(back.x, uv.x, 1e-14L);
    EXPECT_NEAR(back.y, uv.y, 1e-14L);
  }
  // In cube mode the plane still passes through the world centre.
  c.cubeMode = 1;
  c.ComputeViewDirection();
  const LdVec3 w = c.ViewPlaneToWorld({0, 0});
  EXPECT_EQ(w, c.boxCentre);
}

TEST(CameraTest, CubeModeDrawsEveryAxisOfTheBoxAlike) {
  CameraState c;
  c.boxMin = {0, 0, 0};
  c.boxMax = {1, 1, 100};
  c.boxCentre = {0.5L, 0.5L, 50};
  c.boxScale = {1, 1, 0.01L};
  c.cubeMode = 1;
  // F is derived from E before the view direction is computed, since cube mode looks from F. Here
  // it is (29.5, 39.5, -0.3), the last from (20 - 50) * 0.01.
  c.boxObserver = c.observer;
  c.NormalizeBoxPoint(c.boxObserver);
  c.ComputeViewDirection();
  for (long double x : {0.0L, 1.0L})
    for (long double y : {0.0L, 1.0L})
      for (long double z : {0.0L, 100.0L}) {
        LdVec3 p{x, y, z};
        c.NormalizeBoxPoint(p);
        EXPECT_NEAR(std::fabs(p.x), 0.5L, kTol);
        EXPECT_NEAR(std::fabs(p.y), 0.5L, kTol);
        EXPECT_NEAR(std::fabs(p.z), 0.5L, kTol);
      }
  // The normalised corners project as those of a cube seen from F.
  CameraState cube = c;
  // The comparison camera has cube mode off and looks from F at the origin, so its plain
  // projection of (0.5, 0.5, 0.5) must match that of the corner (1, 1, 100).
  cube.cubeMode = 0;
  cube.boxCentre = {0, 0, 0};
  cube.observer = c.boxObserver;
  cube.ComputeViewDirection();
  const LdVec2 a = c.Project({1, 1, 100}), b = cube.Project({0.5L, 0.5L, 0.5L});
  EXPECT_NEAR(a.x, b.x, kTol);
  EXPECT_NEAR(a.y, b.y, kTol);
}

TEST(CameraTest, APointInTheObserversPlaneGetsTheLargeFactor) {
  const CameraState c = Fresh();
  // This point is as far towards E as E itself, where the perspective divisor is zero. The result
  // has to be finite, r * r * 1e16, about 2.7e19.
  const LdVec2 q = c.Project(c.observer + c.horizontalAxis);
  EXPECT_TRUE(std::isfinite(q.x));
  EXPECT_NEAR(q.x / 1e16L, c.r * c.r, 1e-9L);
}

TEST(CameraTest, AnObserverStraightAboveTheCentreStillProjectsFinitely) {
  CameraState c;
  c.boxMin = {-1, -1, -1};
  c.boxMax = {1, 1, 1};
  c.boxCentre = {0, 0, 0};
  c.boxScale = {0.5L, 0.5L, 0.5L};
  // E - C has no horizontal part here, which leaves the horizontal axis without a direction of its
  // own. The camera must cope by keeping rxy positive, without moving the observer.
  c.observer = {0, 0, 50};
  c.ComputeViewDirection();
  EXPECT_EQ(c.observer, (LdVec3{0, 0, 50}));
  EXPECT_GT(c.rxy, 0);
  for (long double x : {-1.0L, 1.0L})
    for (long double z : {-1.0L, 1.0L}) {
      const LdVec2 q = c.Project({x, 1, z});
      EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << x << " " << z;
    }
  // In cube mode the same holds for F.
  c.cubeMode = 1;
  c.boxObserver = {0, 0, 25};
  c.ComputeViewDirection();
  EXPECT_EQ(c.boxObserver, (LdVec3{0, 0, 25}));
  const LdVec2 q = c.Project({1, 1, 1});
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

// Too near means x and y both within twice the unit box edge, the limit itself excluded. Too far
// compares the sum of the absolute coordinates: 29999 + 1.5 exceeds 30000, while exactly 30000
// still passes.
TEST(CameraTest, ObserverRangeTests) {
  CameraState c;
  c.boxMin = {-0.5L, -0.5L, -0.5L};
  c.boxMax = {0.5L, 0.5L, 0.5L};
  c.boxCentre = {0, 0, 0};
  c.boxScale = {1, 1, 1};
  const struct {
    LdVec3 p;
    bool near, far;
  } rows[] = {
      {{1.9L, 5, 0}, false, false},        // only x inside
      {{1.9L, -1.9L, 1000}, true, false},  // z not considered
      {{2, 0, 0}, false, false},
      {{30000, 0, 0}, false, false},  // the limit: 10000 times the L1 diagonal 3
      {{29999, 1.5L, 0}, false, true},
      {{10000, 10000, 10001}, false, true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(c.ObserverTooNear(row.p), row.near) << row.p.x << " " << row.p.y << " " << row.p.z;
    EXPECT_EQ(c.ObserverTooFar(row.p), row.far) << row.p.x << " " << row.p.y << " " << row.p.z;
  }
}

// ---- the window -------------------------------------------------------------------------------

TEST_F(Plot3Test, AWindowNotYetSetUpProjectsWithTheInitialCamera) {
  TPlot3Win w(nullptr, "x.kv3");
  LdVec2 q;
  w.ProjectPoint3D({1, 1, 1}, q);
  EXPECT_NEAR(q.x, 0, kTol);
  EXPECT_NEAR(q.y, 0, kTol);
  w.ProjectPoint3D(LdVec3{1, 1, 1} + w.Camera.horizontalAxis, q);
  EXPECT_NEAR(q.x, 1, kTol);
  EXPECT_EQ(w.Camera.hiddenTests, 1);
  EXPECT_EQ(w.Dimension, 3);
  EXPECT_EQ(w.PlaneCode, 7);
  EXPECT_EQ(w.DocumentKind, 961);
}

TEST_F(Plot3Test, FittingTheViewToTheBoxAndTheSetUpZoom) {
  TPlot3Win& w = Make();
  ASSERT_EQ(w.AxesShown, 0);
  w.Camera.boxMin = {0, 0, 0};
  w.Camera.boxMax = {2, 2, 2};
  w.FitViewToBox();
  EXPECT_NEAR(w.ViewCentre.x, 0.0052109L, 1e-5L);
  EXPECT_NEAR(w.ViewCentre.y, -0.0259355L, 1e-5L);
  EXPECT_NEAR(w.HalfExtents.x, 1.98763L, 1e-5L);
  EXPECT_NEAR(w.HalfExtents.y, 1.59090L, 1e-5L);
  const long double factor = w.ZoomFactor;
  // Zooming in multiplies both half extents by the factor: 1.98763 * 0.7 = 1.39134. The window's
  // own factor is put back afterwards.
  w.ZoomFactor = 0.7L;
  w.ZoomView(true);
  w.ZoomFactor = factor;
  EXPECT_NEAR(w.HalfExtents.x, 1.39134L, 1e-5L);
  EXPECT_NEAR(w.HalfExtents.y, 1.11363L, 1e-5L);
}

TEST_F(Plot3Test, ATallBoxWidensTheViewUntilItFitsVertically) {
  TPlot3Win& w = Make();
  w.Camera.boxMin = {0, 0, 0};
  w.Camera.boxMax = {1, 1, 20};
  w.Camera.boxCentre = {0.5L, 0.5L, 10};
  w.FitViewToBox();
  // The box lies wholly in front of the observer, so its highest and lowest projected points are
  // among the eight corners.
  long double vmin = 1e30L, vmax = -1e30L;
  for (long double x : {0.0L, 1.0L})
    for (long double y : {0.0L, 1.0L})
      for (long double z : {0.0L, 20.0L}) {
        LdVec2 q;
        w.ProjectPoint3D({x, y, z}, q);
        vmin = std::min(vmin, q.y);
        vmax = std::max(vmax, q.y);
      }
  // Half the height with a tenth added, 0.5 * 1.1 = 0.55, after the top is raised by 0.01.
  EXPECT_NEAR(w.HalfExtents.y, 0.55L * ((vmax + 0.01L) - vmin), 1e-9L);
}

TEST_F(Plot3Test, AxisEndsFollowTheBox) {
  TPlot3Win& w = Make();
  w.Camera.boxMin = {0, -2, 0.5L};
  w.Camera.boxMax = {2, 3, 0.0005L};
  w.ComputeAxisEnds();
  // Each end lies 1.3 times as far out as the box bound: 2 * 1.3 = 2.6.
  EXPECT_NEAR(w.Camera.axisEndPlus.x, 2.6L, 1e-15L);
  EXPECT_NEAR(w.Camera.axisEndPlus.y, 3.9L, 1e-15L);
  EXPECT_EQ(w.Camera.axisEndPlus.z, 1);  // 0.00065 is below 0.001
  EXPECT_EQ(w.Camera.axisEndMinus.x, 0);  // a box starting at 0
  EXPECT_NEAR(w.Camera.axisEndMinus.y, -2.6L, 1e-15L);
  // A lower bound above 0 gives -1, not 1.3 * 0.5.
  EXPECT_EQ(w.Camera.axisEndMinus.z, -1);
}

TEST_F(Plot3Test, TheObserverIsBroughtIntoRangeWithinSixteenSteps) {
  TPlot3Win& w = Make();
  w.Camera.boxMin = {-1, -1, -1};
  w.Camera.boxMax = {1, 1, 1};
  w.Camera.boxCentre = {0, 0, 0};
  w.Camera.boxScale = {0.5L, 0.5L, 0.5L};
  w.Camera.observer = {1e6L, 0, 0};
  w.KeepObserverInRange();
  EXPECT_FALSE(w.Camera.ObserverTooFar(w.Camera.observer));
  // Four halvings leave 62500, still too far; the fifth gives 31250. Powers of two keep the
  // division exact, hence the equality.
  EXPECT_EQ(w.Camera.observer.x, 1e6L / 32);  // the L1 limit is 60000
  w.Camera.observer = {1, 1, 5};
  w.KeepObserverInRange();
  // The first doubling gives (2, 2, 10), still closer than 4 in both x and y; the second ends it.
  EXPECT_EQ(w.Camera.observer, (LdVec3{4, 4, 20}));
  // Straight above the centre it never gets far enough: 16 doublings.
  w.Camera.observer = {0, 0, 1};
  w.KeepObserverInRange();
  EXPECT_EQ(w.Camera.observer, (LdVec3{0, 0, 65536}));
  // A box far from the origin: halving cannot help, 16 halvings.
  w.Camera.boxMin = {1e9L, 0, 0};
  w.Camera.boxMax = {1e9L + 1, 1, 1};
  w.Camera.boxCentre = {1e9L + 0.5L, 0.5L, 0.5L};
  // Halving moves the observer towards the origin, not towards the box centre, so the distance
  // stays near 1e9 against a limit of 30000.
  w.Camera.observer = {30, 40, 20};
  w.KeepObserverInRange();
  EXPECT_EQ(w.Camera.observer.x, 30.0L / 65536);
}

TEST_F(Plot3Test, TheMetafileDescriptionCarriesTheFramesVersion) {
  TPlot3Win& w = Make();
  EXPECT_STREQ(w.MetafileDescription, "kurvata3 v.55");
}

}  // namespace
