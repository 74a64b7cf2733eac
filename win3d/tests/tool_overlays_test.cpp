// The marks of the 3D window's tool dialogs on its top layer, and the level
// window's point with its level curve over the 3D view.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "items/orbit_record.h"
#include "services/tools/overlay_pens.h"
#include "services/tools/trace_dlg.h"
#include "win3d/intersection_dlgs.h"
#include "win3d/level_dlg.h"
#include "win3d/level_win.h"
#include "win2d/tests/picture_exports.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// Checks what the 3D window paints over its items for open tool dialogs, by comparing pixels of
// the top layer with the item layer under it. A trace test opens the dialog by command, enters a
// parameter as a user would, repaints the top layer and looks for marks at the pixels where the
// dialog's points project. Expected positions come from the curve's formula or the dialog's state,
// and colours go through the same palette lookup as the overlay. The second fixture puts the level
// window in cursor mode and checks that drawing a level curve over the view leaves camera, surface
// and orbit list as they were.
class ToolOverlayTest : public Plot3Test {
 protected:
  // The helix (cos t, sin t, t/4) over [0, 6] with the trace dialog on it.
  testhooks::DialogDriver Helix() {
    TPlot3Win& w = Make();
    StandardCamera(w);
    w.Camera.boxMin = {-1.2L, -1.2L, -0.2L};
    w.Camera.boxMax = {1.2L, 1.2L, 1.7L};
    // The middle of the box just set: (-0.2 + 1.7) / 2 = 0.75 in z, and 0 in x and y. It has to be
    // kept in step with the two corners by hand.
    w.Camera.boxCentre = {0, 0, 0.75L};
    w.ComputeBoxScale();
    w.Camera.observer = {8, 6, 5};
    // boxObserver starts as a copy of the observer and is then normalized in place, which needs
    // the box scale computed above. The view direction and the fit follow once the observer is
    // final.
    w.Camera.boxObserver = w.Camera.observer;
    w.NormalizeBoxPoint(w.Camera.boxObserver);
    w.ComputeViewDirection();
    w.FitViewToBox();
    AddItem(ItemKind::SpaceCurve, {{0, "cos(t)"}, {1, "sin(t)"}, {2, "t/4"}, {4, "0;6"}}, 0, 6);
    // An EXPECT, because an ASSERT returns without a value and cannot stand in a function that
    // returns a driver.
    EXPECT_TRUE(testhooks::SendCommand(&w, 708));
    trace = w.TraceDialog;
    return testhooks::DialogDriver(trace);
  }
  void Enter(testhooks::DialogDriver& d, const char* text) {
    // The text alone is not enough: Return has to reach field 211 for the dialog to take the
    // value, hence the focus before the key.
    d.Type(211, text);
    d.Focus(211);
    d.PressKey(VK_RETURN);
  }
  void PaintTop() {
    // Marks the top layer as stale so that PaintView draws it again from the dialogs' present
    // state; the tests call this after each change they want to see.
    Win().InvalidateLayers(kTopLayer);
    TClientDC dc(Win());
    Win().PaintView(dc);
  }
  // Follows the overlay's own path from role to table entry to overlay index to palette, so the
  // tests hold no fixed RGB values.
  TColor Colour(int role) { return Win().PaletteColor(OverlayColourIndex(Win(), Win().ColourIndexTable[role])); }
  TPoint Pixel(LdVec3 p) {
    TPoint px;
    Win().ProjectToPixel(p, px);
    return px;
  }
  // The pixels where the top layer differs from the item layer.
  std::vector<TPoint> Changed() {
    // A mark drawn in the colour already under it does not count as changed, so the list can be
    // shorter than the set of pixels drawn.
    std::vector<TPoint> out;
    const TBitmap& top = *Win().Layer(kTopLayer);
    const TBitmap& items = *Win().Layer(kItemLayer);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (top.GetPixel(x, y) != items.GetPixel(x, y)) out.push_back({x, y});
    return out;
  }
  bool Near(TPoint px, TColor colour, int r = 2) {
    // Searches the square of side 2r + 1 about px, 5 x 5 by default, to allow for the rounding of
    // slanted lines. Pixels outside the window are skipped, so a point off the edge is simply not
    // found.
    const TBitmap& top = *Win().Layer(kTopLayer);
    for (int y = px.y - r; y <= px.y + r; ++y)
      for (int x = px.x - r; x <= px.x + r; ++x)
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && top.GetPixel(x, y) == colour) return true;
    return false;
  }
  // Arrows are probed at their middle, away from the head and from the marks at the ends.
  static LdVec3 Mid(LdVec3 a, LdVec3 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
  TTraceDlg* trace = nullptr;
};

