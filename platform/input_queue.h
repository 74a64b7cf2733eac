// The input queue of busy handlers. Long drawings and computations run
// inside a message handler and look at the input between their steps: the
// key poll, the mouse polls of drag loops, and the test for the window
// events that abort a drawing. The desktop delivers events only from its
// message loop, so a poll lets the loop run now and then, and every message
// that arrives meanwhile is held here instead of reaching its handler
// (repaints are held back as well, and the events of other widgets, such as
// a modeless dialog's buttons or the menu bar). The polls take what they
// ask for; whatever is left is delivered in order once the busy handler has
// returned, together with the held repaints.
//
// A poll on an empty queue only reads a coarse clock: the desktop is asked
// for fresh events at most every kPollPumpIntervalMs milliseconds.
#pragma once

#include "platform/message.h"

class TWindow;

inline constexpr int kPollPumpIntervalMs = 5;

// Sets of message kinds for the polls.
constexpr unsigned MessageKindBit(TMessage::Kind kind) { return 1u << static_cast<unsigned>(kind); }
inline constexpr unsigned kKeyMessageKinds =
    MessageKindBit(TMessage::KeyDown) | MessageKindBit(TMessage::KeyUp) | MessageKindBit(TMessage::Char);
inline constexpr unsigned kMouseMessageKinds =
    MessageKindBit(TMessage::LButtonDown) | MessageKindBit(TMessage::LButtonUp) |
    MessageKindBit(TMessage::LButtonDblClk) | MessageKindBit(TMessage::RButtonDown) |
    MessageKindBit(TMessage::RButtonUp) | MessageKindBit(TMessage::MouseMove);
// What the user does to a window that should stop a drawing in it: a
// close request, a new size or state (also minimising), a right click, the
// loss of activation.
inline constexpr unsigned kWindowEventMessageKinds =
    MessageKindBit(TMessage::Close) | MessageKindBit(TMessage::Size) | MessageKindBit(TMessage::RButtonDown) |
    MessageKindBit(TMessage::Activate);

// The oldest held message of one of the kinds addressed to window or to a
// window inside it, without waiting; false when there is none. With remove
// it leaves the queue (and never reaches its handler).
bool PeekWindowMessage(TWindow* window, unsigned kinds, TMessage* msg, bool remove);

// The key poll: takes the oldest key-down addressed to window (or a window
// inside it) into *key. When the key is one of the accelerators of the
// window's frame, *command is its command (else 0): the command is not run
// now but queued in the key's place, to run after the busy handler has
// returned (when its enabler allows it then), so it never acts in the
// middle of the computation that polled.
bool TakeKeyMessage(TWindow* window, TMessage* key, int* command);

// Whether one of the window events above waits for window (or a window
// inside it); only the loss of activation counts among the activations.
// Nothing is removed.
bool WindowEventWaiting(TWindow* window);

// Sleeps, with every handler kept away as in a poll, until a message of the
// kinds for window is held or timeoutMs have passed; whether one is. Drag
// and pause loops wait here instead of polling an empty queue.
bool WaitForWindowMessage(TWindow* window, unsigned kinds, int timeoutMs);
// How long a drag loop sleeps there before it looks at its capture again.
inline constexpr int kDragWaitMs = 50;

// Whether messages or repaints are held.
bool InputQueueHoldsMessages();
