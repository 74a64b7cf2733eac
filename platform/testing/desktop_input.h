// Input that comes the way the desktop's does, through the checks the
// desktop makes first (a window blocked by a modal dialog gets none of it),
// unlike the hooks that hand events to a window directly.
#pragma once

class TWindow;

namespace testhooks {

// A left click (press and release) at (x, y) of the window's area; returns
// after the handlers it causes have run.
void ClickFromDesktop(TWindow* window, int x, int y);

}  // namespace testhooks
