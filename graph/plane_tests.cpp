// The stored plane of the 3D hidden-point tests, plane equations and the
// polar angle of a point.
#include <cmath>

#include "graph/dvk_wing.h"
#include "shell/polar_angle.h"
#include "shell/space_geometry.h"
#include "shell/vectors.h"

bool TDvkWing::SetPlaneThrough(LdVec3 a, LdVec3 b, LdVec3 c) {
  LdVec3 n;
  // The normal (a - b) x (c - b): the shared helper crosses its third arm
  // with its first.
  if (!PlaneNormalVec3(c, b, a, n, true)) return false;
  PlaneNormal = n;
  PlaneConstant = DotVec3(a, n);
  return true;
}

long double TDvkWing::PlaneValue(LdVec3 p) const { return DotVec3(PlaneNormal, p) - PlaneConstant; }

bool TDvkWing::SetPlaneFromEquation(long double q[4]) {
  const long double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  if (!(length >= 1e-16L)) return false;
  for (int i = 0; i < 4; ++i) q[i] /= length;
  PlaneNormal = {q[0], q[1], q[2]};
  PlaneConstant = q[3];
  return true;
}

long double TDvkWing::PlaneValueOf(const long double q[4], LdVec3 p) {
  return q[0] * p.x + q[1] * p.y + q[2] * p.z - q[3];
}

int TDvkWing::IntersectSegmentPlane(const long double q[4], LdVec3 a, LdVec3 b, long double tol, LdVec3* point,
                                    long double* t) {
  const long double va = PlaneValueOf(q, a), vb = PlaneValueOf(q, b);
  const long double diff = va - vb;
  if (std::fabs(diff) < tol) return std::fabs(va) < tol ? 17 : 26;
  *t = va / diff;
  *point = (1.0L - *t) * a + *t * b;
  if (*t + tol < 0.0L) return -1;
  if (*t < tol) return 0;
  if (*t > 1.0L + tol) return 3;
  if (*t > 1.0L - tol) return 2;
  return 1;
}

long double TDvkWing::Atan2(long double x, long double y) { return ::Atan2(x, y); }

long double TDvkWing::PolarAngle(LdVec2 p) { return ::PolarAngle(p); }
