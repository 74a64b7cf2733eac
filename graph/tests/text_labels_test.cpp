// Text labels: the stored record, the lists and their commands, drawing in
// memory bitmaps, the hit test, the drag, the Home layout and the view
// changes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph/dvk_wint.h"
#include "graph/tests/graph_window_fixture.h"
#include "platform/dc.h"
#include "platform/dialog_units.h"
#include "platform/dialog_test_hooks.h"
#include "platform/input_test_hooks.h"

namespace {

// Follows text labels from stored bytes to pixels: records are compared with byte tables built by
// hand, list helpers and commands by the lists they leave, and drawing by the pixels on a green
// bitmap. Window tests begin with Make, because Doc, Draw, Px and Py use the window it creates.
// Labels are raw pointers; those put in the window's lists are left there, and the others are
// freed by the test. The x and y of an anchored label are offsets, which AddLabelAnchor makes
// absolute and SubtractLabelAnchor turns back, while right and bottom are absolute.
constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kGreen = RGB(0, 160, 0);
constexpr TColor kRed = RGB(255, 0, 0);

// A plot window as the item layer makes it: point items to follow, hidden
// or shown, and all three lists rescaled.
class LabelTestWin : public GraphTestWin {
 public:
  // An index without a point yields the view centre, so a label linked to it still has a place to
  // be drawn.
  LdVec2 ItemAnchorPoint(int index) override {
    if (index >= 0 && index < static_cast<int>(points.size())) return points[index];
    return ViewCentre;
  }
  bool LinkedItemShown(int index) override {
    return index < 0 || index >= static_cast<int>(itemShown.size()) || itemShown[index];
  }
  // Each list must be scaled exactly once per view change, because the offsets are multiplied by
  // new over old: 2 becomes 1 when the view is halved, and a second pass would make it 0.5.
  void RescaleLabels(LdVec2 newHalf, LdVec2 oldHalf) override {
    GraphTestWin::RescaleLabels(newHalf, oldHalf);
    RescaleWindowAnchoredLabels(EvalTextList, newHalf, oldHalf);
    RescaleWindowAnchoredLabels(EquationLabelList, newHalf, oldHalf);
  }
  int ItemColourCount() const override { return colourCount; }
  std::vector<LdVec2> points;
  std::vector<bool> itemShown;
  int colourCount = 0;
};

// The caller owns the new label. Height -16 and style 12 agree at 96 dots per inch, as 12 * 96 /
// 72 = 16, but they are separate fields and some tests change just one.
TextLabel* NewLabel(const char* text, long double x, long double y, int16_t anchor, uint8_t shown = 1) {
  auto* l = new TextLabel;
  std::strncpy(l->text, text, sizeof l->text - 1);
  l->x = x;
  l->y = y;
  l->anchor = anchor;
  l->shown = shown;
  l->style = 12;
  l->colour = kRed;
  l->font.lfHeight = -16;
  l->font.lfWeight = FW_NORMAL;
  SetLogFontFace(&l->font, "DejaVu Sans");
  return l;
}

// Links the labels in the given order. The tail points at the link to fill next, so the first
// label needs no special case and an empty list gives null. Indexes are renumbered from 0.
TextLabel* Chain(std::initializer_list<TextLabel*> labels) {
  TextLabel* head = nullptr;
  TextLabel** tail = &head;
  for (TextLabel* l : labels) {
    *tail = l;
    tail = &l->next;
  }
  RenumberTextLabels(head, 0);
  return head;
}

std::vector<uint8_t> FileBytes(std::FILE* f) {
  std::vector<uint8_t> out;
  // Writing leaves the position at the end, so reading has to start over. The character is kept as
  // an int to tell a 0xff byte from the end of the file.
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<uint8_t>(c));
  return out;
}

// Lowest byte first: 0x00123456 in four bytes becomes 56 34 12 00. The vector must already be long
// enough, as nothing is appended.
void PutLE(std::vector<uint8_t>& b, size_t at, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The record stores ten bytes of the extended value. A long double takes more room in memory, so
// the padding after those ten is left out.
void PutExt(std::vector<uint8_t>& b, size_t at, long double v) {
  uint8_t raw[sizeof(long double)] = {};
  std::memcpy(raw, &v, sizeof v);
  std::memcpy(&b[at], raw, 10);
}

class TextLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
  }
  void TearDown() override {
    if (doc) std::fclose(doc);
    if (win) {
      // The stream is closed by now, so the window must not keep it while it is destroyed.
      win->DocFile = nullptr;
      win->Destroy();
    }
    win.reset();
    testhooks::ClearDialogAnswers();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // The size is set first because the view depends on it. The default view then gives the tests a
  // known start, such as half extents of 5 in a window of 500 by 500.
  LabelTestWin& Make(int w, int h) {
    win = std::make_unique<LabelTestWin>();
    EXPECT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), w, h);
    win->UpdateView();
    win->RestoreDefaultView();
    return *win;
  }
  // Swaps in a fresh temporary file positioned at its start: with bytes it is ready for reading,
  // without them it is empty for writing. The earlier stream is closed, so its contents must have
  // been read before.
  std::FILE* Doc(const std::vector<uint8_t>& bytes = {}) {
    if (doc) std::fclose(doc);
    doc = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), doc);
    std::rewind(doc);
    win->DocFile = doc;
    return doc;
  }
  // The drawing area on a green bitmap, labels drawn by DrawTextLabels.
  TBitmap Draw(TextLabel* list, bool forceTransparent = false) {
    TBitmap bmp(win->ClientWidth, win->ClientHeight);
    bmp.Fill(kGreen);
    TMemoryDC dc(bmp);
    // Drawing also changes the label: outside printing it rewrites right and bottom from the
    // measured text, and several tests rely on that.
    win->DrawTextLabels(dc, list, forceTransparent, false, 0, -1);
    return bmp;
  }
  int Px(long double x) { return win->WorldToScreenX(x); }
  int Py(long double y) { return win->WorldToScreenY(y); }

  std::unique_ptr<LabelTestWin> win;
  std::FILE* doc = nullptr;
};

