// Implicit curves: branches found from random seeds, traced once and
// redrawn from their records; the search's bounds, its stop key, families,
// the 3D cases and the outputs on which no pixels can be read back.
#include <cmath>
#include <numbers>

#include "interp/evaluator.h"
#include "services/tests/curve_test_win.h"
#include "traject/orbit_tracer.h"

namespace {

constexpr int kA = 'A' - '@';

class ImplicitCurveTest : public CurveFixture {
 protected:
  void SetUp() override {
    CurveFixture::SetUp();
    SetImplicitSearchProbe(&probe);
  }
  ImplicitSearchProbe probe;
};

TEST_F(ImplicitCurveTest, ACircleIsOneBranchOnItsRadiusAllRound) {
  Make();
  const int i = AddCurve("X^2+Y^2-9");
  FreshLayer();
  EXPECT_EQ(Draw(i), 0);
  EXPECT_EQ(Records(i), 1);
  EXPECT_EQ(win->Item(i).flag56, 0);
  EXPECT_EQ(probe.seedCalls, 25);
  EXPECT_EQ(probe.polls, 25);

  const ColorRef colour = TracerColour(*win, 5);
  bool sector[360] = {};
  int pixels = 0;
  for (int y = 0; y < layer.Height(); ++y) {
    for (int x = 0; x < layer.Width(); ++x) {
      if (layer.GetPixel(x, y) != colour) continue;
      ++pixels;
      const double dx = x - 250, dy = 250 - y;
      EXPECT_NEAR(std::hypot(dx, dy), 150, 1.5) << x << "," << y;
      int deg = static_cast<int>(std::floor(std::atan2(dy, dx) * 180 / std::numbers::pi));
      sector[(deg + 360) % 360] = true;
    }
  }
  EXPECT_GT(pixels, 800);
  for (int d = 0; d < 360; ++d) EXPECT_TRUE(sector[d]) << d;
}

TEST_F(ImplicitCurveTest, BranchesAreStoredOncePerCurveAndRedrawnWithoutSearching) {
  struct Case {
    const char* F;
    int records;
    bool monochrome;
    long double radius;  // of a branch
  };
  for (const Case& c : {Case{"(X^2+Y^2-4)*(X^2+Y^2-16)", 2, false, 2}, Case{"X^2+Y^2-9", 1, true, 3}}) {
    Make();
    win->Monochrome = c.monochrome;
    const int i = AddCurve(c.F);
    FreshLayer();
    EXPECT_EQ(Draw(i), 0) << c.F;
    EXPECT_EQ(Records(i), c.records) << c.F;

    // The next paint: the stored branches, neither a seed nor a poll.
    probe = {};
    FreshLayer();
    EXPECT_EQ(DrawItems(), 0);
    EXPECT_EQ(probe.seedCalls, 0);
    EXPECT_EQ(probe.polls, 0);
    EXPECT_EQ(Records(i), c.records);
    const int onCircle = win->WorldToScreenX(c.radius);
    EXPECT_EQ(layer.GetPixel(onCircle, 250), TracerColour(*win, 5)) << c.F;
    probe = {};
  }
}

TEST_F(ImplicitCurveTest, AFamilyOfFourSearchesFiveMembers) {
  Make();
  const int i = AddCurve("X^2+Y^2-4-A");
  PlotItem& it = win->Item(i);
  it.familyOn = 1;
  it.familyLetter = kA;
  it.familySteps = 4;
  it.familyFrom = 0;
  it.familyTo = 1;
  FreshLayer();
  EXPECT_EQ(Draw(i), 0);
  ASSERT_EQ(probe.seedCalls, 125);
  for (int k = 0; k < 125; ++k) EXPECT_NEAR(static_cast<double>(probe.parameterAtSeed[k]), (k / 25) * 0.25, 1e-15);
  EXPECT_EQ(Records(i), 5);
  // Left one step past the last member; the caller restores the table.
  EXPECT_NEAR(static_cast<double>(win->Interp.GetVariable(kA)), 1.25, 1e-15);
}

TEST_F(ImplicitCurveTest, KeysDuringTheSearch) {
  Make();
  // S at the third poll: the branch of the first attempts stays.
  int i = AddCurve("X^2+Y^2-9");
  int recordsAtPoll2 = -1;
  probe.keyAt = [&](int poll) {
    if (poll == 2) recordsAtPoll2 = Records(i);
    return poll == 3 ? 'S' : 0;
  };
  FreshLayer();
  EXPECT_EQ(Draw(i), 83);
  EXPECT_EQ(probe.seedCalls, 3);
  EXPECT_EQ(Records(i), recordsAtPoll2);
  EXPECT_EQ(Records(i), 1);
  EXPECT_EQ(win->Item(i).flag56, 0);

  // Another key does not stop the attempts but skips the other members.
  probe = {};
  probe.keyAt = [](int poll) { return poll == 25 ? 'Q' : 0; };
  PlotItem& it = win->Item(i);
  it.familyOn = 1;
  it.familyLetter = kA;
  it.familySteps = 2;
  it.flag56 = 1;
  EXPECT_EQ(Draw(i), 'Q');
  EXPECT_EQ(probe.seedCalls, 25);

  // A long search ends only with S; a quick redraw polls no keys and
  // keeps to 25 attempts.
  struct Case {
    uint8_t quick;
    int seeds, polls;
  };
  for (const Case& c : {Case{0, 100, 100}, Case{1, 25, 0}}) {
    Make();
    probe = {};
    probe.keyAt = [](int poll) { return poll == 100 ? 'S' : 0; };
    i = AddCurve("X^2+Y^2-9");
    win->Item(i).flag55 = 1;
    win->QuickRedraw = c.quick;
    FreshLayer();
    EXPECT_EQ(Draw(i), c.quick ? 0 : 83);
    EXPECT_EQ(probe.seedCalls, c.seeds);
    EXPECT_EQ(probe.polls, c.polls);
    win->QuickRedraw = 0;
  }
}

TEST_F(ImplicitCurveTest, NoSearchWhereItCannotRunOrReadItsPixels) {
  struct Case {
    const char* what;
    const char* F;
    bool printing, range, svg;
    bool flagKept;
  };
  for (const Case& c : {Case{"printing", "X^2+Y^2-9", true, false, false, true},
                        Case{"picture file", "X^2+Y^2-9", false, false, true, true},
                        Case{"range window", "X^2+Y^2-9", false, true, false, true},
                        Case{"null F", "", false, false, false, false}}) {
    Make();
    probe = {};
    const int i = AddCurve(c.F);
    win->Printing = c.printing;
    win->RangeWindow = c.range;
    win->SvgMode = c.svg;
    FreshLayer();
    EXPECT_EQ(Draw(i), 0) << c.what;
    win->Printing = false;
    win->RangeWindow = 0;
    win->SvgMode = 0;
    EXPECT_EQ(probe.seedCalls, 0) << c.what;
    EXPECT_EQ(Records(i), 0) << c.what;
    EXPECT_EQ(win->Item(i).flag56, c.flagKept ? 1 : 0) << c.what;
  }
  // The mapper's range window leaves out an item marked as unmapped.
  Make();
  int i = AddCurve("X^2+Y^2-9");
  EXPECT_EQ(Draw(i), 0);
  win->Item(i).opt34 = 30000;
  win->Item(i).flag56 = 1;
  win->RangeWindow = 1;
  FreshLayer();
  EXPECT_EQ(Draw(i), 0);
  int ink = 0;
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x) ink += layer.GetPixel(x, y) != win->BackgroundColor();
  EXPECT_EQ(ink, 0);
  win->RangeWindow = 0;
}

