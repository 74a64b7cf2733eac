#include "interp/simplify.h"

#include <cmath>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/guarded_arith.h"
#include "interp/interpreter.h"
#include "shell/constants.h"
#include "shell/helpers.h"

using namespace NodeCode;

namespace {

constexpr int kTestPoints = 100;
constexpr long double kNearTolerance = 1e-16;

bool IsPlainNumber(const ExprNode* n) { return n && n->code == Number && n->param == 0; }
bool NearZero(const ExprNode* n) { return std::fabs(n->value.re) + std::fabs(n->value.im) < kNearTolerance; }
bool NearOne(const ExprNode* n) { return std::fabs(n->value.re - 1.0L) + std::fabs(n->value.im) < kNearTolerance; }

// The node takes over every field and child link of its child i; the other
// children are freed.
void TakeOverChild(ExprNode* node, int i) {
  ExprNode* keep = node->child[i];
  node->child[i] = nullptr;
  for (ExprNode*& c : node->child) {
    FreeTree(c);
    c = nullptr;
  }
  TakeOverNode(node, keep);
}

uint16_t ReciprocalPartner(uint16_t code) {
  switch (code) {
    case Tan: return Cot;
    case Cot: return Tan;
    case Cos: return Sec;
    case Sec: return Cos;
    case Sin: return Csc;
    case Csc: return Sin;
    case Sinh: return Csch;
    case Csch: return Sinh;
    case Cosh: return Sech;
    case Sech: return Cosh;
    case Tanh: return Coth;
    case Coth: return Tanh;
    default: return 0;
  }
}

long double CentredRandom() { return RandomBetween(0.0L, 1.0L) * 10.0L - 5.0L; }

}  // namespace

void MakeImaginaryUnits(ExprNode* tree) {
  const TreeChange change;
  if (!tree) return;
  MakeImaginaryUnits(tree->child[0]);
  MakeImaginaryUnits(tree->child[1]);
  if (tree->code == LetterI) SetConstantNode(tree, Complex(0.0L, 1.0L));
}

void RewritePowers(ExprNode* tree) {
  const TreeChange change;
  if (!tree) return;
  RewritePowers(tree->child[0]);
  RewritePowers(tree->child[1]);
  if (tree->code != Power) return;
  const ExprNode* base = tree->child[0];
  const ExprNode* exponent = tree->child[1];
  if ((IsPlainNumber(base) && NearOne(base)) || (IsPlainNumber(exponent) && NearZero(exponent))) {
    SetConstantNode(tree, Complex(1.0L));
    return;
  }
  if (IsPlainNumber(exponent) && std::fabs(exponent->value.im) <= kNearTolerance &&
      std::fabs(exponent->value.re) <= 2147483647.0L &&
      std::fabs(RoundToInt(exponent->value.re) - exponent->value.re) < kNearTolerance) {
    // POW takes the exponent first; integer powers then work for negative bases.
    tree->code = Pow;
    tree->child[0] = tree->child[1];
    tree->child[1] = const_cast<ExprNode*>(base);
  }
}

void RewriteReciprocalFunctions(ExprNode* tree) {
  const TreeChange change;
  if (!tree) return;
  RewriteReciprocalFunctions(tree->child[0]);
  RewriteReciprocalFunctions(tree->child[1]);
  if (tree->code != Divide || !tree->child[1]) return;
  if (const uint16_t partner = ReciprocalPartner(tree->child[1]->code)) {
    tree->code = Times;
    tree->child[1]->code = partner;
  }
}

