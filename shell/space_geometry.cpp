/*
 * Computes lines, planes, angles, polygon measures and the circles and spheres of triangles and
 * tetrahedra with plain vector algebra. The functions keep no state and hand results back through
 * reference parameters. Lengths and determinants are compared with GeomZero before a division, and
 * degenerate input takes a fallback branch or a clamped divisor. The insphere builds on the
 * polygon measure for its face areas, and the random direction builds on the perpendicular frame.
 */
#include "shell/space_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "shell/constants.h"
#include "shell/helpers.h"
#include "shell/vectors.h"

namespace {

// Keeps a determinant away from zero so that degenerate input divides safely.
long double ClampedDeterminant(long double det) {
  // The sign survives the clamping, so a nearly flat figure keeps its orientation; an exact zero
  // counts as positive.
  if (std::fabs(det) < GeomZero) return det < 0 ? -GeomZero : GeomZero;
  return det;
}

// The closing copy goes into the fourth element only, so the three corners survive the call and
// the caller can swap one of them for the next face.
long double TriangleArea(std::array<LdVec3, 4>& scratch) {
  LdVec2 measure;
  PolygonAreaPerimeterVec3(scratch.data(), scratch.size(), 2, measure);
  return measure.x;
}

}  // namespace

bool ProjectOnLineVec3(const LdVec3& p, const LdVec3& a, const LdVec3& b, LdVec3& foot, long double& t) {
  LdVec3 d = b - a;
  long double dd = DotVec3(d, d);
  // dd is a squared length, so the limit applies to the square of the distance between a and b.
  if (dd < GeomZero) {
    foot = p;
    return false;
  }
  long double s = DotVec3(p - a, d) / dd;
  t = s;
  foot = a + s * d;
  return true;
}

void SplitAlongVec3(const LdVec3& v, const LdVec3& d, LdVec3& along, LdVec3& across) {
  long double dd = DotVec3(d, d);
  if (dd < GeomZero) {
    // Copied first because along may be the same object as v, and clearing it would lose the
    // value.
    LdVec3 whole = v;
    along = LdVec3Zero;
    across = whole;
    return;
  }
  LdVec3 parallel = (DotVec3(v, d) / dd) * d;
  LdVec3 rest = v - parallel;
  along = parallel;
  across = rest;
}

bool PlaneNormalVec3(const LdVec3& p, const LdVec3& q, const LdVec3& r, LdVec3& out, bool unit) {
  LdVec3 u = p - q, w = r - q;
  LdVec3 n;
  CrossVec3(n, w, u);
  // Normalising a copy keeps n at its full length, twice the area of the triangle, for callers
  // that do not ask for a unit vector.
  LdVec3 unitNormal = n;
  if (NormalizeVec3(unitNormal)) {
    out = unit ? unitNormal : n;
    return true;
  }
  LdVec3 fallback(1, 0, 0);
  if (std::fabs(u.x) > GeomZero || std::fabs(u.y) > GeomZero) {
    // Swapping x and y with one sign changed makes the dot product with u zero: u = (3, 4, 5)
    // gives (-4, 3, 0), normalised to (-0.8, 0.6, 0).
    fallback = LdVec3(-u.y, u.x, 0);
    NormalizeVec3(fallback);
  }
  out = fallback;
  return false;
}

void PerpendicularsVec3(const LdVec3& a, LdVec3& u, LdVec3& v, bool sameLength) {
  LdVec3 first(1, 0, 0);
  if (std::fabs(a.x) > GeomZero || std::fabs(a.y) > GeomZero) first = LdVec3(-a.y, a.x, 0);
  LdVec3 second;
  CrossVec3(second, a, first);
  // Without this step the lengths differ: a = (3, 4, 0) gives first = (-4, 3, 0) of length 5 and
  // second = (0, 0, 25); here both become 5 long.
  if (sameLength) {
    long double len = std::sqrt(DotVec3(a, a));
    SetLengthVec3(first, len);
    SetLengthVec3(second, len);
  }
  u = first;
  v = second;
}

long double AngleBetweenVec3(const LdVec3& u, const LdVec3& v) {
  long double product = DotVec3(u, u) * DotVec3(v, v);
  if (product < GeomZero) return 0;
  long double c = DotVec3(u, v) / std::sqrt(product);
  // The ends are settled before the square root, since rounding can push c just past 1 in
  // magnitude and make 1 - c * c negative; the test for zero likewise comes before the division by
  // c.
  if (c < -1 + GeomAngleTolerance) return PiD;
  if (c + GeomAngleTolerance > 1) return 0;
  if (std::fabs(c) < GeomAngleTolerance) return HalfPiD;
  long double a = std::atan(std::sqrt(1 - c * c) / c);
  // The arctangent is negative for obtuse angles: c = -0.5 gives -pi/3, and adding pi makes it 2
  // pi/3.
  return a < 0 ? a + PiD : a;
}

long double AngleAtVertexVec3(const LdVec3& p, const LdVec3& vertex, const LdVec3& q) {
  return AngleBetweenVec3(p - vertex, q - vertex);
}

void RotateAboutAxisVec3(LdVec3& out, const LdVec3& axis, long double cosA, long double sinA, const LdVec3& p) {
  // Only the part across the axis turns. With axis (0, 0, 1), p = (1, 0, 2) and a quarter turn,
  // along = (0, 0, 2) stays and across = (1, 0, 0) becomes (0, 1, 0), giving (0, 1, 2).
  LdVec3 along = DotVec3(p, axis) * axis;
  LdVec3 across = p - along;
  LdVec3 turned;
  CrossVec3(turned, axis, across);
  out = along + cosA * across + sinA * turned;
}

