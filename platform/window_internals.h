// Shared by the platform layer's own sources only (no other library
// includes it). Desktop classes appear as forward declarations.
#pragma once

#include <memory>
#include <vector>

#include "platform/window.h"

class QWidget;
class QMenuBar;
class QObject;
class QKeyEvent;

struct TWindowAccess {
  // The window's outer desktop widget, and the one that paints and gets the
  // mouse and keys (the same for child areas; a frame's client area).
  static QWidget* TopWidget(const TWindow* w);
  static QWidget* AreaWidget(const TWindow* w);
  // Where a key typed into the window goes: the focus widget inside it, else
  // its area.
  static QWidget* KeyTarget(const TWindow* w);
  static QMenuBar* MenuBar(const TWindow* w);
  // Created windows, in creation order.
  static std::vector<TWindow*> AllWindows();
  // Runs the enablers of one menu's command items and stores what they say.
  static void UpdateMenuItems(TFrameWindow* frame, TMenuNode* node);
  static TMenuItem* FindItemByCommand(TMenuNode* node, int id);
  // For windows whose widgets another source of the layer builds (dialogs
  // and their controls): w gets its handle, and what was asked of it before
  // (placement, background, drops, icon) is applied. SetupWindow is the
  // builder's to run.
  static void Adopt(TWindow* w, QWidget* top, QWidget* area);
  // A desktop timer of such a widget fired: the window's timer message.
  static void TimerFired(TWindow* w, int desktopTimerId);
  // The desktop's id of the window's timer id; 0 when it is not running.
  static int DesktopTimerId(const TWindow* w, unsigned id);
  // The window whose messages the widget's events become (its area or
  // frame widget); null for any other widget, adopted ones included.
  static TWindow* MessageOwner(const QObject* widget);
  // The desktop blocks every window of a window-modal dialog's family, the
  // owner's own frames with it. While a modal dialog of the owner runs, the
  // frames marked usable under its dialogs go over to the dialog (they stay
  // above it and usable; a box over the dialog blocks them), or, when an
  // earlier dialog of the owner already holds them, to no family at all.
  // Restore gives back to each the family it had, where both still exist.
  struct FreedWindows {
    struct Moved {
      THandle window = 0;
      THandle formerHost = 0;  // the earlier dialog; 0 for the owner's frame
    };
    THandle frame = 0;
    std::vector<Moved> windows;
  };
  static FreedWindows FreeOwnedWindows(TWindow* owner, TWindow* dialog);
  static void RestoreOwnedWindows(const FreedWindows& freed);
};

// Deletes the windows that were closed while a message was being handled.
void FlushClosedWindows();

// Desktop key code <-> virtual-key code (0 when there is none).
int VirtualKeyFromDesktopKey(int desktopKey, bool keypad);
int DesktopKeyFromVirtualKey(int virtualKey, bool* keypad);
// The press (or release) the desktop makes for a virtual key typed with these
// modifiers, with the character it types; for the hooks that fake input.
std::unique_ptr<QKeyEvent> DesktopKeyEvent(bool press, int virtualKey, bool ctrl, bool shift, bool alt);
