// Symbolic differentiation.
#pragma once

class Interpreter;
struct ExprNode;

// The n-th derivative of tree by in.DifferentiationLetter, built into node
// (an allocated node whose old contents are overwritten, not freed). The
// source is only read.
bool NthDerivative(Interpreter& in, int n, const ExprNode* tree, ExprNode* node);
