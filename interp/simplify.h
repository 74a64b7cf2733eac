// Simplification and constant folding of trees, in place.
#pragma once

class Interpreter;
struct ExprNode;

// True when a test point was found and the rewrites ran; the variable table
// is the same before and after.
bool SimplifyTree(Interpreter& in, ExprNode* tree);
