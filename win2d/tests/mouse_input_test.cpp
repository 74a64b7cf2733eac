// The mouse in the 2D window as a user clicks: re-centring with the right
// button, trajectories started by clicks in the initial-value dialogs'
// mode, clicked points collected by the click item and command 735 that
// chooses it, double clicks, the drags' capture, and the click item that
// follows its item through deletions and exchanges.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "items/marked_points.h"
#include "items/orbit_record.h"
#include "items/sketch.h"
#include "platform/input_queue.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "traject/windows/ivp_kind_dialogs.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// One full turn of the field x' = -y, y' = x, and so the end time expected of a closed orbit
// traced by a click.
constexpr long double kTwoPi = 6.283185307179586476925286766559L;

// The 2D window with what other windows bring faked: the log-axes mode,
// the redraw-after-click flag of the mapper's domain window, and the
// Lagrange points recorded instead of dragged or edited.
class MouseTestWin : public TPlot2Win {
 public:
  using TPlot2Win::TPlot2Win;
  // Both Lagrange overrides record the call with its pixel and do not call the base class, so a
  // test reads from the list which routine a button reached.
  void DragLagrangePoint(const TPoint& p) override { lagrange.push_back("drag " + Text(p)); }
  void EditLagrangePoint(const TPoint& p) override { lagrange.push_back("edit " + Text(p)); }
  // The index is noted first and the base class then draws as usual, so watching the redraws does
  // not suppress them.
  void DrawAddedItem(int16_t item) override {
    redrawn.push_back(item);
    TPlot2Win::DrawAddedItem(item);
  }
  // Pixel coordinates as "x,y", for example "40,50", the form in which the Lagrange calls are
  // compared.
  static std::string Text(const TPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

  std::vector<std::string> lagrange;
  std::vector<int16_t> redrawn;
};

// Walks the item's linked list of marks and adds one for each whose type matches. An item without
// marks gives 0.
int CountMarks(const PlotItem& item, uint16_t type) {
  int n = 0;
  for (const MarkedPoint* m = item.marks; m; m = m->next) n += m->markType == type;
  return n;
}

}  // namespace

class MouseInputTest : public Plot2Test {
 protected:
  // The base fixture is set up first, then a MouseTestWin is created and handed over to the
  // fixture's list of windows. The view runs from -5 to 5 on both axes. The fields are written
  // directly, so UpdateView has to follow before pixels are converted.
  void SetUp() override {
    Plot2Test::SetUp();
    auto w = std::make_unique<MouseTestWin>(nullptr, "semnome1.kv2");
    w->FormatVersion = 55;
    ASSERT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    w->ViewCentre = {0, 0};
    w->HalfExtents = {5, 5};
    w->UpdateView();
    w->Tools.IvpDelay = 1;
    windows.push_back(std::move(w));
  }
  void TearDown() override {
    // The hooks set by the tests capture the fixture or locals of a test. One left behind by a
    // failed ASSERT is dropped here, before the base class tears down what it refers to.
    testhooks::SetPollHook(nullptr);
    Plot2Test::TearDown();
    // The settings file is removed so that nothing saved by one test is read by the next.
    std::filesystem::remove(std::string(WindowsDirectory) + "kv2.ini");
  }
  // An unchecked cast: it holds as long as Win() is the window that SetUp pushed.
  MouseTestWin& W() { return static_cast<MouseTestWin&>(Win()); }
  // World coordinates end on a whole pixel, so a test that needs the exact clicked point converts
  // the pixel back with World instead of using the numbers it passed in.
  TPoint Pixel(long double x, long double y) { return TPoint{W().WorldToScreenX(x), W().WorldToScreenY(y)}; }
  LdVec2 World(const TPoint& p) {
    LdVec2 w;
    W().ScreenToWorld(p, &w);
    return w;
  }
  // A left press as the desktop delivers it, the release queued behind it
  // (the drags and the readout wait for it).
  void LeftClick(const TPoint& at, unsigned keys = MK_LBUTTON) {
    // The release is queued before the press is delivered because DeliverMessage runs the press
    // handler at once, and a drag does not return until it finds the release. A move posted by the
    // test beforehand lies ahead of the release and is seen as part of the drag.
    testhooks::PostMouse(&W(), TMessage::LButtonUp, at.x, at.y, 0);
    testhooks::PumpAtNextPoll();
    TMessage press;
    press.kind = TMessage::LButtonDown;
    press.window = W().GetHandle();
    press.point = at;
    press.flags = keys;
    DeliverMessage(press);
    // Handles whatever the press handler left in the queue before the test looks at the window.
    testhooks::ProcessMessages(30);
  }
  // Just the press is posted, with no release behind it: unlike the left button's drags, the right
  // button acts on the press alone.
  void RightClick(const TPoint& at) {
    testhooks::PostMouse(&W(), TMessage::RButtonDown, at.x, at.y, MK_RBUTTON);
    testhooks::ProcessMessages(30);
  }
  // Sends the double-click message without the ordinary press that a real double click has before
  // it, so any effect seen belongs to the double-click handler.
  void DoubleClick(const TPoint& at) {
    testhooks::PostMouse(&W(), TMessage::LButtonDblClk, at.x, at.y, MK_LBUTTON);
    testhooks::PostMouse(&W(), TMessage::LButtonUp, at.x, at.y, 0);
    testhooks::ProcessMessages(30);
  }
  // Counts the linked view records. A test compares the depth before and after a click to see
  // whether the click stored a view.
  int HistoryDepth() {
    int n = 0;
    for (const ViewRecord* r = W().ViewHistoryHead; r; r = r->Next) ++n;
    return n;
  }
  testhooks::DialogDriver Dialog(const char* templateName) {
    auto open = testhooks::OpenDialogs(templateName);
    // The expectation names the template on failure and does not stop the test; at() then throws
    // if no dialog is open, instead of reading past the end.
    EXPECT_EQ(open.size(), 1u) << templateName;
    return testhooks::DialogDriver(open.at(0));
  }
  // The live flag as the tracer sees it at each of its polls.
  void WatchLiveFlag() {
    // Earlier samples are dropped so that the list describes the next click. The hook stays in
    // place until the test sets it to nullptr.
    live.clear();
    testhooks::SetPollHook([this] { live.push_back(W().Trajectory.LiveDrawing); });
  }
  // False for an empty list as well, so a test that wants the value never seen must also check
  // that polls took place.
  bool LiveSeen(uint8_t value) const {
    for (uint8_t v : live)
      if (v == value) return true;
    return false;
  }
  int Records(int item) { return CountOrbitRecords(W().Item(item).orbits); }

