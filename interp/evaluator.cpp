#include "interp/evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "interp/expr_node.h"
#include "interp/fn_agm.h"
#include "interp/fn_binom_minmax.h"
#include "interp/fn_erf_gamma.h"
#include "interp/fn_hyperbolic.h"
#include "interp/fn_inverse_trig.h"
#include "interp/fn_lambert.h"
#include "interp/fn_polygamma.h"
#include "interp/fn_power_log.h"
#include "interp/fn_rounding.h"
#include "interp/fn_support.h"
#include "interp/fn_trig.h"
#include "interp/guarded_arith.h"
#include "interp/integral_nodes.h"
#include "interp/interpreter.h"
#include "interp/real_path_rules.h"
#include "interp/riemann_zeta.h"
#include "interp/value_predicates.h"
#include "interp/wave_shapes.h"
#include "shell/helpers.h"
#include "shell/polar_angle.h"

namespace {

using namespace NodeCode;
using namespace realrules;

constexpr int kIndexX = LetterX - LetterAt;
constexpr int kIndexT = LetterT - LetterAt;
constexpr long double kFunctionTolerance = 1e-13L;  // EIF, EIS, AGM

constexpr Complex kZero{};

// The children's values as the rule finds them: A of the first child, B of
// the second, T of the third (0 + 0i for an absent child). Rules that
// evaluate a child again copy the value they start from first. Pointers, not
// copies: moving 80-bit values through the x87 unit is what a node costs.
struct Operands {
  const Complex* a = &kZero;
  const Complex* b = &kZero;
  const Complex* t = &kZero;
  bool aOk = true, bOk = true, tOk = true;
};

inline Complex ValueOf(const ExprNode* n) { return n ? n->value : Complex(); }

// A function whose branch index is tracked in both modes.
template <typename F>
bool Tracked(Interpreter& in, ExprNode* n, F call) {
  const int32_t before = n->param;
  const bool ok = call(&n->param);
  NoteBranch(in, before, n->param);
  return ok;
}

// Tracked in real mode only ("TAN", "SGN", ...): in complex mode the index
// is still kept, but a change means nothing.
template <typename F>
bool TrackedInRealMode(Interpreter& in, ExprNode* n, F call) {
  const int32_t before = n->param;
  const bool ok = call(&n->param);
  if (!IsComplexMode(in)) NoteBranch(in, before, n->param);
  return ok;
}

// "GAMMA" and "PSI": only the poles' side, an index below 1, is a jump.
template <typename F>
bool TrackedBelowOne(Interpreter& in, ExprNode* n, F call) {
  const int32_t before = n->param;
  const bool ok = call(&n->param);
  if (!IsComplexMode(in) && n->param < 1) NoteBranch(in, before, n->param);
  return ok;
}

// "IFPOS" and the piecewise node: the chosen child must succeed, the
// other may fail.
bool Choose(Interpreter& in, ExprNode* n, const Operands& op, bool first) {
  if (first) {
    if (!op.aOk) return false;
    if (n->aux > 0 && in.BranchTracking != 0) in.BranchChanged = 1;
    n->value = *op.a;
    n->aux = 0;
  } else {
    if (!op.bOk) return false;
    if (n->aux < 1 && in.BranchTracking != 0) in.BranchChanged = 1;
    n->value = *op.b;
    n->aux = 1;
  }
  return true;
}

bool Conditional(Interpreter& in, ExprNode* n, const Operands& op) {
  if (!op.tOk) return false;
  if (n->code == IfPos) return Choose(in, n, op, op.t->re > 0.0L);
  // Piecewise: f for x <= c; an x that does not compare goes on.
  ExprNode* variable = n->child[3];
  if (!EvaluateTree(in, variable)) return false;
  const long double x = ValueOf(variable).re;
  return Choose(in, n, op, op.t->re >= x);
}

// The work one step of a long loop does: one unit while plotting, the
// nodes of the loop's body while trial evaluations count their work.
inline long long StepWork(const Interpreter& in, const ExprNode* body) {
  return in.WorkBudget < 0 ? 1 : CountNodes(body) + 1;
}

bool SumOrProduct(Interpreter& in, ExprNode* n, bool product) {
  if (product) n->value = Complex(1.0L);
  const ExprNode* marker = n->child[0];
  const ExprNode* range = n->child[1];
  if (!marker || !range || !marker->child[1]) return false;
  int32_t lo = 0, hi = 0;
  if (!IsRealInteger(ValueOf(range->child[0]), &lo) || !IsRealInteger(ValueOf(range->child[1]), &hi)) return false;
  if (hi < lo) return false;
  const int index = marker->child[1]->code - LetterAt;
  if (index < 1 || index >= kVariableCount) return false;
  ExprNode* term = marker->child[0];
  const long long work = StepWork(in, term);
  for (int64_t k = lo; k <= hi; ++k) {
    if (!in.LongLoopStep(work)) return false;
    in.VariableTable[index] = Complex(static_cast<long double>(k));
    if (!EvaluateTree(in, term)) return false;
    const Complex t = ValueOf(term);
    if (product) {
      if (!ComplexMultiply(in, n->value, t, &n->value)) return false;
    } else {
      n->value.re += t.re;
      n->value.im += t.im;
    }
  }
  // Jumps inside the terms are not jumps of the sum.
  in.BranchChanged = 0;
  return true;
}

// "ITER"(n, f): f applied n times in X; B already holds f(x).
bool Iterate(Interpreter& in, ExprNode* n, const Operands& op) {
  Complex& x = in.VariableTable[kIndexX];
  const int32_t count = RoundToInt(op.a->re);
  if (count < 1) {
    n->value = x;
    return true;
  }
  const Complex saved = x;
  ExprNode* f = n->child[1];
  Complex b = *op.b;
  const long long work = StepWork(in, f);
  for (int32_t i = 1; i < count; ++i) {
    x = b;
    if (!in.LongLoopStep(work) || !EvaluateTree(in, f)) {
      x = saved;
      return false;
    }
    b = ValueOf(f);
  }
  n->value = b;
  x = saved;
  return true;
}

// Derivative of ITER(n, g): the product of g'(g^k(x)), k = 0 .. n-1, with
// g' the first child, g the second and n the third.
bool IterationChainProduct(Interpreter& in, ExprNode* n, const Operands& op) {
  if (!op.tOk) return false;
  const int32_t count = RoundToInt(op.t->re);
  if (count < 1) {
    n->value = Complex(1.0L);
    return true;
  }
  Complex& x = in.VariableTable[kIndexX];
  const Complex saved = x;
  ExprNode* derivative = n->child[0];
  ExprNode* g = n->child[1];
  Complex a = *op.a;
  Complex b = *op.b;
  const long long work = StepWork(in, derivative) + StepWork(in, g);
  for (int32_t i = 1; i < count; ++i) {
    x = b;
    if (!in.LongLoopStep(work) || !EvaluateTree(in, derivative) || !EvaluateTree(in, g) ||
        !ComplexMultiply(in, a, ValueOf(derivative), &a)) {
      x = saved;
      return false;
    }
    b = ValueOf(g);
  }
  n->value = a;
  x = saved;
  return true;
}

// f repeated with period p from a: first child a, second f, third p.
bool PeriodicExtension(Interpreter& in, ExprNode* n, const Operands& op) {
  Complex& x = in.VariableTable[kIndexX];
  const Complex saved = x;
  const long double a = op.a->re, p = op.t->re;
  if (std::fabs(p) < kJumpTolerance) return false;
  const long double k = std::floor((x.re - a) / p);
  const int32_t before = n->param;
  n->param = BranchIndexOf(k);
  NoteBranch(in, before, n->param);
  x.re -= k * p;
  ExprNode* f = n->child[1];
  if (!EvaluateTree(in, f)) {
    x = saved;
    return false;
  }
  n->value = ValueOf(f);
  x = saved;
  return true;
}

bool GcdRule(Interpreter& in, ExprNode* n, const Operands& op) {
  const long double a = op.a->re, b = op.b->re;
  if (!(std::fabs(a) <= 2147483647.0L) || !(std::fabs(b) <= 2147483647.0L)) return false;
  long double g = 0.0L;
  if (std::fabs(a) >= 0.5L && std::fabs(b) >= 0.5L) g = ::Gcd(RoundToInt(a), RoundToInt(b));
  n->value = Complex(g);
  const int32_t before = n->param;
  n->param = static_cast<int32_t>(g);
  NoteBranch(in, before, n->param);
  return true;
}

// One step of the 3n + 1 sequence.
long double HailStep(long double x) {
  const long double m = std::trunc(x);
  const long double half = 0.5L * m;
  const long double whole = std::trunc(half);
  return std::fabs(half - whole) <= 0.1L ? whole : 3.0L * m + 1.0L;
}

bool RealDivision(Interpreter& in, ExprNode* n, const Operands& op) {
  const int32_t before = n->param;
  const long double b = op.b->re;
  const bool ok = RealDivide(in, op.a->re, b, &n->value.re, &n->param);
  if (std::fabs(b) < kPoleNeighbourhood) NoteBranch(in, before, n->param);
  return ok;
}

bool IntegerOperandRule(Interpreter& in, ExprNode* n, const Operands& op) {
  const Complex& A = *op.a;
  const Complex& B = *op.b;
  int32_t k = 0;
  Complex* v = &n->value;
  switch (n->code) {
    case Root:
      if (!IsRealInteger(A, &k)) return false;
      return ComplexRoot(in, k, B, v);
    case Pow:
      if (!IsRealInteger(A, &k)) return false;
      if (n->child[1] && n->child[1]->code == Mod) return ModularPower(in, k, *n->child[1], v);
      if (IsComplexMode(in)) return ComplexIntegerPower(in, k, B, v);
      return RealIntegerPower(in, k, B.re, &v->re);
    case Binom:
      if (!IsRealInteger(B, &k)) return false;
      return BinomValue(in, Complex(A.re), k, v);
    case Xdot:
      if (!IsRealInteger(B, &k) || k < 0 || k > in.XdotLimit || k >= kXdotCount) return false;
      *v = Complex(in.XdotValues[k]);
      return true;
    default:
      return true;
  }
}

bool ApplyRule(Interpreter& in, ExprNode* n, const Operands& op) {
  const uint16_t code = n->code;
  // The conditionals decide before a failed child counts.
  if (code == IfPos || code == Join) return Conditional(in, n, op);
  if (!op.bOk) return false;
  if (!op.aOk && code != FirstThatSucceeds) return false;

  const Complex& A = *op.a;
  const Complex& B = *op.b;
  const Complex& T = *op.t;
  Complex* v = &n->value;
  int32_t* branch = &n->param;

  if (code >= LetterAt && code <= LetterZ) {
    *v = in.VariableTable[code - LetterAt];
    return true;
  }
  if (code >= CoefficientFirst && code <= CoefficientLast) {
    *v = Complex(in.CoefficientTable[code - CoefficientFirst]);
    return true;
  }
  if (code >= ExtensionFirst && code <= ExtensionLast) {
    *v = in.ExtensionVariables[code - ExtensionFirst];
    return true;
  }
  if (code >= WaveFirst && code <= WaveLast) {
    WaveValue(code, in.VariableTable[kIndexT].re, n->param, &v->re);
    return true;
  }

  switch (code) {
    // Arithmetic.
    case Plus: *v = Complex(A.re + B.re, A.im + B.im); return true;
    case Minus: *v = Complex(A.re - B.re, A.im - B.im); return true;
    case Times: return ComplexMultiply(in, A, B, v);
    case Square: return ComplexMultiply(in, B, B, v);
    case Divide: return IsComplexMode(in) ? ComplexDivide(in, A, B, v) : RealDivision(in, n, op);
    case Power: return ComplexPower(in, A, B, v);

    // Functions of one complex argument.
    case ArcTan: return ComplexArctan(in, B, v);
    case Cos: return ComplexCos(in, B, v);
    case Exp: return ComplexExp(in, B, v);
    case Sinh: return ComplexSinh(in, B, v);
    case Cosh: return ComplexCosh(in, B, v);
    case Tanh: return ComplexTanh(in, B, v);
    case ArcCos: return ComplexArccos(in, B, v);
    case Ln: return ComplexLn(in, B, v);
    case ArcSin: return ComplexArcsin(in, B, v);
    case Sin: return ComplexSin(in, B, v);
    case Log: return ComplexLog(in, B, v);
    case Sech: return ComplexSech(in, B, v);
    case Cis: return ComplexCis(in, B, v);
    case ArgSinh: return ComplexArgsinh(in, B, v);
    case ArgCosh: return ComplexArgcosh(in, B, v);
    case ArgTanh: return ComplexArgtanh(in, B, v);
    case ArgCoth: return ComplexArgcoth(in, B, v);
    case ArcCot: return ComplexArccot(in, B, v);
    case Sqrt: return ComplexSqrt(in, B, v);
    case Eif: return EifValue(in, B, v, kFunctionTolerance);
    case Eis: return EisValue(in, B, v, kFunctionTolerance);
    case Tan: return TrackedInRealMode(in, n, [&](int32_t* p) { return ComplexTan(in, B, v, p); });
    case Sec: return TrackedInRealMode(in, n, [&](int32_t* p) { return ComplexSec(in, B, v, p); });
    case Csc: return TrackedInRealMode(in, n, [&](int32_t* p) { return ComplexCsc(in, B, v, p); });
    case Cot: return TrackedInRealMode(in, n, [&](int32_t* p) { return ComplexCot(in, B, v, p); });
    case Coth: return TrackedInRealMode(in, n, [&](int32_t* p) { return ComplexCoth(in, B, v, p); });
    case Csch: return TrackedInRealMode(in, n, [&](int32_t* p) { return ComplexCsch(in, B, v, p); });
    case Gamma: return TrackedBelowOne(in, n, [&](int32_t* p) { return GammaValue(in, B, v, p); });

    // Parts of complex values.
    case Abs: {
      const long double r2 = B.re * B.re + B.im * B.im;
      *v = Complex(r2 < kZeroSquared ? 0.0L : std::sqrt(r2));
      return true;
    }
    case Abs2:
      *v = Complex(std::fabs(B.re) < kZeroTolerance ? std::fabs(A.re) : std::sqrt(A.re * A.re + B.re * B.re));
      return true;
    case Arg: *v = Complex(PolarAngle(B.AsVec2())); return true;
    case Arg2: *v = Complex(Atan2(A.re, B.re)); return true;
    case Re: *v = Complex(B.re); return true;
    case Im: *v = Complex(B.im); return true;
    case Conj: *v = Complex(B.re, -B.im); return true;
    case LimitsPair: *v = Complex(A.re, B.re); return true;

    // Real and step functions; the rounding ones cannot fail.
    case IntPart: Tracked(in, n, [&](int32_t* p) { return IntValue(in, Complex(B.re), v, p); }); return true;
    case Frac: Tracked(in, n, [&](int32_t* p) { return FracValue(in, Complex(B.re), v, p); }); return true;
    case Hvs: Tracked(in, n, [&](int32_t* p) { return HvsValue(in, Complex(B.re), v, p); }); return true;
    case Floor: Tracked(in, n, [&](int32_t* p) { return FloorValue(in, Complex(B.re), v, p); }); return true;
    case Ceil: Tracked(in, n, [&](int32_t* p) { return CeilValue(in, Complex(B.re), v, p); }); return true;
    case Sgn: TrackedInRealMode(in, n, [&](int32_t* p) { return SgnValue(in, B, v, p); }); return true;
    case Gauss: GaussValue(in, Complex(B.re), v); return true;
    case Erf: return ErfValue(in, Complex(B.re), v);
    case Zeta: return ZetaValue(in, B, v);
    case Mod: return Tracked(in, n, [&](int32_t* p) { return ModValue(in, Complex(A.re), Complex(B.re), v, p); });
    case NodeCode::StepDerivative: return ::StepDerivative(in, Complex(B.re), n->origin, v);
    case Max: *v = Complex(LargerOf(in, A.re, B.re)); return true;
    case Min: *v = Complex(SmallerOf(in, A.re, B.re)); return true;
    case NodeCode::Gcd: return GcdRule(in, n, op);
    case Hail: *v = Complex(HailStep(B.re)); return true;
    case Rand: *v = Complex((2.0L * RandomBetween(0.0L, 1.0L) - 1.0L) * B.re); return true;

    // Integer and second operands.
    case Root:
    case Pow:
    case Binom:
    case Xdot: return IntegerOperandRule(in, n, op);
    case Agm: return AgmValue(in, A, B, v, kFunctionTolerance);
    case Lamb: return LambValue(in, B, A, v);
    case Psi: return TrackedBelowOne(in, n, [&](int32_t* p) { return PolygammaValue(in, B, A, v, p); });

    // Structured nodes.
    case Sum: return SumOrProduct(in, n, false);
    case Prod: return SumOrProduct(in, n, true);
    case Iter: return Iterate(in, n, op);
    case IterProduct: return IterationChainProduct(in, n, op);
    case FirstThatSucceeds: *v = op.aOk ? A : B; return true;
    case RestrictToInterval:
      if (A.re > T.re || T.re > B.re) return false;
      *v = T;
      return true;
    case MaxDerivative:
    case MinDerivative: {
      if (!op.tOk) return false;
      const bool aWins = T.re >= 0.0L;
      *v = (aWins == (code == MaxDerivative)) ? A : B;
      const int32_t before = *branch;
      *branch = aWins ? 1 : -1;
      NoteBranch(in, before, *branch);
      return true;
    }
    case PeriodicInX: return PeriodicExtension(in, n, op);
    case Integral: return EvaluateIntegralNode(in, n);
    default: return true;  // no rule: 0 + 0i
  }
}

// The real path: the nodes of ordinary plotting formulas in real
// arithmetic (+ - * /, squares, powers, SIN, COS, EXP, LN, SQRT),
// taken straight from their children's real parts. It gives what ApplyRule
// gives: the same children in the same order, the same value left on
// failure, the same guards and library calls. What it saves is the moving of
// 80-bit values, which is most of what a node costs: operands are not copied
// into the by-value calling form, a node's real part is handed to its parent
// in the x87 register as well as stored (the parent need not wait to load
// it back), letters are read from the variable table, and the guards are
// skipped where the operands show that they cannot act.

// A real-path result: 1 success, 0 failure, or kNotOnRealPath when the node
// is not one of the path's (then nothing has been evaluated).
constexpr int kNotOnRealPath = -1;

inline void ClearValue(ExprNode* n) { std::memset(static_cast<void*>(&n->value), 0, sizeof n->value); }

inline bool IsLetterLeaf(const ExprNode* n) {
  return n->code >= LetterAt && n->code <= LetterZ && !n->child[0] && !n->child[1] && !n->child[2];
}

// A letter leaf's value: a copy of its variable, made whole (its readers on
// the real path take the variable from the table).
inline void CopyVariable(const Interpreter& in, ExprNode* n) {
  std::memcpy(static_cast<void*>(&n->value), &in.VariableTable[n->code - LetterAt], sizeof n->value);
}

// The same on the real path, returning the real part. It goes through the
// x87 unit: the variable was usually stored by it just before (the entry
// points set it), and a stored extended value cannot be forwarded to loads
// of another width, which would wait for the store to finish.
inline long double LoadVariable(const Interpreter& in, ExprNode* n) {
  const Complex& v = in.VariableTable[n->code - LetterAt];
  const long double re = v.re;
  n->value.re = re;
  std::memcpy(static_cast<void*>(&n->value.im), &v.im, sizeof v.im);
  return re;
}

// Where an operand of that kind holds its value once evaluated.
inline const Complex* ValueOfKind(const Interpreter& in, const ExprNode* c, OperandKind k) {
  return k == OperandKind::Letter ? &in.VariableTable[c->code - LetterAt] : &c->value;
}

long double RealNode(Interpreter& in, ExprNode* n, int* status);

// EvaluateTree of an inner operand in real arithmetic, returning its real
// part.
inline long double InnerOperand(Interpreter& in, ExprNode* c, bool* ok) {
  int status;
  const long double v = RealNode(in, c, &status);
  if (status != kNotOnRealPath) {
    *ok = status != 0;
    return v;
  }
  *ok = EvaluateTree(in, c);
  return c->value.re;
}

// The same for an operand of any kind. Constants and letters are read
// without a call, so a value already in the x87 register stays there.
inline long double RealOperand(Interpreter& in, ExprNode* c, OperandKind k, bool* ok) {
  if (k == OperandKind::Constant) {
    *ok = true;
    return c->value.re;
  }
  if (k == OperandKind::Letter) {
    *ok = true;
    return LoadVariable(in, c);
  }
  return InnerOperand(in, c, ok);
}

// The same for an operand whose value is read later from memory: a leaf
// costs no load here.
inline bool EvaluateOperand(Interpreter& in, ExprNode* c, OperandKind k) {
  if (k == OperandKind::Constant) return true;
  if (k == OperandKind::Letter) {
    CopyVariable(in, c);
    return true;
  }
  int status;
  RealNode(in, c, &status);
  if (status != kNotOnRealPath) return status != 0;
  return EvaluateTree(in, c);
}

// Two evaluated operands: their real parts and where their whole values are.
struct RealPair {
  long double a, b;
  const Complex* A;
  const Complex* B;
};

// The real parts of two operands, evaluated first then second. The one
// evaluated last comes in the register; the other is read back from its
// node unless the second is a leaf, when it can stay in the register too
// (a read-back right after the store would wait for it).
inline bool RealOperandPair(Interpreter& in, ExprNode* first, ExprNode* second, RealPair* p) {
  const OperandKind kf = KindOf(first), ks = KindOf(second);
  p->A = ValueOfKind(in, first, kf);
  p->B = ValueOfKind(in, second, ks);
  bool firstOk, secondOk = true;
  if (ks != OperandKind::Inner) {
    p->a = RealOperand(in, first, kf, &firstOk);
    p->b = RealOperand(in, second, ks, &secondOk);
  } else {
    firstOk = EvaluateOperand(in, first, kf);  // stored well before it is read
    p->b = InnerOperand(in, second, &secondOk);
    p->a = p->A->re;
  }
  return firstOk && secondOk;
}

// The value a node of the path stores on success, returned as well.
inline long double Stored(ExprNode* n, long double v, int* status) {
  n->value.re = v;
  *status = 1;
  return v;
}

// After a guarded rule: its success, and the real part it left.
inline long double Guarded(const ExprNode* n, bool ok, int* status) {
  *status = ok ? 1 : 0;
  return n->value.re;
}

inline long double Failed(int* status) {
  *status = 0;
  return 0.0L;
}

long double RealBinary(Interpreter& in, ExprNode* n, ExprNode* left, ExprNode* right, int* status) {
  ClearValue(n);
  RealPair p;
  if (!RealOperandPair(in, left, right, &p)) return Failed(status);
  const long double a = p.a, b = p.b;
  switch (n->code) {
    case Plus:
    case Minus: {
      const bool plus = n->code == Plus;
      if (!IsPositiveZero(p.A->im) || !IsPositiveZero(p.B->im))
        n->value.im = plus ? p.A->im + p.B->im : p.A->im - p.B->im;
      return Stored(n, plus ? a + b : a - b, status);
    }
    case Times: {
      const long double product = a * b;
      if (IsPlainProductValue(product)) return Stored(n, product, status);
      return Guarded(n, RealMultiply(in, a, b, &n->value.re), status);
    }
    default: {  // Divide
      const int32_t before = n->param;
      long double q;
      bool ok = true;
      if (IsPlainQuotient(a, b)) {
        n->param = ((a < 0.0L) == (b < 0.0L)) ? 1 : -1;
        q = Stored(n, a / b, status);
      } else {
        ok = RealDivide(in, a, b, &n->value.re, &n->param);
        q = Guarded(n, ok, status);
      }
      if (std::fabs(b) < kPoleNeighbourhood) NoteBranch(in, before, n->param);
      return q;
    }
  }
}

long double RealFunction(Interpreter& in, ExprNode* n, ExprNode* argument, int* status) {
  ClearValue(n);
  const OperandKind k = KindOf(argument);
  bool ok;
  const long double x = RealOperand(in, argument, k, &ok);
  if (!ok) return Failed(status);
  const Complex& arg = *ValueOfKind(in, argument, k);
  switch (n->code) {
    case Square: {
      const long double square = x * x;
      if (IsPlainProductValue(square)) return Stored(n, square, status);
      return Guarded(n, RealMultiply(in, x, x, &n->value.re), status);
    }
    // RealSin, RealCos, RealExp and RealLn with the value kept in the
    // register for the parent rather than read back from the node, and the
    // argument handed over where it is stored (the same bits as x).
    case Sin:
      if (!(std::fabs(x) > kTrigArgumentLimit)) return Stored(n, KernelSin(arg.re), status);
      return Guarded(n, false, status);
    case Cos:
      if (!(std::fabs(x) > kTrigArgumentLimit)) return Stored(n, KernelCos(arg.re), status);
      return Guarded(n, false, status);
    case Exp:
      if (std::fabs(x) < kExponentLimit) return Stored(n, KernelExp(arg.re), status);
      return Guarded(n, x <= -kExponentLimit, status);
    case Ln:
      if (IsZero(arg.im) && x >= kZeroTolerance) return Stored(n, KernelLn(arg.re), status);
      return Guarded(n, false, status);
    default: return Guarded(n, RealSqrt(x, &n->value), status);  // Sqrt
  }
}

// x^k for an integer k, as RealIntegerPower gives it.
inline long double RealIntegerPowerOf(Interpreter& in, ExprNode* n, int32_t k, long double x, int* status) {
  long double p;
  if (PlainIntegerPower(k, x, &p)) return Stored(n, p, status);
  return Guarded(n, RealIntegerPower(in, k, x, &n->value.re), status);
}

// POWER(k, x), also x^k for a constant k.
long double RealIntegerPowerNode(Interpreter& in, ExprNode* n, ExprNode* exponent, ExprNode* base, int* status) {
  ClearValue(n);
  const OperandKind ke = KindOf(exponent), kb = KindOf(base);
  const bool exponentOk = EvaluateOperand(in, exponent, ke);
  bool baseOk;
  const long double x = RealOperand(in, base, kb, &baseOk);
  int32_t k = 0;
  if (!baseOk || !exponentOk || !IntegerExponent(*ValueOfKind(in, exponent, ke), &k)) return Failed(status);
  return RealIntegerPowerOf(in, n, k, x, status);
}

// x^y: an integer y as in POWER, any other by logarithms.
long double RealPowerNode(Interpreter& in, ExprNode* n, ExprNode* base, ExprNode* exponent, int* status) {
  ClearValue(n);
  RealPair p;
  if (!RealOperandPair(in, base, exponent, &p)) return Failed(status);
  const Complex& e = *p.B;
  int32_t k = 0;
  if (IsSmallWholeNumber(e, &k) || (!IsClearlyNotInteger(e) && IsRealInteger(e, &k)))
    return RealIntegerPowerOf(in, n, k, p.a, status);
  return Guarded(n, RealPowerByLogs(in, p.a, p.b, &n->value.re), status);
}

// A node of the path evaluated in real arithmetic; *status as above.
long double RealNode(Interpreter& in, ExprNode* n, int* status) {
  ExprNode* const first = n->child[0];
  ExprNode* const second = n->child[1];
  *status = kNotOnRealPath;
  if (n->child[2] || !second) return 0.0L;
  switch (n->code) {
    case Plus:
    case Minus:
    case Times:
    case Divide:
      if (!first) return 0.0L;
      return RealBinary(in, n, first, second, status);
    case Square:
    case Sin:
    case Cos:
    case Exp:
    case Ln:
    case Sqrt:
      if (first) return 0.0L;
      return RealFunction(in, n, second, status);
    case Pow:
      if (!first || second->code == Mod) return 0.0L;
      return RealIntegerPowerNode(in, n, first, second, status);
    case Power:
      if (!first) return 0.0L;
      return RealPowerNode(in, n, first, second, status);
    default: return 0.0L;
  }
}

}  // namespace

