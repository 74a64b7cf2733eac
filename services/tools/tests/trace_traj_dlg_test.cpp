// The trajectory trace dialog driven as a user would: the point of a
// trajectory at a time (forward and backward records), the field and the
// drawn vector, the items its commands add, the refusals, items without
// trajectories, trajectories freed while it is open, log axes, and the
// thick-lines switch it shares with the curve trace dialog.
#include <algorithm>
#include <cmath>
#include <string>

#include "items/orbit_record.h"
#include "traject/orbit_tracer.h"
#include "items/item_compiler.h"
#include "platform/keys.h"
#include "services/tools/tests/trace_test_win.h"
#include "shell/vectors.h"

namespace {

namespace K = ItemKind;

// Fixture of the trajectory trace tests. A flow item is added first, records of its trajectories
// are attached to it, and OpenTrajectoryTrace then opens the dialog on them. The scroll bar and
// the edit 211 both stand for a time within the chosen record, and the results are read from the
// texts and from State().
class TrajectoryTraceTest : public TraceFixture {
 protected:
  // Commits a time with Return. The tests of the add commands use Type alone, since those commands
  // read the text themselves.
  void Enter(testhooks::DialogDriver& d, const char* text) {
    d.Type(211, text);
    d.Focus(211);
    d.PressKey(VK_RETURN);
  }
  // Refers to the dialog's own state, so it shows the values after each step, and it may be called
  // only once the dialog exists.
  const TrajectoryTraceState& State() { return TrajectoryTrace().State(); }
  // The circle flow (-y, x) with one record from (1, 0) over [0, 10] (or
  // backwards over [-10, 0]).
  void Circle(int16_t direction = 1) {
    // The solution from (1, 0) is (cos t, sin t), against which the tests check points. Record
    // names item 0, so Circle has to be called before any other item is added.
    Flow("-y", "x");
    Record(0, {1, 0, 0}, 10, 0, direction);
  }
};

// Over [0, 10] with 100 steps, position 25 is the time 2.5, and the opening position 50 is the
// time 5. The points are compared to 1e-3 because they come from a numerically traced record, the
// time exactly.
TEST_F(TrajectoryTraceTest, ScrollPositionsAreTimesOfTheRecord) {
  Open();
  Circle();
  auto d = OpenTrajectoryTrace();
  EXPECT_EQ(d.TemplateName(), "TRACETRAJ");
  ASSERT_EQ(d.Items(294).size(), 1u);
  EXPECT_EQ(d.Selection(294), 0);
  EXPECT_EQ(d.ScrollPosition(297), 50);
  // Only the point is offered.
  for (int id : {717, 711, 274, 212}) EXPECT_FALSE(d.IsVisible(id)) << id;
  for (int id : {712, 211, 297, 231, 294, 273}) EXPECT_TRUE(d.IsVisible(id)) << id;
  d.Scroll(297, SB_THUMBTRACK, 25);
  EXPECT_EQ(State().Time, 2.5L);
  EXPECT_NEAR(static_cast<double>(State().Point.x), std::cos(2.5), 1e-3);
  EXPECT_NEAR(static_cast<double>(State().Point.y), std::sin(2.5), 1e-3);
  EXPECT_NEAR(static_cast<double>(Number(d.Text(211))), 2.5, 1e-12);
  const std::string text = d.Text(232);
  EXPECT_NEAR(static_cast<double>(After(text, "( ")), std::cos(2.5), 1e-3) << text;
  // The field there is (-y, x), and the drawn vector has length 1.
  EXPECT_NEAR(static_cast<double>(After(text, "[ ")), -std::sin(2.5), 1e-3) << text;
  // The field is checked against the dialog's own point, not against the exact circle, so the
  // tracing error drops out and 1e-15 is enough.
  EXPECT_NEAR(static_cast<double>(State().Field.x), static_cast<double>(-State().Point.y), 1e-15);
  EXPECT_NEAR(static_cast<double>(std::hypot(State().DrawnVector.x, State().DrawnVector.y)), 1, 1e-12);
  EXPECT_TRUE(State().FieldValid);
}

// Positions count from the record's start at time 0, in the direction it was traced: for the
// backward record over [-10, 0], -2.5 is at 25 and not at 75. A refused time leaves the dialog at
// its opening middle, 5 or -5, with the thumb at 50.
TEST_F(TrajectoryTraceTest, TypedTimesOfForwardAndBackwardRecords) {
  struct Row {
    int16_t direction;
    const char* text;
    const char* box;
    int position;
    long double time;
  } rows[] = {
      {1, "2.5", "", 25, 2.5L},
      {1, "20", "fora dos limites", 50, 5},
      {1, "-1", "fora dos limites", 50, 5},
      {-1, "-2.5", "", 25, -2.5L},
      {-1, "2.5", "fora dos limites", 50, -5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // Each row opens a new window but the list of boxes belongs to the fixture, so it is emptied
    // to make the count one row's own.
    boxes.clear();
    Open();
    Circle(r.direction);
    auto d = OpenTrajectoryTrace();
    Enter(d, r.text);
    EXPECT_EQ(boxes.size(), r.box[0] ? 1u : 0u);
    if (r.box[0] && !boxes.empty()) EXPECT_TRUE(Has(boxes.back(), r.box));
    EXPECT_EQ(d.ScrollPosition(297), r.position);
    EXPECT_EQ(State().Time, r.time);
    EXPECT_NEAR(static_cast<double>(State().Point.y), std::sin(static_cast<double>(r.time)), 1e-3);
  }
}

// The field at the origin is (0, 0) and has no length to divide by, so the drawn vector stays zero
// instead of being scaled to 1. The field still counts as valid, unlike one that fails to
// evaluate.
TEST_F(TrajectoryTraceTest, AtARestPointTheDrawnVectorIsTheField) {
  Open();
  Flow("-y", "x");
  Record(0, {0, 0, 0}, 10);
  auto d = OpenTrajectoryTrace();
  EXPECT_EQ(State().Speed, 0);
  EXPECT_EQ(State().DrawnVector.x, 0);
  EXPECT_EQ(State().DrawnVector.y, 0);
  EXPECT_TRUE(State().FieldValid);
}

TEST_F(TrajectoryTraceTest, AFieldThatFailsShowsUndefinedAndNoVector) {
  Open();
  Flow("1/x", "1");
  Record(0, {0, 0, 0}, 10);
  auto d = OpenTrajectoryTrace();
  // Time 0 is the record's start, where x = 0 and 1/x fails. The drawn vector is then zero as at a
  // rest point, and FieldValid tells the two cases apart.
  Enter(d, "0");
  EXPECT_FALSE(State().FieldValid);
  EXPECT_TRUE(Has(d.Text(232), "[ indefinido ]")) << d.Text(232);
  EXPECT_EQ(State().DrawnVector.x, 0);
  EXPECT_EQ(State().DrawnVector.y, 0);
}

TEST_F(TrajectoryTraceTest, AnItemWithoutTrajectoriesShowsOnlyItsChoice) {
  Open();
  Flow("-y", "x");
  auto d = OpenTrajectoryTrace();
  for (int id : {211, 297, 231, 717, 711, 274, 212}) EXPECT_FALSE(d.IsVisible(id)) << id;
  EXPECT_TRUE(d.IsVisible(295));
  EXPECT_EQ(d.Text(232), "selecione um");
  EXPECT_FALSE(d.IsEnabled(712));
  // A trajectory drawn later: the choice lists it.
  Record(0, {1, 0, 0}, 10);
  // Choosing the item again in 295 makes the dialog read its records anew, which brings the
  // controls back and enables the point command.
  d.Select(295, 0);
  EXPECT_TRUE(d.IsVisible(297));
  EXPECT_TRUE(d.IsEnabled(712));
  EXPECT_EQ(d.Items(294).size(), 1u);
}

TEST_F(TrajectoryTraceTest, FreedTrajectoriesAreNoticedAtTheNextUse) {
  Open();
  Circle();
  auto d = OpenTrajectoryTrace();
  d.Scroll(297, SB_THUMBTRACK, 25);
  // Frees the very record the dialog has chosen, without telling it. The next scroll must find the
  // record gone from the item's list before reading it, or it would use freed memory.
  FreeOrbitList(win->Item(0).orbits);
  win->Item(0).orbits = nullptr;
  d.Scroll(297, SB_THUMBTRACK, 30);
  EXPECT_EQ(d.Text(232), "selecione um");
  EXPECT_FALSE(d.IsVisible(297));
  EXPECT_EQ(TrajectoryTrace().Record(), nullptr);
  // Another record in its place is chosen when the window says so.
  OrbitRecord* a = Record(0, {2, 0, 0}, 4);
  Record(0, {1, 0, 0}, 10);
  d.Select(295, 0);
  // A new record goes to the head of the list, so the one made later is entry 0 and a is entry 1.
  d.Select(294, 1);
  EXPECT_EQ(TrajectoryTrace().Record(), a);
  FreeOrbitList(win->Item(0).orbits);
  win->Item(0).orbits = nullptr;
  OrbitRecord* b = Record(0, {3, 0, 0}, 6);
  // With a freed and b alone in the list, the former entry 1 no longer exists; the refresh must
  // settle on b. Its end, the time 6, is accepted and lies at position 100.
  TrajectoryTrace().RefreshFromWindow();
  EXPECT_EQ(TrajectoryTrace().Record(), b);
  EXPECT_EQ(d.Items(294).size(), 1u);
  Enter(d, "6");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.ScrollPosition(297), 100);
}

TEST_F(TrajectoryTraceTest, OnLogAxesTheTextsShowPlottedValues) {
  Open(2, 1);
  Flow("1", "0");
  OrbitRecord* rec = Record(0, {0, 1, 0}, 2);
  auto d = OpenTrajectoryTrace();
  Enter(d, "1");
  // The engine's point is in the plot's coordinates; the dialog shows values.
  LdVec3 q;
  OrbitPointAtTime(*win, 0, *rec, 1, &q);
  const double x = std::pow(10.0, static_cast<double>(q.x));
  // The tolerance grows with x, since raising 10 to a power turns a small error of the exponent
  // into a relative one.
  EXPECT_NEAR(static_cast<double>(State().PlottedPoint.x), x, 1e-9 * x);
  EXPECT_EQ(State().Point.x, State().PlottedPoint.x);
  EXPECT_NEAR(static_cast<double>(After(d.Text(232), "( ")), x, 1e-4) << d.Text(232);
  // The field (1, 0) in the plot's scale: 1 / (x ln 10).
  const double fx = 1 / (x * std::log(10.0));
  EXPECT_NEAR(static_cast<double>(State().PlottedField.x), fx, 1e-12);
  EXPECT_NEAR(static_cast<double>(After(d.Text(232), "[ ")), fx, 1e-4) << d.Text(232);
}

TEST_F(TrajectoryTraceTest, ThickLinesAreOneSwitchForBothTraceDialogs) {
  Open();
  Circle();
  auto d = OpenTrajectoryTrace();
  EXPECT_FALSE(d.IsChecked(273));
  d.Click(273);
  EXPECT_EQ(win->ThickLines, 1);
  Add(K::Explicit, -5, 5, "", "x^2");
  // The curve dialog is created after the switch was set and must show it checked at once; its own
  // click then clears the same ThickLines of the window.
  auto t = OpenTrace();
  EXPECT_TRUE(t.IsChecked(273));
  t.Click(273);
  EXPECT_EQ(win->ThickLines, 0);
}

TEST_F(TrajectoryTraceTest, BarUnitsFollowTheTypedTime) {
  Open();
  Circle(-1);
  auto d = OpenTrajectoryTrace();
  Enter(d, "-2.5");
  // With 200 steps the typed -2.5, a quarter of the backward record, lies at 50. The text 7 is
  // outside [-10, 0], and the thumb goes to the middle, now 100.
  win->Tools.BarPositions[kTrajectoryTraceBarEntry] = 200;
  TrajectoryTrace().SyncScrollBar();
  EXPECT_EQ(d.ScrollPosition(297), 50);
  d.Type(211, "7");
  TrajectoryTrace().SyncScrollBar();
  EXPECT_EQ(d.ScrollPosition(297), 100);
  // A record of no length maps every time to 0.
  Flow("1", "0");
  Record(1, {0, 0, 0}, 0);
  // The second flow's record has duration 0, so a position cannot come from dividing by its
  // length. The time 0 is accepted and the thumb goes to 0.
  d.Select(295, 1);
  Enter(d, "0");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.ScrollPosition(297), 0);
}

