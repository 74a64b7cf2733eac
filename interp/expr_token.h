// One element of the compiler's token array.
#pragma once

#include <cstdint>

#include "interp/complex.h"

struct ExprNode;

struct ExprToken {
  Complex value;  // number; letter index of JOIN; arity of UDFN
  int16_t code = 0;
  int16_t argumentCount = 0;  // commas met inside the following parentheses
  ExprNode* node = nullptr;   // made during reduction
};
