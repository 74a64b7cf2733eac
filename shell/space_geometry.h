// Space geometry on extended-precision points: projections, normals and
// perpendicular frames, angles, rotation about an axis, planar polygon
// measures, circum- and inspheres, random directions. Free functions without
// state; degenerate input gives the fallbacks stated below, never a failure.
//
// A line is given by two points a and b; its parameter t places a + t (b - a).
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/ldvec.h"

// Foot of the perpendicular from p on line ab and its parameter. False when
// |b - a|^2 < 1e-16: foot = p and t is not written.
bool ProjectOnLineVec3(const LdVec3& p, const LdVec3& a, const LdVec3& b, LdVec3& foot, long double& t);
// v = along + across, along parallel to d and across perpendicular to it;
// along = 0 and across = v when |d|^2 < 1e-16.
void SplitAlongVec3(const LdVec3& v, const LdVec3& d, LdVec3& along, LdVec3& across);
// Normal (r - q) x (p - q) of the plane through p, q and r, normalised when
// unit is set. Collinear or coinciding points: false, and out is a unit vector
// perpendicular to p - q whatever unit says.
bool PlaneNormalVec3(const LdVec3& p, const LdVec3& q, const LdVec3& r, LdVec3& out, bool unit);
// Two vectors perpendicular to a and to each other: u in the xy plane (or the
// x axis when a is on the z axis), v = a x u; both of length |a| when sameLength.
void PerpendicularsVec3(const LdVec3& a, LdVec3& u, LdVec3& v, bool sameLength);
// Unsigned angle in [0, pi]; 0 when either vector is (nearly) zero. Cosines
// within 1e-13 of -1, 0 or 1 give pi, pi/2 or 0 exactly.
long double AngleBetweenVec3(const LdVec3& u, const LdVec3& v);
long double AngleAtVertexVec3(const LdVec3& p, const LdVec3& vertex, const LdVec3& q);
// p turned about the axis through the origin by the angle with cosine cosA and
// sine sinA, counter-clockwise seen from the tip of the axis. axis must have length 1.
void RotateAboutAxisVec3(LdVec3& out, const LdVec3& axis, long double cosA, long double sinA, const LdVec3& p);

// out = (area, perimeter) of the closed planar polygon points[0..last],
// whatever its orientation or distance from the origin. The polygon is closed
// in the buffer: points[last + 1] becomes points[0], so capacity (the buffer's
// length in elements) must be at least last + 2. When it is not, or last < -1,
// nothing is read or written, out is (0, 0) and the result is false.
bool PolygonAreaPerimeterVec3(LdVec3* points, size_t capacity, int32_t last, LdVec2& out);

// Centre of the circle through a, b and c. The determinant is kept at least
// 1e-16 in magnitude, so collinear points give a far point (a itself when all
// three coincide) instead of a failure.
void CircumcentreVec3(const LdVec3& a, const LdVec3& b, const LdVec3& c, LdVec3& out);
// Centre of the sphere through a, b, c and d, with the same clamping for
// coplanar points.
void CircumsphereVec3(const LdVec3& a, const LdVec3& b, const LdVec3& c, const LdVec3& d, LdVec3& out);
// Centre of the sphere inscribed in tetrahedron abcd and the points where it
// touches the faces opposite a, b, c and d; either orientation. When the total
// face area is below 1e-16 every output is b.
void InsphereVec3(const LdVec3& a, const LdVec3& b, const LdVec3& c, const LdVec3& d, LdVec3& centre,
                  LdVec3& touchA, LdVec3& touchB, LdVec3& touchC, LdVec3& touchD);

// A random unit vector at distance h from the axis and azimuth phi about it,
// on the side the axis points to, with h drawn from [h0, h1] and then phi from
// [phi0, phi1] (RandomBetween). A drawn h outside [-1, 1] is taken as the
// nearer end. A degenerate axis is used unnormalised (a zero axis gives zero).
void RandomOnSphereVec3(long double h0, long double h1, long double phi0, long double phi1, const LdVec3& axis,
                        LdVec3& out);