TEST_F(TrajectoryTraceTest, ItsCommandsAddThePointTheVectorAndTheLine) {
  Open();
  Circle(-1);
  auto d = OpenTrajectoryTrace();
  d.Type(211, "-2.5");
  d.Click(712);
  ASSERT_EQ(win->Inv->LastUsedIndex, 1);
  const PlotItem& p = win->Item(1);
  EXPECT_EQ(p.kind, K::Point);
  EXPECT_EQ(p.derivedOp, kTrajectoryPointOp);
  // The typed time is stored in aux[15] with its sign. The point there is (cos 2.5, -sin 2.5),
  // about (-0.801, -0.598), as the circle is run backwards.
  EXPECT_EQ(p.aux[15], -2.5L);
  EXPECT_EQ(win->AddedPoint, 1);
  EXPECT_EQ(d.ScrollPosition(297), 25);
  long double x = 0, y = 0;
  ASSERT_TRUE(EvaluateItemTree(win->Interp, p.tree[0], &x));
  ASSERT_TRUE(EvaluateItemTree(win->Interp, p.tree[1], &y));
  EXPECT_NEAR(static_cast<double>(x), std::cos(2.5), 1e-3);
  EXPECT_NEAR(static_cast<double>(y), -std::sin(2.5), 1e-3);
  // The vector and line commands stay bound behind their hidden buttons.
  EXPECT_TRUE(testhooks::SendCommand(win->TrajectoryTraceDialog, 717));
  EXPECT_TRUE(testhooks::SendCommand(win->TrajectoryTraceDialog, 711));
  ASSERT_EQ(win->Inv->LastUsedIndex, 3);
  EXPECT_EQ(win->Item(2).derivedOp, kTrajectoryVectorOp);
  EXPECT_NEAR(static_cast<double>(win->Item(2).rangeHi[0]), 1, 1e-3);  // length 1 at speed 1
  EXPECT_EQ(win->Item(3).derivedOp, kTrajectoryLineOp);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TrajectoryTraceTest, TimesOutsideWhatWasTracedAddNothing) {
  Open();
  Circle();
  auto d = OpenTrajectoryTrace();
  d.Type(211, "20");
  d.Click(712);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Has(boxes[0], "fora dos limites"));
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
  d.Type(211, "1/0");
  d.Click(712);
  // The second box comes from the evaluation of 1/0, after the first for the time 20; neither
  // attempt adds an item.
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
  // A stored point whose time lies past every trajectory of its source
  // fails its rebuild at once.
  d.Type(211, "2");
  d.Click(712);
  ASSERT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_TRUE(RebuildTrajectoryPoint(*win, 1));
  win->Item(1).aux[15] = 1e12L;
  EXPECT_FALSE(RebuildTrajectoryPoint(*win, 1));
  // A failed rebuild leaves no tree behind, so the point cannot go on being drawn at its former
  // place.
  EXPECT_EQ(win->Item(1).tree[0], nullptr);
  win->Item(1).aux[16] = 1;  // no trajectory starts there
  win->Item(1).aux[15] = 2;
  EXPECT_FALSE(RebuildTrajectoryPoint(*win, 1));
  // With the time back at 2 and this value restored the rebuild succeeds, so an earlier failure
  // does not make the item unusable for good.
  win->Item(1).aux[16] = 0;
  EXPECT_TRUE(RebuildTrajectoryPoint(*win, 1));
}

