// Home fits the 2D view to its shown curves, segments and points; view
// moves keep explicit curves across the view, do nothing on logarithmic
// axes and, with "Redesenhar implícitas" checked, drop the implicit
// curves' traces.
#include <cmath>

#include "shell/constants.h"
#include "traject/orbit_records.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// Command numbers for SendCommand: 765 fits the view, 809 redraws and drops implicit traces at
// once, and 810 turns on the dropping of those traces when the view moves.
constexpr int kFit = 765;
constexpr int kRedraw = 809;
constexpr int kRedrawImplicit = 810;

class ViewFittingTest : public Plot2Test {
 protected:
  // A client area of 501 by 501 pixels has equal sides, so the views that the fit gives here are
  // square. UpdateView follows the resize so that the view belongs to the new size.
  void SetUp() override {
    Plot2Test::SetUp();
    win = &Make();
    testhooks::SetClientSize(win, 501, 501);
    win->UpdateView();
  }
  // The edges are narrowed to double because EXPECT_NEAR compares doubles. A tolerance of 0 asks
  // for equal doubles, which is how the tests state that a view was left alone.
  void ExpectView(const LdBox& expected, long double tolerance = 1e-9L) {
    const LdBox& v = win->ViewBox;
    EXPECT_NEAR(static_cast<double>(v.xmin), static_cast<double>(expected.xmin), static_cast<double>(tolerance));
    EXPECT_NEAR(static_cast<double>(v.xmax), static_cast<double>(expected.xmax), static_cast<double>(tolerance));
    EXPECT_NEAR(static_cast<double>(v.ymin), static_cast<double>(expected.ymin), static_cast<double>(tolerance));
    EXPECT_NEAR(static_cast<double>(v.ymax), static_cast<double>(expected.ymax), static_cast<double>(tolerance));
  }
  // Turns edges into the centre and half extents that SetViewExtents takes: (-3, 7, -2, 8) becomes
  // centre (2, 3) with halves 5 and 5.
  void View(long double xmin, long double xmax, long double ymin, long double ymax) {
    win->SetViewExtents((xmin + xmax) / 2, (ymin + ymax) / 2, (xmax - xmin) / 2, (ymax - ymin) / 2, true);
  }
  // LastUsedIndex bounds the loop, so it goes back to -1 only after the items are freed; reset
  // first, it would end the loop before any item was released. With no items it is already -1 and
  // nothing is freed.
  void ClearItems() {
    for (int i = 0; i <= win->Inv->LastUsedIndex; ++i) FreePlotItem(&win->Item(i));
    win->Inv->LastUsedIndex = -1;
  }
  TPlot2Win* win = nullptr;
};

struct FitRow {
  const char* what;
  uint16_t kind;
  std::vector<std::pair<int, std::string>> texts;
  LdBox view;
};

TEST_F(ViewFittingTest, HomeShowsEveryShownCurveSegmentAndPoint) {
  const long double b = 1.03L * Exp42;
  // The larger half extent of what is shown is taken for both axes and widened by 3 percent. The
  // segment spans x -1..3 and y -2..4, so its centre is (1, 1) and its half 3 * 1.03 = 3.09. The
  // upright one has no width and takes 2 * 1.03 from its height. A lone point has no size at all
  // and gets a half of 10 * 1.03. A curve without one good sample gives a huge view about the
  // origin.
  const FitRow rows[] = {
      {"point", ItemKind::Point, {{0, "2"}, {1, "3"}}, {-8.3L, 12.3L, -7.3L, 13.3L}},
      {"segment", ItemKind::Segment, {{0, "-1"}, {1, "-2"}, {2, "3"}, {3, "4"}}, {-2.09L, 4.09L, -2.09L, 4.09L}},
      {"upright segment", ItemKind::Segment, {{0, "2"}, {1, "-1"}, {2, "2"}, {3, "3"}}, {-0.06L, 4.06L, -1.06L, 3.06L}},
      {"curve whose samples fail", ItemKind::Explicit, {{1, "ln(0-1-xx)"}}, {-b, b, -b, b}},
  };
  for (const FitRow& r : rows) {
    SCOPED_TRACE(r.what);
    ClearItems();
    AddItem(r.kind, r.texts);
    ASSERT_TRUE(testhooks::SendCommand(win, kFit));
    // The view of the failed curve is so large that a fixed 1e-9 would be finer than doubles can
    // tell apart, so its tolerance is relative to b.
    ExpectView(r.view, r.kind == ItemKind::Explicit ? b * 1e-12L : 1e-9L);
    EXPECT_LE(win->ViewBox.xmin, win->ViewBox.xmax);
  }
}

