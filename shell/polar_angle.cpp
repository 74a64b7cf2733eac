/*
 * Builds a quadrant-correct angle from a one-argument arctangent: (-1, 1) gives -pi/4, then pi is
 * added: 3pi/4.
 */
#include "shell/polar_angle.h"

#include <cmath>

#include "shell/constants.h"

long double Atan2(long double x, long double y) {
  if (std::fabs(x) < 1e-16L) return y < 0.0L ? -HalfPiD : HalfPiD;
  long double a = std::atan(y / x);
  if (x < 0.0L) a += y < 0.0L ? -PiD : PiD;  // -0 counts as above the cut
  return a;
}

long double PolarAngle(LdVec2 p) { return Atan2(p.x, p.y); }
