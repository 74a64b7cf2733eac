// Items derived from other items of the 2D window: derivatives, integrals
// of f or f - g with their intervals and lower limits, roulettes on a base
// curve and evolutes; and their rebuilds.
#include <cmath>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "items/inventory/fn_list_dlg.h"
#include "items/item_text.h"
#include "services/slide_dlg.h"
#include "win2d/derived_curves.h"
#include "win2d/roulettes.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

class DerivedCurvesTest : public Plot2Test {
 protected:
  void SetUp() override {
    Plot2Test::SetUp();
    Make();
  }
  // Turns a letter into its variable number, 'A' to 1, 'T' to 20, 'X' to 24, and evaluates the
  // tree there. A failed evaluation marks the test as failed but does not stop it.
  long double At(ExprNode* tree, char letter, long double v) {
    long double out = 0;
    EXPECT_TRUE(EvaluateTreeAt(Win().Interp, tree, letter - '@', v, &out));
    return out;
  }
  int Last() { return Win().Inv->LastUsedIndex; }
};

// Deriving a derivative raises the order and names the first derivative as source, not the cube:
// x^3 gives 6x, which is 12 at 2. The polar curve uses tree 2 and takes over the interval text; -6
// sin(2t) at pi/4 is -6.
TEST_F(DerivedCurvesTest, DerivativesOfExplicitAndPolarCurves) {
  TPlot2Win& w = Win();
  const int cube = AddItem(ItemKind::Explicit, {{1, "x^3"}});
  w.AddDerivativeItem(static_cast<int16_t>(cube));
  const int d1 = Last();
  w.AddDerivativeItem(static_cast<int16_t>(d1));
  const int d2 = Last();
  ASSERT_EQ(d2, cube + 2);
  EXPECT_EQ(w.Item(d1).order, 1);
  EXPECT_EQ(w.Item(d2).order, 2);
  EXPECT_EQ(w.Item(d2).derivedOp, kDerivativeOp);
  EXPECT_EQ(w.Item(d2).sourceA, d1);
  EXPECT_NEAR(At(w.Item(d2).tree[1], 'X', 2), 12, 1e-15L);

  const int polar = AddItem(ItemKind::Polar, {{2, "3cos(2t)"}, {6, "0;6.3"}});
  w.AddDerivativeItem(static_cast<int16_t>(polar));
  const PlotItem& r = w.Item(Last());
  EXPECT_EQ(r.kind, ItemKind::Polar);
  EXPECT_NEAR(At(r.tree[2], 'T', kPi / 4), -6, 1e-15L);
  EXPECT_STREQ(r.text[6], "0;6.3");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DerivedCurvesTest, TheInventoryButtonAddsTheDerivativeAndDrawsIt) {
  TPlot2Win& w = Win();
  const int f = AddItem(ItemKind::Explicit, {{1, "x^2/4"}});
  AddItemLabel(&w);
  w.ShowInventoryDialog();
  w.InventoryChanged(true);
  TFnListDlg* list = w.InventoryList();
  ASSERT_NE(list, nullptr);
  testhooks::DialogDriver d(list);
  ASSERT_EQ(d.Items(293).size(), 1u);
  d.Select(293, f);
  ASSERT_TRUE(d.IsEnabled(797));
  d.Click(797);
  ASSERT_EQ(Last(), f + 1);
  EXPECT_EQ(d.Items(293).size(), 2u);
  const PlotItem& it = w.Item(Last());
  EXPECT_EQ(it.derivedOp, kDerivativeOp);
  EXPECT_EQ(it.pen.color, w.Item(f).pen.color);
  // y = x/2 is drawn over the parabola's interval [0, 1]: in the item's colour.
  const TBitmap& layer = Paint();
  TPoint p{};
  ASSERT_TRUE(w.WorldToScreen({0.8L, 0.4L}, &p));
  const ColorRef ink = w.PaletteColor(static_cast<int16_t>(w.EffectiveColorIndex(it.pen.color)));
  bool inked = false;
  // Three pixels above one another are tried, because rounding may put the line one row off the
  // computed point.
  for (int dy = -1; dy <= 1; ++dy) inked |= layer.GetPixel(p.x, p.y + dy) == ink;
  EXPECT_TRUE(inked) << p.x << "," << p.y;
  EXPECT_TRUE(boxes.empty());
}

// The derivative must come out as 6... no more than 3x^2, 12 at 2, and the build must not leave
// complex arithmetic switched on for later evaluations.
TEST_F(DerivedCurvesTest, InComplexSyntaxTheDerivativeIsBuiltWithComplexArithmetic) {
  TPlot2Win& w = Win();
  w.Interp.ComplexSyntax = 1;
  const int f = AddItem(ItemKind::Explicit, {{1, "x^3"}});
  w.AddDerivativeItem(static_cast<int16_t>(f));
  ASSERT_EQ(Last(), f + 1);
  EXPECT_EQ(w.Interp.ComplexArithmetic, 0);
  EXPECT_NEAR(At(w.Item(Last()).tree[1], 'X', 2), 12, 1e-15L);
}

