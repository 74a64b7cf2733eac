/*
 * Builds inventory items out of two source items and an operator, and checks the numbers that the
 * resulting expression trees give. The window tests share one path: Open starts an empty
 * inventory, Add puts in the sources, AddCombination appends the result, and Value evaluates its
 * trees for chosen variable values. Because Open empties the inventory, the first two sources have
 * the indexes 0 and 1 and the first result has 2. The remaining tests cover which operator a
 * dialog button gives for a pair of kinds, and what happens when a source changes, the inventory
 * is full or a stored combination names unusable sources.
 */
#include <cmath>

#include "services/tools/tests/combine_test_win.h"

namespace K = ItemKind;

TEST_F(CombineFixture, ArithmeticOfGraphsIsCutToTheCommonInterval) {
  Open();
  // The graph f spans 0..3. With g on -1..2 the common interval runs from max(0, -1) = 0 to min(3,
  // 2) = 2. In the last row 5..6 does not meet 0..3: the item is still added, but hidden and with
  // the interval 0..1.
  struct Row {
    long double gLo, gHi;
    int op;
    long double lo, hi;
    bool visible;
    long double at15;  // value at x = 1.5 when visible
  } rows[] = {
      {-1, 2, CombineOp::Plus, 0, 2, true, 2.25L + std::sin(1.5L)},
      {-1, 2, CombineOp::Minus, 0, 2, true, 2.25L - std::sin(1.5L)},
      {-1, 2, CombineOp::Times, 0, 2, true, 2.25L * std::sin(1.5L)},
      {-1, 2, CombineOp::Divide, 0, 2, true, 2.25L / std::sin(1.5L)},
      {-1, 2, CombineOp::Power, 0, 2, true, std::pow(2.25L, std::sin(1.5L))},
      {5, 6, CombineOp::Plus, 0, 1, false, 0},
  };
  for (const Row& r : rows) {
    // Reopening for each row brings the indexes back to 0 and 1 for the sources and 2 for the
    // result.
    Open();
    const int f = Add(K::Explicit, 0, 3, "", "x^2");
    const int g = Add(K::Explicit, r.gLo, r.gHi, "", "sin(x)");
    ASSERT_TRUE(AddCombination(*win, r.op, f, g)) << r.op;
    const PlotItem& c = win->Item(2);
    EXPECT_EQ(c.derivedOp, r.op);
    EXPECT_EQ(c.sourceA, f);
    EXPECT_EQ(c.sourceB, g);
    EXPECT_EQ(c.rangeLo[0], r.lo);
    EXPECT_EQ(c.rangeHi[0], r.hi);
    EXPECT_EQ(c.visible, r.visible);
    if (r.visible) {
      // A graph keeps its formula in slot 1, the slot its text was given in. At x = 1.5 the Plus
      // row expects 2.25 + 0.9975 = 3.2475.
      EXPECT_NEAR(Value(c.tree[1], {{kX, 1.5L}}), r.at15, 1e-12L) << r.op;
    }
  }
}

TEST_F(CombineFixture, CompositionsOfGraphsMapsAndCurves) {
  Open();
  // x^2 of x + 1
  int f = Add(K::Explicit, 0, 3, "", "x^2");
  int g = Add(K::Explicit, 0, 3, "", "x+1");
  // The first argument is the outer function: (1.5 + 1)^2 = 6.25. The other order would give 1.5^2
  // + 1 = 3.25.
  ASSERT_TRUE(AddCombination(*win, CombineOp::Composition, f, g));
  EXPECT_NEAR(Value(win->Item(2).tree[1], {{kX, 1.5L}}), 6.25L, 1e-15L);
  // The plane map (x+y, x-y) on the circle: a curve through (1, 1) at t = 0.
  f = Add(K::PlaneMap, 0, 1, "x+y", "x-y");
  g = Add(K::Parametric, 0, 6.28L, "cos(t)", "sin(t)");
  ASSERT_TRUE(AddCombination(*win, CombineOp::Composition, f, g));
  // The window was not reopened, so the inventory keeps growing and the result is found through
  // the last used index instead of a fixed one.
  const PlotItem& c = win->Item(win->Inv->LastUsedIndex);
  EXPECT_EQ(c.kind, K::Parametric);
  // X and Y get values that must not matter. If the map's own x and y were left in the tree, the
  // result would be 7 + 9 = 16 instead of cos(0) + sin(0) = 1.
  EXPECT_NEAR(Value(c.tree[0], {{kT, 0}, {kX, 7}, {kY, 9}}), 1, 1e-15L);
  EXPECT_NEAR(Value(c.tree[1], {{kT, 0}}), 1, 1e-15L);
  // At t = 0 both components are 1, so a second value of t is needed to tell x-y from x+y: about
  // -0.301 against 1.382.
  EXPECT_NEAR(Value(c.tree[1], {{kT, 1}}), std::cos(1.0L) - std::sin(1.0L), 1e-15L);
  // Two plane maps: X and Y are replaced together, not one after the other.
  f = Add(K::PlaneMap, 0, 1, "y", "x");
  g = Add(K::PlaneMap, 0, 1, "x+1", "2*y");
  ASSERT_TRUE(AddCombination(*win, CombineOp::Composition, f, g));
  const PlotItem& m = win->Item(win->Inv->LastUsedIndex);
  // The inner map takes (3, 5) to (4, 10), and the outer one swaps the two to (10, 4).
  EXPECT_NEAR(Value(m.tree[0], {{kX, 3}, {kY, 5}}), 10, 1e-15L);
  EXPECT_NEAR(Value(m.tree[1], {{kX, 3}, {kY, 5}}), 4, 1e-15L);
}

