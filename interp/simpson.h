// The interpreter's quadrature: the composite Simpson rule over one
// variable with a number of panels proportional to the interval's length.
#pragma once

#include <cstdint>

class Interpreter;
struct ExprNode;

// Integrates the real part of the tree in VariableTable entry `variable`
// (0..26) from a to b (b may be below a) with round(|b - a| x density)
// panels, at least 1 and at most 32767. The variable keeps the last abscissa
// evaluated. After each panel the host's keyboard is polled (unless polling
// is suppressed); the key S stops. On a failed evaluation or a stop, *out
// holds the panels completed so far and the result is false.
bool SimpsonIntegral(Interpreter& in, ExprNode* tree, int variable, long double a, long double b, int32_t density,
                     long double* out);