  std::vector<uint8_t> live;
};

// ---- the right button -----------------------------------------------------------------------

TEST_F(MouseInputTest, RightClickRecentresByMode) {
  struct Row {
    const char* name;
    uint16_t mode;
    int32_t logAxes;
    bool boxView;
    long double factor;  // of the half-width; 0: the view stays
  } rows[] = {
      {"zoom", 121, 0, false, 0.1L},
      {"coordinates", 125, 0, false, 1},
      {"zoom on a box view", 121, 0, true, 0.1L},
      {"coordinates on a box view", 125, 0, true, 1},
      {"log y axis", 121, 2, false, 0},
      {"log y axis, coordinates", 125, 2, false, 0},
      {"cursor mode", 128, 0, false, 0},
  };
  // A pixel's height over its width in the world, with equal scales.
  const auto pixelRatio = [this] {
    // Neighbouring pixels are compared on each axis. Screen y grows downwards, so row 100 lies
    // above row 101 in the world and the difference is positive.
    MouseTestWin& w = W();
    return (w.ScreenToWorldY(100) - w.ScreenToWorldY(101)) / (w.ScreenToWorldX(101) - w.ScreenToWorldX(100));
  };
  W().SetViewCentre({0, 0}, 5);
  // The ratio of an undistorted view serves as the unit: later ratios are divided by it, so 1
  // means equal scales whatever the ratio itself is.
  const long double equal = pixelRatio();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MouseTestWin& w = W();
    // All rows share one window, so each begins by switching the log axes off and setting the
    // plain view again. The row's own axes mode is set after that, followed by UpdateView.
    w.LogAxesMode = 0;
    w.SetViewCentre({0, 0}, 5);
    if (r.boxView) w.SetViewBox(0, 0, 5, 1, true);
    w.LogAxesMode = r.logAxes;
    w.UpdateView();
    if (r.boxView) {
      // Makes sure that the box view is really distorted. Without this the later check for equal
      // scales would hold even if the click had corrected nothing.
      ASSERT_GT(std::fabs(pixelRatio() / equal - 1), 0.5L);
    }
    w.SetMouseMode(r.mode);
    // Cleared so that a 1 after the click can come from this click alone.
    w.ViewMoved = 0;
    const TPoint p{300, 120};
    // Taken before the click, because the click changes the mapping and the same pixel would then
    // give another world point.
    const LdVec2 c = World(p);
    const LdVec2 centre = w.ViewCentre, half = w.HalfExtents;
    const int depth = HistoryDepth();
    RightClick(p);
    // The view must stay as it was in every respect, with no history record and no moved flag.
    // This covers both the rows with a log y axis and the cursor mode.
    if (r.factor == 0) {
      EXPECT_EQ(w.ViewCentre.x, centre.x);
      EXPECT_EQ(w.ViewCentre.y, centre.y);
      EXPECT_EQ(w.HalfExtents.x, half.x);
      EXPECT_EQ(w.HalfExtents.y, half.y);
      EXPECT_EQ(HistoryDepth(), depth);
      EXPECT_EQ(w.ViewMoved, 0);
      continue;
    }
    EXPECT_EQ(w.ViewCentre.x, c.x);
    EXPECT_EQ(w.ViewCentre.y, c.y);
    // Compared exactly: from a half-width of 5, mode 121 gives 5 * 0.1 = 0.5 and mode 125 keeps 5.
    // The height is not compared here, since on a box view it changes to restore equal scales.
    EXPECT_EQ(w.HalfExtents.x, half.x * r.factor);
    EXPECT_EQ(HistoryDepth(), depth + 1);
    EXPECT_EQ(w.ViewMoved, 1);
    // Also holds for the rows that started from a box view: re-centring leaves the box and returns
    // to equal scales.
    EXPECT_NEAR(static_cast<double>(pixelRatio() / equal), 1.0, 1e-12);
    EXPECT_EQ(w.BoxMode, 0);
  }
}

