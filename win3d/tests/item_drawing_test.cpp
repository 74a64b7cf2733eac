// The 3D items by kind on the main 3D window: space curves, their
// indicatrices and arrows, hidden items, families and their stops.
#include <cmath>

#include "platform/input_test_hooks.h"
#include "win3d/segments_3d.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// The L suffix keeps the digits beyond double precision. They matter because the helix takes the
// cosine of 7t with t up to 2 * kPi, about 44, so an error in kPi is multiplied by 14 before the
// 1e-14 comparisons.
constexpr long double kPi = 3.14159265358979323846L;
constexpr ColorRef kRed = RGB(255, 0, 0);

// Items are drawn into a memory page of the fixture's own, so a test can read pixels back without
// a paint. Each test sets a view, adds items with pen colour 4, which comes out as kRed, and looks
// for red where a space point projects.
class ItemDrawingTest : public Plot3Test {
 protected:
  // The window has to exist before View or Curve can use Win(). The page starts white so that
  // later pixel checks see only what the test drew.
  void SetUp() override {
    Plot3Test::SetUp();
    Make();
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  }
  // The window box, E = (30, 40, 20), the view fitted, axes off.
  void View(LdVec3 lo, LdVec3 hi) {
    // The calls below take no arguments and work from what the window holds, so the box is stored
    // before the scale and the observer before the direction, with the fit last. A box from (-2,
    // -2, 0) to (2, 2, 8) gets the centre (0, 0, 4).
    TPlot3Win& w = Win();
    w.Camera.boxMin = lo;
    w.Camera.boxMax = hi;
    w.Camera.boxCentre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    w.ComputeBoxScale();
    w.Camera.observer = {30, 40, 20};
    w.ComputeViewDirection();
    w.FitViewToBox();
  }
  // Text slots 0, 1 and 2 hold x, y and z as functions of t. The returned index stays the handle
  // for the item, and n is the number of steps over [t0, t1].
  int Curve(const char* x, const char* y, const char* z, long double t0, long double t1, int16_t n = 150) {
    const int i = AddItem(ItemKind::SpaceCurve, {{0, x}, {1, y}, {2, z}}, t0, t1);
    PlotItem& it = Win().Item(i);
    it.rangeLo[0] = t0;
    it.rangeHi[0] = t1;
    it.opt117 = n;
    it.pen = PenSpec{4, 1, 0};
    return i;
  }
  // Looks at the 3 x 3 pixels around the projected point, which absorbs a rounding of one pixel.
  // The same slack applies to absence checks, so a point expected blank must lie well clear of
  // anything drawn.
  bool RedAt(LdVec3 p) {
    TPoint px;
    Win().ProjectToPixel(p, px);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (page.GetPixel(px.x + dx, px.y + dy) == kRed) return true;
    return false;
  }
  // Each comparison adds 0 or 1. Scanning the whole page makes a zero mean that no red was drawn
  // anywhere, which RedAt cannot show.
  int Red() const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += page.GetPixel(x, y) == kRed;
    return n;
  }
  // Declared before dc because members are built in this order and destroyed in reverse: the
  // device context needs the bitmap from its construction to its end.
  TBitmap page{kWidth, kHeight};
  TMemoryDC dc{page};
};

TEST_F(ItemDrawingTest, TheHelixProjectsAndShowsInItsColour) {
  View({-2, -2, 0}, {2, 2, 8});
  TPlot3Win& w = Win();
  const int h = Curve("cos(7t)", "sin(7t)", "t", 0, 2 * kPi);
  struct {
    int sample;
    // Expected results of ProjectPoint3D, in view units and not pixels. The pixel side is covered
    // separately by RedAt on the same space point.
    long double u, v;
  } const table[] = {{0, -0.790250896057348L, -3.94390714733483L},
                     {25, 0.119719331060218L, -3.11761847256247L},
                     {75, 0.787503238676801L, -0.624787792327974L},
                     {150, -0.819790066826411L, 2.04096511373126L}};
  EXPECT_EQ(w.DrawItem(dc, h), 0);
  for (const auto& row : table) {
    SCOPED_TRACE(row.sample);
    // The last sample takes 2 * kPi directly, so the rounding of 150 * (2 * kPi / 150) stays out
    // of the comparison. Sample 75 gives t = pi and the point (-1, 0, pi), up to rounding.
    const long double t = row.sample == 150 ? 2 * kPi : row.sample * (2 * kPi / 150);
    const LdVec3 p{std::cos(7 * t), std::sin(7 * t), t};
    LdVec2 s;
    w.ProjectPoint3D(p, s);
    EXPECT_NEAR(static_cast<double>(s.x), static_cast<double>(row.u), 1e-14);
    EXPECT_NEAR(static_cast<double>(s.y), static_cast<double>(row.v), 1e-14);
    EXPECT_TRUE(RedAt(p));
  }
}

