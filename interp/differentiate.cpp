// Derivatives are built by recursion over the source tree: a few shortcuts
// first (leaves, constant operands, sums with a constant term, the parts of
// complex values, sums and products of terms, k * POW(u, n), integrals),
// then one rule per node code. Chain-rule functions become u' * F'(u), the
// inverse functions u' / (denominator).
#include "interp/differentiate.h"

#include "interp/compiler.h"

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/simplify.h"
#include "interp/tree_builders.h"
#include "interp/value_predicates.h"
#include "shell/constants.h"

using namespace NodeCode;

namespace {

// Each order multiplies the size of a derivative (DERX(9, X*X*X*X*X*X*X*X)
// would take billions of nodes), so a builder may be given a budget of
// nodes; past it every piece it builds is a bare 0 and the result is only
// good for freeing.
class Differentiator {
 public:
  explicit Differentiator(Interpreter& in, long long budget = -1) : in_(in), budget_(budget) {}

  // A new tree: the derivative of s.
  TreePtr Build(const ExprNode* s) {
    if (!s || OverBudget()) return Num(0);
    if (TreePtr r = DerivativeSpecialCases(s)) return r;
    return ByRule(s);
  }

  bool OverBudget() const { return budget_ >= 0 && built_ > budget_; }
  long long Built() const { return built_; }
  // A function without a derivative (ZETA) met where it depends on the letter.
  bool MetUndifferentiable() const { return undifferentiable_; }

 private:
  TreePtr Num(long double v) {
    ++built_;
    return TreePtr(NewNumberNode(v));
  }
  TreePtr Op(uint16_t code, TreePtr a, TreePtr b) {
    TreePtr n(NewCodeNode(code));  // a and b are freed if this fails
    ++built_;
    n->child[0] = a.release();
    n->child[1] = b.release();
    return n;
  }
  TreePtr Fn(uint16_t code, TreePtr arg) { return Op(code, nullptr, std::move(arg)); }
  TreePtr Sq(TreePtr u) { return Fn(Square, std::move(u)); }
  TreePtr Leaf(uint16_t code) { return Op(code, nullptr, nullptr); }
  TreePtr Cp(const ExprNode* t) {
    if (!t) return nullptr;
    if (OverBudget()) return Num(0);
    TreePtr copy(CopyTree(t));
    built_ += CountNodes(copy.get());
    return copy;
  }
  TreePtr Substituted(const ExprNode* f, int code, const ExprNode* sub) {
    if (OverBudget()) return Num(0);
    TreePtr copy(CopyWithSubstitution(f, code, sub));
    built_ += CountNodes(copy.get());
    return copy;
  }
  TreePtr ImaginaryUnit() {
    TreePtr n = Num(0);
    n->value = Complex(0, 1);
    return n;
  }

  bool InClass(const uint8_t* table, uint16_t code) const { return code < 256 && table[code] != 0; }
  bool Constant(const ExprNode* n) const { return n && IsConstantFor(in_, n->code); }
  bool ComplexMode() const { return in_.ComplexArithmetic != 0; }

  // copy(a) * F(copy(b)), or sq(F(copy(b))) without a; -1 * (...) in front
  // for the functions whose derivative carries a minus.
  TreePtr MakeFunctionFactor(uint16_t code, const ExprNode* a, const ExprNode* b) {
    TreePtr f = Fn(code, Cp(b));
    TreePtr r = a ? Op(Times, Cp(a), std::move(f)) : Sq(std::move(f));
    if (code == Tanh || code == Csc || code == Cot || code == Coth || code == Csch)
      r = Op(Times, Num(-1), std::move(r));
    return r;
  }

  // copy(a) * b'; 0 when b is a whole subtree free of the letter, whose
  // derivative would be a tree of zeros as large (a product of many
  // constants grew with the square of its length at every order).
  TreePtr MakeProductWithDerivative(const ExprNode* a, const ExprNode* b) {
    if (b && (b->child[0] || b->child[1]) && !VariesWithLetter(b)) return Num(0);
    return Op(Times, Cp(a), Build(b));
  }
  // copy(b) * a' - copy(a) * b'.
  TreePtr MakeQuotientNumerator(const ExprNode* a, const ExprNode* b) {
    return Op(Minus, MakeProductWithDerivative(b, a), MakeProductWithDerivative(a, b));
  }
  // d|u| = (Re u Re u' + Im u Im u') / |u|, s = ABS(u).
  TreePtr MakeModulusDerivative(const ExprNode* s) {
    const ExprNode* u = s->child[1];
    return Op(Divide,
              Op(Plus, Op(Times, Fn(Re, Cp(u)), Fn(Re, Build(u))), Op(Times, Fn(Im, Cp(u)), Fn(Im, Build(u)))),
              Cp(s));
  }
  // d arg u = (Re u Im u' - Im u Re u') / |u|^2.
  TreePtr MakeArgDerivative(const ExprNode* s) {
    const ExprNode* u = s->child[1];
    return Op(Divide,
              Op(Minus, Op(Times, Fn(Re, Cp(u)), Fn(Im, Build(u))), Op(Times, Fn(Im, Cp(u)), Fn(Re, Build(u)))),
              Sq(Fn(Abs, Cp(u))));
  }

