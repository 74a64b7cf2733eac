// The input queue: while a poll lets the desktop's loop run, an application
// event filter keeps every event away from the program's handlers. Events
// of our windows still go to their widgets, which turn them into messages;
// DeliverMessage hands those to HoldMessageForPolls, which keeps them here.
// The input of other widgets (dialog controls, the menu bar) is copied and
// kept, repaints are dropped and remembered. Once no handler is in
// progress, everything kept is delivered in arrival order and the
// remembered widgets are repainted.
#include "platform/input_queue.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input_queue_internals.h"
#include "platform/window.h"
#include "platform/window_internals.h"

namespace {

struct HeldItem {
  enum Kind : unsigned char { Message, DesktopEvent, AcceleratorCommand };
  Kind kind = Message;
  TMessage msg;  // Message; AcceleratorCommand: window = the frame, code = the command
  QPointer<QObject> receiver;       // DesktopEvent
  std::unique_ptr<QEvent> event;    // DesktopEvent
};

struct QueueState {
  std::deque<HeldItem> items;
  std::vector<QPointer<QWidget>> withheldPaints;
  bool pumping = false;
  bool draining = false;
  bool drainScheduled = false;
  bool drainWanted = false;  // asked for while it could not run
  int dispatchDepth = 0;
  long long lastPumpMs = -1000000;
  QPointer<QObject> filter;  // owned by the application object
};

QueueState& State() {
  static QueueState state;
  return state;
}

// Milliseconds of a clock that is cheap to read (a few nanoseconds, a few
// milliseconds of resolution), which is all the pump's interval needs.
long long CoarseMilliseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool IsHeldInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

class PollFilter : public QObject {
 public:
  explicit PollFilter(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* obj, QEvent* e) override {
    QueueState& s = State();
    if (!s.pumping || !obj->isWidgetType()) return false;
    if (e->type() == QEvent::Paint) {
      auto* w = static_cast<QWidget*>(obj);
      bool known = false;
      for (const QPointer<QWidget>& p : s.withheldPaints)
        if (p == w) known = true;
      if (!known) s.withheldPaints.emplace_back(w);
      return true;
    }
    if (!IsHeldInputEvent(e->type())) return false;
    // Our windows' widgets make messages of it, which the queue keeps.
    if (TWindowAccess::MessageOwner(obj)) return false;
    HeldItem item;
    item.kind = HeldItem::DesktopEvent;
    item.receiver = obj;
    item.event.reset(e->clone());
    s.items.push_back(std::move(item));
    return true;
  }
};

void Drain();

void ScheduleDrain(int delayMs = 0) {
  QueueState& s = State();
  if (s.drainScheduled || !qApp) return;
  s.drainScheduled = true;
  QTimer::singleShot(delayMs, qApp, [] {
    State().drainScheduled = false;
    Drain();
  });
}

// Lets the desktop's loop run once with every handler kept away. What it
// keeps is delivered from the loop (never from inside a handler), once no
// handler is in progress.
// With wait the pass sleeps until something arrives.
void Pump(bool wait = false) {
  QueueState& s = State();
  if (s.pumping || !qApp) return;
  if (!s.filter) {
    s.filter = new PollFilter(qApp);
    qApp->installEventFilter(s.filter);
  }
  s.pumping = true;
  // A later start of the program handing over a file waits too.
  QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents | QEventLoop::ExcludeSocketNotifiers;
  if (wait) flags |= QEventLoop::WaitForMoreEvents;
  QCoreApplication::processEvents(flags);
  s.pumping = false;
  s.lastPumpMs = CoarseMilliseconds();
  if (s.drainWanted || !s.items.empty() || !s.withheldPaints.empty()) {
    s.drainWanted = false;
    ScheduleDrain();
  }
}

void PumpWhenDue() {
  if (CoarseMilliseconds() - State().lastPumpMs >= kPollPumpIntervalMs) Pump();
}

bool AddressedTo(THandle target, const TWindow* window) {
  if (target == window->GetHandle()) return true;
  for (TWindow* w = TWindow::FromHandle(target); w; w = w->GetParent())
    if (w == window) return true;
  return false;
}

void RunAcceleratorCommand(THandle frameHandle, int command) {
  auto* frame = dynamic_cast<TFrameWindow*>(TWindow::FromHandle(frameHandle));
  if (!frame) return;
  TDispatchScope scope;
  TCommandEnabler ce(command);
  frame->RouteCommandEnable(ce);
  if (ce.IsEnabled() && TWindow::FromHandle(frameHandle) == frame) frame->RouteCommand(command);
}

void Drain() {
  QueueState& s = State();
  if (s.draining) return;
  if (s.pumping) {
    s.drainWanted = true;
    return;
  }
  if (s.dispatchDepth > 0) {
    // A handler runs a loop of its own (a modal dialog): wait for it.
    ScheduleDrain(10);
    return;
  }
  s.draining = true;
  while (!s.items.empty()) {
    HeldItem item = std::move(s.items.front());
    s.items.pop_front();
    switch (item.kind) {
      case HeldItem::Message:
        DeliverMessage(item.msg);
        break;
      case HeldItem::AcceleratorCommand:
        RunAcceleratorCommand(item.msg.window, item.msg.code);
        break;
      case HeldItem::DesktopEvent:
        if (item.receiver) QCoreApplication::sendEvent(item.receiver, item.event.get());
        break;
    }
  }
  std::vector<QPointer<QWidget>> paints;
  paints.swap(s.withheldPaints);
  for (const QPointer<QWidget>& w : paints)
    if (w) w->update();
  s.draining = false;
}

}  // namespace

namespace {

bool SameHeldTick(const HeldItem& item, const TMessage& msg) {
  return item.kind == HeldItem::Message && item.msg.kind == TMessage::Timer && item.msg.window == msg.window &&
         item.msg.code == msg.code;
}

}  // namespace

