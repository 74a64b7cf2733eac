// The roulette: the path of a point carried by a circle of radius R that
// rolls without sliding along a base curve (x(t), y(t)), on its left or
// right side, the point at distance a from the circle's centre.
#pragma once

#include "shell/ldvec.h"

class TPlotWin;

// The code of a base curve without a tangent ("encontrado vetor nulo").
inline constexpr int kNullVectorError = 114;

// At the current T: the base point B (always written) and the carried
// point Q. s is the arc length rolled so far: a negative s starts a pass at
// 0, else it grows by |B - previous|. 114, s and Q unchanged, when a tree
// fails or the tangent is shorter than 1e-16.
int RoulettePoint(TPlotWin& win, int index, long double& s, LdVec2 previous, LdVec2& B, LdVec2& Q, bool backwards);
