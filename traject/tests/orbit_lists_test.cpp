// Trajectory and marked-point lists: their stored form, damaged files,
// copies, and the marked points a tool stores.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/equation_difference.h"
#include "traject/orbit_list_codec.h"
#include "items/tests/plot_win_fixture.h"
#include "traject/value_list.h"

namespace {

using OrbitListTest = PlotWinTest;

// Builds trajectory and marked-point lists by hand, saves them, loads them back and compares the
// fields and, for the trajectories, the raw bytes as well. Damaged input is either put together
// byte by byte or made from a good save that is then altered or cut; the loader has to return
// false and null the caller's list. The loops clear DocumentDamaged before each load, so that one
// case cannot answer for the next. The last tests add marked points to an item, turn equations
// into differences and compile value lists into chains of Plus nodes.
OrbitRecord* NewOrbit(uint16_t kind, long double x) {
  OrbitRecord* r = new OrbitRecord;
  InitOrbitRecord(r, kind, 1, 2, 3, 24, 0, 1);
  r->startX = x;
  SetPenSpec(&r->orbitPen, 8, 2, 1);
  return r;
}

// 210, then a 220 with "1;0;", then a 1210 with four texts, head first.
OrbitRecord* ThreeOrbits() {
  OrbitRecord* flow = NewOrbit(210, 1.5L);
  OrbitRecord* nth = NewOrbit(220, 2.5L);
  SetValueListText(nth, "1;0;");
  OrbitRecord* body = NewOrbit(1210, 3.5L);
  // The strcpy calls below write into the buffers this call provides, so it has to come first.
  AllocOrbitStrings(body);
  const char* texts[] = {"A*t", "sin(B)", "2", "C"};
  for (int k = 0; k < 4; ++k) std::strcpy(body->orbitText[k], texts[k]);
  flow->next = nth;
  nth->next = body;
  return flow;
}

TEST_F(OrbitListTest, ThreeKindsRoundTripInOrderWithTheirStrings) {
  OrbitRecord* list = ThreeOrbits();
  NewDocFile();
  ASSERT_TRUE(SaveOrbitList(*win, list));
  const std::vector<uint8_t> bytes = Written();
  // Each string is stored as a two-byte length and its characters with the closing zero: "1;0;"
  // takes 2 + 5, then "A*t", "sin(B)", "2" and "C" take 6, 9, 4 and 4, which makes 30 bytes in
  // all.
  const size_t strings = (2 + 5) + (2 + 4) + (2 + 7) + (2 + 2) + (2 + 2);
  EXPECT_EQ(bytes.size(), 2 + 3 * kOrbitRecordBytes + strings);
  EXPECT_EQ(bytes[0], 3);
  // The next pointer is stored as zeros.
  for (size_t i = 2 + 91; i < 2 + 95; ++i) EXPECT_EQ(bytes[i], 0);

  // Cleared so that the letter counts checked below come from this load alone.
  std::memset(win->UsageTable, 0, sizeof win->UsageTable);
  OrbitRecord* read = nullptr;
  ASSERT_TRUE(LoadOrbitList(*win, &read));
  EXPECT_EQ(win->DocumentDamaged, 0);
  ASSERT_EQ(CountOrbitRecords(read), 3);
  const OrbitRecord* a = read;
  const OrbitRecord* b = a->next;
  const OrbitRecord* c = b->next;
  EXPECT_EQ(a->orbitKind, 210);
  EXPECT_EQ(a->startX, 1.5L);
  EXPECT_EQ(a->orbitPen.width, 2);
  EXPECT_EQ(a->link3, 3);
  EXPECT_EQ(a->orbitText[0], nullptr);
  EXPECT_EQ(b->orbitKind, 220);
  ASSERT_NE(b->orbitText[0], nullptr);
  EXPECT_STREQ(b->orbitText[0], "1;0;");
  EXPECT_EQ(b->orbitText[1], nullptr);
  // The chain from its head: 0, then the second value 0, then the first 1.
  const ExprNode* head = b->orbitTree[0];
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->child[1]->value.re, 0.0L);
  const ExprNode* second = head->child[0];
  EXPECT_EQ(second->child[1]->value.re, 0.0L);
  const ExprNode* first = second->child[0];
  EXPECT_EQ(first->child[1]->value.re, 1.0L);
  // The chain ends in a plain Number below the first value, which is what stops a walk along
  // child[0].
  EXPECT_EQ(first->child[0]->code, NodeCode::Number);
  EXPECT_EQ(c->orbitKind, 1210);
  EXPECT_STREQ(c->orbitText[1], "sin(B)");
  for (int k = 0; k < 4; ++k) EXPECT_NE(c->orbitTree[k], nullptr) << k;
  // Loading compiles the texts and counts their letters: A from "A*t", B from "sin(B)" and C from
  // "C", once each.
  EXPECT_EQ(win->UsageTable[NodeCode::LetterA], 1);
  EXPECT_EQ(win->UsageTable[NodeCode::LetterA + 1], 1);
  EXPECT_EQ(win->UsageTable[NodeCode::LetterA + 2], 1);
  EXPECT_EQ(win->UsageTable[NodeCode::LetterA + 3], 0);  // D is used nowhere
  // Saved again, the same bytes.
  NewDocFile();
  // The loaded records are separate allocations from those saved first, so equal bytes also show
  // that no address gets into the file.
  ASSERT_TRUE(SaveOrbitList(*win, read));
  EXPECT_EQ(Written(), bytes);
  FreeOrbitList(read);
  FreeOrbitList(list);
}

