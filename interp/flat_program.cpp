#include "interp/flat_program.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/fn_power_log.h"
#include "interp/fn_support.h"
#include "interp/fn_trig.h"
#include "interp/guarded_arith.h"
#include "interp/interpreter.h"
#include "interp/ld_kernels.h"
#include "interp/ld_kernels_inline.h"
#include "interp/real_path_rules.h"

using namespace realrules;

namespace {

// Larger trees are walked: a program is worth its building for formulas of
// ordinary size, and the building recurses.
constexpr long long kMaxNodes = 4096;

}  // namespace

struct FlatContext {
  Interpreter* in;
  uint32_t failures;  // failed nodes so far: a node whose operands added one fails too
};

namespace {

using Step = FlatProgram::Step;

// The real path's rules on operand values, each returning what the path
// leaves in its node (0 where the node's value was cleared and no guard
// wrote it) and counting a failure.
inline long double Failed(FlatContext& c, long double left) {
  ++c.failures;
  return left;
}

// The guarded ways out of line: a step whose plain way holds needs no
// saved registers for them.
[[gnu::noinline, gnu::cold]] long double GuardedProduct(FlatContext& c, long double a, long double b) {
  long double t = 0.0L;
  return RealMultiply(*c.in, a, b, &t) ? t : Failed(c, t);
}

[[gnu::noinline, gnu::cold]] long double GuardedIntegerPower(FlatContext& c, int32_t k, long double x) {
  long double t = 0.0L;
  return RealIntegerPower(*c.in, k, x, &t) ? t : Failed(c, t);
}

inline long double Product(FlatContext& c, long double a, long double b) {
  const long double p = a * b;
  return IsPlainProductValue(p) ? p : GuardedProduct(c, a, b);
}

inline long double IntegerPower(FlatContext& c, int32_t k, long double x) {
  long double p;
  return PlainIntegerPower(k, x, &p) ? p : GuardedIntegerPower(c, k, x);
}

inline long double ByLogs(FlatContext& c, long double x, long double y) {
  long double t;
  return RealPowerByLogs(*c.in, x, y, &t) ? t : Failed(c, t);
}

// x^y decides between the integer power and logarithms so.
inline bool PowerIsInteger(const Complex& e, int32_t* k) {
  return IsSmallWholeNumber(e, k) || (!IsClearlyNotInteger(e) && IsRealInteger(e, k));
}

struct AddRule {
  static long double Apply(FlatContext&, const Step*, long double a, long double b) { return a + b; }
};
struct SubRule {
  static long double Apply(FlatContext&, const Step*, long double a, long double b) { return a - b; }
};
struct MulRule {
  static long double Apply(FlatContext& c, const Step*, long double a, long double b) { return Product(c, a, b); }
};
struct DivRule {
  static long double Apply(FlatContext& c, const Step* s, long double a, long double b) {
    ExprNode* n = s->node;
    const int32_t before = n->param;
    long double q;
    if (IsPlainQuotient(a, b)) {
      n->param = ((a < 0.0L) == (b < 0.0L)) ? 1 : -1;
      q = a / b;
    } else {
      long double t = 0.0L;
      q = RealDivide(*c.in, a, b, &t, &n->param) ? t : Failed(c, t);
    }
    if (std::fabs(b) < kPoleNeighbourhood) NoteBranch(*c.in, before, n->param);
    return q;
  }
};
// POWER(e, x): e's imaginary part is +0.
struct PowRule {
  static long double Apply(FlatContext& c, const Step*, long double e, long double x) {
    int32_t k = 0;
    if (!IntegerExponent(Complex(e, 0.0L), &k)) return Failed(c, 0.0L);
    return IntegerPower(c, k, x);
  }
};
struct PowerRule {
  static long double Apply(FlatContext& c, const Step*, long double x, long double y) {
    int32_t k = 0;
    if (PowerIsInteger(Complex(y, 0.0L), &k)) return IntegerPower(c, k, x);
    return ByLogs(c, x, y);
  }
};

// Sums with an operand whose imaginary part may be other than +0 carry
// the imaginary parts as the path does, into the node.
inline long double ImaginaryOf(const long double* im) { return im ? *im : 0.0L; }

template <bool kPlus>
struct CarryingSumRule {
  static long double Apply(FlatContext&, const Step* s, long double a, long double b) {
    const long double ia = ImaginaryOf(s->imA), ib = ImaginaryOf(s->imB);
    long double& im = s->node->value.im;
    if (!IsPositiveZero(ia) || !IsPositiveZero(ib))
      im = kPlus ? ia + ib : ia - ib;
    else
      std::memset(static_cast<void*>(&im), 0, sizeof im);
    return kPlus ? a + b : a - b;
  }
};
struct CarryingPowRule {
  static long double Apply(FlatContext& c, const Step* s, long double e, long double x) {
    int32_t k = 0;
    if (!IntegerExponent(Complex(e, *s->imA), &k)) return Failed(c, 0.0L);
    return IntegerPower(c, k, x);
  }
};
struct CarryingPowerRule {
  static long double Apply(FlatContext& c, const Step* s, long double x, long double y) {
    int32_t k = 0;
    if (PowerIsInteger(Complex(y, *s->imB), &k)) return IntegerPower(c, k, x);
    return ByLogs(c, x, y);
  }
};

// One-operand rules, the argument second. A leaf argument is handed over
// where it is stored: the kernels take theirs by reference, and a copy
// stored just before they read it would make them wait for the store.
struct SquareRule {
  static long double Apply(FlatContext& c, const Step*, const long double& x) { return Product(c, x, x); }
};
// The sine, cosine and exponential kernels inline, on the register.
struct SinRule {
  static long double Apply(FlatContext& c, const Step*, long double x) {
    return !(std::fabs(x) > kTrigArgumentLimit) ? ldkernels::KernelSinBody(x) : Failed(c, 0.0L);
  }
};
struct CosRule {
  static long double Apply(FlatContext& c, const Step*, long double x) {
    return !(std::fabs(x) > kTrigArgumentLimit) ? ldkernels::KernelCosBody(x) : Failed(c, 0.0L);
  }
};
struct ExpRule {
  static long double Apply(FlatContext& c, const Step*, long double x) {
    if (std::fabs(x) < kExponentLimit) return ldkernels::KernelExpBody(x);
    return x <= -kExponentLimit ? 0.0L : Failed(c, 0.0L);
  }
};
// The argument's imaginary part is +0.
struct LnRule {
  static long double Apply(FlatContext& c, const Step*, const long double& x) {
    return x >= kZeroTolerance ? KernelLn(x) : Failed(c, 0.0L);
  }
};
struct CarryingLnRule {
  static long double Apply(FlatContext& c, const Step* s, const long double& x) {
    return IsZero(*s->imB) && x >= kZeroTolerance ? KernelLn(x) : Failed(c, 0.0L);
  }
};
struct SqrtRule {
  static long double Apply(FlatContext& c, const Step*, const long double& x) {
    Complex w;
    return RealSqrt(x, &w) ? w.re : Failed(c, w.re);
  }
};
// POWER(k, x) and x^k for a constant integer k; POWER of a constant that is
// no integer; x^y for a constant y that is none.
struct ConstantPowRule {
  static long double Apply(FlatContext& c, const Step* s, const long double& x) { return IntegerPower(c, s->k, x); }
};
struct FailingPowRule {
  static long double Apply(FlatContext& c, const Step*, const long double&) { return Failed(c, 0.0L); }
};
struct ByLogsRule {
  static long double Apply(FlatContext& c, const Step* s, const long double& x) { return ByLogs(c, x, *s->srcA); }
};

// The operands' forms: a leaf read in place, a constant that is a double
// (a double load costs far less than an extended one, and gives the same
// bits), an inner step, or a product step evaluated inline by a sum (one
// call fewer for a*x+b and c*x^k+...). A node whose operand failed fails
// with 0 and runs no rule; both operands are evaluated all the same, first
// then second, and a leaf is read after the inner operand, as the path does.
enum Form { kInPlace, kDouble, kInner, kProductDL, kProductLL, kProductDI, kSumLD, kDifferenceLD };

// The parents that take inner steps inline, and which: sums take products,
// products and quotients take x+c and x-c. (Powers inline cost more than
// their call.)
enum FusedSet { kNone, kSumParent, kQuotientParent };

constexpr bool IsInner(int f) { return f >= kInner; }

template <int F>
inline long double Leaf(const long double* p, const double& d) {
  if constexpr (F == kDouble)
    return d;
  else
    return *p;
}

template <class R, int FA, int FB>
long double RunPair(const Step* s, FlatContext& c);

// An inner operand's value: its step called, or a product step's own
// function inlined.
template <int F>
inline long double Inner(const Step* inner, FlatContext& c) {
  if constexpr (F == kProductDL)
    return RunPair<MulRule, kDouble, kInPlace>(inner, c);
  else if constexpr (F == kProductLL)
    return RunPair<MulRule, kInPlace, kInPlace>(inner, c);
  else if constexpr (F == kProductDI)
    return RunPair<MulRule, kDouble, kInner>(inner, c);
  else if constexpr (F == kSumLD)
    return RunPair<AddRule, kInPlace, kDouble>(inner, c);
  else if constexpr (F == kDifferenceLD)
    return RunPair<SubRule, kInPlace, kDouble>(inner, c);
  else
    return inner->run(inner, c);
}

template <class R, int FA, int FB>
long double RunPair(const Step* s, FlatContext& c) {
  long double a = 0.0L, b = 0.0L;
  if constexpr (IsInner(FA) || IsInner(FB)) {
    const uint32_t f = c.failures;
    if constexpr (IsInner(FA)) a = Inner<FA>(s->a, c);
    if constexpr (IsInner(FB)) b = Inner<FB>(s->b, c);
    if (c.failures != f) return 0.0L;
  }
  if constexpr (!IsInner(FA)) a = Leaf<FA>(s->srcA, s->dA);
  if constexpr (!IsInner(FB)) b = Leaf<FB>(s->srcB, s->dB);
  return R::Apply(c, s, a, b);
}

template <class R>
long double RunL(const Step* s, FlatContext& c) {
  return R::Apply(c, s, *s->srcB);
}
template <class R>
long double RunI(const Step* s, FlatContext& c) {
  const uint32_t f = c.failures;
  const long double x = s->b->run(s->b, c);
  if (c.failures != f) return 0.0L;
  return R::Apply(c, s, x);
}

long double RunWalk(const Step* s, FlatContext& c) {
  if (!EvaluateTree(*c.in, s->node)) ++c.failures;
  return s->node->value.re;
}

template <class R, int FA, int kSet>
FlatProgram::StepFunction WithSecond(int formB) {
  if constexpr (kSet == kSumParent) {
    if (formB == kProductDL) return RunPair<R, FA, kProductDL>;
    if (formB == kProductLL) return RunPair<R, FA, kProductLL>;
    if (formB == kProductDI) return RunPair<R, FA, kProductDI>;
  }
  if constexpr (kSet == kQuotientParent) {
    if (formB == kSumLD) return RunPair<R, FA, kSumLD>;
    if (formB == kDifferenceLD) return RunPair<R, FA, kDifferenceLD>;
  }
  return formB == kInPlace ? RunPair<R, FA, kInPlace> : formB == kDouble ? RunPair<R, FA, kDouble> : RunPair<R, FA, kInner>;
}

// The step function for the operands' forms (see FusedSet).
template <class R, int kSet = kNone>
FlatProgram::StepFunction PairFunction(int formA, int formB) {
  if constexpr (kSet == kSumParent) {
    if (formA == kProductDL) return WithSecond<R, kProductDL, kSet>(formB);
    if (formA == kProductLL) return WithSecond<R, kProductLL, kSet>(formB);
    if (formA == kProductDI) return WithSecond<R, kProductDI, kSet>(formB);
  }
  if constexpr (kSet == kQuotientParent) {
    if (formA == kSumLD) return WithSecond<R, kSumLD, kSet>(formB);
    if (formA == kDifferenceLD) return WithSecond<R, kDifferenceLD, kSet>(formB);
  }
  return formA == kInPlace  ? WithSecond<R, kInPlace, kSet>(formB)
         : formA == kDouble ? WithSecond<R, kDouble, kSet>(formB)
                            : WithSecond<R, kInner, kSet>(formB);
}

// A constant read as a double when that gives its bits.
inline bool IsDouble(long double v, double* d) {
  if (!(std::fabs(v) <= static_cast<long double>(DBL_MAX))) return false;  // NaN too
  *d = static_cast<double>(v);
  const long double back = *d;
  return std::memcmp(&back, &v, 10) == 0;
}

int FormOf(const ExprNode* leaf) {
  double d;
  if (!leaf) return kInner;
  return KindOf(leaf) == OperandKind::Constant && IsDouble(leaf->value.re, &d) ? kDouble : kInPlace;
}

// An inner operand whose step the parent runs inline (see FusedSet).
int FusedForm(int set, int form, const FlatProgram::StepFunction run) {
  if (form != kInner) return form;
  if (set == kSumParent) {
    if (run == RunPair<MulRule, kDouble, kInPlace>) return kProductDL;
    if (run == RunPair<MulRule, kInPlace, kInPlace>) return kProductLL;
    if (run == RunPair<MulRule, kDouble, kInner>) return kProductDI;
  }
  if (set == kQuotientParent) {
    if (run == RunPair<AddRule, kInPlace, kDouble>) return kSumLD;
    if (run == RunPair<SubRule, kInPlace, kDouble>) return kDifferenceLD;
  }
  return kInner;
}

template <class R>
FlatProgram::StepFunction OneFunction(bool leaf) {
  return leaf ? RunL<R> : RunI<R>;
}

inline bool ImaginaryNotPositiveZero(const ExprNode* constant) { return !IsPositiveZero(constant->value.im); }

}  // namespace

