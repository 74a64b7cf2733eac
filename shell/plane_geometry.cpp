/*
 * Computes angles, projections, intersections, centres and areas from vector products, with
 * GeomZero as the usual threshold for degenerate input. ProjectOnLineVec2 underlies both foot
 * functions, the line and circle test measures from the foot of the centre, and two circles are
 * reduced to their common chord line against the first circle. No state is kept, but
 * PolygonCentroidVec2 and PolygonAreaPerimeterVec2 write into the caller's array.
 */
#include "shell/plane_geometry.h"

#include <cmath>

#include "shell/constants.h"
#include "shell/vectors.h"

namespace {
// Cosines beyond this count as a straight or a zero angle.
constexpr long double kCosineNearOne = 0.9999999999999;
}  // namespace

long double AngleOfVec2(const LdVec2& v) {
  if (std::fabs(v.x) < GeomZero) return v.y >= 0 ? HalfPiD : -HalfPiD;
  long double a = std::atan(v.y / v.x);
  // atan covers only the right half plane, so the left half is shifted by pi: (-1, 1) gives -pi/4
  // + pi = 3pi/4.
  if (v.x < 0) a = v.y >= 0 ? a + PiD : a - PiD;
  return a;
}

long double SignedAngleVec2(const LdVec2& p, const LdVec2& vertex, const LdVec2& q) {
  LdVec2 u = p - vertex, w = q - vertex;
  long double product = DotVec2(u, u) * DotVec2(w, w);
  if (product < GeomZero) return 0;
  long double c = DotVec2(u, w) / std::sqrt(product);
  // Rounding can push c slightly past 1 in size, which would make the square root below NaN; these
  // two exits prevent that. A straight angle is +pi whatever the turning direction.
  if (c < -kCosineNearOne) return PiD;
  if (c > kCosineNearOne) return 0;
  long double angle;
  if (std::fabs(c) <= GeomZero) {
    angle = HalfPiD;
  } else {
    angle = std::atan(std::sqrt(1 - c * c) / c);
    // An obtuse angle has c < 0 and a negative atan; adding pi brings it between pi/2 and pi. The
    // cross product then supplies the sign.
    if (angle < 0) angle += PiD;
  }
  return CrossVec2(u, w) < 0 ? -angle : angle;
}

void RotateAboutPointVec2(const LdVec2& centre, const LdVec2& factor, LdVec2& p) {
  LdVec2 d = p - centre;
  p = centre + LdVec2(factor.x * d.x - factor.y * d.y, factor.x * d.y + factor.y * d.x);
}

bool ProjectOnLineVec2(const LdVec2& p, const LdVec2& a, const LdVec2& b, LdVec2& foot, long double& t) {
  LdVec2 d = b - a;
  long double dd = DotVec2(d, d);
  if (dd < GeomZero) return false;
  long double s = DotVec2(p - a, d) / dd;
  t = s;
  foot = a + s * d;
  return true;
}

bool FootOnLineVec2(const LdVec2& p, const LdVec2& a, const LdVec2& b, LdVec2& foot) {
  long double t;
  return ProjectOnLineVec2(p, a, b, foot, t);
}

bool FootAndDistancesVec2(const LdVec2& p, const LdVec2& a, const LdVec2& b, LdVec2& foot, long double& distToLine,
                          long double& distAlong, long double& t) {
  // The foot stays in a local until both distances are measured, so foot may be the same variable
  // as p or a.
  LdVec2 f;
  long double s;
  if (!ProjectOnLineVec2(p, a, b, f, s)) return false;
  distToLine = DistanceVec2(p, f);
  distAlong = DistanceVec2(a, f);
  foot = f;
  t = s;
  return true;
}

int16_t LineCircleIntersectVec2(const LdVec2& a, const LdVec2& b, const LdVec2& centre, long double radius,
                                LdVec2 (&out)[2]) {
  // Everything is computed before out is written, so out may alias the inputs.
  LdVec2 d = b - a;
  long double lengthSquared = DotVec2(d, d);
  LdVec2 foot;
  long double delta, along, t;
  // The negated comparison also sends a NaN distance to the miss branch.
  if (!FootAndDistancesVec2(centre, a, b, foot, delta, along, t) || !(delta <= radius + GeomZero)) {
    out[0] = out[1] = LdVec2Zero;
    return LineCircleMisses;
  }
  if (radius < delta + GeomZero) {
    out[0] = out[1] = foot;
    if (t < 0) return LineCircleTouchesBeforeA;
    if (t > 1) return LineCircleTouchesBeyondB;
    return LineCircleTouchesOnSegment;
  }
  // Half the chord in units of the line's parameter. For a = (0, 0), b = (10, 0), centre (5, 3)
  // and radius 5, delta is 3 and h = sqrt(8 x 2 / 100) = 0.4, giving t1 = 0.9 and t0 = 0.1.
  long double h = std::sqrt((radius + delta) * (radius - delta) / lengthSquared);
  out[0] = foot + h * d;
  out[1] = foot - h * d;
  long double t1 = t + h, t0 = t - h;
  if (t1 <= 0) return LineCircleBothBeforeA;
  if (t0 >= 1) return LineCircleBothBeyondB;
  // Must precede the two one-sided tests, which would each match a chord covering the segment.
  if (t0 <= 0 && t1 >= 1) return LineCircleCoversSegment;
  if (t1 >= 1) return LineCircleOneBeyondB;
  if (t0 <= 0) return LineCircleOneBeforeA;
  return LineCircleBothOnSegment;
}

