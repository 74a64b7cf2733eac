/*
 * Checks the zeta function of a real argument against tabulated values, at its exact zeros and
 * where it must report failure. Each call gets an interpreter, whose ComplexArithmetic flag
 * decides whether an imaginary part in the argument matters, and returns success apart from the
 * value. The table and the failure rows complement each other: arguments just inside a limit stand
 * in the first, those just beyond it in the second.
 */
#include "interp/riemann_zeta.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/interpreter.h"

namespace {

// Reference values from mpmath at 40 digits; every argument is exact in
// binary. The tolerance is relative.
struct ZetaCase {
  long double s;
  long double zeta;
  long double tolerance;
};

constexpr long double kTight = 2e-18L;
constexpr long double kNegative = 1e-18L;  // through the functional equation
// Far left, pi^(s-1) carries the rounding of pi times |s|.
constexpr long double kFarLeft = 1e-16L;

// The rows crowd around the delicate places. Near the pole zeta(1 + h) is about 1/h + 0.5772, so h
// = 2^-50 gives 2^50 + 0.5772 and h = -2^-50 gives -2^50 + 0.5772. The pairs at 2^-66 check that
// the slope at 0 is not lost beside -0.5.
const ZetaCase kZetaCases[] = {
    {0.5L, -1.460354508809586812889499L, kTight},
    {0.75L, -3.44128538694522289439514L, kTight},
    {0.9990234375L, -1.023422855448942978654103e+3L, kTight},
    {1.0009765625L, 1.024577286769504594057868e+3L, kTight},
    {1.0L + 0x1p-50L, 1125899906842624.577215665L, kTight},
    {1.0L - 0x1p-50L, -1125899906842623.422784335L, kTight},
    {1.5L, 2.612375348685488343348568L, kTight},
    {2.0L, 1.644934066848226436472415L, kTight},
    {3.0L, 1.202056903159594285399738L, kTight},
    {4.25L, 1.06695419071121453245037L, kTight},
    {10.0L, 1.000994575127818085337146L, kTight},
    {30.0L, 1.000000000931327432419668L, kTight},
    {39.75L, 1.000000000001081577678657L, kTight},
    {40.0L, 1.000000000000909494784026L, kTight},
    {41.0L, 1.000000000000454747378304L, kTight},
    {64.0L, 1.00000000000000000005421L, kTight},
    {100.0L, 1.0L, kTight},
    {0.4375L, -1.24298308881728156456349L, kTight},
    {0.25L, -0.8132784052618916565214478L, kTight},
    {0.125L, -0.6327756234986952552935253L, kTight},
    {0x1p-66L, -0.5000000000000000000124539L, kTight},
    {-0x1p-66L, -0.4999999999999999999875461L, kTight},
    {0x1p-100L, -0.5L, kTight},
    {0.0L, -0.5L, kTight},
    {-0.125L, -0.3990696689450450355098693L, kNegative},
    {-0.5L, -0.2078862249773545660173067L, kNegative},
    {-1.0L, -0.08333333333333333333333333L, kNegative},
    {-2.5L, 8.516928777850330542358567e-3L, kNegative},
    {-3.0L, 8.333333333333333333333333e-3L, kNegative},
    {-4.75L, -0.003824110869872936157923348L, kNegative},
    {-10.5L, 0.01114612247394281413613868L, kNegative},
    {-13.0L, -0.08333333333333333333333333L, kNegative},
    {-30.5L, 149774871.2779347548386819L, kNegative},
    {-99.5L, 7.996482970848557241896434e+76L, 1e-17L},
    {-170.25L, 4.114906831788739641057225e+170L, 1e-17L},
    {-500.5L, -1.993104443671251902868013e+735L, kFarLeft},
    {-1000.5L, -7.554119756510561687363742e+1769L, kFarLeft},
    {-1150.5L, 7.416852176063489291829669e+2104L, kFarLeft},
};

TEST(RiemannZetaTest, MatchesReferenceValues) {
  Interpreter in;
  for (const ZetaCase& c : kZetaCases) {
    Complex v;
    ASSERT_TRUE(ZetaValue(in, Complex(c.s), &v)) << static_cast<double>(c.s);
    // The error is compared with tolerance * |zeta| because the values range from about 0.004 to
    // 1e2104, where no absolute bound would fit.
    EXPECT_LE(std::fabs(v.re - c.zeta), c.tolerance * std::fabs(c.zeta))
        << "s = " << static_cast<double>(c.s) << ": got " << static_cast<double>(v.re) << ", relative error "
        << static_cast<double>(std::fabs(v.re - c.zeta) / std::fabs(c.zeta));
    EXPECT_EQ(v.im, 0.0L);
  }
}

TEST(RiemannZetaTest, TrivialZerosAreExact) {
  Interpreter in;
  for (long double s : {-2.0L, -4.0L, -20.0L, -1200.0L, -100000.0L}) {
    // A nonzero start shows that the zero is really stored. At -100000 the zero must be recognised
    // before any size limit applies, since -1200.5 already fails.
    Complex v(1, 1);
    ASSERT_TRUE(ZetaValue(in, Complex(s), &v)) << static_cast<double>(s);
    EXPECT_EQ(v.re, 0.0L) << static_cast<double>(s);
  }
}

TEST(RiemannZetaTest, FailuresOfTheDomain) {
  Interpreter in;
  struct Row {
    Complex s;
    bool complexMode;
  };
  // 2^-60 is about 8.7e-19 and falls within the pole's 1e-16, while the 2^-50 of the table, about
  // 8.9e-16, does not. The argument -1e6 - 1 is odd, so it is no trivial zero.
  const Row kRows[] = {
      {{1.0L}, false},
      {{1.0L + 0x1p-60L}, false},  // within 1e-16 of the pole
      {{1.0L - 0x1p-60L}, false},
      {{-1200.5L}, false},                  // |zeta| beyond e^5000
      {{-1e6L - 1.0L}, false},
      {{-INFINITY}, false},
      {{NAN}, false},
      {{2.0L, 0.5L}, true},                 // not real
      {{2.0L, 1e-15L}, true},
  };
  for (const Row& r : kRows) {
    in.ComplexArithmetic = r.complexMode;
    Complex v;
    EXPECT_FALSE(ZetaValue(in, r.s, &v)) << static_cast<double>(r.s.re) << " " << static_cast<double>(r.s.im);
  }
}

TEST(RiemannZetaTest, RealModeIgnoresTheImaginaryPart) {
  Interpreter in;
  Complex v;
  ASSERT_TRUE(ZetaValue(in, Complex(2.0L, 3.0L), &v));
  EXPECT_NEAR(static_cast<double>(v.re), 1.6449340668482264, 1e-15);
  // The flag stays set for the calls below. An imaginary part of 1e-17 then still passes as real,
  // whereas 1e-15 is refused in the failure rows.
  in.ComplexArithmetic = 1;
  ASSERT_TRUE(ZetaValue(in, Complex(2.0L, 1e-17L), &v));
  EXPECT_EQ(v.im, 0.0L);
  ASSERT_TRUE(ZetaValue(in, Complex(INFINITY), &v));
  EXPECT_EQ(v.re, 1.0L);
}

}  // namespace
