// Plane geometry on extended-precision points: angles, projections,
// intersections of lines and circles, circumcentres, centroids and polygon
// measures. Free functions without state; degenerate input comes back as a
// boolean or a result code.
//
// A line is given by two points a and b; its parameter t places the point
// a + t (b - a), so the segment ab is 0 <= t <= 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/ldvec.h"

// Direction angle of v in (-pi, pi]; the zero vector gives pi/2.
long double AngleOfVec2(const LdVec2& v);
// Angle at vertex from p to q in [-pi, pi], positive counter-clockwise; 0 when
// either arm is (nearly) empty.
long double SignedAngleVec2(const LdVec2& p, const LdVec2& vertex, const LdVec2& q);
// p = centre + factor * (p - centre), multiplied as complex numbers: a turn by
// the angle of factor and a scaling by its length.
void RotateAboutPointVec2(const LdVec2& centre, const LdVec2& factor, LdVec2& p);

// Foot of the perpendicular from p on line ab and its parameter t. False, with
// neither output written, when |b - a|^2 < 1e-16.
bool ProjectOnLineVec2(const LdVec2& p, const LdVec2& a, const LdVec2& b, LdVec2& foot, long double& t);
bool FootOnLineVec2(const LdVec2& p, const LdVec2& a, const LdVec2& b, LdVec2& foot);
// The projection plus |p - foot| and the unsigned |a - foot|. Nothing is
// written when the line is degenerate.
bool FootAndDistancesVec2(const LdVec2& p, const LdVec2& a, const LdVec2& b, LdVec2& foot, long double& distToLine,
                          long double& distAlong, long double& t);

// Codes of LineCircleIntersectVec2, by where the meeting points lie on the
// line's parameter. When the line crosses, out[0] has the larger parameter.
enum LineCircleCode : int16_t {
  LineCircleMisses = 30,           // also for a degenerate line
  LineCircleTouchesBeforeA = 1,    // out[0] = out[1] = the touching point
  LineCircleTouchesOnSegment = 2,
  LineCircleTouchesBeyondB = 33,
  LineCircleBothBeforeA = 3,
  LineCircleBothBeyondB = 67,
  LineCircleCoversSegment = 35,    // out[1] before a, out[0] beyond b
  LineCircleOneBeyondB = 4,        // out[1] on the segment, out[0] beyond b
  LineCircleOneBeforeA = 5,        // out[0] on the segment, out[1] before a
  LineCircleBothOnSegment = 6,
};
// Where line ab meets the circle about centre; out is (0, 0) twice unless the
// code says otherwise. A centre within 1e-16 of the circle counts as touching.
int16_t LineCircleIntersectVec2(const LdVec2& a, const LdVec2& b, const LdVec2& centre, long double radius,
                                LdVec2 (&out)[2]);

// Codes of CircleCircleIntersectVec2: 1 touching (both outputs the touching
// point), 2 apart, 3 to 6 crossing (out[0] and out[1] the two points). Exact
// outer tangency, and exact inner tangency with the second circle inside the
// first, count as apart.
enum CircleCircleCode : int16_t {
  CirclesTouch = 1,
  CirclesApart = 2,
};
// The circle about c1 through q1 against the circle about c2 through q2. The
// outputs are not written when the code is 2 because the centres coincide or a
// circle lies wholly inside or outside the other by the first tests.
int16_t CircleCircleIntersectVec2(const LdVec2& c1, const LdVec2& q1, const LdVec2& c2, const LdVec2& q2,
                                  LdVec2 (&out)[2]);

// Centre of the circle through a, b and c. Collinear points: out =
// (Exp42, Exp42) and false.
bool CircumcentreVec2(const LdVec2& a, const LdVec2& b, const LdVec2& c, LdVec2& out);
// Whether p lies in triangle abc, either orientation. A point on the line
// through a and b or through b and c counts as inside, one on the line through
// c and a as outside; a degenerate triangle contains nothing.
bool PointInTriangleVec2(const LdVec2& a, const LdVec2& b, const LdVec2& c, const LdVec2& p);

// Arithmetic mean of points[0..n-1]; (0, 0) when n < 1.
void CentroidVec2(LdVec2& out, const LdVec2* points, int n);
// Area centroid of the polygon points[0..n-1]. The array is changed in place:
// it holds the offsets from the first vertex afterwards. A polygon of no area
// (fewer than three vertices included) gives its first vertex; n < 1 gives (0, 0).
void PolygonCentroidVec2(LdVec2& out, LdVec2* points, int n);
// out = (area, perimeter) of the closed polygon points[0..last], for either
// orientation. The polygon is closed in the buffer: points[last + 1] becomes
// points[0], so capacity (the buffer's length in elements) must be at least
// last + 2. When it is not, or last < -1, nothing is read or written, out is
// (0, 0) and the result is false. last = -1 is the empty polygon: (0, 0).
bool PolygonAreaPerimeterVec2(LdVec2* points, size_t capacity, int16_t last, LdVec2& out);
