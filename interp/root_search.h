// Roots of compiled formulas in one variable by bisection, for the zero and
// intersection tools and region shading.
#pragma once

#include <cstdint>

class Interpreter;
struct ExprNode;

namespace RootResult {
inline constexpr int Found = 0;
inline constexpr int EvaluationFailed = 1;
inline constexpr int NotARoot = 2;        // the bracket closed on a jump or a pole
inline constexpr int NoSignChange = 104;  // "sem mudança de sinal"
}  // namespace RootResult

// A root of the tree's real part in VariableTable entry var between a < b,
// bisecting until the bracket is narrower than RootTolerance (at most 101
// rounds). *root holds the root on Found, may hold the last midpoint after
// EvaluationFailed or NotARoot, and is not written after NoSignChange. The
// variable's real part is put back on every path (its imaginary part
// becomes 0). A root found at an end wins over a failure at the other.
int BisectRoot(Interpreter& in, ExprNode* tree, int16_t var, long double a, long double b, long double* root);

// Roots of f - g on [a, b], bisecting each of n equal subintervals down to
// the arithmetic's resolution (RootTolerance is set, not restored). *count
// is the capacity of roots on entry and the number stored on return; a root
// on a division point is found by both neighbours. True when one was found.
bool ScanForRoots(Interpreter& in, const ExprNode* f, const ExprNode* g, long double a, long double b,
                  long double roots[], int* count, int n, int16_t var);
