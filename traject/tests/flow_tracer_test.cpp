// The flow tracer on a 501 x 501 view of (-5, 5)^2, one pixel 0.02: closing,
// unlimited records, the view edge, log axes, the stroboscope, stops by key
// and by window event, the parameter letter, the end point and the point at
// a time, new records and the stored ones drawn again.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interp/expr_node.h"
#include "shell/helpers.h"
#include "items/orbit_record.h"
#include "platform/input_test_hooks.h"
#include "platform/dialog_test_hooks.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "traject/table_rows.h"
#include "traject/tests/traject_test_win.h"

namespace {

// Traces orbits of small flows whose solutions are known in closed form, then checks where the
// trace ends, how many steps it polled and which pixels it inked. A test adds its flow first,
// because Record and Draw work on item 0, then makes a record, draws it and reads the outcome back
// from the record, the item and the window's poll counter. Where a row adds its own item, Make and
// NewLayer run first, so that the item gets index 0 again and the layer starts white. The bitmap
// and its context are shared by the drawing and the pixel checks.
class FlowTracerTest : public TrajectTest {
 protected:
  void SetUp() override {
    TrajectTest::SetUp();
    Make();
    NewLayer();
  }
  // A white layer of the window's size on dc.
  void NewLayer() {
    bitmap = MakeBitmap(501, 501);
    // The context is made once and kept; a later call only selects a new white bitmap into it,
    // which is how the stroboscope test clears the layer between two repaints.
    if (!dc) dc = std::make_unique<TMemoryDC>();
    dc->SelectObject(*bitmap);
    dc->FillRect(TRect(0, 0, 501, 501), TBrush(RGB(255, 255, 255)));
  }
  void TearDown() override {
    // The context goes before the bitmap, which is still selected into it.
    dc.reset();
    bitmap.reset();
    TrajectTest::TearDown();
  }
  PlotItem& Flow(const char* f1, const char* f2) { return AddItem(210, {f1, f2}); }
  // A forward record of item 0 from start; duration < 0: unlimited.
  OrbitRecord* Record(LdVec3 start, long double duration, long double t0 = 0, int16_t direction = 1) {
    // The record joins item 0's list, which DrawOrbitList walks later, so the pointer is only
    // borrowed here. Direction 1 runs forward in time and -1 backward; the duration is a length of
    // time, given positive for both.
    return NewFlowOrbit(*win, 0, start, t0, direction, 0, 1, 2, 0, 0, 1, duration);
  }
  // What one drawing reports: key is 0 when the trace ended by itself and 83, the code of S, when
  // it was stopped.
  struct Trace {
    int key = 0;
    bool closed = false;
    long double time = 0;
  };
  Trace Draw(OrbitRecord* rec) {
    Trace t;
    // The null pointer stands where a table could be passed; without one the trace goes to the
    // layer. The 10 and 5 are the column width and the decimals of such a table.
    t.key = DrawOdeTrajectory(*win, *dc, 0, *rec, &t.closed, &t.time, nullptr, 10, 5);
    return t;
  }
  TColor Pixel(int x, int y) { return bitmap->GetPixel(x, y); }

