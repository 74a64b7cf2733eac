// Drawing one item of a 2D window by its kind, with the contract every
// renderer relies on: the variable table saved around it and one key poll
// after a renderer that returned 0.
#pragma once

#include "platform/dc.h"

class TPlot0Win;

// Points and point lists go to their drawer whatever their shown flag,
// unpolled; another hidden item gives 0; else the kind's renderer (0 for a
// kind without one here), then one poll when it gave 0 and polling is on.
int DrawItemByKind2D(TPlot0Win& win, TDC& dc, int index);
