// What a trace sends to the companion windows of its window: each drawn
// step to the shown time and phase windows while drawing live, and the
// finished trajectory, traced again in each shown companion from the
// shared record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/tools/plot11_win.h"
#include "traject/live_drawing.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"

namespace {

struct EchoStep {
  long double t0, t1;
  LdVec3 a, b;
  int16_t colour;
};

// A time window of its parent's items, x against t over t in [-1, 9].
class EchoCompanion : public TPlot1Win {
 public:
  EchoCompanion(TPlot1Win& parent, const char* caption) : TPlot1Win(&parent, caption) {
    ShareInventoryOf(parent);
    InitFileData("KV2", "c.kv2");
    PlaneCode = 9;
    Trajectory.TimeWindow = 1;
  }
  std::vector<EchoStep> steps;
};

class EchoParent : public TPlot11Win {
 public:
  EchoParent() : TPlot11Win(nullptr, "t.kv2") { InitFileData("KV2", "t.kv2"); }
  TPlot1Win* MakeCompanionWindow(bool, int, const char* caption) override {
    return new EchoCompanion(*this, caption);
  }
  // What the time window's own step drawing gets.
  void DrawCompanionStep(TPlot1Win& c, bool, long double t0, long double t1, const LdVec3& a, const LdVec3& b,
                         const PenSpec& pen) override {
    static_cast<EchoCompanion&>(c).steps.push_back({t0, t1, a, b, pen.color});
  }
  int DrawAllItems(TDC&) override { return 0; }
};

class CompanionEchoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    win = std::make_unique<EchoParent>();
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 501, 501);
    win->UpdateView();
    win->SetViewExtents(0, 0, 5, 5, true);
    win->OpenTimeWindow(0);
    win->OpenTimeWindow(1);
    for (int k = 0; k < 2; ++k) {
      TPlot1Win& c = *win->TimeWindows[k];
      testhooks::SetClientSize(&c, 501, 501);
      c.UpdateView();
      c.SetViewExtents(4, 0, 5, 5, true);
    }
    win->TimeWindows[1]->Show(SW_HIDE);
    // The parent's view values reach the companions.
    win->UpdateView();
    win->Tools.IvpDelay = 0;
    // Showing the companions queued window events that would stop a trace,
    // and paints; the layers are blank after them.
    testhooks::ProcessMessages();
    WhiteLayers(*win);
    for (TPlot1Win* c : win->TimeWindows)
      if (c) WhiteLayers(*c);
  }
  void TearDown() override {
    if (win && win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  static void WhiteLayers(TPlotWin& w) {
    TClientDC client(w);
    w.RecreateLayers(kItemLayer, client);
    for (int layer : {kItemLayer, kTopLayer}) {
      TMemoryDC dc(*w.Layer(layer));
      dc.FillRect(TRect{0, 0, 501, 501}, TBrush(RGB(255, 255, 255)));
    }
  }
  PlotItem& AddItem(uint16_t kind, std::vector<const char*> texts) {
    PlotItem& it = win->Item(++win->Inv->LastUsedIndex);
    InitPlotItem(&it, static_cast<int16_t>(kind), 3, 0);
    for (size_t k = 0; k < texts.size(); ++k) {
      EXPECT_EQ(win->Interp.CompileExpression(texts[k]), 0) << texts[k];
      it.tree[k] = win->Interp.TakeCompiledTree();
    }
    return it;
  }
  EchoCompanion& Companion(int k) { return *static_cast<EchoCompanion*>(win->TimeWindows[k]); }
  // Whether the companion's item layer holds ink within a pixel of (x, y).
  static bool InkNear(TPlotWin& w, int x, int y) {
    TBitmap* layer = w.Layer(kItemLayer);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (layer->GetPixel(x + dx, y + dy) != RGB(255, 255, 255)) return true;
    return false;
  }

  std::unique_ptr<EchoParent> win;
};

TEST_F(CompanionEchoTest, ALiveFlowTraceSendsEachStepAndThenItsCurveToTheShownCompanion) {
  AddItem(210, {"1", "0"});
  win->Trajectory.LiveDrawing = 1;
  ASSERT_EQ(AddFlowOrbitLive(*win, 0, {-4.5L, 1, 0}, 0, 1, 2, 1), 0);
  const OrbitRecord& rec = *win->Item(0).orbits;
  const std::vector<EchoStep>& steps = Companion(0).steps;
  // x = -4.5 + t, one step of 0.02 at a time, each starting where the last
  // one ended, in the trajectory's own colour.
  ASSERT_EQ(steps.size(), 100u);
  EXPECT_EQ(steps.front().t0, 0);
  EXPECT_EQ(steps.front().a.x, -4.5L);
  EXPECT_NEAR(static_cast<double>(steps.back().t1), 2, 1e-12);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      EXPECT_EQ(steps[i].t0, steps[i - 1].t1);
      EXPECT_EQ(steps[i].a.x, steps[i - 1].b.x);
    }
    EXPECT_NEAR(static_cast<double>(steps[i].b.x), static_cast<double>(-4.5L + steps[i].t1), 1e-12);
    EXPECT_EQ(steps[i].b.y, 1);
    EXPECT_EQ(steps[i].colour, win->EffectiveColorIndex(rec.orbitPen.color));
  }
  EXPECT_TRUE(Companion(1).steps.empty());

  // The finished curve in the time window: x(t) from (0, -4.5) to (2, -2.5)
  // (columns 50 to 150, rows 475 to 375), nothing after t = 2; the hidden
  // window gets nothing.
  EXPECT_TRUE(InkNear(Companion(0), 50, 475));
  EXPECT_TRUE(InkNear(Companion(0), 100, 425));
  EXPECT_TRUE(InkNear(Companion(0), 148, 377));
  EXPECT_FALSE(InkNear(Companion(0), 200, 325));
  EXPECT_FALSE(InkNear(Companion(1), 100, 425));
  // Retraced with the parent's step, so the shared item keeps its step.
  EXPECT_NEAR(static_cast<double>(win->Item(0).lastStepLength), 0.02, 1e-15);
  EXPECT_NEAR(static_cast<double>(rec.endT), 2, 1e-12);
}