TEST_F(DerivedCurvesTest, ADerivativeWhoseSourceLostItsTreeDrawsNothingUntilItBuildsAgain) {
  TPlot2Win& w = Win();
  const int f = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  w.AddDerivativeItem(static_cast<int16_t>(f));
  const int d = Last();
  // The pointer is cleared right after the tree is freed; otherwise the build would read freed
  // memory and CompileItem could free it again.
  FreeTree(w.Item(f).tree[1]);
  w.Item(f).tree[1] = nullptr;
  // A build that fails returns false and leaves every tree of the item null, so that painting has
  // nothing out of date to follow. Once the source is compiled again the same call succeeds: 2x is
  // 6 at 3.
  EXPECT_FALSE(BuildDerivativeItem(w, d));
  for (ExprNode* t : w.Item(d).tree) EXPECT_EQ(t, nullptr);
  Paint();  // no trees to walk
  CompileItem(w, f);
  EXPECT_TRUE(BuildDerivativeItem(w, d));
  EXPECT_NEAR(At(w.Item(d).tree[1], 'X', 3), 6, 1e-15L);
  // Rebuilding over and over frees what each build replaces.
  const int p = AddItem(ItemKind::Polar, {{2, "sin(3t)"}});
  w.AddDerivativeItem(static_cast<int16_t>(p));
  for (int k = 0; k < 100; ++k) ASSERT_TRUE(BuildDerivativeItem(w, Last()));
  EXPECT_NEAR(At(w.Item(Last()).tree[2], 'T', 0), 3, 1e-15L);
}

