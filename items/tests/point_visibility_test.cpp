// Which points of curves a window draws: the view, the 3D box, surfaces
// between the point and the observer, and the clipping to a circle.
#include <cmath>

#include "items/tests/item_test_win.h"

namespace {

using namespace NodeCode;
namespace K = ItemKind;

// A 3D window whose explicit surfaces hide what lies below them; the other
// hooks count their calls.
class VisibilityTestWin : public ItemTestWin {
 public:
  // Always built for dimension 3; the view test switches Dimension on the finished window when it
  // needs the 2D rules.
  VisibilityTestWin() : ItemTestWin(3) {}
  // A hit means that q lies strictly below the surface height at its x and y, so a point exactly
  // on the surface is not hidden. If the height can't be evaluated, the && stops before z is used
  // and the surface hides nothing. The call overwrites the interpreter's X and Y.
  bool RayHitsExplicitSurface(int index, const LdVec3& q) override {
    ++explicitCalls;
    Interp.SetVariable(LetterX - LetterAt, q.x);
    Interp.SetVariable(LetterY - LetterAt, q.y);
    long double z = 0;
    return EvaluateItemTree(Interp, Item(index).tree[2], &z) && q.z < z;
  }
  // The comma counts the call and then answers false. Since this never hides the point, the
  // outcome depends on the explicit surface alone, while the count still shows which items were
  // asked about.
  bool RayHitsImplicitSurface(int, const LdVec3&) override { return ++otherCalls, false; }
  bool RayHitsCylindricalSurface(int, const LdVec3&) override { return ++otherCalls, false; }
  bool PointBehindParametricSurface(int, const LdVec3&) override { return ++otherCalls, false; }
  bool PointBehindPlane(int, const LdVec3&) override { return ++otherCalls, false; }
  // The window never resets these; a test that measures calls sets them to 0 right before.
  int explicitCalls = 0, otherCalls = 0;
};

// Each test starts with one explicit surface, the plane z = 0, seen from an observer at height 10
// on the z axis, so "towards the observer" means straight up for points on that axis.
class PointVisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    win = std::make_unique<VisibilityTestWin>();
    ASSERT_TRUE(win->Create());
    // Nonzero switches the surface tests on; with 0 no hook may be called at all.
    win->Camera.hiddenTests = 1;
    win->Camera.observer = {0, 0, 10};
    win->Camera.rayStep = 0.1L;
    PlotInventory& inv = *win->Inv;
    surface = ++inv.LastUsedIndex;
    InitPlotItem(&inv.Items[surface], K::ExplicitSurface, 3, 50);
    std::snprintf(inv.Items[surface].text[2], kItemTextSize, "0");
    CompileItem(*win, surface);
    // Without a compiled tree the surface could hide nothing, and the cases that expect a visible
    // point would pass for the wrong reason.
    ASSERT_TRUE(inv.Items[surface].tree[2]);
  }
  void TearDown() override {
    // The window is destroyed while the message box hook is still in place, so a box shown during
    // closing cannot stop the run. Remaining messages are pumped last.
    if (win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  std::unique_ptr<VisibilityTestWin> win;
  int surface = 0;
};

TEST_F(PointVisibilityTest, SurfaceHidesWhatLiesBelowIt) {
  struct Case {
    LdVec3 p;
    bool longStep;
    bool hidden;
  };
  // The point is moved towards the observer before it is compared, by rayStep = 0.1 or by ten
  // times that. From z = -0.05 one step ends at 0.05, above the surface; from -0.5 it ends at
  // -0.4, still below, while the long step ends at 0.5.
  const Case cases[] = {
      {{0, 0, 0}, false, false},      // on the surface: one step up
      {{0, 0, -1}, false, true},
      {{0, 0, -0.05L}, false, false},
      {{0, 0, -0.5L}, false, true},
      {{0, 0, -0.5L}, true, false},   // ten steps up
      {{0.5L, 0.5L, 2}, false, false},
  };
  for (const Case& c : cases) {
    win->LongRayStep = c.longStep;
    EXPECT_EQ(win->PointHiddenBySurfaces(c.p), c.hidden) << static_cast<double>(c.p.z);
  }
}

// Each reason for hiding nothing is set alone and undone before the next, so no assertion can pass
// because of an earlier one. The point at z = -1 is hidden when none of them applies, as the test
// before this one shows.
TEST_F(PointVisibilityTest, ItemsThatHideNothing) {
  PlotItem& it = win->Item(surface);
  const LdVec3 below{0, 0, -1};
  it.flag49 = 1;  // both sides in the background colour
  EXPECT_FALSE(win->PointHiddenBySurfaces(below));
  it.flag49 = 0;
  it.visible = 0;
  EXPECT_FALSE(win->PointHiddenBySurfaces(below));
  it.visible = 1;
  win->Camera.hiddenTests = 0;
  // The earlier calls in this test may have counted, so the count starts again here. otherCalls
  // needs no reset, because the window holds no item of another kind.
  win->explicitCalls = 0;
  EXPECT_FALSE(win->PointHiddenBySurfaces(below));
  EXPECT_EQ(win->explicitCalls, 0);
  EXPECT_EQ(win->otherCalls, 0);
}

TEST_F(PointVisibilityTest, EachSurfaceKindGoesToItsHook) {
  struct Case {
    uint16_t kind;
    int otherCalls;
  };
  const Case cases[] = {
      {K::CylindricalSurface, 1}, {K::ImplicitSurface, 1}, {K::ParametricSurface, 1}, {K::Tube, 1},
      {K::SphericalSurface, 1},   {K::Plane, 1},           {K::Revolution, 1},        {K::SpaceCurve, 0},
  };
  PlotInventory& inv = *win->Inv;
  // The fixture's surface is switched off, as it would hide z = -1 by itself. Only the item added
  // in each round can then cause a call; a space curve is no surface and causes none.
  win->Item(surface).visible = 0;
  for (const Case& c : cases) {
    PlotItem& it = inv.Items[++inv.LastUsedIndex];
    InitPlotItem(&it, c.kind, 3, 50);
    win->otherCalls = 0;
    EXPECT_FALSE(win->PointHiddenBySurfaces({0, 0, -1}));
    EXPECT_EQ(win->otherCalls, c.otherCalls) << c.kind;
    // The item is freed and the index lowered, so the next kind uses the same slot and each round
    // sees exactly one added item.
    FreePlotItem(&it);
    --inv.LastUsedIndex;
  }
}

TEST_F(PointVisibilityTest, ViewEdgesAndBoxFaces) {
  win->Camera.boxMin = {-1, -1, -1};
  win->Camera.boxMax = {1, 1, 1};
  // Surface tests are off so that only the box decides. Its faces belong to it: (1, 0, -1) and
  // (-1, 1, 0) are inside, 1.001 is not.
  win->Camera.hiddenTests = 0;
  EXPECT_TRUE(win->PointInViewBox({1, 0, -1}));
  EXPECT_TRUE(win->PointVisible({-1, 1, 0}));
  EXPECT_FALSE(win->PointVisible({1.001L, 0, 0}));
  // In 2D the edges are excluded, unlike the faces of the box: a point at xmin or ymax is not
  // drawn, one 0.01 further in is. The z value 99 shows that the third coordinate is ignored.
  win->Dimension = 2;
  const LdBox& v = win->ViewBox;
  EXPECT_FALSE(win->PointVisible({v.xmin, 0, 99}));
  EXPECT_FALSE(win->PointVisible({0, v.ymax, 0}));
  EXPECT_TRUE(win->PointVisible({v.xmin + 0.01L, v.ymax - 0.01L, 99}));
  win->Dimension = 3;
}

TEST_F(PointVisibilityTest, TickLengthInWorldUnits) {
  win->TickSizePx = 5;
  // 5 pixels times 0.02 units gives 0.1. The y scale 7 is deliberately far off, so using it would
  // be noticed.
  win->UnitsPerPixel = {0.02L, 7};
  win->ComputeWorldTickSize();
  EXPECT_NEAR(win->WorldTickSize, 0.1L, 1e-18L);
}

TEST_F(PointVisibilityTest, SegmentClippedToTheUnitCircle) {
  struct Case {
    LdVec2 a, b;
    bool replaceBoth;
    int result;
    LdVec2 outA, outB;
  };
  // Half the chord that the line y = 0.5 cuts from the unit circle: sqrt(1 - 0.25).
  const long double s = std::sqrt(0.75L);
  // The result is 0 for two crossings, -1 for a tangent and 1 for none or a segment of no length;
  // with 1 both ends stay. The line counts, not just the segment: with replaceBoth, (-0.5, 0) and
  // (0.5, 0) grow to the whole diameter. Without it only an end more than 0.001 outside moves, so
  // -1.0005 stays and 1.01 becomes 1. A tangent moves both ends to the contact point even without
  // replaceBoth.
  const Case cases[] = {
      {{0.3L, 0.2L}, {0.3L, 0.2L}, true, 1, {0.3L, 0.2L}, {0.3L, 0.2L}},   // a = b
      {{-2, 1}, {2, 1}, false, -1, {0, 1}, {0, 1}},                         // tangent
      {{-2, 1.5L}, {2, 1.5L}, true, 1, {-2, 1.5L}, {2, 1.5L}},              // a miss
      {{-0.5L, 0}, {0.5L, 0}, true, 0, {-1, 0}, {1, 0}},                    // through the centre
      {{-0.5L, 0}, {0.5L, 0}, false, 0, {-0.5L, 0}, {0.5L, 0}},             // wholly inside
      {{-1.0005L, 0}, {1.01L, 0}, false, 0, {-1.0005L, 0}, {1, 0}},         // within 0.001 stays
      {{-3, 0.5L}, {0, 0.5L}, false, 0, {-s, 0.5L}, {0, 0.5L}},
  };
  for (const Case& c : cases) {
    // The ends are changed in place, so each case works on copies.
    LdVec2 a = c.a, b = c.b;
    EXPECT_EQ(win->CircleLineIntersection({0, 0}, 1, a, b, c.replaceBoth), c.result);
    EXPECT_NEAR(a.x, c.outA.x, 1e-15L);
    EXPECT_NEAR(a.y, c.outA.y, 1e-15L);
    EXPECT_NEAR(b.x, c.outB.x, 1e-15L);
    EXPECT_NEAR(b.y, c.outB.y, 1e-15L);
  }
}

}  // namespace