// ---- the stored record ------------------------------------------------------------

TEST_F(TextLabelTest, ALabelWritesTheBytesOfTheTableAndReadsBackToThem) {
  Make(200, 200);
  // The fields get different values, so that a swapped or forgotten one shows up in the byte
  // comparison.
  TextLabel* l = NewLabel("f(x)=x²", 1.25L, -2.5L, 3, 0);
  l->transparent = 1;
  l->colour = 0x00123456;
  l->right = 7.75L;
  l->bottom = -3.0L;
  l->font.lfEscapement = 450;
  l->font.lfItalic = 1;
  l->style = 114;
  l->evalLink = 1002;
  win->MouseTextList = l;

  // A two-byte count comes before the records. Bytes not filled in below are expected to be zero.
  std::vector<uint8_t> want(2 + kTextLabelBytes, 0);
  PutLE(want, 0, 1, 2);
  const size_t r = 2;
  PutLE(want, r + 0, 0, 2);
  want[r + 2] = 1;
  std::memcpy(&want[r + 3], "f(x)=x²", std::strlen("f(x)=x²"));
  PutLE(want, r + 64, 0x00123456, 4);
  PutExt(want, r + 68, 1.25L);
  PutExt(want, r + 78, 7.75L);
  PutExt(want, r + 88, -3.0L);
  // The y coordinate comes last of the four, after right and bottom, and not next to x.
  PutExt(want, r + 98, -2.5L);
  PutLE(want, r + 108, static_cast<uint32_t>(-16), 4);  // height
  PutLE(want, r + 116, 450, 4);                          // escapement
  PutLE(want, r + 124, FW_NORMAL, 4);                    // weight
  want[r + 128] = 1;                                     // italic
  std::memcpy(&want[r + 136], "DejaVu Sans", 11);
  PutLE(want, r + 168, 114, 2);
  // next: four zero bytes at 170
  PutLE(want, r + 174, 3, 2);
  want[r + 176] = 0;
  PutLE(want, r + 177, 1002, 2);

  Doc();
  ASSERT_TRUE(win->WriteTextLabels(win->MouseTextList));
  EXPECT_EQ(FileBytes(doc), want);

  // Reading the hand-made bytes and writing them again checks the reader against the table too,
  // not just against the writer.
  Doc(want);
  // True keeps hidden labels hidden. With false this one would come back as shown and byte 176
  // would differ.
  TextLabel* back = win->ReadTextLabels(true);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->next, nullptr);
  Doc();
  ASSERT_TRUE(win->WriteTextLabels(back));
  EXPECT_EQ(FileBytes(doc), want);
  FreeTextLabelList(back);
}

TEST_F(TextLabelTest, ForeignNextPointersAndBytesAfterTheTextRoundTrip) {
  Make(200, 200);
  std::vector<uint8_t> bytes(2 + kTextLabelBytes, 0);
  PutLE(bytes, 0, 1, 2);
  // Seven bytes are copied, with a zero in the middle. As a string the text ends after "ab", but
  // the bytes behind the zero must survive being written again.
  std::memcpy(&bytes[2 + 3], "ab\0junk", 7);
  PutLE(bytes, 2 + 170, 0xdeadbeef, 4);
  Doc(bytes);
  TextLabel* l = win->ReadTextLabels(true);
  ASSERT_NE(l, nullptr);
  EXPECT_STREQ(l->text, "ab");
  Doc();
  ASSERT_TRUE(win->WriteTextLabels(l));
  PutLE(bytes, 2 + 170, 0, 4);  // only the link changes
  EXPECT_EQ(FileBytes(doc), bytes);
  FreeTextLabelList(l);
}

