// The expression evaluator: the value of a compiled tree at the current
// contents of the interpreter's variable tables.
//
// Bottom-up and recursive: each node stores its value in itself and the
// caller reads the root's value. Values are complex in both modes (the
// imaginary parts stay 0 in real arithmetic). The result is only success or
// a domain failure; nothing is shown. Nodes of discontinuous functions keep
// the branch index of their last evaluation in param (conditionals: the
// chosen child in aux), and a change sets BranchChanged, which only callers
// (and SUM/PROD) clear. This is the inner loop of every plot: it allocates
// nothing, and a subtree is evaluated once, or once per iteration, summand
// or quadrature point.
#pragma once

class Interpreter;
struct ExprNode;

// True on success; a null tree succeeds and stores nothing.
bool EvaluateTree(Interpreter& in, ExprNode* tree);

// EvaluateTree, with the root's real part in *re as well. In real mode the
// common nodes hand it over in the register: reading it back from the node
// right after it is stored would wait for the store. A null tree fails.
bool EvaluateTreeReal(Interpreter& in, ExprNode* tree, long double* re);
