// The Heun step of the flows: its time steps and last-step clamp, its
// accuracy, the stops at null vectors and reversals, the view and the
// restriction conditions; and the field at a point.
#include <cmath>
#include <numbers>

#include "traject/flow_step.h"
#include "traject/tests/traject_test_win.h"

namespace {

class FlowStepTest : public TrajectTest {
 protected:
  void SetUp() override {
    TrajectTest::SetUp();
    Make();
  }
  void TearDown() override {
    for (ExprNode*& t : trees) {
      FreeTree(t);
      t = nullptr;
    }
    TrajectTest::TearDown();
  }
  // The field's components and conditions (empty: none; a 2D third
  // component is the constant 0).
  void Field(const char* f1, const char* f2, const char* f3 = "0", const char* c1 = "", const char* c2 = "") {
    const char* texts[kFlowTreeCount] = {f1, f2, f3, c1, c2};
    for (int k = 0; k < kFlowTreeCount; ++k) {
      FreeTree(trees[k]);
      trees[k] = Compile(texts[k]);
    }
  }
  struct Run {
    int steps = 0;
    LdVec3 p;
    long double h = 0;
    bool ok = true, stopped = false;
  };
  // Steps from p at T = t0 until ok clears or stopped is set.
  Run Trace(LdVec3 p, long double t0, long double h, long double end, bool unit = false, bool boundary = false,
            int limit = 100000) {
    Run r;
    r.p = p;
    r.h = h;
    SetVariable('T', t0);
    while (r.ok && !r.stopped && r.steps < limit) {
      HeunFlowStep(*win, trees, r.p, r.h, end, r.stopped, r.ok, unit, boundary, false);
      ++r.steps;
    }
    return r;
  }

  ExprNode* trees[kFlowTreeCount] = {};
};

TEST_F(FlowStepTest, TimeStepsAndTheLastStepClamp) {
  Field("1", "0");
  const long double expected[] = {0.05L, 0.10L, 0.12L};
  LdVec3 p{0, 0, 0};
  long double h = 0.1L;
  bool ok = true, stopped = true;
  SetVariable('T', 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ok) << i;
    HeunFlowStep(*win, trees, p, h, 0.12L, stopped, ok, false, false, false);
    EXPECT_NEAR(static_cast<double>(Variable('T')), static_cast<double>(expected[i]), 1e-18) << i;
    EXPECT_FALSE(stopped);
  }
  EXPECT_FALSE(ok);
  EXPECT_NEAR(static_cast<double>(h), 0.04, 1e-18);
  EXPECT_EQ(Variable('T'), 0.12L);
  EXPECT_NEAR(static_cast<double>(p.x), 0.12, 1e-18);
}

TEST_F(FlowStepTest, AccuracyForwardsAndBackwards) {
  struct Case {
    const char* what;
    const char* f1;
    const char* f2;
    LdVec3 start;
    long double h, end;
    int steps;
    long double error;  // x at the end minus the exact value
    long double tolerance;
  };
  const long double e = std::numbers::e_v<long double>;
  const Case cases[] = {
      {"linear field, exact", "1", "x", {0, 0, 0}, 0.1L, 1.5L, 35, 0, 1e-15L},
      {"growth, h 0.1", "x", "0", {1, 0, 0}, 0.1L, 1, 27, -6.678e-4L, 5e-7L},
      {"growth, h 0.05", "x", "0", {1, 0, 0}, 0.05L, 1, 55, -1.679e-4L, 5e-7L},
      {"growth backwards, h -0.05", "x", "0", {1, 0, 0}, -0.05L, -1, 33, 5.96e-5L, 5e-7L},
  };
  long double errors[3] = {};
  int n = 0;
  for (const Case& c : cases) {
    Field(c.f1, c.f2);
    const Run r = Trace(c.start, 0, c.h, c.end);
    EXPECT_EQ(r.steps, c.steps) << c.what;
    EXPECT_EQ(Variable('T'), c.end) << c.what;
    EXPECT_EQ(r.h < 0, c.h < 0) << c.what;
    long double exact = c.end;
    if (c.f1[0] == 'x') exact = c.end > 0 ? e : 1 / e;
    const long double error = r.p.x - exact;
    EXPECT_NEAR(static_cast<double>(error), static_cast<double>(c.error), static_cast<double>(c.tolerance))
        << c.what;
    if (c.f1[0] == '1') {
      EXPECT_NEAR(static_cast<double>(r.p.y), 1.125, 1e-15) << c.what;
    }
    if (n < 3) errors[n++] = error;
  }
  // Second order: halving h quarters the error.
  const long double ratio = errors[1] / errors[2];
  EXPECT_GT(ratio, 3.9L);
  EXPECT_LT(ratio, 4.1L);
}

