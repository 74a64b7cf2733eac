// Riemann sums of one graph and of two, and the strips drawn over them on
// a memory bitmap and in the picture files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dc.h"
#include "win2d/riemann_sums.h"
#include "win2d/tests/plot2_test_fixture.h"
#include "win2d/tests/picture_exports.h"
#include "platform/testing/test_folder.h"

namespace {

// Draws the overlay of item 0 over its items, as the overlay paint will.
class OverlayWin : public TPlot2Win {
 public:
  OverlayWin() : TPlot2Win(nullptr, "semnome1.kv2") {}
  // A nonzero key from the items stops the drawing and is passed on; otherwise the strips of item
  // 0 go on top, with -1 for the x axis as second graph. Whatever paints through this method, the
  // exports below included, then shows the overlay.
  int DrawAllItems(TDC& dc) override {
    const int key = TPlot2Win::DrawAllItems(dc);
    return key ? key : DrawRiemannOverlay(*this, dc, 0, -1);
  }
};

class RiemannTest : public Plot2Test {
 protected:
  // Over the view of ten units this is 60 pixels a unit across and 40 up, which the pixel
  // positions below rest on.
  static constexpr int kW = 600;
  static constexpr int kH = 400;

  // A window of 600 x 400 pixels on the view -5..5 in both directions.
  TPlot2Win& MakeView(bool overlay = false) {
    std::unique_ptr<TPlot2Win> w;
    if (overlay) {
      w = std::make_unique<OverlayWin>();
    } else {
      w = std::make_unique<TPlot2Win>(nullptr, "semnome1.kv2");
    }
    w->FormatVersion = 55;
    EXPECT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kW, kH);
    w->UpdateView();
    w->SetViewExtents(0, 0, 5, 5, true);
    w->AxesShown = 0;
    w->GridFlags = 0;
    windows.push_back(std::move(w));
    return Win();
  }
  void Interval(long double a, long double b, int32_t n) {
    Win().Integration.Interval = {a, b};
    Win().Integration.SubintervalCount = n;
  }
  // The overlay of the first item (over the x axis) on a white bitmap.
  std::unique_ptr<TBitmap> Overlay(int kind, int g = -1) {
    // The kind to draw is read from FirstRiemannSum, so it is set first. The page starts all
    // white, and any other colour on it is ink of the overlay; the items themselves are not drawn.
    TPlot2Win& w = Win();
    w.FirstRiemannSum = kind;
    auto page = std::make_unique<TBitmap>(kW, kH);
    TMemoryDC dc(*page);
    dc.FillRect(TRect{0, 0, kW, kH}, TBrush(White()));
    EXPECT_EQ(DrawRiemannOverlay(w, dc, 0, g), 0);
    return page;
  }
  static ColorRef White() { return ColorRef(0xFFFFFF); }
  int Row(long double y) { return Win().WorldToScreenY(y); }
  int Column(long double x) { return Win().WorldToScreenX(x); }
  int CountInk(const TBitmap& b, int row) {
    int n = 0;
    for (int x = 0; x < kW; ++x) n += b.GetPixel(x, row) != White();
    return n;
  }
  std::string Read(const std::string& name) { return ReadWholeFile(Path(name)); }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  void ChooseFile(const std::string& name) { ChooseExportFile(Path(name)); }
};

// Expected sums in the order left, midpoint, right, trapezoid, Simpson, random. The last depends
// on chance, so its entry is not compared.
struct SumsCase {
  const char* name;
  const char* f;
  const char* g;  // empty: f alone
  long double expected[6];
};

// For x^2 on four strips the left sum is 0.25 * (0 + 0.0625 + 0.25 + 0.5625) = 0.21875. Simpson is
// exact for a quadratic, hence the plain fractions.
const SumsCase kSums[] = {
    {"Square", "x^2", "", {0.21875L, 0.328125L, 0.46875L, 0.34375L, 1.0L / 3, 0}},
    {"SquareMinusLine", "x^2", "x", {-0.15625L, -0.171875L, -0.15625L, -0.15625L, -1.0L / 6, 0}},
};

class SumsTable : public RiemannTest, public ::testing::WithParamInterface<SumsCase> {};