TEST_F(MouseInputTest, RightClickDropsImplicitTracesUnderTheRedrawFlag) {
  MouseTestWin& w = W();
  const int i = AddItem(ItemKind::Implicit, {{1, "x^2+y^2-4"}});
  w.InventoryChanged(1);
  w.SetMouseMode(121);
  for (uint8_t flag : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(flag));
    w.RedrawImplicitFlag = flag;
    // Both marks are cleared in each round, so what is read afterwards was set by this click. Mode
    // 121 also zooms, which is why Pixel(1, 1) is worked out anew for the second round.
    w.Item(i).flag56 = 0;
    w.Item(i).flag52 = 0;
    RightClick(Pixel(1, 1));
    // Marked to be searched for again at the next drawing.
    EXPECT_EQ(w.Item(i).flag56, flag);
    EXPECT_EQ(w.Item(i).flag52, flag);
  }
}

// ---- what each mode's buttons do ------------------------------------------------------------

TEST_F(MouseInputTest, LagrangeModeHandsThePointToTheLagrangeLayer) {
  MouseTestWin& w = W();
  w.MouseMode = 126;
  LeftClick({40, 50});
  RightClick({60, 70});
  DoubleClick({80, 90});
  // The left button drags and the right one edits, each with the unchanged pixel. The double click
  // at 80,90 leaves no entry.
  EXPECT_EQ(w.lagrange, (std::vector<std::string>{"drag 40,50", "edit 60,70"}));
}

TEST_F(MouseInputTest, OnlyTheDrawingModeHasADoubleClick) {
  MouseTestWin& w = W();
  // A stroke across the middle of the window.
  w.SetMouseMode(127);
  // Queued before the press is delivered, so the stroke starts at 200,200, moves to 300,200 and
  // ends with the release that LeftClick queues behind this move.
  testhooks::PostMouse(&w, TMessage::MouseMove, 300, 200, MK_LBUTTON);
  LeftClick({200, 200});
  ASSERT_NE(w.SketchHead, nullptr);
  // The length of the sketch is the reference: any change in it during the loop would mean that a
  // double click drew or erased something.
  const int nodes = [&] {
    int n = 0;
    for (SketchNode* s = w.SketchHead; s; s = s->next) ++n;
    return n;
  }();
  // Every mode from 121 to 129 except 127. MouseMode is written directly, so the sketch and the
  // view come into each round without passing through SetMouseMode.
  for (uint16_t mode : {121, 122, 123, 124, 125, 126, 128, 129}) {
    SCOPED_TRACE(mode);
    w.MouseMode = mode;
    const LdVec2 centre = w.ViewCentre, half = w.HalfExtents;
    const int depth = HistoryDepth();
    DoubleClick({250, 200});
    int n = 0;
    for (SketchNode* s = w.SketchHead; s; s = s->next) ++n;
    EXPECT_EQ(n, nodes);
    EXPECT_EQ(w.ViewCentre.x, centre.x);
    EXPECT_EQ(w.HalfExtents.x, half.x);
    EXPECT_EQ(HistoryDepth(), depth);
    EXPECT_EQ(w.MouseTextList, nullptr);
  }
  // The loop went through mode 126 too, so this shows that a double click reaches neither Lagrange
  // routine.
  EXPECT_TRUE(w.lagrange.empty());
  w.MouseMode = 127;
  DoubleClick({250, 200});
  // In mode 127 the double click removes the whole sketch, not just its last stroke or node.
  EXPECT_EQ(w.SketchHead, nullptr);
}

