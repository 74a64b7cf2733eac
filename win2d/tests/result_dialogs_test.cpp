// The zeros, extremes and intersections dialogs on a 2D window, driven as
// a user drives them: the results in order, the marked points, storing
// into letters, adding points, hiding and showing again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "items/marked_points.h"
#include "items/orbit_record.h"
#include "platform/keys.h"
#include "shell/constants.h"
#include "traject/orbit_tracer.h"
#include "win2d/extremes_dlg.h"
#include "win2d/intersections_dlg.h"
#include "win2d/tests/plot2_test_fixture.h"
#include "win2d/zeros_dlg.h"

namespace {

// Tests of three dialogs that search a window's items for zeros, extremes and intersections and
// stay alive when hidden. Items go in before a dialog is opened, because opening it already runs
// the first search; each press of 743 then runs the next one. Results are read from control 231,
// from the marks the searches leave on the items, and from the letters filled by 57. Parameterised
// cases hold the formulas with their worked results, and the last tests walk along a traced
// implicit curve, which can be stopped by a key or lose its pieces.
constexpr const char* kNotFound = "não foi possível achar";

// A 2D window whose key poll can answer S.
class KeyedPlot2Win : public TPlot2Win {
 public:
  KeyedPlot2Win() : TPlot2Win(nullptr, "semnome1.kv2") {}
  // From the poll numbered stopAtPoll on, every poll answers 83, the code of S, so the key cannot
  // be missed by a later poll. With stopAtPoll at 0 or below the polls are counted and passed to
  // the base class.
  int PollKey() override {
    ++polls;
    if (stopAtPoll > 0 && polls >= stopAtPoll) return 83;
    return TPlot2Win::PollKey();
  }
  int polls = 0;
  int stopAtPoll = -1;
};

class ResultDialogsTest : public Plot2Test {
 protected:
  void SetUp() override {
    Plot2Test::SetUp();
    auto w = std::make_unique<KeyedPlot2Win>();
    w->FormatVersion = 55;
    ASSERT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    // The raw pointer is taken before the move, which leaves w null. The windows list owns the
    // window from then on.
    keyed = w.get();
    windows.push_back(std::move(w));
    // Centre 0 and half extents 5 show -5 to 5 on both axes, the same span VerticalLine uses for
    // its ends.
    Win().ViewCentre = {0, 0};
    Win().HalfExtents = {5, 5};
    Win().UpdateView();
  }
  int Explicit(const std::string& f) { return AddItem(ItemKind::Explicit, {{1, f}}); }
  int Parametric(const std::string& x, const std::string& y, long double lo, long double hi) {
    // The two texts are the coordinates by text index, and lo..hi is the interval of the parameter
    // t, not of x.
    const int i = AddItem(ItemKind::Parametric, {{0, x}, {1, y}});
    Win().Item(i).rangeLo[0] = lo;
    Win().Item(i).rangeHi[0] = hi;
    return i;
  }
  // A segment as its renderer leaves it: the x and y extents, the
  // non-vertical flag.
  int Segment(long double x1, long double y1, long double x2, long double y2) {
    // to_string keeps six decimals while the extents below take the unrounded values, so ends with
    // finer digits would make the two disagree. The tests pass whole numbers.
    auto num = [](long double v) { return std::to_string(static_cast<double>(v)); };
    const int i = AddItem(ItemKind::Segment, {{0, num(x1)}, {1, num(y1)}, {2, num(x2)}, {3, num(y2)}});
    PlotItem& it = Win().Item(i);
    // The extents are sorted and lose the direction: the segment from (2,2) to (3,1) gets x 2..3
    // and y 1..2. A vertical one gets flag60 = 0 and equal x extents.
    it.flag60 = x1 != x2;
    it.rangeLo[0] = std::min(x1, x2), it.rangeHi[0] = std::max(x1, x2);
    it.rangeLo[1] = std::min(y1, y2), it.rangeHi[1] = std::max(y1, y2);
    return i;
  }
  // The vertical line x = x0 drawn in the view.
  int VerticalLine(long double x0) {
    const int i = Segment(x0, -5, x0, 5);
    // The kind is changed only after AddItem, so the item keeps the texts, flag and extents of a
    // vertical segment.
    Win().Item(i).kind = ItemKind::Line;
    return i;
  }
  int Implicit(const std::string& F) { return AddItem(ItemKind::Implicit, {{2, F}}); }