TEST_F(ImplicitCurveTest, InSpace) {
  // A sign change through a pole is no zero.
  Make(3);
  int i = AddCurve("1/X", ItemKind::ExplicitSurface, 3);
  win->Item(i).boxMin = {-2, -2, -2};
  win->Item(i).boxMax = {2, 2, 2};
  FreshLayer();
  EXPECT_EQ(Draw(i), 0);
  EXPECT_EQ(probe.seedCalls, 25);
  EXPECT_EQ(Records(i), 0);

  // An intersection made in its parameter rectangle: seeds there, at z 0,
  // their coordinate opt34 + 2 then given by that tree.
  Make(3);
  probe = {};
  win->Camera.boxMin = {-3, -3, -3};
  win->Camera.boxMax = {3, 3, 3};
  i = AddCurve("X^2+Y^2-1", ItemKind::Intersection, 3);
  PlotItem& it = win->Item(i);
  it.derivedOp = 152;
  it.rangeLo[0] = 0;
  it.rangeLo[1] = 0.5L;
  it.rangeHi[0] = 2;
  it.rangeHi[1] = 2;
  it.opt34 = 0;
  it.tree[2] = Compile("X+Y");
  FreshLayer();
  EXPECT_EQ(Draw(i), 0);
  ASSERT_GE(Records(i), 1);
  for (const OrbitRecord* r = it.orbits; r; r = r->next) {
    EXPECT_GE(r->startX, 0);
    EXPECT_LE(r->startX, 2);
    EXPECT_GE(r->startY, 0.5L);
    EXPECT_LE(r->startY, 2);
    EXPECT_NEAR(static_cast<double>(r->startX * r->startX + r->startY * r->startY), 1, 1e-3);
    EXPECT_NEAR(static_cast<double>(r->startZ), static_cast<double>(r->startX + r->startY), 1e-12);
    EXPECT_EQ(r->link1, 13);
    EXPECT_EQ(r->link2, 4);
    EXPECT_EQ(r->link3, -1);
  }

  // A damaged coordinate number and a plane code without flow codes: no
  // search, and the request is dropped.
  struct Case {
    uint16_t kind;
    int16_t opt34, planeCode;
  };
  for (const Case& c : {Case{ItemKind::Intersection, 7, 3}, Case{ItemKind::ExplicitSurface, 0, 7}}) {
    Make(3);
    probe = {};
    win->PlaneCode = c.planeCode;
    i = AddCurve("X^2+Y^2-1", c.kind, 3);
    win->Item(i).opt34 = c.opt34;
    FreshLayer();
    EXPECT_EQ(Draw(i), 0);
    EXPECT_EQ(probe.seedCalls, 0) << c.kind;
    EXPECT_EQ(win->Item(i).flag56, 0) << c.kind;
  }
}

}  // namespace
