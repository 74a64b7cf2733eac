// What the evaluator's real path and the flat programs made for it share:
// which nodes the path takes, how their operands are read, and the tests on
// an extended value's bytes that let the path skip a guard.
#pragma once

#include <cstdint>
#include <cstring>

#include "interp/complex.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/value_predicates.h"

namespace realrules {

using namespace NodeCode;

// A real denominator this close to 0 makes a sign change a pole crossing.
inline constexpr long double kPoleNeighbourhood = 0.001L;

// A node's branch index moved: a jump, while jumps are watched.
inline void NoteBranch(Interpreter& in, int32_t before, int32_t after) {
  if (before != after && in.BranchTracking != 0) in.BranchChanged = 1;
}

// An extended value's 10 bytes: the 64-bit significand and the sign and
// exponent word.
inline uint64_t SignificandOf(const long double& v) {
  uint64_t m;
  std::memcpy(&m, &v, sizeof m);
  return m;
}

inline uint16_t SignExponentOf(const long double& v) {
  uint16_t w;
  std::memcpy(&w, reinterpret_cast<const char*>(&v) + 8, sizeof w);
  return w;
}

inline bool IsPositiveZero(const long double& v) { return SignificandOf(v) == 0 && SignExponentOf(v) == 0; }

// v == 0 (either sign), from its bytes.
inline bool IsZero(const long double& v) { return SignificandOf(v) == 0 && (SignExponentOf(v) & 0x7FFF) == 0; }

// z is exactly the real integer *k, 0 <= k <= 64, with an imaginary part of
// +-0; IsRealInteger then holds with the same k.
inline bool IsSmallWholeNumber(const Complex& z, int32_t* k) {
  if (SignificandOf(z.im) != 0 || (SignExponentOf(z.im) & 0x7FFF) != 0) return false;
  const uint64_t m = SignificandOf(z.re);
  const uint16_t w = SignExponentOf(z.re);
  if ((w & 0x7FFF) == 0) {
    if (m != 0) return false;
    *k = 0;
    return true;
  }
  const int e = static_cast<int>(w) - 16383;  // a set sign makes e far out of range
  if (e < 0 || e > 6 || !(m >> 63)) return false;
  if (m << (e + 1) != 0) return false;  // a fraction
  *k = static_cast<int32_t>(m >> (63 - e));
  return *k <= 64;
}

// IsRealInteger(z) is certainly false: re lies at least 2^-20 (far more
// than the 1e-9 it allows) from every integer, or beyond 2^31 (NaN too).
inline bool IsClearlyNotInteger(const Complex& z) {
  const uint64_t m = SignificandOf(z.re);
  const int e = static_cast<int>(SignExponentOf(z.re) & 0x7FFF) - 16383;
  if (e >= 31) return true;
  if (e < -20 || !(m >> 63)) return false;  // near 0, or not a normal value
  if (e <= -2) return true;                 // within [2^-20, 1/2)
  const uint64_t fraction = e == -1 ? m : m << (e + 1);  // of 2^64
  constexpr uint64_t kMargin = uint64_t{1} << 44;       // 2^-20 of a unit
  return fraction >= kMargin && ~fraction >= kMargin;
}

// How an operand is read: a constant from its node, a letter leaf from the
// variable table (which its copy equals), anything else by evaluating it.
// A node tells its operands' kinds once and reads by them from then on.
enum class OperandKind { Constant, Letter, Inner };

inline OperandKind KindOf(const ExprNode* c) {
  if (static_cast<unsigned>(c->code - LetterAt) <= static_cast<unsigned>(LetterZ - LetterAt))
    return !c->child[0] && !c->child[1] && !c->child[2] ? OperandKind::Letter : OperandKind::Inner;
  return c->code == Number && c->param == 0 ? OperandKind::Constant : OperandKind::Inner;
}

// k for an integer exponent e: the small whole numbers from the bytes, the
// rest as IsRealInteger tells.
inline bool IntegerExponent(const Complex& e, int32_t* k) { return IsSmallWholeNumber(e, k) || IsRealInteger(e, k); }

// The shapes the path takes (the rest go to the general rules): + - * / with
// two operands, the functions with their argument second, POWER(k, x)
// (not of a MOD) and x^y; never with a third child.
inline bool IsOnRealPath(const ExprNode* n) {
  const ExprNode* first = n->child[0];
  const ExprNode* second = n->child[1];
  if (n->child[2] || !second) return false;
  switch (n->code) {
    case Plus:
    case Minus:
    case Times:
    case Divide:
    case Power: return first != nullptr;
    case Square:
    case Sin:
    case Cos:
    case Exp:
    case Ln:
    case Sqrt: return first == nullptr;
    case Pow: return first != nullptr && second->code != Mod;
    default: return false;
  }
}

}  // namespace realrules
