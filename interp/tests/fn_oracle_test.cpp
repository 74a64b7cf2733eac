// Every special function against reference values computed independently
// with mpmath (interp/tests/oracle/make_reference.py), in both arithmetic
// modes. Rows whose note names a documented behaviour expect that behaviour
// rather than the mathematical value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interp/fn_agm.h"
#include "interp/fn_binom_minmax.h"
#include "interp/fn_erf_gamma.h"
#include "interp/fn_hyperbolic.h"
#include "interp/fn_inverse_trig.h"
#include "interp/fn_lambert.h"
#include "interp/fn_polygamma.h"
#include "interp/fn_power_log.h"
#include "interp/fn_rounding.h"
#include "interp/fn_trig.h"
#include "interp/guarded_arith.h"
#include "interp/interpreter.h"
#include "interp/value_predicates.h"

namespace {

// Rows with this branch value assert that the function left the index alone.
constexpr int32_t BRANCH_UNCHANGED = 777;  // the value the index holds before the call
// Rows with this value skip the branch check.
constexpr int32_t BRANCH_ANY = INT32_MIN;

// One reference point. The order of the fields has to match the initialisers in the included
// table. Which operands are used, and in what role, depends on the adapter registered under the
// function name.
struct ReferenceRow {
  const char* function;
  char mode;  // 'R' real arithmetic, 'C' complex
  Complex a, b;
  long double c;
  // The expected return value. When false, the value is not compared, but the branch index still
  // is.
  bool ok;
  Complex expected;
  // The two allowances are added. abs is what keeps a row usable when expected is 0 and the
  // relative share vanishes.
  double rel, abs;  // rel < 0: value not checked
  int32_t branch;
  const char* note;
};

const ReferenceRow kRows[] = {
#include "oracle/reference_values.inc"
};

// One function as the evaluator would call it: operands a, b, c; the
// node's value and param.
using Call = std::function<bool(const Interpreter&, const ReferenceRow&, Complex*, int32_t*)>;

// Adapts a one-operand function: only r.a is passed, and the branch pointer is dropped, so the
// index keeps its sentinel.
template <class F>
Call Unary(F f) {
  return [f](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) { return f(st, r.a, out); };
}
template <class F>
Call UnaryBranch(F f) {
  return [f](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t* br) {
    return f(st, r.a, out, br);
  };
}

// An operand that must be a real integer, checked as the evaluator does.
template <class F>
Call IntegerFirst(F f) {
  return [f](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
    int32_t n = 0;
    // A first operand that is not a real integer is a failed evaluation, so such rows expect ok to
    // be false and f is not called.
    if (!IsRealInteger(r.a, &n)) return false;
    return f(st, n, r.b, out);
  };
}

// Maps the names used in the rows to adapters. The same map supplies the test parameters, so
// adding an entry creates a test that needs rows in both modes. It is built on first call, which
// makes it ready even if asked for during static initialisation.
const std::map<std::string, Call>& Functions() {
  static const std::map<std::string, Call> table = {
      {"SIN", Unary(ComplexSin)},
      {"COS", Unary(ComplexCos)},
      {"TAN", UnaryBranch(ComplexTan)},
      {"SEC", UnaryBranch(ComplexSec)},
      {"CSC", UnaryBranch(ComplexCsc)},
      {"COT", UnaryBranch(ComplexCot)},
      {"ARCSIN", Unary(ComplexArcsin)},
      {"ARCCOS", Unary(ComplexArccos)},
      {"ARCTAN", Unary(ComplexArctan)},
      {"ARCCOT", Unary(ComplexArccot)},
      {"ARGSINH", Unary(ComplexArgsinh)},
      {"ARGCOSH", Unary(ComplexArgcosh)},
      {"ARGTANH", Unary(ComplexArgtanh)},
      {"ARGCOTH", Unary(ComplexArgcoth)},
      {"SINH", Unary(ComplexSinh)},
      {"COSH", Unary(ComplexCosh)},
      {"TANH", Unary(ComplexTanh)},
      {"SECH", Unary(ComplexSech)},
      {"COTH", UnaryBranch(ComplexCoth)},
      {"CSCH", UnaryBranch(ComplexCsch)},
      {"EXP", Unary(ComplexExp)},
      {"CIS", Unary(ComplexCis)},
      {"DIV",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t* br) {
         if (st.ComplexArithmetic) return ComplexDivide(st, r.a, r.b, out);
         // Writes the real part only; the imaginary part stays as the caller constructed it.
         return RealDivide(st, r.a.re, r.b.re, &out->re, br);
       }},
      {"MUL",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
         return ComplexMultiply(st, r.a, r.b, out);
       }},
      {"POW",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
         return ComplexPower(st, r.a, r.b, out);
       }},
      {"POWER", IntegerFirst([](const Interpreter& st, int32_t n, Complex z, Complex* out) {
         if (st.ComplexArithmetic) return ComplexIntegerPower(st, n, z, out);
         // As with DIV, real mode fills in just the real part.
         return RealIntegerPower(st, n, z.re, &out->re);
       })},
      {"MODPOW",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
         int32_t n = 0;
         if (!IsRealInteger(r.a, &n)) return false;
         // The modulus is the row's third operand, stored as a plain real and widened here.
         return ModularPower(st, n, r.b, Complex(r.c), out);
       }},
      {"ROOT", IntegerFirst(ComplexRoot)},
      {"SQRT", Unary(ComplexSqrt)},
      {"LN", Unary(ComplexLn)},
      {"LOG", Unary(ComplexLog)},
      {"INT", UnaryBranch(IntValue)},
      {"FRAC", UnaryBranch(FracValue)},
      {"FLOOR", UnaryBranch(FloorValue)},
      {"CEIL", UnaryBranch(CeilValue)},
      {"SGN", UnaryBranch(SgnValue)},
      {"HVS", UnaryBranch(HvsValue)},
      {"MOD",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t* br) {
         return ModValue(st, r.a, r.b, out, br);
       }},
      {"ERF", Unary(ErfValue)},
      {"GAUSS", Unary(GaussValue)},
      {"GAMMA", UnaryBranch(GammaValue)},
      {"LAMB",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
         // Rows hold the operands as typed, branch in a and argument in b, while the function
         // wants the argument first. PSI below is swapped likewise, with the order in a.
         return LambValue(st, r.b, r.a, out);
       }},
      {"PSI",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t* br) {
         return PolygammaValue(st, r.b, r.a, out, br);
       }},
      {"BINOM",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
         int32_t k = 0;
         // The lower index must be a real integer, like the first operand in IntegerFirst, but
         // here it is operand b.
         if (!IsRealInteger(r.b, &k)) return false;
         return BinomValue(st, r.a, k, out);
       }},
      {"AGM",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
         return AgmValue(st, r.a, r.b, out, 1e-13);
       }},
      {"EIF",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
         return EifValue(st, r.a, out, 1e-13);
       }},
      {"EIS",
       [](const Interpreter& st, const ReferenceRow& r, Complex* out, int32_t*) {
         return EisValue(st, r.a, out, 1e-13);
       }},
  };
  return table;
}

