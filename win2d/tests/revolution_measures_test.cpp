// Volumes and areas swept by curves turning about a line, sector areas,
// and the shell and washer integrands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "win2d/revolution_measures.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// Index of the Simpson result in Sums, SumTexts and SumDefined, the entry the measures below are
// read from.
constexpr int kSimpson = 4;

// One curve with its interval, count and axis, and both expected measures. Each pair in texts is a
// text slot of the item and what goes in it: slot 1 holds y of an explicit graph, slots 0 to 3 the
// two ends of a segment.
struct MeasureCase {
  const char* name;
  uint16_t kind;
  std::vector<std::pair<int, std::string>> texts;
  long double a, b;
  int32_t n;
  RevolutionAxis axis;
  long double volume, area, tolerance;
};

// The Cylinder runs from x = 0 to 2 while its interval is 0 to 1, yet the volume is 2 pi: a
// segment is measured whole. The LongNormal rows double the axis coefficients of the same line, so
// an axis used without normalising would fail. The Annulus lies on y = 0 and turns about x = 0,
// sweeping a flat ring: volume 0, area pi * (4 - 1). The Sphere takes 1000 subintervals and a
// looser tolerance.
const MeasureCase kMeasures[] = {
    {"Line", ItemKind::Explicit, {{1, "x"}}, 0, 1, 10, {0, 1, 0}, kPi / 3, std::sqrt(2.0L) * kPi, 1e-12L},
    {"DiagonalSegment", ItemKind::Segment, {{0, "0"}, {1, "0"}, {2, "1"}, {3, "1"}}, 0, 1, 10, {0, 1, 0},
     kPi / 3, std::sqrt(2.0L) * kPi, 1e-12L},
    {"Cylinder", ItemKind::Segment, {{0, "0"}, {1, "1"}, {2, "2"}, {3, "1"}}, 0, 1, 10, {0, 1, 0}, 2 * kPi,
     4 * kPi, 1e-12L},
    {"CylinderLongNormal", ItemKind::Segment, {{0, "0"}, {1, "1"}, {2, "2"}, {3, "1"}}, 0, 1, 10, {0, 2, 0},
     2 * kPi, 4 * kPi, 1e-12L},
    {"Annulus", ItemKind::Segment, {{0, "1"}, {1, "0"}, {2, "2"}, {3, "0"}}, 0, 1, 10, {1, 0, 0}, 0, 3 * kPi,
     1e-12L},
    {"ConstantLongNormal", ItemKind::Explicit, {{1, "1"}}, 0, 2, 10, {0, 2, 0}, 2 * kPi, 4 * kPi, 1e-12L},
    {"Sphere", ItemKind::Parametric, {{0, "cos(t)"}, {1, "sin(t)"}, {6, "0;pi"}}, 0, kPi, 1000, {0, 1, 0},
     4 * kPi / 3, 4 * kPi, 1e-9L},
};

class MeasureTable : public Plot2Test, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(MeasureTable, VolumeThenArea) {
  const MeasureCase& c = GetParam();
  TPlot2Win& w = Make();
  const int i = AddItem(c.kind, c.texts);
  w.Integration.Interval = {c.a, c.b};
  w.Integration.SubintervalCount = c.n;
  ASSERT_EQ(VolumeOfRevolution(w, i, c.axis), 0);
  EXPECT_NEAR(w.Integration.Sums[kSimpson], c.volume, c.tolerance);
  // Kept before the area call overwrites the sums. The two measures differ in every row, so equal
  // texts at the end would mean a stale one.
  const std::string volumeText = w.Integration.SumTexts[kSimpson];
  ASSERT_EQ(SurfaceAreaOfRevolution(w, i, c.axis), 0);
  EXPECT_NEAR(w.Integration.Sums[kSimpson], c.area, c.tolerance);
  EXPECT_NE(w.Integration.SumTexts[kSimpson], volumeText);
}

INSTANTIATE_TEST_SUITE_P(Revolution, MeasureTable, ::testing::ValuesIn(kMeasures),
                         [](const auto& info) { return std::string(info.param.name); });

using RevolutionTest = Plot2Test;

