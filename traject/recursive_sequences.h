// Orbits of recursive sequences: the map of an item iterated from a
// record's start, shown as dots, joined dots or arrows, or tabulated.
#pragma once

class TDC;
class TPlotWin;
class TableText;
struct OrbitRecord;

// Draws (or, with table, tabulates as rows 12 or 32) one orbit: terms 0 ..
// the record's end value, ending early at a failed evaluation, the item's
// box (3D) or the view (2D with the screen limit), the return to the start
// or S. 83 when stopped, else the key of the last poll.
int DrawRecursiveOrbit(TPlotWin& win, TDC& dc, int itemIndex, OrbitRecord& rec, TableText* table, int width,
                       int decimals);
