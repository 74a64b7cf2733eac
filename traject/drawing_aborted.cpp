/*
 * Hands the window to WindowEventWaiting and returns its answer unchanged.
 */
#include "traject/drawing_aborted.h"

#include "platform/input_queue.h"

bool DrawingAborted(TWindow* window) { return WindowEventWaiting(window); }
