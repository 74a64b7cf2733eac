// The example values that the interpreter's documentation quotes, to the
// digits quoted there. The oracle table checks the same functions against
// the mathematics; this table checks that the documented numbers come out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>

#include "interp/fn_agm.h"
#include "interp/fn_binom_minmax.h"
#include "interp/fn_erf_gamma.h"
#include "interp/fn_hyperbolic.h"
#include "interp/fn_inverse_trig.h"
#include "interp/fn_lambert.h"
#include "interp/fn_polygamma.h"
#include "interp/fn_power_log.h"
#include "interp/fn_trig.h"
#include "interp/interpreter.h"
#include "shell/constants.h"

namespace {

using Eval = std::function<bool(const Interpreter&, Complex*)>;

// One row of the table. The loop sets the mode, runs eval and compares both parts of the result
// with expected. A false return from eval fails the test, so refused inputs have no place here.
struct Example {
  const char* what;
  // Decides the arithmetic mode on its own; the label is only printed. TAN(1) runs in complex mode
  // although its label does not say so.
  bool complexMode;
  Eval eval;
  // A real result is written {x, 0}, and the zero is checked too: the imaginary part is held to
  // the same tolerance as the real one.
  Complex expected;
  // Absolute, not relative. COS(-40i) is quoted as 1.1769e17, so its last digit is worth 1e13. A
  // tolerance of 0 asks for exact equality, as for BINOM(5, 2) = 10.
  long double tolerance;  // one unit of the last quoted digit (the quotes truncate)
};

// Receives the branch index from the functions that report one. No expectation reads it, and rows
// overwrite each other's value. It has static storage because the lambdas from OfBranch run long
// after OfBranch has returned, when the address of a local would dangle.
int32_t g_branch = 0;

template <class F>
Eval Of(F f, Complex z) {
  // Captured by value: the lambda is stored in kExamples and outlives the parameters f and z.
  return [f, z](const Interpreter& st, Complex* out) { return f(st, z, out); };
}
// The same binding for functions that take a branch index as a fourth argument.
template <class F>
Eval OfBranch(F f, Complex z) {
  return [f, z](const Interpreter& st, Complex* out) { return f(st, z, out, &g_branch); };
}

// Labels give operands in the order a user types them, which the calls do not always follow:
// LAMB(-1, -0.1) passes -0.1 first and the branch -1 second. Some rows pin the behaviour of the
// implementation rather than the mathematical value. AGM(0, 5) is 5 halved 47 times, 3.55e-14,
// where the limit is 0, and EIF(1) is finite for the same reason. AGM(1 + 3i, 2) equals AGM(1, 2),
// so the imaginary part has no effect. EIF takes the parameter m, not the modulus k: EIF(0.5) is
// 1.854, the integral for k squared = 0.5.
const Example kExamples[] = {
    {"TAN(1)", true, OfBranch(ComplexTan, Complex(1)), {1.5574077247L, 0}, 1e-10L},
    {"TAN(i)", true, OfBranch(ComplexTan, Complex(0, 1)), {0, 0.7615941560L}, 1e-10L},
    {"COS(-40i)", true, Of(ComplexCos, Complex(0, -40)), {1.1769e17L, 0}, 1e13L},
    {"ARCCOT(0)", false, Of(ComplexArccot, Complex(0)), {1.5707963267948965580L, 0}, 0},
    {"ARCCOT(-1)", false, Of(ComplexArccot, Complex(-1)), {2.3561944902L, 0}, 1e-10L},
    {"ARGTANH(0.5)", false, Of(ComplexArgtanh, Complex(0.5L)), {0.5493061443L, 0}, 1e-10L},
    {"ARGCOTH(2)", false, Of(ComplexArgcoth, Complex(2)), {0.5493061443L, 0}, 1e-10L},
    {"ARGSINH(1)", false, Of(ComplexArgsinh, Complex(1)), {0.8813735870L, 0}, 1e-10L},
    {"ARCSIN(0.5) complex", true, Of(ComplexArcsin, Complex(0.5L)), {0.5235987756L, 0}, 1e-10L},
    {"ARCTAN(1) complex", true, Of(ComplexArctan, Complex(1)), {0.7853981634L, 0}, 1e-10L},
    {"ARGSINH(1) complex", true, Of(ComplexArgsinh, Complex(1)), {0.8813735870L, 0}, 1e-10L},
    {"ARGTANH(0.5) complex", true, Of(ComplexArgtanh, Complex(0.5L)), {0.5493061443L, 0}, 1e-10L},
    // Mended: the principal value, the same as in real mode.
    {"ARGCOSH(2) complex", true, Of(ComplexArgcosh, Complex(2)), {1.3169578969L, 0}, 1e-10L},
    {"ARGCOSH(2)", false, Of(ComplexArgcosh, Complex(2)), {1.3169578969L, 0}, 1e-10L},
    {"ARCCOS(2) complex", true, Of(ComplexArccos, Complex(2)), {0, -1.3169578969L}, 1e-10L},
    {"COTH(0.7)", false, OfBranch(ComplexCoth, Complex(0.7L)), {1.654621635802629L, 0}, 1e-15L},
    {"CSCH(-2)", false, OfBranch(ComplexCsch, Complex(-2)), {-0.2757205647717832L, 0}, 1e-16L},
    {"COSH(0.7+0.3i)", true, Of(ComplexCosh, Complex(0.7L, 0.3L)), {1.199108751098743L, 0.2241768123375429L},
     1e-15L},
    {"TANH(-2+1.5i)", true, Of(ComplexTanh, Complex(-2, 1.5L)), {-1.036920282100185L, 0.005362060922003057L},
     1e-15L},
    {"SINH(i pi/2)", true, Of(ComplexSinh, Complex(0, HalfPiD)), {0, 1}, 1e-18L},
    {"ROOT(3, -8)", false, [](const Interpreter& st, Complex* o) { return ComplexRoot(st, 3, Complex(-8), o); },
     {-2, 0}, 1e-18L},
    {"ROOT(2, -4) complex", true, [](const Interpreter& st, Complex* o) { return ComplexRoot(st, 2, Complex(-4), o); },
     {0, 2}, 2e-16L},
    {"(-2)^3", false, [](const Interpreter& st, Complex* o) { return ComplexPower(st, Complex(-2), Complex(3), o); },
     {-8, 0}, 0},
    {"(-2)^-1", false, [](const Interpreter& st, Complex* o) { return ComplexPower(st, Complex(-2), Complex(-1), o); },
     {-0.5L, 0}, 0},
    {"POWER(3, MOD(4, 5))", false,
     [](const Interpreter& st, Complex* o) { return ModularPower(st, 3, Complex(4), Complex(5), o); }, {4, 0}, 0},
    {"POWER(-1, MOD(4, 5))", false,
     [](const Interpreter& st, Complex* o) { return ModularPower(st, -1, Complex(4), Complex(5), o); }, {1, 0}, 0},
    {"POWER(1, MOD(-3, 5))", false,
     [](const Interpreter& st, Complex* o) { return ModularPower(st, 1, Complex(-3), Complex(5), o); }, {-3, 0}, 0},
    {"LOG(100)", false, Of(ComplexLog, Complex(100)), {2, 0}, 1e-18L},
    {"LN(-1) complex", true, Of(ComplexLn, Complex(-1)), {0, PiD}, 0},
    {"i^i", true, [](const Interpreter& st, Complex* o) { return ComplexPower(st, Complex(0, 1), Complex(0, 1), o); },
     {std::exp(-HalfPiD), 0}, 1e-18L},
    {"ERF(0.5)", false, Of(ErfValue, Complex(0.5L)), {0.520499877813046L, 0}, 1e-15L},
    {"GAUSS(0)", false, Of(GaussValue, Complex(0)), {0.398942280401433L, 0}, 1e-15L},
    {"GAUSS(10)", false, Of(GaussValue, Complex(10)), {7.69e-23L, 0}, 1e-25L},
    {"GAMMA(5)", false, OfBranch(GammaValue, Complex(5)), {24, 0}, 24e-13L},
    {"GAMMA(0.5)", false, OfBranch(GammaValue, Complex(0.5L)), {std::sqrt(PiD), 0}, 1.8e-13L},
    {"GAMMA(-0.5)", false, OfBranch(GammaValue, Complex(-0.5L)), {-2 * std::sqrt(PiD), 0}, 3.6e-13L},
    {"GAMMA(-2.3)", false, OfBranch(GammaValue, Complex(-2.3L)), {-1.44710739425592L, 0}, 1.5e-13L},
    {"GAMMA(i)", true, OfBranch(GammaValue, Complex(0, 1)), {-0.1549L, -0.4980L}, 1e-4L},
    {"LAMB(0, 1)", false, [](const Interpreter& st, Complex* o) { return LambValue(st, Complex(1), Complex(0), o); },
     {0.567143290409784L, 0}, 1e-15L},
    {"LAMB(0, e)", false,
     [](const Interpreter& st, Complex* o) { return LambValue(st, Complex(2.718281828459045L), Complex(0), o); },
     {1, 0}, 1e-15L},
    {"LAMB(0, -1/e)", false, [](const Interpreter& st, Complex* o) { return LambValue(st, Complex(-InvE), Complex(0), o); },
     {-1, 0}, 0},
    {"LAMB(-1, -0.1)", false,
     [](const Interpreter& st, Complex* o) { return LambValue(st, Complex(-0.1L), Complex(-1), o); },
     {-3.57715206395730L, 0}, 1e-14L},
    {"LAMB(-1, -0.3)", false,
     [](const Interpreter& st, Complex* o) { return LambValue(st, Complex(-0.3L), Complex(-1), o); },
     {-1.78133702342163L, 0}, 1e-14L},
    {"LAMB(-1, -1e-15)", false,
     [](const Interpreter& st, Complex* o) { return LambValue(st, Complex(-1e-15L), Complex(-1), o); },
     {-38.1811174815476L, 0}, 1e-13L},
    {"BINOM(5, 2)", false, [](const Interpreter& st, Complex* o) { return BinomValue(st, Complex(5), 2, o); }, {10, 0},
     0},
    {"BINOM(0.5, 2)", false, [](const Interpreter& st, Complex* o) { return BinomValue(st, Complex(0.5L), 2, o); },
     {-0.125L, 0}, 0},
    {"BINOM(-1, 3)", false, [](const Interpreter& st, Complex* o) { return BinomValue(st, Complex(-1), 3, o); },
     {-1, 0}, 0},
    {"BINOM(60, 30)", false, [](const Interpreter& st, Complex* o) { return BinomValue(st, Complex(60), 30, o); },
     {1.18e17L, 0}, 1e15L},
    {"BINOM(5 + 3i, 2) complex", true,
     [](const Interpreter& st, Complex* o) { return BinomValue(st, Complex(5, 3), 2, o); }, {10, 0}, 0},
    {"AGM(1, 2)", false,
     [](const Interpreter& st, Complex* o) { return AgmValue(st, Complex(1), Complex(2), o, 1e-13L); },
     {1.456791031046907L, 0}, 1e-15L},
    {"AGM(24, 6)", false,
     [](const Interpreter& st, Complex* o) { return AgmValue(st, Complex(24), Complex(6), o, 1e-13L); },
     {13.45817148172561L, 0}, 1e-14L},
    {"AGM(0, 5)", false,
     [](const Interpreter& st, Complex* o) { return AgmValue(st, Complex(0), Complex(5), o, 1e-13L); },
     {3.55e-14L, 0}, 1e-16L},
    {"AGM(1 + 3i, 2) complex", true,
     [](const Interpreter& st, Complex* o) { return AgmValue(st, Complex(1, 3), Complex(2), o, 1e-13L); },
     {1.456791031046907L, 0}, 1e-15L},
    {"EIF(0)", false, [](const Interpreter& st, Complex* o) { return EifValue(st, Complex(0), o, 1e-13L); },
     {HalfPiD, 0}, 1e-18L},
    {"EIF(0.5)", false, [](const Interpreter& st, Complex* o) { return EifValue(st, Complex(0.5L), o, 1e-13L); },
     {1.854074677301372L, 0}, 1e-15L},
    {"EIF(0.9)", false, [](const Interpreter& st, Complex* o) { return EifValue(st, Complex(0.9L), o, 1e-13L); },
     {2.578092113348173L, 0}, 1e-15L},
    {"EIF(1)", false, [](const Interpreter& st, Complex* o) { return EifValue(st, Complex(1), o, 1e-13L); },
     {5.527e13L, 0}, 1e10L},
};

// Gives each test its own interpreter with the Bernoulli tables filled before the body runs. Mode
// changes made by one test cannot reach the other, since gtest builds a new fixture object per
// test.
class DocumentedExamples : public testing::Test {
 protected:
  void SetUp() override { InitBernoulliTables(st_); }
  Interpreter st_;
};

TEST_F(DocumentedExamples, QuotedValuesToTheirDigits) {
  for (const Example& e : kExamples) {
    // Set for every row, because st_ keeps the mode of the row before.
    st_.ComplexArithmetic = e.complexMode ? 1 : 0;
    // Declared inside the loop so that a result left by an earlier row cannot satisfy this one.
    Complex out;
    // A failed evaluation ends the whole test, so later rows are not reported; a value that is
    // merely off lets the loop go on.
    ASSERT_TRUE(e.eval(st_, &out)) << e.what;
    // A NaN result fails here as well, since it compares false with any tolerance.
    EXPECT_LE(std::fabs(out.re - e.expected.re), e.tolerance) << e.what << " re " << static_cast<double>(out.re);
    EXPECT_LE(std::fabs(out.im - e.expected.im), e.tolerance) << e.what << " im " << static_cast<double>(out.im);
  }
}

// A row for PSI(order, z). It has no mode field, as the mode comes from the array the row stands
// in.
struct PsiExample {
  // 0 is the digamma function and n its nth derivative: order 1 at z = 1 gives pi squared over 6,
  // 1.6449.
  int order;
  Complex z;
  Complex expected;
  long double tolerance;
};

// Runs one list of points per mode on the same interpreter, real mode first. Every point must
// succeed, including negative arguments between the poles.
TEST_F(DocumentedExamples, PolygammaInBothModes) {
  // The last row sits next to the pole at 0, where digamma behaves like -1/z: z = 2e-16 gives
  // about -5e15. The tolerance of 1e14 is 2 percent of that, while the other rows are held to many
  // more digits.
  const PsiExample realCases[] = {
      {0, Complex(1), {-0.5772156649015328L, 0}, 1e-16L},    {1, Complex(1), {1.644934066848226L, 0}, 1e-15L},
      {2, Complex(1), {-2.404113806319188L, 0}, 1e-15L},     {0, Complex(0.3L), {-3.502524222200132L, 0}, 1e-15L},
      {0, Complex(-0.4L), {0.9593807861068098L, 0}, 1e-16L}, {1, Complex(-2.7L), {14.76937584513L, 0}, 1e-11L},
      {3, Complex(-2.7L), {768.9626351155L, 0}, 1e-10L},     {0, Complex(2e-16L), {-5e15L, 0}, 1e14L},
  };
  // The first two rows repeat real-mode points with the same expected values and tolerances, so
  // both modes have to agree there. The rest have a nonzero imaginary part and exercise both parts
  // of the result.
  const PsiExample complexCases[] = {
      {1, Complex(-2.7L), {14.76937584513L, 0}, 1e-11L},
      {3, Complex(-2.7L), {768.9626351155L, 0}, 1e-10L},
      {0, Complex(3, 4), {1.550359817333L, 1.010502209186L}, 1e-12L},
      {0, Complex(-2.7L, 0.5L), {0.9278840128124L, 2.894790322716L}, 1e-12L},
      {1, Complex(3, 4), {0.1131531139468L, -0.1796800161842L}, 1e-13L},
  };
  for (bool complexMode : {false, true}) {
    st_.ComplexArithmetic = complexMode ? 1 : 0;
    // Both arms name the span type because the arrays differ in length, 8 and 5 rows, and so have
    // no common array type for the conditional.
    const std::span<const PsiExample> cases = complexMode ? std::span<const PsiExample>(complexCases)
                                                          : std::span<const PsiExample>(realCases);
    for (const PsiExample& e : cases) {
      Complex out;
      // Required by the call but not checked here.
      int32_t branch = 0;
      // The argument comes before the order, the reverse of the PSI(order, z) printed on failure,
      // and the order travels as a Complex. Swapping the two would still compile.
      ASSERT_TRUE(PolygammaValue(st_, e.z, Complex(e.order), &out, &branch)) << e.order;
      EXPECT_LE(std::fabs(out.re - e.expected.re), e.tolerance) << "PSI(" << e.order << ", " << static_cast<double>(e.z.re)
                                                               << ") mode " << complexMode;
      EXPECT_LE(std::fabs(out.im - e.expected.im), e.tolerance) << "PSI(" << e.order << ", " << static_cast<double>(e.z.re)
                                                               << ") mode " << complexMode;
    }
  }
}

}  // namespace
