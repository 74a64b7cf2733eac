// The point under the mouse in the real 3D window: the nearer of two
// planes, a sphere's smaller root, nothing for a line of sight that misses,
// nothing behind the observer; the mouse modes and the trajectories a
// click starts.
#include <cmath>
#include <memory>
#include <vector>

#include "items/orbit_record.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "traject/windows/ivp_kind_dialogs.h"
#include "win3d/tests/surface_test_fixture.h"

namespace {

// A button pressed at the pixel, delivered at once.
void Press(TWindow& w, TMessage::Kind kind, TPoint at) {
  TMessage m;
  m.kind = kind;
  m.window = w.GetHandle();
  m.point = at;
  m.flags = kind == TMessage::LButtonDown ? MK_LBUTTON : MK_RBUTTON;
  DeliverMessage(m);
}

class PickingTest : public SurfaceTest {
 protected:
  // A new window with "1" and "-1" over [-3, 3]^2 (or the given
  // half-width), E = (30, 40, 20).
  void TwoPlanes(long double half = 3) {
    Make();
    upper = Explicit("1", -half, half, 4);
    lower = Explicit("-1", -half, half, 4);
  }
  TPoint CentrePixel() {
    TPoint p;
    EXPECT_TRUE(Win().WorldToScreen(Win().ViewCentre, &p));
    return p;
  }
  // W of the pixel, as the pick takes it.
  LdVec3 ViewPlanePoint(TPoint p) {
    LdVec2 uv;
    Win().ScreenToWorld(p, &uv);
    return Win().Camera.ViewPlaneToWorld(uv);
  }
  // The distance of q from the line E + t (W - E).
  static long double OffLine(LdVec3 e, LdVec3 w, LdVec3 q) {
    const LdVec3 r = w - e, d = q - e;
    const LdVec3 c{r.y * d.z - r.z * d.y, r.z * d.x - r.x * d.z, r.x * d.y - r.y * d.x};
    return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) / std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  }
  int upper = -1, lower = -1;
};

TEST_F(PickingTest, TheNearerOfTwoPlanesOnTheLineOfSight) {
  TwoPlanes();
  TPlot3Win& w = Win();
  const TPoint pixel = CentrePixel();
  const LdVec3 e = w.Camera.observer;
  const LdVec3 wp = ViewPlanePoint(pixel);
  LdVec3 q{};
  ASSERT_EQ(w.PickPoint3D(pixel, q), 0);
  EXPECT_NEAR(static_cast<double>(q.z), 1, 1e-12);
  EXPECT_LT(static_cast<double>(OffLine(e, wp, q)), 1e-12);
  // Near the line through C = (0, 0, 0).
  EXPECT_NEAR(static_cast<double>(q.x), 1.5, 0.5);
  EXPECT_NEAR(static_cast<double>(q.y), 2, 0.6);
  // It lies under the pixel.
  LdVec2 uv, projected;
  w.ScreenToWorld(pixel, &uv);
  w.ProjectPoint3D(q, projected);
  EXPECT_NEAR(static_cast<double>(projected.x), static_cast<double>(uv.x), 1e-12);
  EXPECT_NEAR(static_cast<double>(projected.y), static_cast<double>(uv.y), 1e-12);
  // E and R stay in the extension entries.
  EXPECT_EQ(w.Interp.ExtensionVariables[0].re, e.x);
  EXPECT_EQ(w.Interp.ExtensionVariables[5].re, wp.z - e.z);
  // A hidden item is not picked: the lower plane shows through.
  w.Item(upper).visible = 0;
  ASSERT_EQ(w.PickPoint3D(pixel, q), 0);
  EXPECT_NEAR(static_cast<double>(q.z), -1, 1e-12);
  EXPECT_LT(static_cast<double>(OffLine(e, wp, q)), 1e-12);
}