TEST_F(TrajectoryTraceTest, TheOverlayGoesWithTheDialogAndComesBackWithIt) {
  Open();
  Circle();
  auto d = OpenTrajectoryTrace();
  Enter(d, "0");
  TPoint px;
  ASSERT_TRUE(win->WorldToScreen({1, 0}, &px));
  // Paints anew at each call. At time 0 the traced point is the record's start, (1, 0), and the
  // test window marks it while the dialog is shown and has a record.
  auto marked = [&] {
    return testhooks::PaintToBitmap(win.get()).GetPixel(px.x, px.y) == TColor(TraceTestWin::kTrajectoryMarkColour);
  };
  EXPECT_TRUE(marked());
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    if (way == 0) d.Click(2);
    if (way == 1) d.PressKey(VK_ESCAPE);
    if (way == 2) d.Close();
    EXPECT_FALSE(win->TrajectoryTraceDialog->IsWindowVisible());
    EXPECT_FALSE(marked());
    // Command 882 goes through the window's own command handling and shows the hidden dialog
    // again, ready for the next way of closing it.
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 882));
    EXPECT_TRUE(win->TrajectoryTraceDialog->IsWindowVisible());
    EXPECT_TRUE(marked());
    EXPECT_EQ(State().Time, 0);
  }
}