  std::unique_ptr<TBitmap> bitmap;
  std::unique_ptr<TMemoryDC> dc;
};

TEST_F(FlowTracerTest, AClosedOrbitOfAnAutonomousFlowClosesWithASegmentToItsStart) {
  Flow("-y", "x");
  const TColor background = Pixel(0, 0);
  OrbitRecord* rec = Record({1, 0, 0}, -1);
  const Trace t = Draw(rec);
  EXPECT_EQ(t.key, 0);
  EXPECT_TRUE(t.closed);
  // At speed 1 a step of one pixel takes 0.02 of time, so 314 steps reach about 6.28. That is some
  // 0.003 short of the full turn 2 pi, and the closing segment bridges the gap without another
  // poll.
  EXPECT_EQ(win->polls, 314);
  EXPECT_NEAR(static_cast<double>(rec->endT), 6.27998, 1e-5);
  // A new record carries orbitFlag 1 and a drawing clears it; later tests use this to tell whether
  // a record was drawn at all.
  EXPECT_EQ(rec->orbitFlag, 0);
  EXPECT_NEAR(static_cast<double>(win->Item(0).lastStepLength), 0.02, 1e-15);
  // The circle of radius 1: its top at column 250, row 200, its right end
  // at column 300, row 250; nothing at its centre.
  auto near = [&](int x, int y) {
    // Looks at the 3 x 3 block around the pixel, so rounding the curve to a neighbouring pixel
    // does not fail the check.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (Pixel(x + dx, y + dy) != background) return true;
    return false;
  };
  EXPECT_TRUE(near(250, 200));
  EXPECT_TRUE(near(300, 250));
  EXPECT_TRUE(near(200, 250));
  EXPECT_FALSE(near(250, 250));
  // A repaint draws the same curve to the same end.
  win->polls = 0;
  EXPECT_EQ(Draw(rec).key, 0);
  EXPECT_EQ(win->polls, 314);
  EXPECT_NEAR(static_cast<double>(rec->endT), 6.27998, 1e-5);
}

TEST_F(FlowTracerTest, BothDirectionsOnAClosedOrbitKeepOneRecord) {
  Flow("-y", "x");
  // Direction 0 asks for the forward and the backward trace. The forward one already covers the
  // whole circle when it closes, so no backward record is added.
  EXPECT_EQ(TraceNewOrbit(*win, *dc, 0, {1, 0, 0}, 0, 0, 0, 1, 2, 0, 0, 1, -1), 0);
  EXPECT_EQ(CountOrbitRecords(win->Item(0).orbits), 1);
}

TEST_F(FlowTracerTest, ATimeDependentFlowNeverClosesAndRunsUntilS) {
  // Clearing flag53 makes the flow count as time dependent although its formulas do not contain t.
  // Coming back to the start then no longer means that the orbit repeats.
  Flow("-y", "x").flag53 = 0;
  // The circle stays inside the view and the record is unlimited, so S is the only end. 2000 steps
  // of 0.02 give a length of 40, more than six rounds, each of them a chance to close wrongly.
  win->stopAtPoll = 2000;
  OrbitRecord* rec = Record({1, 0, 0}, -1);
  const Trace t = Draw(rec);
  EXPECT_EQ(t.key, 83);
  EXPECT_FALSE(t.closed);
  EXPECT_EQ(win->polls, 2000);
}

TEST_F(FlowTracerTest, AStartOutsideTheViewDrawsNothingAndKeepsT0) {
  Flow("-y", "x");
  const TColor background = Pixel(0, 0);
  // x = 6 lies beyond the edge at 5. The start time 0.5 is not zero, so an end time merely left at
  // 0 would be noticed.
  OrbitRecord* rec = Record({6, 0, 0}, -1, 0.5L);
  const Trace t = Draw(rec);
  EXPECT_EQ(t.key, 0);
  EXPECT_EQ(win->polls, 0);
  EXPECT_EQ(rec->endT, 0.5L);
  for (int x = 0; x < 501; x += 10)
    for (int y = 0; y < 501; y += 10) ASSERT_EQ(Pixel(x, y), background) << x << "," << y;
}

TEST_F(FlowTracerTest, AnUnlimitedRecordStopsAtTheViewEdge) {
  Flow("1", "0");
  OrbitRecord* rec = Record({-4.5L, 1, 0}, -1);
  EXPECT_EQ(Draw(rec).key, 0);
  // From x = -4.5 to the edge at 5 takes 9.5 at speed 1; the bounds leave about two steps of 0.02
  // on either side.
  EXPECT_GT(rec->endT, 9.46L);
  EXPECT_LT(rec->endT, 9.53L);
}

TEST_F(FlowTracerTest, OnLogAxesTheStepLengthIsNotStored) {
  Flow("1", "0");
  win->LogAxesMode = 3;
  // A value that no step of this trace would produce, so that any write to the field shows up.
  win->Item(0).lastStepLength = 0.5L;
  OrbitRecord* rec = Record({0.1L, 0.1L, 0}, 1);
  Draw(rec);
  EXPECT_EQ(win->Item(0).lastStepLength, 0.5L);
}

// One item with a condition on its trace. The text at index 2 is the implicit function F, the one
// at index 3 the restriction, which counts only while flag50 is set. Moving left from 4.5, the
// restricted flow stops at x = 0 after 4.5, the free one at x = -5 after 9.5. With the drift 0.5,
// |F| = 0.5 t passes the pixel 0.02 at t = 0.04.
struct ConditionRow {
  const char* name;
  uint16_t kind;
  std::vector<std::string> trees;
  bool restriction;
  LdVec3 start;
  long double endLo, endHi;  // the end value the first drawing keeps
};

TEST_F(FlowTracerTest, TheRestrictionAndTheImplicitCurveKeepTheTraceWhereTheyHold) {
  const ConditionRow rows[] = {
      {"restriction 0 < x", 210, {"-1", "0", "", "x"}, true, {4.5L, 1, 0}, 4.46L, 4.54L},
      {"restriction off", 210, {"-1", "0", "", "x"}, false, {4.5L, 1, 0}, 9.46L, 9.53L},
      // Within a pixel (0.02) of y = 1.
      {"on the implicit curve", 204, {"1", "0", "y-1"}, false, {-4.5L, 1, 0}, 9.46L, 9.53L},
      {"starting off the curve", 204, {"1", "0", "y-1"}, false, {-4.5L, 1.05L, 0}, 0, 0},
      {"drifting off the curve", 204, {"1", "0.5", "y-1"}, false, {-4.5L, 1, 0}, 0.03L, 0.07L},
      // Only implicit items keep to |F| below a pixel: to the top edge,
      // sqrt(80) along at the speed |F| = sqrt(1.25).
      {"a flow drifting", 210, {"1", "0.5", "y-1"}, false, {-4.5L, 1, 0}, 7.97L, 8.03L},
  };
  for (const ConditionRow& row : rows) {
    SCOPED_TRACE(row.name);
    Make();
    NewLayer();
    AddItem(row.kind, row.trees).flag50 = row.restriction;
    OrbitRecord* rec = Record(row.start, -1);
    EXPECT_EQ(Draw(rec).key, 0);
    EXPECT_GE(rec->endT, row.endLo);
    EXPECT_LE(rec->endT, row.endHi);
  }
}

// One trace of the unit circle under a simulated clock. The slow field closes three steps early,
// 0.06 along the circle, because its closing distance is widened. When the clock gains a
// centisecond per poll, the eleventh poll is the first past ten centiseconds, and the trace ends
// with 83.
struct TimeLimitRow {
  const char* name;
  const char* f1;
  const char* f2;
  bool timeLimited;
  int clockStep;  // centiseconds per poll
  int key, polls;
};

TEST_F(FlowTracerTest, ATimeLimitedTraceStopsAfterATenthOfASecondAndClosesWiderOnASlowField) {
  const TimeLimitRow rows[] = {
      {"fixed clock", "-y", "x", true, 0, 0, 314},
      // |F| = 0.05 at the start: closing within 6 x 0.7 pixels.
      {"slow field", "-0.05y", "0.05x", true, 0, 0, 311},
      {"slow field, no time limit", "-0.05y", "0.05x", false, 0, 0, 314},
      {"the clock runs", "-y", "x", true, 1, 83, 11},
  };
  for (const TimeLimitRow& row : rows) {
    SCOPED_TRACE(row.name);
    Make();
    NewLayer();
    Flow(row.f1, row.f2);
    win->Trajectory.TimeLimited = row.timeLimited;
    int32_t clock = 0;
    testhooks::SetClockCentiseconds(clock);
    // The hook holds references to this round's clock and row, so nothing may poll the window
    // after the round is over.
    win->onPoll = [&](int) { testhooks::SetClockCentiseconds(clock += row.clockStep); };
    const long double closing = win->CompanionLengths[0];
    const Trace t = Draw(Record({1, 0, 0}, -1));
    testhooks::SetClockCentiseconds(-1);
    EXPECT_EQ(t.key, row.key);
    EXPECT_EQ(win->polls, row.polls);
    EXPECT_EQ(t.closed, row.key == 0);
    // The wider closing distance holds for one trace only; the window's own value has to be back
    // afterwards, or later orbits would close too early.
    EXPECT_EQ(win->CompanionLengths[0], closing);
  }
}

// A flow seen through a mapping: ink lists pixels the image must touch, blank those it must miss.
// In the first row t = 0.5 maps to (6 sin 0.5, 0.5) = (2.88, 0.5), column 394 and row 225. The
// poll counts are path length over the stored step: 3 sqrt(2) / 0.05 is just under 85, and 8 /
// 0.05 is 160.
struct RangeRow {
  const char* name;
  const char* mapX;
  const char* mapY;
  const char* f1;
  const char* f2;
  LdVec3 start;
  long double end;
  int polls;
  std::vector<std::pair<int, int>> ink, blank;
};

TEST_F(FlowTracerTest, AMapperRangeWindowRetracesWithTheStoredStepAndHidesForGood) {
  const RangeRow rows[] = {
      // x = t; (6 sin x, y) leaves the view at x = 0.985 and comes back at
      // x = 2.156: the way back, at x = 2.5 and 2.8, is not drawn.
      {"the image leaves the view", "6sin(x)", "y", "1", "-1", {0, 1, 0}, 3, 85, {{394, 225}, {310, 210}},
       {{430, 325}, {350, 340}}},
      // The mapping fails for x in (0.5, 1.5) and works again after it.
      {"the mapping fails", "x", "sqrt(abs(x-1)-0.5)", "1", "0", {-4, 0, 0}, 8, 160, {{150, 171}, {100, 156}},
       {{400, 189}, {450, 171}}},
  };
  for (const RangeRow& row : rows) {
    SCOPED_TRACE(row.name);
    Make();
    NewLayer();
    PlotItem& flow = Flow(row.f1, row.f2);
    // The mapping has to be added after the flow: it becomes item 1, as MappingItemIndex says,
    // while Record and Draw go on using item 0.
    AddItem(201, {row.mapX, row.mapY});
    win->RangeWindow = 1;
    win->MappingItemIndex = 1;
    // What the domain window traced with.
    flow.lastStepLength = 0.05L;
    const TColor background = Pixel(0, 0);
    OrbitRecord* rec = Record(row.start, row.end);
    EXPECT_EQ(Draw(rec).key, 0);
    // One more when the sum of the steps falls short of the end by a hair.
    EXPECT_LE(std::abs(win->polls - row.polls), 1) << win->polls;
    // The range window reads the step length but must not overwrite it.
    EXPECT_EQ(flow.lastStepLength, 0.05L);
    // The domain's view does not end the trace.
    EXPECT_NEAR(static_cast<double>(rec->endT), static_cast<double>(row.end), 1e-12);
    auto near = [&](int x, int y) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (Pixel(x + dx, y + dy) != background) return true;
      return false;
    };
    for (auto [x, y] : row.ink) EXPECT_TRUE(near(x, y)) << x << "," << y;
    for (auto [x, y] : row.blank) EXPECT_FALSE(near(x, y)) << x << "," << y;
  }
}

