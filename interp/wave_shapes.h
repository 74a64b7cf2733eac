// Piecewise-linear profiles of t on [0, 1] with an order n: staircases of
// plateaus and ramps, and a trapezoid pulse. The item compiler builds nodes
// of these codes (they have no children); they read T and never fail.
#pragma once

#include <cstdint>

// n ramps and n - 1 plateaus from 0 to 1, starting with a ramp.
bool RampStaircase(long double t, int32_t n, long double* value);
// n plateaus and n - 1 ramps from s to s + 1 - 1/n, starting with a plateau.
bool PlateauStaircase(long double t, int32_t n, long double s, long double* value);
// n + 1 plateaus and n ramps from 0 to 1.
bool StepStaircase(long double t, int32_t n, long double* value);
// Like PlateauStaircase, with the first and the last plateau twice as wide.
bool WideEndStaircase(long double t, int32_t n, long double s, long double* value);
// 0 outside [0, 1]; rises over 1/(2n+1), stays at 1, falls over 1/(2n+1).
long double TrapezoidPulse(long double t, int32_t n);

// The profile of a wave node code (500..503, 510..513, 520) with order n;
// false for any other code. An order below 1 counts as 1.
bool WaveValue(uint16_t code, long double t, int32_t n, long double* value);