int FlatProgram::Add(StepFunction run, ExprNode* node, const Operand& a, const Operand& b, int32_t k) {
  Step s;
  s.run = run;
  s.node = node;
  s.k = k;
  s.ia = a.step;
  s.ib = b.step;
  s.imA = a.im;
  s.imB = b.im;
  if (a.leaf) {
    if (KindOf(a.leaf) == OperandKind::Letter)
      s.letterA = static_cast<int16_t>(a.leaf->code - LetterAt);
    else
      IsDouble(s.cA = a.leaf->value.re, &s.dA);
  }
  if (b.leaf) {
    if (KindOf(b.leaf) == OperandKind::Letter)
      s.letterB = static_cast<int16_t>(b.leaf->code - LetterAt);
    else
      IsDouble(s.cB = b.leaf->value.re, &s.dB);
  }
  steps_.push_back(s);
  return static_cast<int>(steps_.size()) - 1;
}

FlatProgram::Operand FlatProgram::EmitOperand(ExprNode* c) {
  Operand o;
  const OperandKind k = KindOf(c);
  if (k != OperandKind::Inner) {
    o.leaf = c;
    // Letters are checked to hold +0 when the program starts.
    if (k == OperandKind::Constant && ImaginaryNotPositiveZero(c)) o.im = &c->value.im;
  } else {
    o.step = EmitInner(c, &o.im);
  }
  return o;
}

