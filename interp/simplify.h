// Simplification and constant folding of trees, in place. Folding computes
// nothing itself: the tree is evaluated once at a point where it is defined
// and each constant subtree takes the value stored in its root there.
#pragma once

class Interpreter;

// Work the trial evaluations of one simplification may do, in evaluated
// nodes and loop steps (each step of ITER, SUM, PROD or an integral counts
// the nodes of its body). Past it the tree is kept unsimplified: its value
// is the same, and compiling ITER(2147483647, SIN(X)) returns at once.
inline constexpr long long kSimplifyWorkBudget = 500000;
struct ExprNode;

// True when a test point (X, Y, Z drawn in (-5, 5), with imaginary parts in
// complex syntax) was found among 100 within kSimplifyWorkBudget and the
// rewrites ran; false leaves the tree as it was, apart from
// MakeImaginaryUnits (and the power and reciprocal rewrites when the
// evaluation after them ran out of work). The variable table and
// BranchChanged are the same before and after.
bool SimplifyTree(Interpreter& in, ExprNode* tree);

// Every I (code 73) becomes the constant 0 + 1i.
void MakeImaginaryUnits(ExprNode* tree);
// x ^ 0 and 1 ^ x become 1; x ^ k with an integer constant k becomes POW(k, x).
void RewritePowers(ExprNode* tree);
// a / SIN(u) becomes a * CSC(u), and so for each reciprocal pair.
void RewriteReciprocalFunctions(ExprNode* tree);
// Constant subtrees become numbers (from the values the last evaluation
// stored), neutral terms and factors go, x / c becomes (1 / c) * x.
void FoldConstants(Interpreter& in, ExprNode* tree);