bool EvaluateTree(Interpreter& in, ExprNode* n) {
  if (!n) return true;
  const uint16_t code = n->code;
  // The marker between a summand or integrand and its letter: the sum and
  // integral rules evaluate its children themselves.
  if (code == IndexPair) return true;
  if (code == Number) return !IsTaggedConstant(*n) || EvaluateConstantNode(in, n);
  if (IsLetterLeaf(n)) {
    CopyVariable(in, n);
    return true;
  }
  if (!IsComplexMode(in)) {
    int status;
    RealNode(in, n, &status);
    if (status != kNotOnRealPath) return status != 0;
  }
  // 0 + 0i without the x87 unit: a rule may leave the value, or its
  // imaginary part, as it finds it.
  ClearValue(n);
  Operands op;
  if (ExprNode* c = n->child[0]) {
    op.aOk = EvaluateTree(in, c);
    op.a = &c->value;
  }
  // An integral's third child is its cache; the periodic extension
  // evaluates its function itself, at the moved X.
  if (code != Integral) {
    if (ExprNode* c = n->child[2]) {
      op.tOk = EvaluateTree(in, c);
      op.t = &c->value;
    }
  }
  if (code != PeriodicInX) {
    if (ExprNode* c = n->child[1]) {
      op.bOk = EvaluateTree(in, c);
      op.b = &c->value;
    }
  }
  return ApplyRule(in, n, op);
}

bool EvaluateTreeReal(Interpreter& in, ExprNode* tree, long double* re) {
  if (!tree) {
    *re = 0.0L;
    return false;
  }
  if (!IsComplexMode(in)) {
    // The nodes EvaluateTree takes before the real path are not on it.
    int status;
    const long double v = RealNode(in, tree, &status);
    if (status != kNotOnRealPath) {
      *re = v;
      return status != 0;
    }
  }
  const bool ok = EvaluateTree(in, tree);
  *re = tree->value.re;
  return ok;
}