TEST_F(TextLabelTest, CountsShortBlocksAndTheShownFlagOnReading) {
  Make(200, 200);
  std::vector<uint8_t> two(2 + 2 * kTextLabelBytes, 0);
  PutLE(two, 0, 2, 2);
  PutLE(two, 2 + 0, 7, 2);  // stored indexes are renumbered
  two[2 + 176] = 0;         // hidden
  two[2 + kTextLabelBytes + 176] = 1;
  // A count of zero or less gives an empty list without damage; the bytes fd ff are -3 as a signed
  // 16-bit number. A missing count is damage. Cutting 20 bytes off the end makes the second record
  // incomplete, so the first is kept and the document is marked damaged.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool keepHidden;
    int count;
    bool damaged;
    std::vector<int> shown;
  } cases[] = {
      {"count 0", {0, 0}, false, 0, false, {}},
      {"count -3", {0xfd, 0xff}, false, 0, false, {}},
      {"no count", {}, false, 0, true, {}},
      {"cut in the second record", std::vector<uint8_t>(two.begin(), two.end() - 20), true, 1, true, {0}},
      {"all shown", two, false, 2, false, {1, 1}},
      {"hidden kept", two, true, 2, false, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, or the mark left by a damaged one would carry over.
    win->DocumentDamaged = 0;
    Doc(c.bytes);
    TextLabel* list = win->ReadTextLabels(c.keepHidden);
    EXPECT_EQ(CountTextLabels(list), c.count);
    EXPECT_EQ(win->DocumentDamaged != 0, c.damaged);
    int i = 0;
    for (TextLabel* p = list; p; p = p->next, ++i) {
      EXPECT_EQ(p->index, i);
      EXPECT_EQ(p->shown, c.shown[i]);
    }
    FreeTextLabelList(list);
  }
}

TEST_F(TextLabelTest, ATextWithoutTerminatorIsCutAtACharacterBoundary) {
  uint8_t bytes[kTextLabelBytes] = {};
  // One byte plus 30 pairs fills all 61 bytes. A terminator leaves room for 60, which would split
  // the last pair, so 29 whole pairs remain: 1 + 58 = 59 bytes.
  std::string text = "a";
  for (int i = 0; i < 30; ++i) text += "é";  // 61 bytes, no zero
  std::memcpy(bytes + 3, text.data(), kTextLabelTextSize);
  TextLabel l;
  TextLabelFromBytes(bytes, &l);
  EXPECT_EQ(std::string(l.text), text.substr(0, 59));
}

// ---- list operations ---------------------------------------------------------------

TEST(TextLabelLists, PointSizesKeepTheHideFlagAndStayBelowIt) {
  // The hundred in a style is the hide flag and the rest is the size. 110 with 125 tenths becomes
  // 112, the fraction being dropped; 1500 tenths is capped at 99, giving 199; and 0 is raised to
  // one point, giving 101. A plain 12 set to 1000 tenths stops at 99, since 100 would read as the
  // flag.
  struct {
    int16_t style;
    int tenths;
    int16_t want;
  } cases[] = {{110, 125, 112}, {110, 1500, 199}, {50, 1500, 99}, {12, 1000, 99}, {105, 0, 101}, {7, 95, 9}};
  for (const auto& c : cases) {
    TextLabel l;
    l.style = c.style;
    SetTextLabelPointSize(&l, c.tenths);
    EXPECT_EQ(l.style, c.want) << c.style << " " << c.tenths;
  }
}

TEST(TextLabelLists, RemovalAndLookupWithoutAQualifyingLabelChangeNothing) {
  TextLabel* list = Chain({NewLabel("a", 0, 0, AnchorFree), NewLabel("b", 0, 0, AnchorFree)});
  EXPECT_EQ(RemoveTextLabel(list, 5), list);
  EXPECT_EQ(CountTextLabels(list), 2);
  // An unknown index gives null, while index 1 gives the label in front of it, which is the head.
  EXPECT_EQ(TextLabelBefore(list, 5), nullptr);
  EXPECT_EQ(TextLabelBefore(list, 1), list);
  EXPECT_EQ(RemoveTextLabel(nullptr, 0), nullptr);
  // The removed label is the head, so the returned pointer has to replace the old one. The
  // remaining label moves up to index 0.
  list = RemoveTextLabel(list, 0);
  ASSERT_EQ(CountTextLabels(list), 1);
  EXPECT_STREQ(list->text, "b");
  EXPECT_EQ(list->index, 0);
  FreeTextLabelList(list);
}

TEST(TextLabelLists, AnOldHalfExtentOfZeroOrInfinityLeavesTheOffsets) {
  TextLabel* list = Chain({NewLabel("a", 1, 2, AnchorWindow)});
  const long double inf = INFINITY;
  // A bad value in one direction leaves both offsets alone, even when the other direction could be
  // scaled.
  for (LdVec2 old : {LdVec2{0, 5}, LdVec2{5, 0}, LdVec2{inf, 5}, LdVec2{5, NAN}}) {
    RescaleWindowAnchoredLabels(list, LdVec2{2.5L, 2.5L}, old);
    EXPECT_EQ(list->x, 1);
    EXPECT_EQ(list->y, 2);
  }
  RescaleWindowAnchoredLabels(list, LdVec2{2.5L, 2.5L}, LdVec2{5, 5});
  // Halving the extents halves the offsets: 1 * 2.5 / 5 = 0.5 and 2 * 2.5 / 5 = 1.
  EXPECT_EQ(list->x, 0.5L);
  EXPECT_EQ(list->y, 1);
  FreeTextLabelList(list);
}