std::string Fmt(long double v) {
  char buf[48];
  // 21 significant digits are enough to tell neighbouring 80-bit long doubles apart, and the text
  // fits the buffer with sign and exponent.
  std::snprintf(buf, sizeof buf, "%.21Lg", v);
  return buf;
}

std::string Describe(const ReferenceRow& r) {
  char buf[512];
  // An overlong note is cut at the buffer size rather than overrunning it.
  std::snprintf(buf, sizeof buf, "%s %c a=(%.21Lg, %.21Lg) b=(%.21Lg, %.21Lg) c=%.21Lg  [%s]", r.function, r.mode,
                r.a.re, r.a.im, r.b.re, r.b.im, r.c, r.note);
  return buf;
}

// One test per function name, each with its own interpreter and Bernoulli tables filled before the
// rows run.
class OracleTable : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { InitBernoulliTables(st_); }
  Interpreter st_;
};

TEST_P(OracleTable, MatchesReferenceInBothModes) {
  const Call& call = Functions().at(GetParam());
  std::set<char> modes;
  for (const ReferenceRow& r : kRows) {
    // Compares text, not pointers, as one side is a std::string.
    if (GetParam() != r.function) continue;
    modes.insert(r.mode);
    st_.ComplexArithmetic = r.mode == 'C' ? 1 : 0;
    Complex out;
    // Reset per row, so an untouched index is still recognisable after the call.
    int32_t branch = BRANCH_UNCHANGED;
    const bool ok = call(st_, r, &out, &branch);
    EXPECT_EQ(ok, r.ok) << Describe(r) << " gave (" << Fmt(out.re) << ", " << Fmt(out.im) << ")";
    // With the wrong outcome, the remaining checks would only add noise.
    if (ok != r.ok) continue;
    if (r.branch != BRANCH_ANY) {
      EXPECT_EQ(branch, r.branch) << Describe(r);
    }
    if (!r.ok || r.rel < 0) continue;
    // Real and imaginary errors are judged together as one distance in the plane. For an expected
    // value of 3 + 4i, rel = 1e-12 and abs = 0 allow a distance of 5e-12, however it is split
    // between the parts.
    const long double err = std::hypot(out.re - r.expected.re, out.im - r.expected.im);
    const long double bound = r.rel * std::hypot(r.expected.re, r.expected.im) + r.abs;
    EXPECT_LE(err, bound) << Describe(r) << "\n  got      (" << Fmt(out.re) << ", " << Fmt(out.im)
                          << ")\n  expected (" << Fmt(r.expected.re) << ", " << Fmt(r.expected.im)
                          << ")  error " << static_cast<double>(err);
  }
  // Without this, a function with no rows, or rows in one mode only, would pass unnoticed.
  EXPECT_EQ(modes.size(), 2u) << "both arithmetic modes have rows";
}

std::vector<std::string> FunctionNames() {
  std::vector<std::string> names;
  for (const auto& [name, call] : Functions()) names.push_back(name);
  return names;
}

// The function name becomes the last part of the test name, so map keys must stay free of
// characters gtest rejects there, such as spaces and hyphens.
INSTANTIATE_TEST_SUITE_P(Functions, OracleTable, testing::ValuesIn(FunctionNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Covers the opposite gap: a row with a misspelt name matches no parameter and would be skipped
// silently by every OracleTable test.
TEST(OracleTableRows, EveryRowNamesAKnownFunction) {
  for (const ReferenceRow& r : kRows) EXPECT_TRUE(Functions().count(r.function)) << r.function;
}

}  // namespace