  template <class D>
  testhooks::DialogDriver Open(D* d, TDlg*& slot) {
    // The window's slot is filled before Create, so code running during creation can already find
    // the dialog there. The checks here are EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    slot = d;
    EXPECT_TRUE(d->Create());
    d->Show(SW_SHOW);
    return testhooks::DialogDriver(d);
  }
  // Counts only marks of the given type, since one item can carry several: a cubic searched for
  // extremes of Y and then of Y' holds types 30 and 34.
  int Marks(int item, uint16_t kind) {
    int n = 0;
    for (const MarkedPoint* m = Win().Item(item).marks; m; m = m->next) n += m->markType == kind;
    return n;
  }
  // The index runs one ahead of the choice in list 298: choice 1 is read back as Letter(2), choice
  // 25 as Letter(26).
  long double Letter(int k) { return Win().Interp.VariableTable[k].re; }

  KeyedPlot2Win* keyed = nullptr;
};

// ---- zeros -----------------------------------------------------------------------------

struct ZeroCase {
  const char* name;
  const char* formula;
  std::vector<std::string> results;  // the first search and each "próximo"
  // Distinct marks, not searches: "twoRoots" has three results but two marks, because coming back
  // to -1.41421 adds none.
  int marks;
};

class ZeroSequenceTest : public ResultDialogsTest, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroSequenceTest, ZerosComeLeftToRightThenAgain) {
  const ZeroCase& c = GetParam();
  const int f = Explicit(c.formula);
  auto* dlg = new TZeroDlg(Win());
  auto d = Open(dlg, Win().ZerosDialog);
  EXPECT_EQ(d.Caption(), "zeros");
  for (size_t k = 0; k < c.results.size(); ++k) {
    // No press for k = 0, as opening the dialog has already shown the first result.
    if (k > 0) d.Click(743);
    EXPECT_EQ(d.Text(231), c.results[k]) << k;
  }
  EXPECT_EQ(Marks(f, 10), c.marks);
  // The guard keeps the pole case, which leaves no such mark, from reading through the head of the
  // list.
  if (c.marks > 0) EXPECT_STREQ(Win().Item(f).marks->markLabel, "interceptar x");
  EXPECT_EQ(d.IsEnabled(57), c.marks > 0);
}

