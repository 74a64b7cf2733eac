// Derivative trees against numerical derivatives of their formulas: every
// keyword and a set of random compound formulas, first and second
// derivatives, in real and in complex arithmetic.
//
// The numerical derivative is a central difference with one Richardson
// step (error O(h^4)) in 80-bit arithmetic, h = 1e-3: the truncation error
// is then about 1e-13 times the fifth (sixth) derivative, and rounding adds
// about 1e-16 |f| / h (/ h^2) for functions accurate to double precision.
// Hence the tolerances: 1e-9 relative for first derivatives, 1e-6 for
// second ones. Points where the formula fails or changes branch within the
// stencil are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "interp/differentiate.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/keywords.h"
#include "interp/tests/tree_text.h"
#include "interp/tree_builders.h"
#include "interp/user_functions.h"

namespace {

constexpr long double kStep = 1e-3L;
constexpr long double kFirstTolerance = 1e-9L;
constexpr long double kSecondTolerance = 1e-6L;
constexpr int kPointsPerCase = 12;
constexpr int kPointsNeeded = 6;
constexpr long double kParameterA = 1.3L;

inline Complex Add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline Complex Sub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
inline Complex Scale(Complex a, long double k) { return {a.re * k, a.im * k}; }
inline long double Norm(Complex a) { return std::hypot(a.re, a.im); }

enum class Second { Numeric, Zero };  // Zero: the rule for the first derivative's code gives 0

struct Case {
  const char* covers;  // the keywords this formula exercises, blank-separated
  const char* formula;
  long double lo, hi;  // X (real mode) or Re Z (complex mode)
  Second second = Second::Numeric;
  long double tolerance = 1;  // factor on both tolerances
};

// Real mode; X is the variable, A a parameter.
const Case kRealCases[] = {
    {"! FACT", "X!+FACT(X/2)", 0.2, 3},
    {"ARCTAN ATN", "ARCTAN(X^2-1)+ATN(2X)", -2, 2},
    {"TAN", "TAN(X)", -1.2, 1.2},
    {"COS", "COS(X^2)", -2, 2},
    {"EXP", "EXP(SIN(X))", -3, 3},
    {"SINH COSH TANH", "SINH(X)+COSH(X/2)*TANH(X)", -3, 3},
    {"ARCCOS ARCSIN", "ARCCOS(X/2)-3ARCSIN(X/3)", -1.8, 1.8},
    {"LN", "LN(X)", 0.1, 5},
    {"ABS", "ABS(X)", -3, -0.1},
    {"ABS", "ABS(X,2X+1)", -3, 3},
    {"SIN", "SIN(3X)", -3, 3},
    {"SEC", "SEC(X)", -1.3, 1.3},
    {"CSC COT", "CSC(X)+COT(X)", 0.2, 3},
    {"ARG", "ARG(X,2)", -3, 3},
    {"SGN HVS", "SGN(X)*X^2+HVS(X-1)", -3, 3},
    {"FRAC", "FRAC(X)", -3, 3},
    {"LOG LG", "LOG(X)+LOG(3,X)+LG(X+4,2)", 0.1, 3},
    {"ITER", "ITER(3,X^2/4+X/3)", -1, 1, Second::Zero},
    {"ROOT", "ROOT(3,X)", 0.2, 3},
    {"MAX", "MAX(X,X^2)", -2, 2, Second::Zero},
    {"MIN", "MIN(SIN(X),1-X)", -2, 2, Second::Zero},
    {"SECH COTH CSCH", "SECH(X)+COTH(X)+CSCH(X)", 0.3, 3},
    {"POW POWER", "POW(3,X)-POWER(4,X-1)", -2, 2},
    {"SUM", "SUM(K*X^K,K,1,4)", -1.5, 1.5},
    {"PROD", "PROD(X+K,K,1,3)", 0, 2},
    {"ERF GAUSS", "ERF(X)+GAUSS(X)", -3, 3},
    {"IFPOS", "IFPOS(X^2|X-1,SIN(X))", -3, 3},
    {"GAMMA", "GAMMA(X)", 0.6, 4},
    {"CONJ", "CONJ(X^2)", -2, 2},
    {"CHI", "CHI(0,1,X)+X", -2, 3},
    {"FLOOR CEIL", "FLOOR(X)+CEIL(X)+X", -3, 3},
    {"LAMB", "LAMB(0,X)", -0.3, 3},
    {"LAMB", "LAMB(-1,X)", -0.35, -0.05, Second::Numeric, 100},
    {"PSI", "PSI(0,X)+PSI(2,X)", 1, 4},
    {"ARGSINH ARGCOSH", "ARGSINH(X)+ARGCOSH(X)", 1.1, 4},
    {"ARGTANH", "ARGTANH(X)", -0.9, 0.9},
    {"ARGCOTH ARCCOT", "ARGCOTH(X)+ARCCOT(X)", 1.1, 4},
    {"SQR SQRT", "SQR(X)+SQRT(X^2+1)", 0.1, 4},
    {"ARCSEC ARCCSC", "ARCSEC(X)+ARCCSC(X)", 1.1, 4},
    {"ARGSECH ARGCSCH", "ARGSECH(X)+ARGCSCH(X)", 0.1, 0.9},
    {"PI PHI DEG NINF PINF", "X*PHI+PI*DEG*X^2+ATN(X+NINF/PINF)", -3, 3},
    {"JOINX", "JOINX(X^2|1,2X-1)", -3, 3},
    {"JOINA", "JOINA(X^2|0,X^3)", -2, 2},  // A > 0: always the second piece
    {"DERX", "DERX(1,SIN(X)^2)", -3, 3},
    {"DERA", "DERA(1,A*X^3)", -2, 2},
    {"INTT", "INTT(T^2*X,0,X)", -2, 2},
    {"INTT", "INTT(T^3-T*X,0,X,50)", -2, 2},  // the count in the limit pair
    {"INTX", "X+INTX(X^2,0,A)", -2, 2},
    {"UDFNX UDFNY UDFNZ", "CUBE(COS(X))+DIFF(X,X^2)+MIX(X,2,X)", -2, 2},
    {"^", "(X^2+1)^(X/3)", -2, 2},
};

// Keywords whose derivative is the constant 0 whatever the letter does.
const char* const kZeroCases[] = {
    "INT(X)", "BINOM(X,2)", "RAND(X)", "RND(X)", "RANDOM(X)", "ZETA(X)", "AGM(X,1)", "MOD(X,3)",
    "GCD(X,4)", "HAIL(X)", "XDOT(X)", "EIF(X)", "EIS(X)",
};

// Complex mode; Z = X + iY, by X. The box Re Z in [lo, hi], Im Z in
// [0.2, 1] keeps clear of every branch cut (they lie on the axes).
const Case kComplexCases[] = {
    {"ARCTAN ATN", "ARCTAN(Z)+ATN(Z/2)", 0.3, 1.5},
    {"TAN COS SIN", "TAN(Z)+COS(Z)*SIN(Z)", 0.3, 1.2},
    {"EXP", "EXP(Z^2)", 0.3, 1.5},
    {"SINH COSH TANH", "SINH(Z)+COSH(Z)*TANH(Z)", 0.3, 1.5},
    {"ARCCOS ARCSIN", "ARCCOS(Z)+ARCSIN(Z)*Z", 0.3, 1.5},
    {"LN LOG", "LN(Z)+LOG(Z^2)", 0.3, 1.5},
    {"ABS", "ABS(Z^2+1)", 0.3, 1.5},
    {"ARG", "ARG(Z^2)", 0.3, 1.5},
    {"SEC CSC COT", "SEC(Z)+CSC(Z)+COT(Z)", 0.3, 1.5},
    {"ROOT", "ROOT(3,Z)", 0.3, 1.5},
    {"SECH COTH CSCH", "SECH(Z)+COTH(Z)+CSCH(Z)", 0.3, 1.5},
    {"POW POWER", "POW(3,Z)+POWER(2,X)", 0.3, 1.5},
    {"GAMMA !", "GAMMA(Z)+Z!", 0.3, 1.5},
    {"CIS", "CIS(Z)", 0.3, 1.5},
    {"RE IM CONJ", "RE(Z^2)+IM(Z^3)*CONJ(Z)", 0.3, 1.5},
    {"PSI", "PSI(0,Z)+PSI(1,Z)", 0.6, 2},
    {"ARGSINH ARGCOSH ARGTANH", "ARGSINH(Z)+ARGCOSH(Z)+ARGTANH(Z)", 0.3, 1.5},
    {"ARGCOTH ARCCOT", "ARGCOTH(Z)+ARCCOT(Z)", 0.3, 1.5},
    {"SQR SQRT", "SQRT(Z)+SQR(Z^2+1)", 0.3, 1.5},
    {"SUM PROD", "SUM(K*Z^K,K,1,3)+PROD(Z+K,K,1,3)", 0.3, 1.5},
    {"^", "Z^Z", 0.3, 1.5},
    {"I", "EXP(I*Z)*Y", 0.3, 1.5},
};

// Real-only functions (the value is taken of the real part alone) are
// checked in real mode only.
const std::set<std::string> kRealOnlyKeywords = {
    "INT",  "SGN", "FRAC", "HVS", "ERF",  "GAUSS", "FLOOR", "CEIL", "MAX",  "MIN",   "MOD", "GCD",
    "ITER", "LAMB", "IFPOS", "CHI", "LG", "ARCSEC", "ARCCSC", "ARGSECH", "ARGCSCH",
};

class DerivativeProperty : public ::testing::Test {
 public:
  void SetUp() override { Prepare(real, false); }