TEST_F(OrbitListTest, ALongValueListClonesWithinItsOwnString) {
  OrbitRecord* nth = NewOrbit(220, 0);
  // 299 digits and the ";" make 300 characters, or 301 bytes with the zero. That is a length
  // refused below for a formula text of kind 1210, so the clone must size its buffer from the
  // source string and not from the formula limit.
  const std::string values = std::string(299, '1') + ";";
  SetValueListText(nth, values.c_str());
  OrbitRecord* copy = CloneOrbitList(nth);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->orbitText[0], std::string(values)) ;
  EXPECT_EQ(copy->orbitTextSize[0], values.size() + kValueListMargin);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(copy->orbitText[k], nullptr);
  FreeOrbitList(copy);
  FreeOrbitList(nth);
}

TEST_F(OrbitListTest, LongListsCopyAndFreeWithoutRecursion) {
  OrbitRecord* head = nullptr;
  // 65535 is the largest number the two-byte count of a stored list can hold. A copy or free that
  // called itself for each next record would need as many stack frames.
  for (int i = 0; i < 65535; ++i) {
    OrbitRecord* r = NewOrbit(210, i);
    r->next = head;
    head = r;
  }
  OrbitRecord* copy = CloneOrbitList(head);
  EXPECT_EQ(CountOrbitRecords(copy), 65535);
  FreeOrbitList(copy);
  FreeOrbitList(head);
}

// Gives the two-byte count, low byte first, and always exactly one zeroed record with its kind at
// offsets 30 and 31. The count is not tied to the records that follow, so a caller with a count of
// 2 has to append the second one itself.
std::vector<uint8_t> OrbitHeader(uint16_t count, uint16_t kind) {
  std::vector<uint8_t> b = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  std::vector<uint8_t> node(kOrbitRecordBytes, 0);
  node[30] = static_cast<uint8_t>(kind);
  node[31] = static_cast<uint8_t>(kind >> 8);
  b.insert(b.end(), node.begin(), node.end());
  return b;
}

