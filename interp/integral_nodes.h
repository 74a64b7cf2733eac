// The two node codes whose rules the evaluator hands over whole: tagged
// constants (a subexpression at a point, or an integral up to a point, which
// keeps derived coefficients live while their base point moves) and the
// integral node with its cache of the last limits.
#pragma once

#include "interp/expr_node.h"

class Interpreter;

// param of a number node: tag + 100 x (coefficient index).
inline constexpr int kTagAtPoint = 'L';         // second child at the first child's value
inline constexpr int kTagScaledAtPoint = 'A';   // the same times the third child's value
inline constexpr int kTagIntegralTo = 'B';      // integral in X from the fourth child to the first

inline bool IsTaggedConstant(const ExprNode& n) {
  const int tag = n.param % 100;
  return tag == kTagAtPoint || tag == kTagScaledAtPoint || tag == kTagIntegralTo;
}

// A plain constant succeeds with its stored value; a tagged one recomputes
// its real part. The variable it borrows is put back on every path.
bool EvaluateConstantNode(Interpreter& in, ExprNode* node);

// Called after the node's first and second children were evaluated (the
// limit pair's children hold a and b). When only one limit moved since the
// cached pair, only the difference is integrated and added. A failure clears
// the cache and sets its limits to random values in (0, 1).
bool EvaluateIntegralNode(Interpreter& in, ExprNode* node);
