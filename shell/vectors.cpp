/*
 * Implements the vector operations that are too long to be inline: lengths, distances, bounds and
 * changes of coordinates, first for the plane and then for space. Two small checks decide what is
 * refused, UsableLength before a division by a length and AngleAccepted before a sine or cosine in
 * the coordinate conversions. Functions that change a vector in place work from the old components
 * until the new value is complete, and SetLength builds on Normalize in both dimensions.
 */
#include "shell/vectors.h"

#include <cmath>
#include <initializer_list>

#include "shell/constants.h"

namespace {

// Written as "not within" so that an angle that is not a number is refused too.
bool AngleAccepted(long double a) { return std::fabs(a) <= GeomAngleLimit; }

// A length that can be divided by: at least GeomZero and finite.
bool UsableLength(long double len) { return len >= GeomZero && std::isfinite(len); }

}  // namespace

// ---- plane -------------------------------------------------------------

bool NormalizeVec2(LdVec2& v) {
  long double s = v.x * v.x + v.y * v.y;
  // The squared test is the stricter one: (3e-16, 0) has s = 9e-32 and is refused, though its
  // length is above GeomZero. A sum that overflows to infinity is refused by UsableLength.
  long double len = s < GeomZeroSquared ? 0.0L : std::sqrt(s);
  if (!UsableLength(len)) return false;
  long double inv = 1.0L / len;
  v.x *= inv;
  v.y *= inv;
  return true;
}

// (3, 4) with len 10 becomes (0.6, 0.8) and then (6, 8). A len of 0 gives the zero vector and
// still returns true.
bool SetLengthVec2(LdVec2& v, long double len) {
  if (!NormalizeVec2(v)) return false;
  v = len * v;
  return true;
}

