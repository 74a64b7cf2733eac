// A window message as plain data. The window layer turns each input, timer
// and window-management event of the desktop into one of these and delivers
// it through DeliverMessage, so the messages can also be held in a queue and
// delivered later (a busy handler's key and mouse polls read such a queue).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

// Modifier state carried by key messages (and read by accelerator matching).
enum : unsigned { KF_CONTROL = 1, KF_SHIFT = 2, KF_ALT = 4 };

// Button and modifier flags of mouse messages.
enum : unsigned { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };

// Size types of size messages.
enum : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

struct TMessage {
  enum Kind : unsigned char {
    Command,        // code = command id
    KeyDown,        // code = virtual-key code, flags = KF_*, text = the characters it types
    KeyUp,          // code = virtual-key code, flags = KF_*
    Char,           // code = character (a Unicode code point), flags = KF_*
    LButtonDown,    // point in client coordinates, flags = MK_*
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    MouseMove,
    Timer,          // code = timer id
    Size,           // code = SIZE_*, point = (width, height) of the client area
    Activate,       // code = 1 active, 0 inactive
    SetFocus,
    KillFocus,
    Close,          // the user asks to close the window
    DropFiles,      // files = the dropped names in order
  };
  Kind kind = Command;
  THandle window = 0;
  int code = 0;
  unsigned flags = 0;
  TPoint point;
  unsigned repeat = 1;
  std::string text;
  std::shared_ptr<const std::vector<std::string>> files;
};

// Delivers a message to its window now; one whose window is gone is dropped.
void DeliverMessage(const TMessage& msg);
