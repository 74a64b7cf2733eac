#include "shell/constants.h"

#include <cmath>

long double TwoOverSqrtPi;
long double SqrtTwoPi;
long double InvSqrtTwoPi;
long double Sqrt3;
long double HalfSqrt3;
long double GoldenRatio;
long double Ln10;
long double InvLn10;
long double ExpPlus5000;
long double ExpMinus5000;
long double Exp42;
LdVec2 ComplexOne;
LdVec2 LdVec2Zero;
LdVec3 LdVec3Zero;
long double DegreesPerRadian;
long double InvE;
long double EulerE;

void InitGlobalConstants() {
  const long double pi = PiD;
  TwoOverSqrtPi = 2.0L / std::sqrt(pi);
  SqrtTwoPi = std::sqrt(2.0L * pi);
  InvSqrtTwoPi = 1.0L / SqrtTwoPi;
  Sqrt3 = std::sqrt(3.0L);
  HalfSqrt3 = Sqrt3 * 0.5L;
  GoldenRatio = (std::sqrt(5.0L) + 1.0L) * 0.5L;
  Ln10 = std::log(10.0L);
  InvLn10 = 1.0L / Ln10;
  ExpPlus5000 = std::exp(5000.0L);
  ExpMinus5000 = std::exp(-5000.0L);
  Exp42 = static_cast<long double>(std::exp(42.0));
  ComplexOne = LdVec2{1.0L, 0.0L};
  LdVec2Zero = LdVec2{};
  LdVec3Zero = LdVec3{};
  DegreesPerRadian = 180.0L * InvPiD;
  InvE = std::exp(-1.0L);
  EulerE = std::exp(1.0L);
}

namespace {
// Readers in other translation units may run during static initialisation
// too, so the table is filled as early as this unit's initialisers run.
const bool constantsReady = (InitGlobalConstants(), true);
}  // namespace