// x = 2sin(t) passes the box side x = 1 at t = pi/6 and swings out to 2. The part with |x| up to 1
// must be drawn, and the points at 1.5 and -1.5 must stay blank although the curve runs through
// them.
TEST_F(ItemDrawingTest, ACurveLeavingTheBoxIsBrokenThere) {
  View({-1, -1, -1}, {1, 1, 1});
  const int c = Curve("2sin(t)", "0", "0", 0, 2 * kPi);
  EXPECT_EQ(Win().DrawItem(dc, c), 0);
  EXPECT_TRUE(RedAt({0.5L, 0, 0}));
  EXPECT_TRUE(RedAt({-0.5L, 0, 0}));
  EXPECT_FALSE(RedAt({1.5L, 0, 0}));
  EXPECT_FALSE(RedAt({-1.5L, 0, 0}));
}

TEST_F(ItemDrawingTest, TheTangentIndicatrixLiesOnTheUnitSphere) {
  View({-2, -2, -2}, {2, 2, 2});
  TPlot3Win& w = Win();
  // Four steps are enough here, since the checked point belongs to t = 0, the start of the range.
  const int c = Curve("cos(7t)", "sin(7t)", "t", 0, 2 * kPi, 4);
  w.Item(c).derivedOp = 190;
  w.Item(c).opt36 = 1;
  EXPECT_EQ(w.DrawItem(dc, c), 0);
  // At t = 0 the unit tangent is (0, 7, 1) / sqrt(50), not the curve's (1, 0, 0).
  const long double r = std::sqrt(50.0L);
  // The derivative at t = 0 is (0, 7, 1), of length about 7.07, so the expected point is near (0,
  // 0.990, 0.141).
  EXPECT_TRUE(RedAt({0, 7 / r, 1 / r}));
  EXPECT_FALSE(RedAt({1, 0, 0}));
}

TEST_F(ItemDrawingTest, HiddenItemsDrawNothing) {
  View({-1, -1, -1}, {1, 1, 1});
  TPlot3Win& w = Win();
  const int c = Curve("t", "0", "0", -0.5L, 0.5L);
  w.Item(c).visible = 0;
  EXPECT_EQ(w.DrawItem(dc, c), 0);
  // Slots 0 to 2 are the first end and 3, 5 and 6 the second; slot 4 is not a coordinate here.
  const int s = AddItem(ItemKind::SpaceSegment, {{0, "-0.5"}, {1, "0"}, {2, "0"}, {3, "0.5"}, {5, "0"}, {6, "0"}});
  w.Item(s).pen = PenSpec{4, 1, 0};
  w.Item(s).visible = 0;
  EXPECT_EQ(w.DrawItem(dc, s), 0);
  const int p = AddItem(ItemKind::SpacePoint, {{0, "0"}, {1, "0"}, {2, "0"}});
  w.Item(p).pen = PenSpec{4, 1, 0};
  w.Item(p).visible = 0;
  EXPECT_EQ(w.DrawItem(dc, p), 0);
  // One count covers the three kinds, because the page is not cleared between the draws and all of
  // them use the red pen.
  EXPECT_EQ(Red(), 0);
  // Shown, the same curve and segment draw.
  w.Item(c).visible = 1;
  EXPECT_EQ(w.DrawItem(dc, c), 0);
  EXPECT_TRUE(RedAt({0.25L, 0, 0}));
}

