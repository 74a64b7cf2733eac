// The default item of a tool, the axis-group codes and the web iterates.
#include <cmath>
#include <cstring>
#include <string>

#include "services/tests/plot0_test_win.h"

namespace {

using Plot0HelpersTest = Plot0Fixture<Plot0TestWin>;

// The code holds one base-4 digit for each axis, in the order X, Y, Z, R, T, P with place values
// 1, 4, 16, 64, 256 and 1024. A digit is 0 for an absent axis, otherwise its group number. "X Y/Z"
// gives 1 + 4 + 2 * 16 = 37. Groups after the third count as the third, so the last x of "x/y/z/x"
// becomes digit 3. Decoding lists the letters of a group in axis order and drops trailing slashes.
TEST(AxisGroups, EncodeAndDecode) {
  struct Case {
    const char* typed;
    uint16_t code;
    const char* decoded;
  };
  const Case cases[] = {
      {"X Y/Z", 37, "XY/Z"},
      {"x y / z", 37, "XY/Z"},
      {"", 0, ""},
      {"xyzrtp", 1365, "XYZRTP"},
      {"//p", 3 * 1024, "//P"},
      {"x/y/z", 1 + 8 + 48, "X/Y/Z"},
      {"/y", 8, "/Y"},
      {"x//z", 1 + 48, "X//Z"},
      {"xx/x", 2, "/X"},  // the last group holding a letter counts
      {"x/y/z/x", 3 + 8 + 48, "/Y/XZ"},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.typed);
    EXPECT_EQ(EncodeAxisGroups(text), c.code);
    char out[16];
    // Filling the buffer with letters makes a missing terminator show up as extra text in the
    // comparison.
    std::memset(out, 'z', sizeof out);
    DecodeAxisGroups(c.code, out);
    EXPECT_STREQ(out, c.decoded);
  }
  char out[16];
  DecodeAxisGroups(-1, out);  // every digit 3: all in the third group
  EXPECT_STREQ(out, "//XYZRTP");
}

// An item whose opt26 is -1 must be passed over even when its kind matches, so the search fails
// until a second implicit item with opt26 at 0 is added.
TEST_F(Plot0HelpersTest, FindItemOfTypesSkipsItemsKeptOutOfTheLists) {
  auto add = [this](uint16_t kind, int16_t opt26) {
    const int i = ++win->Inv->LastUsedIndex;
    InitPlotItem(&win->Item(i), kind, 3, 50);
    win->Item(i).opt26 = opt26;
    return i;
  };
  const uint16_t implicit = ItemKind::Implicit, expl = ItemKind::Explicit;
  EXPECT_EQ(win->FindItemOfTypes(implicit, implicit, implicit, implicit, implicit, implicit, implicit), -1);
  add(expl, 0);
  add(implicit, -1);
  EXPECT_EQ(win->FindItemOfTypes(implicit, implicit, implicit, implicit, implicit, implicit, implicit), -1);
  const int shown = add(implicit, 0);
  EXPECT_EQ(win->FindItemOfTypes(implicit, implicit, implicit, implicit, implicit, implicit, implicit), shown);
  // Just the seventh argument matches an item here, which shows that the last kind is searched for
  // as well.
  EXPECT_EQ(win->FindItemOfTypes(209, 209, 209, 209, 209, 209, expl), 0);
  EXPECT_EQ(win->FindItemOfTypes(209, 210, 211, 212, 213, 214, 215), -1);
}