// "-2.7@K" means parameter K with the value -2.7: only the letter is stored as text, the number
// goes into the variable, and K's slider opens. A plain formula such as 1/2 is stored as typed and
// opens none.
TEST_F(DerivedCurvesTest, TheLowerLimitIsAFormulaOrAParameter) {
  TPlot2Win& w = Win();
  const int f = AddItem(ItemKind::Explicit, {{1, "x"}});
  struct Case {
    const char* typed;
    const char* stored;
    int dialog;  // the parameter whose slider opens, 0 none
    long double x0;
  };
  const Case cases[] = {{"-2.7@K", "K", 'K' - '@', -2.7L}, {"0", "0", 0, 0}, {"1/2", "1/2", 0, 0.5L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(AddIntegralCurveItem(w, static_cast<int16_t>(f), -1, c.typed), 0);
    const PlotItem& it = w.Item(Last());
    EXPECT_EQ(it.kind, ItemKind::IndefiniteIntegral);
    EXPECT_EQ(it.derivedOp, kIntegralCurveOp);
    EXPECT_STREQ(it.text[0], c.stored);
    EXPECT_NEAR(it.tree[0]->value.re, c.x0, 1e-18L);
    if (c.dialog) {
      EXPECT_NEAR(w.Interp.GetVariable(c.dialog), c.x0, 1e-18L);
      ASSERT_NE(w.ParameterDialogs[c.dialog], nullptr);
      EXPECT_TRUE(w.ParameterDialogs[c.dialog]->IsWindowVisible());
    }
  }
  // Covers the other parameters from 1 to 23, the letters A to W; K is 11.
  for (int k = 1; k <= 23; ++k)
    if (k != 'K' - '@') EXPECT_EQ(w.ParameterDialogs[k], nullptr) << k;
  // A lower limit that does not compile appends nothing.
  const int before = Last();
  EXPECT_NE(AddIntegralCurveItem(w, static_cast<int16_t>(f), -1, "2+"), 0);
  EXPECT_EQ(Last(), before);
}

// The locked intervals 0 to 2 and 1 to 3 overlap in 1 to 2, which becomes the integral's interval.
// 0 to 1 and 2 to 3 do not meet, so the view's x range is used instead, and the item is still
// locked.
TEST_F(DerivedCurvesTest, TheIntervalOfFMinusGIsWhereBothAreLocked) {
  TPlot2Win& w = Win();
  struct Case {
    long double flo, fhi, glo, ghi;
    long double lo, hi;  // nan: the view's x range
    bool apart;
  };
  const long double nan = NAN;
  const Case cases[] = {{0, 2, 1, 3, 1, 2, false}, {0, 1, 2, 3, nan, nan, true}};
  for (const Case& c : cases) {
    const int f = AddItem(ItemKind::Explicit, {{1, "x"}});
    const int g = AddItem(ItemKind::Explicit, {{1, "1"}});
    PlotItem& F = w.Item(f);
    PlotItem& G = w.Item(g);
    F.rangeLocked = G.rangeLocked = 1;
    F.rangeLo[0] = c.flo, F.rangeHi[0] = c.fhi;
    G.rangeLo[0] = c.glo, G.rangeHi[0] = c.ghi;
    // Each value is different, so a copied one tells which item and which slot it came from.
    F.aux[3] = 11, F.aux[15] = 12, F.aux[4] = 13, F.aux[16] = 14;
    G.aux[3] = 21, G.aux[15] = 22, G.aux[4] = 23, G.aux[16] = 24;
    ASSERT_EQ(AddIntegralCurveItem(w, static_cast<int16_t>(f), static_cast<int16_t>(g), "0"), 0);
    const PlotItem& I = w.Item(Last());
    EXPECT_EQ(I.rangeLocked, 1);
    if (c.apart) {
      EXPECT_EQ(I.rangeLo[0], w.ViewBox.xmin);
      EXPECT_EQ(I.rangeHi[0], w.ViewBox.xmax);
      // 0.5 lies in f's interval but outside g's, and there the difference evaluates to e^42,
      // about 1.7e18. At that size a tolerance of 1e3 is still tight, less than one part in 1e15.
      EXPECT_NEAR(At(I.tree[1], 'X', 0.5L), std::exp(42.0L), 1e3L);
    } else {
      EXPECT_EQ(I.rangeLo[0], c.lo);
      EXPECT_EQ(I.rangeHi[0], c.hi);
      // The lower end 1 comes from g, so these two values must be g's as well and not f's 11 and
      // 12.
      EXPECT_EQ(I.aux[3], 21);
      EXPECT_EQ(I.aux[15], 22);
      EXPECT_NE(I.aux[4], 13);  // the upper end is not taken from either
      // Inside the overlap the tree is simply f - g: 1.5 - 1 is 0.5.
      EXPECT_NEAR(At(I.tree[1], 'X', 1.5L), 0.5L, 1e-18L);
    }
  }
}

// The same line y = 0 is given once as an explicit and once as a parametric curve, and both have
// to lead to the same point. The item keeps the kind of its base in opt24.
TEST_F(DerivedCurvesTest, RoulettesRollOnExplicitAndParametricBases) {
  TPlot2Win& w = Win();
  const int line = AddItem(ItemKind::Explicit, {{1, "0"}});
  const int param = AddItem(ItemKind::Parametric, {{0, "t"}, {1, "0"}, {6, "0;7"}});
  for (int base : {line, param}) {
    ASSERT_EQ(AddRouletteItem(w, static_cast<int16_t>(base), false, 0, 0, 7, 1, 1), 0);
    const int r = Last();
    const PlotItem& it = w.Item(r);
    EXPECT_EQ(it.kind, ItemKind::Roulette);
    EXPECT_EQ(it.opt24, w.Item(base).kind);
    EXPECT_EQ(it.aux[3], 1);
    long double s = -1;
    LdVec2 previous{}, B{}, Q{};
    const int steps = 400;
    // The 401 calls form one chain: T rises from 0 to pi in equal steps and each call gets the B
    // of the call before as previous, so the order matters and no step can be left out.
    for (int k = 0; k <= steps; ++k) {
      w.Interp.VariableTable['T' - '@'].re = kPi * k / steps;
      ASSERT_EQ(RoulettePoint(w, r, s, previous, B, Q, false), 0);
      previous = B;
    }
    // Half a turn of a circle of radius 1 rolls pi along the line and carries the tracing point to
    // the far side, one diameter away. The false given to AddRouletteItem puts the circle below
    // the line, hence -2.
    EXPECT_NEAR(Q.x, kPi, 1e-12L);
    EXPECT_NEAR(Q.y, -2, 1e-12L);
  }
}

TEST_F(DerivedCurvesTest, TheEvoluteOfTheParabola) {
  TPlot2Win& w = Win();
  const int p = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  ASSERT_EQ(AddEvoluteItem(w, static_cast<int16_t>(p)), 0);
  const PlotItem& e = w.Item(Last());
  EXPECT_EQ(e.kind, ItemKind::Parametric);
  EXPECT_EQ(e.derivedOp, kEvoluteOp);
  // At the vertex of the parabola the radius of curvature is 1/2, so the evolute starts at (0,
  // 0.5).
  EXPECT_NEAR(At(e.tree[0], 'T', 0), 0, 1e-15L);
  EXPECT_NEAR(At(e.tree[1], 'T', 0), 0.5L, 1e-15L);
  EXPECT_NEAR(At(e.tree[0], 'T', 1), -4, 1e-15L);
  EXPECT_NEAR(At(e.tree[1], 'T', 1), 3.5L, 1e-15L);
}

// The three functions that return a code answer 4 and leave the message to their caller.
// AddDerivativeItem returns nothing and shows its own box, so four refusals make one box.
TEST_F(DerivedCurvesTest, AFullInventoryRefusesEveryAdd) {
  TPlot2Win& w = Win();
  const int f = AddItem(ItemKind::Explicit, {{1, "x"}});
  w.Inv->LastAllowedIndex = w.Inv->LastUsedIndex;
  EXPECT_EQ(AddIntegralCurveItem(w, static_cast<int16_t>(f), -1, "0"), 4);
  EXPECT_EQ(AddRouletteItem(w, static_cast<int16_t>(f), true, 0, 0, 1, 1, 1), 4);
  EXPECT_EQ(AddEvoluteItem(w, static_cast<int16_t>(f)), 4);
  w.AddDerivativeItem(static_cast<int16_t>(f));
  EXPECT_EQ(Last(), f);
  ASSERT_EQ(boxes.size(), 1u);  // the derivative's own message
  EXPECT_NE(boxes[0].find("espaço"), std::string::npos);
}

}  // namespace
