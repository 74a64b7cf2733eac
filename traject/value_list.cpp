/*
 * Compiles the values of a semicolon-separated text one by one, each time wrapping the chain built
 * so far in a new addition node.
 */
#include "traject/value_list.h"

#include <cstring>
#include <string>

#include "interp/expr_node.h"
#include "interp/interpreter.h"

// The text "5;7;" gives ((0 + 5) + 7) + 0.
ExprNode* ParseValueList(Interpreter& interp, const char* text) {
  ExprNode* current = NewNode(NodeCode::Plus, NewNumberNode(0), nullptr);
  const char* start = text;
  for (const char* semi = std::strchr(start, ';'); semi; semi = std::strchr(start, ';')) {
    const std::string value(start, static_cast<size_t>(semi - start));
    ExprNode* tree = nullptr;
    if (interp.CompileExpression(value.c_str()) == 0) tree = interp.TakeCompiledTree();
    // The evaluator needs both children of an addition.
    current->child[1] = tree ? tree : NewNumberNode(0);
    // The filled node becomes the first child of the next one, which waits for its value.
    current = NewNode(NodeCode::Plus, current, nullptr);
    start = semi + 1;
  }
  current->child[1] = NewNumberNode(0);
  return current;
}
