// The parameter animations run as a user runs them: the test window's item
// drawing records the parameters of every frame and sends keys, ticks and
// window events from there, between the loop's steps.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/input_queue.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "services/tests/plot0_test_win.h"
#include "shell/helpers.h"
#include "traject/drawing_aborted.h"

namespace {

constexpr int kC = 'C' - '@';
constexpr int kE = 'E' - '@';

class AnimationTestWin : public Plot0TestWin {
 public:
  int DrawAllItems(TDC& dc) override {
    std::array<long double, 24> values{};
    for (int i = 0; i < 24; ++i) values[i] = Interp.VariableTable[i].re;
    frames.push_back(values);
    const int r = Plot0TestWin::DrawAllItems(dc);
    if (onDraw) onDraw(static_cast<int>(frames.size()));
    return r;
  }
  void RepaintCompanions() override { ++companionRepaints; }
  void EvTimer(unsigned id) override { ticksDelivered.push_back(id); }

  std::vector<std::array<long double, 24>> frames;  // the parameters of every drawn frame
  std::function<void(int)> onDraw;                 // after drawing frame n (from 1)
  int companionRepaints = 0;
  std::vector<unsigned> ticksDelivered;
};

class AnimationTest : public Plot0Fixture<AnimationTestWin> {
 protected:
  void TearDown() override {
    testhooks::SetPollHook(nullptr);
    testhooks::SetClockCentiseconds(-1);
    testhooks::FailBitmapsAfter(-1);
    Plot0Fixture<AnimationTestWin>::TearDown();
  }
  // A key or the close box, seen by the loop's next poll.
  void Post(int key) {
    testhooks::PostKey(win.get(), key);
    testhooks::PumpAtNextPoll();
  }
  void PostClose() {
    testhooks::PostClose(win.get());
    testhooks::PumpAtNextPoll();
  }
  // S after frame n; the keys given are sent after the frames named.
  void StopAfter(int n, std::vector<std::pair<int, int>> keys = {}) {
    win->onDraw = [this, n, keys](int k) {
      for (const auto& [frame, key] : keys)
        if (frame == k) Post(key);
      // The second S only ends a loop that missed the first.
      if (k == n || k == n + 100) Post('S');
    };
  }
  std::vector<long double> Column(int p) const {
    std::vector<long double> out;
    for (const auto& f : win->frames) out.push_back(f[p]);
    return out;
  }
  void SetUp() override {
    Plot0Fixture<AnimationTestWin>::SetUp();
    win->UpdateCaption(false, nullptr);
    caption = win->GetCaption();
  }
  // The frames play under string 601.
  bool Playing() const {
    char played[64];
    LoadString(601, played);
    return std::string(played) == win->GetCaption();
  }
  // The end of every animation: nothing of it is left running.
  void ExpectEnded() {
    EXPECT_FALSE(win->HasCapture());
    EXPECT_EQ(win->QuickRedraw, 0);
    EXPECT_EQ(win->GetCaption(), caption);
    testhooks::ProcessMessages(120);
    EXPECT_TRUE(win->ticksDelivered.empty());
  }
  // The frame the window shows: the column of the item marker's centre on
  // the x axis gives A over 0..1 in 23 steps.
  int ShownFrame() {
    const TBitmap shown = testhooks::SurfaceToBitmap(win.get());
    int sum = 0, count = 0;
    for (int x = 0; x < shown.Width(); ++x)
      if (shown.GetPixel(x, 200) == kItemMarkerColour) {
        sum += x;
        ++count;
      }
    if (count == 0) return -1;
    const long double a = (static_cast<long double>(sum) / count - 250.0L) / 50.0L;
    return static_cast<int>(std::lround(a * 23));
  }
  // The next save question is answered with cancel, and counted.
  void CancelSaveQuestion() {
    testhooks::AnswerDialog("YNCMBOX", [this](testhooks::DialogDriver& d) {
      ++saveQuestions;
      d.Click(IDCANCEL);
    });
  }
  std::string caption;
  int saveQuestions = 0;
};

void ExpectNear(const std::vector<long double>& got, const std::vector<long double>& want, long double tol) {
  std::string all;
  for (long double v : got) all += std::to_string(static_cast<double>(v)) + " ";
  ASSERT_EQ(got.size(), want.size()) << all;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "frame " << i + 1;
}

TEST_F(AnimationTest, ContinuousStepsBounceOrWrapAtTheEnds) {
  struct Row {
    bool bounce;
    std::vector<long double> tail;  // frames 99 .. 103
  };
  const Row rows[] = {
      {true, {0.99L, 1.0L, 1.0L, 0.99L, 0.98L}},
      {false, {0.99L, 1.0L, 0.0L, 0.01L, 0.02L}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bounce ? "bounce" : "wrap");
    win->frames.clear();
    win->companionRepaints = 0;
    ParameterA(0, 0, 1);
    StopAfter(103);
    win->AutoAnimateParams(kA, row.bounce, false, 0);
    const std::vector<long double> a = Column(kA);
    ASSERT_EQ(a.size(), 103u);
    for (int k = 1; k <= 98; ++k) EXPECT_NEAR(a[k - 1], 0.01L * k, 1e-15L) << k;
    ExpectNear(std::vector<long double>(a.begin() + 98, a.end()), row.tail, 1e-15L);
    EXPECT_EQ(win->companionRepaints, 103);
    ExpectEnded();
    // The parameter keeps its last value.
    EXPECT_EQ(win->Interp.VariableTable[kA].re, a.back());
  }
}

TEST_F(AnimationTest, LinkedParametersTakeTheirOwnSteps) {
  ParameterA(0, 0, 1);
  win->Interp.ParameterLowBounds[kC] = 0;
  win->Interp.VariableTable[kC] = 2;
  win->Interp.ParameterHighBounds[kC] = 10;
  // E has no room to move: L = R.
  win->Interp.ParameterLowBounds[kE] = 3;
  win->Interp.VariableTable[kE] = 3;
  win->Interp.ParameterHighBounds[kE] = 3;
  win->LinkedParameters[kA] = win->LinkedParameters[kC] = win->LinkedParameters[kE] = 1;
  for (bool bounce : {true, false}) {
    win->frames.clear();
    win->Interp.VariableTable[kA] = 0;
    win->Interp.VariableTable[kC] = 2;
    StopAfter(4);
    win->AutoAnimateParams(kC, bounce, false, 0);
    ExpectNear(Column(kA), {0.01L, 0.02L, 0.03L, 0.04L}, 1e-15L);
    ExpectNear(Column(kC), {2.1L, 2.2L, 2.3L, 2.4L}, 1e-15L);
    EXPECT_EQ(Column(kE), (std::vector<long double>{3, 3, 3, 3}));
  }
  // Unlinked, C moves alone.
  win->LinkedParameters[kA] = 0;
  win->frames.clear();
  StopAfter(2);
  win->AutoAnimateParams(kA, true, false, 0);
  EXPECT_EQ(Column(kC)[1], Column(kC)[0]);
}

TEST_F(AnimationTest, KeysSteerTheContinuousAnimation) {
  ParameterA(0, 0, 1);
  // R three times, then space (back), then L.
  StopAfter(7, {{1, 'R'}, {2, 'R'}, {3, 'R'}, {5, ' '}, {6, 'L'}});
  win->AutoAnimateParams(kA, true, false, 0);
  EXPECT_EQ(win->SpeedFactor, 1.25L * 1.25L * 1.25L * 0.8L);
  const std::vector<long double> a = Column(kA);
  ASSERT_EQ(a.size(), 7u);
  const long double fast = 0.01L * 1.953125L;
  EXPECT_NEAR(a[4] - a[3], fast, 1e-15L);
  EXPECT_NEAR(a[5] - a[4], -fast, 1e-15L);
  EXPECT_NEAR(a[6] - a[5], -fast * 0.8L, 1e-15L);
  ExpectEnded();

  // The next animation starts with the factor the keys left.
  win->SpeedFactor = 1.0L;
  win->frames.clear();
  StopAfter(3, {{1, 'R'}, {2, 'R'}, {3, 'R'}});
  win->AutoAnimateParams(kA, true, false, 0);
  EXPECT_EQ(win->SpeedFactor, 1.953125L);
  win->frames.clear();
  win->Interp.VariableTable[kA] = 0;
  StopAfter(1);
  win->AutoAnimateParams(kA, true, false, 0);
  EXPECT_NEAR(Column(kA)[0], 0.01L * 1.953125L, 1e-15L);
}

TEST_F(AnimationTest, IntegerStepsTurnOrWrapAtTheEnds) {
  struct Row {
    bool bounce;
    int n;
    std::vector<long double> values;
  };
  const Row rows[] = {
      {true, 10, {7, 8, 9, 10, 11, 12, 11, 10}},
      {false, 10, {7, 8, 9, 10, 11, 12, 2, 3}},
      // Fewer than two values: the parameter stays at L.
      {true, 0, {2, 2, 2}},
      {false, 0, {2, 2, 2}},
      {true, -3, {2, 2, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.bounce << " " << row.n);
    win->frames.clear();
    ParameterA(2, 6, 12);
    StopAfter(static_cast<int>(row.values.size()));
    win->AutoAnimateIntegerParam(kA, row.bounce, row.n);
    EXPECT_EQ(Column(kA), row.values);
    ExpectEnded();
  }
}

TEST_F(AnimationTest, IntegerKeysChangeTheStepDelay) {
  ParameterA(0, 0, 10);
  win->AnimationDelay = 30;
  StopAfter(5, {{1, 'R'}, {2, 'L'}, {3, 'L'}, {4, ' '}});
  win->AutoAnimateIntegerParam(kA, true, 10);
  // Never below 0: 30 - 50 gives 0, then +50 twice.
  EXPECT_EQ(win->AnimationDelay, 100);
  EXPECT_EQ(Column(kA), (std::vector<long double>{1, 2, 3, 4, 3}));
}

TEST_F(AnimationTest, FramesRenderThenPlayAndTheParametersComeBack) {
  for (bool drawerSaves : {false, true}) {
    SCOPED_TRACE(drawerSaves ? "the drawer saves too" : "plain drawer");
    win->frames.clear();
    win->drawerSaves = drawerSaves;
    ParameterA(0, 0.5L, 1);
    std::vector<int> shown;
    testhooks::SetPollHook([&] {
      if (!Playing()) return;
      shown.push_back(ShownFrame());
      if (shown.size() == 48) Post('S');
    });
    win->AutoAnimateFrames(kA, true, 23);
    testhooks::SetPollHook(nullptr);
    std::vector<long double> want;
    for (int f = 0; f <= 23; ++f) want.push_back(static_cast<long double>(f) / 23);
    ExpectNear(Column(kA), want, 1e-15L);
    // 0 .. 23, 22 .. 0, 1.
    std::vector<int> order;
    for (int f = 0; f <= 23; ++f) order.push_back(f);
    for (int f = 22; f >= 0; --f) order.push_back(f);
    order.push_back(1);
    EXPECT_EQ(shown, order);
    EXPECT_EQ(win->Interp.VariableTable[kA].re, 0.5L);
    EXPECT_TRUE(win->Interp.VariableSaves.empty());
    // The frames leave the companions alone.
    EXPECT_EQ(win->companionRepaints, 0);
    ExpectEnded();
  }
}

TEST_F(AnimationTest, FramesWrapAndStopWhileRendering) {
  ParameterA(0, 0.25L, 1);
  std::vector<int> shown;
  testhooks::SetPollHook([&] {
    if (!Playing()) return;
    shown.push_back(ShownFrame());
    if (shown.size() == 26) Post('S');
  });
  win->AutoAnimateFrames(kA, false, 23);
  std::vector<int> order;
  for (int f = 0; f <= 23; ++f) order.push_back(f);
  order.push_back(0);
  order.push_back(1);
  EXPECT_EQ(shown, order);

  // S while rendering: no playback, the parameter back.
  shown.clear();
  win->frames.clear();
  StopAfter(5);
  win->AutoAnimateFrames(kA, false, 23);
  EXPECT_EQ(win->frames.size(), 5u);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(win->Interp.VariableTable[kA].re, 0.25L);
  ExpectEnded();
}

TEST_F(AnimationTest, FramesUseTheBitmapsThatCouldBeMade) {
  ParameterA(0, 0.5L, 1);
  // One bitmap: frame 0 at L until S.
  testhooks::FailBitmapsAfter(1);
  std::vector<int> shown;
  testhooks::SetPollHook([&] {
    if (!Playing()) return;
    shown.push_back(ShownFrame());
    if (shown.size() == 4) Post('S');
  });
  for (bool bounce : {true, false}) {
    shown.clear();
    win->frames.clear();
    testhooks::FailBitmapsAfter(1);
    win->AutoAnimateFrames(kA, bounce, 23);
    EXPECT_EQ(Column(kA), (std::vector<long double>{0}));
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(win->Interp.VariableTable[kA].re, 0.5L);
  }
  // None: nothing is drawn.
  win->frames.clear();
  testhooks::FailBitmapsAfter(0);
  win->AutoAnimateFrames(kA, true, 23);
  EXPECT_TRUE(win->frames.empty());
  ExpectEnded();
  // The continuous animations need one bitmap too.
  testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
    boxes.push_back(text);
    return 1;
  });
  testhooks::FailBitmapsAfter(0);
  win->AutoAnimateParams(kA, true, false, 0);
  win->AutoAnimateIntegerParam(kA, true, 3);
  EXPECT_TRUE(win->frames.empty());
  EXPECT_EQ(boxes.size(), 2u);
  ExpectEnded();
}

