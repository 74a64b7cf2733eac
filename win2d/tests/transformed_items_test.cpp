// Reflected, turned and translated copies, evaluated through their trees.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/usage_table.h"
#include "win2d/tests/plot2_test_fixture.h"
#include "win2d/transformed_items.h"

namespace {

namespace Op = TransformOp;

// Copies are made from source items and their compiled trees evaluated at sample points against
// values worked out by hand. A copy holds its own parameter texts and the index of its source, and
// a rebuild starts again from that source, so repeating it must change nothing. After the tables
// of copies and refusals come tests of intervals, parameters, companions, a full inventory and a
// saved document, each turning on when a copy is rebuilt and from what.
struct Probe {
  int tree;  // 0..6, or -1 / -2 for the pair tree's first / second child
  long double x, y, t;
  long double expected;
};

// The texts t1 to t3 mean different things by code: the coefficients of the mirror line for Line,
// the angle and then the centre for the two turns, the vector for Translation. The reflections in
// the axes and the diagonal leave them empty.
struct CopyCase {
  const char* name;
  uint16_t kind;
  std::vector<std::pair<int, std::string>> texts;
  int16_t code;
  const char* t1;
  const char* t2;
  const char* t3;
  // Differs from kind when the image is no longer a graph over x: an explicit curve mirrored in
  // the diagonal becomes parametric.
  uint16_t copyKind;
  std::vector<Probe> probes;
};

class TransformedItemsTest : public Plot2Test {
 protected:
  // Letters index the variable table by their place in the alphabet, so 'X' - 64 is 24. All three
  // are written on each call, so a value from an earlier probe cannot leak into this one. The
  // result starts as NaN, which fails any EXPECT_NEAR if the evaluation sets nothing.
  long double Eval(ExprNode* tree, long double x, long double y, long double t) {
    TPlot2Win& w = Win();
    w.Interp.VariableTable['X' - 64] = Complex(x, 0);
    w.Interp.VariableTable['Y' - 64] = Complex(y, 0);
    w.Interp.VariableTable['T' - 64] = Complex(t, 0);
    long double v = NAN;
    EXPECT_TRUE(EvaluateItemTree(w.Interp, tree, &v)) << "tree did not evaluate";
    return v;
  }
  // Trees 0 and up belong to the item. The pair tree is kept beside it in the inventory's
  // TransformTrees, and -1 and -2 pick its children 0 and 1; null means that the copy has no pair
  // tree.
  ExprNode* TreeOf(int index, int k) {
    TPlot2Win& w = Win();
    if (k >= 0) return w.Item(index).tree[k];
    ExprNode* pair = w.Inv->TransformTrees[index];
    if (!pair) return nullptr;
    return pair->child[k == -1 ? 0 : 1];
  }
  // Returns the code of the add call, 0 when the copy was made. Translation has its own entry
  // without a mirror line, so the line flag is dropped for it; the other entry is told whether the
  // code is one of the two turns.
  int Transform(int s, int16_t code, const char* t1 = "", const char* t2 = "", const char* t3 = "",
                bool line = false, bool axes = false) {
    TPlot2Win& w = Win();
    if (code == Op::Translation) return AddTranslatedItem(w, s, t1, t2, t3, axes);
    return AddTransformedItem(w, code == Op::HalfTurn || code == Op::Rotation, s, code, t1, t2, t3, line, axes);
  }
  // Item s with its interval locked to the text.
  void Lock(int s, const char* range) {
    TPlot2Win& w = Win();
    w.Item(s).rangeLocked = 1;
    CopyBounded(w.Item(s).text[6], kItemTextSize, range);
    // The interval ends come from compiling the text in slot 6, so flag and text must be in place
    // first.
    CompileItem(w, s);
  }
};

// Some values traced: LineInLine mirrors x + y = 2 in 2y = 0 and gets 4, -4, 8, which is x - y = 2
// scaled by 4. BreakTranslated is f(x - 2) + 1, so the break moves from 0 to 2: 1.9 gives -0.1 + 1
// = 0.9 and 2.1 gives 1 + 1 = 2. MapTurned at (2, 3) goes back to (3, -2), is mapped to (4, -2)
// and turned forward to (2, 4).
const CopyCase kCopies[] = {
    {"ExplicitInYAxis", ItemKind::Explicit, {{1, "x^2+x"}}, Op::YAxis, "", "", "", ItemKind::Explicit,
     {{1, 1, 0, 0, 0}, {1, -1, 0, 0, 2}, {1, 3, 0, 0, 6}}},
    {"ExplicitInXAxis", ItemKind::Explicit, {{1, "x^2+x"}}, Op::XAxis, "", "", "", ItemKind::Explicit,
     {{1, 1, 0, 0, -2}, {0, 5, 0, 0, 5}}},
    {"ExplicitInDiagonal", ItemKind::Explicit, {{1, "x^2"}}, Op::Diagonal, "", "", "", ItemKind::Parametric,
     {{0, 0, 0, 3, 9}, {1, 0, 0, 3, 3}}},
    {"ParametricInYAxis", ItemKind::Parametric, {{0, "t"}, {1, "t^2"}, {6, "0;1"}}, Op::YAxis, "", "", "",
     ItemKind::Parametric, {{0, 0, 0, 1, -1}, {1, 0, 0, 1, 1}}},
    {"LineInLine", ItemKind::Line, {{0, "1"}, {1, "1"}, {2, "2"}}, Op::Line, "0", "2", "0", ItemKind::Line,
     {{0, 0, 0, 0, 4}, {1, 0, 0, 0, -4}, {2, 0, 0, 0, 8}, {-1, 1, 0, 0, 1}, {-2, 1, 0, 0, 0},
      {-1, 0, 1, 0, 0}, {-2, 0, 1, 0, -1}}},
    {"CircleTurned", ItemKind::Implicit, {{2, "(x-1)^2+y^2-1"}}, Op::Rotation, "pi/2", "0", "0",
     ItemKind::Implicit, {{2, 0, 2, 0, 0}, {2, 0, 1, 0, -1}, {2, 2, 0, 0, 4}}},
    {"LineTranslated", ItemKind::Line, {{0, "1"}, {1, "1"}, {2, "1"}}, Op::Translation, "1", "1", "0",
     ItemKind::Line, {{0, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {2, 0, 0, 0, 3}, {-1, 1, 0, 0, 2}, {-2, 0, 0, 0, 1}}},
    {"BreakTranslated", ItemKind::Explicit, {{1, "joinx(x|0,1)"}}, Op::Translation, "2", "1", "", ItemKind::Explicit,
     {{1, 1.9L, 0, 0, 0.9L}, {1, 2.1L, 0, 0, 2}}},
    {"ImplicitTranslated", ItemKind::Implicit, {{2, "x^2+y^2-1"}}, Op::Translation, "3", "-1", "", ItemKind::Implicit,
     {{2, 3, 0, 0, 0}, {2, 4, -1, 0, 0}, {2, 3, -1, 0, -1}}},
    // Fields move with the plane: the vector by the linear part of the map,
    // the arguments through the inverse map.
    {"FlowTurned", ItemKind::Flow, {{0, "x"}, {1, "0"}}, Op::Rotation, "pi/2", "0", "0", ItemKind::Flow,
     {{0, 1, 5, 0, 0}, {1, 1, 5, 0, 5}, {-1, 1, 0, 0, 0}, {-2, 1, 0, 0, 1}}},
    {"MapTurned", ItemKind::Sequence, {{0, "x+1"}, {1, "y"}}, Op::Rotation, "pi/2", "0", "0", ItemKind::Sequence,
     {{0, 2, 3, 0, 2}, {1, 2, 3, 0, 4}}},
    {"FlowHalfTurn", ItemKind::Flow, {{0, "1"}, {1, "0"}}, Op::HalfTurn, "pi", "1", "1", ItemKind::Flow,
     {{0, 7, 3, 0, -1}, {1, 7, 3, 0, 0}, {-1, 1, 0, 0, 1}, {-2, 1, 0, 0, 2}}},
    {"SlopeInYAxis", ItemKind::Slope, {{2, "x"}}, Op::YAxis, "", "", "", ItemKind::Slope,
     {{2, 2, 7, 0, 2}, {2, -3, 1, 0, -3}}},
    {"SlopeTurned", ItemKind::Slope, {{2, "1"}}, Op::Rotation, "pi/2", "0", "0", ItemKind::Slope,
     {{2, 3, 5, 0, -1}}},
};

class CopyTable : public TransformedItemsTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTable, TreesOfTheCopy) {
  const CopyCase& c = GetParam();
  TPlot2Win& w = Make();
  const int s = AddItem(c.kind, c.texts);
  ASSERT_EQ(Transform(s, c.code, c.t1, c.t2, c.t3), 0);
  const int n = w.Inv->LastUsedIndex;
  ASSERT_EQ(n, s + 1);
  EXPECT_EQ(w.Item(n).kind, c.copyKind);
  EXPECT_EQ(w.Item(n).derivedOp, c.code);
  EXPECT_EQ(w.Item(n).sourceA, s);
  EXPECT_EQ(w.Item(n).opt38, 1);
  // The first pass reads the fresh copy, the second the rebuilt one. A rebuild that started from
  // the copy's own trees would apply the transform twice and fail the second pass.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Probe& p : c.probes) {
      // Fetched anew for each probe, so that no tree pointer is held across a rebuild.
      ExprNode* t = TreeOf(n, p.tree);
      ASSERT_NE(t, nullptr) << "tree " << p.tree;
      EXPECT_NEAR(Eval(t, p.x, p.y, p.t), p.expected, 1e-15L)
          << "tree " << p.tree << " at (" << static_cast<double>(p.x) << ", " << static_cast<double>(p.y)
          << ", t = " << static_cast<double>(p.t) << ") pass " << pass;
    }
    // A rebuild gives the same copy.
    ASSERT_TRUE(RebuildTransformedItem(w, n));
  }
  // A null source tree stays null.
  if (c.copyKind == c.kind)
    for (int k = 0; k < 4; ++k)
      if (!w.Item(s).tree[k]) EXPECT_EQ(w.Item(n).tree[k], nullptr) << "tree " << k;
}