TEST_F(CombineFixture, ProjectionAndPerpendicularPartOfFlows) {
  Open();
  const int f = Add(K::Flow, 0, 1, "1", "1");
  const int g = Add(K::Flow, 0, 1, "1", "0");
  EXPECT_EQ(CombineButtonOp(754, K::Flow, K::Flow), CombineOp::Projection);
  EXPECT_EQ(CombineButtonOp(756, K::Flow, K::Flow), CombineOp::Perpendicular);
  ASSERT_TRUE(AddCombination(*win, CombineOp::Projection, f, g));
  ASSERT_TRUE(AddCombination(*win, CombineOp::Perpendicular, f, g));
  // For the fields (1, 1) and (1, 0) the projection is (1*1 + 1*0) / 1 times (1, 0), which is (1,
  // 0). The perpendicular part is the remainder (0, 1). Both fields are constant, so the two
  // points must give the same values.
  for (auto [x, y] : {std::pair{0.0L, 0.0L}, {3.0L, -2.0L}}) {
    EXPECT_NEAR(Value(win->Item(2).tree[0], {{kX, x}, {kY, y}}), 1, 1e-15L);
    EXPECT_NEAR(Value(win->Item(2).tree[1], {}), 0, 1e-15L);
    EXPECT_NEAR(Value(win->Item(3).tree[0], {}), 0, 1e-15L);
    EXPECT_NEAR(Value(win->Item(3).tree[1], {}), 1, 1e-15L);
  }
}

TEST_F(CombineFixture, CrossProductOfSpaceFlows) {
  Open(3);
  const int f = Add(K::SpaceFlow, 0, 1, "1", "0", "0");
  const int g = Add(K::SpaceFlow, 0, 1, "0", "1", "0");
  ASSERT_EQ(CombineButtonOp(755, K::SpaceFlow, K::SpaceFlow), CombineOp::CrossProduct);
  // (1, 0, 0) x (0, 1, 0) = (0, 0, 1). Swapping the sources would turn the last component into -1.
  ASSERT_TRUE(AddCombination(*win, CombineOp::CrossProduct, f, g));
  const PlotItem& c = win->Item(2);
  EXPECT_NEAR(Value(c.tree[0], {}), 0, 1e-15L);
  EXPECT_NEAR(Value(c.tree[1], {}), 0, 1e-15L);
  EXPECT_NEAR(Value(c.tree[2], {}), 1, 1e-15L);
  ASSERT_EQ(win->edited.size(), 1u);
  // The window must be told of the new item exactly once, under the index 2.
  EXPECT_EQ(win->edited[0], (std::pair<int, bool>{2, true}));
  EXPECT_EQ(c.boxMin2.x, c.boxMin.x);
  EXPECT_EQ(c.boxMax2.z, c.boxMax.z);
}