// One horizontal run at speed 1 with a dot per unit of time, that is every 50 columns. The start
// -4.5 falls on column 25. A run of 5.5 has its last full round at t = 5, x = 0.5, column 275; the
// remaining half gets no dot.
struct StrobeRow {
  const char* name;
  long double x0, t0, duration;
  int16_t direction;
  int firstColumn, lastColumn;
};

TEST_F(FlowTracerTest, TheStroboscopeDotsTheRoundsInTheTracesDirection) {
  const StrobeRow rows[] = {
      {"forward, unlimited", -4.5L, 0, -1, 1, 25, 475},
      {"backward to -10", 4.5L, 0, 10, -1, 25, 475},
      {"forward to 5.5", -4.5L, 0, 5.5L, 1, 25, 275},
  };
  for (const StrobeRow& row : rows) {
    SCOPED_TRACE(row.name);
    Make();
    NewLayer();
    Flow("1", "0");
    win->Trajectory.Stroboscope = 1;
    win->Trajectory.StrobeInterval = 1;
    const TColor background = Pixel(0, 0);
    OrbitRecord* rec = Record({row.x0, 1, 0}, row.duration, row.t0, row.direction);
    // The second pass redraws the record after the first has written its end into it; the dots
    // must fall on the same columns.
    for (int repaint = 0; repaint < 2; ++repaint) {
      SCOPED_TRACE(repaint);
      NewLayer();
      EXPECT_EQ(Draw(rec).key, 0);
      int dots = 0;
      for (int x = 0; x < 501; ++x) {
        const bool dot = Pixel(x, 200) != background;
        const bool expected = x >= row.firstColumn && x <= row.lastColumn && (x - 25) % 50 == 0;
        if (dot != expected) {
          // A dot of half-size 1 covers its neighbours.
          const bool near = x >= row.firstColumn - 2 && x <= row.lastColumn + 2 && (x - 25 + 2) % 50 <= 4;
          EXPECT_TRUE(near) << "column " << x;
        }
        if (expected) EXPECT_TRUE(dot) << "column " << x;
        dots += expected && dot;
      }
      EXPECT_EQ(dots, (row.lastColumn - row.firstColumn) / 50 + 1);
      // The trace runs on to the view edge, but its end is not a full round and so must leave no
      // dot there.
      EXPECT_EQ(Pixel(499, 200), background);
      EXPECT_EQ(Pixel(500, 200), background);
    }
  }
}

