// Roulettes rolled along their base curve and plane intrinsic items drawn
// by the 2D renderers, on the screen and in the picture files.
#include <cmath>
#include <string>
#include <vector>

#include "traject/intrinsic_curves.h"
#include "win2d/curve_renderers.h"
#include "win2d/roulettes.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

class RouletteIntrinsicTest : public CurveTest {
 protected:
  // A roulette on the parametric base (x(t), y(t)) over lo..hi, rolling
  // from t0 with radius r and arm a.
  PlotItem& Roulette(const std::string& x, const std::string& y, long double lo, long double hi, long double t0,
                     long double r, long double a, bool left) {
    PlotItem& it = Add(ItemKind::Parametric, {{0, x}, {1, y}}, lo, hi);
    EXPECT_TRUE(it.tree[4] && it.tree[5]);
    it.kind = ItemKind::Roulette;
    it.aux[0] = t0;
    it.aux[1] = r;
    it.aux[2] = a;
    it.aux[3] = 1 / r;
    it.aux[4] = a / r;
    it.flag55 = left;
    return it;
  }
  PlotItem& Intrinsic(const std::string& kappa, const std::string& start, const std::string& direction,
                      long double lo, long double hi, int16_t density) {
    PlotItem& it = Add(ItemKind::Intrinsic, {{0, kappa}, {4, start}, {5, direction}}, lo, hi);
    it.density = density;
    return it;
  }
  int Count(const std::string& text, const std::string& what) { return CountOccurrences(text, what); }
  // The walk of RoulettePoint from 0 to `to` in steps of h.
  std::vector<LdVec2> Walk(int index, long double to, int steps) {
    std::vector<LdVec2> out;
    long double s = -1;
    LdVec2 base{}, q{};
    for (int k = 0; k <= steps; ++k) {
      win->Interp.VariableTable['T' - '@'].re = to * k / steps;
      LdVec2 next{};
      EXPECT_EQ(RoulettePoint(*win, index, s, base, next, q, false), 0);
      base = next;
      out.push_back(q);
    }
    return out;
  }
};