struct EchoRow {
  const char* name;
  uint16_t kind;
  bool live, strobe;
  size_t steps;
  bool curve;  // the finished trajectory traced again in the companion
};

TEST_F(CompanionEchoTest, OnlyFlowsDrawnLiveWithoutTheStroboscopeSendTheirSteps) {
  const EchoRow rows[] = {
      {"flow, live", 210, true, false, 100, true},
      {"flow, not live", 210, false, false, 0, true},
      {"flow, stroboscope", 210, true, true, 0, true},
      {"implicit curve, live", 204, true, false, 0, false},
  };
  for (const EchoRow& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    // The implicit curve y = 1 of the same field.
    AddItem(row.kind, {"1", "0", "y-1"});
    win->Trajectory.LiveDrawing = row.live;
    win->Trajectory.Stroboscope = row.strobe;
    win->Trajectory.StrobeInterval = 0.5L;
    Companion(0).Modified = 0;
    OrbitRecord* rec = NewFlowOrbit(*win, 0, {-4.5L, 1, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 2);
    TMemoryDC dc(*win->Layer(kItemLayer));
    bool closed = false;
    long double reached = 0;
    EXPECT_EQ(DrawOdeTrajectory(*win, dc, 0, *rec, &closed, &reached, nullptr, 10, 5), 0);
    EXPECT_NEAR(static_cast<double>(reached), 2, 1e-12);
    EXPECT_EQ(Companion(0).steps.size(), row.steps);
    EXPECT_EQ(Companion(0).Modified, row.curve ? 1 : 0);
    // The companion draws its own way: the whole curve.
    EXPECT_EQ(InkNear(Companion(0), 100, 425), row.curve);
  }
}

}  // namespace

namespace {

TEST_F(CompanionEchoTest, ARepaintWithACompanionShownDrawsEveryTrajectory) {
  AddItem(210, {"1", "0"});
  win->SetFocus();
  testhooks::ProcessMessages();
  OrbitRecord* first = NewFlowOrbit(*win, 0, {-4.5L, 1, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 2);
  OrbitRecord* second = NewFlowOrbit(*win, 0, {-4.5L, -1, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 2);
  TMemoryDC dc(*win->Layer(kItemLayer));
  EXPECT_EQ(DrawOrbitList(*win, dc, 0), 0);
  EXPECT_EQ(first->orbitFlag, 0);
  EXPECT_EQ(second->orbitFlag, 0);
  // Both in the companion: x(t) at rows 425 from t = 0 .. 2.
  EXPECT_TRUE(InkNear(Companion(0), 100, 425));
}

}  // namespace