int FlatProgram::EmitInner(ExprNode* c, const long double** im) {
  if (IsOnRealPath(c)) return EmitNode(c, im);
  *im = &c->value.im;
  return Add(RunWalk, c, Operand(), Operand());
}

// *im as Operand::im for the node's own value.
int FlatProgram::EmitNode(ExprNode* n, const long double** im) {
  const Operand none;
  *im = nullptr;  // the path's nodes other than sums leave +0
  switch (n->code) {
    case Square:
    case Sin:
    case Cos:
    case Exp:
    case Ln:
    case Sqrt: {
      const Operand x = EmitOperand(n->child[1]);
      const bool leaf = x.leaf != nullptr;
      switch (n->code) {
        case Square: return Add(OneFunction<SquareRule>(leaf), n, none, x);
        case Sin: return Add(OneFunction<SinRule>(leaf), n, none, x);
        case Cos: return Add(OneFunction<CosRule>(leaf), n, none, x);
        case Exp: return Add(OneFunction<ExpRule>(leaf), n, none, x);
        case Ln: return Add(x.im ? OneFunction<CarryingLnRule>(leaf) : OneFunction<LnRule>(leaf), n, none, x);
        default: return Add(OneFunction<SqrtRule>(leaf), n, none, x);
      }
    }
    default: return EmitPair(n, im);
  }
}