TEST_F(FlowTracerTest, STypedDuringAForwardTraceSkipsTheBackwardOne) {
  Flow("1", "0");
  win->stopAtPoll = 5;
  // Direction 0 again, but here the stop at the fifth poll, not a closed orbit, keeps the backward
  // record from being made.
  EXPECT_EQ(TraceNewOrbit(*win, *dc, 0, {-4.5L, 1, 0}, 0, 0, 0, 1, 2, 0, 0, 1, -1), 83);
  EXPECT_EQ(CountOrbitRecords(win->Item(0).orbits), 1);
}

TEST_F(FlowTracerTest, AQueuedSOrRightClickStopsBothDirectionsAtTheForwardTrace) {
  struct Row {
    const char* name;
    std::function<void(TWindow*)> post;
  };
  const Row rows[] = {
      {"S typed", [](TWindow* w) { testhooks::PostKey(w, 'S'); }},
      {"right click", [](TWindow* w) { testhooks::PostMouse(w, TMessage::RButtonDown, 100, 100, MK_RBUTTON); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Make();
    NewLayer();
    Flow("1", "0");
    // Empties the queue first, so that the posted key or click is what the trace finds.
    testhooks::ProcessMessages();
    row.post(win.get());
    // Makes the very next poll read the queue, which pins the stop to the first step and the end
    // time to 0.02.
    testhooks::PumpAtNextPoll();
    EXPECT_EQ(TraceNewOrbit(*win, *dc, 0, {-4.5L, 1, 0}, 0, 0, 0, 1, 2, 0, 0, 1, -1), 83);
    EXPECT_EQ(CountOrbitRecords(win->Item(0).orbits), 1);
    // Stopped at its first step.
    EXPECT_NEAR(static_cast<double>(win->Item(0).orbits->endT), 0.02, 1e-12);
    testhooks::ProcessMessages();
  }
}

TEST_F(FlowTracerTest, ACloseRequestStopsATraceAndStaysQueued) {
  Flow("1", "0");
  testhooks::PostClose(win.get());
  testhooks::PumpAtNextPoll();
  OrbitRecord* rec = Record({-4.5L, 1, 0}, -1);
  EXPECT_EQ(Draw(rec).key, 83);
  // The close request ends the trace before a single poll is counted, unlike the key and the click
  // above.
  EXPECT_EQ(win->polls, 0);
  // A modified document makes closing ask whether to save. The one dialog answered below therefore
  // proves that the close message was still in the queue after the trace.
  win->Modified = 1;
  int asked = 0;
  testhooks::AnswerDialog("YNCMBOX", [&asked](testhooks::DialogDriver& d) {
    ++asked;
    d.Click(89);  // do not save
  });
  testhooks::ProcessMessages(20);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(win->GetHandle());
}

TEST_F(FlowTracerTest, TheCompanionsGetEachDrawnStepOnlyWhileDrawingLive) {
  Flow("1", "0");
  win->Tools.IvpDelay = 0;
  for (bool live : {true, false}) {
    SCOPED_TRACE(live);
    win->Trajectory.LiveDrawing = live;
    win->companionSteps.clear();
    OrbitRecord* rec = Record({-4.5L, 1, 0}, 0.1L);
    Draw(rec);
    if (live) {
      // A duration of 0.1 in steps of 0.02 gives five steps, the last one reported at time 0.1.
      ASSERT_EQ(win->companionSteps.size(), 5u);
      EXPECT_NEAR(static_cast<double>(win->companionSteps.back()), 0.1, 1e-12);
    } else {
      EXPECT_TRUE(win->companionSteps.empty());
    }
  }
}

TEST_F(FlowTracerTest, ATableTakesTheRowsInsteadOfTheLayer) {
  Flow("1", "0");
  const TColor background = Pixel(0, 0);
  char buffer[4096];
  TableText table(buffer, sizeof buffer);
  OrbitRecord* rec = Record({0, 0, 0}, 0.04L);
  EXPECT_EQ(DrawOdeTrajectory(*win, *dc, 0, *rec, nullptr, nullptr, &table, 10, 5), 0);
  // Two steps give three rows, as the start is written too; the columns are t, x and y.
  EXPECT_EQ(std::string(table.View()),
            "   0.00000   0.00000   0.00000\r\n   0.02000   0.02000   0.00000\r\n   0.04000   0.04000   0.00000\r\n");
  EXPECT_EQ(Pixel(250, 250), background);
}

TEST_F(FlowTracerTest, TheParameterLetterKeepsTheUsersValue) {
  Flow("A", "0");
  SetVariable('A', 1);
  // The 1 after the 0 names the letter A as the record's parameter, and its current value is
  // stored with the record.
  OrbitRecord* rec = NewFlowOrbit(*win, 0, {0, 0, 0}, 0, 1, 0, 1, 2, 0, 1, 1, 5);
  EXPECT_EQ(rec->paramValue, 1);
  SetVariable('A', 3);
  Draw(rec);
  EXPECT_EQ(Variable('A'), 3);
  LdVec3 p;
  // With the stored A = 1 the point at t = 2 is x = 2; the user's value 3 would give 6. The letter
  // is therefore swapped for the computation and put back.
  OrbitPointAtTime(*win, 0, *rec, 2, &p);
  EXPECT_EQ(Variable('A'), 3);
  EXPECT_NEAR(static_cast<double>(p.x), 2, 1e-12);
  EXPECT_NEAR(static_cast<double>(p.y), 0, 1e-12);
}

TEST_F(FlowTracerTest, TheEndPointAndThePointAtATime) {
  // The solution from the origin is x = t, y = t^2 / 2, hence 1.125 at 1.5 and 0.5 at both 1 and
  // -1.
  Flow("1", "x").flag53 = 0;
  OrbitRecord* rec = Record({0, 0, 0}, 1.5L);
  LdVec3 p;
  long double time = 0;
  const uint8_t first = rec->orbitFlag;
  EXPECT_EQ(ComputeOrbitEndPoint(*win, 0, *rec, &p, &time, true), 0);
  EXPECT_NEAR(static_cast<double>(p.x), 1.5, 1e-9);
  EXPECT_NEAR(static_cast<double>(p.y), 1.125, 1e-9);
  EXPECT_NEAR(static_cast<double>(time), 1.5, 1e-12);
  // With the last argument false, time is an input: the point is wanted there and not at the
  // record's end.
  time = 1;
  EXPECT_EQ(ComputeOrbitEndPoint(*win, 0, *rec, &p, &time, false), 0);
  EXPECT_NEAR(static_cast<double>(p.x), 1, 1e-9);
  EXPECT_NEAR(static_cast<double>(p.y), 0.5, 1e-9);
  // Asking for a point is no drawing, so the record's end and its flag stay as they were.
  EXPECT_EQ(rec->endT, 1.5L);
  EXPECT_EQ(rec->orbitFlag, first);

  struct Row {
    long double t, x, y;
  };
  // Neither time lies within the record, which runs from 0 to 1.5: one is past its end, the other
  // before its start.
  for (const Row& r : {Row{2, 2, 2}, Row{-1, -1, 0.5L}}) {
    SCOPED_TRACE(static_cast<double>(r.t));
    // Also on an item never drawn: no step length stored yet.
    win->Item(0).lastStepLength = 0;
    OrbitPointAtTime(*win, 0, *rec, r.t, &p);
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(r.x), 1e-12);
    EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(r.y), 1e-12);
  }
}

