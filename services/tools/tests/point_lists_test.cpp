/*
 * Calls the functions behind the point dialogs directly and inspects the items they leave in the
 * inventory. Lists on a curve go through AddPointList and RebuildPointList, while separate points
 * are made from a template item, either by counting a letter through a range or by pairing numbers
 * from the clipboard. A test opens the window first, because the template's kind depends on its
 * dimension, then fills the template and makes the call. The point makers return 0 on success, and
 * an error part way keeps the points already added.
 */
#include <cstring>

#include "services/tools/tests/combine_test_win.h"
#include "shell/font_win.h"

namespace K = ItemKind;

class PointListFixture : public CombineFixture {
 protected:
  // The point template as the numbered-points dialog makes it.
  void MakeTemplate(const char* x, const char* y, int from, int to, int letter = 'N' - 64) {
    // Some tests fill the template more than once, so what it holds is released before it is set
    // up again.
    FreePlotItem(&point);
    InitPlotItem(&point, win->Dimension == 3 ? K::SpacePoint : K::Point, 0, 50);
    CopyBounded(point.text[0], kItemTextSize, x);
    CopyBounded(point.text[1], kItemTextSize, y);
    point.opt36 = static_cast<int16_t>(from);
    point.opt38 = static_cast<int16_t>(to);
    // The letter is stored as its place in the alphabet: 'N' is 78, and 78 - 64 = 14.
    point.familyLetter = static_cast<int16_t>(letter);
    point.pen.width = 3;
  }
  void TearDown() override {
    FreePlotItem(&point);
    CombineFixture::TearDown();
  }
  // Walks the whole inventory, so an unexpected extra item also breaks the comparison.
  std::vector<std::string> Texts(int k) {
    std::vector<std::string> out;
    for (int i = 0; i <= win->Inv->LastUsedIndex; ++i) out.push_back(win->Item(i).text[k]);
    return out;
  }
  // Zeroed at the start because FreePlotItem runs on it before the first InitPlotItem.
  PlotItem point{};
};

TEST_F(PointListFixture, ListOnAGraphFollowsTheCurve) {
  Open();
  const int curve = Add(K::Explicit, -5, 5, "", "x^2");
  win->ColourIndexTable[kPointListColourSlot] = 8;  // as the dialog's "cor" left it
  ASSERT_TRUE(AddPointList(*win, curve, "1, 2, 3", 4));
  const PlotItem& list = win->Item(1);
  EXPECT_EQ(list.kind, K::PointList);
  EXPECT_EQ(list.derivedOp, kPointListOp);
  EXPECT_EQ(list.opt24, K::Explicit);
  EXPECT_EQ(list.opt38, kX);
  EXPECT_EQ(list.opt36, 3);
  EXPECT_EQ(list.pen.width, 4);
  EXPECT_EQ(list.pen.color, 8);
  EXPECT_EQ(list.aux[3], -5);
  EXPECT_EQ(list.aux[4], 5);
  // The list keeps its x values in numbers and takes y from a tree of the curve's formula, giving
  // 1, 4 and 9.
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(Value(list.tree[1], {{kX, list.numbers[j]}}), (j + 1) * (j + 1), 1e-15L);
  CopyBounded(win->Item(curve).text[1], kItemTextSize, "x^3");
  CompileItem(*win, curve);
  // The call names the changed curve, not the list. Afterwards the list must give 8 at 2, where
  // x^2 gave 4.
  win->RebuildDerivedItem(curve);
  EXPECT_NEAR(Value(win->Item(1).tree[1], {{kX, 2}}), 8, 1e-15L);
  EXPECT_NEAR(Value(win->Item(1).tree[1], {{kX, 3}}), 27, 1e-15L);
}

TEST_F(PointListFixture, ListRefusals) {
  Open();
  const int curve = Add(K::Explicit, -5, 5, "", "x^2");
  const int flow = Add(K::Flow, 0, 1, "1", "1");
  EXPECT_FALSE(AddPointList(*win, -1, "1", 2));  // no curve picked
  EXPECT_FALSE(AddPointList(*win, flow, "1", 2));
  EXPECT_TRUE(boxes.empty());
  // The argument is the highest index allowed, so the curve and the flow already fill the
  // inventory. Unlike the two refusals above, this one is reported in a box.
  ASSERT_TRUE(win->ResizeInventory(1, true));
  EXPECT_FALSE(AddPointList(*win, curve, "1", 2));
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("não há mais espaço"), std::string::npos);
}

// A list read from a document whose curve is missing or not a curve.
TEST_F(PointListFixture, DamagedListGetsNoTrees) {
  Open();
  Add(K::Flow, 0, 1, "1", "1");
  // -1 is no item, 0 is the flow, 1 is by then the first damaged list, and 9 lies past the last
  // item.
  for (int16_t source : {-1, 0, 1, 9}) {
    const int n = Add(K::PointList, 0, 1, "", "", "");
    win->Item(n).derivedOp = kPointListOp;
    win->Item(n).sourceA = source;
    EXPECT_FALSE(RebuildPointList(*win, n)) << source;
    for (int t = 0; t < 3; ++t) EXPECT_EQ(win->Item(n).tree[t], nullptr);
  }
}