INSTANTIATE_TEST_SUITE_P(Transforms, CopyTable, ::testing::ValuesIn(kCopies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformedItemsTest, YAxisIntervalFollowsTheSourceAndNeverFlips) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  Lock(s, "1;2");
  ASSERT_EQ(Transform(s, Op::YAxis), 0);
  const int n = w.Inv->LastUsedIndex;
  auto interval = [&] { return std::pair{w.Item(n).rangeLo[0], w.Item(n).rangeHi[0]}; };
  // Mirroring negates the ends and also swaps them, so that the lower stays below the upper: [1,
  // 2] becomes [-2, -1]. The text in slot 6 stays in the source's terms.
  EXPECT_EQ(interval(), (std::pair{-2.0L, -1.0L}));
  EXPECT_STREQ(w.Item(n).text[6], "1;2");
  EXPECT_NEAR(Eval(w.Item(n).tree[1], -1.5L, 0, 0), 2.25L, 1e-15L);
  // The count is odd on purpose to catch a flip: negating and swapping the copy's own ends three
  // times would leave [1, 2], while an even count would hide it.
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(RebuildTransformedItem(w, n));
  EXPECT_EQ(interval(), (std::pair{-2.0L, -1.0L}));
  // The source edited, then its end tied to a parameter that changes.
  CopyBounded(w.Item(s).text[6], kItemTextSize, "1;3");
  CompileItem(w, s);
  ASSERT_TRUE(RebuildTransformedItem(w, n));
  EXPECT_EQ(interval(), (std::pair{-3.0L, -1.0L}));
  CopyBounded(w.Item(s).text[6], kItemTextSize, "a;3");
  // Slot 1 is the letter a. It is set before the compile, so that the source's interval is [0.5,
  // 3] and the copy's [-3, -0.5].
  w.Interp.VariableTable[1] = Complex(0.5L, 0);
  CompileItem(w, s);
  ASSERT_TRUE(RebuildTransformedItem(w, n));
  EXPECT_EQ(interval(), (std::pair{-3.0L, -0.5L}));
  w.Interp.VariableTable[1] = Complex(2, 0);
  // A new value of a needs only the ends evaluated again, not a compile. With a = 2 the source has
  // [2, 3], and the rebuild carries this over as [-3, -2].
  EvaluateItemRange(w, s);
  ASSERT_TRUE(RebuildTransformedItem(w, n));
  EXPECT_EQ(interval(), (std::pair{-3.0L, -2.0L}));
  // The copy's text still shows the interval it was made with, so the ends above must have come
  // from the source and not from this text.
  EXPECT_STREQ(w.Item(n).text[6], "1;2");
}