// The cases cover a zero without a change of sign, a change of sign without a zero, and the return
// to the first root after the last.
INSTANTIATE_TEST_SUITE_P(
    Curves, ZeroSequenceTest,
    ::testing::Values(ZeroCase{"touchingTheAxis", "(x-1)^2", {"1.00000"}, 1},
                      ZeroCase{"pole", "1/x", {kNotFound}, 0},
                      ZeroCase{"twoRoots", "x^2-2", {"-1.41421", "1.41421", "-1.41421"}, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(ResultDialogsTest, TheZeroGoesIntoTheChosenLetter) {
  Explicit("x^2-2");
  auto d = Open(new TZeroDlg(Win()), Win().ZerosDialog);
  // Opening stops at -1.41421, so one press is needed to reach the positive root.
  d.Click(743);
  d.Select(298, 1);
  d.Click(57);
  // The tolerance is far below the five decimals shown, so the letter must receive the computed
  // value and not the displayed text.
  EXPECT_NEAR(static_cast<double>(Letter(2)), std::sqrt(2.0), 1e-15);
}

struct VerticalCase {
  const char* name;
  long double ylo;
  const char* result;
};

class VerticalZeroTest : public ResultDialogsTest, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(VerticalZeroTest, AVerticalSegmentMeetsTheAxisOnlyAcrossIt) {
  // The segment runs from ylo to 3 at x = 2: -1..3 contains y = 0, while 1..3 stays above the
  // axis.
  Segment(2, GetParam().ylo, 2, 3);
  auto d = Open(new TZeroDlg(Win()), Win().ZerosDialog);
  EXPECT_EQ(d.Text(231), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Segments, VerticalZeroTest,
                         ::testing::Values(VerticalCase{"across", -1, "2.00000"},
                                           VerticalCase{"above", 1, kNotFound}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ResultDialogsTest, MarkingPointsStopsAtTheLastFreeSlot) {
  Explicit("x^2-2");
  // Leaves room for exactly one more item: the curve is item 0 and the last allowed index becomes
  // 1.
  Win().Inv->LastAllowedIndex = static_cast<int16_t>(Win().Inv->LastUsedIndex + 1);
  auto* dlg = new TZeroDlg(Win());
  auto d = Open(dlg, Win().ZerosDialog);
  ASSERT_TRUE(d.IsEnabled(712));
  d.Click(712);
  ASSERT_EQ(Win().Inv->LastUsedIndex, 1);
  EXPECT_EQ(Win().Item(1).kind, ItemKind::Point);
  EXPECT_NEAR(std::stod(Win().Item(1).text[0]), -std::sqrt(2.0), 1e-13);
  // The add did not move the dialog on, and the button knows there is no room.
  EXPECT_EQ(d.Text(231), "-1.41421");
  EXPECT_FALSE(d.IsEnabled(712));
  // A press that still arrives adds nothing.
  boxes.clear();
  // Called directly, because the button is disabled by now; the handler has to check for room
  // itself and report it in a box.
  dlg->CmMarkPoint();
  EXPECT_EQ(Win().Inv->LastUsedIndex, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("não há mais espaço"), std::string::npos);
}

TEST_F(ResultDialogsTest, TheDialogsHideAndKeepTheirPlace) {
  Explicit("x^2-2");
  auto d = Open(new TZeroDlg(Win()), Win().ZerosDialog);
  d.PressKey(VK_ESCAPE);
  EXPECT_TRUE(static_cast<TZeroDlg*>(Win().ZerosDialog)->DialogHidden);
  EXPECT_TRUE(Win().ZerosDialog->GetHandle());
  Win().ZerosDialog->Show(SW_SHOW);
  // The search goes on from the root shown before hiding: -1.41421 is followed by 1.41421, and
  // after the second hiding by -1.41421 again.
  d.Click(743);
  EXPECT_EQ(d.Text(231), "1.41421");
  d.Click(2);
  EXPECT_TRUE(static_cast<TZeroDlg*>(Win().ZerosDialog)->DialogHidden);
  Win().ZerosDialog->Show(SW_SHOW);
  d.Click(743);
  EXPECT_EQ(d.Text(231), "-1.41421");
  d.Close();
  EXPECT_TRUE(Win().ZerosDialog->GetHandle());
}

enum class Tool { Zeros, Extremes, Intersections };

class HidingTest : public ResultDialogsTest, public ::testing::WithParamInterface<Tool> {};

TEST_P(HidingTest, FecharEscapeAndTheCloseBoxHideAndTheIndexStays) {
  Explicit("x^2-2");
  // The second curve gives the intersections dialog its pair; x^2-2 and x meet at -1 and 2.
  Explicit("x");
  TComboDlg* dlg = nullptr;
  int16_t* index = nullptr;
  switch (GetParam()) {
    case Tool::Zeros: {
      auto* z = new TZeroDlg(Win());
      Open(z, Win().ZerosDialog);
      // Index is reached through the concrete dialog type, so its address is kept for the checks
      // that run through the common base pointer.
      dlg = z, index = &z->Index;
      break;
    }
    case Tool::Extremes: {
      auto* e = new TExtrDlg(Win());
      Open(e, Win().ExtremesDialog);
      dlg = e, index = &e->Index;
      break;
    }
    case Tool::Intersections: {
      auto* i = new TInterCCDlg(Win());
      Open(i, Win().IntersectionsDialog);
      dlg = i, index = &i->Index;
      break;
    }
  }
  testhooks::DialogDriver d(dlg);
  d.Click(743);
  const int16_t kept = *index;
  // Only an index above 0 makes the later comparison tell a kept place from one reset to 0.
  EXPECT_GT(kept, 0);
  for (int way = 0; way < 3; ++way) {
    dlg->Show(SW_SHOW);
    // Cleared by hand on each round, so that every way of closing must set the flag itself.
    dlg->DialogHidden = 0;
    if (way == 0) d.Click(2);
    if (way == 1) d.PressKey(VK_ESCAPE);
    if (way == 2) d.Close();
    EXPECT_TRUE(dlg->DialogHidden) << way;
    EXPECT_TRUE(dlg->GetHandle()) << way;
    EXPECT_EQ(*index, kept) << way;
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HidingTest,
                         ::testing::Values(Tool::Zeros, Tool::Extremes, Tool::Intersections));

// ---- extremes ----------------------------------------------------------------------------

TEST_F(ResultDialogsTest, ExtremesOfACubicAndOfItsSlope) {
  // The slope 3x^2-3 vanishes at -1 and 1, where y is 2 and -2. The slope's own extreme is at x =
  // 0, where it is -3.
  const int f = Explicit("x^3-3x");
  auto d = Open(new TExtrDlg(Win()), Win().ExtremesDialog);
  EXPECT_EQ(d.Caption(), "valores extremos");
  EXPECT_EQ(d.Items(296), (std::vector<std::string>{"Y", "Y'"}));
  EXPECT_EQ(d.Items(297), (std::vector<std::string>{"X", "Y", "Y'"}));
  EXPECT_EQ(d.Text(231), "x = -1.00000\r\ny = 2.00000\r\n");
  d.Click(743);
  EXPECT_EQ(d.Text(231), "x = 1.00000\r\ny = -2.00000\r\n");
  EXPECT_EQ(Marks(f, 30), 2);
  // markCount is the number of values in the mark: two for (x,y), three once the slope is added,
  // four for (x,y,r,t).
  EXPECT_EQ(Win().Item(f).marks->markCount, 2);
  EXPECT_STREQ(Win().Item(f).marks->markLabel, "extremo y: (x,y)");
  // Changing the choice searches at once, with no press of 743, and the new mark is then at the
  // head of the list.
  d.Select(296, 1);
  // The bisection may end a hair below 0 ("-0.00000").
  EXPECT_NE(d.Text(231).find("0.00000\r\ny' = -3.00000\r\n"), std::string::npos) << d.Text(231);
  EXPECT_NEAR(static_cast<double>(static_cast<TExtrDlg*>(Win().ExtremesDialog)->X), 0.0, 1e-12);
  EXPECT_EQ(Win().Item(f).marks->markType, 34);
  EXPECT_EQ(Win().Item(f).marks->markCount, 3);
  // An extreme of Y after it: its slope is the third value, not the kept -3.
  d.Select(296, 0);
  d.Select(297, 2);
  d.Select(298, 2);
  d.Click(57);
  EXPECT_NEAR(static_cast<double>(Letter(3)), 0.0, 1e-12);
}

TEST_F(ResultDialogsTest, ALockedIntervalOffersItsEnds) {
  const int f = Explicit("-x^2");
  PlotItem& it = Win().Item(f);
  // With the interval locked to -1..2, its ends count as extremes though the slope -2x is not 0
  // there. The order is left end, inner maximum at 0, right end, then the left end again.
  it.rangeLocked = 1;
  it.rangeLo[0] = -1;
  it.rangeHi[0] = 2;
  auto d = Open(new TExtrDlg(Win()), Win().ExtremesDialog);
  auto* dlg = static_cast<TExtrDlg*>(Win().ExtremesDialog);
  const long double expected[] = {-1, 0, 2, -1};
  for (int k = 0; k < 4; ++k) {
    if (k > 0) d.Click(743);
    EXPECT_EQ(dlg->Found, 1) << k;
    EXPECT_NEAR(static_cast<double>(dlg->X), static_cast<double>(expected[k]), 1e-12) << k;
  }
}

struct CurveExtremeCase {
  const char* name;
  const char* x;
  std::vector<std::string> radiusResults;  // "R" after "X" gave t = 0
};

class CurveExtremeTest : public ResultDialogsTest, public ::testing::WithParamInterface<CurveExtremeCase> {};

TEST_P(CurveExtremeTest, RadiusExtremesContinueFromTheRememberedPlace) {
  const int c = Parametric(GetParam().x, "sin(t)", 0, 2 * PiD);
  auto d = Open(new TExtrDlg(Win()), Win().ExtremesDialog);
  EXPECT_EQ(d.Items(296), (std::vector<std::string>{"X", "Y", "R"}));
  const std::string first = d.Text(231);
  // The comparison needs a std::string on one side; two const char pointers would compare
  // addresses. At t = 0, 2cos(t) gives 2 and cos(t) gives 1.
  EXPECT_EQ(first.substr(0, first.find('\r')), GetParam().x == std::string("2cos(t)") ? "x = 2.00000" : "x = 1.00000");
  EXPECT_NE(first.find("t = 0.00000\r\n"), std::string::npos);
  EXPECT_EQ(Win().Item(c).marks->markType, 32);
  // The radius search starts after the remembered t = 0, so it does not report that place first.
  d.Select(296, 2);
  for (size_t k = 0; k < GetParam().radiusResults.size(); ++k) {
    if (k > 0) d.Click(743);
    const std::string t = d.Text(231);
    EXPECT_NE(t.find(GetParam().radiusResults[k]), std::string::npos) << t;
  }
  EXPECT_EQ(Win().Item(c).marks->markType, 33);
  EXPECT_EQ(Win().Item(c).marks->markCount, 4);
  EXPECT_STREQ(Win().Item(c).marks->markLabel, "extremo r: (x,y,r,t)");
}

// On the ellipse the radius is 1 at t = π/2 and 2 at t = π, and the texts stop after one decimal
// of t to allow for the bisection. On the circle the two t values are two and three times 2π/101,
// about 0.06221 each.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveExtremeTest,
    ::testing::Values(
        CurveExtremeCase{"ellipse", "2cos(t)", {"r = 1.00000\r\nt = 1.5", "r = 2.00000\r\nt = 3.1"}},
        // The radius' derivative is exactly 0: each search takes the first
        // sub-interval it visits, at its right end (the bisection prefers it).
        CurveExtremeCase{"circle", "cos(t)", {"r = 1.00000\r\nt = 0.12442", "r = 1.00000\r\nt = 0.18663"}}),
    [](const auto& info) { return info.param.name; });

// ---- intersections -------------------------------------------------------------------------

TEST_F(ResultDialogsTest, AParabolaAndALineMeetTwiceWithTheirAngles) {
  const int p = Explicit("x^2");
  const int l = Explicit("x+2");
  Win().AnglesInDegrees = 1;
  auto d = Open(new TInterCCDlg(Win()), Win().IntersectionsDialog);
  EXPECT_EQ(d.Caption(), "interseção");
  EXPECT_TRUE(d.IsChecked(271));
  // x^2 = x+2 gives -1 and 2. The slopes at -1 are -2 and 1, directions of -63.435 and 45 degrees,
  // hence 108.43495; at 2 they are 4 and 1, hence 75.964 - 45 = 30.96376.
  EXPECT_EQ(d.Text(231), "x = -1.00000\r\ny = 1.00000\r\n\r\nz = 108.43495");
  d.Click(743);
  EXPECT_EQ(d.Text(231), "x = 2.00000\r\ny = 4.00000\r\n\r\nz = 30.96376");
  // The box switches the window's angle unit and rewrites the text in place: x stays 2 and only z
  // changes to radians.
  d.Click(271);
  EXPECT_FALSE(Win().AnglesInDegrees);
  EXPECT_EQ(d.Text(231), "x = 2.00000\r\ny = 4.00000\r\n\r\nz = 0.54042");
  d.Click(743);
  EXPECT_EQ(d.Text(231), "x = -1.00000\r\ny = 1.00000\r\n\r\nz = 1.89255");
  // The third search returned to the first point, yet each curve still has two marks.
  EXPECT_EQ(Marks(p, 20), 2);
  EXPECT_EQ(Marks(l, 20), 2);
  EXPECT_STREQ(Win().Item(p).marks->markLabel, "interseção");
}

enum class Pair {
  Segments,
  LineAgainstLockedParabola,
  LineAgainstParabola,
  TwoParametric,
  ShortSegmentAgainstDiagonal,
  SegmentAgainstDiagonal,
};

struct PairCase {
  const char* name;
  Pair pair;
  const char* result;
};

class IntersectionPairTest : public ResultDialogsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(IntersectionPairTest, ExtentsAndClassesDecide) {
  switch (GetParam().pair) {
    case Pair::Segments:
      // The x extents 0..1 and 2..3 do not overlap, so these segments cannot meet.
      Segment(0, 0, 1, 1);
      Segment(2, 2, 3, 1);
      break;
    case Pair::LineAgainstLockedParabola: {
      VerticalLine(2);
      const int f = Explicit("x^2/4");
      // Unlocked, the curve would cross x = 2 at y = 1; the locked interval 0..1 ends before it.
      Win().Item(f).rangeLocked = 1;
      Win().Item(f).rangeLo[0] = 0;
      Win().Item(f).rangeHi[0] = 1;
      break;
    }
    case Pair::LineAgainstParabola:
      VerticalLine(2);
      // At x = 2 the slope is 2, a direction of 1.10715 radians, which leaves 0.46365 to the
      // vertical.
      Explicit("x^2/2");
      break;
    case Pair::TwoParametric:
      // The circle and the diagonal do cross, near ±0.7071 on both axes, but the expected answer
      // for two parametric curves is still "not found".
      Parametric("cos(t)", "sin(t)", 0, 2 * PiD);
      Parametric("t", "t", -2, 2);
      break;
    case Pair::ShortSegmentAgainstDiagonal:
      Segment(2, -1, 2, 1);
      Parametric("t", "t", -3, 3);
      break;
    case Pair::SegmentAgainstDiagonal:
      Segment(2, -1, 2, 3);
      Parametric("t", "t", -3, 3);
      break;
  }
  auto d = Open(new TInterCCDlg(Win()), Win().IntersectionsDialog);
  // The dialog preselects the first two items in order, so each case must add its pair in the
  // order it wants them compared.
  EXPECT_EQ(d.Selection(295), 0);
  EXPECT_EQ(d.Selection(296), 1);
  EXPECT_EQ(d.Text(231), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, IntersectionPairTest,
    ::testing::Values(PairCase{"disjointSegments", Pair::Segments, kNotFound},
                      PairCase{"lineOutsideALockedParabola", Pair::LineAgainstLockedParabola, kNotFound},
                      PairCase{"lineThroughAParabola", Pair::LineAgainstParabola,
                               "x = 2.00000\r\ny = 2.00000\r\n\r\nz = 0.46365"},
                      PairCase{"twoParametric", Pair::TwoParametric, kNotFound},
                      // The diagonal crosses x = 2 at y = 2: only a segment reaching it meets it.
                      PairCase{"shortVerticalSegment", Pair::ShortSegmentAgainstDiagonal, kNotFound},
                      PairCase{"verticalSegment", Pair::SegmentAgainstDiagonal,
                               "x = 2.00000\r\ny = 2.00000\r\n\r\nz = 0.78540"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ResultDialogsTest, OneItemTwiceIsRefused) {
  Explicit("x^2");
  Explicit("x");
  auto d = Open(new TInterCCDlg(Win()), Win().IntersectionsDialog);
  // Both lists now point at item 0. The boxes are cleared after this, so the one counted comes
  // from the press.
  d.Select(296, 0);
  boxes.clear();
  d.Click(743);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("selecione dois"), std::string::npos);
}

class TwoCirclesTest : public ResultDialogsTest {
 protected:
  void SetUp() override {
    ResultDialogsTest::SetUp();
    Implicit("x^2+y^2-1");
    traced = Implicit("(x-1)^2+y^2-1");
    TClientDC dc(Win());
    // The start (2,0) lies on the second circle, as (2-1)^2+0-1 = 0. Only this circle gets an
    // orbit; the first stays a formula.
    ASSERT_EQ(TraceNewOrbit(Win(), dc, traced, {2, 0, 0}, 0, 1, 13, 4, -1, 0, 0, 1, -1), 0);
    ASSERT_NE(Win().Item(traced).orbits, nullptr);
  }
  int traced = -1;
};

TEST_F(TwoCirclesTest, TheWalkFindsBothCrossingsAtSixtyDegrees) {
  Win().AnglesInDegrees = 1;
  // Kept to check that the walk leaves this length as it found it, also when it is stopped.
  const long double minimum = Win().CompanionLengths[2];
  auto* dlg = new TInterCCDlg(Win());
  auto d = Open(dlg, Win().IntersectionsDialog);
  EXPECT_EQ(dlg->Status, 1);
  // Copied because the next search overwrites Y. Which crossing comes first is left open, so the
  // second must only have the opposite sign.
  const long double y1 = dlg->Y;
  // The point lies on the first circle exactly and on the traced
  // approximation of the second, which drifts by a few 1e-6 from it.
  EXPECT_NEAR(static_cast<double>(dlg->X), 0.5, 1e-5);
  EXPECT_NEAR(std::fabs(static_cast<double>(y1)), 0.8660254, 1e-5);
  EXPECT_NEAR(static_cast<double>(dlg->X * dlg->X + y1 * y1), 1.0, 1e-12);
  // The centres and a crossing form a triangle with all sides 1, so the radii, and with them the
  // tangents, meet at 60 degrees.
  EXPECT_NEAR(static_cast<double>(dlg->Angle * DegreesPerRadian), 60, 1e-4);
  d.Click(743);
  EXPECT_EQ(dlg->Status, 1);
  EXPECT_NEAR(static_cast<double>(dlg->X), 0.5, 1e-5);
  EXPECT_NEAR(static_cast<double>(dlg->Y), -y1, 1e-5);
  EXPECT_EQ(Win().CompanionLengths[2], minimum);
}

TEST_F(TwoCirclesTest, SStopsTheWalk) {
  const long double minimum = Win().CompanionLengths[2];
  // Tracing in SetUp may already have polled, so the count restarts here; with stopAtPoll = 1 the
  // first poll of the opening search answers S.
  keyed->polls = 0;
  keyed->stopAtPoll = 1;
  auto* dlg = new TInterCCDlg(Win());
  auto d = Open(dlg, Win().IntersectionsDialog);
  EXPECT_EQ(dlg->Status, 0);
  EXPECT_EQ(d.Text(231), kNotFound);
  EXPECT_LT(keyed->polls, 5);
  EXPECT_EQ(Win().CompanionLengths[2], minimum);
}

TEST_F(TwoCirclesTest, APieceThatIsGoneRestartsTheWalk) {
  auto* dlg = new TInterCCDlg(Win());
  auto d = Open(dlg, Win().IntersectionsDialog);
  ASSERT_EQ(dlg->Status, 1);
  // The curve traced again: the old pieces are freed.
  FreeItemOrbits(&Win().Item(traced));
  TClientDC dc(Win());
  ASSERT_EQ(TraceNewOrbit(Win(), dc, traced, {2, 0, 0}, 0, 1, 13, 4, -1, 0, 0, 1, -1), 0);
  // The place remembered from the first search belonged to the freed pieces, so the search must
  // start over on the new orbit. Either crossing will do, so only x is checked.
  d.Click(743);
  EXPECT_EQ(dlg->Status, 1);
  EXPECT_NEAR(static_cast<double>(dlg->X), 0.5, 1e-5);
}

TEST_F(ResultDialogsTest, LogarithmicAxesShowNoAngleButStoreItInRadians) {
  // Set before the dialog opens, because the first search and its text are made during opening.
  Win().LogAxesMode = 3;
  Explicit("x^2");
  Explicit("x+2");
  Win().AnglesInDegrees = 1;
  auto* dlg = new TInterCCDlg(Win());
  auto d = Open(dlg, Win().IntersectionsDialog);
  EXPECT_FALSE(d.IsVisible(271));
  ASSERT_EQ(dlg->Status, 1);
  EXPECT_EQ(d.Text(231).find("z ="), std::string::npos);
  // The blank line that normally precedes z is still written, so the text ends in two line breaks.
  EXPECT_EQ(d.Text(231).substr(d.Text(231).size() - 4), "\r\n\r\n");
  // The curves meet at -1 and 2, and the expected angle depends on which was found: about 1.8925
  // radians on the left, 0.5404 on the right. The degrees setting must not affect the stored
  // value.
  const bool left = dlg->X < 0;
  d.Select(297, 2);
  d.Select(298, 25);
  d.Click(57);
  EXPECT_NEAR(static_cast<double>(Letter(26)), left ? 1.8925468811915387 : 0.5404195002705926, 1e-9);
}

}  // namespace
