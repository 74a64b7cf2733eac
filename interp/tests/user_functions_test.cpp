#include "interp/user_functions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/interpreter_host.h"

namespace {

class CountingHost : public InterpreterHost {
 public:
  int PollKey() override { return 0; }
  bool KeyPollingSuppressed() const override { return true; }
  int EvaluateText(const char*, long double*) override { return 1; }
  void UserFunctionsChanged() override { ++changes; }
  void MarkDocumentModified() override { ++modified; }
  int changes = 0;
  int modified = 0;
};

class UserFunctionsTest : public ::testing::Test {
 public:
  UserFunctionsTest() : in(&host) {}
  void SetUp() override { in.Setup(); }

  int Define(const char* name, const char* body, int arity = 1, UserFunctionRecord* target = nullptr) {
    return DefineUserFunction(in, name, body, arity, target);
  }

  // The value of a formula at X = x, or the compiler's error as a negative number.
  long double ValueOf(const char* text, long double x = 0) {
    if (int e = in.CompileExpression(text)) return -e;
    TreePtr tree(in.TakeCompiledTree());
    in.SetVariable('X' - 64, x);
    EXPECT_TRUE(EvaluateTree(in, tree.get())) << text;
    return tree->value.re;
  }

  CountingHost host;
  Interpreter in;
};

TEST_F(UserFunctionsTest, NamesAndBodiesAreCheckedInOrder) {
  ASSERT_EQ(Define("G", "X"), 1122);  // one character, before anything else
  const struct {
    const char* name;
    const char* body;
    int expected;
  } cases[] = {
      {"", "X", 1024},          {"F", "X", 1122},          {"SIN", "X", 1122},      {"sin", "X", 1122},
      {"ABCDEFGHIJ", "X", 1116}, {"F1", "X", 1144},         {"A_B", "X", 1144},      {"FF", "", 2024},
      {"FF", "X+", 2006},       {"FF", "(X", 2108},        {"JOINA", "X", 1122},    {"DERX", "X", 1122},
      {"UDFNY", "X", 1122},     {"INTZ", "X", 1122},       {"CIS", "X", 1122},      {"F1", "", 1144},
      {"", "", 1024},
  };
  for (const auto& c : cases) EXPECT_EQ(Define(c.name, c.body), c.expected) << c.name << " = " << c.body;
  EXPECT_EQ(Define("FF", std::string(256, 'X').c_str()), 2116);
  EXPECT_EQ(in.UserFunctionList, nullptr);
  EXPECT_EQ(host.modified, 0);
}

TEST_F(UserFunctionsTest, AcceptedNamesAreStoredAsTyped) {
  EXPECT_EQ(Define("FF", "X^2"), 1000);
  EXPECT_EQ(Define("abc", "X+Y", 2), 1000);
  EXPECT_EQ(Define("ABCDEFGHI", "X", 3), 1000);  // nine letters, though the hint says 8
  EXPECT_EQ(host.modified, 3);
  EXPECT_EQ(host.changes, 0);  // the dialog tells the window, not the definition
  ASSERT_EQ(UserFunctionCount(in), 3);
  EXPECT_STREQ(UserFunctionAt(in, 1)->name, "abc");
  EXPECT_EQ(UserFunctionAt(in, 2)->arity, 3);
  EXPECT_EQ(Define("ABC", "X"), 1122);  // names compare in upper case
  EXPECT_EQ(Define("ff", "X"), 1122);
  EXPECT_EQ(ValueOf("ABC(2,3)+Abc(1,1)"), 7);
}

// Editing runs the reserved-name check too, against the keywords and every
// other function: an edit could otherwise rename a function to SIN.
TEST_F(UserFunctionsTest, EditsMayNotTakeAReservedName) {
  ASSERT_EQ(Define("FF", "X^2"), 1000);
  ASSERT_EQ(Define("GG", "X+1"), 1000);
  UserFunctionRecord* gg = UserFunctionAt(in, 1);
  EXPECT_EQ(Define("SIN", "X", 1, gg), 1122);
  EXPECT_EQ(Define("ff", "X", 1, gg), 1122);
  EXPECT_EQ(ValueOf("SIN(0)"), 0);
  EXPECT_EQ(Define("GG", "X+2", 1, gg), 1000);  // its own name is fine
  EXPECT_EQ(Define("HH", "3X", 1, gg), 1000);
  EXPECT_EQ(UserFunctionAt(in, 1), gg);
  EXPECT_STREQ(gg->name, "HH");
  EXPECT_EQ(UserFunctionCount(in), 2);
  EXPECT_EQ(ValueOf("HH(2)"), 6);
}

TEST_F(UserFunctionsTest, CallsInFormulas) {
  ASSERT_EQ(Define("FF", "X^2"), 1000);
  ASSERT_EQ(Define("GG", "FF(X)+1"), 1000);  // uses the function before it
  EXPECT_EQ(ValueOf("GG(3)"), 10);
  ASSERT_EQ(Define("TWO", "2X", 2), 1000);  // arity 2 with X only
  EXPECT_EQ(ValueOf("TWO(1,5)"), 2);
  EXPECT_EQ(ValueOf("TWO(1)"), -24);
  // A body that calls itself compiles (the name is not a function yet) but
  // every formula with the call runs into the text limit.
  ASSERT_EQ(Define("LOOP", "LOOP(X)+1"), 1000);
  EXPECT_EQ(ValueOf("LOOP(1)"), -17);
  EXPECT_EQ(ValueOf("FF(2)"), 4);
}

TEST_F(UserFunctionsTest, DeleteUnlinksTheRecord) {
  AppendUserFunction(in, "AA", "X", 1);
  AppendUserFunction(in, "BB", "X", 1);
  AppendUserFunction(in, "CC", "X", 1);
  DeleteUserFunction(in, UserFunctionAt(in, 1));
  ASSERT_EQ(UserFunctionCount(in), 2);
  EXPECT_STREQ(UserFunctionAt(in, 1)->name, "CC");
  DeleteUserFunction(in, UserFunctionAt(in, 0));
  EXPECT_STREQ(in.UserFunctionList->name, "CC");
  EXPECT_EQ(UserFunctionAt(in, 1), nullptr);
  EXPECT_EQ(UserFunctionAt(in, -1), nullptr);
}

// ---- the document block ---------------------------------------------------

// One record as the file holds it, with bytes after each terminator that a
// reader must keep and a writer put back.
std::vector<uint8_t> RecordBytes(int size, const std::string& body, const std::string& name, int arity,
                                 uint8_t tail = 0) {
  const int bodySize = size == kOldUserFunctionRecordSize ? 61 : 256;
  std::vector<uint8_t> r(static_cast<size_t>(size), 0);
  for (int i = 0; i < bodySize; ++i) r[static_cast<size_t>(i)] = tail;
  for (int i = 0; i < 10; ++i) r[static_cast<size_t>(bodySize + i)] = tail;
  std::memcpy(r.data(), body.data(), body.size());
  if (body.size() < static_cast<size_t>(bodySize)) r[body.size()] = 0;
  std::memcpy(r.data() + bodySize, name.data(), name.size());
  if (name.size() < 10) r[static_cast<size_t>(bodySize) + name.size()] = 0;
  r[static_cast<size_t>(bodySize + 10)] = static_cast<uint8_t>(arity);
  r[static_cast<size_t>(bodySize + 11)] = static_cast<uint8_t>(arity >> 8);
  return r;
}

std::vector<uint8_t> Block(const std::vector<std::vector<uint8_t>>& records, int count = -1) {
  const int n = count < 0 ? static_cast<int>(records.size()) : count;
  std::vector<uint8_t> b = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
  for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
  return b;
}

std::FILE* FileWith(const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::tmpfile();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

std::vector<uint8_t> Written(const Interpreter& in) {
  std::FILE* f = std::tmpfile();
  EXPECT_TRUE(WriteUserFunctions(in, f));
  std::vector<uint8_t> out(static_cast<size_t>(std::ftell(f)));
  std::rewind(f);
  EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
  std::fclose(f);
  return out;
}

int Read(Interpreter& in, const std::vector<uint8_t>& bytes, int version) {
  std::FILE* f = FileWith(bytes);
  const int e = ReadUserFunctions(in, f, version);
  std::fclose(f);
  return e;
}

TEST_F(UserFunctionsTest, RecordLayoutFieldByField) {
  UserFunctionRecord r;
  std::strcpy(r.body, "X*Y");
  std::strcpy(r.name, "Mul");
  r.arity = 0x0102;
  uint8_t bytes[kUserFunctionRecordSize];
  std::memset(bytes, 0xEE, sizeof bytes);
  EncodeUserFunctionRecord(r, kUserFunctionRecordSize, bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes)), "X*Y");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 256)), "Mul");
  EXPECT_EQ(bytes[266], 0x02);  // little-endian arity
  EXPECT_EQ(bytes[267], 0x01);
  for (int i = 268; i < 272; ++i) EXPECT_EQ(bytes[i], 0) << i;  // the link carries nothing

  uint8_t old[kOldUserFunctionRecordSize];
  std::strcpy(r.body, std::string(70, 'X').c_str());  // too long for 61 bytes: cut
  EncodeUserFunctionRecord(r, kOldUserFunctionRecordSize, old);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(old)), std::string(60, 'X'));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(old + 61)), "Mul");
  EXPECT_EQ(old[71], 0x02);
}