// The length is written as given and never compared with the body, which lets a case store a
// length or an ending that does not fit. A good string counts its zero in the length.
void AppendString(std::vector<uint8_t>& b, uint16_t length, const std::string& body) {
  b.push_back(static_cast<uint8_t>(length));
  b.push_back(static_cast<uint8_t>(length >> 8));
  b.insert(b.end(), body.begin(), body.end());
}

TEST_F(OrbitListTest, DamagedListsAreRefusedWholeAndEveryTruncationToo) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  {
    auto b = OrbitHeader(1, 1210);
    AppendString(b, 301, std::string(300, 'x') + '\0');
    cases.push_back({"300-byte orbit string", b});
  }
  {
    auto b = OrbitHeader(1, 220);
    AppendString(b, 20002, std::string(20001, '1') + '\0');
    cases.push_back({"20001-byte value list", b});
  }
  {
    auto b = OrbitHeader(1, 1210);
    // The length includes the closing zero, so even an empty text has length 1 and 0 can never be
    // right.
    AppendString(b, 0, "");
    cases.push_back({"string of length 0", b});
  }
  {
    auto b = OrbitHeader(1, 220);
    // The length agrees with the four bytes here; only the last byte, ";" where a zero belongs,
    // gives the damage away.
    AppendString(b, 4, "1;0;");
    cases.push_back({"string without its zero", b});
  }
  {
    // The first node is whole, the second one's strings are damaged.
    auto b = OrbitHeader(2, 210);
    auto second = OrbitHeader(0, 1210);
    // The two count bytes are skipped to leave a bare record. Its first three strings are good and
    // the fourth lacks its zero, so the loader fails with one record complete and another partly
    // filled, and must still hand back null.
    b.insert(b.end(), second.begin() + 2, second.end());
    for (int k = 0; k < 3; ++k) AppendString(b, 2, std::string("1") + '\0');
    AppendString(b, 3, "abc");
    cases.push_back({"second node damaged", b});
  }
  for (const Case& c : cases) {
    win->DocumentDamaged = 0;
    ReadFrom(c.bytes);
    // A non-null value that points at nothing: the loader has to overwrite it with null, and must
    // not follow or free it.
    OrbitRecord* read = reinterpret_cast<OrbitRecord*>(1);
    EXPECT_FALSE(LoadOrbitList(*win, &read)) << c.what;
    EXPECT_EQ(read, nullptr) << c.what;
    EXPECT_EQ(win->DocumentDamaged, 1) << c.what;
    // Keeps each case to at most 300 cuts. A case under 300 bytes is cut at every byte, while the
    // long value list, with over 20000 bytes, moves on by at least 67 each time.
    const size_t stride = c.bytes.size() / 300 + 1;
    for (size_t n = 0; n < c.bytes.size(); n += stride) {
      win->DocumentDamaged = 0;
      ReadFrom(std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + static_cast<long>(n)));
      EXPECT_FALSE(LoadOrbitList(*win, &read)) << c.what << " cut at " << n;
      EXPECT_EQ(read, nullptr) << c.what << " cut at " << n;
      EXPECT_EQ(win->DocumentDamaged, 1) << c.what << " cut at " << n;
    }
  }
  // Every cut of a whole list is damage as well.
  OrbitRecord* list = ThreeOrbits();
  NewDocFile();
  ASSERT_TRUE(SaveOrbitList(*win, list));
  const std::vector<uint8_t> whole = Written();
  FreeOrbitList(list);
  // Here every length from 0 to one byte short of the whole is tried, so cuts fall inside the
  // count, the records, the string lengths and the texts.
  for (size_t n = 0; n < whole.size(); ++n) {
    win->DocumentDamaged = 0;
    ReadFrom(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)));
    OrbitRecord* read = nullptr;
    EXPECT_FALSE(LoadOrbitList(*win, &read)) << n;
    EXPECT_EQ(read, nullptr) << n;
    EXPECT_EQ(win->DocumentDamaged, 1) << n;
  }
}