TEST_P(SumsTable, SixSumsOnFourSubintervals) {
  const SumsCase& c = GetParam();
  TPlot2Win& w = Make();
  const int f = AddItem(ItemKind::Explicit, {{1, c.f}});
  const int g = *c.g ? AddItem(ItemKind::Explicit, {{1, c.g}}) : -1;
  Interval(0, 1, 4);
  ASSERT_EQ(ComputeRiemannSums(w, f, g), 0);
  const IntegrationState& s = w.Integration;
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(s.SumDefined[k]) << k;
    EXPECT_NEAR(s.Sums[k], c.expected[k], 1e-15L) << k;
  }
  // The random points lie inside their subintervals.
  ASSERT_TRUE(s.SumDefined[5]);
  // On a rising curve each random point gives a height between those at its strip's ends, so the
  // sum falls strictly between left and right. For x^2 - x both are -0.15625 and bound nothing.
  const long double lo = std::min(s.Sums[0], s.Sums[2]), hi = std::max(s.Sums[0], s.Sums[2]);
  if (*c.g) {
    // x^2 - x is not monotone: only bounded by its extremes times the width.
    EXPECT_GE(s.Sums[5], -0.25L);
    EXPECT_LE(s.Sums[5], 0.0L);
  } else {
    EXPECT_GT(s.Sums[5], lo);
    EXPECT_LT(s.Sums[5], hi);
  }
  EXPECT_EQ(w.Integration.SumTexts[0].empty(), false);
}

INSTANTIATE_TEST_SUITE_P(Riemann, SumsTable, ::testing::ValuesIn(kSums),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiemannTest, UndefinedSumsKeepTheirFlags) {
  TPlot2Win& w = Make();
  const int f = AddItem(ItemKind::Explicit, {{1, "sqrt(x-0.5)"}});
  Interval(0, 1, 4);
  // The call still returns 0: an undefined sum shows in its flag alone. Each rule has a point
  // below 0.5, the random one in the first strip.
  ASSERT_EQ(ComputeRiemannSums(w, f, -1), 0);
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(w.Integration.SumDefined[k]) << k;
  // A second item without a tree: nothing to integrate.
  const int g = AddItem(ItemKind::Explicit, {{1, "x+"}});
  ASSERT_EQ(ComputeRiemannSums(w, 0, g), 0);
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(w.Integration.SumDefined[k]) << k;
}

TEST_F(RiemannTest, StripsCapAtAQuarterOfTheWidth) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "1"}});
  // A quarter of 600 pixels is 150. The second count is the largest 32-bit integer, where counting
  // edges as n + 1 would overflow.
  for (int32_t n : {1000, 2147483647}) {
    SCOPED_TRACE(n);
    Interval(-4, 4, n);
    // The row at 0.5 lies between bottoms and tops, so it crosses the vertical edges alone.
    auto page = Overlay(RiemannKind::Left);
    // 150 strips: 151 edge columns on the row at y = 0.5.
    EXPECT_EQ(CountInk(*page, Row(0.5L)), 151);
    // Their tops at y = 1.
    EXPECT_NE(page->GetPixel(Column(0.01L), Row(1)), White());
  }
}

TEST_F(RiemannTest, NarrowIntervalIsShadedOnce) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "1"}});
  // 20 pixels at 60 pixels a unit, 10 strips: 20 is not more than 30.
  Interval(0, 1.0L / 3, 10);
  auto page = Overlay(RiemannKind::Left);
  EXPECT_NE(page->GetPixel(Column(1.0L / 6), Row(0.5L)), White());
  EXPECT_NE(page->GetPixel(Column(0.05L), Row(0.25L)), White());
  EXPECT_EQ(page->GetPixel(Column(0.6L), Row(0.5L)), White());
  EXPECT_EQ(page->GetPixel(Column(1.0L / 6), Row(1.5L)), White());
}