TEST_F(ViewFittingTest, OnlyItemsThatShowSomethingFitTheView) {
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  win->Item(0).visible = 0;
  AddItem(ItemKind::Implicit, {{4, "xx+yy=13"}});
  AddItem(ItemKind::Line, {{0, "1"}, {1, "1"}, {2, "1"}});
  AddItem(ItemKind::Flow, {{0, "y"}, {1, "-x"}});
  // A view that is not centred on the origin, so that a fit falling back to some standard view
  // would be noticed. The explicit curve is hidden, and the other three kinds give the fit no
  // extent.
  View(-3, 7, -2, 8);
  const LdBox before = win->ViewBox;
  ASSERT_TRUE(testhooks::SendCommand(win, kFit));
  ExpectView(before, 0);
}

TEST_F(ViewFittingTest, AnIntervalBelowTheResolutionOfItsEndsIsSampledToItsEnd) {
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  PlotItem& it = win->Item(0);
  it.rangeLocked = 1;
  // Near 1e6 neighbouring 80-bit long doubles lie 2^-44, about 5.7e-14, apart, so this interval
  // holds fewer than 20 distinct values. A sampling loop that adds a finer step to x would stand
  // still; the test therefore also shows that the sampling ends. The centre must be close to (1e6,
  // 1e12), the curve's point there.
  it.rangeLo[0] = 1e6L;
  it.rangeHi[0] = 1e6L + 1e-12L;
  ASSERT_TRUE(testhooks::SendCommand(win, kFit));
  EXPECT_NEAR(static_cast<double>(win->ViewCentre.x), 1e6, 1e-6);
  EXPECT_NEAR(static_cast<double>(win->ViewCentre.y), 1e12, 1e3);
}

TEST_F(ViewFittingTest, LogAxesKeepTheirViewOnMovesAndFitInPlotCoordinates) {
  win->LogAxesMode = 3;
  win->SetLogAxesView({1, 1000, 1, 1000});
  AddItem(ItemKind::Point, {{0, "10"}, {1, "100"}});
  const LdBox before = win->ViewBox;
  // Zooming in and out could cancel each other, but the shift has no opposite move, and ViewMoved
  // would still betray any of the three.
  win->ShiftView(0.1L, 0);
  win->ZoomView(true);
  win->ZoomView(false);
  ExpectView(before, 0);
  EXPECT_EQ(win->ViewMoved, 0);
  ASSERT_TRUE(testhooks::SendCommand(win, kFit));
  // On logarithmic axes the view is held in base 10 logarithms, so the point (10, 100) is centred
  // at (1, 2).
  EXPECT_NEAR(static_cast<double>(win->ViewCentre.x), 1, 1e-12);
  EXPECT_NEAR(static_cast<double>(win->ViewCentre.y), 2, 1e-12);
}

// The mapper's range window shows every point through its mapping item.
TEST_F(ViewFittingTest, AMappedViewFitsTheMappedPoints) {
  // The map takes (x, y) to (x + 10, 2y), so the point (2, 3) must be centred at (12, 6), not
  // where it was entered. The check of tree[0] makes sure that the formula was parsed before the
  // fit relies on it.
  const int map = AddItem(ItemKind::PlaneMap, {{0, "x+10"}, {1, "2y"}});
  ASSERT_NE(win->Item(map).tree[0], nullptr);
  win->RangeWindow = 1;
  win->MappingItemIndex = static_cast<int16_t>(map);
  AddItem(ItemKind::Point, {{0, "2"}, {1, "3"}});
  ASSERT_TRUE(testhooks::SendCommand(win, kFit));
  EXPECT_NEAR(static_cast<double>(win->ViewCentre.x), 12, 1e-12);
  EXPECT_NEAR(static_cast<double>(win->ViewCentre.y), 6, 1e-12);
  win->RangeWindow = 0;
  win->MappingItemIndex = -1;
}