bool HoldMessageForPolls(const TMessage& msg) {
  QueueState& s = State();
  // Ticks coalesce: a timer that fires again while its tick is held adds
  // nothing, so a slow handler never finds a backlog of them.
  if (msg.kind == TMessage::Timer && (s.pumping || !s.items.empty()))
    for (const HeldItem& item : s.items)
      if (SameHeldTick(item, msg)) return true;
  if (s.pumping) {
    HeldItem item;
    item.msg = msg;
    s.items.push_back(std::move(item));
    return true;
  }
  // Older messages wait: this one goes behind them, in order. Inside a
  // handler (a modal dialog's loop) it is delivered as usual: the held ones
  // wait for the handler, and the dialog must not wait with them.
  if (!s.items.empty() && !s.draining && s.dispatchDepth == 0) {
    HeldItem item;
    item.msg = msg;
    s.items.push_back(std::move(item));
    ScheduleDrain();
    return true;
  }
  return false;
}

TDispatchScope::TDispatchScope() { ++State().dispatchDepth; }
TDispatchScope::~TDispatchScope() { --State().dispatchDepth; }

namespace kvinputqueue {
std::function<void()>& PollHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace kvinputqueue

bool PeekWindowMessage(TWindow* window, unsigned kinds, TMessage* msg, bool remove) {
  if (kvinputqueue::PollHook()) kvinputqueue::PollHook()();
  if (!window || !window->GetHandle()) return false;
  PumpWhenDue();
  QueueState& s = State();
  if (s.items.empty()) return false;
  for (auto it = s.items.begin(); it != s.items.end(); ++it) {
    if (it->kind != HeldItem::Message || !(kinds & MessageKindBit(it->msg.kind))) continue;
    if (!AddressedTo(it->msg.window, window)) continue;
    if (msg) *msg = it->msg;
    if (remove) s.items.erase(it);
    return true;
  }
  return false;
}

bool TakeKeyMessage(TWindow* window, TMessage* key, int* command) {
  *command = 0;
  if (kvinputqueue::PollHook()) kvinputqueue::PollHook()();
  if (!window || !window->GetHandle()) return false;
  PumpWhenDue();
  QueueState& s = State();
  if (s.items.empty()) return false;
  for (auto it = s.items.begin(); it != s.items.end(); ++it) {
    if (it->kind != HeldItem::Message || it->msg.kind != TMessage::KeyDown) continue;
    if (!AddressedTo(it->msg.window, window)) continue;
    *key = it->msg;
    TWindow* target = TWindow::FromHandle(it->msg.window);
    TFrameWindow* frame = target ? target->GetTopFrame() : nullptr;
    if (frame && (*command = frame->FindAccelerator(it->msg)) != 0) {
      it->kind = HeldItem::AcceleratorCommand;
      it->msg = TMessage();
      it->msg.kind = TMessage::Command;
      it->msg.window = frame->GetHandle();
      it->msg.code = *command;
    } else {
      s.items.erase(it);
    }
    return true;
  }
  return false;
}

void DropHeldTicks(THandle window, unsigned id) {
  std::deque<HeldItem>& items = State().items;
  TMessage tick;
  tick.kind = TMessage::Timer;
  tick.window = window;
  tick.code = static_cast<int>(id);
  for (auto it = items.begin(); it != items.end();) it = SameHeldTick(*it, tick) ? items.erase(it) : it + 1;
}

namespace {

// Whether the active window is the window or one of its own (its dialogs):
// activation that went there, or came back, is not the user leaving it.
bool ActivationStaysWith(const TWindow* window) {
  const QWidget* active = QApplication::activeWindow();
  if (!active) return false;
  for (TWindow* w : TWindowAccess::AllWindows())
    if (TWindowAccess::TopWidget(w) == active) return AddressedTo(w->GetHandle(), window);
  return false;
}

}  // namespace

bool WindowEventWaiting(TWindow* window) {
  if (!window || !window->GetHandle()) return false;
  PumpWhenDue();
  for (const HeldItem& item : State().items) {
    if (item.kind != HeldItem::Message || !(kWindowEventMessageKinds & MessageKindBit(item.msg.kind))) continue;
    // Only the loss of activation counts.
    if (item.msg.kind == TMessage::Activate && (item.msg.code != 0 || ActivationStaysWith(window))) continue;
    if (AddressedTo(item.msg.window, window)) return true;
  }
  return false;
}

bool WaitForWindowMessage(TWindow* window, unsigned kinds, int timeoutMs) {
  const QueueState& s = State();
  const long long deadline = CoarseMilliseconds() + (timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    if (PeekWindowMessage(window, kinds, nullptr, false)) return true;
    const long long left = deadline - CoarseMilliseconds();
    if (left <= 0 || !qApp || s.pumping || !window || !window->GetHandle()) return false;
    // The timer bounds the sleep.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(static_cast<int>(left));
    Pump(true);
  }
}

bool InputQueueHoldsMessages() {
  const QueueState& s = State();
  return !s.items.empty() || !s.withheldPaints.empty();
}

namespace kvinputqueue {
// For the test hooks: the next poll fetches desktop events whatever the
// interval.
void PumpAtNextPoll() { State().lastPumpMs = -1000000; }
// For the test hooks: what the queue holds is delivered now rather than at
// its next scheduled pass, once no handler is in progress; a pass put off
// by a handler retries after 10 ms, which one pass of the loop may not
// reach.
void DeliverHeldNow() {
  const QueueState& s = State();
  if (!s.items.empty() && !s.pumping && !s.draining && s.dispatchDepth == 0) Drain();
}
}  // namespace kvinputqueue