TEST_F(RiemannTest, StripsAboveTheViewHaveNoTop) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "10"}});
  Interval(-4, 4, 10);
  auto page = Overlay(RiemannKind::Left);
  // The strips are 0.8 wide, so this is the edge between the first two; the middle is taken half a
  // strip in.
  const int edge = Column(-4 + 0.8L);
  EXPECT_NE(page->GetPixel(edge, 0), White());
  EXPECT_NE(page->GetPixel(edge, Row(2)), White());
  const int middle = Column(-4 + 0.4L);
  // The tops at y = 10 are beyond the view's 5 and must not be moved to its border.
  EXPECT_EQ(page->GetPixel(middle, 0), White());
  EXPECT_EQ(page->GetPixel(middle, 1), White());
  // The bottom, on the x axis, is drawn.
  EXPECT_NE(page->GetPixel(middle, Row(0)), White());
}

TEST_F(RiemannTest, StripsWithACornerThatFailsAreLeftOut) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "1/x"}});
  // The points are -1, -0.5, 0, 0.5 and 1. 1/x fails at 0, a corner of both inner strips; their
  // middles at -0.25 and 0.25 stay blank while the outer bottoms are drawn.
  Interval(-1, 1, 4);
  auto page = Overlay(RiemannKind::Trapezoid);
  const int axis = Row(0);
  EXPECT_NE(page->GetPixel(Column(-0.75L), axis), White());
  EXPECT_NE(page->GetPixel(Column(0.75L), axis), White());
  EXPECT_EQ(page->GetPixel(Column(-0.25L), axis), White());
  EXPECT_EQ(page->GetPixel(Column(0.25L), axis), White());
}

TEST_F(RiemannTest, ParabolicStripsFollowTheCurve) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  Interval(-2, 2, 4);
  auto page = Overlay(RiemannKind::Parabolic);
  // Each arc is the parabola itself: ink at (1.5, 2.25), none at the chord's
  // height (1.5, 2.5).
  EXPECT_NE(page->GetPixel(Column(1.5L), Row(2.25L)), White());
  // The chord from (1, 1) to (2, 4) passes 2.5 at the middle, 10 pixels above the arc.
  EXPECT_EQ(page->GetPixel(Column(1.5L), Row(2.5L)), White());
  EXPECT_NE(page->GetPixel(Column(1), Row(0.5L)), White());
}

TEST_F(RiemannTest, PicTeXHoldsRulesOnlyAndCompiles) {
  TPlot2Win& w = MakeView(true);
  AddItem(ItemKind::Explicit, {{1, "x^2/4"}});
  // Hidden, the curve adds no commands of its own to the file, so a \plot found there would be the
  // overlay's.
  w.Item(0).visible = 0;
  Interval(-2, 2, 4);
  w.FirstRiemannSum = RiemannKind::Parabolic;
  // The file name and the dialog's answer are set up before the command, which runs through both
  // before it returns.
  ChooseFile("pic.tex");
  testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
    d.Click(252);
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 70));
  const std::string tex = Read("pic.tex");
  // Five vertical edges; the tops and bottoms are arcs, which PicTeX leaves out.
  size_t rules = 0;
  for (size_t at = tex.find("\\putrule"); at != std::string::npos; at = tex.find("\\putrule", at + 1)) ++rules;
  EXPECT_GE(rules, 5u);
  EXPECT_EQ(tex.find("\\plot"), std::string::npos);
  // The temporary stream closes at the end of the statement, so the file is complete when latex
  // reads it.
  std::ofstream(Path("doc.tex"))
      << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n\\input{pic}\n\\end{document}\n";
  ASSERT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << Read("run.log");
}

TEST_F(RiemannTest, EpsMarksTheOverlayAndRenders) {
  TPlot2Win& w = MakeView(true);
  AddItem(ItemKind::Explicit, {{1, "x^2/4"}});
  Interval(-2, 2, 4);
  w.FirstRiemannSum = RiemannKind::Midpoint;
  ChooseFile("pic.eps");
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
    d.Type(211, "1");
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 85));
  const std::string eps = Read("pic.eps");
  // This curve is visible and has strokes of its own, so the search for them starts at the mark.
  const size_t mark = eps.find("% begin Riemann overlay");
  ASSERT_NE(mark, std::string::npos);
  // Strokes follow the mark.
  EXPECT_NE(eps.find("stroke", mark), std::string::npos);
  ASSERT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=pic.png pic.eps"), 0)
      << Read("run.log");
  EXPECT_GT(Read("pic.png").size(), 100u);
}

}  // namespace
