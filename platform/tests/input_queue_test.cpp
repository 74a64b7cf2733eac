// The input queue of busy handlers: a handler that polls sees only what it
// asks for; everything else waits, in order, until it has returned.
#include "platform/input_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace {

// Posts synthetic input to windows whose handlers write to this shared log, then compares the log
// with the expected order. Command 900 runs a test's lambda inside a handler; polls there may take
// or look at messages, and a later ProcessMessages delivers what was held. Tests post first, then
// call PumpAtNextPoll, then poll. The fixture empties the log before each test, and tests that
// open a second window may clear it again.
std::vector<std::string> g_log;

// A document-like frame that logs what reaches its handlers and runs a
// "computation" (command 900) that polls.
class PollingFrame : public TFrameWindow {
 public:
  // The table turns F2 into command 402, which the accelerator tests depend on.
  explicit PollingFrame(const char* title) : TFrameWindow(nullptr, title) { LoadAcceleratorTable("PLOTMENU"); }

  void Paint(TDC&, bool, TRect&) override { g_log.push_back("paint"); }
  void EvKeyDown(unsigned key, unsigned, unsigned) override { g_log.push_back("key " + std::to_string(key)); }
  void EvKeyUp(unsigned key, unsigned, unsigned) override { g_log.push_back("keyup " + std::to_string(key)); }
  void EvChar(unsigned ch, unsigned, unsigned) override { g_log.push_back("char " + std::to_string(ch)); }
  void EvLButtonDown(unsigned, const TPoint& p) override { g_log.push_back("down " + Point(p)); }
  void EvLButtonUp(unsigned, const TPoint& p) override { g_log.push_back("up " + Point(p)); }
  void EvMouseMove(unsigned, const TPoint& p) override { g_log.push_back("move " + Point(p)); }
  void EvRButtonDown(unsigned, const TPoint& p) override { g_log.push_back("rdown " + Point(p)); }
  void EvClose() override { g_log.push_back("close"); }
  void EvTimer(unsigned id) override { g_log.push_back("timer " + std::to_string(id)); }

  void Cm402() { g_log.push_back("command 402"); }
  // The flag is read when the enabler is asked, so a test can change the answer between poll and
  // delivery.
  void Ce402(TCommandEnabler& ce) { ce.Enable(enable402); }
  void CmCompute() {
    g_log.push_back("compute begins");
    // Calling an empty std::function throws, so without a computation the command logs just its
    // two marks.
    if (computation) computation();
    g_log.push_back("compute ends");
  }

  bool enable402 = true;
  // The lambdas capture test locals by reference, so command 900 must not be sent once the test
  // body has ended.
  std::function<void()> computation;

  static std::string Point(const TPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

  DECLARE_RESPONSE_TABLE(PollingFrame);
};
DEFINE_RESPONSE_TABLE(PollingFrame, TFrameWindow)
  EV_COMMAND(402, Cm402),
  EV_COMMAND_ENABLE(402, Ce402),
  EV_COMMAND(900, CmCompute),
END_RESPONSE_TABLE;

// Polls as a long loop does, for at most about a second.
bool WaitForKey(TWindow* w, TMessage* key, int* command, int ms = 1000) {
  // Polls without sleeping until a key comes or the time is up. Tests that expect no key pass a
  // short limit, 50 or 30 ms, to avoid the full second.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end)
    if (TakeKeyMessage(w, key, command)) return true;
  return false;
}

// kinds is a bit mask, so several groups can be joined with |. With remove false the message found
// stays queued for a later poll or for its handler.
bool WaitForMessage(TWindow* w, unsigned kinds, TMessage* msg, bool remove) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < end)
    if (PeekWindowMessage(w, kinds, msg, remove)) return true;
  return false;
}

class InputQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    frame = std::make_unique<PollingFrame>("polling");
    ASSERT_TRUE(frame->Create());
    frame->MoveWindow(10, 10, 300, 200);
    frame->Show(SW_SHOWNORMAL);
    testhooks::ProcessMessages(20);
    // Showing the window can log a paint; it is dropped here so that expected logs hold just what
    // the test caused.
    g_log.clear();
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    frame.reset();
    // Runs what is still pending now, so that it does not spill into the next test.
    testhooks::ProcessMessages();
  }

  std::unique_ptr<PollingFrame> frame;
};

