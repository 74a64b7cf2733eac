// The guessing game's generators over many seeds: every text compiles and
// is the function its kind promises (its parameters read back from the
// text), and the asymptotes are where that function has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "interp/evaluate_entry.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/draw_test_hooks.h"
#include "platform/system.h"
#include "platform/test_hooks.h"
#include "shell/dvk_frame.h"
#include "shell/helpers.h"
#include "win2d/guess_examples.h"
#include "win2d/guess_win.h"

namespace {

// Draws several hundred seeded examples per kind and checks each formula against a closed form
// computed apart from the game's own evaluator. Example sets the flags and degrees, seeds the
// generator and has the window make one example; a regular expression then reads the parameters
// back out of the text. MatchesForm compares the compiled tree of item 0 with a lambda built from
// those parameters, and Values turns the asymptote lists into vectors for comparison. Text, tree,
// lists and view live in the one window, so they belong together only until the next Example call.
constexpr int kX = 'X' - '@';
constexpr int kSeeds = 500;
constexpr long double kPi = std::numbers::pi_v<long double>;

// Follows the owning next pointers and keeps the list's order, so a comparison with an ascending
// vector also checks that the nodes are sorted and not repeated.
std::vector<long double> Values(const AsymptoteList& list) {
  std::vector<long double> out;
  for (const AsymptoteNode* n = list.get(); n; n = n->next.get()) out.push_back(n->value);
  return out;
}

// Reads a coefficient as a formula writes it, where a missing number means one: "" gives 1, "-"
// gives -1 and "-3" gives -3.
int IntOf(const std::string& s, int empty = 1) {
  if (s.empty()) return empty;
  if (s == "-") return -empty;
  if (s == "+") return empty;
  return std::stoi(s);
}

// "(x-r)" and "(x+r)" factors of a text part, as their points.
std::vector<int> Points(const std::string& text) {
  // The point has the opposite sign to the one written, so "(x+4)(x-2)" gives -4 and 2. Repeated
  // factors stay repeated, in text order.
  static const std::regex factor("\\(x([+-])(\\d)\\)");
  std::vector<int> out;
  for (std::sregex_iterator it(text.begin(), text.end(), factor), end; it != end; ++it)
    out.push_back((*it)[1] == "-" ? std::stoi((*it)[2]) : -std::stoi((*it)[2]));
  return out;
}

class GuessExamplesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers 1 to a message box, so that no test waits for a user.
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory);
    win = std::make_unique<TPlotGWin>(nullptr, "adivinhe");
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 1000, 800);
    win->UpdateView();
  }
  void TearDown() override {
    // The window goes before the pending messages are pumped, and the box hook is removed last so
    // that a box shown during the teardown is still answered.
    if (win && win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::ProcessMessages();
    testhooks::SetMessageBoxHook(nullptr);
  }
  // Only kind k, the option as given, degrees lo..hi; one new example.
  std::string Example(int k, bool option, unsigned seed, int lo = 1, int hi = 8) {
    TPlotGWin& w = *win;
    // Slot 0 holds the option and slot k the kind. Clearing the rest first leaves k as the only
    // kind that can be drawn.
    for (uint8_t& f : w.EnableFlags) f = 0;
    w.EnableFlags[0] = option;
    w.EnableFlags[k] = 1;
    w.LowestDegree = lo;
    w.HighestDegree = hi;
    // Seeding right before the draw makes the example depend on the arguments alone, not on the
    // examples or sample points taken earlier.
    SeedRandom(seed);
    w.NewGuessExample();
    // The result is a copy, because the next example writes over this text.
    return w.Item(0).text[1];
  }
  // Evaluates the hidden formula with X as the variable, passed as its letter number 'X' - '@' =
  // 24. False means that the formula has no value at x.
  bool At(long double x, long double* y) {
    return EvaluateTreeAt(win->Interp, win->Item(0).tree[1], kX, x, y);
  }
  // The compiled text against the closed form at 25 random x of the view
  // where both are defined; at least one must be.
  template <class Form>
  void MatchesForm(const std::string& text, Form form) {
    // An ASSERT in a helper leaves only the helper; the calling test goes on with its next check.
    ASSERT_NE(win->Item(0).tree[1], nullptr) << text;
    int compared = 0;
    for (int i = 0; i < 25; ++i) {
      const long double x = RandomBetween(win->ViewBox.xmin, win->ViewBox.xmax);
      long double y = 0, expected = 0;
      // The form is asked first and may refuse a point; infinite values and points where the tree
      // has no value are passed over too, not counted as failures.
      if (!form(x, &expected) || !std::isfinite(expected) || !At(x, &y)) continue;
      ++compared;
      // The tolerance is relative above 1 and absolute below it: an expected 250 allows 2.5e-10,
      // an expected 0.01 allows 1e-12.
      EXPECT_LE(std::fabs(y - expected), 1e-12L * std::max(1.0L, std::fabs(expected))) << text << " at " << (double)x;
    }
    // Without this a formula that has no value at the sampled points would pass with nothing
    // compared.
    EXPECT_GT(compared, 0) << text;
  }
  std::unique_ptr<TPlotGWin> win;
};