TEST_F(TransformedItemsTest, ExplicitInDiagonalHasTheParameterT) {
  TPlot2Win& w = Make();
  for (bool polynomial : {false, true}) {
    const int s = AddItem(ItemKind::Explicit, {{1, "x^2"}});
    // A polynomial keeps its degree in the word the parametric curve reads
    // as its variable.
    if (polynomial) w.Item(s).opt32 = 2;
    ASSERT_EQ(Transform(s, Op::Diagonal), 0);
    const int n = w.Inv->LastUsedIndex;
    EXPECT_EQ(w.Item(n).kind, ItemKind::Parametric);
    // A degree of 2 carried over would be taken for the curve's variable, so the copy must clear
    // the word in both rounds.
    EXPECT_EQ(w.Item(n).opt32, 0) << polynomial;
    EXPECT_NEAR(Eval(w.Item(n).tree[0], 0, 0, 3), 9, 1e-15L);
  }
}

TEST_F(TransformedItemsTest, LockedHalfTurnOfAnExplicitGraph) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Explicit, {{1, "x"}});
  Lock(s, "0;2");
  ASSERT_EQ(Transform(s, Op::HalfTurn, "pi", "1", "0"), 0);
  const int n = w.Inv->LastUsedIndex;
  EXPECT_EQ(w.Item(n).kind, ItemKind::Explicit);
  // A half turn about x = 1 sends x to 2 * 1 - x and reverses the order, so the new lower end is
  // written from the old upper one: 2 - 2 = 0, and the upper is 2 - 0 = 2. The texts keep the
  // centre and the old ends as they were typed.
  EXPECT_STREQ(w.Item(n).text[6], "2(1)-(2);2*(1)-(0)");
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(w.Item(n).rangeLo[0], 0);
    EXPECT_EQ(w.Item(n).rangeHi[0], 2);
    EXPECT_NEAR(Eval(w.Item(n).tree[1], 5, 0, 0), 3, 1e-15L);  // x - 2
    ASSERT_TRUE(RebuildTransformedItem(w, n));
  }
}

