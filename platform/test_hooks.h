// Hooks for tests: drive windows as a user would and look at what they show,
// without a screen. Nothing in the program calls them.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TWindow;

namespace testhooks {

// While set, message boxes are not shown: the hook gets text and caption and
// its result is the button pressed. Pass nullptr to show them again.
using MessageBoxHook = std::function<int(const char* text, const char* caption, unsigned type)>;
void SetMessageBoxHook(MessageBoxHook hook);
// The texts of the buttons that the desktop's message box of that type shows.
std::vector<std::string> MessageBoxButtonTexts(unsigned type);
// The window a message box of the owner is shown over.
TWindow* MessageBoxOwner(TWindow* owner);

// Sends a command as the window's menu would (through the focus chain of
// its frame); false when nothing handles it.
bool SendCommand(TWindow* window, int id);

// The state of the item with that command in the window's menu bar, after
// its enabler ran as before the menu opens.
struct MenuItemState {
  bool found = false;
  bool enabled = false;
  bool checked = false;
  std::string text;
};
MenuItemState GetMenuItemState(TWindow* window, int id);
// The texts of the menu bar's entries as the desktop shows them.
std::vector<std::string> MenuBarTexts(TWindow* window);

// The created top-level windows, in creation order.
struct WindowInfo {
  TWindow* window = nullptr;
  std::string caption;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool active = false;
  // The buttons the desktop is asked to draw in the title bar.
  bool closeButton = false;
  bool minimizeButton = false;
  bool maximizeButton = false;
  // The window it is owned by (kept above), null for a free one.
  TWindow* owner = nullptr;
};
std::vector<WindowInfo> TopLevelWindows();

// Presses and releases a key (a virtual-key code of platform/keys.h) in the
// window, as the desktop would deliver it to the window with the focus (to
// the open menu while one is open).
void PressKey(TWindow* window, int virtualKey, bool ctrl = false, bool shift = false, bool alt = false);
// Clicks entry index of the window's menu bar with the mouse; hovering
// only moves the mouse over it.
void ClickMenuBarEntry(TWindow* window, int index);
void HoverMenuBarEntry(TWindow* window, int index);
// The text of the menu bar entry whose menu is open; empty when none is.
std::string OpenMenuTitle();
// Drops files on the window as the desktop would.
void DropFiles(TWindow* window, const std::vector<std::string>& paths);
// Asks the desktop to close the window (its close box).
void RequestClose(TWindow* window);
// Runs the message loop for about ms milliseconds (at least one pass).
void ProcessMessages(int ms = 0);
// Runs the message loop until the window is the active one, for at most
// timeoutMs milliseconds; whether it is. The desktop hands activation to
// newly shown windows a few passes later, and each change reaches the
// windows it concerns as it comes (a window losing it stops drawing).
bool WaitUntilActive(TWindow* window, int timeoutMs = 5000);
// Paints the window now, if it is visible.
void PaintNow(TWindow* window);

// Where a created window is on the desktop: the desktop's id of its outer
// window (what xdotool and xwininfo name) and the screen position of the
// top-left pixel of its drawing area. False, with out unchanged, for a
// window without a handle.
struct DesktopPlacement {
  unsigned long long id = 0;
  int clientX = 0;
  int clientY = 0;
};
bool GetDesktopPlacement(TWindow* window, DesktopPlacement* out);

}  // namespace testhooks
