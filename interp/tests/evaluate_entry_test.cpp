/*
 * Formula text and compiled trees are evaluated here through the entry points that return plain
 * numbers, with the status codes checked beside the values. Code 0 is success, 1 a failed
 * evaluation or an unusable parameter letter, 9 empty text, 17 a value out of range, and 108 comes
 * from text that does not compile. The entry points differ in what they leave behind: some write 0
 * on failure, some leave the output alone, and some change the caller's text or a variable.
 */
#include "interp/evaluate_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tests/eval_fixture.h"
#include "shell/constants.h"

namespace {

using EvaluateEntryTest = EvalTest;

TEST_F(EvaluateEntryTest, TextEvaluation) {
  struct Row {
    const char* text;
    int code;
    long double value;
  };
  static const Row kRows[] = {
      {"pi/2", 0, HalfPiD},
      {"", 9, 0},
      {"2*(", 108, 0},
      {"LN(X)", 1, 0},  // compiles, but not at X = 0 in a real window
      {"A+X", 0, 7},
      {"SQRT(2)", 0, std::sqrt(2.0L)},
  };
  in.SetVariable('A' - '@', 7);
  SetX(0);
  for (const Row& r : kRows) {
    // Starts at -1 so that the 0 expected on failure must have been written by the call.
    long double v = -1;
    EXPECT_EQ(EvaluateText(in, r.text, &v), r.code) << r.text;
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(r.value), 1e-15) << r.text;
    EXPECT_EQ(in.CompiledTree, nullptr);
  }
}

TEST_F(EvaluateEntryTest, ComplexWindowDropsTheImaginaryPart) {
  in.ComplexArithmetic = 1;
  in.VariableTable[kX] = Complex(3, 4);
  long double v = 0;
  ASSERT_EQ(EvaluateText(in, "X*X", &v), 0);
  // (3+4i)^2 is -7+24i, and only -7 is handed over.
  EXPECT_EQ(v, -7.0L);
}

TEST_F(EvaluateEntryTest, TextNamingItsParameter) {
  struct Row {
    const char* text;
    int code;
    long double value;
    int letter;
    const char* after;  // the caller's text afterwards
  };
  // The letter is reported by position, B as 2 and W as 23. On success the text is cut at the '@';
  // a refused text stays whole but is put in upper case, as in 3@@a. Text left empty by the cut
  // still reports its letter, along with code 9.
  static const Row kRows[] = {
      {"3@b", 0, 3, 2, "3"},
      {"3@B", 0, 3, 2, "3"},
      {"2*pi@w", 0, 2 * PiD, 23, "2*pi"},
      {"3@x", 1, 0, 0, "3@X"},  // X is a variable, not a parameter
      {"3@", 1, 0, 0, "3@"},
      {"3@1", 1, 0, 0, "3@1"},
      {"3@@a", 1, 0, 0, "3@@A"},
      {"5", 0, 5, 0, "5"},
      {"@a", 9, 0, 1, ""},  // nothing left to evaluate
  };
  for (const Row& r : kRows) {
    char text[32];
    std::strcpy(text, r.text);
    long double v = -1;
    int letter = -1;
    // The window is shared by all rows, so its count restarts for each.
    window.textEvaluations = 0;
    EXPECT_EQ(EvaluateTextWithParam(in, text, &v, &letter), r.code) << r.text;
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(r.value), 1e-15) << r.text;
    EXPECT_EQ(letter, r.letter) << r.text;
    EXPECT_STREQ(text, r.after) << r.text;
    // Goes through the window's own operation, and only with a valid letter.
    EXPECT_EQ(window.textEvaluations, r.code == 1 ? 0 : 1) << r.text;
  }
}