TEST_F(ItemDrawingTest, AFamilyDrawsEveryMemberAndKeepsItsLetter) {
  View({-1, -1, -1}, {1, 1, 1});
  TPlot3Win& w = Win();
  // Each member is an upright line at x = A, so the members lie apart and the x of a red pixel
  // tells which one was drawn.
  const int c = Curve("A", "0", "t", -0.5L, 0.5L, 20);
  PlotItem& it = w.Item(c);
  it.familyOn = 1;
  it.familyLetter = 1;
  it.familyFrom = -0.8L;
  it.familyTo = 0.8L;
  struct {
    int16_t steps;
    int members;
  } const table[] = {{4, 5}, {0, 1}, {-4, 5}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.steps);
    // Without a fresh page the five lines of the first row would still be there when the single
    // member of the second is checked.
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
    it.familySteps = row.steps;
    // The family runs through its values in variable 1, the letter A. The 7 stored beforehand must
    // be back after the draw.
    w.Interp.SetVariable(1, 7);
    EXPECT_EQ(w.DrawItem(dc, c), 0);
    EXPECT_EQ(w.Interp.VariableTable[1].re, 7);
    const int n = row.members - 1;
    for (int k = 0; k <= 4; ++k) {
      const long double a = -0.8L + 0.4L * k;
      // Five places from -0.8 to 0.8 are probed. With n = 4 each holds a member; with n = 0 only
      // -0.8 does, and testing n first avoids dividing by zero.
      const bool drawn = n == 0 ? k == 0 : k % (4 / n) == 0;
      EXPECT_EQ(RedAt({a, 0, 0.1L}), drawn) << k;
    }
  }
}

// A watched family (negative steps) drawn into the window's own item
// layer shows each member on the client area at once, with no paint; an
// unwatched one shows nothing there until the next paint.
TEST_F(ItemDrawingTest, AWatchedFamilyShowsOnTheClientAreaWithoutAPaint) {
  for (int16_t steps : {-4, 4}) {
    SCOPED_TRACE(steps);
    // A new window for each pass keeps the red of the watched family from showing up in the
    // unwatched one.
    TPlot3Win& w = Make();
    w.Show(SW_SHOWNORMAL);
    View({-1, -1, -1}, {1, 1, 1});
    const int c = Curve("A", "0", "t", -0.5L, 0.5L, 20);
    PlotItem& it = w.Item(c);
    it.familyOn = 1;
    it.familyLetter = 1;
    it.familyFrom = -0.8L;
    it.familyTo = 0.8L;
    it.familySteps = steps;
    it.familyDelay = 0;
    {
      // The layers at the drawing area's size.
      TClientDC screen(w);
      w.RecreateLayers(1, screen);
    }
    TMemoryDC layer(*w.Layer(kItemLayer));
    layer.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
    EXPECT_EQ(w.DrawItem(layer, c), 0);
    const TBitmap shown = testhooks::SurfaceToBitmap(&w);
    ASSERT_GT(shown.Width(), 0);
    for (int k = 0; k <= 4; ++k) {
      TPoint px;
      w.ProjectToPixel({-0.8L + 0.4L * k, 0, 0.1L}, px);
      bool red = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          red = red || shown.GetPixel(px.x + w.DrawOffsetX + dx, px.y + w.DrawOffsetY + dy) == kRed;
      EXPECT_EQ(red, steps < 0) << k;
    }
  }
}

TEST_F(ItemDrawingTest, AKeyEndsTheFamilyAfterItsMember) {
  for (int key : {static_cast<int>('A'), kStopKeyS}) {
    SCOPED_TRACE(key);
    // A window of its own: the key queue starts empty.
    Make();
    View({-1, -1, -1}, {1, 1, 1});
    TPlot3Win& w = Win();
    const int c = Curve("A", "0", "t", -0.5L, 0.5L, 20);
    PlotItem& it = w.Item(c);
    it.familyOn = 1;
    it.familyLetter = 1;
    it.familyFrom = -0.8L;
    it.familyTo = 0.8L;
    it.familySteps = 4;
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
    testhooks::PostKey(&w, key);
    // The poll after the first member fetches it, however recent the last fetch.
    testhooks::PumpAtNextPoll();
    // DrawItem hands back the key that stopped it, where an undisturbed draw gives 0. The member
    // at -0.8 is complete by then and the one at -0.4 has not been started.
    EXPECT_EQ(w.DrawItem(dc, c), key);
    EXPECT_TRUE(RedAt({-0.8L, 0, 0.1L}));
    EXPECT_FALSE(RedAt({-0.4L, 0, 0.1L}));
  }
}