struct RefusalCase {
  const char* name;
  uint16_t kind;
  std::vector<std::pair<int, std::string>> texts;
  int16_t code;
  const char* t1;
  const char* t2;
  const char* t3;
  int expected;
};

// Code 1 stands for a text that does not compile and 101 for a piecewise source mirrored in the y
// axis. Code 6 covers texts that compile but cannot be used: a mirror line with no normal, or a
// translation that depends on x or y.
const RefusalCase kRefusals[] = {
    {"DegenerateMirror", ItemKind::Explicit, {{1, "x"}}, Op::Line, "0", "0", "1", 6},
    {"MirrorNotUnderstood", ItemKind::Explicit, {{1, "x"}}, Op::Line, "1", "sin(", "0", 1},
    {"TurnNotUnderstood", ItemKind::Explicit, {{1, "x"}}, Op::Rotation, "pi/", "0", "0", 1},
    {"CentreNotUnderstood", ItemKind::Implicit, {{2, "x-y"}}, Op::HalfTurn, "pi", "1+", "0", 1},
    {"PiecewiseInYAxis", ItemKind::Explicit, {{1, "joinx(x|0,1)"}}, Op::YAxis, "", "", "", 101},
    {"TranslationByX", ItemKind::Explicit, {{1, "x"}}, Op::Translation, "X", "0", "", 6},
    {"TranslationByY", ItemKind::Explicit, {{1, "x"}}, Op::Translation, "1", "2y", "", 6},
};

