// Hooks for tests of the polls: queue input as the desktop does, so that it
// arrives at the next pass of the message loop or at the next poll (unlike
// testhooks::PressKey, which delivers at once). Nothing in the program
// calls them.
#pragma once

#include <functional>

#include "platform/message.h"

class TWindow;

namespace testhooks {

// A key press (a virtual-key code of platform/keys.h) and its release for
// the window's focus widget.
void PostKey(TWindow* window, int virtualKey, bool ctrl = false, bool shift = false, bool alt = false);
// A mouse message (LButtonDown, LButtonUp, LButtonDblClk, RButtonDown,
// RButtonUp or MouseMove) at (x, y) of the window's area; buttons are the
// MK_*BUTTON flags held after the event.
void PostMouse(TWindow* window, TMessage::Kind kind, int x, int y, unsigned buttons = 0);
// The close box.
void PostClose(TWindow* window);
// A tick of the window's running timer id, as the desktop's timer gives it
// (nothing when the timer is not running).
void FireTimer(TWindow* window, unsigned id);
// Runs hook at the start of every key poll and message poll of a busy
// handler (an empty hook: none). Tests of loops act there, between the
// loop's steps.
void SetPollHook(std::function<void()> hook);
// The next poll fetches the desktop's events whatever the time since the
// last one.
void PumpAtNextPoll();

}  // namespace testhooks
