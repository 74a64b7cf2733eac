/*
 * Sorts derivedOp codes into traced and other ones with IsTracedItemOp, which depends on its
 * argument alone. The add and rebuild functions return false without reading their arguments, so a
 * caller takes its failure path. CopyOrbitStartToItem, FrenetFrame and FillComboWithLetters leave
 * their reference arguments as the caller set them.
 */
#include "services/traced_items.h"

#include "items/orbit_record.h"
#include "items/plot1_win.h"
#include "items/plot_item.h"
#include "platform/controls.h"

bool AddTangentLine(TPlot1Win&, int16_t, const char*) { return false; }
bool AddTaylorPolynomial(TPlot1Win&, int16_t, int, const char*) { return false; }
bool AddTracePoint(TPlot1Win&, int16_t, const char*) { return false; }
bool AddTangentPlane(TPlot1Win&, int16_t, const char*, long double, long double, long double) { return false; }
bool AddTangentLines(TPlot1Win&, int16_t, const char*, long double, long double, long double) { return false; }
bool AddTrajectoryPoint(TPlot1Win&, int16_t, const OrbitRecord&, long double) { return false; }
bool AddTrajectoryVector(TPlot1Win&, int16_t, const OrbitRecord&, long double, int, long double, long double) {
  return false;
}
void CopyOrbitStartToItem(TPlotWin&, const OrbitRecord&, PlotItem&, int16_t, long double) {}
bool RebuildTangentLine(TPlotWin&, int16_t) { return false; }
bool RebuildTaylorPolynomial(TPlotWin&, int16_t) { return false; }
bool RebuildTracePoint(TPlotWin&, int16_t) { return false; }
bool RebuildTangentPlane(TPlotWin&, int16_t) { return false; }
bool RebuildTrajectoryPoint(TPlotWin&, int16_t) { return false; }
bool RebuildTrajectoryVector(TPlotWin&, int16_t) { return false; }
// The literals repeat the op constants of the header, so a new op needs a case here too. The codes
// are not one range: 66 gives true, 67 to 75 give false, and so does 108, while 109 gives true.
bool IsTracedItemOp(int op) {
  switch (op) {
    case 65: case 66: case 76: case 77: case 78: case 79: case 80: case 81: case 109: return true;
    default: return false;
  }
}
bool RebuildTracedItem(TPlotWin&, int16_t) { return false; }
void FrenetFrame(TPlotWin&, int16_t, long double, LdVec3&, LdVec3&, bool&, bool&, bool&, long double&,
                 long double&) {}
void FillComboWithLetters(TComboBox&, const char*) {}