TEST_F(TrajectoryTraceTest, NewCalibrationsReachBothShownDialogsAtTheirTypedValues) {
  Open();
  Circle();
  Add(K::Explicit, -5, 5, "", "x^2");
  auto d = OpenTrajectoryTrace();
  auto t = OpenTrace();
  Enter(d, "2.5");
  Enter(t, "-2.5");
  // Entry 0 is the source that PropagateBarUnits copies to the entries of both trace dialogs. With
  // 200 steps 2.5 in [0, 10] and -2.5 in [-5, 5] are both a quarter of the way, so both thumbs go
  // to 50.
  win->Tools.BarPositions[0] = 200;
  win->Tools.BarPages[0] = 20;
  win->PropagateBarUnits();
  EXPECT_EQ(win->Tools.BarPositions[kTraceBarEntry], 200);
  EXPECT_EQ(win->Tools.BarPositions[kTrajectoryTraceBarEntry], 200);
  EXPECT_EQ(d.ScrollPosition(297), 50);
  EXPECT_EQ(t.ScrollPosition(297), 50);
  // The points stay where they were typed; the next scroll uses 200 steps.
  EXPECT_EQ(State().Time, 2.5L);
  // A line is now 10 / 200 = 0.05, giving 2.55, and the page of 20 steps below is 1, taking the
  // curve's point from -2.5 to -1.5.
  d.Scroll(297, SB_LINEDOWN);
  EXPECT_EQ(State().Time, 2.55L);
  t.Scroll(297, SB_PAGEDOWN);
  EXPECT_NEAR(static_cast<double>(Trace().State().Parameter), -1.5, 1e-12);
}