TEST_F(FlowStepTest, StepsMakeNoTreeNodes) {
  Field("sin(y)+x*x", "cos(x)-y", "0", "4-x*x-y*y", "x+10");
  win->Trajectory.StopOnReversal = 1;
  // Any node made from here on throws.
  testhooks::FailNodeAllocationAfter(0);
  Run r;
  EXPECT_NO_THROW(r = Trace({0.5L, 0.5L, 0}, 0, 0.01L, 1e6L, true, true, 2000));
  testhooks::FailNodeAllocationAfter(-1);
  EXPECT_GT(r.steps, 10);
}

TEST_F(FlowStepTest, UnitSpeedStopsAtANullVectorBeforeThePointMoves) {
  Field("x", "y");
  // The field is zero at the origin: with unit speed T advances by
  // h / 1e-16, clamped to the end.
  LdVec3 p{0, 0, 0};
  long double h = 0.1L;
  bool ok = true, stopped = false;
  SetVariable('T', 0);
  HeunFlowStep(*win, trees, p, h, 5, stopped, ok, true, false, false);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(Variable('T'), 5);
  EXPECT_FALSE(ok);  // that was the last step

  // Without unit speed the point stays and time goes on by h / (|F| + 1).
  h = 0.1L;
  ok = true;
  SetVariable('T', 0);
  HeunFlowStep(*win, trees, p, h, 5, stopped, ok, false, false, false);
  EXPECT_FALSE(stopped);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Variable('T'), 0.1L);

  // Never in a time window.
  win->Trajectory.TimeWindow = 1;
  h = 0.1L;
  ok = true;
  SetVariable('T', 0);
  HeunFlowStep(*win, trees, p, h, 5, stopped, ok, true, false, false);
  EXPECT_FALSE(stopped);
}

TEST_F(FlowStepTest, UnitSpeedMovesTheStepLength) {
  Field("3", "4");
  LdVec3 p{0, 0, 0};
  long double h = 0.1L;
  bool ok = true, stopped = false;
  SetVariable('T', 0);
  HeunFlowStep(*win, trees, p, h, 100, stopped, ok, true, false, false);
  EXPECT_NEAR(static_cast<double>(std::hypot(p.x, p.y)), 0.1, 1e-15);
  EXPECT_NEAR(static_cast<double>(Variable('T')), 0.02, 1e-15);
}

TEST_F(FlowStepTest, AReversalStopsOnlyWithTheSettingAfterOneMoreMove) {
  // The field points right left of x = 0.05 and left beyond it.
  Field("0.05-x", "0");
  struct Case {
    uint8_t setting, timeWindow;
    bool stopped;
  };
  const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}};
  for (const Case& c : cases) {
    win->Trajectory.StopOnReversal = c.setting;
    win->Trajectory.TimeWindow = c.timeWindow;
    LdVec3 p{0, 0, 0};
    long double h = 0.1L;
    bool ok = true, stopped = false;
    SetVariable('T', 0);
    HeunFlowStep(*win, trees, p, h, 100, stopped, ok, true, false, false);
    EXPECT_EQ(stopped, c.stopped) << int(c.setting) << int(c.timeWindow);
    EXPECT_NE(p.x, 0) << "the point moves once";
  }
}

TEST_F(FlowStepTest, ConditionsAndTheViewEndTheTrajectory) {
  struct Case {
    const char* what;
    const char* condition;
    LdVec3 start;
    bool boundary;
    uint8_t rangeWindow;
    bool keepOk;
    bool ok;
    bool moved;
  };
  const Case cases[] = {
      {"condition holds", "x+1", {0, 0, 0}, false, 0, false, true, true},
      {"condition fails at the start", "x-1", {0, 0, 0}, false, 0, false, false, false},
      {"a condition that cannot be evaluated is satisfied", "ln(x)", {-1, 0, 0}, false, 0, false, true, true},
      {"start out of view", "", {6, 0, 0}, true, 0, false, false, false},
      {"out of view, boundary off", "", {6, 0, 0}, false, 0, false, true, true},
      {"out of view in a range window", "", {6, 0, 0}, true, 1, false, true, true},
      {"predicted point leaves the view", "", {4.99L, 0, 0}, true, 0, false, false, false},
      {"kept flag skips the view test", "", {6, 0, 0}, true, 0, true, true, true},
      {"kept flag keeps the conditions", "x-10", {6, 0, 0}, true, 0, true, false, false},
  };
  for (const Case& c : cases) {
    Field("1", "0", "0", c.condition);
    win->RangeWindow = c.rangeWindow;
    LdVec3 p = c.start;
    long double h = 0.1L;
    bool ok = true, stopped = false;
    SetVariable('T', 0);
    HeunFlowStep(*win, trees, p, h, 100, stopped, ok, false, c.boundary, c.keepOk);
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(p.x != c.start.x, c.moved) << c.what;
  }
  win->RangeWindow = 0;
}