// With opt34 at 3 the result is the start value and three iterates, so x/2 from 8 gives 8, 4, 2,
// 1. With opt24 at 1 the start is the value of A, here 16; the cases -1, 0, 24 and 30 fall back to
// aux[15]. When the capacity is too small, the call fails but still fills the places there are.
TEST_F(Plot0HelpersTest, WebIteratesStartAtTheNamedParameterOrTheStartValue) {
  const int i = ++win->Inv->LastUsedIndex;
  InitPlotItem(&win->Item(i), ItemKind::Explicit, 3, 50);
  std::snprintf(win->Item(i).text[1], kItemTextSize, "%s", "x/2");
  CompileItem(*win, i);
  PlotItem& it = win->Item(i);
  it.aux[15] = 8;
  it.opt34 = 3;
  // Slots 0 and 24 get values unlike the start value 8, so a wrong use of opt24 as their index
  // would begin the series at 77 or 1.
  win->Interp.SetVariable(0, 77);  // @
  win->Interp.SetVariable(kA, 16);
  win->Interp.SetVariable(24, 1);  // X
  struct Case {
    int16_t opt24;
    int capacity;
    bool ok;
    std::vector<long double> values;
  };
  const Case cases[] = {
      {-1, 4, true, {8, 4, 2, 1}},   {0, 4, true, {8, 4, 2, 1}},  {1, 4, true, {16, 8, 4, 2}},
      {24, 4, true, {8, 4, 2, 1}},   {30, 10, true, {8, 4, 2, 1}}, {-1, 2, false, {8, 4}},
      {-1, 1, false, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opt24);
    SCOPED_TRACE(c.capacity);
    it.opt24 = c.opt24;
    // Two places beyond the capacity are kept as guards, and the value -99 shows whether they were
    // written.
    std::vector<long double> out(c.capacity + 2, -99);
    EXPECT_EQ(ComputeWebIterates(*win, out.data(), c.capacity, i), c.ok);
    for (size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(out[k], c.values[k]) << k;
    EXPECT_EQ(out[c.capacity], -99);  // nothing past the capacity
  }
  // The 30000 the mapper's domain window adds to an item it excludes is
  // not part of the step count.
  it.opt24 = -1;
  it.opt34 = 30003;
  std::vector<long double> marked(6, -99);
  EXPECT_TRUE(ComputeWebIterates(*win, marked.data(), 4, i));
  EXPECT_EQ(marked, (std::vector<long double>{8, 4, 2, 1, -99, -99}));
  it.opt34 = 3;
  // A failed evaluation ends with the good values.
  std::snprintf(it.text[1], kItemTextSize, "%s", "ln(x-3)");
  CompileItem(*win, i);
  it.opt24 = -1;
  // The first step gives ln(1 + e), about 1.31. The next one would need the logarithm of a
  // negative number, so two good values remain.
  it.aux[15] = 4 + std::exp(1.0L);
  long double out[4] = {-99, -99, -99, -99};
  EXPECT_FALSE(ComputeWebIterates(*win, out, 4, i));
  EXPECT_EQ(out[0], 4 + std::exp(1.0L));
  EXPECT_NEAR(static_cast<double>(out[1]), std::log(1 + std::exp(1.0)), 1e-12);
  EXPECT_EQ(out[3], -99);
  // Item i is the last one in use, so the next index must be refused.
  EXPECT_FALSE(ComputeWebIterates(*win, out, 4, i + 1));
}

}  // namespace

namespace {

// What a list or combo box is told to hold.
struct RecordingBox {
  // The marker replaces the old entry, so the test can tell whether the list was cleared before
  // the letters came in.
  void ClearList() { entries = {"cleared"}; }
  int AddString(const char* text) {
    entries.push_back(text);
    // The marker takes entry 0, so two is subtracted: after the first letter the size is 2 and the
    // returned index is 0, as in a real list.
    return static_cast<int>(entries.size()) - 2;
  }
  int SetSelIndex(int index) {
    selected = index;
    return index;
  }
  std::vector<std::string> entries{"old"};
  // No valid selection is negative like this, so a call that never selects anything is noticed.
  int selected = -5;
};

TEST(FillParameterLetters, TheTwentyThreeLettersAfterAClear) {
  RecordingBox box;
  TPlot0Win::FillParameterLetters(box, 4);
  // The count is the marker plus 23 letters. The selection is a list index starting at 0, so 4
  // stands for the letter E.
  ASSERT_EQ(box.entries.size(), 24u);
  EXPECT_EQ(box.entries[0], "cleared");
  EXPECT_EQ(box.entries[1], "A");
  EXPECT_EQ(box.entries[23], "W");
  EXPECT_EQ(box.selected, 4);
}

}  // namespace