TEST_F(ItemDrawingTest, MonochromeDrawsInColourZeroAndPutsTheColourBack) {
  View({-1, -1, -1}, {1, 1, 1});
  TPlot3Win& w = Win();
  const int c = Curve("t", "0", "0", -0.5L, 0.5L);
  w.Monochrome = true;
  EXPECT_EQ(w.DrawItem(dc, c), 0);
  // The pen is changed only for the length of the draw: the item still holds colour 4, though no
  // red reached the page.
  EXPECT_EQ(w.Item(c).pen.color, 4);
  EXPECT_EQ(Red(), 0);
  w.Monochrome = false;
}

TEST_F(ItemDrawingTest, TheCurveArrowLengthIsStoredUnlessPrinting) {
  View({-1, -1, -1}, {1, 1, 1});
  TPlot3Win& w = Win();
  const int c = Curve("t", "0", "0", -0.5L, 0.5L);
  PlotItem& it = w.Item(c);
  it.polarFlag = 1;
  it.opt30 = 5;
  it.aux[9] = 0;
  it.aux[10] = 0.125L;
  // Printing goes first because the ordinary draw overwrites aux[10]. The stored 0.125 is exact in
  // binary, so it can be compared without a tolerance.
  w.Printing = true;
  w.DrawItem(dc, c);
  w.Printing = false;
  EXPECT_EQ(it.aux[10], 0.125L);
  w.DrawItem(dc, c);
  EXPECT_EQ(it.aux[10], 15 * w.UnitsPerPixel.x);
}

// An end text that does not evaluate counts as 0; the rest of the
// segment is drawn as typed.
TEST_F(ItemDrawingTest, ASegmentEndThatFailsCountsAsZero) {
  View({-1, -1, -1}, {1, 1, 1});
  TPlot3Win& w = Win();
  struct {
    int text;
    LdVec3 drawn, blank;
  } const table[] = {
      {3, {-0.25L, 0, 0}, {0.25L, 0, 0}},    // d: the second end at x = 0
      {0, {0.25L, 0, 0}, {-0.25L, 0, 0}},    // a: the first end at x = 0
      {6, {0.5L, 0, 0.25L}, {0.5L, 0, -0.5L}},  // f: the second end at z = 0
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.text);
    dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
    const int s = AddItem(ItemKind::SpaceSegment, {{0, "-0.5"}, {1, "0"}, {2, "0"}, {3, "0.5"}, {5, "0"}, {6, "0"}});
    PlotItem& it = w.Item(s);
    // For the z text the segment is made upright at x = 0.5, starting from z = 0.5. With the
    // second z counted as 0 it ends there, so 0.25 is covered and -0.5 is not.
    if (row.text == 6) {
      CopyBounded(it.text[0], kItemTextSize, "0.5");
      CopyBounded(it.text[2], kItemTextSize, "0.5");
    }
    CopyBounded(it.text[row.text], kItemTextSize, "2*+");
    it.pen = PenSpec{4, 1, 0};
    it.opt117 = 20;
    EXPECT_EQ(w.DrawItem(dc, s), 0);
    EXPECT_TRUE(RedAt(row.drawn));
    EXPECT_FALSE(RedAt(row.blank));
  }
}

}  // namespace

// The window's own paint: items by kind after the painted surfaces, then
// the box and axes; an empty window shows its axes and keeps them off.
TEST_F(ItemDrawingTest, TheItemLayerDrawsTheItemsThenTheBoxAndAxes) {
  View({-2, -2, 0}, {2, 2, 8});
  TPlot3Win& w = Win();
  w.AxesShown = 0;
  w.Camera.boxShown = 1;
  EXPECT_EQ(w.DrawAllItems(dc), 0);
  // The empty window draws its axes with AxesShown at 0, and the setting must come out unchanged.
  EXPECT_EQ(w.AxesShown, 0);
  const int emptyInk = kWidth * kHeight - [&] {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += page.GetPixel(x, y) == RGB(255, 255, 255);
    return n;
  }();
  EXPECT_GT(emptyInk, 0) << "an empty window draws its axes";

  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  Curve("cos(7t)", "sin(7t)", "t", 0, 2 * kPi);
  EXPECT_EQ(w.DrawAllItems(dc), 0);
  EXPECT_TRUE(RedAt({std::cos(7 * kPi), std::sin(7 * kPi), kPi}));
  int boxInk = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const ColorRef c = page.GetPixel(x, y);
      // Red is left out so that the helix cannot pass for the box.
      boxInk += c != RGB(255, 255, 255) && c != kRed;
    }
  EXPECT_GT(boxInk, 0) << "the box is drawn after the items";
}