TEST_F(AnimationTest, RealTimeFollowsTheClockAndStopsAtTheValue) {
  win->Interp.VariableTable[0] = 0;
  win->UsageTable[NodeCode::LetterAt] = 1;
  win->RealTimeAnimation = 1;
  int32_t clock = 100000;
  testhooks::SetClockCentiseconds(clock);
  // Half a second per frame, a tick after each.
  win->onDraw = [&](int) {
    clock += 50;
    testhooks::SetClockCentiseconds(clock);
    testhooks::FireTimer(win.get(), kAnimationTimerId);
    testhooks::PumpAtNextPoll();
  };
  win->AutoAnimateParams(0, false, true, 5);
  const std::vector<long double> at = Column(0);
  // No tick yet at the first frame; then the clock in seconds; 5 exactly at
  // the end.
  std::vector<long double> want{0.1L};
  for (int k = 1; k <= 10; ++k) want.push_back(0.5L * k);
  want.push_back(5);
  ExpectNear(at, want, 1e-15L);
  EXPECT_EQ(at.back(), 5.0L);
  EXPECT_EQ(win->Interp.VariableTable[0].re, 5.0L);
  EXPECT_TRUE(win->Calibrated);
  EXPECT_GT(win->Interp.VariableTable[0].im, 0.0L);
  EXPECT_EQ(win->RealTimeAnimation, 0);
  ExpectEnded();

  // Again at 5: nothing happens, and the mode is off for what follows.
  win->frames.clear();
  win->RealTimeAnimation = 1;
  win->AutoAnimateParams(0, false, true, 5);
  EXPECT_TRUE(win->frames.empty());
  EXPECT_EQ(win->RealTimeAnimation, 0);
  ParameterA(0, 0, 1);
  StopAfter(3);
  win->AutoAnimateParams(kA, true, false, 0);
  EXPECT_EQ(Column(0), (std::vector<long double>{5, 5, 5}));
  ExpectEnded();
}