TEST_F(MouseInputTest, TheCursorModeDoesNothing) {
  MouseTestWin& w = W();
  const int i = AddItem(ItemKind::Explicit, {{1, "x"}});
  // A click item is chosen on purpose: a mode that collects points would leave a mark on it, so
  // the empty list of marks checked below means something.
  w.ClickItem = static_cast<int16_t>(i);
  w.MouseMode = 128;
  const LdVec2 centre = w.ViewCentre, half = w.HalfExtents;
  // Gives the left press a movement to follow, so that a zoom box or a stroke would have shown
  // itself if this mode started one.
  testhooks::PostMouse(&w, TMessage::MouseMove, 300, 300, MK_LBUTTON);
  LeftClick({100, 100});
  RightClick({100, 100});
  EXPECT_EQ(w.ViewCentre.x, centre.x);
  EXPECT_EQ(w.HalfExtents.x, half.x);
  EXPECT_EQ(w.HalfExtents.y, half.y);
  EXPECT_EQ(w.SketchHead, nullptr);
  EXPECT_EQ(w.MouseTextList, nullptr);
  EXPECT_EQ(w.Item(i).marks, nullptr);
  EXPECT_FALSE(w.HasCapture());
}

// Every drag holds the capture while the button is down; a capture taken
// away ends it as a release would.
TEST_F(MouseInputTest, DragsHoldTheCaptureAndEndWhenItIsLost) {
  struct Row {
    uint16_t mode;
    const char* name;
  } rows[] = {{121, "zoom box"}, {123, "label"}, {125, "coordinates"}, {127, "sketch"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MouseTestWin& w = W();
    w.SetMouseMode(r.mode);
    // Mode 123 needs a label under the press: this one spans the pixels 100 to 140 across and 100
    // to 120 down, and the press comes at 110,110. It is linked in at the head of the window's
    // list, which FreeMouseTexts clears at the end of the row.
    if (r.mode == 123) {
      auto* label = new TextLabel;
      w.InitTextLabel(label, TPoint{100, 100}, 1, w.FontTable.Fonts[7], 10);
      std::strcpy(label->text, "rótulo");
      label->right = w.ScreenToWorldX(140);
      label->bottom = w.ScreenToWorldY(120);
      label->next = w.MouseTextList;
      w.MouseTextList = label;
    }
    bool held = false;
    int polls = 0;
    // The capture is read and then taken away at the second poll, while the press handler is still
    // running. The flag is read first, since releasing would make it false.
    testhooks::SetPollHook([&] {
      if (++polls != 2) return;
      held = w.HasCapture();
      w.ReleaseCapture();
    });
    testhooks::PostMouse(&w, TMessage::MouseMove, 150, 150, MK_LBUTTON);
    // No release is queued here, unlike in LeftClick: the loss of the capture is the one thing
    // that ends the drag, and DeliverMessage returns because of it.
    testhooks::PumpAtNextPoll();
    TMessage press;
    press.kind = TMessage::LButtonDown;
    press.window = w.GetHandle();
    press.point = TPoint{110, 110};
    press.flags = MK_LBUTTON;
    DeliverMessage(press);
    // The hook refers to locals of this round, so it is removed before they go out of scope and
    // before more messages are handled.
    testhooks::SetPollHook(nullptr);
    testhooks::ProcessMessages(30);
    EXPECT_TRUE(held);
    EXPECT_FALSE(w.HasCapture());
    w.FreeMouseTexts();
  }
}

// ---- trajectories by click ---------------------------------------------------------------------

TEST_F(MouseInputTest, AFlowClickTracesAClosedOrbitFromTheClickedPoint) {
  MouseTestWin& w = W();
  // A rotation about the origin: every orbit is a circle with period 2 pi, so a closed orbit can
  // be told by its end time.
  const int i = AddItem(ItemKind::Flow, {{0, "-y"}, {1, "x"}});
  w.InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 780));
  ASSERT_EQ(w.MouseMode, 122);
  testhooks::DialogDriver d = Dialog("IVP10");
  d.Click(kIvpForward);
  // Start time, duration and x are typed so as to disagree with the click. The record must begin
  // at time 0 at the clicked point and run the full turn; a start taken from the fields would give
  // 3 and 4. The delay is the one typed value that the click takes over.
  d.Type(kIvpT0, "3");
  d.Click(kIvpDurationLimited);
  d.Type(kIvpDuration, "1");
  d.Type(kIvpDelay, "2");
  d.Type(kIvpX, "4");

  const TPoint p = Pixel(1, 0);
  WatchLiveFlag();
  LeftClick(p);
  testhooks::SetPollHook(nullptr);
  ASSERT_EQ(Records(i), 1);
  const OrbitRecord& r = *w.Item(i).orbits;
  EXPECT_EQ(r.startX, World(p).x);
  EXPECT_EQ(r.startY, World(p).y);
  EXPECT_EQ(r.startT, 0);
  // About 6.28 within 0.1: the trace stops where the orbit closes, and the limit of 1 typed as
  // duration does not cut it.
  EXPECT_NEAR(static_cast<double>(r.endT), static_cast<double>(kTwoPi), 0.1);
  EXPECT_TRUE(LiveSeen(1));
  // The live flag is up during the trace and must be down again afterwards, or later traces would
  // inherit it.
  EXPECT_EQ(w.Trajectory.LiveDrawing, 0);
  EXPECT_EQ(w.Tools.IvpDelay, 2);
  // The dialog lists it, and its fields keep what the user typed.
  EXPECT_EQ(d.Items(kIvpTrajectoryList).size(), 1u);
  EXPECT_EQ(d.Text(kIvpT0), "3");
  EXPECT_EQ(d.Text(kIvpDuration), "1");
  EXPECT_EQ(d.Text(kIvpX), "4");
  EXPECT_TRUE(boxes.empty());

  // The right button at full speed; a refused delay keeps the old one.
  d.Type(kIvpDelay, "0");
  WatchLiveFlag();
  RightClick(Pixel(2, 0));
  testhooks::SetPollHook(nullptr);
  ASSERT_EQ(Records(i), 2);
  // LiveSeen(1) is also false when nothing was sampled, so the tracer must first be shown to have
  // polled.
  EXPECT_FALSE(live.empty());
  EXPECT_FALSE(LiveSeen(1));
  EXPECT_NEAR(static_cast<double>(w.Item(i).orbits->endT), static_cast<double>(kTwoPi), 0.1);
  d.Type(kIvpDelay, "0");
  LeftClick(Pixel(3, 0));
  EXPECT_EQ(Records(i), 3);
  EXPECT_EQ(w.Tools.IvpDelay, 2);
  EXPECT_EQ(w.Trajectory.LiveDrawing, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MouseInputTest, AClickGoesToTheItemChosenInTheDialog) {
  MouseTestWin& w = W();
  AddItem(ItemKind::Flow, {{0, "-y"}, {1, "x"}});
  // The opposite rotation: both fields have the same circle through the clicked point, so the
  // owner of the record, not the curve, shows which item was traced.
  const int second = AddItem(ItemKind::Flow, {{0, "y"}, {1, "-x"}});
  w.InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 780));
  testhooks::DialogDriver d = Dialog("IVP10");
  // The list position equals the item number here because the flows are the window's first two
  // items.
  d.Select(295, second);
  // Any change of the inventory resets the window's remembered items.
  AddItem(ItemKind::Point, {{0, "1"}, {1, "1"}});
  w.InventoryChanged(1);
  LeftClick(Pixel(1, 0));
  EXPECT_EQ(Records(0), 0);
  EXPECT_EQ(Records(second), 1);
}

