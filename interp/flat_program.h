// Flat programs: the value of a compiled tree for the loops that sample a
// formula many times and read only its root's value.
//
// The walk stores every node's 80-bit value on every evaluation, and an
// extended store followed by its load is most of what a node costs. A flat
// program does the real path's nodes in postfix order over one value held
// in the x87 register: a node's value goes on to its parent without being
// stored, and only an operand waiting for its sibling is kept in a slot.
// It computes exactly what EvaluateTreeReal puts in the root: the same
// operations in the same order, the same guards and library calls, the same
// failures, branch indices of quotients and BranchChanged. Nodes off the
// real path are left to the walk for their subtree; the imaginary parts
// such subtrees (or constants) bring are carried through sums as the path
// carries them. Inner nodes keep whatever the last walk stored: callers that
// read them keep the walk.
//
// Validity: a program is tied to its tree, its interpreter and the tree
// change count it was made at (see NoteTreeChange); the interpreter's
// programs are remade once any tree changed or a node was freed, so a stale
// one never runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "interp/expr_node.h"
#include "interp/interpreter.h"

struct FlatContext;

class FlatProgram {
 public:
  // One node of the path (its leaf operands read in place) or a walked
  // subtree. A step's function evaluates its inner operands' steps and
  // returns its value in the register.
  struct Step;
  using StepFunction = long double (*)(const Step*, FlatContext&);
  struct Step {
    StepFunction run = nullptr;
    const Step* a = nullptr;        // the first operand's step, if inner
    const Step* b = nullptr;        // the second operand's (a function's argument's)
    const long double* srcA = nullptr;  // a leaf operand's value: its constant or its variable's real part
    const long double* srcB = nullptr;
    ExprNode* node = nullptr;  // the node (a quotient's branch index, a walked subtree)
    int32_t k = 0;             // a constant integer exponent
    int32_t ia = -1, ib = -1;  // the operand steps while building
    int16_t letterA = -1, letterB = -1;  // a leaf operand's variable, or -1 for a constant
    long double cA = 0.0L, cB = 0.0L;     // a leaf operand's constant
    double dA = 0.0, dB = 0.0;            // the same as a double, where that is exact
    // Where an operand's imaginary part is once it is evaluated, if it may
    // be other than +0: a walked subtree's or a constant's node, or a sum
    // of those, which stores its own there as the walk does.
    const long double* imA = nullptr;
    const long double* imB = nullptr;
  };

  // Made from tree for in's variable table; the storage is reused.
  void Build(Interpreter& in, ExprNode* tree);
  bool IsMadeFrom(const Interpreter& in, const ExprNode* tree) const { return tree == tree_ && &in == owner_; }
  // Made from tree, and no tree changed since.
  bool IsCurrentFor(const Interpreter& in, const ExprNode* tree) const {
    return IsMadeFrom(in, tree) && madeAt_ == TreeChangeCount();
  }
  // EvaluateTreeReal(in, tree, re) for the tree it was made from.
  bool Run(Interpreter& in, long double* re) {
    bool ok;
    *re = Value(in, &ok);
    return ok;
  }
  // The same with the value handed back in the register: a caller that
  // keeps it there stores it nowhere.
  long double Value(Interpreter& in, bool* ok);
  // False: Run walks the whole tree.
  bool Covers() const { return !steps_.empty(); }
  // The nodes walked for the program (0 when it covers the whole tree).
  int WalkedSubtrees() const;
  // Running: a walked subtree may evaluate other trees by value (integrals,
  // root searches), and a running program must not be remade under them.
  bool IsRunning() const { return running_ > 0; }

 private:
  struct Operand {
    const ExprNode* leaf = nullptr;  // a constant or letter read in place
    int step = -1;                   // else the step that evaluates it
    const long double* im = nullptr;  // see Step::imA; null: +0
  };
  Operand EmitOperand(ExprNode* c);
  int EmitInner(ExprNode* c, const long double** im);
  int EmitNode(ExprNode* n, const long double** im);
  int EmitPair(ExprNode* n, const long double** im);
  int Add(StepFunction run, ExprNode* node, const Operand& a, const Operand& b, int32_t k = 0);

  std::vector<Step> steps_;  // operands before their node; the root last
  std::vector<const long double*> letters_;  // the imaginary parts of the variables its leaves read
  const Step* root_ = nullptr;                 // null: Run walks the whole tree
  const long double* rootIm_ = nullptr;
  const Interpreter* owner_ = nullptr;
  ExprNode* tree_ = nullptr;
  uint64_t madeAt_ = 0;
  int running_ = 0;
};

// The interpreter's programs, one per tree recently evaluated by value.
class FlatProgramCache {
 public:
  // The current program of tree, made or remade as needed; null when every
  // entry is running.
  FlatProgram* For(Interpreter& in, ExprNode* tree);
  // The program used last, when it is tree's and current.
  FlatProgram* Last(const Interpreter& in, const ExprNode* tree) {
    return programs_[last_].IsCurrentFor(in, tree) ? &programs_[last_] : nullptr;
  }

 private:
  static constexpr int kEntries = 8;  // a parametric curve's four trees, twice
  FlatProgram programs_[kEntries];
  int last_ = 0;
  int next_ = 0;
};

namespace flatprograms {
inline bool used = true;  // see SetFlatProgramsUsed
}  // namespace flatprograms

bool EvaluateValueThroughCache(Interpreter& in, ExprNode* tree, long double* re);

// EvaluateTreeReal through the interpreter's program for the tree: the
// root's value, success and branch state bit for bit as the walk gives
// them, the inner nodes left as they were. The program used last is taken
// without a call.
inline bool EvaluateValue(Interpreter& in, ExprNode* tree, long double* re) {
  if (in.Programs && flatprograms::used)
    if (FlatProgram* p = in.Programs->Last(in, tree)) return p->Run(in, re);
  return EvaluateValueThroughCache(in, tree, re);
}

// Benchmarks compare whole loops with and without programs: off, EvaluateValue
// is EvaluateTreeReal.
void SetFlatProgramsUsed(bool used);