// ---- commands ---------------------------------------------------------------------

TEST_F(TextLabelTest, ShowHideShowsAMixedListAndRecoversStrayWindowLabels) {
  Make(500, 500);
  ASSERT_EQ(win->HalfExtents.x, 5);
  ASSERT_EQ(win->HalfExtents.y, 5);
  // One hidden label among four makes the command show them all. Labels a and c are anchored to
  // the window with offsets beyond its half extent of 5, so they are brought back; d is just as
  // far out but free, so it stays.
  win->MouseTextList = Chain({NewLabel("a", 9, 9, AnchorWindow, 0), NewLabel("b", 0, 0, AnchorFree, 1),
                              NewLabel("c", -20, 0, AnchorWindow, 1), NewLabel("d", 30, 30, AnchorFree, 1)});
  win->Modified = 0;
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 360));
  TextLabel* l = win->MouseTextList;
  for (TextLabel* p = l; p; p = p->next) EXPECT_EQ(p->shown, 1) << p->text;
  // Recovered labels go half a unit inside the left and top edges, which lie at -5 and 5. The next
  // one is placed half a unit lower, at 4.0, so that they do not cover each other.
  EXPECT_EQ(l->x, -4.5L);
  EXPECT_EQ(l->y, 4.5L);
  EXPECT_EQ(l->next->x, 0);  // free, in view
  EXPECT_EQ(l->next->next->x, -4.5L);
  EXPECT_EQ(l->next->next->y, 4.0L);
  EXPECT_EQ(l->next->next->next->x, 30);  // free, outside
  // Showing and hiding does not count as a change to the document.
  EXPECT_EQ(win->Modified, 0);
  // Now that every label is shown, the same command hides them.
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 360));
  for (TextLabel* p = l; p; p = p->next) EXPECT_EQ(p->shown, 0);
}

TEST_F(TextLabelTest, DeleteTextsAsksAndKeepsEquationLabels) {
  Make(300, 300);
  win->MouseTextList = Chain({NewLabel("a", 0, 0, AnchorFree)});
  win->EvalTextList = Chain({NewLabel("X", 0, 0, AnchorFree)});
  win->EquationLabelList = Chain({NewLabel("y=x", 0, 0, AnchorWindow)});
  for (int id : {113, 360}) {
    TCommandEnabler ce(id);
    win->RouteCommandEnable(ce);
    EXPECT_TRUE(ce.IsEnabled()) << id;
  }
  win->Modified = 0;
  // Button 89 declines and must leave both lists and the Modified mark as they were. Button 88 in
  // the second round accepts.
  testhooks::AnswerDialog("YNMBOX", [](testhooks::DialogDriver& d) { d.Click(89); });
  win->DeleteTextsCommand();
  EXPECT_NE(win->MouseTextList, nullptr);
  EXPECT_NE(win->EvalTextList, nullptr);
  EXPECT_EQ(win->Modified, 0);
  testhooks::AnswerDialog("YNMBOX", [](testhooks::DialogDriver& d) { d.Click(88); });
  win->DeleteTextsCommand();
  EXPECT_EQ(win->MouseTextList, nullptr);
  EXPECT_EQ(win->EvalTextList, nullptr);
  EXPECT_NE(win->EquationLabelList, nullptr);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_EQ(win->EvalTextCurrent, -1);
  for (int id : {113, 360, 222}) {
    TCommandEnabler ce(id);
    win->RouteCommandEnable(ce);
    // Handled is checked as well as enabled: the window itself has to grey 113 and 360, now that
    // their lists are empty. 222 stays enabled because an equation label is left.
    EXPECT_TRUE(ce.GetHandled()) << id;
    EXPECT_EQ(ce.IsEnabled(), id == 222) << id;
  }
}

// ---- drawing --------------------------------------------------------------------

