// Elementary operations on extended-precision points and vectors of the
// plane (LdVec2) and of space (LdVec3). Nothing here allocates or keeps
// state; degenerate input is reported through the boolean results only.
#pragma once

#include "shell/ldvec.h"

// Tolerances of the geometry code: the double values of these literals,
// widened, because the numeric code was tuned with them.
inline constexpr long double GeomZero = 1e-16;             // a length or coordinate this small counts as zero
inline constexpr long double GeomZeroSquared = 1e-31;      // a squared length this small counts as zero
inline constexpr long double GeomAngleTolerance = 1e-13;   // cosines this close to +-1 or 0 are exact
// Beyond this an angle has lost every digit of its turn, so conversions refuse it.
inline constexpr long double GeomAngleLimit = 5e18;

// ---- plane -------------------------------------------------------------

// v scaled to length 1. A vector shorter than about 3.2e-16 (squared length
// below 1e-31), or one without a finite length, is degenerate: false, v unchanged.
bool NormalizeVec2(LdVec2& v);
// Normalises, then v = len * v; a negative len reverses v. False and v
// unchanged when the normalisation fails.
bool SetLengthVec2(LdVec2& v, long double len);
// Counter-clockwise turn about the origin by a radians.
void RotateVec2(LdVec2& v, long double a);

inline long double DotVec2(const LdVec2& a, const LdVec2& b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise of a.
inline long double CrossVec2(const LdVec2& a, const LdVec2& b) { return a.x * b.y - a.y * b.x; }
// |b - a|; 0 when the squared distance is below 1e-31.
long double DistanceVec2(const LdVec2& a, const LdVec2& b);
long double L1DistanceVec2(const LdVec2& a, const LdVec2& b);
LdVec2& MidpointVec2(LdVec2& out, const LdVec2& a, const LdVec2& b);

// out = (r cos theta, r sin theta). An angle beyond 5e18 in magnitude (or not
// a number) is refused: out = (0, 0) and false.
bool PolarPointVec2(long double r, long double theta, LdVec2& out);
// The polar pair (radius in x, angle in y) becomes its point; (0, 0) and false
// when the angle is refused.
bool PolarToCartesianVec2(LdVec2& v);

// Widens the box with corners lo and hi to contain p, axis by axis (lo first).
// True when a bound moved; a coordinate equal to a bound moves nothing.
bool ExtendBoundsVec2(LdVec2& lo, const LdVec2& p, LdVec2& hi);
// Inclusive bounds; a coordinate that is not a number is outside.
bool PointInLdBox(const LdVec2& p, const LdBox& box);
bool PointInRangeVec2(const LdVec2& p, long double xmin, long double xmax, long double ymin, long double ymax);

// ---- space -------------------------------------------------------------

// v scaled to length 1; false and v unchanged when its length is below 1e-16
// (no squared-length step here) or not finite.
bool NormalizeVec3(LdVec3& v);
bool SetLengthVec3(LdVec3& v, long double len);
// v divided by the magnitude of its smallest component above 1e-16 (the first
// of equal ones), which so becomes +-1; unchanged when no component is above 1e-16.
void DivideBySmallestVec3(LdVec3& v);

inline long double DotVec3(const LdVec3& a, const LdVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// out = a x b; out may be a or b.
LdVec3& CrossVec3(LdVec3& out, const LdVec3& a, const LdVec3& b);
// a . (b x c): the determinant with rows a, b, c, expanded along a.
long double TripleProductVec3(const LdVec3& a, const LdVec3& b, const LdVec3& c);
long double DistanceVec3(const LdVec3& a, const LdVec3& b);
long double L1DistanceVec3(const LdVec3& a, const LdVec3& b);
LdVec3& MidpointVec3(LdVec3& out, const LdVec3& a, const LdVec3& b);
// Componentwise maximum and minimum; on a tie the component of a stays.
void MaxVec3(const LdVec3& a, const LdVec3& b, LdVec3& out);
void MinVec3(const LdVec3& a, const LdVec3& b, LdVec3& out);
void ExtendBoundsVec3(LdVec3& lo, const LdVec3& p, LdVec3& hi);

// (r, theta, phi) -> (r sin phi cos theta, r sin phi sin theta, r cos phi):
// theta about the z axis from the x axis, phi from the z axis. False and v
// unchanged when an angle is refused (beyond 5e18 in magnitude or not a number).
bool SphericalToCartesianVec3(LdVec3& v);
// (r, theta, z) -> (r cos theta, r sin theta, z); refuses theta as above.
bool CylindricalToCartesianVec3(LdVec3& v);