TEST_F(InputQueueTest, PollTakesTheKeyAndEverythingElseWaitsInOrder) {
  TMessage key;
  int command = -1;
  bool got = false;
  frame->computation = [&] {
    testhooks::PostMouse(frame.get(), TMessage::LButtonDown, 5, 6, MK_LBUTTON);
    testhooks::PostMouse(frame.get(), TMessage::MouseMove, 7, 8, MK_LBUTTON);
    frame->Invalidate();
    // Posts a press and its release. The poll takes the press along with its text, so no "char 97"
    // is logged, but "keyup 65" still arrives later.
    testhooks::PostKey(frame.get(), 'A');
    testhooks::PumpAtNextPoll();
    got = WaitForKey(frame.get(), &key, &command);
    // Nothing reached a handler while the computation ran.
    g_log.push_back("polled");
  };
  testhooks::SendCommand(frame.get(), 900);
  ASSERT_TRUE(got);
  EXPECT_EQ(key.code, 'A');
  EXPECT_EQ(key.text, "a");
  // command started at -1, so 0 shows that the poll wrote it and that 'A' is no accelerator.
  EXPECT_EQ(command, 0);
  testhooks::ProcessMessages(30);
  // Input keeps its posting order, while the paint comes last although Invalidate ran before the
  // key was posted.
  std::vector<std::string> expected = {"compute begins", "polled", "compute ends", "down 5,6", "move 7,8",
                                       "keyup 65", "paint"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(InputQueueTest, AcceleratorCommandRunsOnlyAfterTheHandler) {
  int command = 0;
  frame->computation = [&] {
    testhooks::PostKey(frame.get(), VK_F2);
    testhooks::PumpAtNextPoll();
    TMessage key;
    ASSERT_TRUE(WaitForKey(frame.get(), &key, &command));
    testhooks::ProcessMessages(0);  // a nested loop inside the handler does not run it either
    g_log.push_back("polled");
  };
  testhooks::SendCommand(frame.get(), 900);
  EXPECT_EQ(command, 402);
  testhooks::ProcessMessages(30);
  // There is no "key 113": the press of F2 (code 113) became command 402, and its release is
  // delivered as a plain key.
  std::vector<std::string> expected = {"compute begins", "polled", "compute ends", "command 402", "keyup 113"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(InputQueueTest, DeferredAcceleratorAsksItsEnablerWhenItRuns) {
  testhooks::PostKey(frame.get(), VK_F2);
  testhooks::PumpAtNextPoll();
  TMessage key;
  int command = 0;
  ASSERT_TRUE(WaitForKey(frame.get(), &key, &command));
  EXPECT_EQ(command, 402);
  // The poll already reported 402 while it was enabled. Disabling it now must still stop the
  // command, so the log holds the release alone.
  frame->enable402 = false;
  testhooks::ProcessMessages(30);
  EXPECT_EQ(g_log, (std::vector<std::string>{"keyup 113"}));
}

TEST_F(InputQueueTest, DragLoopPullsMouseMessagesUntilTheRelease) {
  testhooks::PostMouse(frame.get(), TMessage::MouseMove, 1, 1, MK_LBUTTON);
  testhooks::PostKey(frame.get(), 'B');
  testhooks::PostMouse(frame.get(), TMessage::MouseMove, 2, 3, MK_LBUTTON);
  testhooks::PostMouse(frame.get(), TMessage::LButtonUp, 4, 5, 0);
  testhooks::PumpAtNextPoll();
  std::vector<std::string> seen;
  TMessage m;
  // The mask leaves out keys, so the poll must step over the 'B' waiting between the two moves
  // without taking or losing it.
  while (WaitForMessage(frame.get(), kMouseMessageKinds, &m, true)) {
    seen.push_back(std::to_string(m.kind) + " " + PollingFrame::Point(m.point));
    if (m.kind == TMessage::LButtonUp) break;
  }
  // Each entry is the numeric kind and the point: 9 is MouseMove and 5 is LButtonUp, so
  // renumbering TMessage's kinds breaks this line.
  EXPECT_EQ(seen, (std::vector<std::string>{"9 1,1", "9 2,3", "5 4,5"}));
  EXPECT_TRUE(g_log.empty());
  testhooks::ProcessMessages(30);
  // The key was not the loop's: it arrives as usual, the mouse does not.
  EXPECT_EQ(g_log, (std::vector<std::string>{"key 66", "char 98", "keyup 66"}));
}

TEST_F(InputQueueTest, WindowEventsCanBeSeenWithoutTakingThem) {
  testhooks::PostClose(frame.get());
  testhooks::PumpAtNextPoll();
  TMessage m;
  ASSERT_TRUE(WaitForMessage(frame.get(), kWindowEventMessageKinds, &m, false));
  EXPECT_EQ(m.kind, TMessage::Close);
  // The same message is found again because the first look did not remove it; the key mask on the
  // next line must not match it.
  EXPECT_TRUE(PeekWindowMessage(frame.get(), kWindowEventMessageKinds, &m, false));
  EXPECT_FALSE(PeekWindowMessage(frame.get(), kKeyMessageKinds, &m, false));
  EXPECT_TRUE(g_log.empty());
  testhooks::ProcessMessages(30);
  EXPECT_EQ(g_log, (std::vector<std::string>{"close"}));
}

TEST_F(InputQueueTest, TimerMessagesWaitInTheQueue) {
  ASSERT_TRUE(frame->SetTimer(476, 1));
  TMessage m;
  ASSERT_TRUE(WaitForMessage(frame.get(), MessageKindBit(TMessage::Timer), &m, true));
  // For a timer message, code carries the timer's id.
  EXPECT_EQ(m.code, 476);
  frame->KillTimer(476);
  // The poll took the tick, so EvTimer must not have logged it.
  EXPECT_TRUE(g_log.empty());
}

TEST_F(InputQueueTest, OtherWindowsKeysAreNotTaken) {
  PollingFrame other("other");
  ASSERT_TRUE(other.Create());
  other.Show(SW_SHOWNORMAL);
  testhooks::ProcessMessages(10);
  g_log.clear();
  testhooks::PostKey(&other, 'C');
  testhooks::PumpAtNextPoll();
  TMessage key;
  int command = 0;
  // The key belongs to other, so polling for frame must time out and leave it queued for the call
  // below.
  EXPECT_FALSE(WaitForKey(frame.get(), &key, &command, 50));
  EXPECT_TRUE(InputQueueHoldsMessages());
  EXPECT_TRUE(WaitForKey(&other, &key, &command));
  EXPECT_EQ(key.code, 'C');
  // Delivers what is left of the key, such as its release, while other still exists.
  testhooks::ProcessMessages(30);
  other.Destroy();
}

TEST_F(InputQueueTest, MessagesArrivingAfterTheHandlerKeepTheirPlace) {
  testhooks::PostMouse(frame.get(), TMessage::LButtonDown, 1, 2, MK_LBUTTON);
  testhooks::PumpAtNextPoll();
  TMessage m;
  // Looks without removing, so the click keeps the queue occupied when the key is pressed.
  ASSERT_TRUE(WaitForMessage(frame.get(), kMouseMessageKinds, &m, false));
  // A key delivered at once while the mouse still waits comes after it.
  testhooks::PressKey(frame.get(), 'D');
  // No handler is running, yet the key is held too: delivering it now would put it ahead of the
  // older click.
  EXPECT_TRUE(g_log.empty());
  testhooks::ProcessMessages(30);
  EXPECT_EQ(g_log, (std::vector<std::string>{"down 1,2", "key 68", "char 100", "keyup 68"}));
}

// A modeless dialog whose "ok" only logs.
class LoggingDlg : public TDialog {
 public:
  explicit LoggingDlg(TWindow* owner) : TDialog(owner, "OKMBOX"), okButton(new TButton(this, 1)) {}
  void CmOkClicked() { g_log.push_back("ok clicked"); }
  TButton* okButton;
  DECLARE_RESPONSE_TABLE(LoggingDlg);
};
// Command 1 matches the id given to okButton, so a completed click ends in CmOkClicked.
DEFINE_RESPONSE_TABLE(LoggingDlg, TDialog)
  EV_COMMAND(1, CmOkClicked),
END_RESPONSE_TABLE;

TEST_F(InputQueueTest, ClicksOnOtherWidgetsWaitUntilTheHandlerReturns) {
  auto* dlg = new LoggingDlg(frame.get());
  ASSERT_TRUE(dlg->Create());
  dlg->Show(SW_SHOW);
  testhooks::ProcessMessages(10);
  frame->computation = [&] {
    testhooks::PostMouse(dlg->okButton, TMessage::LButtonDown, 3, 3, MK_LBUTTON);
    testhooks::PostMouse(dlg->okButton, TMessage::LButtonUp, 3, 3, 0);
    testhooks::PumpAtNextPoll();
    TMessage m;
    int command = 0;
    // Called just to keep polling for 30 ms; no key was posted, so the result is ignored.
    WaitForKey(frame.get(), &m, &command, 30);
    g_log.push_back("polled");
  };
  testhooks::SendCommand(frame.get(), 900);
  testhooks::ProcessMessages(30);
  // One "ok clicked" after the handler shows that press and release were both held and then
  // arrived in order as a click.
  std::vector<std::string> expected = {"compute begins", "polled", "compute ends", "ok clicked"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(InputQueueTest, InsideAHandlerNewMessagesAreNotHeldBehindTheOldOnes) {
  // As in a modal dialog that a handler opens after polling: what reaches
  // the dialog's windows then must not wait for the handler.
  PollingFrame other("dialog-like");
  ASSERT_TRUE(other.Create());
  other.Show(SW_SHOWNORMAL);
  testhooks::ProcessMessages(10);
  g_log.clear();
  frame->computation = [&] {
    testhooks::PostMouse(frame.get(), TMessage::LButtonDown, 1, 1, MK_LBUTTON);
    testhooks::PumpAtNextPoll();
    TMessage m;
    // Leaves the click queued, so there is an older message that the key below could wrongly wait
    // behind.
    ASSERT_TRUE(WaitForMessage(frame.get(), kKeyMessageKinds | kMouseMessageKinds, &m, false));
    // Here the key goes straight through, since its three entries come before "pressed". Outside a
    // handler the same call queues behind older messages, as
    // MessagesArrivingAfterTheHandlerKeepTheirPlace checks.
    testhooks::PressKey(&other, 'E');
    g_log.push_back("pressed");
  };
  testhooks::SendCommand(frame.get(), 900);
  testhooks::ProcessMessages(30);
  std::vector<std::string> expected = {"compute begins", "key 69", "char 101", "keyup 69", "pressed",
                                       "compute ends", "down 1,1"};
  EXPECT_EQ(g_log, expected);
  other.Destroy();
}

// A document window shows its own modeless dialogs while it loads and
// draws: activation going there is not the user leaving the window.
TEST_F(InputQueueTest, LosingActivationStopsADrawingOnlyWhenItLeavesTheWindow) {
  auto* dlg = new LoggingDlg(frame.get());
  ASSERT_TRUE(dlg->Create());
  dlg->Show(SW_SHOW);
  PollingFrame other("other");
  ASSERT_TRUE(other.Create());
  other.Show(SW_SHOWNORMAL);
  struct Row {
    const char* name;
    TWindow* goesTo;
    bool stops;
  } rows[] = {{"its own dialog", dlg, false}, {"another window", &other, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Activation returns to the frame before each row, otherwise the second row would start with
    // the dialog active.
    frame->BringWindowToTop();
    testhooks::ProcessMessages(20);
    // Starts as the opposite of the expected answer, so the check fails if the computation never
    // runs.
    bool stopped = !row.stops;
    frame->computation = [&] {
      row.goesTo->BringWindowToTop();
      testhooks::PumpAtNextPoll();
      // Asked from inside the handler, the way a drawing in progress would ask whether to stop.
      stopped = WindowEventWaiting(frame.get());
    };
    testhooks::SendCommand(frame.get(), 900);
    EXPECT_EQ(stopped, row.stops);
    testhooks::ProcessMessages(20);
  }
  other.Destroy();
  dlg->Destroy();
}

TEST_F(InputQueueTest, EmptyQueueGivesNothing) {
  testhooks::ProcessMessages(10);
  TMessage m;
  int command = 0;
  testhooks::PumpAtNextPoll();
  EXPECT_FALSE(TakeKeyMessage(frame.get(), &m, &command));
  EXPECT_FALSE(PeekWindowMessage(frame.get(), kMouseMessageKinds | kKeyMessageKinds, &m, true));
  // A null window must give false, not match messages of other windows.
  EXPECT_FALSE(PeekWindowMessage(nullptr, kMouseMessageKinds, &m, true));
}

}  // namespace

namespace {

TEST_F(InputQueueTest, MouseCaptureIsHeldUntilReleasedOrTakenByAnotherWindow) {
  EXPECT_FALSE(frame->HasCapture());
  frame->SetCapture();
  EXPECT_TRUE(frame->HasCapture());
  frame->ReleaseCapture();
  EXPECT_FALSE(frame->HasCapture());

  PollingFrame other("other");
  ASSERT_TRUE(other.Create());
  // The frame covers x from 10 to 310, so starting at 320 keeps the two windows from overlapping.
  other.MoveWindow(320, 10, 200, 200);
  other.Show(SW_SHOWNORMAL);
  testhooks::ProcessMessages(20);
  frame->SetCapture();
  other.SetCapture();
  EXPECT_FALSE(frame->HasCapture());  // lost: a drag loop ends on it
  EXPECT_TRUE(other.HasCapture());
  other.ReleaseCapture();
  frame->ReleaseCapture();
  other.Destroy();
}

}  // namespace