TEST_F(TextLabelTest, WindowLinkedAndOpaqueLabelsInAMemoryBitmap) {
  Make(400, 400);
  // With a zero offset from the window anchor, the top left corner of the text falls on the view
  // centre.
  TextLabel* centre = NewLabel("MMMM", 0, 0, AnchorWindow);
  TBitmap bmp = Draw(centre);
  const int cx = Px(win->ViewCentre.x);
  const int cy = Py(win->ViewCentre.y);
  EXPECT_EQ(bmp.GetPixel(cx + 1, cy + 1), win->BackgroundColor());  // opaque box from the centre
  EXPECT_EQ(bmp.GetPixel(cx - 2, cy + 1), kGreen);
  EXPECT_EQ(bmp.GetPixel(cx + 1, cy - 2), kGreen);
  EXPECT_NEAR(static_cast<double>(centre->right), static_cast<double>(win->ScreenToWorldX(cx) + 0.0L), 4.0);
  // The box was rewritten by the drawing: it extends right of and below the corner, and y grows
  // upwards, so bottom is negative.
  EXPECT_GT(centre->right, 0);
  EXPECT_LT(centre->bottom, 0);

  centre->transparent = 1;
  bmp = Draw(centre);
  EXPECT_EQ(bmp.GetPixel(cx + 1, cy + 1), kGreen);
  // A green pixel near the corner could also mean that nothing was drawn, so red pixels are
  // counted to show that the text is there.
  int ink = 0;
  for (int x = cx; x < cx + 60; ++x)
    for (int y = cy; y < cy + 20; ++y) ink += bmp.GetPixel(x, y) == kRed;
  EXPECT_GT(ink, 0);
  FreeTextLabelList(centre);

  // Linked to a point: follows it; a hidden point hides only a label with
  // the flag.
  win->points = {LdVec2{2, -1}};
  win->itemShown = {true};
  // Anchor 0 is the index of the first point. With a zero offset the text starts at that point,
  // (2, -1).
  TextLabel* linked = NewLabel("MMMM", 0, 0, 0);
  const int lx = Px(2);
  const int ly = Py(-1);
  EXPECT_EQ(Draw(linked).GetPixel(lx + 1, ly + 1), win->BackgroundColor());
  win->itemShown = {false};
  EXPECT_EQ(Draw(linked).GetPixel(lx + 1, ly + 1), win->BackgroundColor());
  // The point is still hidden from the step before; the flag alone now makes the label disappear.
  SetHideWithPoint(linked, true);
  EXPECT_EQ(Draw(linked).GetPixel(lx + 1, ly + 1), kGreen);
  // An index the window does not have counts as shown.
  linked->anchor = 5;
  // The hide flag is still set, yet the label appears, at the view centre that ItemAnchorPoint
  // returns for an unknown index.
  EXPECT_NE(Draw(linked).GetPixel(Px(0) + 1, Py(0) + 1), kGreen);
  FreeTextLabelList(linked);
}

TEST_F(TextLabelTest, ACornerLeftOfTheViewDrawsNothingButRewritesTheBox) {
  Make(300, 300);
  TextLabel* l = NewLabel("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", win->ViewBox.xmin - 0.5L, 0, AnchorFree);
  // A value the drawing cannot produce here, so that a box left unwritten would be noticed.
  l->right = l->bottom = 1234;
  TBitmap bmp = Draw(l);
  // Every third row is enough, because a text box is many rows high.
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 300; y += 3) ASSERT_EQ(bmp.GetPixel(x, y), kGreen);
  EXPECT_NE(l->right, 1234);
  EXPECT_GT(l->right, win->ViewBox.xmin);  // the clamped corner plus the text's width
  EXPECT_LT(l->bottom, 0);
  FreeTextLabelList(l);
}

TEST_F(TextLabelTest, PrintingCentresOnTheScreenBoxAndKeepsIt) {
  Make(400, 400);
  TextLabel* l = NewLabel("MM", -1, 1, AnchorFree);
  // Together with the corner at (-1, 1) this puts the middle of the stored box at the origin,
  // where the printed text must be centred.
  l->right = 1;
  l->bottom = -1;
  win->Printing = true;
  win->PrinterMetrics[1] = 96;
  TBitmap bmp = Draw(l);
  win->Printing = false;
  EXPECT_EQ(l->right, 1);
  EXPECT_EQ(l->bottom, -1);
  const int mx = Px(0);
  const int my = Py(0);
  EXPECT_EQ(bmp.GetPixel(mx, my), win->BackgroundColor());
  // The box is opaque, so walking from the middle to the first green pixel on both sides finds its
  // edges. One pixel of difference is allowed for an odd width.
  int left = mx;
  int right = mx;
  while (bmp.GetPixel(left - 1, my) != kGreen) --left;
  while (bmp.GetPixel(right + 1, my) != kGreen) ++right;
  EXPECT_LE(std::abs((mx - left) - (right - mx)), 1);
  FreeTextLabelList(l);
}

TEST_F(TextLabelTest, RecordingStoresTheBoxOfTheScaledFontAndDrawsOpaque) {
  Make(400, 400);
  TextLabel* l = NewLabel("Mg", -3, 3, AnchorFree);
  // Set to transparent on purpose: while recording, the label must get a filled background all the
  // same.
  l->transparent = 1;
  l->style = 12;
  win->EmfRecording = true;
  win->EmfScale = 9;
  win->EmfBackground = 0;
  TBitmap bmp = Draw(l);
  win->EmfRecording = false;
  win->EmfScale = 1;
  LOGFONT lf = l->font;
  // The recorded font is nine times the size, 16 * 9 = 144, and the stored box must match that
  // size. The probe measures it apart from the drawing code.
  lf.lfHeight = -144;
  TBitmap probe(8, 8);
  TMemoryDC dc(probe);
  dc.SelectObject(TFont(lf));
  const TSize e = dc.GetTextExtent("Mg");
  EXPECT_EQ(Px(l->right) - Px(-3), e.cx);
  EXPECT_EQ(Py(l->bottom) - Py(3), e.cy);
  EXPECT_EQ(bmp.GetPixel(Px(-3) + 1, Py(3) + 1), kWhite);  // the device context's own background
  FreeTextLabelList(l);
}