TEST_F(UserFunctionsTest, BlocksRoundTripByteForByteInBothRecordSizes) {
  for (int size : {kUserFunctionRecordSize, kOldUserFunctionRecordSize}) {
    const std::vector<std::vector<uint8_t>> records = {
        RecordBytes(size, "X^2+1", "Sq", 1, 0xA5),
        RecordBytes(size, "X*Y-Z", "TRIPLE", 3, 0x5A),
        RecordBytes(size, std::string(size == kOldUserFunctionRecordSize ? 60 : 255, 'Y'), "ABCDEFGHI", 2),
    };
    UserFunctionRecord decoded;
    for (const auto& bytes : records) {
      ASSERT_TRUE(DecodeUserFunctionRecord(bytes.data(), size, &decoded));
      std::vector<uint8_t> again(static_cast<size_t>(size));
      EncodeUserFunctionRecord(decoded, size, again.data());
      EXPECT_EQ(again, bytes) << "record size " << size;
    }
  }
  // Through the file: read and written again, the same block.
  const std::vector<uint8_t> block = Block({RecordBytes(272, "X^2+1", "Sq", 1, 0xA5),
                                            RecordBytes(272, "SIN(X)*Y", "wave", 2, 0x33)});
  ASSERT_EQ(Read(in, block, 55), 0);
  EXPECT_EQ(Written(in), block);
  EXPECT_EQ(ValueOf("SQ(3)+WAVE(0,1)"), 10);
}