// In a complex-syntax window the partial sums of a series widen the box but
// do not count as found; a first tree that names no letter adds nothing.
TEST_F(ViewFittingTest, SeriesWidenTheBoxByTheirPartialSums) {
  win->Interp.ComplexSyntax = 1;
  struct Row {
    const char* index;
    // Terms 1 to 3 of the constant 1 give the partial sums 1, 2 and 3 on the real axis. With the
    // point (2, 0) the box runs from 1 to 3, a half of 1 * 1.03. With the index "2" the point
    // stands alone and gets the 10.3 of a box without size.
    long double half;
  } rows[] = {{"n", 1.03L}, {"2", 10.3L}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    ClearItems();
    const int series = AddItem(ItemKind::Series, {{0, r.index}, {1, "1"}});
    win->Item(series).gridU = 1;
    win->Item(series).gridV = 3;
    const LdBox before = win->ViewBox;
    ASSERT_TRUE(testhooks::SendCommand(win, kFit));
    ExpectView(before, 0);  // alone it finds nothing
    AddItem(ItemKind::Point, {{0, "2"}, {1, "0"}});
    ASSERT_TRUE(testhooks::SendCommand(win, kFit));
    EXPECT_NEAR(static_cast<double>(win->ViewCentre.x), 2, 1e-12);
    EXPECT_NEAR(static_cast<double>(win->HalfExtents.x), static_cast<double>(r.half), 1e-12);
  }
}

TEST_F(ViewFittingTest, MovesDropImplicitTracesOnlyWhenAsked) {
  AddItem(ItemKind::Implicit, {{4, "xx+yy=13"}});
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    PlotItem& it = win->Item(0);
    // Both passes start from one fresh trace and cleared flags, so whatever is found after the
    // shift was done by that shift.
    FreeItemOrbits(&it);
    NewSlopeOrbit(*win, 0, {1, 1, 0}, 0.1L, 5, 0, 1);
    it.flag56 = 0;
    it.flag52 = 0;
    if (asked) ASSERT_TRUE(testhooks::SendCommand(win, kRedrawImplicit));
    EXPECT_EQ(win->RedrawImplicitFlag, asked ? 1 : 0);
    win->ShiftView(0.1L, 0);
    EXPECT_EQ(it.orbits == nullptr, asked);
    EXPECT_EQ(it.flag56, asked ? 1 : 0);
    EXPECT_EQ(it.flag52, asked ? 1 : 0);
    EXPECT_EQ(win->ViewMoved, 1);
  }
  NewSlopeOrbit(*win, 0, {1, 1, 0}, 0.1L, 5, 0, 1);
  // Set to true beforehand so that the false expected below can come only from the command. No
  // view move is involved here: the redraw itself drops the trace.
  win->LayerUpToDate[kItemLayer] = true;
  ASSERT_TRUE(testhooks::SendCommand(win, kRedraw));
  EXPECT_EQ(win->Item(0).orbits, nullptr);
  EXPECT_FALSE(win->LayerUpToDate[kItemLayer]);
}

TEST_F(ViewFittingTest, UnlockedExplicitCurvesSpanTheViewLockedOnesKeepTheirs) {
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  AddItem(ItemKind::Explicit, {{1, "x^3"}});
  win->Item(1).rangeLocked = 1;
  win->Item(1).rangeLo[0] = -1;
  win->Item(1).rangeHi[0] = 2;
  win->ShiftView(0.25L, 0);
  EXPECT_EQ(win->Item(0).rangeLo[0], win->ViewBox.xmin);
  EXPECT_EQ(win->Item(0).rangeHi[0], win->ViewBox.xmax);
  EXPECT_EQ(win->Item(1).rangeLo[0], -1);
  EXPECT_EQ(win->Item(1).rangeHi[0], 2);
}

}  // namespace
