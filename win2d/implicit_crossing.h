// One step of the walk along a traced implicit curve A that looks for a
// crossing with another implicit curve B.
#pragma once

#include "shell/ldvec.h"

class TPlotWin;
struct OrbitRecord;

namespace CrossingResult {
inline constexpr int Found = 0;        // r's start at the crossing, or the start lies on B
inline constexpr int OnBoundary = -1;  // no sign change, but an end lies on B
inline constexpr int Unevaluable = 1;  // F_B failed at a point of the step
inline constexpr int NoSignChange = 104;
inline constexpr int Stopped = 83;     // the user stopped a trace
}  // namespace CrossingResult

// Follows curve a (item index) from r's start for r's end value, the
// step's parameter length, and halves the step at most 101 times when F_B
// (tree 2 of item b) changes sign over it, moving r's start up to the
// crossing. *end is the step's end point; r's end value becomes the time
// of the last trace. X and Y keep their values.
int StepImplicitCrossing(TPlotWin& win, int a, OrbitRecord& r, int b, LdVec3* end);
