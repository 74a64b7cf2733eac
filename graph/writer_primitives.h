// Primitives of the picture-file writers that are not members of the graph
// layer: they take the window first. The label-text call reaches them while
// the writer's output is active.
#pragma once

#include "shell/helpers.h"

class TDC;
class TDvkWing;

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

// A text at pixel (x, y) in a font given by its face, point size, weight,
// italic flag and escapement (tenths of a degree); h and v as above.
void EpsWriteText(TDvkWing& win, TDC& dc, int x, int y, const char* text, ColorRef colour, const char* faceName,
                  int pointSize, int h, int v, bool italic, int escapement, const ColorRef* background);
void SvgWriteText(TDvkWing& win, TDC& dc, int x, int y, const char* text, ColorRef colour, const char* faceName,
                  int pointSize, int weight, int h, int v, bool italic, int escapement, const ColorRef* box);
