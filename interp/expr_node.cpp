#include "interp/expr_node.h"

void NodeInitComplex(ExprNode* node, uint16_t code, Complex z) {
  node->code = code;
  node->value = z;
  node->param = 0;
  node->aux = 0;
  node->origin = 0;
  for (ExprNode*& c : node->child) c = nullptr;
}

void NodeInit(ExprNode* node, uint16_t code, long double v) { NodeInitComplex(node, code, Complex(v, 0.0L)); }

void NodeInitParam(ExprNode* node, uint16_t code, int32_t p) {
  NodeInitComplex(node, code, Complex());
  node->param = p;
}

ExprNode* NewNumberNode(long double v) {
  ExprNode* n = new ExprNode;
  NodeInit(n, NodeCode::Number, v);
  return n;
}

ExprNode* NewCodeNode(uint16_t code) {
  ExprNode* n = new ExprNode;
  NodeInit(n, code, 0.0L);
  return n;
}

ExprNode* NewNode(uint16_t code, ExprNode* first, ExprNode* second) {
  ExprNode* n = NewCodeNode(code);
  n->child[0] = first;
  n->child[1] = second;
  return n;
}

void SetConstantNode(ExprNode* node, Complex z) {
  for (ExprNode*& c : node->child) {
    FreeTree(c);
    c = nullptr;
  }
  node->code = NodeCode::Number;
  node->value = z;
  node->param = 0;
}

void FreeTree(ExprNode* tree) {
  if (!tree) return;
  for (ExprNode* c : tree->child) FreeTree(c);
  delete tree;
}

void CopyTreeInto(ExprNode* dst, const ExprNode* src) {
  dst->code = src->code;
  dst->value = src->value;
  dst->param = src->param;
  dst->aux = src->aux;
  dst->origin = src->origin;
  for (int i = 0; i < 4; ++i) dst->child[i] = CopyTree(src->child[i]);
}

ExprNode* CopyTree(const ExprNode* tree) {
  if (!tree) return nullptr;
  ExprNode* n = new ExprNode;
  CopyTreeInto(n, tree);
  return n;
}

void TakeOverNode(ExprNode* node, ExprNode* child) {
  *node = *child;
  delete child;
}
