// The table modes of the trajectory engine: the rows of a trajectory, an
// integral curve or an intrinsic curve, computed step by step and appended
// to a table text through AppendTableRow. A width of -1 asks for columns
// apart by the window's separator.
//
// The orbit and integral-curve tracers do not tabulate yet: until they do,
// those append no rows; an intrinsic curve draws and tabulates itself. Tests
// put rows of their own in their place.
#pragma once

#include <functional>

#include "traject/table_rows.h"

class TPlotWin;
struct OrbitRecord;

void TabulateOrbit(TPlotWin& win, TableText& text, int itemIndex, OrbitRecord* trajectory, int width, int decimals);
void TabulateIntegralCurve(TPlotWin& win, TableText& text, int itemIndex, int width, int decimals);
void TabulateIntrinsicCurve(TPlotWin& win, TableText& text, int itemIndex, int width, int decimals);

namespace testhooks {
// While set, each routine calls its stand-in instead (null: the routine's
// own). The integral and intrinsic stand-ins get a null trajectory.
using TabulateStandIn =
    std::function<void(TPlotWin& win, TableText& text, int itemIndex, OrbitRecord* trajectory, int width, int decimals)>;
struct TabulateStandIns {
  TabulateStandIn orbit, integralCurve, intrinsicCurve;
};
void SetTabulateStandIns(TabulateStandIns standIns);
}  // namespace testhooks