int FlatProgram::EmitPair(ExprNode* n, const long double** im) {
  ExprNode* const first = n->child[0];
  ExprNode* const second = n->child[1];
  const Operand none;
  // A constant real exponent is decided once.
  if (n->code == Power && KindOf(second) == OperandKind::Constant && !ImaginaryNotPositiveZero(second)) {
    const Operand x = EmitOperand(first);
    int32_t k = 0;
    if (PowerIsInteger(second->value, &k)) return Add(OneFunction<ConstantPowRule>(x.leaf), n, none, x, k);
    Operand y;
    y.leaf = second;
    return Add(OneFunction<ByLogsRule>(x.leaf), n, y, x);  // y read in place
  }
  if (n->code == Pow && KindOf(first) == OperandKind::Constant && !ImaginaryNotPositiveZero(first)) {
    const Operand x = EmitOperand(second);
    int32_t k = 0;
    if (IntegerExponent(first->value, &k)) return Add(OneFunction<ConstantPowRule>(x.leaf), n, none, x, k);
    return Add(OneFunction<FailingPowRule>(x.leaf), n, none, x);
  }
  const Operand a = EmitOperand(first);
  const Operand b = EmitOperand(second);
  const int la = FormOf(a.leaf), lb = FormOf(b.leaf);
  // The imaginary parts the rules read: both of a sum's, the exponent's.
  const bool carrying = a.im || b.im;
  if (carrying && (n->code == Plus || n->code == Minus)) *im = &n->value.im;
  auto fused = [&](int set, int form, const Operand& o) { return o.leaf ? form : FusedForm(set, form, steps_[o.step].run); };
  const int sa = fused(kSumParent, la, a), sb = fused(kSumParent, lb, b);
  const int qa = fused(kQuotientParent, la, a), qb = fused(kQuotientParent, lb, b);
  switch (n->code) {
    case Plus:
      return Add(carrying ? PairFunction<CarryingSumRule<true>>(la, lb) : PairFunction<AddRule, kSumParent>(sa, sb), n, a, b);
    case Minus:
      return Add(carrying ? PairFunction<CarryingSumRule<false>>(la, lb) : PairFunction<SubRule, kSumParent>(sa, sb), n, a, b);
    case Times: return Add(PairFunction<MulRule, kQuotientParent>(qa, qb), n, a, b);
    case Divide: return Add(PairFunction<DivRule, kQuotientParent>(qa, qb), n, a, b);
    case Pow: return Add(a.im ? PairFunction<CarryingPowRule>(la, lb) : PairFunction<PowRule>(la, lb), n, a, b);
    default:  // Power
      return Add(b.im ? PairFunction<CarryingPowerRule>(la, lb) : PairFunction<PowerRule>(la, lb), n, a, b);
  }
}