TEST_F(MouseInputTest, SequenceSlopeAndXdotClicks) {
  struct Row {
    const char* name;
    uint16_t kind;
    std::vector<std::pair<int, std::string>> texts;
    int command;
    // Typed into the dialog before the click.
    std::vector<std::pair<int, std::string>> fields;
    // With 0 the input is refused quietly: no record and no message box. In the dy/dx rows endT
    // stays 0 and is not compared, because the loop moves on before that check.
    int records;         // after the click
    long double endT;    // of the new record
  } rows[] = {
      {"sequence", ItemKind::Sequence, {{0, "x/2"}, {1, "y/2"}}, 782, {{kIvpTerms, "10"}}, 1, 10},
      {"sequence of no terms", ItemKind::Sequence, {{0, "x/2"}, {1, "y/2"}}, 782, {{kIvpTerms, "0"}}, 0, 0},
      {"dy/dx", ItemKind::Slope, {{2, "x-y"}}, 781, {{kIvpStepSize, "0.1"}}, 1, 0},
      {"dy/dx with step 0", ItemKind::Slope, {{2, "x-y"}}, 781, {{kIvpStepSize, "0"}}, 0, 0},
      {"dy/dx with a step that is no number", ItemKind::Slope, {{2, "x-y"}}, 781,
       {{kIvpStepSize, "x+"}}, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MouseTestWin& w = W();
    // The window is shared by the rows, so the item of the previous row goes first and the new one
    // gets number 0.
    w.ClearDocument();
    const int i = AddItem(r.kind, r.texts);
    w.InventoryChanged(1);
    ASSERT_TRUE(testhooks::SendCommand(&w, r.command));
    ASSERT_EQ(w.MouseMode, 122);
    testhooks::DialogDriver d = Dialog(r.command == 782 ? "IVP12" : "IVP11");
    for (const auto& [id, text] : r.fields) d.Type(id, text);
    boxes.clear();
    WatchLiveFlag();
    LeftClick(Pixel(1, 1));
    testhooks::SetPollHook(nullptr);
    // boxes.front() is evaluated just when the check fails, and then there is an entry to show; on
    // success the list is empty and is not touched.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(w.Trajectory.LiveDrawing, 0);
    ASSERT_EQ(Records(i), r.records);
    if (r.records == 0) continue;
    EXPECT_TRUE(LiveSeen(1));
    EXPECT_EQ(d.Items(kIvpTrajectoryList).size(), 1u);
    if (r.kind != ItemKind::Sequence) continue;
    EXPECT_EQ(w.Item(i).orbits->endT, r.endT);
    // The dialog's own button draws one term less.
    d.Type(kIvpX, "1");
    d.Type(kIvpY, "1");
    d.Click(kIvpTrace);
    ASSERT_EQ(Records(i), 2);
    // New records go to the head of the list, so this reads the second one: 10 terms end at 10 by
    // click and at 9 by the button.
    EXPECT_EQ(w.Item(i).orbits->endT, r.endT - 1);
  }
}

TEST_F(MouseInputTest, TheXdotDialogAloneTakesNoClicks) {
  MouseTestWin& w = W();
  const int i = AddItem(ItemKind::NthOrder, {{1, "1"}});
  w.InventoryChanged(1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 799));
  // The dialog of this kind leaves the mouse in mode 123. Mode 122 is then chosen by its own
  // command to show that clicks still trace nothing without one of the other dialogs.
  EXPECT_EQ(w.MouseMode, 123);
  ASSERT_TRUE(testhooks::SendCommand(&w, 122));
  ASSERT_EQ(w.MouseMode, 122);
  LeftClick(Pixel(1, 1));
  RightClick(Pixel(2, 1));
  EXPECT_EQ(Records(i), 0);
  EXPECT_EQ(w.MouseTextList, nullptr);
  EXPECT_TRUE(boxes.empty());
}

