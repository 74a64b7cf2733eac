/*
 * Exercises the storing and checking of passwords: HashPassword makes a text with a fresh salt,
 * and PasswordMatches checks a password against it. The fixture turns fast hashing on before each
 * test and off after it, and the one test that looks at the real cost settings turns it off itself
 * first. The other tests cover near-miss passwords, a buffer that is too small, and stored texts
 * that must be refused.
 */
#include "shell/password_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class PasswordHashTest : public testing::Test {
 protected:
  void SetUp() override { testhooks::SetFastPasswordHashing(true); }
  void TearDown() override { testhooks::SetFastPasswordHashing(false); }
};

TEST_F(PasswordHashTest, HashVerifiesOnlyItsOwnPassword) {
  struct Case {
    const char* password;
    const char* wrong;
  } cases[] = {
      {"segredo", "Segredo"},          // case counts
      {"ação-çé", "acao-ce"},          // accented characters are not folded
      {"x", "xx"},
      {"a b", "a  b"},
  };
  for (const Case& c : cases) {
    char hash[kLongestPasswordHash + 1];
    ASSERT_TRUE(HashPassword(c.password, hash, sizeof hash)) << c.password;
    // Ten characters are the whole of "$argon2id$" with its closing separator, so a "$argon2i$"
    // text would not pass.
    EXPECT_EQ(std::strncmp(hash, "$argon2id$", 10), 0) << hash;
    // (A password of a few letters may turn up in the base64 by chance.)
    if (std::strlen(c.password) >= 6) EXPECT_EQ(std::string(hash).find(c.password), std::string::npos) << hash;
    EXPECT_TRUE(PasswordMatches(hash, c.password)) << c.password;
    EXPECT_FALSE(PasswordMatches(hash, c.wrong)) << c.password;
    EXPECT_FALSE(PasswordMatches(hash, "")) << c.password;
  }
}

TEST_F(PasswordHashTest, SaltMakesEveryHashDifferent) {
  char a[kLongestPasswordHash + 1], b[kLongestPasswordHash + 1];
  ASSERT_TRUE(HashPassword("mesma", a, sizeof a));
  ASSERT_TRUE(HashPassword("mesma", b, sizeof b));
  EXPECT_STRNE(a, b);
  EXPECT_TRUE(PasswordMatches(b, "mesma"));
}

TEST_F(PasswordHashTest, ProgramLimitsMakeInteractiveHashes) {
  testhooks::SetFastPasswordHashing(false);
  char hash[kLongestPasswordHash + 1];
  ASSERT_TRUE(HashPassword("senha", hash, sizeof hash));
  EXPECT_EQ(std::strncmp(hash, "$argon2id$v=19$m=65536,t=2,p=1$", 31), 0) << hash;
  EXPECT_TRUE(PasswordMatches(hash, "senha"));
}

TEST_F(PasswordHashTest, HashTooLongForTheBufferIsRefused) {
  // The old content lets the test see that a refusal also empties the buffer instead of leaving it
  // as it was.
  char small[40] = "old";
  EXPECT_FALSE(HashPassword("senha", small, sizeof small));
  EXPECT_STREQ(small, "");
}

TEST_F(PasswordHashTest, StoredTextsThatAreNoUsableHashMatchNothing) {
  char good[kLongestPasswordHash + 1];
  ASSERT_TRUE(HashPassword("abc", good, sizeof good));
  // The search starts at the second character to skip the leading separator, so tail begins at the
  // one after the algorithm's name.
  std::string tail = std::strchr(good + 1, '$');  // "$v=19$m=...": cut the algorithm off
  const std::string stored[] = {
      "",
      "abc",                                                  // a password in the clear
      "\x8f\x12\x45",                                          // an old scrambled password
      "$argon2i" + tail,                                       // another algorithm
      "$argon2id$v=19$m=4194304,t=1,p=1$c2FsdHNhbHRzYWx0$aGFzaA",  // asks for 4 GiB
      "$argon2id$v=19$m=8,t=4000000,p=1$c2FsdHNhbHRzYWx0$aGFzaA",  // and for hours
      "$argon2id$v=19$m=8,t=1,p=4$c2FsdHNhbHRzYWx0$aGFzaA",        // lanes the library lacks
      std::string(good).substr(0, std::strlen(good) - 3),      // cut short
  };
  // Each row is tried with the very password that good was made from, so the refusal must come
  // from the stored text itself.
  for (const std::string& s : stored) EXPECT_FALSE(PasswordMatches(s.c_str(), "abc")) << s;
}

}  // namespace