// Descends through first and second children only: breakpoints and
// conditions (third children) and the integral caches stay as they are.
void FoldConstants(Interpreter& in, ExprNode* n) {
  const TreeChange change;
  if (!n || !n->child[1]) return;
  switch (n->code) {
    case Iter:
    case Rand:
    case Join:
    case IfPos:
    case RangePair:
    case LimitsPair: return;
    default: break;
  }
  FoldConstants(in, n->child[1]);
  ExprNode* a = n->child[0];
  bool firstConstant = true;  // an absent first child counts as constant
  if (a) {
    FoldConstants(in, a);
    a = n->child[0];
    firstConstant = IsPlainNumber(a);
  }
  // A node with a third child chooses or bounds by it (the derivatives of
  // MAX and MIN, the range guard, the iteration derivative, the periodic
  // extension): its first two children being constant does not make it so.
  if (n->child[2]) return;
  const bool aNearZero = a && IsPlainNumber(a) && NearZero(a);
  const bool aNearOne = a && IsPlainNumber(a) && NearOne(a);
  const uint16_t code = n->code;

  if ((code == Times || code == Divide) && aNearZero) {  // 0 * x, 0 / x
    SetConstantNode(n, Complex());
    return;
  }
  if ((code == Times && aNearOne) || (code == Plus && aNearZero)) {  // 1 * x, 0 + x
    TakeOverChild(n, 1);
    return;
  }
  ExprNode* b = n->child[1];
  if (!IsPlainNumber(b)) return;
  const bool prefix = code < 256 && in.PrefixFunctionClass[code];
  if (prefix && code != Xdot) {  // f(c)
    SetConstantNode(n, n->value);
    return;
  }
  const bool binary = code < 256 && in.BinaryOperatorClass[code];
  if (binary && firstConstant) {  // two constants, whatever the operator
    SetConstantNode(n, n->value);
    return;
  }
  if (code == Times && NearZero(b)) {
    SetConstantNode(n, Complex());
    return;
  }
  if ((NearOne(b) && (code == Times || code == Power || code == Divide)) ||
      (NearZero(b) && (code == Plus || code == Minus))) {  // x * 1, x ^ 1, x / 1, x + 0, x - 0
    TakeOverChild(n, 0);
    return;
  }
  if (code == Divide) {  // x / c = (1 / c) * x
    n->code = Times;
    n->child[1] = n->child[0];
    n->child[0] = b;
    Complex inverse;
    if (!ComplexDivide(in, Complex(1.0L), b->value, &inverse)) inverse = Complex(Exp42, Exp42);
    b->value = inverse;
  }
}

namespace {

// Sets the budget of the simplifier's trial evaluations for its scope and
// puts back what the caller had (a DER's expression is simplified while
// the whole formula is compiled; plotting has none).
class TrialWorkBudget {
 public:
  explicit TrialWorkBudget(Interpreter& in) : in_(in), budget_(in.WorkBudget), spent_(in.WorkBudgetSpent) {
    Refill();
  }
  ~TrialWorkBudget() {
    in_.WorkBudget = budget_;
    in_.WorkBudgetSpent = spent_;
  }
  TrialWorkBudget(const TrialWorkBudget&) = delete;
  TrialWorkBudget& operator=(const TrialWorkBudget&) = delete;

  void Refill() {
    in_.WorkBudget = kSimplifyWorkBudget;
    in_.WorkBudgetSpent = false;
  }
  // Charges an evaluation of the whole tree; false when the budget is gone.
  bool Charge(long long nodes) {
    if (in_.WorkBudgetSpent || (in_.WorkBudget -= nodes) < 0) {
      in_.WorkBudget = 0;
      in_.WorkBudgetSpent = true;
    }
    return !in_.WorkBudgetSpent;
  }
  bool Spent() const { return in_.WorkBudgetSpent; }

 private:
  Interpreter& in_;
  long long budget_;
  bool spent_;
};

}  // namespace

bool SimplifyTree(Interpreter& in, ExprNode* tree) {
  const TreeChange change;
  if (!tree) return false;
  in.SaveVariables();
  const uint8_t branchChanged = in.BranchChanged;
  if (in.ComplexSyntax) MakeImaginaryUnits(tree);
  Complex* x = &in.VariableTable[LetterX - LetterAt];
  const long long nodes = CountNodes(tree);
  bool found = false;
  {
    TrialWorkBudget budget(in);
    for (int i = 0; i < kTestPoints && !found && budget.Charge(nodes); ++i) {
      for (int k = 0; k < 3; ++k) {
        x[k] = Complex(CentredRandom());
        if (in.ComplexSyntax) x[k].im = CentredRandom();
      }
      found = EvaluateTree(in, tree) && !budget.Spent();
    }
    if (found) {
      RewritePowers(tree);
      RewriteReciprocalFunctions(tree);
      // Every node's value after the rewrites, with the work the trial that
      // found the point was allowed; folding needs every value.
      budget.Refill();
      if (budget.Charge(nodes)) EvaluateTree(in, tree);  // its result is not needed
      found = !budget.Spent();
      if (found) FoldConstants(in, tree);
    }
  }
  in.BranchChanged = branchChanged;
  in.RestoreVariables();
  return found;
}