int16_t CircleCircleIntersectVec2(const LdVec2& c1, const LdVec2& q1, const LdVec2& c2, const LdVec2& q2,
                                  LdVec2 (&out)[2]) {
  long double r1 = DistanceVec2(c1, q1), r2 = DistanceVec2(c2, q2);
  LdVec2 d = c2 - c1;
  long double dd = DotVec2(d, d);
  long double D = dd < GeomZeroSquared ? 0.0L : std::sqrt(dd);
  // A first circle lying inside the second passes these tests; its chord line then misses it, and
  // the code is turned into CirclesApart below.
  if (D < GeomZero || r1 + GeomZero > D + r2 || D + GeomZero > r1 + r2) return CirclesApart;
  // The common chord lies on the perpendicular of the centre line through m.
  long double k = ((r1 * r1 + D * D) - r2 * r2) * 0.5L / (D * D);
  LdVec2 m = c1 + k * d;
  LdVec2 n(-d.y, d.x);
  // The chord line's points are placed evenly about m, so the foot has parameter 0.5 and a touch
  // reports LineCircleTouchesOnSegment.
  int16_t code = LineCircleIntersectVec2(m + n, m - n, c1, r1, out);
  // Remapped before the modulo, since 2 means apart here. The modulo turns 35 into 3, while a miss
  // stays 30 and becomes CirclesApart.
  if (code == LineCircleTouchesOnSegment) code = CirclesTouch;
  code %= 32;
  if (code > 6) code = CirclesApart;
  return code;
}

bool CircumcentreVec2(const LdVec2& a, const LdVec2& b, const LdVec2& c, LdVec2& out) {
  LdVec2 u = b - a, v = c - a;
  long double D = 2 * CrossVec2(u, v);
  long double U = DotVec2(u, u), V = DotVec2(v, v);
  if (!(std::fabs(D) >= GeomZero)) {
    out = LdVec2(Exp42, Exp42);
    return false;
  }
  // Solved relative to a: for (0, 0), (4, 0) and (0, 2), D = 16, U = 16 and V = 4 give (2, 1).
  out = a + LdVec2((U * v.y - V * u.y) / D, (V * u.x - U * v.x) / D);
  return true;
}

// Each second factor points from the third vertex towards the edge, so a negative product means p
// and that vertex share a side.
bool PointInTriangleVec2(const LdVec2& a, const LdVec2& b, const LdVec2& c, const LdVec2& p) {
  // p must lie on the same side of each edge as the third vertex.
  if (CrossVec2(b - a, p - a) * CrossVec2(b - a, a - c) > 0) return false;
  if (CrossVec2(c - b, p - b) * CrossVec2(c - b, b - a) > 0) return false;
  return CrossVec2(a - c, p - c) * CrossVec2(a - c, c - b) < 0;
}

void CentroidVec2(LdVec2& out, const LdVec2* points, int n) {
  if (n < 1) {
    out = LdVec2Zero;
    return;
  }
  LdVec2 sum;
  for (int i = 0; i < n; ++i) sum = sum + points[i];
  out = (1.0L / n) * sum;
}

void PolygonCentroidVec2(LdVec2& out, LdVec2* points, int n) {
  if (n < 1) {
    out = LdVec2Zero;
    return;
  }
  // Offsets from the first vertex keep the fan's cross products small.
  const LdVec2 p0 = points[0];
  // p0 is a copy because this loop turns points[0] into zero.
  for (int i = 0; i < n; ++i) points[i] = points[i] - p0;
  long double area2 = 0;
  LdVec2 sum;
  for (int i = 2; i < n; ++i) {
    long double c = CrossVec2(points[i - 1], points[i]);
    area2 += c;
    // Each fan triangle weighs in by its signed doubled area; the division by 3 waits for D. The
    // square (0, 0), (2, 0), (2, 2), (0, 2) sums to (24, 24) with D = 24, giving (1, 1).
    sum = sum + c * (points[i - 1] + points[i]);
  }
  long double D = 3 * area2;
  out = std::fabs(D) < GeomZero ? p0 : p0 + (1.0L / D) * sum;
}

bool PolygonAreaPerimeterVec2(LdVec2* points, size_t capacity, int16_t last, LdVec2& out) {
  out = LdVec2Zero;
  // last < -1 is tested first, so the cast never sees a negative number.
  if (last < -1 || capacity < static_cast<size_t>(last + 2)) return false;
  points[last + 1] = points[0];
  long double area2 = 0, perimeter = 0;
  for (int i = 0; i <= last; ++i) area2 += CrossVec2(points[i], points[i + 1]);
  for (int i = 0; i <= last; ++i) perimeter += DistanceVec2(points[i], points[i + 1]);
  out = LdVec2(std::fabs(area2) * 0.5L, perimeter);
  return true;
}