TEST_F(RevolutionTest, SectorsFromTheOrigin) {
  TPlot2Win& w = Make();
  const int circle = AddItem(ItemKind::Parametric, {{0, "cos(t)"}, {1, "sin(t)"}});
  const int ellipse = AddItem(ItemKind::Parametric, {{0, "2cos(t)"}, {1, "sin(t)"}});
  w.Integration.Interval = {0, 2 * kPi};
  w.Integration.SubintervalCount = 100;
  ASSERT_EQ(SectorArea(w, circle), 0);
  EXPECT_NEAR(w.Integration.Sums[kSimpson], kPi, 1e-12L);
  ASSERT_EQ(SectorArea(w, ellipse), 0);
  EXPECT_NEAR(w.Integration.Sums[kSimpson], 2 * kPi, 1e-12L);
}

TEST_F(RevolutionTest, UndefinedIntegralsGive102AndNoNumber) {
  TPlot2Win& w = Make();
  const int root = AddItem(ItemKind::Explicit, {{1, "sqrt(x-0.5)"}});
  const int broken = AddItem(ItemKind::Explicit, {{1, "x+"}});
  w.Integration.Interval = {0, 1};
  w.Integration.SubintervalCount = 10;
  for (int i : {root, broken}) {
    EXPECT_EQ(VolumeOfRevolution(w, i, {0, 1, 0}), 102) << i;
    EXPECT_FALSE(w.Integration.SumDefined[kSimpson]);
    // Read after the first failure and compared after two more, so a failed call has to leave the
    // text as it is.
    const std::string text = w.Integration.SumTexts[kSimpson];
    EXPECT_EQ(SurfaceAreaOfRevolution(w, i, {0, 1, 0}), 102) << i;
    EXPECT_EQ(SectorArea(w, i), 102) << i;
    EXPECT_EQ(w.Integration.SumTexts[kSimpson], text);
  }
  // A segment whose end does not evaluate.
  const int segment = AddItem(ItemKind::Segment, {{0, "0"}, {1, "0"}, {2, "1+"}, {3, "1"}});
  // The code is 1 here, not 102: the bad formula is an end point of the segment, not the
  // integrand.
  EXPECT_EQ(VolumeOfRevolution(w, segment, {0, 1, 0}), 1);
}

TEST_F(RevolutionTest, WasherAndShellIntegrands) {
  TPlot2Win& w = Make();
  // Several cases share these trees, so the builders must leave their inputs intact; the owners
  // outlive the raw pointers in the table.
  TreePtr two(NewNumberNode(2)), one(NewNumberNode(1)), zero(NewNumberNode(0));
  // Entry 24 of the variable table is x. The NAN start makes a failed evaluation fail the
  // comparison too.
  auto at = [&](ExprNode* t, long double x) {
    w.Interp.VariableTable[24] = Complex(x, 0);
    long double v = NAN;
    EXPECT_TRUE(EvaluateItemTree(w.Interp, t, &v));
    return v;
  };
  // The expected value is the integrand at one point, not an integral. The overlap flag goes to
  // the shell builder alone.
  struct Case {
    const char* name;
    bool washer;
    const ExprNode* f;
    const ExprNode* g;
    long double c;
    bool overlap;
    long double x, expected;
  };
  // About y = 1.5 the axis lies between 2 and 1, so the washer closes to a disc of radius 0.5, pi
  // / 4, where plain subtraction of the squares would give 0. In the shells x stands for the
  // distance from the axis, not the abscissa: about x = 1 at 0.25 the value is 2 pi * 0.25 * 2 =
  // pi.
  const Case cases[] = {
      {"washer about y = 0", true, two.get(), one.get(), 0, false, 0.3L, 3 * kPi},
      {"washer about y = 1.5", true, two.get(), one.get(), 1.5L, false, 0.3L, kPi / 4},
      {"washer about y = 3", true, two.get(), one.get(), 3, false, 0.3L, kPi * (4 - 1)},
      {"shell with overlap", false, one.get(), zero.get(), 0, true, 0.5L, kPi},
      {"shell about x = 1", false, two.get(), zero.get(), 1, false, 0.25L, kPi},
  };
  for (const Case& c : cases) {
    // The builder writes into this node in place; a 7 left there matches no expected value.
    TreePtr out(NewNumberNode(7));
    if (c.washer) {
      BuildWasherIntegrand(w, out.get(), c.f, c.g, c.c);
    } else {
      BuildRevolutionIntegrand(w, out.get(), c.f, c.g, c.c, c.overlap);
    }
    EXPECT_NEAR(at(out.get(), c.x), c.expected, 1e-15L) << c.name;
  }
  // The overlap counts the union once: x^2 and its mirror image about x = 1.
  TreePtr f(CompileItemText(w.Interp, "x^2")), out(NewNumberNode(0));
  // Adding both sides would give a height of 2.5 in place of 2.25.
  BuildRevolutionIntegrand(w, out.get(), f.get(), zero.get(), 1, true);
  // At u = 0.5: [0, 2.25] and [0, 0.25]; the union is 2.25 high.
  EXPECT_NEAR(at(out.get(), 0.5L), 2 * kPi * 0.5L * 2.25L, 1e-15L);
}

}  // namespace