class RefusalTable : public TransformedItemsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTable, NothingIsAdded) {
  const RefusalCase& c = GetParam();
  TPlot2Win& w = Make();
  const int s = AddItem(c.kind, c.texts);
  // Both companion flags are on, so the refusal has to stop the mirror line and the axes image as
  // well as the copy.
  EXPECT_EQ(Transform(s, c.code, c.t1, c.t2, c.t3, true, true), c.expected);
  EXPECT_EQ(w.Inv->LastUsedIndex, s);
  // Through the dialogs' entry the code is shown.
  boxes.clear();
  // The list of sources ends with -1. This entry returns no code to the test, so the refusal is
  // seen as exactly one box.
  const int16_t list[] = {static_cast<int16_t>(s), -1};
  ApplyTransform2D(w, list, c.code, c.t1, c.t2, c.t3, true, true);
  EXPECT_EQ(w.Inv->LastUsedIndex, s);
  EXPECT_EQ(boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Transforms, RefusalTable, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformedItemsTest, PiecewiseSourceMayBeMirroredInTheXAxis) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Explicit, {{1, "joinx(x|0,1)"}});
  ASSERT_EQ(Transform(s, Op::XAxis), 0);
  // The same source is refused in the y axis, but here only the value changes sign and the break
  // stays at 0: at x = 1 the value 1 becomes -1.
  EXPECT_NEAR(Eval(w.Item(s + 1).tree[1], 1, 0, 0), -1, 1e-15L);
}

TEST_F(TransformedItemsTest, DegenerateMirrorOnRebuildKeepsTheUntransformedTrees) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  ASSERT_EQ(Transform(s, Op::Line, "a", "1", "0"), 0);
  const int n = w.Inv->LastUsedIndex;
  // b = 0 too: the normal vanishes.
  CopyBounded(w.Item(n).text[1], kItemTextSize, "a");
  w.Interp.VariableTable[1] = Complex(0, 0);
  // A failed rebuild reports false but still leaves trees that can be drawn and evaluated: at t =
  // 3 they give (3, 9), the source curve in parametric form.
  EXPECT_FALSE(RebuildTransformedItem(w, n));
  ASSERT_NE(w.Item(n).tree[1], nullptr);
  EXPECT_NEAR(Eval(w.Item(n).tree[0], 0, 0, 3), 3, 1e-15L);
  EXPECT_NEAR(Eval(w.Item(n).tree[1], 0, 0, 3), 9, 1e-15L);
  // A translation whose text no longer compiles fails the same way.
  ASSERT_EQ(Transform(s, Op::Translation, "1", "b", ""), 0);
  const int m = w.Inv->LastUsedIndex;
  CopyBounded(w.Item(m).text[1], kItemTextSize, "b+");
  EXPECT_FALSE(RebuildTransformedItem(w, m));
  // The source's value 3^2 = 9, not the 4 + b that a shift by (1, b) would give.
  EXPECT_NEAR(Eval(w.Item(m).tree[1], 3, 0, 0), 9, 1e-15L);
}

TEST_F(TransformedItemsTest, TranslationFollowsItsParameter) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  w.Interp.VariableTable[1] = Complex(1, 0);
  ASSERT_EQ(Transform(s, Op::Translation, "a", "0", ""), 0);
  const int n = w.Inv->LastUsedIndex;
  EXPECT_NEAR(Eval(w.Item(n).tree[1], 1, 0, 0), 0, 1e-15L);
  // The copy keeps the text a and not its value, so the new value takes effect at the rebuild: the
  // zero of (x - a)^2 moves from 1 to 3, and x = 5 gives 4.
  w.Interp.VariableTable[1] = Complex(3, 0);
  ASSERT_TRUE(RebuildTransformedItem(w, n));
  EXPECT_NEAR(Eval(w.Item(n).tree[1], 3, 0, 0), 0, 1e-15L);
  EXPECT_NEAR(Eval(w.Item(n).tree[1], 5, 0, 0), 4, 1e-15L);
}