  static void Prepare(Interpreter& in, bool complex) {
    in.ComplexSyntax = complex;
    in.Setup();
    in.ComplexArithmetic = complex;
    AppendUserFunction(in, "CUBE", "X^3-SIN(X)", 1);
    AppendUserFunction(in, "DIFF", "X*Y-Y", 2);
    AppendUserFunction(in, "MIX", "X*Y+SIN(Z)", 3);
  }

  // Sets the evaluation point: X = x in real mode; X = Re z, Y = Im z and
  // Z = z in complex mode.
  static void SetPoint(Interpreter& in, Complex z) {
    in.VariableTable['A' - 64] = Complex(kParameterA);
    in.VariableTable['X' - 64] = Complex(z.re);
    in.VariableTable['Y' - 64] = Complex(z.im);
    in.VariableTable['Z' - 64] = in.ComplexArithmetic ? z : Complex(0);
  }

  static bool ValueAt(Interpreter& in, ExprNode* tree, Complex z, Complex* v) {
    SetPoint(in, z);
    if (!EvaluateTree(in, tree)) return false;
    *v = tree->value;
    if (!in.ComplexArithmetic) v->im = 0;
    return std::isfinite(v->re) && std::isfinite(v->im);
  }

  // Numerical first and second derivatives along X; false where the
  // formula fails or jumps inside the stencil.
  static bool Numerical(Interpreter& in, ExprNode* f, Complex z, Complex* d1, Complex* d2, Complex* f0) {
    const long double h = kStep;
    Complex c, p, m, hp, hm;
    if (!ValueAt(in, f, z, &c)) return false;
    in.BranchChanged = 0;
    if (!ValueAt(in, f, Add(z, Complex(h)), &p) || !ValueAt(in, f, Sub(z, Complex(h)), &m) ||
        !ValueAt(in, f, Add(z, Complex(h / 2)), &hp) || !ValueAt(in, f, Sub(z, Complex(h / 2)), &hm))
      return false;
    if (in.BranchChanged) return false;
    const Complex wide = Scale(Sub(p, m), 1 / (2 * h));
    const Complex narrow = Scale(Sub(hp, hm), 1 / h);
    *d1 = Scale(Sub(Scale(narrow, 4), wide), 1.0L / 3);
    const Complex wide2 = Scale(Add(Sub(p, Scale(c, 2)), m), 1 / (h * h));
    const Complex narrow2 = Scale(Add(Sub(hp, Scale(c, 2)), hm), 4 / (h * h));
    *d2 = Scale(Sub(Scale(narrow2, 4), wide2), 1.0L / 3);
    *f0 = c;
    return true;
  }