TEST_F(ToolOverlayTest, NothingTickedDrawsOnlyThePlusAtThePoint) {
  testhooks::DialogDriver d = Helix();
  Enter(d, "1");
  PaintTop();
  const LdVec3 p = trace->State().Point;
  EXPECT_NEAR(p.x, std::cos(1.0L), 1e-15L);
  const TPoint px = Pixel(p);
  const std::vector<TPoint> changed = Changed();
  ASSERT_FALSE(changed.empty());
  // Strokes of 14 pixels run from 7 before the point to 6 after it and share the centre pixel: 14
  // + 14 - 1 = 27.
  const TColor mark = Colour(1);
  // Two strokes of 14 pixels through P's pixel, and nothing else.
  EXPECT_EQ(changed.size(), 27u);
  for (const TPoint& q : changed) {
    EXPECT_TRUE(q.x == px.x || q.y == px.y) << q.x << "," << q.y;
    EXPECT_LE(std::abs(q.x - px.x), 7) << q.x << "," << q.y;
    EXPECT_LE(std::abs(q.y - px.y), 7) << q.x << "," << q.y;
    EXPECT_EQ(Win().Layer(kTopLayer)->GetPixel(q.x, q.y), mark);
  }
  // Both arms of the plus reach 7 pixels out.
  EXPECT_EQ(Win().Layer(kTopLayer)->GetPixel(px.x - 7, px.y), mark);
  EXPECT_EQ(Win().Layer(kTopLayer)->GetPixel(px.x, px.y - 7), mark);
  // Hidden: nothing.
  trace->HideDialog();
  PaintTop();
  EXPECT_TRUE(Changed().empty());
}

TEST_F(ToolOverlayTest, BothVelocitiesStartWhereTheyShould) {
  testhooks::DialogDriver d = Helix();
  // The order matters: 271 takes the point of the moment as base, so t = 2 is entered first, and
  // entering 1 afterwards moves P and leaves the base behind.
  Enter(d, "2");
  d.Click(271);  // the base point is t = 2
  Enter(d, "1");
  d.Click(272);
  ASSERT_TRUE(trace->SecantShown() && trace->TangentShown());
  PaintTop();
  const CurveTraceState& s = trace->State();
  ASSERT_EQ(s.BaseParameter, 2);
  ASSERT_EQ(s.Parameter, 1);
  // The instantaneous arrow: from B along B's velocity (-sin 2, cos 2, 1/4).
  const LdVec3 b = s.BasePoint;
  // The derivative of (cos t, sin t, t/4) at t = 2.
  const LdVec3 vb{-std::sin(2.0L), std::cos(2.0L), 0.25L};
  EXPECT_NEAR(s.BaseVelocity.x, vb.x, 1e-15L);
  EXPECT_TRUE(Near(Pixel(Mid(b, b + vb)), Colour(4)));
  // Not along P's velocity.
  const LdVec3 p = s.Point, vp = s.Velocity;
  // Radius 1 here, since a wider square could catch a neighbouring mark and fail for the wrong
  // reason.
  EXPECT_FALSE(Near(Pixel(Mid(p, p + vp)), Colour(4), 1));
  // The average, from P (the smaller parameter), and the dot at B.
  const LdVec3 avg{(p.x - b.x) / -1, (p.y - b.y) / -1, (p.z - b.z) / -1};
  EXPECT_NEAR(s.Secant.x, avg.x, 1e-15L);
  EXPECT_TRUE(Near(Pixel(Mid(p, p + avg)), Colour(5)));
  const TPoint bp = Pixel(b);
  EXPECT_EQ(Win().Layer(kTopLayer)->GetPixel(bp.x, bp.y), Colour(5));
  // A second pixel 2 to the right tells a filled dot from a single point.
  EXPECT_EQ(Win().Layer(kTopLayer)->GetPixel(bp.x + 2, bp.y), Colour(5));
}