void FlatProgram::Build(Interpreter& in, ExprNode* tree) {
  steps_.clear();
  letters_.clear();
  root_ = nullptr;
  rootIm_ = nullptr;
  owner_ = &in;
  tree_ = tree;
  madeAt_ = TreeChangeCount();
  if (!tree || !IsOnRealPath(tree) || CountNodes(tree) > kMaxNodes) return;
  EmitNode(tree, &rootIm_);
  auto letter = [&](int16_t i, const long double** src) {
    *src = &in.VariableTable[i].re;
    const long double* im = &in.VariableTable[i].im;
    if (std::find(letters_.begin(), letters_.end(), im) == letters_.end()) letters_.push_back(im);
  };
  for (Step& s : steps_) {
    s.a = s.ia >= 0 ? &steps_[s.ia] : nullptr;
    s.b = s.ib >= 0 ? &steps_[s.ib] : nullptr;
    if (s.letterA >= 0)
      letter(s.letterA, &s.srcA);
    else
      s.srcA = &s.cA;
    if (s.letterB >= 0)
      letter(s.letterB, &s.srcB);
    else
      s.srcB = &s.cB;
  }
  root_ = steps_.empty() ? nullptr : &steps_.back();
}

int FlatProgram::WalkedSubtrees() const {
  return static_cast<int>(std::count_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.run == RunWalk; }));
}

