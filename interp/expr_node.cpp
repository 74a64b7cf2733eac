/*
 * Builds, copies, rewrites and releases expression nodes, each owning up to four subtrees.
 * Constructors of fresh nodes leave the global change count alone, while in-place edits, copies
 * and node deletions advance it, so a program remembered against an older count is seen as stale.
 * Copying and freeing recurse through the child links, and a builder that fails partway frees what
 * it already holds before rethrowing.
 */
#include "interp/expr_node.h"

#include <new>

namespace {
long long g_nodesBeforeFailure = -1;  // a test's injected allocation failure
}  // namespace

void* ExprNode::operator new(std::size_t size) {
  // The count drops only while it is non-negative: from 2, two allocations pass, the third throws
  // and leaves -1, which switches the injection off.
  if (g_nodesBeforeFailure >= 0 && g_nodesBeforeFailure-- == 0) throw std::bad_alloc();
  return ::operator new(size);
}

// A freed node's address may come back in another tree.
void ExprNode::operator delete(void* p) noexcept {
  NoteTreeChange();
  ::operator delete(p);
}

namespace testhooks {
void FailNodeAllocationAfter(long long n) { g_nodesBeforeFailure = n; }
}  // namespace testhooks

namespace {
// The fields of a node; a fresh node is no change to any tree.
void InitFields(ExprNode* node, uint16_t code, Complex z) {
  node->code = code;
  node->value = z;
  node->param = 0;
  node->aux = 0;
  node->origin = 0;
  for (ExprNode*& c : node->child) c = nullptr;
}
}  // namespace

void NodeInitComplex(ExprNode* node, uint16_t code, Complex z) {
  NoteTreeChange();
  InitFields(node, code, z);
}

void NodeInit(ExprNode* node, uint16_t code, long double v) { NodeInitComplex(node, code, Complex(v, 0.0L)); }

void NodeInitParam(ExprNode* node, uint16_t code, int32_t p) {
  NodeInitComplex(node, code, Complex());
  node->param = p;
}

ExprNode* NewNumberNode(long double v) {
  ExprNode* n = new ExprNode;
  InitFields(n, NodeCode::Number, Complex(v, 0.0L));
  return n;
}

ExprNode* NewCodeNode(uint16_t code) {
  ExprNode* n = new ExprNode;
  InitFields(n, code, Complex(0.0L, 0.0L));
  return n;
}

ExprNode* NewNode(uint16_t code, ExprNode* first, ExprNode* second) {
  ExprNode* n;
  try {
    n = NewCodeNode(code);
  } catch (...) {  // the children were handed over
    // The caller must not free these subtrees after an exception, since they are already gone.
    FreeTree(first);
    FreeTree(second);
    throw;
  }
  n->child[0] = first;
  n->child[1] = second;
  return n;
}

void SetConstantNode(ExprNode* node, Complex z) {
  NoteTreeChange();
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
  // Children go first because their links live in the record deleted below; freeing a three-node
  // tree advances the change count by three.
  for (ExprNode* c : tree->child) FreeTree(c);
  delete tree;
}

long long CountNodes(const ExprNode* tree) {
  if (!tree) return 0;
  long long n = 1;
  for (const ExprNode* c : tree->child) n += CountNodes(c);
  return n;
}

void CopyTreeInto(ExprNode* dst, const ExprNode* src) {
  NoteTreeChange();
  dst->code = src->code;
  dst->value = src->value;
  dst->param = src->param;
  dst->aux = src->aux;
  dst->origin = src->origin;
  // A failed copy leaves dst with the children copied so far, nothing shared.
  for (ExprNode*& c : dst->child) c = nullptr;
  for (int i = 0; i < 4; ++i) dst->child[i] = CopyTree(src->child[i]);
}

ExprNode* CopyTree(const ExprNode* tree) {
  if (!tree) return nullptr;
  ExprNode* n = new ExprNode;
  try {
    CopyTreeInto(n, tree);
  } catch (...) {
    // The links are either null or finished copies here, so this never touches the source tree.
    FreeTree(n);
    throw;
  }
  return n;
}

void TakeOverNode(ExprNode* node, ExprNode* child) {
  NoteTreeChange();
  *node = *child;
  // Only the record goes: its subtrees now hang from node, and FreeTree would destroy them.
  delete child;
}
