// Stand-in for the mouse coordinate readout, which comes with the segment
// output: until then a click in the readout mode shows nothing. Remove this
// file when the readout arrives.
#include "items/plot_win.h"

void TPlotWin::ShowCoordinatesAtMouse(unsigned, const TPoint&) {}