TEST_F(PickingTest, TheSmallerRootOfASphere) {
  Make();
  // The box as the item dialog leaves it.
  const int s = AddItem(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-4"}});
  Win().Item(s).boxMin = {-2.2L, -2.2L, -2.2L};
  Win().Item(s).boxMax = {2.2L, 2.2L, 2.2L};
  Win().AutoBox3D();
  Fit();
  TPlot3Win& w = Win();
  const TPoint pixel = CentrePixel();
  const LdVec3 e = w.Camera.observer, r = ViewPlanePoint(pixel) - e;
  // |E + t R|^2 = 4: a t^2 + 2 b t + c = 0.
  const long double a = r.x * r.x + r.y * r.y + r.z * r.z;
  const long double b = e.x * r.x + e.y * r.y + e.z * r.z;
  const long double c = e.x * e.x + e.y * e.y + e.z * e.z - 4;
  const long double t = (-b - std::sqrt(b * b - a * c)) / a;
  LdVec3 q{};
  ASSERT_EQ(w.PickPoint3D(pixel, q), 0);
  EXPECT_NEAR(static_cast<double>(q.x), static_cast<double>(e.x + t * r.x), 1e-12);
  EXPECT_NEAR(static_cast<double>(q.y), static_cast<double>(e.y + t * r.y), 1e-12);
  EXPECT_NEAR(static_cast<double>(q.z), static_cast<double>(e.z + t * r.z), 1e-12);
}

TEST_F(PickingTest, ALineOfSightMissingEveryRectangleLeavesThePoint) {
  TwoPlanes();
  TPlot3Win& w = Win();
  // 50 units to the side of C, across the line of sight.
  w.SetViewExtents(-50, 0, 1, 1, false);
  w.ComputeScales();
  const LdVec3 wp = ViewPlanePoint(CentrePixel());
  ASSERT_GT(std::hypot(static_cast<double>(wp.x), static_cast<double>(wp.y)), 40);
  LdVec3 q{7, 8, 9};
  EXPECT_EQ(w.PickPoint3D(CentrePixel(), q), 9);
  EXPECT_EQ(q.x, 7);
  EXPECT_EQ(q.y, 8);
  EXPECT_EQ(q.z, 9);
}

// The rectangle of the planes reaches past the observer: the plane z = 1
// behind the eye must not win over z = -1 in front of it.
TEST_F(PickingTest, NoPickBehindTheObserver) {
  TwoPlanes(6);
  TPlot3Win& w = Win();
  w.Camera.observer = {2, 0, 0.5L};
  w.ComputeViewDirection();
  LdVec2 c;
  w.ProjectPoint3D(w.Camera.boxCentre, c);
  TPoint pixel;
  ASSERT_TRUE(w.WorldToScreen(c, &pixel));
  LdVec3 q{};
  ASSERT_EQ(w.PickPoint3D(pixel, q), 0);
  EXPECT_NEAR(static_cast<double>(q.x), -4, 0.2);
  EXPECT_NEAR(static_cast<double>(q.y), 0, 0.2);
  EXPECT_NEAR(static_cast<double>(q.z), -1, 1e-12);
  // Only the plane behind the eye: nothing, the point kept.
  w.Item(lower).visible = 0;
  EXPECT_EQ(w.PickPoint3D(pixel, q), 9);
  EXPECT_NEAR(static_cast<double>(q.z), -1, 1e-12);
}

TEST_F(PickingTest, ALineOfSightAlongYStillHasRayParameters) {
  TwoPlanes();
  TPlot3Win& w = Win();
  // C = (0, 0, 0) straight ahead along y: R.x = 0 at the centre.
  w.Camera.observer = {0, 40, 20};
  w.ComputeViewDirection();
  w.FitViewToBox();
  LdVec2 c;
  w.ProjectPoint3D(w.Camera.boxCentre, c);
  TPoint pixel;
  ASSERT_TRUE(w.WorldToScreen(c, &pixel));
  const LdVec3 wp = ViewPlanePoint(pixel);
  ASSERT_LT(std::fabs(static_cast<double>(wp.x - w.Camera.observer.x)), 0.05);
  LdVec3 q{};
  ASSERT_EQ(w.PickPoint3D(pixel, q), 0);
  EXPECT_NEAR(static_cast<double>(q.z), 1, 1e-12);
  EXPECT_LT(static_cast<double>(OffLine(w.Camera.observer, wp, q)), 1e-12);
}

class MouseTest : public PickingTest {
 protected:
  // "1", the 310 example and its dx/dt dialog shown with it chosen.
  TIvp10Dlg& Trajectories() {
    TwoPlanes();
    TPlot3Win& w = Win();
    flow = AddItem(ItemKind::SpaceFlow, {{0, "-y"}, {1, "x"}, {2, "0"}}, 0, 1);
    w.IvpItems[0] = static_cast<int16_t>(flow);
    static const int16_t kinds[] = {310, -1};
    auto* d = new TIvp10Dlg(w, "IVP10", kinds, &w.IvpItems[0]);
    EXPECT_TRUE(d->Create());
    d->Show(SW_SHOW);
    d->DialogHidden = 0;
    w.ToolDialogs[static_cast<int>(ToolDialog::Ivp10)] = d;
    w.SetMouseMode(122);
    EXPECT_EQ(w.SelectedToolItem(), flow);
    return *d;
  }
  int Records() {
    int n = 0;
    for (OrbitRecord* r = Win().Item(flow).orbits; r; r = r->next) ++n;
    return n;
  }
  int flow = -1;
};

TEST_F(MouseTest, ClicksStartTrajectoriesAtThePick) {
  TIvp10Dlg& d = Trajectories();
  TPlot3Win& w = Win();
  testhooks::DialogDriver dd(&d);
  dd.Type(215, "7");
  dd.Type(214, "3");
  const TPoint pixel = CentrePixel();
  LdVec3 picked{};
  ASSERT_EQ(w.PickPoint3D(pixel, picked), 0);
  std::vector<int> live;
  testhooks::SetPollHook([&] { live.push_back(w.Trajectory.LiveDrawing); });
  Press(w, TMessage::LButtonDown, pixel);
  testhooks::SetPollHook(nullptr);
  ASSERT_EQ(Records(), 1);
  const OrbitRecord& r = *w.Item(flow).orbits;
  EXPECT_NEAR(static_cast<double>(r.startX), static_cast<double>(picked.x), 1e-15);
  EXPECT_NEAR(static_cast<double>(r.startY), static_cast<double>(picked.y), 1e-15);
  EXPECT_NEAR(static_cast<double>(r.startZ), static_cast<double>(picked.z), 1e-15);
  EXPECT_EQ(r.startT, 0);
  EXPECT_EQ(w.Tools.IvpDelay, 7);
  EXPECT_FALSE(live.empty());
  for (int f : live) EXPECT_EQ(f, 1);
  EXPECT_EQ(w.Trajectory.LiveDrawing, 0);
  // Right: at full speed; the delay is not read.
  dd.Type(215, "9");
  live.clear();
  testhooks::SetPollHook([&] { live.push_back(w.Trajectory.LiveDrawing); });
  Press(w, TMessage::RButtonDown, pixel);
  testhooks::SetPollHook(nullptr);
  EXPECT_EQ(Records(), 2);
  EXPECT_EQ(w.Tools.IvpDelay, 7);
  for (int f : live) EXPECT_EQ(f, 0);
  // A refused delay keeps the one before.
  dd.Type(215, "0");
  Press(w, TMessage::LButtonDown, pixel);
  EXPECT_EQ(Records(), 3);
  EXPECT_EQ(w.Tools.IvpDelay, 7);
  EXPECT_EQ(w.Trajectory.LiveDrawing, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MouseTest, NothingWithoutTheDialogOrAPick) {
  TIvp10Dlg& d = Trajectories();
  TPlot3Win& w = Win();
  d.HideDialog();
  EXPECT_EQ(w.SelectedToolItem(), -1);
  EXPECT_EQ(w.TrajectoryFromClick(CentrePixel(), true), 9);
  EXPECT_EQ(Records(), 0);
  d.Show(SW_SHOW);
  d.DialogHidden = 0;
  // A click beside every surface.
  w.SetViewExtents(-50, 0, 1, 1, false);
  w.ComputeScales();
  EXPECT_EQ(w.TrajectoryFromClick(CentrePixel(), false), 9);
  EXPECT_EQ(Records(), 0);
  EXPECT_EQ(w.Trajectory.LiveDrawing, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MouseTest, RecentringModeMovesOnlyTheView) {
  TwoPlanes();
  TPlot3Win& w = Win();
  w.SetMouseMode(125);
  const LdVec2 centre = w.ViewCentre, half = w.HalfExtents;
  const LdVec3 e = w.Camera.observer;
  const TPoint p{100, 120};
  LdVec2 target;
  w.ScreenToWorld(p, &target);
  Press(w, TMessage::LButtonDown, p);
  EXPECT_EQ(w.ViewCentre.x, centre.x);
  EXPECT_EQ(w.ViewCentre.y, centre.y);
  Press(w, TMessage::RButtonDown, p);
  EXPECT_NEAR(static_cast<double>(w.ViewCentre.x), static_cast<double>(target.x), 1e-12);
  EXPECT_NEAR(static_cast<double>(w.ViewCentre.y), static_cast<double>(target.y), 1e-12);
  EXPECT_NEAR(static_cast<double>(w.HalfExtents.x), static_cast<double>(half.x), 1e-15);
  EXPECT_EQ(w.Camera.observer.x, e.x);
  EXPECT_EQ(w.Camera.observer.y, e.y);
  EXPECT_EQ(w.Camera.observer.z, e.z);
}

}  // namespace
