// The window events that stop a long drawing as the key S does: a close
// request, a new size or state, a right click, the loss of activation.
#pragma once

class TWindow;

// True when such an event waits for the window. The event stays queued and
// reaches its handler once the drawing has returned (a close then asks to
// save as usual).
bool DrawingAborted(TWindow* window);