TEST(CombineButtons, EnabledOnlyWhereTheTreesAreRebuilt) {
  struct Row {
    int kA, kB;
    int ops[6];  // buttons 751..756
  } rows[] = {
      {201, 201, {43, 45, 42, 47, 177, 94}},
      {203, 203, {43, 45, 42, 0, 0, 0}},
      {212, 212, {43, 45, 42, 0, 0, 0}},
      {210, 210, {43, 45, 42, 150, 0, 151}},
      {401, 203, {0, 0, 0, 0, 177, 0}},
      {402, 402, {43, 45, 42, 0, 177, 0}},
      {201, 202, {0, 0, 0, 0, 0, 0}},
      {310, 310, {43, 45, 42, 150, 142, 151}},
      {312, 312, {43, 45, 42, 0, 142, 0}},
      {301, 301, {43, 45, 42, 0, 0, 0}},
      {304, 304, {43, 45, 42, 0, 0, 0}},
      {302, 302, {0, 0, 0, 0, 0, 0}},
      {303, 303, {0, 0, 0, 0, 0, 0}},
      {315, 315, {0, 0, 0, 0, 0, 0}},
      {316, 316, {0, 0, 0, 0, 0, 0}},
  };
  // A zero means that the button offers no operator for the pair. One button can stand for
  // different operators: 754 gives 47 for the pair 201, 201 but 150 for 210, 210. The kinds alone
  // decide, so no window is needed here.
  for (const Row& r : rows)
    for (int b = 0; b < 6; ++b)
      EXPECT_EQ(CombineButtonOp(751 + b, r.kA, r.kB), r.ops[b]) << r.kA << "," << r.kB << " button " << 751 + b;
}

TEST_F(CombineFixture, EditingASourceRebuildsTheCombination) {
  Open();
  const int f = Add(K::Explicit, 0, 3, "", "x^2");
  const int g = Add(K::Explicit, 0, 3, "", "x");
  ASSERT_TRUE(AddCombination(*win, CombineOp::Plus, f, g));
  CopyBounded(win->Item(f).text[1], kItemTextSize, "x^3");
  // The order matters: the source's own trees are compiled from the new text first, then the items
  // derived from it are rebuilt. At x = 2 the sum becomes 2^3 + 2 = 10; the old text would still
  // give 6.
  CompileItem(*win, f);
  win->RebuildDerivedItem(f);
  EXPECT_NEAR(Value(win->Item(2).tree[1], {{kX, 2}}), 10, 1e-15L);
}

TEST_F(CombineFixture, FullInventoryAddsNothing) {
  Open();
  const int f = Add(K::Explicit, 0, 3, "", "x^2");
  const int g = Add(K::Explicit, 0, 3, "", "x");
  // This leaves room for the indexes 0 and 1, both taken by the sources, so the combination has no
  // slot to go to.
  ASSERT_TRUE(win->ResizeInventory(1, true));
  EXPECT_FALSE(AddCombination(*win, CombineOp::Plus, f, g));
  EXPECT_EQ(win->Inv->LastUsedIndex, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("não há mais espaço"), std::string::npos) << boxes[0];
}

// Combinations read from a document whose sources do not fit: no trees, so
// nothing is drawn, and the rebuild says so.
TEST_F(CombineFixture, DamagedCombinationsGetNoTrees) {
  Open();
  struct Row {
    uint16_t kindA, kindB, kind;
    int16_t op, sourceA, sourceB;
  } rows[] = {
      {201, 201, 201, CombineOp::Plus, 0, 7},            // deleted source
      {201, 201, 201, CombineOp::Projection, 0, 1},      // projection of graphs
      {201, 201, 201, CombineOp::Plus, -1, 1},           // item -1
      {201, 201, 201, CombineOp::Plus, 2, 1},            // itself
      {201, 202, 201, CombineOp::Plus, 0, 1},            // kinds differ
      {302, 302, 302, CombineOp::Plus, 0, 1},            // no slot for the kind
      {203, 203, 203, CombineOp::Composition, 0, 1},     // no composition of curves
  };
  for (const Row& r : rows) {
    Open();
    Add(r.kindA, 0, 1, "x", "x", "x");
    Add(r.kindB, 0, 1, "x", "x", "x");
    const int n = Add(r.kind, 0, 1, "x", "x", "x");
    PlotItem& c = win->Item(n);
    // The fields are written directly, as reading a document would do, which bypasses the checks
    // made by AddCombination. The item itself has the index 2, so a source of 2 refers to itself
    // and 7 is past the end.
    c.derivedOp = r.op;
    c.sourceA = r.sourceA;
    c.sourceB = r.sourceB;
    EXPECT_FALSE(RebuildCombination(*win, n)) << r.op << " " << r.sourceA << " " << r.sourceB;
    for (ExprNode* t : c.tree) EXPECT_EQ(t, nullptr);
  }
}
