// Symbolic differentiation: a new tree that is the derivative of a compiled
// tree by one letter. Nothing is evaluated; the result is evaluated later
// like any compiled formula.
//
// The source is only read: every part of it that reappears in the result is
// a deep copy, so source and result are freed separately. Differentiation
// never fails; a node without a rule differentiates to the constant 0.
#pragma once

class Interpreter;
struct ExprNode;

// Stores letter (a character code 'A'..'Z') in in.DifferentiationLetter and
// puts the new tree in *out; the result is simplified when
// in.SimplifyAfterCompile is set. The caller owns *out. The source must be a
// finished tree (not null, no codes that only the compiler knows). False
// when the tree holds a function without a derivative (ZETA) whose argument
// depends on the letter: *out is then a tree to free, not a derivative.
bool Differentiate(Interpreter& in, const ExprNode* tree, int letter, ExprNode** out);

// Nodes the steps of NthDerivative may build together (about 15 MB; one
// compilation shares it between its derivatives and user-function calls):
// each order multiplies the size four to nine times, and a tree past this
// takes more than a millisecond per point, too slow to plot. Fifth
// derivatives of the usual formulas fit, sixth ones of some (SIN(X)/X
// takes 135,000 nodes, EXP(-X^2) 347,000).
inline constexpr long long kDerivativeNodeBudget = 150000;

// The n-th derivative of tree by in.DifferentiationLetter (set by the
// caller), built into node: an allocated node whose old contents are
// overwritten, not freed. Each step differentiates the unsimplified result
// of the previous one; n <= 0 gives a copy. No simplification. Returns 0,
// CompileError::OutOfLimits when the steps would build more nodes than
// *budget (kDerivativeNodeBudget without one), or
// CompileError::CannotDifferentiate for a function without a derivative
// (ZETA) that depends on the letter; on failure node is the constant 0.
// The nodes built are taken off *budget.
int NthDerivative(Interpreter& in, int n, const ExprNode* tree, ExprNode* node, long long* budget = nullptr);

// One derivative of source into dest (overwritten, not freed).
bool DerivativeOf(Interpreter& in, const ExprNode* source, ExprNode* dest);