// The mapper's domain window draws what a click added into its item layer
// again.
TEST_F(MouseInputTest, TheRedrawAfterClickFlagRedrawsTheClickedItem) {
  struct Row {
    const char* name;
    uint16_t kind;
    std::vector<std::pair<int, std::string>> texts;
    int command;
    const char* step;  // dy/dx step size
    // The xdot(n) row expects a redraw even though a click on that kind adds no record; the
    // refused dy/dx step expects none.
    bool redrawn;
  } rows[] = {
      {"flow", ItemKind::Flow, {{0, "-y"}, {1, "x"}}, 780, nullptr, true},
      {"xdot(n)", ItemKind::NthOrder, {{1, "1"}}, 799, nullptr, true},
      {"dy/dx refused", ItemKind::Slope, {{2, "x-y"}}, 781, "0", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MouseTestWin& w = W();
    w.ClearDocument();
    const int i = AddItem(r.kind, r.texts);
    w.InventoryChanged(1);
    ASSERT_TRUE(testhooks::SendCommand(&w, r.command));
    // The rows without a step have a null pointer here and leave their dialog untouched.
    if (r.step) Dialog("IVP11").Type(kIvpStepSize, r.step);
    w.MouseMode = 122;
    for (uint8_t flag : {0, 1}) {
      // With the flag at 0 the list must stay empty, and with 1 it holds the item once. The list
      // is cleared between the two clicks so that each is judged alone.
      w.DomainWindow = flag;
      w.redrawn.clear();
      RightClick(Pixel(1, 0));
      EXPECT_EQ(w.redrawn, flag && r.redrawn ? std::vector<int16_t>{static_cast<int16_t>(i)}
                                             : std::vector<int16_t>{})
          << static_cast<int>(flag);
    }
    // Set back because the next row uses the same window.
    w.DomainWindow = 0;
  }
}

// ---- clicked points and the click item ---------------------------------------------------------

TEST_F(MouseInputTest, CoordinateClicksAddCursorPointsToTheClickItem) {
  MouseTestWin& w = W();
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  w.InventoryChanged(1);
  w.ClickItem = 0;
  w.SetMouseMode(125);
  struct Click {
    TPoint at;
    unsigned keys;
    // A total, not an increase: clicking the same pixel twice leaves it at 1.
    int points;  // kind-40 points afterwards
  } clicks[] = {
      {{100, 120}, MK_LBUTTON, 1},
      {{100, 120}, MK_LBUTTON, 1},              // the same pixel again
      {{300, 80}, MK_LBUTTON | MK_SHIFT, 2},    // polar readout, x and y stored
      {{200, 300}, MK_LBUTTON | MK_CONTROL, 3},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    LeftClick(c.at, c.keys);
    EXPECT_EQ(CountMarks(w.Item(0), 40), c.points);
    // The newest mark is at the head of the list. For the repeated pixel the head is still the
    // mark of the first click, so the same checks hold.
    const MarkedPoint* m = w.Item(0).marks;
    ASSERT_NE(m, nullptr);
    const LdVec2 p = World(c.at);
    // Shift changes the readout to polar, but the stored pair must still be the world x and y of
    // the pixel.
    EXPECT_EQ(m->markValue[0], p.x);
    EXPECT_EQ(m->markValue[1], p.y);
    EXPECT_STREQ(m->markLabel, "cursor");
    EXPECT_EQ(m->markCount, 2);
    EXPECT_FALSE(w.HasCapture());
  }
  // Without a click item a click only shows the coordinates.
  w.ClickItem = -1;
  LeftClick({50, 50});
  EXPECT_EQ(CountMarkedPoints(w.Item(0).marks), 3);
}

TEST_F(MouseInputTest, TheClickItemFollowsItsItem) {
  struct Row {
    const char* name;
    int16_t clickItem;
    // The row functions capture nothing, so they convert to plain pointers. A failed ASSERT inside
    // one leaves just that function, and the test goes on to its own checks.
    void (*change)(TPlot2Win& w);
    int16_t after;
  } rows[] = {
      {"&Novo", 3, [](TPlot2Win& w) { ASSERT_TRUE(testhooks::SendCommand(&w, 78)); }, -1},
      {"an item before it deleted", 3, [](TPlot2Win& w) {
         const int16_t one = 1;
         ASSERT_TRUE(w.DeleteItems(&one, 1));
       }, 2},
      {"an item after it deleted", 1, [](TPlot2Win& w) {
         const int16_t three = 3;
         ASSERT_TRUE(w.DeleteItems(&three, 1));
       }, 1},
      {"its item deleted", 3, [](TPlot2Win& w) {
         const int16_t gone[] = {0, 3};
         ASSERT_TRUE(w.DeleteItems(gone, 2));
       }, -1},
      {"exchanged", 3, [](TPlot2Win& w) { ASSERT_TRUE(w.SwapItems(3, 0)); }, 0},
      {"the other exchanged", 0, [](TPlot2Win& w) { ASSERT_TRUE(w.SwapItems(3, 0)); }, 3},
      {"others exchanged", 2, [](TPlot2Win& w) { ASSERT_TRUE(w.SwapItems(1, 3)); }, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MouseTestWin& w = W();
    w.ClearDocument();
    // Four different formulas, so that the text identifies an item after its number has changed.
    for (const char* f : {"x", "x^2", "x^3", "x^4"}) AddItem(ItemKind::Explicit, {{1, f}});
    w.InventoryChanged(1);
    w.ClickItem = r.clickItem;
    // A copy, since the item may be moved or deleted by the change. It is compared at the end to
    // show that the new number still means the same curve.
    const std::string text = w.Item(r.clickItem).text[1];
    w.Modified = 0;
    r.change(w);
    EXPECT_EQ(w.ClickItem, r.after);
    w.SetMouseMode(125);
    // Read after the change, because deletions shorten the inventory. When no items are left it is
    // -1 and the loop below does not run, though the click is still made.
    const int last = w.Inv->LastUsedIndex;
    LeftClick({120, 140});
    for (int k = 0; k <= last; ++k) {
      // Checks every item, so a point landing on the old number is noticed as well as one missing
      // from the new number.
      EXPECT_EQ(CountMarks(w.Item(k), 40), k == r.after ? 1 : 0) << k;
    }
    if (r.after >= 0) {
      EXPECT_EQ(std::string(w.Item(r.after).text[1]), text);
    }
  }
}

TEST_F(MouseInputTest, AClickItemBeyondTheInventoryCollectsNothing) {
  MouseTestWin& w = W();
  AddItem(ItemKind::Explicit, {{1, "x"}});
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  w.InventoryChanged(1);
  w.SetMouseMode(125);
  // With two items the valid numbers are 0 and 1, so 2 is the first one beyond the end. A click
  // must neither mark an existing item nor enlarge the inventory.
  for (int16_t stale : {2, 3, 31999}) {
    SCOPED_TRACE(stale);
    w.ClickItem = stale;
    LeftClick({120, 140});
    EXPECT_EQ(w.Item(0).marks, nullptr);
    EXPECT_EQ(w.Item(1).marks, nullptr);
    EXPECT_EQ(w.Inv->LastUsedIndex, 1);
  }
}

TEST_F(MouseInputTest, CommandLeftButtonDataChoosesTheClickItem) {
  struct Row {
    const char* name;
    bool chooseItem;
    bool escape;  // else the close box
    uint16_t mode;
    int16_t clickItem;
  } rows[] = {
      {"item 2, Escape", true, true, 125, 2},
      {"item 2, the close box", true, false, 125, 2},
      {"no dados", false, true, 121, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MouseTestWin& w = W();
    w.ClearDocument();
    for (const char* f : {"x", "x^2", "x^3"}) AddItem(ItemKind::Explicit, {{1, f}});
    w.InventoryChanged(1);
    // The starting value is the opposite of the expected one, -1 before an item is chosen and 1
    // before "no dados", so the result must come from the dialog.
    w.ClickItem = r.chooseItem ? -1 : 1;
    w.SetMouseMode(121);
    EXPECT_TRUE(testhooks::GetMenuItemState(&w, 735).enabled);
    // The answer is registered before the command is sent, because the dialog is worked while
    // SendCommand is still running.
    testhooks::AnswerDialog("LBDATA", [&r](testhooks::DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "dados botão esquerdo");
      EXPECT_EQ(d.Items(295).size(), 3u);
      if (r.chooseItem) {
        d.Click(252);
        d.Select(295, 2);
      } else {
        d.Click(251);
      }
      // Neither way out is a cancel: Escape and the close box both keep the choice made in the
      // dialog.
      if (r.escape) {
        d.PressKey(VK_ESCAPE);
      } else {
        d.Close();
      }
    });
    ASSERT_TRUE(testhooks::SendCommand(&w, 735));
    // Shows that the dialog did open. Otherwise the checks inside the answer would have been
    // skipped without a failure.
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
    EXPECT_EQ(w.ClickItem, r.clickItem);
    // Choosing an item also switches the mouse from mode 121 to 125, where clicks are collected;
    // "no dados" leaves mode 121. The menu's check marks must agree with both results.
    EXPECT_EQ(w.MouseMode, r.mode);
    EXPECT_EQ(testhooks::GetMenuItemState(&w, 735).checked, r.clickItem >= 0);
    EXPECT_EQ(testhooks::GetMenuItemState(&w, 125).checked, r.mode == 125);
    EXPECT_EQ(testhooks::GetMenuItemState(&w, 121).checked, r.mode == 121);
  }
}

TEST_F(MouseInputTest, CommandLeftButtonDataNeedsAnItem) {
  MouseTestWin& w = W();
  // Tested on the empty window first, then again once an item exists, since the command has
  // nothing to choose from without one.
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 735).enabled);
  AddItem(ItemKind::Explicit, {{1, "x"}});
  w.InventoryChanged(1);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 735).enabled);
}
