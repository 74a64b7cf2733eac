/*
 * Answers point queries on intrinsic curves by handing them to a replaceable function when one is
 * set, and otherwise with a fixed straight start state.
 */
#include "traject/intrinsic_points.h"

#include <utility>

namespace {
testhooks::IntrinsicPointStandIns& StandIns() {
  static testhooks::IntrinsicPointStandIns standIns;
  return standIns;
}
}  // namespace

void IntrinsicPointAt2D(TPlotWin& win, int itemIndex, long double& s, LdVec2& point, LdVec2& tangent) {
  if (StandIns().plane) {
    StandIns().plane(win, itemIndex, s, point, tangent);
    return;
  }
  point = {0, 0};
  tangent = {1, 0};
  // The argument is overwritten here too, so callers must keep their own copy of the arc length.
  s = 0;
}

void IntrinsicPointAt3D(TPlotWin& win, int itemIndex, long double s, long double& curvature, long double& torsion,
                        LdVec3& point, LdVec3& tangent, LdVec3& normal) {
  if (StandIns().space) {
    StandIns().space(win, itemIndex, s, curvature, torsion, point, tangent, normal);
    return;
  }
  point = {0, 0, 0};
  tangent = {1, 0, 0};
  // This normal is the zero vector, not a unit one.
  normal = {0, 0, 0};
  curvature = 0;
  torsion = 0;
}

// Replaces both functions at once; a member left empty brings back the fixed answer.
void testhooks::SetIntrinsicPointStandIns(IntrinsicPointStandIns standIns) { StandIns() = std::move(standIns); }
