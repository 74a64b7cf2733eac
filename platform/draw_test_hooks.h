// Hooks for tests of pictures: what a window shows, without a screen.
// Nothing in the program calls them.
#pragma once

#include "platform/gdi_objects.h"

class TWindow;

namespace testhooks {

// Runs the window's Paint handler when a paint is due (the window was
// invalidated, is new or changed size), as the next paint event would, and
// returns a copy of what its area then shows. Empty for a window without an
// area or size.
TBitmap PaintToBitmap(TWindow* window);
// A copy of what the window's area shows now, including what client DCs
// drew since its last paint, without running a paint that is due. Empty
// for a window without an area or size.
TBitmap SurfaceToBitmap(TWindow* window);

// MakeBitmap gives k more bitmaps, then null; a negative k: no limit.
void FailBitmapsAfter(int k);

// Gives the window's area a client size (in pixels), shown or not.
void SetClientSize(TWindow* window, int width, int height);

// The screen the program then sees, in ScreenDeviceCaps and in the
// device contexts of windows: pixels, millimetres and dots per inch.
// A width of 0 or less goes back to the real screen.
void SetScreenMetrics(int widthPx, int heightPx, int widthMm, int heightMm, int dpiX, int dpiY);

// SetDeviceHorzRes (a device context's horizontal resolution) is declared
// with the device contexts, in platform/dc.h.

}  // namespace testhooks
