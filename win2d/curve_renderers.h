// The renderers of the 2D curve kinds: explicit y = f(x) (201), polar
// r = f(t) (202) and parametric (f(t), g(t)) (203). Each draws one item on
// dc through the active output and returns the last key polled: 0, 83 (S)
// when stopped, or another key that ended a family early. The caller has
// saved the variable table and restores it.
#pragma once

#include "platform/dc.h"

class TPlot0Win;

int DrawExplicitItem(TPlot0Win& win, TDC& dc, int index);
int DrawPolarItem(TPlot0Win& win, TDC& dc, int index);
int DrawParametricItem(TPlot0Win& win, TDC& dc, int index);
// The roulette (207), forwards then backwards from its start value: any
// key ends it.
int DrawRouletteItem(TPlot0Win& win, TDC& dc, int index);
// The plane intrinsic curve (225) and its family.
int DrawIntrinsicItem(TPlot0Win& win, TDC& dc, int index);
// The indefinite integral (206) walked across its interval.
int DrawIntegralItem(TPlot0Win& win, TDC& dc, int index);