TEST_F(AnimationTest, RealTimeTakesOnlyS) {
  win->Interp.VariableTable[0] = 0;
  win->RealTimeAnimation = 1;
  testhooks::SetClockCentiseconds(1000);
  const long double speed = win->SpeedFactor;
  StopAfter(4, {{1, 'R'}, {2, 'P'}, {3, ' '}});
  win->AutoAnimateParams(0, true, false, 0);
  EXPECT_EQ(win->frames.size(), 4u);
  EXPECT_EQ(win->SpeedFactor, speed);
  ExpectEnded();
}

// A close in the middle ends the animation after the frame; the window
// then asks to save, and a cancelled question keeps it and its document.
TEST_F(AnimationTest, CloseEndsEveryAnimationThenTheWindowAsks) {
  struct Row {
    const char* name;
    std::function<void(AnimationTestWin&)> run;
    size_t frames;
  };
  const Row rows[] = {
      {"continuous", [](AnimationTestWin& w) { w.AutoAnimateParams(kA, true, false, 0); }, 3},
      {"integer", [](AnimationTestWin& w) { w.AutoAnimateIntegerParam(kA, true, 10); }, 3},
      {"frames", [](AnimationTestWin& w) { w.AutoAnimateFrames(kA, true, 23); }, 3},
      {"real time",
       [](AnimationTestWin& w) {
         w.RealTimeAnimation = 1;
         w.AutoAnimateParams(0, false, true, 100);
       },
       3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    win->frames.clear();
    saveQuestions = 0;
    CancelSaveQuestion();
    ParameterA(0, 0, 1);
    win->Modified = 1;
    win->onDraw = [this](int k) {
      if (k == 3) PostClose();
    };
    row.run(*win);
    EXPECT_EQ(win->frames.size(), row.frames);
    EXPECT_EQ(saveQuestions, 0);
    ExpectEnded();
    // The question came once the animation had returned; cancelled.
    EXPECT_EQ(saveQuestions, 1);
    EXPECT_NE(win->GetHandle(), 0u);
    EXPECT_EQ(win->Modified, 1);
  }
  // An unchanged document closes at once.
  win->Modified = 0;
  win->frames.clear();
  win->onDraw = [this](int k) {
    if (k == 2) PostClose();
  };
  win->AutoAnimateParams(kA, true, false, 0);
  testhooks::ProcessMessages(20);
  EXPECT_EQ(win->GetHandle(), 0u);
}

TEST_F(AnimationTest, CloseEndsAPause) {
  for (bool integer : {false, true}) {
    SCOPED_TRACE(integer ? "integer" : "continuous");
    win->frames.clear();
    saveQuestions = 0;
    CancelSaveQuestion();
    ParameterA(0, 0, 10);
    win->Modified = 1;
    int polls = 0;
    win->onDraw = [this](int k) {
      if (k == 2) Post('P');
    };
    // The pause polls: a close while it waits.
    testhooks::SetPollHook([&] {
      if (++polls == 4) PostClose();
    });
    if (integer) {
      win->AutoAnimateIntegerParam(kA, true, 10);
    } else {
      win->AutoAnimateParams(kA, true, false, 0);
    }
    testhooks::SetPollHook(nullptr);
    EXPECT_EQ(win->frames.size(), 2u);
    ExpectEnded();
    EXPECT_EQ(saveQuestions, 1);
  }
}

TEST_F(AnimationTest, ACommandTypedDuringTheAnimationRunsAfterIt) {
  ASSERT_TRUE(win->LoadAcceleratorTable("VIEWMENU"));
  ParameterA(0, 0, 1);
  const uint8_t axes = win->AxesShown;
  win->onDraw = [&](int k) {
    if (k == 2) {
      testhooks::PostKey(win.get(), 'E', true);
      testhooks::PumpAtNextPoll();
    }
  };
  // The accelerator stops the animation, and its command waits for it.
  win->AutoAnimateParams(kA, true, false, 0);
  EXPECT_EQ(win->frames.size(), 2u);
  EXPECT_EQ(win->AxesShown, axes);
  testhooks::ProcessMessages(20);
  EXPECT_NE(win->AxesShown, axes);
}

TEST_F(AnimationTest, HeldTicksCoalesceAndGoWithTheTimer) {
  ASSERT_TRUE(win->SetTimer(kAnimationTimerId, 100000));
  for (int i = 0; i < 5; ++i) testhooks::FireTimer(win.get(), kAnimationTimerId);
  testhooks::PumpAtNextPoll();
  TMessage msg;
  // Held while a poll fetches them: one tick.
  ASSERT_TRUE(PeekWindowMessage(win.get(), MessageKindBit(TMessage::Timer), &msg, true));
  EXPECT_FALSE(PeekWindowMessage(win.get(), MessageKindBit(TMessage::Timer), &msg, false));
  testhooks::FireTimer(win.get(), kAnimationTimerId);
  testhooks::PumpAtNextPoll();
  EXPECT_TRUE(PeekWindowMessage(win.get(), MessageKindBit(TMessage::Timer), &msg, false));
  win->KillTimer(kAnimationTimerId);
  EXPECT_FALSE(PeekWindowMessage(win.get(), MessageKindBit(TMessage::Timer), &msg, false));
  testhooks::ProcessMessages(20);
  EXPECT_TRUE(win->ticksDelivered.empty());
}

TEST_F(AnimationTest, WindowEventsStopDrawings) {
  struct Row {
    const char* name;
    std::function<void(TWindow*)> post;
    bool stops;
  };
  const Row rows[] = {
      {"left click",
       [](TWindow* w) {
         testhooks::PostMouse(w, TMessage::LButtonDown, 10, 10, MK_LBUTTON);
         testhooks::PostMouse(w, TMessage::LButtonUp, 10, 10, 0);
       },
       false},
      {"a key", [](TWindow* w) { testhooks::PostKey(w, 'Q'); }, false},
      {"right click", [](TWindow* w) { testhooks::PostMouse(w, TMessage::RButtonDown, 10, 10, MK_RBUTTON); }, true},
      {"close", [](TWindow* w) { testhooks::PostClose(w); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.post(win.get());
    testhooks::PumpAtNextPoll();
    EXPECT_EQ(DrawingAborted(win.get()), row.stops);
    // It stays queued for its handler.
    EXPECT_EQ(DrawingAborted(win.get()), row.stops);
    win->Modified = 0;
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 2; });
    testhooks::ProcessMessages(20);
    if (!win->GetHandle()) break;
  }
}

}  // namespace