TEST_F(GuessExamplesTest, PolynomialsAndRationalsHaveTheirFactorsAndPoles) {
  // Groups 2 and 3 are a fractional coefficient, 4 the abs, 5 the numerator and 7 the denominator.
  // "(9/32)abs( (x+4)(x-2)/((x+3)(x-1)) )" gives 9, 32, "abs( " and the two products. Group 7 is
  // greedy and may take in the closing " )", which does not matter since Points only searches for
  // factors.
  static const std::regex shape("^(\\((-?\\d+)/(\\d+)\\)|-?\\d+|-)?(abs\\( )?([^/]*?)(/(\\(.*\\)|\\(x[+-]\\d\\)))?( \\))?$");
  int fallbacks = 0;
  for (int kind : {1, 2}) {
    for (bool option : {false, true}) {
      for (int s = 0; s < kSeeds; ++s) {
        // Rationals from degree 1 (a zero over a pole), polynomials from 2
        // (degree 1 is a line, below).
        const int degree = kind == 2 ? 1 + s % 8 : 2 + s % 7;
        // Equal bounds fix the degree, so s = 9 asks for a rational of degree 2 or a polynomial of
        // degree 4.
        const std::string text = Example(kind, option, 1000 + s, degree, degree);
        // These two texts are the generators' fallbacks and have three factors whatever degree was
        // asked, so the count of factors below would not hold for them. An ordinary draw that
        // happens to give the same text is counted here as well.
        if (text == "(x-1)(x-2)(x+1)" || text == "(x-1)(x-2)/(x+1)") {
          ++fallbacks;
          continue;
        }
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, shape)) << text;
        const std::vector<int> roots = Points(m[5]), poles = Points(m[7]);
        // Rationals of degree 1 and 2 carry one factor more than their degree: degree 1 has two
        // factors, degree 2 has three, and degree 5 has five.
        const int factors = kind == 2 && degree <= 2 ? degree + 1 : degree;
        EXPECT_EQ(roots.size() + poles.size(), static_cast<size_t>(factors)) << text;
        EXPECT_EQ(kind == 1, poles.empty()) << text;
        for (int r : roots) EXPECT_TRUE(r != 0 && std::abs(r) <= 4) << text;
        for (int r : poles) EXPECT_TRUE(r != 0 && std::abs(r) <= 4) << text;
        long double c = 1;
        // Group 2 takes part only in a fraction, so it is tested before group 1, which also
        // matches a whole number or a lone minus.
        if (m[2].matched)
          c = static_cast<long double>(std::stoi(m[2])) / std::stoi(m[3]);
        else if (m[1].matched)
          c = IntOf(m[1]);
        const bool absolute = m[4].matched;
        // At a pole the division gives an infinity, which MatchesForm skips, so the form needs no
        // test of its own.
        MatchesForm(text, [&](long double x, long double* y) {
          long double v = c;
          for (int r : roots) v *= x - r;
          for (int r : poles) v /= x - r;
          *y = absolute ? std::fabs(v) : v;
          return true;
        });
        long double f0 = 0;
        ASSERT_TRUE(At(0, &f0)) << text;
        // The intercept must be a whole number other than zero. For
        // "(9/32)(x+4)(x+2)(x-2)(x-4)/((x+3)(x+1)(x-1)(x-3))" it is 9/32 * 64/9 = 2.
        EXPECT_NEAR(f0, std::round(f0), 1e-9L) << text;
        EXPECT_NE(std::round(f0), 0) << text;
        // Built in ascending order with each pole once, so a repeated pole must still give a
        // single node.
        std::vector<long double> expectedPoles;
        for (int r = -4; r <= 4; ++r)
          if (std::count(poles.begin(), poles.end(), r)) expectedPoles.push_back(r);
        EXPECT_EQ(Values(win->VerticalAsymptotes), expectedPoles) << text;
        // Near a simple pole the value grows as one over the distance, so from 0.25 to 1e-9 it
        // rises about 2.5e8 times. A root on the same point would cancel the pole and fall far
        // short of the 1e7 asked.
        for (long double v : expectedPoles) {
          for (long double side : {-1.0L, 1.0L}) {
            long double near = 0, off = 0;
            ASSERT_TRUE(At(v + side * 1e-9L, &near) && At(v + side * 0.25L, &off)) << text;
            EXPECT_GT(std::fabs(near), 1e7L * std::fabs(off)) << text << " at " << (double)v;
          }
        }
      }
    }
  }
  // Degree 8 rationals fall back about a quarter of the time, others seldom.
  EXPECT_LT(fallbacks, 2 * kSeeds / 7);
}

