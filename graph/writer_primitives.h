// Primitives of the picture-file writers that are not members of the graph
// layer: they take the window first. The label-text call reaches them while
// the writer's output is active.
#pragma once

#include "graph/text_box_placement.h"
#include "shell/helpers.h"

class TDC;
class TDvkWing;
struct TPoint;

// A text at pixel (x, y) in the window's font entry fontIndex; h and v
// tell where (x, y) lies on the text's box (h 1 left edge, 0 middle, -1
// right; v -1 top, 0 middle, 1 bottom); with box, on an opaque box of that
// colour.
void SvgText(TDvkWing& win, TDC& dc, int x, int y, const char* text, ColorRef color, int fontIndex, int h, int v,
             const ColorRef* box);
void EpsText(TDvkWing& win, TDC& dc, int x, int y, const char* text, ColorRef color, int fontIndex, int h, int v,
             const ColorRef* background);

// SVG: a plus (or, diagonal, an X) of half-size r centred on pixel (x, y).
void SvgCross(TDvkWing& win, int x, int y, int r, ColorRef color, bool diagonal);