TEST_F(ToolOverlayTest, InSvgTheBaseDotIsAFilledCircleOfRadiusThree) {
  testhooks::DialogDriver d = Helix();
  Enter(d, "2");
  d.Click(271);
  Enter(d, "1");
  TPlot3Win& w = Win();
  const std::string svg = Path("traco.svg");
  ASSERT_TRUE(ExportSvgAtWindowSize(w, svg));
  const std::string text = ReadWholeFile(svg);
  // The export has the window's size, so the window's pixel coordinates are also those in the SVG
  // text.
  const TPoint b = Pixel(trace->State().BasePoint);
  char dot[160];
  std::snprintf(dot, sizeof dot, "<ellipse cx=\"%d\" cy=\"%d\" rx=\"3\" ry=\"3\"", b.x, b.y);
  EXPECT_NE(text.find(dot), std::string::npos) << dot;
  const std::string log = dir + "/run.log";
  // The log is read when the check fails, to show what xmllint objected to; --nonet keeps it off
  // the network.
  EXPECT_EQ(RunInFolder(dir, "xmllint --noout --nonet traco.svg"), 0) << ReadWholeFile(log);
}

TEST_F(ToolOverlayTest, WhilePrintingThePlusTakesThePrintersExtraWidth) {
  testhooks::DialogDriver d = Helix();
  Enter(d, "1");
  TPlot3Win& w = Win();
  const TPoint px = Pixel(trace->State().Point);
  const TColor mark = Colour(1);
  // The run of mark pixels across the left arm, 5 pixels out.
  auto across = [&](const TBitmap& b) {
    // Column -5 lies within the 7-pixel arm and clear of the vertical stroke, so the count over 9
    // rows is the thickness of the horizontal one.
    int n = 0;
    for (int y = px.y - 4; y <= px.y + 4; ++y) n += b.GetPixel(px.x - 5, y) == mark;
    return n;
  };
  struct Row {
    uint8_t printing;
    int16_t extra;
    // The extra width counts while printing and is ignored otherwise. With 2 the stroke is 2 wide,
    // not 3, and with 0 it stays at 1.
    int width;
  } const table[] = {{0, 2, 1}, {1, 0, 1}, {1, 2, 2}};
  for (const Row& row : table) {
    SCOPED_TRACE(row.extra);
    TBitmap b(kWidth, kHeight);
    TMemoryDC dc(b);
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
    w.Printing = row.printing;
    w.PrinterPenExtra = row.extra;
    w.PaintOverlays(dc);
    // Reset before the check, so that later painting of the window does not take place in printing
    // mode.
    w.Printing = 0;
    w.PrinterPenExtra = 0;
    EXPECT_EQ(across(b), row.width);
  }
}