// Fixed seeds make the counts repeatable. The accepted band of 460 to 620 in 2000 is 23 to 31
// percent, while a polynomial of the same degree must not fall back at all.
TEST_F(GuessExamplesTest, DegreeEightRationalsFallBackAboutAQuarterOfTheTime) {
  int rationalFallbacks = 0, polynomialFallbacks = 0;
  for (int s = 0; s < 2000; ++s)
    rationalFallbacks += Example(2, false, 5000 + s, 8, 8) == "(x-1)(x-2)/(x+1)";
  for (int s = 0; s < 1000; ++s) polynomialFallbacks += Example(1, false, 9000 + s, 8, 8) == "(x-1)(x-2)(x+1)";
  EXPECT_GE(rationalFallbacks, 460);
  EXPECT_LE(rationalFallbacks, 620);
  EXPECT_EQ(polynomialFallbacks, 0);
}

TEST_F(GuessExamplesTest, TrigonometricExamplesAndTheirAsymptotes) {
  // Groups 2, 4 and 5 are amplitude, frequency and offset: "-2csc(2x)+1" gives -2, 2 and 1, and
  // "sin(x)" leaves the frequency empty, which IntOf reads as 1.
  static const std::regex shape("^(abs\\()?(-?\\d+|-)?(sin|cos|tan|sec|csc|cot)\\((\\d*)x\\)([+-]\\d)?(\\))?$");
  for (int kind = 4; kind <= 9; ++kind) {
    for (bool option : {false, true}) {
      for (int s = 0; s < kSeeds; ++s) {
        const std::string text = Example(kind, option, 20000 + s);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, shape)) << text;
        const int A = m[2].matched ? IntOf(m[2]) : 1;
        const int B = IntOf(m[4]);
        const int C = m[5].matched ? std::stoi(m[5]) : 0;
        const bool absolute = m[1].matched;
        // Tangent and cotangent take no amplitude but a sign, and come with a view 6.4 wide on
        // either side of its centre.
        if (kind == 6 || kind == 9) {
          EXPECT_EQ(std::abs(A), 1) << text;
          EXPECT_EQ(win->HalfExtents.x, 6.4L) << text;
        }
        MatchesForm(text, [&](long double x, long double* y) {
          const long double t = B * x;
          long double f = 0;
          switch (kind) {
            case 4: f = std::sin(t); break;
            case 5: f = std::cos(t); break;
            case 6: f = std::tan(t); break;
            case 7: f = 1 / std::cos(t); break;
            case 8: f = 1 / std::sin(t); break;
            default: f = 1 / std::tan(t); break;
          }
          // Close to a pole the two roundings part too far.
          if (std::fabs(f) > 1e3L) return false;
          *y = A * f + C;
          // The abs encloses the offset too, so it is applied after C has been added.
          if (absolute) *y = std::fabs(*y);
          return true;
        });
        std::vector<long double> expected;
        if (kind >= 6) {
          // Poles lie pi / B apart, starting half a step from zero for tan and sec and at zero for
          // csc and cot. With B = 2 the tangent has first = 0.785398 and p = 1.570796, and 40
          // steps either way reach past 62.
          const long double p = kPi / B, first = kind == 6 || kind == 7 ? p / 2 : 0;
          for (int k = -40; k <= 40; ++k) {
            const long double v = first + k * p;
            if (v > win->ViewBox.xmin && v < win->ViewBox.xmax) expected.push_back(v);
          }
        }
        const std::vector<long double> nodes = Values(win->VerticalAsymptotes);
        // The sizes must agree before the loop indexes both vectors.
        ASSERT_EQ(nodes.size(), expected.size()) << text;
        for (size_t i = 0; i < nodes.size(); ++i) EXPECT_NEAR(nodes[i], expected[i], 1e-12L) << text;
      }
    }
  }
}