  TreePtr SqrtOneMinusSquare(const ExprNode* u) {
    return Fn(Sqrt, Op(Minus, Num(1), Sq(Cp(u))));  // as MakeSqrtOneMinusSquare builds it
  }

  // The derivative node of a step function: evaluates to 0 (1 for FRAC)
  // and fails at the jumps.
  TreePtr StepDerivativeOf(uint16_t code, const ExprNode* u) {
    TreePtr d = Fn(StepDerivative, Cp(u));
    d->origin = code;
    return d;
  }

  TreePtr DerivativeSpecialCases(const ExprNode* s);
  TreePtr ByRule(const ExprNode* s);
  TreePtr ChainFactor(const ExprNode* s);
  TreePtr InverseDenominator(const ExprNode* s);
  TreePtr IntegralDerivative(const ExprNode* s);

  // Some leaf below depends on the letter (a letter that is not constant for
  // it, or a node that is never constant, such as '@').
  bool VariesWithLetter(const ExprNode* t) const {
    if (!t) return false;
    if (t->code >= LetterAt && t->code <= LetterZ && !IsConstantFor(in_, t->code)) return true;
    for (const ExprNode* c : t->child)
      if (VariesWithLetter(c)) return true;
    return false;
  }

  Interpreter& in_;
  long long budget_;
  long long built_ = 0;
  bool undifferentiable_ = false;
};

TreePtr Differentiator::DerivativeSpecialCases(const ExprNode* s) {
  const uint16_t code = s->code;
  const ExprNode* a = s->child[0];
  const ExprNode* b = s->child[1];

  if (InClass(in_.LeafClass, code)) {
    if (code == in_.DifferentiationLetter) return Num(1);
    // ZETA has no derivative rule: a 0 would be a wrong value.
    if (code == Zeta && VariesWithLetter(b)) undifferentiable_ = true;
    // z = x + iy.
    if (ComplexMode() && code == LetterZ) {
      if (in_.DifferentiationLetter == LetterX) return Num(1);
      if (in_.DifferentiationLetter == LetterY) return ImaginaryUnit();
    }
    return Num(0);
  }
  if (InClass(in_.BinaryOperatorClass, code) && Constant(a) && Constant(b)) return Num(0);
  if ((code == Plus || code == Minus) && Constant(b)) return Build(a);
  if (code == Plus && Constant(a)) return Build(b);

  switch (code) {
    case Re:
    case Im:
    case Conj: return Fn(code, Build(b));
    case Sum: {
      if (!a) return nullptr;
      TreePtr marker = Cp(a);  // 220(summand, index)
      TreePtr summand = Build(a->child[0]);
      FreeTree(marker->child[0]);
      marker->child[0] = summand.release();
      return Op(Sum, std::move(marker), Cp(b));
    }
    case Prod: {
      // PROD(f) * SUM(f' / f).
      if (!a) return nullptr;
      const ExprNode* f = a->child[0];
      TreePtr marker = Op(IndexPair, Op(Divide, Build(f), Cp(f)), Cp(a->child[1]));
      return Op(Times, Cp(s), Op(Sum, std::move(marker), Cp(b)));
    }
    case Times:
      if (a && a->code == Number && b && b->code == Pow && b->child[0] && b->child[0]->code == Number) {
        const long double k = a->value.re;
        const long double n = b->child[0]->value.re;
        TreePtr lowered = Cp(b);
        TreePtr exponent = Num(n - 1);
        FreeTree(lowered->child[0]);
        lowered->child[0] = exponent.release();
        return Op(Times, Op(Times, Num(n * k), std::move(lowered)), Build(b->child[1]));
      }
      return nullptr;
    case Integral: return IntegralDerivative(s);
    default: return nullptr;
  }
}

// Leibniz rule: f(b) b' - f(a) a', plus the integral of f' when the
// integration letter is not the one differentiated by.
TreePtr Differentiator::IntegralDerivative(const ExprNode* s) {
  const ExprNode* marker = s->child[0];
  const ExprNode* limits = s->child[1];
  if (!marker || !limits || !marker->child[0] || !marker->child[1] || !limits->child[0] || !limits->child[1])
    return nullptr;
  const ExprNode* f = marker->child[0];
  const int t = marker->child[1]->code;
  const ExprNode* lo = limits->child[0];
  const ExprNode* hi = limits->child[1];
  TreePtr boundary = Op(Minus, Op(Times, Substituted(f, t, hi), Build(hi)),
                          Op(Times, Substituted(f, t, lo), Build(lo)));
  if (t == in_.DifferentiationLetter || OverBudget()) return boundary;
  TreePtr inner = Cp(s);  // keeps the cache children; ResetIntegralCaches clears them
  TreePtr integrand = Build(f);
  FreeTree(inner->child[0]->child[0]);
  inner->child[0]->child[0] = integrand.release();
  return Op(Plus, std::move(boundary), std::move(inner));
}

// F'(u) of a chain-rule function s = F(u): the factor after u'.
TreePtr Differentiator::ChainFactor(const ExprNode* s) {
  const ExprNode* u = s->child[1];
  switch (s->code) {
    case Tan: return MakeFunctionFactor(Sec, nullptr, u);
    case Cos: return Fn(Sin, Cp(u));  // negated by the caller
    case Exp: return Cp(s);
    case Sinh: return Fn(Cosh, Cp(u));
    case Cosh: return Fn(Sinh, Cp(u));
    case Tanh: return MakeFunctionFactor(Sech, nullptr, u);
    case Ln: return Op(Pow, Num(-1), Cp(u));
    case Abs: return Fn(Sgn, Cp(u));
    case Sin: return Fn(Cos, Cp(u));
    case Sec: return MakeFunctionFactor(Tan, s, u);
    case Csc: return MakeFunctionFactor(Cot, s, u);
    case Cot: return MakeFunctionFactor(Csc, nullptr, u);
    case Sgn:
    case Frac:
    case Hvs:
    case Floor:
    case Ceil: return StepDerivativeOf(s->code, u);
    case Root: {
      TreePtr denominator = Cp(s);  // n * u
      denominator->code = Times;
      return Op(Divide, Cp(s), std::move(denominator));
    }
    case Sech: return MakeFunctionFactor(Tanh, s, u);
    case Coth: return MakeFunctionFactor(Csch, nullptr, u);
    case Csch: return MakeFunctionFactor(Coth, s, u);
    case Pow: {
      const ExprNode* n = s->child[0];  // treated as constant
      return Op(Times, Cp(n), Op(Pow, Op(Minus, Cp(n), Num(1)), Cp(u)));
    }
    case Erf: return Op(Times, Num(TwoOverSqrtPi), Fn(Exp, Op(Times, Num(-1), Sq(Cp(u)))));
    case Gamma: return Op(Times, Op(Psi, Num(0), Cp(u)), Cp(s));
    case Cis: return Op(Times, ImaginaryUnit(), Cp(s));
    case Gauss: return Op(Times, Num(-1), Op(Times, Cp(u), Cp(s)));
    case Lamb: return Op(Divide, Cp(s), Op(Times, Cp(u), Op(Plus, Num(1), Cp(s))));
    case Psi: {
      const long double order = s->child[0] ? s->child[0]->value.re : 0.0L;
      return Op(Psi, Num(order + 1), Cp(u));
    }
    case Square: return Op(Times, Num(2), Cp(u));
    default: return nullptr;
  }
}

// The denominator under u' of the inverse functions, LOG and SQRT.
TreePtr Differentiator::InverseDenominator(const ExprNode* s) {
  const ExprNode* u = s->child[1];
  switch (s->code) {
    case ArcTan:
    case ArcCot: return Op(Plus, Num(1), Sq(Cp(u)));
    case ArcSin:
    case ArcCos: return SqrtOneMinusSquare(u);
    case Log: return Op(Times, Num(Ln10), Cp(u));
    case Sqrt: return Op(Times, Num(2), Cp(s));
    case ArgSinh: return Fn(Sqrt, Op(Plus, Sq(Cp(u)), Num(1)));
    case ArgCosh: return Op(Times, Fn(Sqrt, Op(Minus, Cp(u), Num(1))), Fn(Sqrt, Op(Plus, Cp(u), Num(1))));
    case ArgTanh: return Sq(SqrtOneMinusSquare(u));
    case ArgCoth: return Op(Times, Num(-1), Sq(Fn(Sqrt, Op(Minus, Sq(Cp(u)), Num(1)))));
    default: return nullptr;
  }
}

TreePtr Differentiator::ByRule(const ExprNode* s) {
  const uint16_t code = s->code;
  const ExprNode* a = s->child[0];
  const ExprNode* b = s->child[1];
  const ExprNode* u = b;
  TreePtr r;

  switch (code) {
    case Plus:
    case Minus:
    case Join:
    case IfPos:
      r = Op(code, Build(a), Build(b));
      r->child[2] = Cp(s->child[2]).release();
      r->child[3] = Cp(s->child[3]).release();
      if (code != IfPos) r->param = s->param;
      return r;
    case Times: return Op(Plus, MakeProductWithDerivative(a, b), MakeProductWithDerivative(b, a));
    case Divide: return Op(Divide, MakeQuotientNumerator(a, b), Sq(Cp(b)));
    case Power:
      // The general rule for every exponent.
      return Op(Times, Cp(s),
                Op(Plus, Op(Times, Build(b), Fn(Ln, Cp(a))), Op(Times, Cp(b), Op(Divide, Build(a), Cp(a)))));
    case Abs:
      if (!ComplexMode()) break;  // u' * SGN(u)
      return MakeModulusDerivative(s);
    case Arg: return MakeArgDerivative(s);
    case Iter:
      r = Op(IterProduct, Build(b), Cp(b));
      r->child[2] = Cp(a).release();
      return r;
    case Max:
    case Min:
      r = Op(code == Max ? MaxDerivative : MinDerivative, Build(a), Build(b));
      r->child[2] = Op(Minus, Cp(a), Cp(b)).release();
      return r;
    case Abs2: return Op(Divide, Op(Plus, Op(Times, Cp(a), Build(a)), Op(Times, Cp(b), Build(b))), Cp(s));
    case Arg2:
      return Op(Divide, Op(Minus, Op(Times, Cp(a), Build(b)), Op(Times, Cp(b), Build(a))),
                Op(Plus, Sq(Cp(a)), Sq(Cp(b))));
    case PeriodicInX:
      r = Op(PeriodicInX, Cp(a), Build(b));
      r->child[2] = Cp(s->child[2]).release();
      return r;
    default: break;
  }

  if (InClass(in_.ChainRuleClass, code)) {
    if (TreePtr q = ChainFactor(s)) r = Op(Times, Build(u), std::move(q));
  } else if (TreePtr q = InverseDenominator(s)) {
    r = Op(Divide, Build(u), std::move(q));
  }
  if (!r) return Num(0);  // no rule: INT, BINOM, RAND, ZETA, AGM, MOD, GCD, HAIL, XDOT, EIF, EIS, waves, ...
  if (code == Cos || code == ArcCos || code == ArcCot) {
    NegateTreeInPlace(r.get());
    built_ += 2;
  }
  return r;
}

}  // namespace