TEST_F(ToolOverlayTest, AFrenetFrameWhereTheCurveStopsDrawsNoHeads) {
  TPlot3Win& w = Make();
  StandardCamera(w);
  // Its derivative (2t, 2t, 2t) vanishes there, so there is no direction to build a frame from.
  w.FitViewToBox();
  // (1 + tt, 1 + tt, 1 + tt) stands still at t = 0.
  AddItem(ItemKind::SpaceCurve, {{0, "1+tt"}, {1, "1+tt"}, {2, "1+tt"}, {4, "-0.5;0.5"}}, -0.5, 0.5);
  ASSERT_TRUE(testhooks::SendCommand(&w, 708));
  trace = w.TraceDialog;
  testhooks::DialogDriver d(trace);
  Enter(d, "0");
  d.Click(274);
  ASSERT_TRUE(trace->FrenetShown());
  ASSERT_EQ(trace->State().Velocity, (LdVec3{0, 0, 0}));
  PaintTop();
  // The plus alone: T and B are zero, N has no length or no value there.
  const TPoint px = Pixel(trace->State().Point);
  for (const TPoint& q : Changed()) {
    EXPECT_LE(std::abs(q.x - px.x), 7) << q.x << "," << q.y;
    EXPECT_LE(std::abs(q.y - px.y), 7) << q.x << "," << q.y;
  }
}

TEST_F(ToolOverlayTest, TheCurveSurfaceDialogsPointGetsAPlusWhileShown) {
  TPlot3Win& w = Make();
  StandardCamera(w);
  w.FitViewToBox();
  AddItem(ItemKind::ExplicitSurface, {{2, "1"}}, 0, 2);
  AddItem(ItemKind::SpaceCurve, {{0, "t"}, {1, "t"}, {2, "t"}, {4, "0;2"}}, 0, 2);
  ASSERT_TRUE(testhooks::SendCommand(&w, 710));
  auto* cs = dynamic_cast<TIntCSDlg*>(w.CurveSurfaceDialog);
  ASSERT_NE(cs, nullptr);
  // The result is planted straight in the dialog, without a search, so this test covers the
  // drawing alone.
  cs->found = true;
  cs->point[0] = cs->point[1] = cs->point[2] = 1.5L;
  PaintTop();
  const TPoint px = Pixel({1.5L, 1.5L, 1.5L});
  EXPECT_EQ(Win().Layer(kTopLayer)->GetPixel(px.x - 7, px.y), Colour(1));
  EXPECT_EQ(Win().Layer(kTopLayer)->GetPixel(px.x, px.y + 6), Colour(1));
  cs->HideDialog();
  PaintTop();
  EXPECT_TRUE(Changed().empty());
}

class LevelOverlayTest : public Plot3Test {
 protected:
  // "xx+yy+3" over [-2, 2]² with the level window in cursor mode.
  TLevelWin* CursorMode(const char* f) {
    TPlot3Win& w = Make();
    StandardCamera(w);
    surface = AddItem(ItemKind::ExplicitSurface, {{2, f}}, -2, 2);
    // The call above gives one range; the second parameter's range is set here, before
    // RecomputeItem uses both.
    w.Item(surface).rangeLo[1] = -2;
    w.Item(surface).rangeHi[1] = 2;
    w.RecomputeItem(surface);
    w.AutoBox3D();
    w.OpenLevelCurves(static_cast<int16_t>(surface));
    auto* d = dynamic_cast<TLevelDlg*>(w.LevelDialog);
    EXPECT_NE(d, nullptr);
    // Level 4 is chosen to pass through the cursor (1, 0) set below: 1 + 0 + 3 = 4, for both
    // formulas the tests use.
    d->lowEdit->SetText("4");
    d->currentEdit->SetText("4");
    d->highEdit->SetText("5");
    d->countEdit->SetText("2");
    d->CmShowCurrent();
    auto* lw = dynamic_cast<TLevelWin*>(w.LevelWindow);
    EXPECT_NE(lw, nullptr);
    lw->SetMouseMode(kLevelCursorMode);
    lw->cursor = {1, 0};
    lw->UpdateCursor();
    return lw;
  }
  int surface = -1;
};