namespace {

TEST_F(RevolutionTest, SurfaceRecordOfACurve) {
  TPlot2Win& w = Make();
  w.SetViewExtents(1, 0, 4, 3, true);
  const int s = AddItem(ItemKind::Parametric, {{0, "2"}, {1, "t"}});
  w.Item(s).flag60 = 1;
  w.Item(s).pen = {7, 3, 0};
  RevolutionSettings r;
  r.arcStart = 0.5L;
  r.arcEnd = 2;
  r.arcStartLetter = 1;
  r.arcEndLetter = 2;
  r.angleEndLetter = 3;
  r.axis = {0, 1, 0.5L};
  PlotItem p{};
  InitPlotItem(&p, ItemKind::Revolution, 0, 50);
  FillRevolutionSurfaceItem(w, s, r, &p);
  EXPECT_STREQ(p.text[0], "2");
  EXPECT_STREQ(p.text[1], "t");
  EXPECT_STREQ(p.text[4], "");
  EXPECT_FALSE(std::string(p.text[6]).empty());
  EXPECT_EQ(p.opt24, ItemKind::Parametric);
  EXPECT_EQ(p.flag56, 1);
  EXPECT_EQ(p.flag60, 1);
  // Arc start tied to A and end to B: 201; the angle's end to C: 300.
  EXPECT_EQ(p.aux[3], 201);
  // Each pair of ties packs as start letter + 100 * end letter: 1 + 100 * 2 = 201. The angle's
  // start has no letter, so 0 + 100 * 3 = 300.
  EXPECT_EQ(p.aux[4], 300);
  EXPECT_EQ(p.aux[5], 0);
  EXPECT_EQ(p.aux[0], 0);
  EXPECT_EQ(p.aux[1], 1);
  EXPECT_EQ(p.aux[2], 0.5L);
  EXPECT_EQ(p.aux[6], 0.5L);
  EXPECT_EQ(p.aux[7], 2);
  EXPECT_EQ(p.aux[10], r.angleEnd);
  EXPECT_EQ(p.pen.color, 7);
  EXPECT_EQ(p.pen.width, 3);
  EXPECT_EQ(p.rangeHi[1], 1);
  EXPECT_EQ(p.boxMin.x, w.ViewBox.xmin);
  EXPECT_EQ(p.boxMax.y, w.ViewBox.ymax);
  // The flat view has no depth, so z reaches half its width to either side of zero: an x range of
  // -3 to 5 gives -4 to 4.
  EXPECT_EQ(p.boxMax.z, (w.ViewBox.xmax - w.ViewBox.xmin) / 2);
  EXPECT_EQ(p.boxMin2.z, -p.boxMax.z);
  FreePlotItem(&p);
}

}  // namespace

#include "win2d/solid_windows.h"
#include "win3d/plot_s_win.h"