TEST_F(TextLabelTest, AnEquationLabelTakesItsItemsColourOrItsOwn) {
  Make(300, 300);
  TextLabel* l = NewLabel("MMMM", 0, 0, AnchorFree);
  l->transparent = 1;
  // The index picks the item colour. With two colours 3 is out of range and the label stays red;
  // with four it takes the last one, blue.
  l->index = 3;
  ColorRef colours[2] = {RGB(0, 0, 255), RGB(0, 0, 255)};
  win->ItemColours = colours;
  // Index 3 outside two colours, then inside four.
  for (int count : {2, 4}) {
    win->colourCount = count;
    // The first three entries are black, so blue can come only from entry 3 and a wrong index
    // would be noticed.
    ColorRef more[4] = {0, 0, 0, RGB(0, 0, 255)};
    if (count == 4) win->ItemColours = more;
    TBitmap bmp(300, 300);
    bmp.Fill(kGreen);
    TMemoryDC dc(bmp);
    win->DrawTextLabels(dc, l, false, false, 0, 2);
    int red = 0, blue = 0;
    for (int x = 150; x < 250; ++x)
      for (int y = 150; y < 190; ++y) {
        red += bmp.GetPixel(x, y) == kRed;
        blue += bmp.GetPixel(x, y) == RGB(0, 0, 255);
      }
    EXPECT_EQ(red > 0, count == 2) << count;
    EXPECT_EQ(blue > 0, count == 4) << count;
  }
  // The window still points at arrays local to this test, so the pointer is cleared before the
  // test ends.
  win->ItemColours = nullptr;
  win->colourCount = 0;
  FreeTextLabelList(l);
}

TEST_F(TextLabelTest, AScreenHeightBeyondNinetyNinePointsComesFromThePointSize) {
  Make(600, 400);
  TBitmap probe(8, 8);
  TMemoryDC probeDc(probe);
  // The sizes below depend on the resolution, so it is read from a memory context like the one
  // used for drawing.
  const int dpi = probeDc.GetDeviceCaps(LOGPIXELSY);
  TextLabel* l = NewLabel("Mg", -3, 3, AnchorFree);
  l->style = 112;  // 12 points, hides with its point
  // Heights up to 99 points are used as they are. At 96 dots per inch that is 132 pixels, so -5000
  // and 4000 are both too large and the 12 points of the style apply, giving 16. The flag has to
  // be taken off first, or 112 points would result.
  struct {
    int32_t height;
    int32_t drawn;
  } cases[] = {{-20, -20}, {-MulDiv(99, dpi, 72), -MulDiv(99, dpi, 72)}, {-5000, -MulDiv(12, dpi, 72)},
               {4000, -MulDiv(12, dpi, 72)}};
  for (const auto& c : cases) {
    l->font.lfHeight = c.height;
    Draw(l);
    LOGFONT lf = l->font;
    lf.lfHeight = c.drawn;
    probeDc.SelectObject(TFont(lf));
    EXPECT_EQ(Py(l->bottom) - Py(3), probeDc.GetTextExtent("Mg").cy) << c.height;
  }
  FreeTextLabelList(l);
}

// ---- hit test and drag -----------------------------------------------------------

TEST_F(TextLabelTest, HitTable) {
  Make(500, 500);
  const long double upp = win->UnitsPerPixel.x;
  TextLabel* l = NewLabel("x", win->ScreenToWorldX(100), win->ScreenToWorldY(100), AnchorFree);
  // The extra half pixel keeps small rounding errors from turning the expected 40 by 10 pixels
  // into one less.
  l->right = l->x + 40.5L * upp;
  l->bottom = l->y - 10.5L * upp;
  // The border does not count: with the corner at 100 and a width of 40, x = 139 hits while 100
  // and 140 miss. An escapement of 900 turns the box a quarter turn about its corner, so it
  // reaches up from y = 100 to 60 and is 10 pixels wide; (105, 80) then hits and (120, 105)
  // misses.
  struct {
    int escapement;
    int x, y;
    bool hit;
  } cases[] = {
      {0, 105, 105, true},  {0, 100, 105, false}, {0, 140, 105, false}, {0, 139, 109, true},
      {0, 105, 110, false}, {0, 105, 100, false}, {900, 105, 80, true}, {900, 120, 105, false},
      {900, 109, 61, true}, {900, 105, 101, false},
  };
  for (const auto& c : cases) {
    l->font.lfEscapement = c.escapement;
    TPoint off;
    TSize size;
    EXPECT_EQ(win->HitTextLabel(TPoint{c.x, c.y}, &off, &size, l) == l, c.hit)
        << c.escapement << " " << c.x << "," << c.y;
    // The size is filled in for a miss as well as for a hit.
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 10);
  }
  l->font.lfEscapement = 0;
  TPoint off;
  TSize size;
  // The point tried next hit this label while it was shown, so the flag alone decides.
  l->shown = 0;
  EXPECT_EQ(win->HitTextLabel(TPoint{105, 105}, &off, &size, l), nullptr);
  // Left of the view: its box, rewritten from the clamped corner, reaches
  // into the view, yet it was never drawn.
  l->shown = 1;
  l->x = win->ViewBox.xmin - 1;
  l->right = win->ViewBox.xmin + 2;
  l->y = 0;
  l->bottom = -1;
  EXPECT_EQ(win->HitTextLabel(TPoint{5, Py(0) + 5}, &off, &size, l), nullptr);
  FreeTextLabelList(l);
}

