// Shared by the platform layer's own sources only: how the window layer's
// message door works with the input queue (platform/input_queue.h).
#pragma once

#include <functional>

#include "platform/message.h"

// Asked by DeliverMessage before anything else: true when the message was
// taken into the queue (a poll is fetching desktop events, or older held
// messages have not been delivered yet).
bool HoldMessageForPolls(const TMessage& msg);

// KillTimer: the held ticks of the timer go, so none reaches the handler.
void DropHeldTicks(THandle window, unsigned id);

// Marks a handler in progress; held messages wait until none is.
class TDispatchScope {
 public:
  TDispatchScope();
  ~TDispatchScope();
  TDispatchScope(const TDispatchScope&) = delete;
  TDispatchScope& operator=(const TDispatchScope&) = delete;
};

// For the test hooks.
namespace kvinputqueue {
// Runs before every poll.
std::function<void()>& PollHook();
// The next poll fetches desktop events whatever the interval.
void PumpAtNextPoll();
// What the queue holds is delivered now, once no handler is in progress.
void DeliverHeldNow();
}  // namespace kvinputqueue
