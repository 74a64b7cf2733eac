// The two entries through which plot items have their trajectory records
// traced: a new record traced from a start point, and the stored records
// drawn again.
#pragma once

#include "shell/helpers.h"
#include "shell/ldvec.h"

class TDC;
class TPlotWin;

// Adds a record (start, t0, duration, the three flow codes, the level axis,
// the parameter and its value, pen from the window's trajectory colour and
// width) at the head of the item's list and traces it forwards when
// direction >= 0; when direction <= 0 and that trace was neither stopped
// nor closed, a second record traced backwards. 83 when stopped, else 0.
int TraceNewOrbit(TPlotWin& win, TDC& dc, int itemIndex, LdVec3 start, long double t0, int direction, int code1,
                  int code2, int code3, int levelAxis, int parameter, int width, long double duration);
// The item's records, oldest first; in a level-curve window only those of
// its level axis and level. Stops at the first non-zero trace result.
int DrawOrbitList(TPlotWin& win, TDC& dc, int itemIndex);

// The colour a trace is drawn in for a palette index: its palette entry
// (the printer's black when printing without colour), or entry 0 on a
// monochrome window.
ColorRef TracerColour(TPlotWin& win, int16_t colourIndex);