TEST_F(TextLabelTest, DraggingMovesByThePointersDeltaAndKeepsTheAnchor) {
  Make(500, 500);
  // The centre is moved off the origin so that mixing up offsets and absolute coordinates would
  // change the result.
  win->ViewCentre = {1, 1};
  win->UpdateView();
  const long double upp = win->UnitsPerPixel.x;
  // The drag starts at (110, 105), so a release at (150, 145) moves the corner by 40 both ways,
  // from 100 to 140. A move with the button up ends the drag in the same way. A release outside
  // the window puts the label back at 100, although the move before it was inside.
  struct {
    const char* what;
    std::vector<TMessage::Kind> kinds;
    std::vector<TPoint> points;
    std::vector<unsigned> buttons;
    TPoint wantTopLeft;
  } cases[] = {
      {"moves and a release", {TMessage::MouseMove, TMessage::LButtonUp}, {{130, 125}, {150, 145}}, {MK_LBUTTON, 0},
       {140, 140}},
      {"a move with the button up", {TMessage::MouseMove}, {{150, 145}}, {0}, {140, 140}},
      {"released outside", {TMessage::MouseMove, TMessage::LButtonUp}, {{130, 125}, {-50, 105}}, {MK_LBUTTON, 0},
       {100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextLabel* l = NewLabel("x", win->ScreenToWorldX(100), win->ScreenToWorldY(100), AnchorWindow);
    l->right = l->x + 40.5L * upp;
    l->bottom = l->y - 10.5L * upp;
    // Turns x and y into offsets from the view centre, the form in which an anchored label is
    // stored and in which the drag expects it.
    win->SubtractLabelAnchor(l);
    l->right -= 0;  // right and bottom are absolute
    l->right = win->ScreenToWorldX(100) + 40.5L * upp;
    l->bottom = win->ScreenToWorldY(100) - 10.5L * upp;
    win->Modified = 0;
    // The mouse messages are queued in advance, because DragTextLabel does not return until the
    // drag has ended.
    for (size_t i = 0; i < c.kinds.size(); ++i)
      testhooks::PostMouse(win.get(), c.kinds[i], c.points[i].x, c.points[i].y, c.buttons[i]);
    testhooks::PumpAtNextPoll();
    ASSERT_TRUE(win->DragTextLabel(TPoint{110, 105}, l));
    EXPECT_EQ(l->anchor, AnchorWindow);
    // Makes x and y absolute again so that they can be compared in pixels.
    win->AddLabelAnchor(l);
    EXPECT_EQ(Px(l->x), c.wantTopLeft.x);
    EXPECT_EQ(Py(l->y), c.wantTopLeft.y);
    // The document counts as changed even when the label went back to where it started.
    EXPECT_EQ(win->Modified, 1);
    EXPECT_FALSE(win->HasCapture());
    FreeTextLabelList(l);
  }
}

// ---- Home layout and view changes -----------------------------------------------

// The character height of -height in DejaVu Sans is h pixels for some
// height near it; returns that height (0 when none).
int HeightGiving(int h) {
  TBitmap probe(8, 8);
  TMemoryDC dc(probe);
  // Tries heights from 5 to 39 and takes the first match. The search is needed because the line
  // height of a font differs from its nominal height.
  for (int height = 5; height < 40; ++height) {
    LOGFONT lf;
    lf.lfHeight = -height;
    SetLogFontFace(&lf, "DejaVu Sans");
    dc.SelectObject(TFont(lf));
    if (dc.GetTextExtent("y=x").cy == h) return height;
  }
  return 0;
}

TEST_F(TextLabelTest, HomeFillsColumnsOfRowsThatFitTheView) {
  // 206 pixel steps from the top edge to the bottom one.
  Make(401, 207);
  win->SetViewBox(0, 0, 20, 10.3L, true);
  ASSERT_NEAR(static_cast<double>(win->UnitsPerPixel.y), 0.1, 1e-12);
  const int height = HeightGiving(20);
  ASSERT_GT(height, 0);
  // Rows of 20 pixels fit ten times into 206, so an eleventh label opens a second column. With a
  // font height of 400 not even one row fits, and each of the three labels gets its own column.
  struct {
    int labels;
    int columns;
    int fontHeight;
  } cases[] = {{10, 1, height}, {11, 2, height}, {3, 3, 400}};
  for (const auto& c : cases) {
    win->FreeEquationLabels();
    TextLabel** tail = &win->EquationLabelList;
    // The labels start outside the view, rotated, free, and with every third one hidden, so the
    // layout has to replace the position, angle and anchor of each.
    for (int i = 0; i < c.labels; ++i) {
      *tail = NewLabel("y=x", 50, 50, AnchorFree, i % 3 ? 1 : 0);
      (*tail)->font.lfHeight = -c.fontHeight;
      (*tail)->font.lfEscapement = 300;
      tail = &(*tail)->next;
    }
    win->Modified = 0;
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 222));
    // The columns share the width of the view less six pixels, so two columns lie half of that
    // apart.
    const long double usable = 2 * win->HalfExtents.x - 6 * win->UnitsPerPixel.x;
    std::vector<long double> xs;
    for (TextLabel* p = win->EquationLabelList; p; p = p->next) {
      EXPECT_EQ(p->anchor, AnchorWindow);
      EXPECT_EQ(p->font.lfEscapement, 0);
      // The x is made absolute just for the comparison and then turned back. Labels of one column
      // follow each other in the list, so comparing with the last x found is enough to count
      // columns.
      win->AddLabelAnchor(p);
      if (xs.empty() || xs.back() != p->x) xs.push_back(p->x);
      win->SubtractLabelAnchor(p);
    }
    EXPECT_EQ(static_cast<int>(xs.size()), c.columns) << c.labels;
    if (xs.size() > 1) EXPECT_NEAR(static_cast<double>(xs[1] - xs[0]), static_cast<double>(usable / c.columns), 1e-9);
    // Laying out the labels is a view matter and leaves the document unmodified.
    EXPECT_EQ(win->Modified, 0);
  }
}

