// Polar angle of a point, in (-pi, pi], with the double-precision pi the
// numeric code is tuned to. Shared by the graph view and the evaluator.
#pragma once

#include "shell/ldvec.h"

// Angle of (x, y). A point with |x| < 1e-16 counts as on the vertical axis:
// -pi/2 below it, +pi/2 otherwise (origin and y = -0 included).
long double Atan2(long double x, long double y);
// Atan2(p.x, p.y): the branch cut lies on the negative real axis with the
// value from above the cut.
long double PolarAngle(LdVec2 p);