TEST_F(GuessExamplesTest, TheTangentsNodes) {
  TPlotGWin& w = *win;
  // MakeTrigExample is called directly here, so the nodes of the example that the window already
  // holds are dropped first.
  FreeAsymptoteList(w.VerticalAsymptotes);
  QueueRandomValues({0, 1, 1, 0, 2});
  MakeTrigExample(w, 6);
  ASSERT_STREQ(w.Item(0).text[1], "tan(2x)-1");
  const std::vector<long double> nodes = Values(w.VerticalAsymptotes);
  // The poles of tan(2x) are odd multiples of pi / 4. Within 6.4 of zero these are 0.785, 2.356,
  // 3.927 and 5.498 with their negatives; the next, 7.069, is outside.
  ASSERT_EQ(nodes.size(), 8u);
  EXPECT_NEAR(nodes[3], -0.785398L, 1e-6L);
  EXPECT_NEAR(nodes[4], 0.785398L, 1e-6L);
  EXPECT_NEAR(nodes[0], -5.497787L, 1e-6L);
  EXPECT_NEAR(nodes[7], 5.497787L, 1e-6L);
}

TEST_F(GuessExamplesTest, ExponentialsApproachTheirAsymptote) {
  // In "-2*3^(x-1)+3" group 2 is "-2*", group 3 the base 3, group 5 the shift "-1" and group 6 the
  // offset "+3". The offset is written even when it is zero.
  static const std::regex shape("^(abs\\()?(-?\\d+\\*|-)?(\\d)\\^(x|\\(x([+-]\\d)\\))([+-]\\d)(\\))?$");
  for (bool option : {false, true}) {
    for (int s = 0; s < kSeeds; ++s) {
      const std::string text = Example(10, option, 30000 + s);
      std::smatch m;
      ASSERT_TRUE(std::regex_match(text, m, shape)) << text;
      const std::string as = m[2].str();
      const int a = as.empty() ? 1 : as == "-" ? -1 : std::stoi(as.substr(0, as.size() - 1));
      const int b = std::stoi(m[3]);
      // The sign turns over: "(x-1)" is a shift c of 1, and the form uses x - c.
      const int c = m[5].matched ? -std::stoi(m[5]) : 0;
      const int d = std::stoi(m[6]);
      const bool absolute = m[1].matched;
      MatchesForm(text, [&](long double x, long double* y) {
        *y = a * std::pow(static_cast<long double>(b), x - c) + d;
        if (absolute) *y = std::fabs(*y);
        return true;
      });
      const std::vector<long double> nodes = Values(win->HorizontalAsymptotes);
      EXPECT_TRUE(Values(win->VerticalAsymptotes).empty());
      // With no offset the curve approaches the x axis, and no node is kept for that.
      if (d == 0) {
        EXPECT_TRUE(nodes.empty()) << text;
        continue;
      }
      ASSERT_EQ(nodes.size(), 1u) << text;
      long double far = 0;
      // Fifty units left of the view the power term has died away, since even 2^-50 is about
      // 9e-16. What remains is the offset, or its absolute value under abs, so the node must
      // follow the abs as well.
      ASSERT_TRUE(At(win->ViewBox.xmin - 50, &far)) << text;
      EXPECT_LT(std::fabs(far - nodes[0]), 1e-12L) << text;
      long double y0 = 0;
      ASSERT_TRUE(At(0, &y0));
      // The point where the curve crosses the y axis must be strictly inside the view.
      EXPECT_GT(y0, win->ViewBox.ymin) << text;
      EXPECT_LT(y0, win->ViewBox.ymax) << text;
    }
  }
}