TEST_F(TextLabelTest, ZoomingKeepsWindowLabelsOnTheirPixels) {
  Make(400, 400);
  win->points = {LdVec2{1, 1}};
  win->itemShown = {true};
  // Each case ends at half extents of 2.5, directly or by way of another view, so one set of
  // expectations serves all three and a step that scales the offsets twice or not at all would
  // show.
  struct {
    const char* what;
    void (*change)(LabelTestWin&);
  } cases[] = {
      {"zoom in by 2", [](LabelTestWin& w) { w.SetViewCentre(w.ViewCentre, w.HalfExtents.x / 2); }},
      {"previous view", [](LabelTestWin& w) {
         w.SetViewCentre(w.ViewCentre, w.HalfExtents.x / 2);
         w.PreviousView();
         w.SetViewCentre(w.ViewCentre, w.HalfExtents.x / 2);
       }},
      {"default view", [](LabelTestWin& w) {
         w.SetViewCentre(w.ViewCentre, w.HalfExtents.x * 4);
         w.RestoreDefaultView();
         w.SetViewCentre(w.ViewCentre, w.HalfExtents.x / 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The view is restored before the new labels are made, since a later change would already
    // rescale their offsets.
    win->RestoreDefaultView();
    win->FreeMouseTexts();
    win->FreeEquationLabels();
    win->MouseTextList = Chain({NewLabel("w", 2, 1.5L, AnchorWindow), NewLabel("f", 2, 1.5L, AnchorFree),
                                NewLabel("p", 0.5L, 0.25L, 0)});
    win->EquationLabelList = Chain({NewLabel("e", -3, 2, AnchorWindow)});
    // Pixel positions are taken before the change. The view centre is the origin here, so offsets
    // and absolute coordinates still agree.
    const int wx = Px(2), wy = Py(1.5L), ex = Px(-3), ey = Py(2), fx = Px(2);
    c.change(*win);
    ASSERT_EQ(win->HalfExtents.x, 2.5L);
    TextLabel* w = win->MouseTextList;
    win->AddLabelAnchor(w);
    // One pixel of tolerance covers the rounding to whole pixels on both sides.
    EXPECT_NEAR(Px(w->x), wx, 1);
    EXPECT_NEAR(Py(w->y), wy, 1);
    TextLabel* e = win->EquationLabelList;
    win->AddLabelAnchor(e);
    EXPECT_NEAR(Px(e->x), ex, 1);
    EXPECT_NEAR(Py(e->y), ey, 1);
    // The scale goes from 40 to 80 pixels per unit, so a point two units from the centre moves
    // about 80 pixels.
    EXPECT_GT(Px(w->next->x), fx + 50);  // the free label moves outward
    // An offset from a point is kept in world units and must not be rescaled.
    EXPECT_EQ(w->next->next->x, 0.5L);
    EXPECT_EQ(w->next->next->y, 0.25L);
  }
}

}  // namespace