  static TreePtr Compile(Interpreter& in, const std::string& text, bool simplify) {
    in.SimplifyAfterCompile = simplify;
    const int e = in.CompileExpression(text.c_str());
    in.SimplifyAfterCompile = 1;
    EXPECT_EQ(e, 0) << text;
    return TreePtr(in.TakeCompiledTree());
  }

  static TreePtr Derive(Interpreter& in, const ExprNode* tree, bool simplify) {
    in.SimplifyAfterCompile = simplify;
    ExprNode* out = nullptr;
    Differentiate(in, tree, 'X', &out);
    in.SimplifyAfterCompile = 1;
    return TreePtr(out);
  }

  // Checks one formula at random points; the number of points used.
  static int Check(Interpreter& in, const std::string& formula, long double lo, long double hi, Second second,
                   long double factor, std::mt19937& rng) {
    // Formulas are differentiated as callers have them: compiled and
    // simplified. Integrals whose integrand holds X must not add to a cache.
    TreePtr f = Compile(in, formula, true);
    if (!f) return 0;
    TreePtr d1 = Derive(in, f.get(), true);
    TreePtr d1Raw = Derive(in, f.get(), false);
    TreePtr d2 = Compile(in, "DERX(2," + formula + ")", true);
    if (!d2) return 0;
    for (ExprNode* t : {f.get(), d1.get(), d1Raw.get(), d2.get()}) ResetIntegralCaches(t, 'X');
    std::uniform_real_distribution<double> re(static_cast<double>(lo), static_cast<double>(hi));
    std::uniform_real_distribution<double> im(0.2, 1.0);
    int used = 0;
    for (int i = 0; i < kPointsPerCase; ++i) {
      const Complex z(re(rng), in.ComplexArithmetic ? im(rng) : 0.0);
      Complex n1, n2, f0;
      if (!Numerical(in, f.get(), z, &n1, &n2, &f0)) continue;
      Complex s1, s1Raw, s2;
      if (!ValueAt(in, d1.get(), z, &s1) || !ValueAt(in, d2.get(), z, &s2)) {
        ADD_FAILURE() << formula << ": the derivative fails where the formula is smooth, at "
                      << static_cast<double>(z.re) << " + " << static_cast<double>(z.im) << "i";
        continue;
      }
      // Simplification changes no value of the derivative.
      if (ValueAt(in, d1Raw.get(), z, &s1Raw)) {
        EXPECT_LE(Norm(Sub(s1Raw, s1)), 1e-15L * (1 + Norm(s1))) << formula << " simplified first derivative";
      }
      ++used;
      const long double scale1 = 1 + Norm(f0) + Norm(s1);
      EXPECT_LE(Norm(Sub(s1, n1)), kFirstTolerance * factor * scale1)
          << formula << ": first derivative at " << static_cast<double>(z.re) << " + "
          << static_cast<double>(z.im) << "i is " << static_cast<double>(s1.re) << " + "
          << static_cast<double>(s1.im) << "i, numerically " << static_cast<double>(n1.re) << " + "
          << static_cast<double>(n1.im) << "i";
      if (second == Second::Zero) {
        EXPECT_EQ(Norm(s2), 0) << formula << ": second derivative";
        continue;
      }
      const long double scale2 = 1 + Norm(f0) + Norm(s1) + Norm(s2);
      EXPECT_LE(Norm(Sub(s2, n2)), kSecondTolerance * factor * scale2)
          << formula << ": second derivative at " << static_cast<double>(z.re) << " + "
          << static_cast<double>(z.im) << "i is " << static_cast<double>(s2.re) << " + "
          << static_cast<double>(s2.im) << "i, numerically " << static_cast<double>(n2.re) << " + "
          << static_cast<double>(n2.im) << "i";
    }
    return used;
  }