TEST_F(TrajectoryTraceTest, ChangedTrajectoriesLeaveTheChoiceUnlessItsRecordWentAway) {
  Open();
  Circle();
  auto d = OpenTrajectoryTrace();
  Enter(d, "2.5");
  const OrbitRecord* chosen = TrajectoryTrace().Record();
  // A new trajectory of the item: nothing visible changes.
  Record(0, {2, 0, 0}, 4);
  win->NotifyTrajectoryChanged();
  EXPECT_EQ(TrajectoryTrace().Record(), chosen);
  // The item has two records by now, but the choice still lists one: while the chosen record
  // exists, the notice does not rebuild the list, and the typed time stays.
  EXPECT_EQ(d.Items(294).size(), 1u);
  EXPECT_NEAR(static_cast<double>(Number(d.Text(211))), 2.5, 1e-12);
  // The records freed and one new one drawn: the list is made again.
  FreeOrbitList(win->Item(0).orbits);
  win->Item(0).orbits = nullptr;
  OrbitRecord* fresh = Record(0, {3, 0, 0}, 6);
  win->NotifyTrajectoryChanged();
  EXPECT_EQ(TrajectoryTrace().Record(), fresh);
  EXPECT_EQ(d.Items(294).size(), 1u);
  // All freed: "selecione um", and the point command is greyed.
  FreeOrbitList(win->Item(0).orbits);
  win->Item(0).orbits = nullptr;
  win->NotifyTrajectoryChanged();
  EXPECT_EQ(d.Text(232), "selecione um");
  EXPECT_FALSE(d.IsEnabled(712));
  // The click on the greyed button must add nothing, since there is no record left to take a point
  // from.
  d.Click(712);
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
}

TEST_F(TrajectoryTraceTest, InSpaceThePointAndTheFieldHaveThreeComponents) {
  Open(3);
  // A box wide enough for the whole record: from (1, 0, 0) over a duration of 4, z climbs from 0
  // to 4.
  win->Camera.boxMin = {-5, -5, -5};
  win->Camera.boxMax = {5, 5, 5};
  Flow("-y", "x", "1");
  Record(0, {1, 0, 0}, 4);
  auto d = OpenTrajectoryTrace();
  Enter(d, "2.5");
  EXPECT_TRUE(boxes.empty());
  EXPECT_NEAR(static_cast<double>(State().Point.z), 2.5, 1e-3);
  EXPECT_NEAR(static_cast<double>(State().Field.z), 1, 1e-15);
  // The field (-y, x, 1) has length sqrt(1 + 1) on the unit circle, whereas the drawn vector is
  // scaled to 1.
  EXPECT_NEAR(static_cast<double>(State().Speed), std::sqrt(2.0), 1e-3);
  EXPECT_NEAR(static_cast<double>(std::sqrt(DotVec3(State().DrawnVector, State().DrawnVector))), 1, 1e-12);
  const std::string text = d.Text(232);
  // Two commas part the point's three components and two more the field's. The last component must
  // read 1.00000, which shows that the text gives the field and not the drawn vector, whose z
  // would be about 0.70711.
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 4) << text;
  EXPECT_TRUE(Has(text, " , 1.00000 ]")) << text;
}

}  // namespace