TEST_F(PointListFixture, NumberedPoints) {
  Open();
  MakeTemplate("N", "N^2", 1, 3);
  EXPECT_EQ(AddIndexedPoints(*win, point), 0);
  EXPECT_EQ(Texts(0), (std::vector<std::string>{"(1)", "(2)", "(3)"}));
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"(1)^2", "(2)^2", "(3)^2"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(win->Item(i).kind, K::Point);
    EXPECT_NEAR(Value(win->Item(i).tree[0], {}), i + 1, 1e-15L);
    EXPECT_NEAR(Value(win->Item(i).tree[1], {}), (i + 1) * (i + 1), 1e-15L);
  }
  // Each new point is announced once, in the order of N.
  EXPECT_EQ(win->added, (std::vector<int>{0, 1, 2}));
}

TEST_F(PointListFixture, NumberedTextThatDoesNotFitStopsTheLoop) {
  Open();
  // 245 characters with N five times: 250 + 5d characters for d digits.
  std::string formula = "N+N+N+N+N";
  formula += "+" + std::string(245 - formula.size() - 1, '1');
  ASSERT_EQ(formula.size(), 245u);
  MakeTemplate(formula.c_str(), "0", 1, 12);
  // One digit gives 255 characters, which fits; two give 260, which does not. N = 1 to 9 therefore
  // become items 0 to 8, and N = 10 stops the loop with 17.
  EXPECT_EQ(AddIndexedPoints(*win, point), 17);
  ASSERT_EQ(win->Inv->LastUsedIndex, 8);
  EXPECT_EQ(std::strlen(win->Item(8).text[0]), 255u);
  EXPECT_NE(win->Item(8).tree[0], nullptr);
}

TEST_F(PointListFixture, NumberedPointsErrors) {
  Open();
  // The formula is incomplete for every N, so the first point already fails and nothing stays
  // behind.
  MakeTemplate("N+", "N", 1, 3);
  EXPECT_NE(AddIndexedPoints(*win, point), 0);
  EXPECT_EQ(win->Inv->LastUsedIndex, -1);
  MakeTemplate("N", "N", 1, 5);
  ASSERT_TRUE(win->ResizeInventory(1, true));
  // There is room for two of the five points; both are kept and the third returns 4.
  EXPECT_EQ(AddIndexedPoints(*win, point), 4);
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
}

TEST_F(PointListFixture, PastedPoints) {
  // A comma separates numbers and is not a decimal sign. A number left without a partner is
  // dropped, as is a run with no digit, such as a lone minus or dot. Other runs are taken whole,
  // so 1-2- stays one text.
  struct Row {
    const char* text;
    std::vector<std::string> xs, ys;
    int result;
  } rows[] = {
      {"1,5;2,6", {"1", "2"}, {"5", "6"}, 0},
      {"1 2 3", {"1"}, {"2"}, 0},
      {"a-b . 7x-8", {"7"}, {"-8"}, 0},
      {"1-2- 1.2.3", {"1-2-"}, {"1.2.3"}, 0},
      {"", {}, {}, 0},
  };
  for (const Row& r : rows) {
    Open();
    MakeTemplate("0", "0", 1, 1);
    TFontWin::CopyTextToClipboard(r.text);
    EXPECT_EQ(PastePointsFromClipboard(*win, point), r.result) << r.text;
    EXPECT_EQ(Texts(0), r.xs) << r.text;
    EXPECT_EQ(Texts(1), r.ys) << r.text;
  }
  // Runs that do not compile draw nothing.
  EXPECT_EQ(win->Item(0).tree[0], nullptr);
}

TEST_F(PointListFixture, PasteStopsWhenFullOrAtAnOverlongRun) {
  Open();
  Add(K::Explicit, 0, 1, "", "x");
  ASSERT_TRUE(win->ResizeInventory(1, true));
  MakeTemplate("0", "0", 1, 1);
  TFontWin::CopyTextToClipboard("1 2 3 4 5 6");
  // The curve uses one of the two places, so (1,2) goes in and (3,4) is refused with 4.
  EXPECT_EQ(PastePointsFromClipboard(*win, point), 4);
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_EQ(std::string(win->Item(1).text[1]), "2");

  Open();
  MakeTemplate("0", "0", 1, 1);
  TFontWin::CopyTextToClipboard(("1 2 3 " + std::string(300, '9') + " 5").c_str());
  // The pair (1,2) is stored first. The next pair has 300 digits as its y, so its x of 3 is not
  // added either, and reading ends there.
  EXPECT_EQ(PastePointsFromClipboard(*win, point), 17);
  EXPECT_EQ(win->Inv->LastUsedIndex, 0);
  EXPECT_EQ(std::string(win->Item(0).text[0]), "1");
}

TEST_F(PointListFixture, FirstSpacePointIsRecomputed) {
  Open(3);
  MakeTemplate("1", "2", 1, 1);
  CopyBounded(point.text[2], kItemTextSize, "3");
  TFontWin::CopyTextToClipboard("1 2 3 4 5 6");
  win->AxesShown = 0;
  EXPECT_EQ(PastePointsFromClipboard(*win, point), 0);
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  EXPECT_EQ(win->Item(1).kind, K::SpacePoint);
  EXPECT_EQ(win->AxesShown, 1);
  // In space three numbers make a point, so six make two, and both are passed on as edited. The
  // axes, switched off before the paste, come back on.
  EXPECT_EQ(win->edited, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
  EXPECT_NEAR(Value(win->Item(1).tree[2], {}), 6, 1e-15L);
}
