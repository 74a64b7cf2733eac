// The fraction behind the pi labels of tick numbers.
#pragma once

#include <cstdint>

// On entry *denominator is the largest denominator allowed (at least 1 is
// used); on return *numerator / *denominator is the reduced fraction of the
// first denominator q whose multiple q * |value| lies within 0.5 / limit of
// a whole number, or of the limit itself when none does, the sign on the
// numerator. 0 gives 0/1; numerators clamp at +-2147483647 as RoundToInt.
void NearestFraction(long double value, int32_t* numerator, int32_t* denominator);