namespace {

TEST_F(RevolutionTest, SurfaceWindowGetsOneSurfacePerRequest) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Explicit, {{1, "c*x"}});
  // Entry 3 is the letter c; it is set before the request, which carries the value over.
  w.Interp.VariableTable[3] = Complex(3, 0);
  RevolutionSettings r;
  r.arcStartLetter = 1;
  r.arcEndLetter = 2;
  r.axis = {0, 1, 0};
  ASSERT_EQ(RevolutionSurfaceWindow(w, s, r), 0);
  TPlotSWin* sw = w.SurfaceWindow;
  ASSERT_NE(sw, nullptr);
  EXPECT_STREQ(sw->DocName, "surfrev.kv3");
  EXPECT_EQ(sw->Dimension, 3);
  // LastUsedIndex is an index, so 0 means one item.
  ASSERT_EQ(sw->Inv->LastUsedIndex, 0);
  const PlotItem& it = sw->Item(0);
  EXPECT_EQ(it.kind, ItemKind::Revolution);
  EXPECT_EQ(it.opt24, ItemKind::Explicit);
  EXPECT_EQ(it.aux[3], 201);
  EXPECT_EQ(it.aux[1], 1);
  EXPECT_NE(it.userGridU, 0);
  // The parameter's value goes with the formula.
  EXPECT_EQ(sw->Interp.VariableTable[3].re, 3);
  // The window took the surface in: its mesh box inside the window's box,
  // the document modified.
  EXPECT_TRUE(sw->Modified);
  EXPECT_LE(sw->Camera.boxMin.z, it.boxMin.z);
  EXPECT_GE(sw->Camera.boxMax.z, it.boxMax.z);
  EXPECT_LT(it.boxMin.x, it.boxMax.x);
  // A second request adds a second surface to the same window.
  ASSERT_EQ(RevolutionSurfaceWindow(w, s, r), 0);
  EXPECT_EQ(w.SurfaceWindow, sw);
  EXPECT_EQ(sw->Inv->LastUsedIndex, 1);
  // Full: 4, nothing added; a formula that does not compile: 1.
  ASSERT_TRUE(sw->ResizeInventory(1, true));
  // With items at 0 and 1, a size of 1 leaves no room for a third.
  EXPECT_EQ(RevolutionSurfaceWindow(w, s, r), 4);
  EXPECT_EQ(sw->Inv->LastUsedIndex, 1);
  ASSERT_TRUE(sw->ResizeInventory(5, true));
  // Room is made first, so the 1 comes from the bad formula and not from a full window.
  const int bad = AddItem(ItemKind::Parametric, {{0, "t"}, {1, "t+"}});
  EXPECT_EQ(RevolutionSurfaceWindow(w, bad, r), 1);
  EXPECT_EQ(sw->Inv->LastUsedIndex, 1);
}

TEST_F(RevolutionTest, TheSurfaceWindowKeepsItsAnimMenuAndComesBackAfterItsCloseBox) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  ASSERT_EQ(RevolutionSurfaceWindow(w, s, RevolutionSettings{}), 0);
  TPlotSWin* sw = w.SurfaceWindow;
  ASSERT_NE(sw, nullptr);
  char close[32] = "";
  LoadString(700, close, sizeof close);
  const std::vector<std::string> menus = testhooks::MenuBarTexts(sw);
  ASSERT_EQ(menus.size(), 9u);
  EXPECT_EQ(menus[6], "A&nim");
  EXPECT_EQ(menus[8], close);
  EXPECT_TRUE(sw->AcceptsItem(0));
  // The close box hides it emptied; the next request shows it again.
  testhooks::RequestClose(sw);
  testhooks::ProcessMessages();
  ASSERT_EQ(w.SurfaceWindow, sw);
  EXPECT_EQ(sw->Hidden, 1);
  EXPECT_EQ(sw->Inv->LastUsedIndex, -1);
  ASSERT_EQ(RevolutionSurfaceWindow(w, s, RevolutionSettings{}), 0);
  EXPECT_EQ(sw->Hidden, 0);
  EXPECT_TRUE(sw->IsWindowVisible());
  // The index starts again at 0: the surface cleared by the close does not come back.
  EXPECT_EQ(sw->Inv->LastUsedIndex, 0);
}

TEST_F(RevolutionTest, ImplicitSourceGetsItsBoxAndLevelCurves) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Implicit, {{2, "x^2+y^2-1"}});
  ASSERT_EQ(RevolutionSurfaceWindow(w, s, RevolutionSettings{}), 0);
  TPlotSWin* sw = w.SurfaceWindow;
  ASSERT_NE(sw, nullptr);
  // The equation moves from text 2 of the plane item to text 3 of the surface.
  EXPECT_STREQ(sw->Item(0).text[3], "x^2+y^2-1");
  // An implicit surface keeps the box it was given; the window box holds it.
  const PlotItem& it = sw->Item(0);
  EXPECT_TRUE(sw->Modified);
  EXPECT_LE(sw->Camera.boxMin.x, it.boxMin.x);
  EXPECT_GE(sw->Camera.boxMax.y, it.boxMax.y);
}

}  // namespace
