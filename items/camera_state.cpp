/*
 * Derives the view direction and, from it, the lengths, quotients and horizontal axis that
 * projection and its inverse share. Project, ViewPlaneToWorld and VerticalAxis use these stored
 * values unchecked, so they answer for the former camera until ComputeViewDirection has run again.
 */
#include "items/camera_state.h"

#include <algorithm>
#include <cmath>

#include "shell/vectors.h"

void CameraState::ComputeViewDirection() {
  LdVec3 d = cubeMode ? boxObserver : observer - boxCentre;
  const long double h2 = d.x * d.x + d.y * d.y;
  // The offset grows with the distance: an observer 50 straight above the centre gets d.x =
  // 0.00005.
  if (!(std::sqrt(h2) >= 1e-16L)) d.x = 1e-6L * std::max(std::sqrt(d.z * d.z + h2), 1.0L);
  viewDirection = d;
  // The divisions in this order, as the projection expects them.
  rxy2 = d.x * d.x + d.y * d.y;
  const long double r2 = d.z * d.z + rxy2;
  rxy = std::sqrt(rxy2);
  r2OverRxy = r2 / rxy;
  r = std::sqrt(r2);
  rOverRxy = r / rxy;
  invRRxy = 1.0L / (r * rxy);
  horizontalAxis = {-d.y / rxy, d.x / rxy, 0};
}

void CameraState::NormalizeBoxPoint(LdVec3& p) const {
  p = {boxScale.x * (p.x - boxCentre.x), boxScale.y * (p.y - boxCentre.y), boxScale.z * (p.z - boxCentre.z)};
}

LdVec2 CameraState::Project(LdVec3 p) const {
  LdVec3 v;
  if (cubeMode) {
    NormalizeBoxPoint(p);
    v = boxObserver - p;
  } else {
    v = observer - p;
  }
  const LdVec3& d = viewDirection;
  // t shrinks to 0 as the point nears the observer's own plane and is negative behind it.
  const long double t = DotVec3(v, d);
  const long double k = std::fabs(t) < 1e-16L ? 1e16L : 1.0L / t;
  return {(d.y * v.x - d.x * v.y) * r2OverRxy * k,
          (d.x * (d.z * v.x - d.x * v.z) + d.y * (d.z * v.y - d.y * v.z)) * rOverRxy * k};
}

// Adds u times the horizontal axis and v times VerticalAxis to the box centre.
LdVec3 CameraState::ViewPlaneToWorld(LdVec2 uv) const {
  const LdVec3& d = viewDirection;
  return {(-d.y * uv.x * r - d.x * uv.y * d.z) * invRRxy + boxCentre.x,
          (d.x * uv.x * r - d.y * uv.y * d.z) * invRRxy + boxCentre.y, uv.y * rxy2 * invRRxy + boxCentre.z};
}

LdVec3 CameraState::VerticalAxis() const {
  const LdVec3& d = viewDirection;
  return {-d.x * d.z * invRRxy, -d.y * d.z * invRRxy, rxy2 * invRRxy};
}

bool CameraState::ObserverTooNear(LdVec3 p) const {
  // With the default box, x is too near between -3 and 5.
  NormalizeBoxPoint(p);
  return std::fabs(p.x) < 2 && std::fabs(p.y) < 2;
}

bool CameraState::ObserverTooFar(LdVec3 p) const {
  return L1DistanceVec3(boxCentre, p) > 10000 * L1DistanceVec3(boxMax, boxMin);
}