TEST_F(RouletteIntrinsicTest, TheCarriedPointTracesCycloidsAndParallels) {
  struct Case {
    const char* name;
    bool left;
    long double arm;
    long double ySign;  // of the cycloid's drop
  };
  const Case cases[] = {{"right side", false, 1, 1}, {"left side", true, 1, -1}, {"the centre", false, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Roulette("T", "0", 0, 7, 0, 1, c.arm, c.left);
    const int index = win->Inv->LastUsedIndex;
    const int steps = 1000;
    const auto q = Walk(index, 2 * kPi, steps);
    for (int k = 0; k <= steps; ++k) {
      const long double t = 2 * kPi * k / steps;
      if (c.arm == 0) {
        ASSERT_NEAR(q[k].y, -1, 1e-15L);
        ASSERT_NEAR(q[k].x, t, 1e-12L);
      } else {
        ASSERT_NEAR(q[k].x, t - std::sin(t), 1e-12L) << k;
        ASSERT_NEAR(q[k].y, c.ySign * (std::cos(t) - 1), 1e-12L) << k;
      }
    }
    if (c.arm != 0) {
      EXPECT_NEAR(q[steps / 2].x, kPi, 1e-12L);
      EXPECT_NEAR(q[steps / 2].y, -2 * c.ySign, 1e-12L);
    }
  }
}

TEST_F(RouletteIntrinsicTest, ACuspHasNoRoulettePointAndKeepsTheArcLength) {
  Roulette("T^3", "T^2", -1, 1, 0, 1, 1, false);
  long double s = 2.5;
  LdVec2 base{}, q{7, 7};
  win->Interp.VariableTable['T' - '@'].re = 0;
  EXPECT_EQ(RoulettePoint(*win, win->Inv->LastUsedIndex, s, {1, 1}, base, q, false), kNullVectorError);
  EXPECT_EQ(s, 2.5L);
  EXPECT_EQ(q.x, 7);
  EXPECT_EQ(base.x, 0);  // the base point is written
}

TEST_F(RouletteIntrinsicTest, SamplesGrowWithTheSpanInPixelsAndEitherSignOfTheDensity) {
  struct Case {
    int16_t density;
    int samples;
  };
  for (const Case c : {Case{1, 200}, Case{-2, 400}, Case{3, 600}}) {
    PlotItem& it = Roulette("T", "0", 0, 4, 0, 1, 1, false);
    it.density = c.density;
    win->polls = 0;
    TMemoryDC dc;
    auto bitmap = MakeBitmap(501, 501);
    dc.SelectObject(*bitmap);
    EXPECT_EQ(DrawRouletteItem(*win, dc, win->Inv->LastUsedIndex), 0);
    EXPECT_EQ(win->polls, c.samples) << c.density;
  }
}

TEST_F(RouletteIntrinsicTest, AnyKeyStopsARouletteFamilyButOnlySStopsTheWindow) {
  PlotItem& it = Roulette("T", "A", -3, 3, 0, 1, 1, false);
  it.familyOn = 1;
  it.familyLetter = 1;
  it.familyFrom = 0;
  it.familyTo = 2;
  it.familySteps = 2;
  Explicit("1");
  win->stopAtPoll = 20;
  win->stopKey = 'Q';
  Paint();
  ASSERT_EQ(win->keys.size(), 2u);
  EXPECT_EQ(win->keys[0], 'Q');
  EXPECT_EQ(win->polls, 20 + 503 + 1);  // the roulette stopped; the line: 503 samples and one poll after
  // S in an intrinsic family ends the window's drawing.
  Make();
  PlotItem& c = Intrinsic("A", "0,0", "1,0", -1, 1, 20);
  c.familyOn = 1;
  c.familyLetter = 1;
  c.familyFrom = 0;
  c.familyTo = 2;
  c.familySteps = 4;
  Explicit("1");
  win->stopAtPoll = 25;
  Paint();
  ASSERT_EQ(win->keys.size(), 1u);
  EXPECT_EQ(win->keys[0], kStopKey);
  EXPECT_EQ(win->polls, 25);
}

TEST_F(RouletteIntrinsicTest, AnIntrinsicFamilyEndsAtAMemberThatCannotStart) {
  // A from 1 to 0 in two steps: the third member's direction (0, 0) gives 6.
  PlotItem& c = Intrinsic("1", "0,0", "A,0", 0, 1, 10);
  c.familyOn = 1;
  c.familyLetter = 1;
  c.familyFrom = 1;
  c.familyTo = 0;
  c.familySteps = 2;
  TMemoryDC dc;
  auto bitmap = MakeBitmap(501, 501);
  dc.SelectObject(*bitmap);
  EXPECT_EQ(DrawIntrinsicItem(*win, dc, 0), 6);
  // Two members of ten steps, each polled once more after its arc.
  EXPECT_EQ(win->polls, 2 * (10 + 1));
}

TEST_F(RouletteIntrinsicTest, AnArcLeavingAndReenteringTheViewIsTwoSvgPolylines) {
  // The unit circle about (4.5, 0) crosses the right edge twice.
  Intrinsic("1", "4.5,-1", "1,0", 0, 2 * kPi, 50);
  ExportSvg("arc.svg");
  const std::string svg = Read("arc.svg");
  const auto paths = SvgPaths(svg);
  ASSERT_EQ(paths.size(), 2u);
  for (const auto& p : paths)
    for (const TPoint& q : p) EXPECT_LE(q.x, 500);
  EXPECT_EQ(Run("xmllint --noout arc.svg"), 0) << Read("run.log");
  // On the screen too, with nothing at the start point s = 0 itself.
  Paint();
  const TBitmap& layer = *win->Layer(kItemLayer);
  TPoint top;
  ASSERT_TRUE(win->WorldToScreen({4.5L, 1}, &top));
  EXPECT_EQ(layer.GetPixel(top.x, top.y), Blue());
}

TEST_F(RouletteIntrinsicTest, OnALogXAxisTheArcIsDrawnAtItsMappedPoints) {
  // y = 1 from x = -1 to 3 in steps of 0.04: the points left of 0.1 do not
  // map and are not drawn; the first drawn is x = 0.12.
  Make(501, 501, {-1, 1, -5, 5});
  win->LogAxesMode = 1;
  Intrinsic("0", "-1,1", "1,0", 0, 4, 25);
  ExportSvg("log.svg");
  const auto paths = SvgPaths(Read("log.svg"));
  ASSERT_EQ(paths.size(), 1u);
  TPoint left{}, right{};
  ASSERT_TRUE(win->WorldToScreen({std::log10(0.12L), 0}, &left));
  ASSERT_TRUE(win->WorldToScreen({std::log10(3.0L), 0}, &right));
  EXPECT_LE(std::abs(paths[0].front().x - left.x), 1);
  EXPECT_LE(std::abs(paths[0].back().x - right.x), 1);
  for (const TPoint& p : paths[0]) EXPECT_EQ(p.y, paths[0].front().y);
}

TEST_F(RouletteIntrinsicTest, EpsAndPicTeXFilesOfArcsAndRoulettesAreReadByTheirTools) {
  Intrinsic("2/(1+s*s)", "0,0", "1,0", -3, 3, 20);
  Roulette("T", "0", -3, 3, 0, 1, 1, false);
  ExportEps("curves.eps");
  const std::string eps = Read("curves.eps");
  EXPECT_EQ(Count(eps, "begin Intrinsic arc"), 2);
  ASSERT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=curves.png curves.eps"), 0)
      << Read("run.log");

  ExportTeX("curves.tex", 1);
  const std::string tex = Read("curves.tex");
  // Two arcs and two roulette passes, each its own plot command.
  EXPECT_EQ(Count(tex, "\\plot"), 4) << tex.substr(0, 2000);
  std::ofstream(dir + "/doc.tex")
      << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n\\input{curves}\n\\end{document}\n";
  ASSERT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << Read("run.log");
}

}  // namespace