bool DerivativeOf(Interpreter& in, const ExprNode* source, ExprNode* dest) {
  const TreeChange change;
  TakeOverNode(dest, Differentiator(in).Build(source).release());
  return true;
}

int NthDerivative(Interpreter& in, int n, const ExprNode* tree, ExprNode* node, long long* budget) {
  const TreeChange change;
  if (!tree) {
    NodeInit(node, Number, 0.0L);
    return 0;
  }
  long long own = kDerivativeNodeBudget;
  long long& left = budget ? *budget : own;
  Differentiator d(in, left < 0 ? 0 : left);
  TreePtr current(CopyTree(tree));
  for (int i = 0; i < n && !d.OverBudget() && !d.MetUndifferentiable(); ++i) current = d.Build(current.get());
  left -= d.Built();
  if (d.OverBudget() || d.MetUndifferentiable()) {
    NodeInit(node, Number, 0.0L);
    return d.MetUndifferentiable() ? CompileError::CannotDifferentiate : CompileError::OutOfLimits;
  }
  TakeOverNode(node, current.release());
  return 0;
}

bool Differentiate(Interpreter& in, const ExprNode* tree, int letter, ExprNode** out) {
  in.DifferentiationLetter = static_cast<int16_t>(letter);
  ExprNode* root = NewNumberNode(0);
  *out = root;
  Differentiator d(in);
  TakeOverNode(root, d.Build(tree).release());
  if (in.SimplifyAfterCompile) SimplifyTree(in, root);
  return !d.MetUndifferentiable();
}