TEST_F(FlowStepTest, ThreeDimensionalWindowsTestTheViewThroughTheirProjection) {
  Make(501, 501, {-5, 5, -5, 5}, 3);
  win->ProjectedView = [](LdVec3 p) { return std::fabs(p.x) <= 1 && std::fabs(p.y) <= 1 && std::fabs(p.z) <= 1; };
  Field("0", "0", "1");
  const Run r = Trace({0, 0, 0.9L}, 0, 0.1L, 100, false, true);
  // 0.95, 1.0, then the predicted 1.05 leaves the box.
  EXPECT_EQ(r.steps, 3);
  EXPECT_FALSE(r.ok);
  EXPECT_NEAR(static_cast<double>(r.p.z), 1.0, 1e-15);
}

TEST_F(FlowStepTest, TheConditionIsTestedAgainAtTheAdvancedTime) {
  // Holds at T = 0 only: the step advances T, then refuses to move.
  Field("1", "0", "0", "0.01-t");
  LdVec3 p{0, 0, 0};
  long double h = 0.1L;
  bool ok = true, stopped = false;
  SetVariable('T', 0);
  HeunFlowStep(*win, trees, p, h, 100, stopped, ok, false, false, false);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(Variable('T'), 0.05L);
}

TEST_F(FlowStepTest, TheFieldAndThePointVariables) {
  Field("x+y", "x*y");
  LdVec2 out;
  ASSERT_TRUE(EvalVectorField2D(*win, {2, 3}, trees, &out));
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, 6);
  Field("1/x", "1");
  EXPECT_FALSE(EvalVectorField2D(*win, {0, 3}, trees, &out));
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 0);

  // 3D loads Z; 2D leaves it.
  SetVariable('Z', 9);
  SetPointVariables(*win, {1, 2, 3});
  EXPECT_EQ(Variable('X'), 1);
  EXPECT_EQ(Variable('Z'), 9);
  win->Dimension = 3;
  SetPointVariables(*win, {1, 2, 3});
  EXPECT_EQ(Variable('Z'), 3);
  Field("x", "y", "z");
  LdVec3 f;
  ASSERT_TRUE(EvalVectorField3D(*win, {4, 5, 6}, trees, &f));
  EXPECT_EQ(f.z, 6);
  Field("x", "ln(y)", "z");
  EXPECT_FALSE(EvalVectorField3D(*win, {4, -5, 6}, trees, &f));
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.z, 0);
  win->Dimension = 2;

  // Complex mode: the point is Z = x + iy only; the 2D field also gets X, Y.
  win->Interp.ComplexSyntax = 1;
  SetVariable('X', 7);
  SetPointVariables(*win, {1, 2, 0});
  EXPECT_EQ(Variable('X'), 7);
  EXPECT_EQ(win->Interp.VariableTable[26].re, 1);
  EXPECT_EQ(win->Interp.VariableTable[26].im, 2);
  Field("x", "y");
  ASSERT_TRUE(EvalVectorField2D(*win, {3, 4}, trees, &out));
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(win->Interp.VariableTable[26].im, 4);
  win->Interp.ComplexSyntax = 0;
}

TEST_F(FlowStepTest, ThePointInViewFollowsThePlaneCode) {
  struct Case {
    int16_t planeCode;
    LdVec3 p;
    bool inView;
  };
  // A time window shows (t, x) with t = 0 for the test.
  const Case cases[] = {{3, {5, -5, 99}, true}, {3, {5.01L, 0, 0}, false}, {9, {4, 99, 99}, true},
                        {9, {6, 0, 0}, false},  {6, {99, 1, 2}, true},    {5, {1, 2, 99}, false}};
  for (const Case& c : cases) {
    win->PlaneCode = c.planeCode;
    EXPECT_EQ(win->IsPointInView(c.p), c.inView) << c.planeCode;
  }
  win->PlaneCode = 3;
}

}  // namespace