TEST_F(LevelOverlayTest, TheBoxReachesZeroOnlyWhileTheCurveIsDrawn) {
  TLevelWin* lw = CursorMode("xx+yy+3");
  ASSERT_NE(lw, nullptr);
  TPlot3Win& w = Win();
  // The surface runs from 3 to 11, so its own box does not contain zero; without that the test
  // would have nothing to widen and restore.
  ASSERT_GT(w.Item(surface).boxMin.z, 0);
  const CameraState before = w.Camera;
  const LdVec3 itemLo = w.Item(surface).boxMin, itemHi = w.Item(surface).boxMax;
  // The head of the list as it was; a temporary record left linked in front would change it.
  OrbitRecord* const head = w.Item(surface).orbits;
  {
    // Brings the layers up to date first, since the overlay's picture is compared with the top
    // layer below.
    TClientDC paint(w);
    w.PaintView(paint);
  }
  TBitmap shown(kWidth, kHeight);
  {
    TMemoryDC dc(shown);
    w.DrawWindowOverlay(dc);
  }
  EXPECT_EQ(w.Item(surface).boxMin, itemLo);
  EXPECT_EQ(w.Item(surface).boxMax, itemHi);
  EXPECT_EQ(w.Item(surface).orbits, head);
  for (const auto& [a, b] : {std::pair{before.boxMin, w.Camera.boxMin}, {before.boxMax, w.Camera.boxMax},
                             {before.boxCentre, w.Camera.boxCentre}, {before.boxScale, w.Camera.boxScale},
                             {before.observer, w.Camera.observer}, {before.boxObserver, w.Camera.boxObserver}})
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z);
  EXPECT_EQ(w.Trajectory.TimeLimited, 0);
  // The window shows more than the top layer: the point and its circle.
  EXPECT_FALSE(shown == *w.Layer(kTopLayer));
  // Out of cursor mode nothing is drawn over the top layer.
  lw->SetMouseMode(123);
  TBitmap untouched(kWidth, kHeight);
  const TBitmap blank = untouched;
  {
    TMemoryDC dc(untouched);
    w.DrawWindowOverlay(dc);
  }
  EXPECT_TRUE(untouched == blank);
}


// The most temporary records the surface held at once while the overlay
// traced through the point.
int TemporaryRecords(TPlot3Win& w, int surface, int width, int height) {
  {
    TClientDC paint(w);
    w.PaintView(paint);
  }
  OrbitRecord* const head = w.Item(surface).orbits;
  int most = 0;
  testhooks::SetPollHook([&] {
    int n = 0;
    // Temporary records are linked in front of the old head, so the nodes before it are the ones
    // to count; the test for null ends the walk if the head is not met.
    for (OrbitRecord* r = w.Item(surface).orbits; r && r != head; r = r->next) ++n;
    most = std::max(most, n);
  });
  TBitmap shown(width, height);
  {
    TMemoryDC dc(shown);
    w.DrawWindowOverlay(dc);
  }
  // The hook refers to locals of this function and must be gone before it returns.
  testhooks::SetPollHook(nullptr);
  EXPECT_EQ(w.Item(surface).orbits, head);
  return most;
}

TEST_F(LevelOverlayTest, AClosedLevelCurveIsTracedOnce) {
  ASSERT_NE(CursorMode("xx+yy+3"), nullptr);
  // The level curve is the circle xx + yy = 1: it comes back to its start, and one record holds it
  // whole.
  EXPECT_EQ(TemporaryRecords(Win(), surface, kWidth, kHeight), 1);
}

TEST_F(LevelOverlayTest, AnOpenLevelCurveIsTracedBothWays) {
  ASSERT_NE(CursorMode("x+y+3"), nullptr);
  // The level curve is the line x + y = 1, which leaves the square at both ends, so the trace from
  // the cursor takes one record for each direction.
  EXPECT_EQ(TemporaryRecords(Win(), surface, kWidth, kHeight), 2);
}

}  // namespace