long double FlatProgram::Value(Interpreter& in, bool* ok) {
  const Step* root = root_;
  long double walked;
  if (!root || IsComplexMode(in)) {
    *ok = EvaluateTreeReal(in, tree_, &walked);
    return walked;
  }
  for (const long double* im : letters_)
    if (!IsPositiveZero(*im)) {
      *ok = EvaluateTreeReal(in, tree_, &walked);
      return walked;
    }
  FlatContext c{&in, 0};
  ++running_;
  const long double v = root->run(root, c);
  --running_;
  // What the walk leaves in the root: the value, and the imaginary part a
  // sum carried (+0 on failure, where the path clears the node).
  *ok = c.failures == 0;
  tree_->value.re = v;
  if (c.failures != 0 || !rootIm_)
    std::memset(static_cast<void*>(&tree_->value.im), 0, sizeof tree_->value.im);  // no x87 store for +0
  else if (rootIm_ != &tree_->value.im)
    tree_->value.im = *rootIm_;
  return v;
}

FlatProgram* FlatProgramCache::For(Interpreter& in, ExprNode* tree) {
  if (programs_[last_].IsCurrentFor(in, tree)) return &programs_[last_];
  int e = -1;
  for (int i = 0; i < kEntries && e < 0; ++i)
    if (programs_[i].IsMadeFrom(in, tree)) e = i;
  if (e >= 0 && programs_[e].IsCurrentFor(in, tree)) {
    last_ = e;
    return &programs_[e];
  }
  // The tree's own entry when it went stale, else the next in turn that is
  // not running.
  if (e < 0 || programs_[e].IsRunning()) {
    e = -1;
    for (int n = 0; n < kEntries && e < 0; ++n) {
      const int i = (next_ + n) % kEntries;
      if (!programs_[i].IsRunning()) e = i;
    }
    if (e < 0) return nullptr;
    next_ = (e + 1) % kEntries;
  }
  programs_[e].Build(in, tree);
  last_ = e;
  return &programs_[e];
}

bool EvaluateValueThroughCache(Interpreter& in, ExprNode* tree, long double* re) {
  if (!tree || IsComplexMode(in) || !flatprograms::used) return EvaluateTreeReal(in, tree, re);
  if (!in.Programs) in.Programs = std::make_unique<FlatProgramCache>();
  FlatProgram* program = in.Programs->For(in, tree);
  return program ? program->Run(in, re) : EvaluateTreeReal(in, tree, re);
}

void SetFlatProgramsUsed(bool used) { flatprograms::used = used; }