bool PolygonAreaPerimeterVec3(LdVec3* points, size_t capacity, int32_t last, LdVec2& out) {
  out = LdVec2Zero;
  // The sign test must come first because the cast wraps: last = -1 still works out as a need for
  // one element, and gives zero measures and true.
  if (last < -1 || capacity < static_cast<size_t>(last) + 2) return false;
  points[last + 1] = points[0];
  long double perimeter = 0;
  for (int32_t i = 0; i <= last; ++i) perimeter += DistanceVec3(points[i], points[i + 1]);
  // The summed edge cross products are twice the vector area, whatever the origin.
  LdVec3 normal, edge;
  for (int32_t i = 0; i <= last; ++i) normal = normal + CrossVec3(edge, points[i], points[i + 1]);
  out = LdVec2(std::sqrt(DotVec3(normal, normal)) * 0.5L, perimeter);
  return true;
}

void CircumcentreVec3(const LdVec3& a, const LdVec3& b, const LdVec3& c, LdVec3& out) {
  LdVec3 u = b - a, v = c - a;
  long double U = DotVec3(u, u), V = DotVec3(v, v), W = DotVec3(u, v);
  // Solves X.u = U/2 and X.v = V/2 for X = s u + t v. For (0,0,0), (2,0,0), (0,2,0): U = V = 4, W
  // = 0, D = 32, s = t = 0.5, centre (1, 1, 0).
  long double D = ClampedDeterminant(2 * (U * V - W * W));
  long double s = (U - W) * V / D, t = (V - W) * U / D;
  out = a + s * u + t * v;
}

void CircumsphereVec3(const LdVec3& a, const LdVec3& b, const LdVec3& c, const LdVec3& d, LdVec3& out) {
  LdVec3 u = b - a, v = c - a, w = d - a;
  // Cramer's rule on u.X = |u|^2/2, v.X = |v|^2/2, w.X = |w|^2/2, with the
  // matrix held by its rows, whose columns are u, v and w.
  LdVec3 row1(u.x, v.x, w.x), row2(u.y, v.y, w.y), row3(u.z, v.z, w.z);
  LdVec3 rhs(DotVec3(u, u) * 0.5L, DotVec3(v, v) * 0.5L, DotVec3(w, w) * 0.5L);
  long double det = ClampedDeterminant(TripleProductVec3(row1, row2, row3));
  LdVec3 offset(TripleProductVec3(rhs, row2, row3) / det, TripleProductVec3(row1, rhs, row3) / det,
                TripleProductVec3(row1, row2, rhs) / det);
  out = a + offset;
}

void InsphereVec3(const LdVec3& a, const LdVec3& b, const LdVec3& c, const LdVec3& d, LdVec3& centre,
                  LdVec3& touchA, LdVec3& touchB, LdVec3& touchC, LdVec3& touchD) {
  // Face areas, each face named by the vertex opposite it; the fourth element
  // takes the closing copy.
  std::array<LdVec3, 4> face = {a, b, c, LdVec3Zero};
  long double areaD = TriangleArea(face);
  // Each replacement leaves the next face in the buffer: d b c, then d a c, then d a b.
  face[0] = d;
  long double areaA = TriangleArea(face);
  face[1] = a;
  long double areaB = TriangleArea(face);
  face[2] = b;
  long double areaC = TriangleArea(face);

  long double total = areaA + areaB + areaC + areaD;
  if (total < GeomZero) {
    LdVec3 fallback = b;
    centre = touchA = touchB = touchC = touchD = fallback;
    return;
  }
  LdVec3 u = b - a, v = c - a, w = d - a;
  long double volume6 = TripleProductVec3(u, v, w);
  // Each vertex weighted by the area of the face opposite it.
  LdVec3 su = (areaB / total) * u, sv = (areaC / total) * v, sw = (areaD / total) * w;
  // The weight of a is what the other three leave of 1, so it needs no term of its own.
  LdVec3 in = a + su + sv + sw;
  // The inradius carries the orientation's sign, which turns every face
  // normal below to point from the centre to its face.
  long double radius = (1.0L / total) * 0.5L * volume6;

  LdVec3 normalA, normalB, normalC, normalD;
  // Scaled edges serve as well as full ones here, since only the direction of the product counts
  // once SetLengthVec3 has run.
  CrossVec3(normalD, sv, su);
  CrossVec3(normalA, c - b, d - b);
  CrossVec3(normalB, sw, sv);
  CrossVec3(normalC, su, sw);
  for (LdVec3* n : {&normalA, &normalB, &normalC, &normalD}) SetLengthVec3(*n, radius);

  // The outputs are written only after the last use of the corners, so they may share storage with
  // them.
  centre = in;
  touchA = in + normalA;
  touchB = in + normalB;
  touchC = in + normalC;
  touchD = in + normalD;
}

void RandomOnSphereVec3(long double h0, long double h1, long double phi0, long double phi1, const LdVec3& axis,
                        LdVec3& out) {
  LdVec3 n = axis;
  NormalizeVec3(n);
  LdVec3 e1, e2;
  PerpendicularsVec3(n, e1, e2, true);
  long double h = RandomBetween(h0, h1);
  long double phi = RandomBetween(phi0, phi1);
  // Beyond +-1 the axial part would have no real value.
  h = std::clamp(h, -1.0L, 1.0L);
  // The squares of the two parts add up to 1: h = 0.6 leaves an axial part of 0.8.
  out = (h * std::cos(phi)) * e1 + (h * std::sin(phi)) * e2 + std::sqrt(1 - h * h) * n;
}
