// Points of the intrinsic curves (a curve given by its curvature, and in
// space also its torsion, as functions of the arc length s from a start
// point and heading): the point, the unit tangent and the curvature at s,
// in space with the principal normal and the torsion.
//
// The engine's integrators do not answer these yet: until they do, the
// curve stays at its start (the origin, heading along x, curvature 0).
// Tests put curves of their own in their place.
#pragma once

#include <functional>

#include "shell/ldvec.h"

class TPlotWin;

// A 225: s is replaced by the curvature there.
void IntrinsicPointAt2D(TPlotWin& win, int itemIndex, long double& s, LdVec2& point, LdVec2& tangent);
// A 325 with its Frenet frame.
void IntrinsicPointAt3D(TPlotWin& win, int itemIndex, long double s, long double& curvature, long double& torsion,
                        LdVec3& point, LdVec3& tangent, LdVec3& normal);

namespace testhooks {
// While set, each routine calls its stand-in instead (null: the routine's own).
struct IntrinsicPointStandIns {
  std::function<void(TPlotWin& win, int itemIndex, long double& s, LdVec2& point, LdVec2& tangent)> plane;
  std::function<void(TPlotWin& win, int itemIndex, long double s, long double& curvature, long double& torsion,
                     LdVec3& point, LdVec3& tangent, LdVec3& normal)>
      space;
};
void SetIntrinsicPointStandIns(IntrinsicPointStandIns standIns);
}  // namespace testhooks
