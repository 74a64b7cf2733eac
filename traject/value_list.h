// The initial values of an n-th order trajectory: a text of values each
// ended by ";", as a chain of addition nodes.
#pragma once

struct ExprNode;
class Interpreter;

// Following first children from the returned head visits the values from
// the last to the first; each node keeps its value in its second child,
// the head's is the number 0 and the innermost first child is the number
// 0. Text after the last ";" is ignored; a value that does not compile
// stands as 0.
ExprNode* ParseValueList(Interpreter& interp, const char* text);