namespace {

// A space window stood in for: dimension 3, a box, the plane code that
// shows (x, y), and every space intrinsic item drawn as the 3D window will.
class SpaceCurveTestWin : public CurveTestWin {
 public:
  SpaceCurveTestWin() {
    Dimension = 3;
    PlaneCode = 3;
    Camera.boxMin = {-4, -4, -4};
    Camera.boxMax = {4, 4, 4};
  }
  int DrawAllItems(TDC& dc) override {
    for (int i = 0; i <= Inv->LastUsedIndex; ++i)
      if (Item(i).kind == ItemKind::SpaceIntrinsic && DrawIntrinsicCurve3D(*this, dc, i, nullptr, 10, 5) == kStopKey)
        return kStopKey;
    return 0;
  }
};

class SpaceIntrinsicExportTest : public RouletteIntrinsicTest {
 protected:
  void SetUp() override {
    RouletteIntrinsicTest::SetUp();
    win->Destroy();
    win = std::make_unique<SpaceCurveTestWin>();
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 501, 501);
    win->UpdateView();
    win->SetViewExtents(0, 0, 5, 5, true);
    win->AxesShown = 0;
    win->GridFlags = 0;
  }
};

TEST_F(SpaceIntrinsicExportTest, TheCurveAndItsIndicatricesAreSectionsOfARenderedEps) {
  for (int selector = 0; selector <= 3; ++selector) {
    PlotItem& it = Add(ItemKind::SpaceIntrinsic,
                       {{0, "1"}, {1, "1"}, {4, "0,0,0"}, {5, "1,0,0"}, {6, "0,1,0"}}, -3, 3);
    it.density = 20;
    if (selector > 0) {
      it.derivedOp = 190;
      it.opt36 = static_cast<int16_t>(selector);
    }
  }
  ExportEps("space.eps");
  const std::string eps = Read("space.eps");
  EXPECT_EQ(Count(eps, "begin Intrinsic arc"), 2);
  for (const char* v : {"T", "N", "B"}) EXPECT_EQ(Count(eps, std::string("begin Indicatrix ") + v), 2) << v;
  ASSERT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=space.png space.eps"), 0)
      << Read("run.log");
}

}  // namespace