  Interpreter real;
};

TEST_F(DerivativeProperty, EveryKeywordInRealMode) {
  std::mt19937 rng(20240611);
  for (const Case& c : kRealCases) {
    const int used = Check(real, c.formula, c.lo, c.hi, c.second, c.tolerance, rng);
    EXPECT_GE(used, kPointsNeeded) << c.formula << ": too few points where it is smooth";
  }
}

TEST_F(DerivativeProperty, EveryKeywordInComplexMode) {
  Interpreter cx;
  Prepare(cx, true);
  std::mt19937 rng(777);
  for (const Case& c : kComplexCases) {
    const int used = Check(cx, c.formula, c.lo, c.hi, c.second, c.tolerance, rng);
    EXPECT_GE(used, kPointsNeeded) << c.formula << ": too few points where it is smooth";
  }
}

TEST_F(DerivativeProperty, CodesWithoutARuleGiveZeroInBothModes) {
  Interpreter cx;
  Prepare(cx, true);
  for (Interpreter* in : {&real, &cx}) {
    for (const char* text : kZeroCases) {
      TreePtr f = Compile(*in, text, false);
      TreePtr d = Derive(*in, f.get(), false);
      EXPECT_EQ(TreeText(d.get()), "0") << text;
    }
  }
}

// Every keyword of the table appears in some case above (families by one
// of their members); UDFN alone is no call a user can write.
TEST_F(DerivativeProperty, TheCasesCoverEveryKeyword) {
  std::set<std::string> covered;
  auto addWords = [&covered](const char* words) {
    std::string w;
    for (const char* p = words;; ++p) {
      if (*p == ' ' || *p == '\0') {
        if (!w.empty()) covered.insert(w);
        w.clear();
        if (!*p) break;
      } else {
        w += *p;
      }
    }
  };
  for (const Case& c : kRealCases) addWords(c.covers);
  for (const Case& c : kComplexCases) addWords(c.covers);
  for (const char* text : kZeroCases) covered.insert(std::string(text).substr(0, std::string(text).find('(')));
  auto isCovered = [&covered](const std::string& name) {
    if (covered.count(name)) return true;
    for (const char* family : {"JOIN", "DER", "INT", "UDFN"})
      if (name.size() == std::string(family).size() + 1 && name.rfind(family, 0) == 0)
        for (const std::string& c : covered)
          if (c.size() == name.size() && c.rfind(family, 0) == 0) return true;
    return false;
  };
  for (const KeywordRecord& k : kBuiltInKeywords) {
    if (std::string(k.name) == "UDFN") continue;
    EXPECT_TRUE(isCovered(k.name)) << k.name << " has no derivative case";
  }
  // The complex cases cover every keyword that is not real-only.
  std::set<std::string> complexCovered;
  for (const Case& c : kComplexCases) {
    std::string words = c.covers;
    size_t from = 0;
    while (from < words.size()) {
      size_t to = words.find(' ', from);
      if (to == std::string::npos) to = words.size();
      complexCovered.insert(words.substr(from, to - from));
      from = to + 1;
    }
  }
  for (const Case& c : kRealCases) {
    std::string words = c.covers;
    size_t from = 0;
    while (from < words.size()) {
      size_t to = words.find(' ', from);
      if (to == std::string::npos) to = words.size();
      const std::string w = words.substr(from, to - from);
      from = to + 1;
      const bool family = w.rfind("JOIN", 0) == 0 || w.rfind("DER", 0) == 0 || w.rfind("INT", 0) == 0 ||
                          w.rfind("UDFN", 0) == 0;
      if (family || kRealOnlyKeywords.count(w) || w == "PI" || w == "PHI" || w == "DEG" || w == "NINF" ||
          w == "PINF" || w == "FACT")
        continue;
      EXPECT_TRUE(complexCovered.count(w)) << w << " has no complex-mode case";
    }
  }
}

// Formulas of smooth functions built at random, with their domains kept
// safe by construction (denominators 2 + SIN(...), logarithms of 2 + COS).
class RandomFormula {
 public:
  RandomFormula(std::mt19937& rng, bool complex) : rng_(rng), complex_(complex) {}

