// Evaluated-text records: the stored form, the option copy and the store.
#include <cstring>
#include <vector>

#include "graph/dvk_wint.h"
#include "graph/tests/graph_window_fixture.h"

namespace {

// Stores the lowest byte first, so 150 becomes 96 00 00 00 in hex. The caller must make sure b
// already holds four bytes from at, because operator[] does not check the range.
void PutLE(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Starts from the initialised defaults and then sets telling values: -7 shows whether the sign
// survives, and 0x01020304 has four different bytes, so a wrong byte order shows up.
EvalTextRecord SampleRecord() {
  EvalTextRecord r;
  InitEvalTextRecord(&r);
  const uint8_t flags[5] = {1, 0, 1, 1, 0};
  std::memcpy(r.flags, flags, 5);
  r.count = 2;
  r.dash = 150;
  r.decimals[0] = 2;
  r.decimals[1] = -7;
  r.decimals[2] = 0x01020304;
  for (int i = 0; i < 10; ++i) r.reserved[i] = i == 9 ? -1 : i * 0x11;
  std::strcpy(r.texts[0], "A+1");
  return r;
}

TEST(EvalTextRecordCodec, WritesTheStoredLayout) {
  // Starting from zeros means that every byte not set below must be written as zero, the first
  // sixteen included, although texts[0] holds "A+1".
  std::vector<uint8_t> want(kEvalTextRecordBytes, 0);
  want[16] = 1;
  want[18] = 1;
  want[19] = 1;
  // The five flags fill bytes 16 to 20, so the integers follow unaligned from 21. The last
  // reserved value starts at 41 + 4 * 9 = 77.
  PutLE(want, 21, 2);
  PutLE(want, 25, 150);
  PutLE(want, 29, 2);
  PutLE(want, 33, static_cast<uint32_t>(-7));
  PutLE(want, 37, 0x01020304);
  for (int i = 0; i < 10; ++i) PutLE(want, 41 + 4 * i, i == 9 ? 0xFFFFFFFFu : i * 0x11);
  // The 0xAA fill exposes any byte that the writer skips, since a zero-filled buffer would hide
  // it.
  std::vector<uint8_t> got(kEvalTextRecordBytes, 0xAA);
  EvalTextRecordToBytes(SampleRecord(), got.data());
  EXPECT_EQ(got, want);

  // Reading takes the options and leaves the texts.
  EvalTextRecord back;
  // Placed before the read to prove that texts already in the target survive it. The empty
  // texts[0] checked at the end shows that "A+1" did not travel through the bytes.
  std::strcpy(back.texts[2], "kept");
  EvalTextRecordFromBytes(got.data(), &back);
  std::vector<uint8_t> again(kEvalTextRecordBytes);
  EvalTextRecordToBytes(back, again.data());
  EXPECT_EQ(again, want);
  EXPECT_STREQ(back.texts[2], "kept");
  EXPECT_STREQ(back.texts[0], "");
}

TEST(EvalTextRecordCodec, CopyRecountsAndClampsDecimals) {
  // The stored values sit on and around both limits: 16 falls to 15, -1 rises to 0, and 7 passes
  // unchanged.
  struct Case {
    int32_t stored, want;
  } cases[] = {{1000, 15}, {16, 15}, {15, 15}, {0, 0}, {-1, 0}, {INT32_MIN, 0}, {7, 7}};
  for (const Case& c : cases) {
    EvalTextRecord src = SampleRecord();
    src.count = 99;  // a document's count is not trusted
    src.decimals[1] = c.stored;
    EvalTextRecord dst;
    InitEvalTextRecord(&dst);
    std::strcpy(dst.texts[1], "mine");
    CopyEvalTextOptions(&dst, src);
    EXPECT_EQ(dst.decimals[1], c.want) << c.stored;
    EXPECT_EQ(dst.decimals[0], 2);
    // Neither the 99 of the source nor its three set flags: 2 agrees with the flags set among the
    // first three (1, 0, 1).
    EXPECT_EQ(dst.count, 2);
    EXPECT_EQ(dst.dash, 150);
    EXPECT_EQ(std::memcmp(dst.flags, src.flags, 5), 0);
    EXPECT_EQ(std::memcmp(dst.reserved, src.reserved, sizeof dst.reserved), 0);
    EXPECT_STREQ(dst.texts[1], "mine");
    // "0" is the text a fresh record starts with, so the source's "A+1" was not copied.
    EXPECT_STREQ(dst.texts[0], "0");
  }
}

class EvalTextStoreTest : public GraphWindowTest {};

TEST_F(EvalTextStoreTest, AllocatesGrowsAndNamesRecords) {
  Make(200, 200);
  EXPECT_EQ(win->EvalTextLast, 50);
  EXPECT_EQ(win->EvalTexts.size(), 51u);
  // The argument is the last index, not the number of records, so 80 gives 81 of them.
  win->AllocEvalTexts(80);
  EXPECT_EQ(win->EvalTexts.size(), 81u);
  EXPECT_EQ(win->EvalTextLast, 80);
  EXPECT_EQ(win->EvalTextCurrent, -1);
  for (const EvalTextRecord& r : win->EvalTexts) {
    EXPECT_STREQ(r.texts[3], "0");
    EXPECT_EQ(r.flags[0], 1);
    EXPECT_EQ(r.decimals[2], 3);
  }

  win->AllocEvalTexts(50);
  win->EvalTextCurrent = 50;
  std::strcpy(win->EvalTexts[50].texts[0], "A*A");
  win->EvalTexts[50].decimals[1] = 9;
  // Growing adds twenty records, from 51 to 71, and must keep the current index and the contents
  // of the old ones. The new ones start with the default text.
  win->GrowEvalTexts();
  EXPECT_EQ(win->EvalTexts.size(), 71u);
  EXPECT_EQ(win->EvalTextLast, 70);
  EXPECT_EQ(win->EvalTextCurrent, 50);
  EXPECT_STREQ(win->EvalTexts[50].texts[0], "A*A");
  EXPECT_EQ(win->EvalTexts[50].decimals[1], 9);
  EXPECT_STREQ(win->EvalTexts[70].texts[0], "0");

  // A link is 1000 plus the record's index. With 70 as the last index, 1070 finds a record and
  // 1071 does not; values below 1000 find none.
  struct Link {
    int link;
    bool found;
  } links[] = {{-1, false}, {999, false}, {1000, true}, {1070, true}, {1071, false}, {32767, false}};
  for (const Link& l : links) EXPECT_EQ(win->EvalTextRecordOf(l.link) != nullptr, l.found) << l.link;

  // A last index of -1 leaves no records, so even the lowest link, 1000, must give null.
  win->AllocEvalTexts(-1);
  EXPECT_TRUE(win->EvalTexts.empty());
  EXPECT_EQ(win->EvalTextRecordOf(1000), nullptr);
}

TEST_F(EvalTextStoreTest, InitTextLabelStartsFreeAtThePoint) {
  Make(200, 200);
  TextLabel l;
  // The label is filled with leftovers first, so that a field which is not reset shows up.
  std::strcpy(l.text, "old");
  l.anchor = 3;
  l.evalLink = 1004;
  l.index = 7;
  l.transparent = 1;
  l.shown = 0;
  LOGFONT f = win->FontTable.Fonts[4];
  f.lfWeight = 700;
  win->InitTextLabel(&l, TPoint(40, 60), 0, f, static_cast<int16_t>(kHideWithPointFlag + 12));
  EXPECT_STREQ(l.text, "");
  EXPECT_EQ(l.anchor, AnchorFree);
  EXPECT_EQ(l.evalLink, -1);
  EXPECT_EQ(l.index, 0);
  // The flag added to the style argument must not remain in the stored style.
  EXPECT_EQ(l.style, 12);
  EXPECT_EQ(l.font.lfWeight, 700);
  EXPECT_EQ(l.colour, win->PaletteColor(0));
  EXPECT_EQ(l.x, win->ScreenToWorldX(40));
  EXPECT_EQ(l.y, win->ScreenToWorldY(60));
  EXPECT_EQ(l.right, l.x);
  EXPECT_EQ(l.bottom, l.y);
  EXPECT_EQ(l.transparent, 1);
  EXPECT_EQ(l.shown, 0);
}

}  // namespace

namespace {

// The formulas the examples use, at A = 2.
int FakeEvaluate(void*, const char* formula, long double* value) {
  // Formulas are compared exactly, spaces included, so "A " needs an entry besides "A".
  static const struct {
    const char* f;
    long double v;
  } known[] = {{"A", 2}, {"-A", -2}, {"A+1", 3}, {"A*A", 4}, {"A ", 2}};
  for (const auto& k : known)
    if (std::strcmp(formula, k.f) == 0) {
      *value = k.v;
      return 0;
    }
  *value = 0;
  // An unknown formula, such as "1+" in the table below, yields zero and a nonzero code; the
  // composed text then shows "?".
  return 3;
}

TEST(ComposeEvalText, ShownTexts) {
  struct Case {
    // Indexes of the flags to switch on. With 0 and 2 the middle line "x" is left out, giving
    // "(2.000,4.000)". A dash of 150 replaces the minus in the formula but not the one in the
    // number.
    std::vector<int> flags;
    const char* lines[4];
    int32_t dash;
    const char* want;
  } cases[] = {
      {{0}, {"A+1", "", "", ""}, 0, "3.000"},
      {{0, 4}, {"A+1", "", "", ""}, 0, "A+1 = 3.000"},
      {{0, 1, 4}, {"A", "-A", "", ""}, 0, "(A,-A) = (2.000,-2.000)"},
      {{0, 1, 4}, {"A", "-A", "", ""}, 150, "(A,\xe2\x80\x93" "A) = (2.000,-2.000)"},
      {{0, 3}, {"A*A", "", "", "x = ~A"}, 0, "x = 2.000 4.000"},
      {{0}, {"A~ cm", "", "", ""}, 0, "2.000 cm"},
      {{0}, {"1+", "", "", ""}, 0, "?"},
      {{0, 2}, {"A", "x", "A*A", ""}, 0, "(2.000,4.000)"},
  };
  for (const Case& c : cases) {
    EvalTextRecord r;
    InitEvalTextRecord(&r);
    // Initialising switches flag 0 on, so it is cleared to let the case's list alone decide.
    r.flags[0] = 0;
    for (int f : c.flags) r.flags[f] = 1;
    for (int i = 0; i < 4; ++i) std::strcpy(r.texts[i], c.lines[i]);
    r.dash = c.dash;
    char out[kLabelTextBufferSize];
    ComposeEvalText(r, FakeEvaluate, nullptr, out, sizeof out);
    EXPECT_STREQ(out, c.want);
  }
}

}  // namespace
