// Program-wide extended-precision constants, computed once at static
// initialisation from the double-precision pi the numeric code is tuned to.
#pragma once

#include "shell/ldvec.h"

inline constexpr long double PiD = 3.141592653589793;          // double pi, widened
inline constexpr long double TwoPiD = 6.283185307179586;       // double 2 pi, widened
inline constexpr long double HalfPiD = 1.5707963267948966;     // double pi/2, widened
inline constexpr long double InvPiD = 0.3183098861837907;      // double 1/pi, widened

extern long double TwoOverSqrtPi;
extern long double SqrtTwoPi;
extern long double InvSqrtTwoPi;
extern long double Sqrt3;
extern long double HalfSqrt3;
extern long double GoldenRatio;
extern long double Ln10;
extern long double InvLn10;
extern long double ExpPlus5000;
extern long double ExpMinus5000;
extern long double Exp42;  // the program's "unlimited"; e^42 in double precision
extern LdVec2 ComplexOne;
extern LdVec2 LdVec2Zero;
extern LdVec3 LdVec3Zero;
extern long double DegreesPerRadian;
extern long double InvE;
extern long double EulerE;

// Fills the table above; runs among the static initialisers, and again is harmless.
void InitGlobalConstants();