  std::string Make(int depth) {
    if (depth == 0) {
      static const char* const kRealLeaves[] = {"X", "X", "A", "0.7", "2"};
      static const char* const kComplexLeaves[] = {"Z", "Z", "A", "0.7", "X"};
      return Pick(complex_ ? kComplexLeaves : kRealLeaves);
    }
    const std::string a = Make(depth - 1);
    switch (Below(complex_ ? 9 : 13)) {
      case 0: return "(" + a + ")+(" + Make(depth - 1) + ")";
      case 1: return "(" + a + ")-(" + Make(depth - 1) + ")";
      case 2: return "(" + a + ")*(" + Make(depth - 1) + ")";
      case 3: return "(" + a + ")^2";
      case 4: return "(" + a + ")^3";
      case 5: return "SIN(" + a + ")";
      case 6: return "COS(" + a + ")";
      case 7: return "EXP(SIN(" + a + "))";
      case 8: return "SINH(" + a + ")/4";
      case 9: return "(" + a + ")/(2+SIN(" + Make(depth - 1) + "))";
      case 10: return "LN(2+COS(" + a + "))";
      case 11: return "ATN(" + a + ")+TANH(" + a + ")";
      default: return "SQRT(1+(" + a + ")^2)*ERF(" + a + ")";
    }
  }

 private:
  template <size_t N> const char* Pick(const char* const (&list)[N]) { return list[Below(N)]; }
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  std::mt19937& rng_;
  bool complex_;
};

TEST_F(DerivativeProperty, RandomCompoundFormulas) {
  Interpreter cx;
  Prepare(cx, true);
  std::mt19937 rng(4242);
  for (Interpreter* in : {&real, &cx}) {
    RandomFormula gen(rng, in == &cx);
    for (int i = 0; i < 40; ++i) {
      const std::string formula = gen.Make(1 + i % 3);
      const long double lo = in == &cx ? 0.3L : -2.0L;
      const int used = Check(*in, formula, lo, 1.5, Second::Numeric, 1, rng);
      EXPECT_GE(used, kPointsNeeded) << formula;
    }
  }
}

TEST_F(DerivativeProperty, SecondDerivativeOfXCubedIsSixX) {
  TreePtr d2 = Compile(real, "DERX(2,X^3)", true);
  TreePtr raw = Compile(real, "DERX(2,X^3)", false);
  for (long double x : {-3.5L, -1.0L, 0.0L, 0.25L, 2.0L, 7.0L}) {
    for (ExprNode* t : {d2.get(), raw.get()}) {
      Complex v;
      ASSERT_TRUE(ValueAt(real, t, Complex(x), &v)) << static_cast<double>(x);
      EXPECT_LT(std::fabs(v.re - 6 * x), 1e-17L * (1 + std::fabs(x))) << static_cast<double>(x);
    }
  }
}

}  // namespace