TEST_F(TransformedItemsTest, CompanionsGoWithTheLastListedItem) {
  TPlot2Win& w = Make();
  std::vector<int16_t> list;
  for (const char* f : {"x", "x^2", "x^3"}) list.push_back(static_cast<int16_t>(AddItem(ItemKind::Explicit, {{1, f}})));
  list.push_back(-1);
  ApplyTransform2D(w, list.data(), Op::Translation, "1", "1", "", false, true);
  EXPECT_TRUE(boxes.empty());
  // Sources 0 to 2, copies 3 to 5 and one axes image at 6. The companion is made once for the
  // whole call and names the last copy, 5, as its source.
  ASSERT_EQ(w.Inv->LastUsedIndex, 6);
  for (int k = 3; k < 6; ++k) {
    EXPECT_EQ(w.Item(k).derivedOp, Op::Translation);
    EXPECT_EQ(w.Item(k).sourceA, k - 3);
  }
  const PlotItem& axes = w.Item(6);
  EXPECT_EQ(axes.kind, ItemKind::DerivedCurve);
  EXPECT_EQ(axes.derivedOp, Op::AxesImage);
  EXPECT_EQ(axes.sourceA, 5);
  EXPECT_EQ(axes.pen.style, 1);
  // A reflection in the x axis with its mirror line: the line is y = 0.
  const int16_t one[] = {0, -1};
  ApplyTransform2D(w, one, Op::XAxis, "", "", "", true, true);
  // Both flags are on, yet this reflection adds only two items: the copy at 7 and its mirror line
  // at 8, which names the copy as its source.
  ASSERT_EQ(w.Inv->LastUsedIndex, 8);
  const PlotItem& line = w.Item(8);
  EXPECT_EQ(line.kind, ItemKind::Line);
  EXPECT_EQ(line.derivedOp, Op::MirrorLine);
  EXPECT_EQ(line.sourceA, 7);
  EXPECT_NEAR(Eval(line.tree[1], 0, 0, 0), 1, 1e-15L);
  EXPECT_NEAR(Eval(line.tree[0], 0, 0, 0), 0, 1e-15L);
}

TEST_F(TransformedItemsTest, AppendRulesHoldForCopiesAndCompanions) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Explicit, {{1, "x"}});
  w.OpenItemDialogs = 1;
  // While an item dialog is open, both entries refuse to append and return 111, whatever room is
  // left.
  EXPECT_EQ(Transform(s, Op::XAxis), 111);
  EXPECT_EQ(Transform(s, Op::Translation, "1", "1"), 111);
  w.OpenItemDialogs = 0;
  // A last allowed index of 1 leaves two slots: one for the source and one for a single copy.
  ASSERT_TRUE(w.ResizeInventory(1, true));
  ASSERT_EQ(w.Inv->LastAllowedIndex, 1);
  // Room for the copy, none for its line: the line is skipped silently.
  ASSERT_EQ(Transform(s, Op::Line, "1", "1", "0", true, true), 0);
  EXPECT_EQ(w.Inv->LastUsedIndex, 1);
  EXPECT_TRUE(boxes.empty());
  // Now the copy itself has no room, so the call reports 4 instead of skipping in silence as it
  // did for the companion line.
  EXPECT_EQ(Transform(s, Op::XAxis), 4);
  EXPECT_EQ(Transform(s, Op::Translation, "1", "1"), 4);
  EXPECT_EQ(w.Inv->LastUsedIndex, 1);
}