TEST_F(UserFunctionsTest, OldDocumentsAndOddArities) {
  // Version 50: 77-byte records; a 60-character body loads whole.
  const std::string body60 = "X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+10";
  ASSERT_EQ(body60.size(), 60u);
  const std::vector<uint8_t> old = Block({RecordBytes(77, body60, "LONG", 1), RecordBytes(77, "X", "ZERO", 0),
                                          RecordBytes(77, "X", "SEVEN", 7)});
  ASSERT_EQ(Read(in, old, 50), 0);
  ASSERT_EQ(UserFunctionCount(in), 3);
  EXPECT_EQ(std::string(in.UserFunctionList->body), body60);
  EXPECT_EQ(UserFunctionAt(in, 1)->arity, 1);
  EXPECT_EQ(UserFunctionAt(in, 2)->arity, 1);
  EXPECT_EQ(ValueOf("LONG(2)"), 68);
  // Written back in the current size.
  const std::vector<uint8_t> now = Written(in);
  ASSERT_EQ(now.size(), 2u + 3 * 272);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(now.data() + 2)), body60);
  EXPECT_EQ(now[2 + 256 + 10], 1);
  // The link bytes of a file mean nothing.
  std::vector<uint8_t> linked = RecordBytes(272, "X", "AA", 1);
  for (int i = 268; i < 272; ++i) linked[static_cast<size_t>(i)] = 0x7F;
  ASSERT_EQ(Read(in, Block({linked}), 51), 0);
  EXPECT_EQ(in.UserFunctionList->next, nullptr);
}

TEST_F(UserFunctionsTest, ReadingRebuildsTheProtectedWords) {
  ASSERT_EQ(Read(in, Block({RecordBytes(272, "X+1", "taxi", 1), RecordBytes(272, "X", "AB", 1)}), 55), 0);
  EXPECT_EQ(in.ProtectedLast, 10);
  EXPECT_STREQ(in.ProtectedWords[10], "TAXI");
  ASSERT_EQ(Read(in, Block({}), 55), 0);
  EXPECT_EQ(in.ProtectedLast, 9);
  EXPECT_EQ(in.UserFunctionList, nullptr);
}

// A record whose name or body has no terminator inside its field, or a
// block cut short: the document is refused (11) and no function is left
// loaded half.
TEST_F(UserFunctionsTest, DamagedBlocksAreRefused) {
  const std::vector<uint8_t> good = RecordBytes(272, "X", "AA", 1);
  const std::vector<uint8_t> noBodyEnd = RecordBytes(272, std::string(256, 'X'), "BB", 1);
  const std::vector<uint8_t> noNameEnd = RecordBytes(272, "X", "ABCDEFGHIJ", 1);
  const std::vector<uint8_t> oldNoBodyEnd = RecordBytes(77, std::string(61, 'X'), "BB", 1);
  std::vector<uint8_t> cut = Block({good, good});
  cut.resize(cut.size() - 1);
  const struct {
    std::vector<uint8_t> bytes;
    int version;
  } cases[] = {
      {Block({good, noBodyEnd}), 55}, {Block({noNameEnd}), 55}, {Block({oldNoBodyEnd}), 50},
      {cut, 55},                      {Block({good}, 3), 55},   {{0x01}, 55},
  };
  for (const auto& c : cases) {
    AppendUserFunction(in, "OLD", "X", 1);
    EXPECT_EQ(Read(in, c.bytes, c.version), 11);
    EXPECT_EQ(in.UserFunctionList, nullptr);
    EXPECT_EQ(in.ProtectedLast, 9);
  }
  // A field that lacks its terminator is read only up to its end.
  UserFunctionRecord r;
  EXPECT_FALSE(DecodeUserFunctionRecord(noNameEnd.data(), 272, &r));
  EXPECT_EQ(std::strlen(r.name), 9u);
  EXPECT_FALSE(DecodeUserFunctionRecord(noBodyEnd.data(), 272, &r));
  EXPECT_EQ(std::strlen(r.body), 255u);
}

}  // namespace
