/*
 * Checks how formulas are put in place of X, Y and Z, or of one marked letter, without damaging
 * function names that contain those letters. Names are shielded through the interpreter's table of
 * protected words, which RebuildProtectedWords extends with user functions. The marking functions
 * work in two steps on the caller's buffer: mark first, then replace or restore.
 */
#include "interp/substitute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interp/interpreter.h"
#include "interp/user_functions.h"

namespace {

class SubstituteTest : public ::testing::Test {
 protected:
  void SetUp() override { in.Setup(); }

  std::string Substitute(const char* text, const char* sx, const char* sy, const char* sz, size_t size = 256) {
    char buf[256] = {};
    // At most 255 characters go into the zeroed buffer, so the text stays terminated. The size
    // argument may be smaller than the buffer, to provoke a cut.
    std::strncpy(buf, text, sizeof buf - 1);
    SubstituteXYZ(in, buf, size, sx, sy, sz);
    return buf;
  }

  Interpreter in;
};

TEST_F(SubstituteTest, KeywordsWithTheLettersStayIntact) {
  struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"EXP(X)+MAX(Y,Z)", "EXP((1-U))+MAX(U,2)"},
      {"ZETA(Z)*XDOT(1)", "ZETA(2)*XDOT(1)"},
      {"JOINX(X|0,1)+DERY(1,Y)", "JOINX((1-U)|0,1)+DERY(1,U)"},
      {"INTX(X,0,1)", "INT(1-U)((1-U),0,1)"},  // INTX and UDFNX are not protected
      {"x+X", "x+(1-U)"},                        // lower case is not replaced
      {"EXPEXP", "EXPEXP"},
  };
  for (const auto& c : cases) EXPECT_EQ(Substitute(c.text, "(1-U)", "U", "2"), c.expected) << c.text;
}

TEST_F(SubstituteTest, EmptyOrNullReplacementKeepsTheLetter) {
  EXPECT_EQ(Substitute("X+Y+Z", nullptr, "", "7"), "X+Y+7");
}

TEST_F(SubstituteTest, ProtectedUserFunctionNamesStayIntact) {
  AppendUserFunction(in, "taxi", "X+1", 1);
  AppendUserFunction(in, "AB", "X+1", 1);  // no X, Y or Z in the name: not protected
  RebuildProtectedWords(in);
  EXPECT_EQ(in.ProtectedLast, 10);
  EXPECT_STREQ(in.ProtectedWords[10], "TAXI");
  EXPECT_EQ(Substitute("TAXI(X)+EXP(Y)", "(1-U)", "V", nullptr), "TAXI((1-U))+EXP(V)");
}

// Slots 0 to 9 are taken without any user function, which leaves 10 to 30 for these 23 names. XA
// goes to 10 and XT to 29; XU, XV and XW all land in 30, where the last one stays.
TEST_F(SubstituteTest, MoreNamesThanSlotsOverwriteTheLastSlot) {
  const char* names[] = {"XA", "XB", "XC", "XD", "XE", "XF", "XG", "XH", "XI", "XJ", "XK", "XL",
                         "XM", "XN", "XO", "XP", "XQ", "XR", "XS", "XT", "XU", "XV", "XW"};
  for (const char* n : names) AppendUserFunction(in, n, "X", 1);
  RebuildProtectedWords(in);
  EXPECT_EQ(in.ProtectedLast, 30);
  EXPECT_STREQ(in.ProtectedWords[29], "XT");
  EXPECT_STREQ(in.ProtectedWords[30], "XW");
  EXPECT_EQ(Substitute("XW(X)", "1", nullptr, nullptr), "XW(1)");
}

// The size includes the terminator: 10 leaves room for 9 characters of 123456+123456.
TEST_F(SubstituteTest, ResultIsCutToTheBuffer) {
  EXPECT_EQ(Substitute("X+X", "123456", nullptr, nullptr, 10), "123456+12");
}

TEST_F(SubstituteTest, MarkLetterSkipsKeywordLetters) {
  char text[] = "XSIN(X)+EXP(N)";
  MarkLetterInText(in, text, 'N' - 64);
  EXPECT_EQ(std::string(text), std::string("XSIN(X)+EXP(\x01)"));
  char text2[] = "XSIN(X)+EXP(N)";
  MarkLetterInText(in, text2, 'S' - 64);
  EXPECT_STREQ(text2, "XSIN(X)+EXP(N)");
  // Marking also matches lower case, unlike SubstituteXYZ, and sin stays protected in lower case
  // too.
  char text3[] = "xsin(x)";
  MarkLetterInText(in, text3, 'X' - 64);
  EXPECT_EQ(std::string(text3), std::string("\x01sin(\x01)"));
}

TEST_F(SubstituteTest, ReplaceMarkedBytes) {
  char text[32] = "EXP(N)";
  MarkLetterInText(in, text, 'N' - 64);
  ReplaceMarkedBytes(text, "(3)", sizeof text - 1);
  EXPECT_STREQ(text, "EXP((3))");
  char small[8] = "N+N";
  MarkLetterInText(in, small, 'N' - 64);
  // The limit here is a text length without the terminator, so 7 is the most that small can hold.
  ReplaceMarkedBytes(small, "(123)", 7);
  EXPECT_STREQ(small, "(123)+(");
}

TEST_F(SubstituteTest, MarkAndRestoreRoundTrip) {
  char text[] = "MAXEXP(X)+ZETA";
  const int top = MarkProtectedWords(in, text);
  EXPECT_EQ(top, 5);
  EXPECT_EQ(std::strchr(text, 'X'), std::strrchr(text, 'X'));  // only the argument is left
  RestoreProtectedWords(in, text, top);
  EXPECT_STREQ(text, "MAXEXP(X)+ZETA");
}

}  // namespace