TEST_F(GuessExamplesTest, LogarithmsFailAtTheirAsymptote) {
  // In "2-log(x-1)/log(3)" the groups 2 to 5 are 2, "-", "x-1" and 3.
  static const std::regex shape("^(abs\\()?(-?\\d)([+-])log\\((.*)\\)/log\\((\\d)\\)(\\))?$");
  // Groups 1 and 2 serve "x-1" and "abs(x+2)"; groups 3 and 4 serve the forms that begin with the
  // number, such as "3-x".
  static const std::regex argument("^(abs\\()?x([+-]\\d)?\\)?$|^(\\d)([+-])x$");
  for (int kind = 11; kind <= 13; ++kind) {
    for (bool option : {false, true}) {
      for (int s = 0; s < kSeeds; ++s) {
        const std::string text = Example(kind, option, 40000 + s);
        std::smatch m, g;
        ASSERT_TRUE(std::regex_match(text, m, shape)) << text;
        // The argument needs a named string, because the match g keeps iterators into it.
        const std::string arg = m[4];
        ASSERT_TRUE(std::regex_match(arg, g, argument)) << text;
        const int d = std::stoi(m[2]);
        const int sign = m[3] == "-" ? -1 : 1;
        const int b = std::stoi(m[5]);
        const bool absolute = m[1].matched;
        EXPECT_EQ(kind == 13, g[1].matched) << text;
        // The node c and the argument as a function of x.
        int c = 0, direction = 1;
        // "3-x" gives c = 3 and direction -1, so direction * (x - c) is 3 - x again; "3+x" gives c
        // = -3 and direction 1.
        if (g[3].matched) {
          c = g[4] == "-" ? std::stoi(g[3]) : -std::stoi(g[3]);
          direction = g[4] == "-" ? -1 : 1;
        } else if (g[2].matched) {
          c = -std::stoi(g[2]);
        }
        // Kind 12 puts the number first only when there is one; with c = 0 its argument is a plain
        // x.
        EXPECT_EQ(kind == 12 && c != 0, g[3].matched) << text;
        MatchesForm(text, [&](long double x, long double* y) {
          long double u = direction * (x - c);
          if (kind == 13) u = std::fabs(u);
          if (!(u > 0)) return false;
          *y = d + sign * std::log(u) / std::log(static_cast<long double>(b));
          if (absolute) *y = std::fabs(*y);
          return true;
        });
        const std::vector<long double> nodes = Values(win->VerticalAsymptotes);
        // A pole on the y axis gets no node, though evaluation must still fail there, as checked
        // below.
        if (c == 0) {
          EXPECT_TRUE(nodes.empty()) << text;
        } else {
          ASSERT_EQ(nodes, std::vector<long double>{static_cast<long double>(c)}) << text;
        }
        long double y = 0;
        EXPECT_FALSE(At(c, &y)) << text;
        // Only a side where the logarithm exists is tested. For "2-log(x-1)/log(3)" the value at 1
        // + 1e-9 is about 20.9.
        for (long double side : {-1e-9L, 1e-9L}) {
          if (At(c + side, &y)) EXPECT_GT(std::fabs(y), 15) << text;
        }
      }
    }
  }
}