TEST_F(FlowTracerTest, StoredRecordsAreDrawnOldestFirstUntilOneStops) {
  Flow("1", "0");
  OrbitRecord* a = Record({-4.5L, 1, 0}, 1);
  OrbitRecord* b = Record({-4.5L, -1, 0}, 1);
  (void)a;
  (void)b;
  win->stopAtPoll = 3;
  EXPECT_EQ(DrawOrbitList(*win, *dc, 0), 83);
  // The first record drawn (the oldest) took the S: it ended at its third
  // step, the newer one was not drawn.
  EXPECT_NEAR(static_cast<double>(a->endT), 0.06, 1e-9);
  EXPECT_EQ(b->orbitFlag, 1);
}

// Only a branch on the window's axis code and within the tolerance of its level is drawn. The
// second record starts at -4.0, which is 0.5 away where 0.01 is allowed; the third has the right
// level but axis 25 instead of 24. Skipped records keep their flag 1.
TEST_F(FlowTracerTest, TheLevelCurvesWindowSkipsBranchesOfAnotherLevelOrAxis) {
  Flow("1", "0");
  win->Trajectory.LevelCurvesWindow = 1;
  win->LevelAxis = 24;
  win->LevelValue = -4.5L;
  win->LevelTolerance = 0.01L;
  OrbitRecord* same = NewFlowOrbit(*win, 0, {-4.5L, 1, 0}, 0, 1, 0, 1, 2, 24, 0, 1, 1);
  OrbitRecord* level = NewFlowOrbit(*win, 0, {-4.0L, 1, 0}, 0, 1, 0, 1, 2, 24, 0, 1, 1);
  OrbitRecord* axis = NewFlowOrbit(*win, 0, {-4.5L, 1, 0}, 0, 1, 0, 1, 2, 25, 0, 1, 1);
  EXPECT_EQ(DrawOrbitList(*win, *dc, 0), 0);
  EXPECT_EQ(same->orbitFlag, 0);
  EXPECT_EQ(level->orbitFlag, 1);
  EXPECT_EQ(axis->orbitFlag, 1);
}

}  // namespace