// A document keeps only the copies' records and texts: reopened, each copy
// is built again from its source and lies where it lay.
TEST_F(TransformedItemsTest, CopiesReopenAsTheImagesOfTheirSources) {
  TPlot2Win& w = Make();
  w.Interp.VariableTable[2] = Complex(2, 0);
  const int s = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  Lock(s, "1;b");
  ASSERT_EQ(Transform(s, Op::YAxis), 0);
  const int mirrored = w.Inv->LastUsedIndex;
  const int line = AddItem(ItemKind::Explicit, {{1, "x"}});
  ASSERT_EQ(Transform(line, Op::Rotation, "pi/2", "0", "0"), 0);
  const int turned = w.Inv->LastUsedIndex;
  const int square = AddItem(ItemKind::Explicit, {{1, "x^2"}});
  ASSERT_EQ(Transform(square, Op::Translation, "2", "1", ""), 0);
  const int moved = w.Inv->LastUsedIndex;

  // The source edited; then its upper end b moved away and back.
  CopyBounded(w.Item(s).text[1], kItemTextSize, "x^2+1");
  CompileItem(w, s);
  // Called with the index of the edited source; the mirrored copy made from it is what the later
  // checks read.
  w.RebuildDerivedItem(s);
  // Lock put b straight into the item's text, so the record of used symbols is brought up to date
  // before b is changed.
  MarkAllUsedSymbols(w);
  // ParameterChanged alone must carry b through the source to the copy, whose lower end is -b.
  // Ending on 2 restores the value that the check below expects.
  for (long double b : {3.0L, 2.0L}) {
    w.Interp.VariableTable[2] = Complex(b, 0);
    w.ParameterChanged(2);
    EXPECT_EQ(w.Item(mirrored).rangeLo[0], -b);
    EXPECT_EQ(w.Item(mirrored).rangeHi[0], -1.0L);
  }

  auto check = [&](const char* when) {
    // The window is asked for on each call because reopening makes a new one, while w still refers
    // to the first.
    TPlot2Win& v = Win();
    const PlotItem& m = v.Item(mirrored);
    EXPECT_EQ(m.derivedOp, Op::YAxis) << when;
    EXPECT_EQ(m.rangeLo[0], -2.0L) << when;
    EXPECT_EQ(m.rangeHi[0], -1.0L) << when;
    EXPECT_STREQ(m.text[6], "1;b") << when;
    ASSERT_NE(m.tree[1], nullptr) << when;
    // The edited source is x^2 + 1, so the mirrored copy gives 2.25 + 1 = 3.25 at -1.5; 2.25 would
    // mean that the edit was lost.
    EXPECT_NEAR(Eval(m.tree[1], -1.5L, 0, 0), 3.25L, 1e-15L) << when;
    // (t, t) turned a quarter: (-t, t), not the source's (t, t).
    const PlotItem& r = v.Item(turned);
    EXPECT_EQ(r.kind, ItemKind::Parametric) << when;
    ASSERT_NE(r.tree[0], nullptr) << when;
    ASSERT_NE(r.tree[1], nullptr) << when;
    EXPECT_NEAR(Eval(r.tree[0], 0, 0, 2), -2, 1e-15L) << when;
    EXPECT_NEAR(Eval(r.tree[1], 0, 0, 2), 2, 1e-15L) << when;
    // (x - 2)^2 + 1, not x^2.
    const PlotItem& t = v.Item(moved);
    ASSERT_NE(t.tree[1], nullptr) << when;
    EXPECT_NEAR(Eval(t.tree[1], 2, 0, 0), 1, 1e-15L) << when;
    EXPECT_NEAR(Eval(t.tree[1], 0, 0, 0), 5, 1e-15L) << when;
  };
  check("before saving");
  const std::string file = Path("copies.kv2");
  // The file name is set on the window's document data first, so that WriteDocument has a path to
  // write to.
  CopyBounded(w.FileData->FileName, file.c_str());
  ASSERT_TRUE(w.WriteDocument());
  Make(file);
  ASSERT_EQ(Win().Inv->LastUsedIndex, moved);
  // The value of b has to come back with the document, since the mirrored copy's lower end of -2
  // is worked out from it.
  EXPECT_EQ(Win().Interp.VariableTable[2].re, 2.0L);
  check("reopened");
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
