// Small item routines that the tools and dialogs share: the table range of
// an item, the parameter ranges of a surface of revolution, and the Riemann
// options as the document keeps them.
#pragma once

#include <cstdint>

class TPlotWin;

// The item's table of values follows its interval.
void ResetItemRange(TPlotWin& w, int index);
// A surface of revolution with linked intervals gives its letters (two in
// each of aux[3] and aux[4], high * 100 + low) their values and ranges.
// Letters outside A..W are skipped.
void LoadItemParameterRanges(TPlotWin& w, int index);
// Bit k for Riemann option k.
int32_t PackRiemannFlags(const TPlotWin& w);
// The seven options from the bits, then the first chosen sum.
void UnpackRiemannFlags(TPlotWin& w, int32_t mask);
