#include "items/usage_table.h"

#include <vector>

#include "interp/expr_node.h"

void MarkTreeSymbols(const ExprNode* tree, uint8_t* table) {
  // A stack, since trees of long formulas are deep.
  std::vector<const ExprNode*> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    const ExprNode* node = pending.back();
    pending.pop_back();
    if (node->code < kUsageTableSize) table[node->code] = 1;
    if (node->code == NodeCode::Join && node->param >= 0 && node->param <= 26) {
      table[NodeCode::LetterAt + node->param] = 1;
    }
    for (const ExprNode* c : node->child) {
      if (c) pending.push_back(c);
    }
  }
}
