// The box of a text placed at a pixel, as the picture writers turn it.
#pragma once

#include "platform/types.h"

class TDC;
class TDvkWing;

// (x, y) lies at (h, v) on the text's box (h 1 left edge, 0 middle, -1
// right; v -1 top, 0 middle, 1 bottom); escapement in tenths of a degree
// counter-clockwise. A is the corner where the text starts, U runs along
// the text, V across it downwards, P is the start of the baseline.
void TextBoxPlacement(TDvkWing& win, TDC& dc, int x, int y, const char* text, int escapement, int h, int v,
                      TPoint* P, TPoint* A, TPoint* U, TPoint* V);
