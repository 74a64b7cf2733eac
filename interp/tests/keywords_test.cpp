#include "interp/keywords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interp/expr_node.h"
#include "interp/interpreter.h"

namespace {

TEST(KeywordTable, HoldsTheRecordsInOrder) {
  Interpreter in;
  in.Setup();
  // The per-letter families are pinned at both ends. JOIN codes are 1000 plus the letter's number
  // (Z: 1026), DER and INT codes are 2000 and 4000 plus its character code (A: 2065 and 4065).
  struct {
    int index;
    const char* name;
    int code;
  } spots[] = {{0, "!", 33},        {1, "ARCTAN", 128},  {19, "ARG", 147},   {42, "CIS", 170},
               {43, "RE", 171},      {44, "IM", 172},      {50, "UDFN", 182},  {63, "LG", 215},
               {71, "POWER", 158},   {75, "ARGCSCH", 219}, {76, "JOINA", 1001}, {101, "JOINZ", 1026},
               {102, "DERA", 2065},  {127, "DERZ", 2090},  {128, "UDFNX", 3001}, {130, "UDFNZ", 3003},
               {131, "INTA", 4065},  {156, "INTZ", 4090},  {157, "EIF", 203},   {158, "EIS", 204}};
  for (const auto& s : spots) {
    EXPECT_STREQ(in.KeywordTable[s.index].name, s.name) << s.index;
    EXPECT_EQ(in.KeywordTable[s.index].code, s.code) << s.index;
  }
  for (const KeywordRecord& k : in.KeywordTable) {
    // A record that Setup left unfilled would show up here as an empty name.
    EXPECT_GT(std::strlen(k.name), 0u);
    EXPECT_LE(std::strlen(k.name), 9u) << k.name;
  }
}

TEST(KeywordTable, LookupIsWholeWordAndFirstMatch) {
  Interpreter in;
  in.Setup();
  EXPECT_EQ(in.LookupKeyword("SIN"), 142);
  EXPECT_EQ(in.LookupKeyword("SINH"), 134);
  // 0 means not found; the beginning of a keyword is not a match.
  EXPECT_EQ(in.LookupKeyword("SI"), 0);
  EXPECT_EQ(in.LookupKeyword("sin"), 0);  // callers pass upper case
  EXPECT_EQ(in.LookupKeyword("RND"), 163);
  EXPECT_EQ(in.LookupKeyword("SQRT"), 251);
  EXPECT_EQ(in.LookupKeyword("JOINX"), 1024);
  EXPECT_EQ(in.LookupKeyword("INTX"), 4088);
  EXPECT_EQ(in.LookupKeyword("ABCDEFGHIJ"), 0);
  // With an explicit length just the first four characters count, so the word need not be
  // terminated there.
  EXPECT_EQ(in.LookupKeyword("SINHX", 4), 134);
}

TEST(KeywordTable, ComplexSyntaxAddsExactlyItsWords) {
  Interpreter real;
  real.Setup();
  Interpreter cx;
  cx.ComplexSyntax = 1;
  cx.Setup();
  int differing = 0;
  for (const KeywordRecord& k : real.KeywordTable) {
    // The names come from one table and are looked up in both interpreters. CIS, RE and IM have
    // records in the real table too, but the lookup there answers 0.
    if (real.LookupKeyword(k.name) != cx.LookupKeyword(k.name)) {
      ++differing;
      EXPECT_TRUE(!std::strcmp(k.name, "CIS") || !std::strcmp(k.name, "RE") || !std::strcmp(k.name, "IM"))
          << k.name;
      EXPECT_EQ(real.LookupKeyword(k.name), 0);
    }
  }
  EXPECT_EQ(differing, 3);
  EXPECT_EQ(real.VariableTable['I' - 64], Complex(0, 0));
  EXPECT_EQ(cx.VariableTable['I' - 64], Complex(0, 1));
}

TEST(TokenClasses, MembershipFollowsTheDefinitions) {
  Interpreter in;
  in.Setup();
  // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII; the class includes the first and stops
  // before the second.
  EXPECT_TRUE(in.LetterClass['@'] && in.LetterClass['Z'] && !in.LetterClass['[']);
  EXPECT_TRUE(in.LeafClass[35] && in.LeafClass[209] && in.LeafClass['X'] && !in.LeafClass[142]);
  EXPECT_TRUE(in.ChainRuleClass[253] && in.ChainRuleClass[142] && !in.ChainRuleClass[128]);
  for (int c : {42, 43, 45, 47, 94, 124, 161, 183, 225, 151, 215, 153, 209})
    EXPECT_TRUE(in.BinaryOperatorClass[c]) << c;
  EXPECT_FALSE(in.BinaryOperatorClass[146]);
  // Prefix functions: 128..255 minus the structured and multi-argument codes.
  for (int c = 128; c < 256; ++c) {
    const bool multi = in.TwoArgFunctionClass[c] || in.ManyArgFunctionClass[c];
    const bool structured = c == 161 || c == 162 || c == 181 || c == 183 || c == 184 || c == 220 || c == 221 ||
                            c == 224 || c == 225;
    // Checks the class as a complement, so a code from 128 up that is in neither function class
    // nor in the structured list must be a prefix function. Giving a code another role means
    // changing the class and this list together.
    EXPECT_EQ(in.PrefixFunctionClass[c] != 0, !multi && !structured) << c;
    EXPECT_TRUE(in.ValidTokenClass[c]) << c;
  }
  EXPECT_TRUE(in.PrefixFunctionClass[146]);
  EXPECT_TRUE(in.OperatorOrOpeningClass[7] && in.OperatorOrOpeningClass[40] && in.OperatorOrOpeningClass[146]);
  // A closing parenthesis ends an operand, so what follows it is not in the position after an
  // operator.
  EXPECT_FALSE(in.OperatorOrOpeningClass[41]);
  EXPECT_TRUE(in.OperandStartClass[35] && in.OperandStartClass[40] && in.OperandStartClass['A'] &&
              in.OperandStartClass[142]);
  EXPECT_FALSE(in.OperandStartClass[43]);
  for (int c : {int('='), int('<'), int('>'), int('&'), int('#'), int('"'), 1, 31, 127}) EXPECT_FALSE(in.ValidTokenClass[c]) << c;
  for (int c : {int('!'), int('('), int(')'), int(','), int('.'), int('0'), int('9')}) EXPECT_TRUE(in.ValidTokenClass[c]) << c;
}

TEST(InterpreterState, InitialValuesAndSetUp) {
  Interpreter in;
  // These values come from construction and are read before Setup on purpose.
  EXPECT_EQ(in.RootTolerance, 0.01L);
  EXPECT_EQ(in.XdotLimit, 2);
  EXPECT_EQ(in.BranchTracking, 1);
  EXPECT_EQ(in.ParameterLowBounds[3], Complex(-10));
  EXPECT_EQ(in.ParameterHighBounds[26], Complex(10));
  in.Setup();
  EXPECT_EQ(in.SimplifyAfterCompile, 1);
  // The index of the last word, not a count: 9 means ten words, 0 to 9.
  EXPECT_EQ(in.ProtectedLast, 9);
  EXPECT_STREQ(in.ProtectedWords[0], "EXP");
  EXPECT_STREQ(in.ProtectedWords[9], "XDOT");
  ASSERT_NE(in.TaylorTemplate, nullptr);
  ASSERT_NE(in.LogFactorX, nullptr);
  EXPECT_EQ(in.LogFactorX->child[0], nullptr);
  EXPECT_EQ(in.MinusXTree->code, '-');
  EXPECT_NE(in.PolygammaCoefficients[0][1], 0.0L);  // filled at set-up
}

}  // namespace