MarkedPoint* NewMark(uint16_t type, long double v, const char* label) {
  MarkedPoint* m = new MarkedPoint;
  m->markType = type;
  m->markValue[0] = v;
  // The last value is set as well as the first, so that a round trip shows whether the far end of
  // the array survives.
  m->markValue[3] = -v;
  m->markCount = 4;
  std::strcpy(m->markLabel, label);
  return m;
}

TEST_F(OrbitListTest, MarkedPointsRoundTripAndDamageIsRefused) {
  MarkedPoint* list = NewMark(10, 1.25L, "zero");
  list->next = NewMark(53, 7, "arco");
  NewDocFile();
  ASSERT_TRUE(SaveMarkedPoints(*win, list));
  std::vector<uint8_t> bytes = Written();
  ASSERT_EQ(bytes.size(), 2 + 2 * kMarkedPointBytes);
  MarkedPoint* read = nullptr;
  ASSERT_TRUE(LoadMarkedPoints(*win, &read));
  ASSERT_EQ(CountMarkedPoints(read), 2);
  EXPECT_STREQ(read->markLabel, "zero");
  EXPECT_EQ(read->markValue[3], -1.25L);
  EXPECT_EQ(read->next->markType, 53);
  FreeMarkedPointList(read);
  FreeMarkedPointList(list);

  // A label without its zero is cut at 29 bytes.
  std::vector<uint8_t> full = bytes;
  // Overwrites the whole label field of the first mark, zero included. Unlike an orbit string
  // without its zero, this is accepted: the last of the 30 bytes becomes the zero and 29 letters
  // stay.
  std::memset(&full[2 + 42], 'q', kMarkLabelSize);
  ReadFrom(full);
  ASSERT_TRUE(LoadMarkedPoints(*win, &read));
  EXPECT_EQ(std::string(read->markLabel), std::string(29, 'q'));
  FreeMarkedPointList(read);

  std::vector<uint8_t> five = bytes;
  // The count lies right behind the label, at 42 + 30 = 72. Five is one more than a mark has
  // values, and it is put in the second mark so that the first has already been read.
  five[2 + kMarkedPointBytes + 72] = 5;
  std::vector<uint8_t> negative = bytes;
  // Both bytes 0xFF read as -1 in a signed 16-bit count, which a check for more than four alone
  // would let through.
  negative[2 + 72] = 0xFF;
  negative[2 + 73] = 0xFF;
  for (const auto& damaged : {five, negative}) {
    win->DocumentDamaged = 0;
    ReadFrom(damaged);
    EXPECT_FALSE(LoadMarkedPoints(*win, &read));
    // Before the first of these loads read still holds the address of the list freed above, so
    // null here proves that the loader cleared it.
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(win->DocumentDamaged, 1);
  }
  for (size_t n = 0; n < bytes.size(); ++n) {
    win->DocumentDamaged = 0;
    ReadFrom(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
    EXPECT_FALSE(LoadMarkedPoints(*win, &read)) << n;
    EXPECT_EQ(read, nullptr) << n;
  }
}

TEST_F(OrbitListTest, AddMarkedPointKeepsOneOfEqualResults) {
  ASSERT_TRUE(win->ResizeInventory(35, false));
  PlotInventory& inv = *win->Inv;
  InitPlotItem(&inv.Items[0], ItemKind::Explicit, 1, 50);
  // Makes item 0 the only one in use, which is why the call for item 5 at the end finds no item.
  inv.LastUsedIndex = 0;
  const long double a[4] = {1, 2, 3, 4};
  // These two bracket the tolerance: a difference of 1e-14 counts as the same result, one of 1e-12
  // as a new one.
  const long double near[4] = {1 + 1e-14L, 2, 3, 4};
  const long double apart[4] = {1 + 1e-12L, 2, 3, 4};
  const long double otherTail[4] = {1, 9, 9, 9};
  AddMarkedPoint(*win, 0, 10, a, 4, "primeiro");
  AddMarkedPoint(*win, 0, 10, near, 4, "igual");
  EXPECT_EQ(CountMarkedPoints(inv.Items[0].marks), 1);
  AddMarkedPoint(*win, 0, 10, apart, 4, "outro");
  ASSERT_EQ(CountMarkedPoints(inv.Items[0].marks), 2);
  EXPECT_STREQ(inv.Items[0].marks->markLabel, "outro");  // the newer first
  // One notice for each stored mark; the call that was dropped as equal added none.
  EXPECT_EQ(win->markedPointNotices, 2);
  // Count 1 compares the first value only; another type is another result.
  AddMarkedPoint(*win, 0, 10, otherTail, 1, "x");
  EXPECT_EQ(CountMarkedPoints(inv.Items[0].marks), 2);
  AddMarkedPoint(*win, 0, 20, otherTail, 1, std::string(40, 'r').c_str());
  ASSERT_EQ(CountMarkedPoints(inv.Items[0].marks), 3);
  EXPECT_EQ(std::string(inv.Items[0].marks->markLabel), std::string(29, 'r'));
  // A count beyond four compares four values and is stored as four.
  AddMarkedPoint(*win, 0, 30, a, 9, "");
  EXPECT_EQ(inv.Items[0].marks->markCount, 4);
  EXPECT_STREQ(inv.Items[0].marks->markLabel, "");
  // Stores nothing and gives no notice. The four notices belong to "primeiro", "outro", the label
  // of r's and the empty label.
  AddMarkedPoint(*win, 5, 30, a, 1, "no item");
  EXPECT_EQ(win->markedPointNotices, 4);
}

TEST(EquationDifference, RightSideMinusLeftSide) {
  struct Case {
    const char* equation;
    bool ok;
    const char* out;
  };
  const Case cases[] = {{"x=y", true, "y-(x)"}, {"x^2+y^2=1", true, "1-(x^2+y^2)"}, {"x=", false, "keep"},
                        {"x", false, "keep"},   {"=y", true, "y-()"}};
  for (const Case& c : cases) {
    // Set afresh for each case: a refused equation must leave the buffer as it was, so "keep" has
    // to survive.
    char out[256] = "keep";
    EXPECT_EQ(EquationToDifference(out, sizeof out, c.equation), c.ok) << c.equation;
    EXPECT_STREQ(out, c.out) << c.equation;
  }
}

TEST_F(OrbitListTest, ValueListsBuildTheirChainFromLastToFirst) {
  ExprNode* head = ParseValueList(win->Interp, "2;pi;x;");
  ASSERT_NE(head, nullptr);
  std::vector<uint16_t> codes;
  const ExprNode* n = head;
  // Collects the right-hand child of each Plus from the head down: the closing 0, then x, pi and
  // 2, hence four codes for three values.
  for (; n->code == NodeCode::Plus; n = n->child[0]) codes.push_back(n->child[1]->code);
  EXPECT_EQ(n->code, NodeCode::Number);
  ASSERT_EQ(codes.size(), 4u);
  EXPECT_EQ(head->child[1]->value.re, 0.0L);
  EXPECT_EQ(codes[1], NodeCode::LetterX);
  EXPECT_EQ(head->child[0]->child[0]->child[0]->child[1]->value.re, 2.0L);
  FreeTree(head);
  // Text after the last ";" is ignored; a value that does not compile is 0.
  head = ParseValueList(win->Interp, "1;)(;7");
  // Three links are expected: 1, the 0 that stands for ")(", and the closing 0. The 7 has no ";"
  // after it and adds none.
  int values = 0;
  for (n = head; n->code == NodeCode::Plus; n = n->child[0]) ++values;
  EXPECT_EQ(values, 3);
  EXPECT_EQ(head->child[0]->child[1]->code, NodeCode::Number);
  FreeTree(head);
}

}  // namespace
