// Random and mutated formula texts: every failure is one of the compiler's
// codes with no tree handed over, every success a finished tree. The
// sanitizers watch for crashes and leaks. Seeded, so a failure repeats.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "interp/compiler.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/user_functions.h"

namespace {

// Each test builds texts its own way and passes them through CheckBoth to Check, which compiles
// them once with the plain interpreter and once with the one that has ComplexSyntax set.
// GoogleTest makes a new fixture for each test, so the generator restarts from its seed and the
// success count from zero, and a test sees the same texts alone or among others. The set below
// lists the accepted results, 0 being success; a code outside it fails the test, so a new compiler
// code has to be added here.
const std::set<int> kCodes = {0, 1, 2, 3, 6, 9, 10, 11, 17, 24, 101, 108, 116, 117};

// Searches depth first and stops at the first hit; a null child counts as having none. The
// recursion goes as deep as the tree.
bool HasTransientCode(const ExprNode* n) {
  if (!n) return false;
  switch (n->code) {
    case 132: case 146: case 181: case 182: case 215: case 216: case 217: case 218: case 219: case 225:
      return true;
    default:
      break;
  }
  for (const ExprNode* c : n->child)
    if (HasTransientCode(c)) return true;
  return false;
}

// The order matters: LongAndDeepTexts draws from the first 30 entries, the single characters up to
// the blank before SIN. The comma stands twice to be drawn twice as often.
const char* const kPieces[] = {
    "X", "Y", "Z", "T", "A", "K", "I", "E", "@", "1", "2", "0", ".", "5", "+", "-", "*", "/", "^", "|", "!",
    "(", ")", "[", "]", "{", "}", ",", ",", " ", "SIN", "SINH", "ABS", "LOG", "LG", "ARG", "MAX", "MIN",
    "ROOT", "POW", "ITER", "IFPOS", "JOINX", "JOINT", "SUM", "PROD", "INTX", "INTT", "DERX", "CHI", "UDFN",
    "UDFNX", "UDFNY", "FACT", "ARCSEC", "PI", "DEG", "PINF", "RE", "IM", "CIS", "XDOT", "SQ", "TWO", "SWAP",
    "LOOP", "\xC2\xB2", "\xFD", "\xB4", "\xB7", "\xDC", "\xDD", "\xE1", "=", "<",
};

// Drops unmatched closing brackets and closes the open ones.
std::string Balanced(const std::string& s) {
  // Works by count alone, so any closer matches any opener: "X)+SIN(2" loses its first ")" and
  // gains one at the end, giving "X+SIN(2)".
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) continue;
      --depth;
    }
    out += c;
  }
  out.append(static_cast<size_t>(depth), ')');
  return out;
}

const char* const kSeeds[] = {
    "SIN(X)+COS(Y)^2",          "SUM(K^2,K,1,10)",        "INTX(X^2,0,1,100)",  "JOINX(X+1|0,1-X^2|2,-1)",
    "IFPOS(X|1,2)",             "CHI(0,1,X)",             "MAX(1,2,3)+ABS(3,4)", "LOG(2,8)*ARCSEC(X)",
    "2X!+(X+1)!",               "SQ(X)+TWO(X,Y)+SWAP(1,2,3)", "-2^-X^2",          "PROD(K,K,1,N)/DERX(2,X^3)",
    "[X+1]*{X-1}",              "ITER(3,X^2)-ROOT(3,X)",  "1E5-1.2.3",           "ARG(X,Y)+RE(X)",
};

class CompilerFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Interpreter* in : {&real, &cx}) {
      AppendUserFunction(*in, "SQ", "X^2", 1);
      AppendUserFunction(*in, "TWO", "X-Y", 2);
      AppendUserFunction(*in, "SWAP", "Z*Y+X", 3);
      // Calls itself, so its expansion can end only in an error.
      AppendUserFunction(*in, "LOOP", "LOOP(X)+1", 1);
    }
    cx.ComplexSyntax = 1;
    real.Setup();
    cx.Setup();
  }

  // A failed ASSERT returns from this method only; the other interpreter and the remaining texts
  // still run.
  void Check(Interpreter& in, const std::string& text) {
    const int e = in.CompileExpression(text.c_str());
    ASSERT_TRUE(kCodes.count(e)) << "code " << e << " for [" << text << "]";
    ASSERT_TRUE(in.TokenArray.empty());
    if (e != 0) {
      ASSERT_EQ(in.CompiledTree, nullptr) << text;
      return;
    }
    // Owned at once, so the early returns of the asserts below still free the tree.
    TreePtr tree(in.TakeCompiledTree());
    ASSERT_NE(tree, nullptr) << text;
    ASSERT_FALSE(HasTransientCode(tree.get())) << text;
    // Tests require this to be above zero; otherwise a generator yielding only errors would never
    // exercise the tree checks.
    ++successes;
  }

  void CheckBoth(const std::string& text) {
    Check(real, text);
    Check(cx, text);
  }

  Interpreter real, cx;
  std::mt19937 rng{20240611};
  int successes = 0;
};

TEST_F(CompilerFuzz, RandomBytes) {
  for (int n = 0; n < 3000; ++n) {
    std::string s(rng() % 256, ' ');
    // Bytes run from 1 to 255, since a zero would cut the text short at c_str().
    for (char& c : s) c = static_cast<char>(1 + rng() % 255);
    CheckBoth(s);
  }
}

TEST_F(CompilerFuzz, RandomPieces) {
  constexpr size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];
  for (int n = 0; n < 6000; ++n) {
    std::string s;
    const size_t len = rng() % 255;
    while (s.size() < len) s += kPieces[rng() % kPieceCount];
    // The last piece can overshoot: 253 characters plus "ARCSEC" make 259. Balanced may lengthen
    // the text again.
    if (s.size() > 255) s.resize(255);
    CheckBoth(s);
    CheckBoth(Balanced(s));  // reaches the passes behind the bracket check
  }
  EXPECT_GT(successes, 0);
}

TEST_F(CompilerFuzz, MutatedFormulas) {
  for (int n = 0; n < 6000; ++n) {
    std::string s = kSeeds[rng() % (sizeof kSeeds / sizeof kSeeds[0])];
    const int edits = 1 + static_cast<int>(rng() % 4);
    // The empty check keeps the modulo below from dividing by zero.
    for (int k = 0; k < edits && !s.empty(); ++k) {
      const size_t at = rng() % s.size();
      const char c = static_cast<char>(1 + rng() % 255);
      switch (rng() % 4) {
        case 0: s[at] = c; break;
        case 1: s.erase(at, 1); break;
        case 2: s.insert(at, 1, "(),|!-^X"[rng() % 8]); break;
        default: s.insert(at, kPieces[rng() % (sizeof kPieces / sizeof kPieces[0])]); break;
      }
    }
    CheckBoth(s);
  }
  EXPECT_GT(successes, 0);
}

TEST_F(CompilerFuzz, LongAndDeepTexts) {
  const char* const units[] = {"(", "SIN(", "-", "SQ(", "MAX(1,", "SUM(K,K,1,", "CHI(0,1,", "[", "2^"};
  for (int n = 0; n < 60; ++n) {
    const char* unit = units[rng() % (sizeof units / sizeof units[0])];
    const size_t depth = 1 + rng() % 1500;
    // Twice the depth bounds the length: depth 10 with "SIN(" stops at 16 characters, four units.
    std::string s;
    while (s.size() + std::char_traits<char>::length(unit) < 2 * depth && s.size() < 4900) s += unit;
    s += "X";
    const size_t opens = std::count(s.begin(), s.end(), '(') + std::count(s.begin(), s.end(), '[');
    // About one closer in 50 becomes "+", leaving a bracket open; the cap of 5000 can also leave
    // some unclosed.
    for (size_t i = 0; i < opens && s.size() < 5000; ++i) s += (rng() % 50 == 0) ? "+" : ")";
    CheckBoth(s);
    std::string flat;
    while (flat.size() < 4990) flat += kPieces[rng() % 30];
    CheckBoth(flat);
  }
  CheckBoth(std::string(5000, '('));
  // With the X this is 5001 characters, one more than the other extremes here.
  CheckBoth(std::string(5000, '-') + "X");
  CheckBoth(std::string(5000, '!'));
  CheckBoth(std::string(2500, 'X') + std::string(2500, '!'));
}

}  // namespace