void RotateVec2(LdVec2& v, long double a) {
  long double c = std::cos(a), s = std::sin(a);
  // Both components are computed from the old v before the assignment; storing x first would spoil
  // y. The angle is not checked here, unlike in the conversions.
  v = LdVec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

long double DistanceVec2(const LdVec2& a, const LdVec2& b) {
  long double dx = b.x - a.x, dy = b.y - a.y;
  long double s = dx * dx + dy * dy;
  return s < GeomZeroSquared ? 0.0L : std::sqrt(s);
}

long double L1DistanceVec2(const LdVec2& a, const LdVec2& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

LdVec2& MidpointVec2(LdVec2& out, const LdVec2& a, const LdVec2& b) {
  out = 0.5L * (a + b);
  return out;
}

bool PolarPointVec2(long double r, long double theta, LdVec2& out) {
  if (!AngleAccepted(theta)) {
    out = LdVec2Zero;
    return false;
  }
  out = LdVec2(r * std::cos(theta), r * std::sin(theta));
  return true;
}

bool PolarToCartesianVec2(LdVec2& v) {
  // Radius and angle are copied out first, since v is also the output. A refused angle therefore
  // overwrites v with zero, whereas the space conversions leave theirs alone.
  long double r = v.x, theta = v.y;
  return PolarPointVec2(r, theta, v);
}

bool ExtendBoundsVec2(LdVec2& lo, const LdVec2& p, LdVec2& hi) {
  bool changed = false;
  auto lower = [&changed](long double& bound, long double v) {
    if (bound > v) {
      bound = v;
      changed = true;
    }
  };
  auto raise = [&changed](long double& bound, long double v) {
    if (v > bound) {
      bound = v;
      changed = true;
    }
  };
  // Both bounds of an axis are tested independently, so a box that starts inverted (lo above hi)
  // takes both from its first point. A coordinate that is not a number fails both tests and moves
  // nothing.
  lower(lo.x, p.x);
  raise(hi.x, p.x);
  lower(lo.y, p.y);
  raise(hi.y, p.y);
  return changed;
}

bool PointInRangeVec2(const LdVec2& p, long double xmin, long double xmax, long double ymin, long double ymax) {
  return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax;
}

bool PointInLdBox(const LdVec2& p, const LdBox& box) {
  return PointInRangeVec2(p, box.xmin, box.xmax, box.ymin, box.ymax);
}

// ---- space -------------------------------------------------------------

bool NormalizeVec3(LdVec3& v) {
  long double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // There is no squared threshold here, so (3e-16, 0, 0) is normalised although its plane
  // counterpart is refused.
  if (!UsableLength(len)) return false;
  long double inv = 1.0L / len;
  v.x *= inv;
  v.y *= inv;
  v.z *= inv;
  return true;
}

bool SetLengthVec3(LdVec3& v, long double len) {
  if (!NormalizeVec3(v)) return false;
  v = len * v;
  return true;
}

void DivideBySmallestVec3(LdVec3& v) {
  long double smallest = 0.0L;
  bool found = false;
  for (long double c : {v.x, v.y, v.z}) {
    long double m = std::fabs(c);
    // Components at or below GeomZero are skipped, so they cannot become the divisor: (0, -2, 4)
    // is divided by 2 and gives (0, -1, 2). The strict comparison keeps the first of equal
    // magnitudes.
    if (m > GeomZero && (!found || m < smallest)) {
      smallest = m;
      found = true;
    }
  }
  if (found) v = (1.0L / smallest) * v;
}

LdVec3& CrossVec3(LdVec3& out, const LdVec3& a, const LdVec3& b) {
  out = LdVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  return out;
}

long double TripleProductVec3(const LdVec3& a, const LdVec3& b, const LdVec3& c) {
  return a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) + a.z * (b.x * c.y - b.y * c.x);
}

long double DistanceVec3(const LdVec3& a, const LdVec3& b) {
  LdVec3 d = b - a;
  return std::sqrt(DotVec3(d, d));
}

long double L1DistanceVec3(const LdVec3& a, const LdVec3& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

LdVec3& MidpointVec3(LdVec3& out, const LdVec3& a, const LdVec3& b) {
  out = 0.5L * (a + b);
  return out;
}

void MaxVec3(const LdVec3& a, const LdVec3& b, LdVec3& out) {
  // The result is gathered in a copy, so out may be a or b; writing a into out directly would
  // destroy b when they are the same object.
  LdVec3 m = a;
  if (b.x > m.x) m.x = b.x;
  if (b.y > m.y) m.y = b.y;
  if (b.z > m.z) m.z = b.z;
  out = m;
}

void MinVec3(const LdVec3& a, const LdVec3& b, LdVec3& out) {
  LdVec3 m = a;
  if (b.x < m.x) m.x = b.x;
  if (b.y < m.y) m.y = b.y;
  if (b.z < m.z) m.z = b.z;
  out = m;
}

// Unlike the plane version this does not report whether a bound moved.
void ExtendBoundsVec3(LdVec3& lo, const LdVec3& p, LdVec3& hi) {
  if (lo.x > p.x) lo.x = p.x;
  if (p.x > hi.x) hi.x = p.x;
  if (lo.y > p.y) lo.y = p.y;
  if (p.y > hi.y) hi.y = p.y;
  if (lo.z > p.z) lo.z = p.z;
  if (p.z > hi.z) hi.z = p.z;
}

bool SphericalToCartesianVec3(LdVec3& v) {
  long double r = v.x, theta = v.y, phi = v.z;
  // Both angles are checked before v is written, which keeps it whole on refusal.
  if (!AngleAccepted(theta) || !AngleAccepted(phi)) return false;
  // rho is the distance from the z axis: r = 2 and phi = pi/2 give rho = 2 and a z of about 0.
  long double rho = r * std::sin(phi);
  v = LdVec3(rho * std::cos(theta), rho * std::sin(theta), r * std::cos(phi));
  return true;
}

bool CylindricalToCartesianVec3(LdVec3& v) {
  long double r = v.x, theta = v.y;
  if (!AngleAccepted(theta)) return false;
  v = LdVec3(r * std::cos(theta), r * std::sin(theta), v.z);
  return true;
}