TEST_F(EvaluateEntryTest, IntegersInRange) {
  struct Row {
    const char* text;
    int code;
    int32_t value;  // when the code is 0
  };
  static const Row kRows[] = {
      {"2.5", 0, 2},   // halves go towards zero
      {"2.6", 0, 3},   {"10", 0, 10}, {"0", 0, 0},
      {"10.4", 17, 0},  // out of bounds before rounding
      {"-0.4", 17, 0}, {"LN(0)", 1, 0}, {"", 9, 0},
  };
  for (const Row& r : kRows) {
    char text[16];
    std::strcpy(text, r.text);
    // Unlike plain text evaluation, a failure here must leave the output as it was, so -99 has to
    // survive.
    int32_t v = -99;
    EXPECT_EQ(EvaluateIntInRange(in, text, 0, 10, &v), r.code) << r.text;
    EXPECT_EQ(v, r.code == 0 ? r.value : -99) << r.text;  // untouched on failure
    int16_t s = -99;
    std::strcpy(text, r.text);
    EXPECT_EQ(EvaluateShortInRange(in, text, 0, 10, &s), r.code) << r.text;
    if (r.code == 0) {
      EXPECT_EQ(s, r.value) << r.text;
    }
  }
  // 40000 does not fit in 16 bits; it has to be refused with 17 rather than wrapped to -25536.
  char big[] = "40000";
  int16_t s = 0;
  EXPECT_EQ(EvaluateShortInRange(in, big, -32768, 32767, &s), 17);
  char nan[] = "0*SQRT(-1)";  // fails in a real window rather than giving NaN
  int32_t v = 0;
  EXPECT_EQ(EvaluateIntInRange(in, nan, 0, 10, &v), 1);
}

// The variable keeps the value it was given, whether or not the evaluation succeeds, so a caller
// that needs the old one must save it.
TEST_F(EvaluateEntryTest, TreeAtAVariable) {
  TreePtr tree = Compile("X^2");
  long double r = 0;
  ASSERT_TRUE(EvaluateTreeAt(in, tree.get(), kX, 3, &r));
  EXPECT_EQ(r, 9.0L);
  EXPECT_EQ(in.GetVariable(kX), 3.0L);

  TreePtr ln = Compile("LN(T)");
  EXPECT_FALSE(EvaluateTreeAt(in, ln.get(), kT, -1, &r));
  EXPECT_EQ(in.GetVariable(kT), -1.0L);

  in.ComplexArithmetic = 1;
  Complex z;
  ASSERT_TRUE(EvaluateTreeAtComplex(in, tree.get(), kX, Complex(0, 2), &z));
  // (2i)^2 = -4, with the variable set as a whole complex number.
  EXPECT_EQ(z, Complex(-4, 0));
  EXPECT_EQ(in.VariableTable[kX], Complex(0, 2));
}

TEST_F(EvaluateEntryTest, Triples) {
  // The marker node takes ownership of the released trees. NewNode accepts two children, so the
  // third coordinate is attached separately.
  TreePtr triple(NewNode(NodeCode::ItemMarker223, Compile("X").release(), Compile("2*X").release()));
  triple->child[2] = Compile("LN(X)").release();
  long double xyz[3] = {-1, -1, -1};
  SetX(1);
  ASSERT_EQ(EvaluateTriple(in, xyz, triple.get()), 0);
  EXPECT_EQ(xyz[0], 1.0L);
  EXPECT_EQ(xyz[1], 2.0L);
  EXPECT_EQ(xyz[2], 0.0L);

  long double untouched[3] = {-1, -1, -1};
  SetX(-1);  // the third coordinate fails
  // One failing coordinate fails the whole triple; a tree without the marker and a null tree give
  // the same code.
  EXPECT_EQ(EvaluateTriple(in, untouched, triple.get()), 1);
  EXPECT_EQ(untouched[0], -1.0L);
  TreePtr notTriple = Compile("X+1");
  EXPECT_EQ(EvaluateTriple(in, untouched, notTriple.get()), 1);
  EXPECT_EQ(untouched[0], -1.0L);
  EXPECT_EQ(EvaluateTriple(in, untouched, nullptr), 1);
}

}  // namespace