TEST_F(GuessExamplesTest, PowersParabolasAndLinesAreTheirClosedForms) {
  // The exponent and the root index come first: "pow(3,root(2,x-1))+2" is the square root of x -
  // 1, cubed, plus 2. Without pow the exponent is 1.
  static const std::regex power("^(abs\\()?(pow\\((\\d),)?root\\((\\d),x([+-]\\d)?\\)\\)?([+-]\\d)?(\\))?$");
  static const std::regex parabola(
      "^(abs\\()?(-?\\d[+-])?(\\((-?\\d+)/(\\d+)\\)|(\\d+))?\\(x([+-]\\d)\\)\\(x([+-]\\d)\\)(\\))?$");
  static const std::regex line("^(-)?(\\((\\d)/(\\d)\\)|(\\d)|1/2)?(abs)?\\(?x([+-]\\d)\\)?$");
  for (bool option : {false, true}) {
    for (int s = 0; s < kSeeds; ++s) {
      std::string text = Example(14, option, 50000 + s);
      std::smatch m;
      ASSERT_TRUE(std::regex_match(text, m, power)) << text;
      {
        const int p = m[3].matched ? std::stoi(m[3]) : 1, q = std::stoi(m[4]);
        const int h = m[5].matched ? std::stoi(m[5]) : 0, c = m[6].matched ? std::stoi(m[6]) : 0;
        // Equal exponent and index would cancel and leave a straight line.
        EXPECT_NE(p, q) << text;
        const bool absolute = m[1].matched;
        MatchesForm(text, [&](long double x, long double* y) {
          // Left of the root's start the form gives no value, so an odd root is compared only
          // where its argument is not negative.
          if (x + h < 0) return false;
          *y = std::pow(std::pow(x + h, 1.0L / q), static_cast<long double>(p)) + c;
          if (absolute) *y = std::fabs(*y);
          return true;
        });
      }
      // m keeps iterators into text, so its groups must be used up before text is assigned and
      // matched anew.
      text = Example(3, option, 60000 + s);
      ASSERT_TRUE(std::regex_match(text, m, parabola)) << text;
      {
        // The group holds the vertex height with the sign of the square behind it: "1-" means b =
        // 1 and a parabola that opens downwards.
        const std::string bs = m[2];
        const int b = bs.empty() ? 0 : std::stoi(bs.substr(0, bs.size() - 1));
        const int sign = bs.empty() || bs.back() == '+' ? 1 : -1;
        long double k = 1;
        if (m[4].matched) k = static_cast<long double>(std::stoi(m[4])) / std::stoi(m[5]);
        if (m[6].matched) k = std::stoi(m[6]);
        ASSERT_EQ(m[7], m[8]) << text;
        const int h = -std::stoi(m[7]);
        EXPECT_NE(h, 0) << text;
        const bool absolute = m[1].matched;
        MatchesForm(text, [&](long double x, long double* y) {
          *y = b + sign * k * (x - h) * (x - h);
          if (absolute) *y = std::fabs(*y);
          return true;
        });
        // The view is centred on the vertex itself, h and b, with or without abs.
        EXPECT_EQ(win->ViewCentre.x, h) << text;
        EXPECT_EQ(win->ViewCentre.y, b) << text;
      }
      // A line is a kind 1 polynomial with both degree bounds at 1.
      text = Example(1, option, 70000 + s, 1, 1);
      ASSERT_TRUE(std::regex_match(text, m, line)) << text;
      {
        long double k = 1;
        if (m[3].matched) k = static_cast<long double>(std::stoi(m[3])) / std::stoi(m[4]);
        if (m[5].matched) k = std::stoi(m[5]);
        // This slope is written without brackets, so neither the fraction groups nor the digit
        // group holds it.
        if (m[2] == "1/2") k = 0.5L;
        if (m[1].matched) k = -k;
        const int r = std::stoi(m[7]);
        const bool absolute = m[6].matched;
        MatchesForm(text, [&](long double x, long double* y) {
          *y = absolute ? k * std::fabs(x + r) : k * (x + r);
          return true;
        });
        long double y0 = 0;
        ASSERT_TRUE(At(0, &y0));
        // The intercept is whole: "-(3/2)abs(x-2)" gives -3.
        EXPECT_NEAR(y0, std::round(y0), 1e-12L) << text;
      }
    }
  }
}

}  // namespace
