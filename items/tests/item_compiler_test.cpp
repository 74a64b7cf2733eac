// The item compiler and the derived trees, evaluated at known points of
// known curves and surfaces, and the pictures of a few curves.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "items/derived_expressions.h"
#include "items/plot_item_codec.h"
#include "items/tests/item_test_win.h"
#include "shell/helpers.h"

namespace {

using namespace NodeCode;
namespace K = ItemKind;

// Compiles plot items of many kinds from short texts and checks the resulting expression trees
// against values worked out by hand. A test usually makes a window with Make, adds items whose
// texts are keyed by slot number, runs CompileItem and evaluates the tree slots with At. The
// window is shared state: compiling also fills its usage table, ray trees and item intervals.
// Values bound in one At call stay in the interpreter, so a later At without bindings reads the
// same point, and the order of such calls matters. What a tree slot holds depends on the kind of
// item.
constexpr long double kTol = 1e-12L;

// The largest node code of the tree, through all four children.
int LargestCode(const ExprNode* tree) {
  // A missing child ends the recursion and counts as 0, so it can never raise the maximum.
  if (!tree) return 0;
  int largest = tree->code;
  for (const ExprNode* c : tree->child) largest = std::max(largest, LargestCode(c));
  return largest;
}

// The curve is held as the pair (x, f(x)): slots 0 and 1 are the coordinates, 4 and 5 their first
// derivatives, 6 the second derivative and 3 the curvature. That is why slot 4 is 1 wherever it is
// evaluated.
TEST_F(ItemCompilerTest, ExplicitCurveGetsItsDerivativesAndCurvature) {
  Make();
  const int i = Add(K::Explicit, {{1, "x^2"}});
  CompileItem(*win, i);
  PlotItem& it = Item(i);
  ASSERT_TRUE(it.tree[0]);
  EXPECT_EQ(it.tree[0]->code, LetterX);
  EXPECT_NEAR(At(it.tree[4], {{'X', 7}}), 1.0L, kTol);
  EXPECT_NEAR(At(it.tree[5], {{'X', 1}}), 2.0L, kTol);
  EXPECT_NEAR(At(it.tree[6], {{'X', 3}}), 2.0L, kTol);
  EXPECT_NEAR(At(it.tree[3], {{'X', 0}}), 2.0L, kTol);
  // The curvature of x^2 is 2 / (1 + 4x^2)^1.5. At x = 1 this is 2 / 5^1.5 = 0.17889, and at x = 0
  // it is 2.
  EXPECT_NEAR(At(it.tree[3], {{'X', 1}}), 0.178885438199983L, kTol);
  EXPECT_EQ(win->UsageTable[LetterX], 1);
  EXPECT_EQ(win->UsageTable[LetterA], 0);
}

TEST_F(ItemCompilerTest, PeriodicExplicitCurveRepeatsItsInterval) {
  Make();
  const int i = Add(K::Explicit, {{1, "x"}, {6, "0;2"}});
  Item(i).periodicFlag = 1;
  CompileItem(*win, i);
  ASSERT_TRUE(Item(i).tree[1]);
  EXPECT_EQ(Item(i).tree[1]->code, PeriodicInX);
  // The interval 0 to 2 has length 2, so x = 3 is moved back to 1 and x = -0.5 forward to 1.5. The
  // negative case shows that the wrap is not a plain truncated remainder, which would leave -0.5.
  EXPECT_NEAR(At(Item(i).tree[1], {{'X', 3}}), 1.0L, kTol);
  EXPECT_NEAR(At(Item(i).tree[1], {{'X', -0.5L}}), 1.5L, kTol);
}

// The two bounds fail separately: a lower bound that cannot be used becomes 0, an upper one
// becomes 1, and the good half is kept. In "0;+" the upper text does not compile, while in
// "ln(-1);3" the lower text compiles but has no real value.
TEST_F(ItemCompilerTest, IntervalsThatFailGiveZeroToOne) {
  struct Case {
    const char* text;
    long double lo, hi;
  };
  const Case cases[] = {{"0;+", 0, 1.0L}, {"ln(-1);3", 0, 3}, {"-1;pi", -1, 3.14159265358979323846L}, {"", 0, 1}};
  Make();
  for (const Case& c : cases) {
    const int i = Add(K::Parametric, {{0, "t"}, {1, "t"}, {6, c.text}});
    // 77 is none of the expected bounds, so a bound that CompileItem failed to write would show
    // up.
    Item(i).rangeLo[0] = 77;
    Item(i).rangeHi[0] = 77;
    CompileItem(*win, i);
    EXPECT_NEAR(Item(i).rangeLo[0], c.lo, kTol) << c.text;
    EXPECT_NEAR(Item(i).rangeHi[0], c.hi, kTol) << c.text;
  }
}

TEST_F(ItemCompilerTest, PolarCurveIsACircleOfCurvatureAHalf) {
  Make();
  const int i = Add(K::Polar, {{2, "2"}});
  CompileItem(*win, i);
  // The polar text r = 2 is turned into Cartesian trees in T: at angle 0 the point is (2, 0). Slot
  // 3 is again the curvature, 1/2 for radius 2 at any angle.
  EXPECT_NEAR(At(Item(i).tree[0], {{'T', 0}}), 2.0L, kTol);
  EXPECT_NEAR(At(Item(i).tree[1], {{'T', 0}}), 0.0L, kTol);
  EXPECT_NEAR(At(Item(i).tree[3], {{'T', 0.7L}}), 0.5L, kTol);
}

TEST_F(ItemCompilerTest, ParametricCircleCartesianAndPolar) {
  Make();
  const int a = Add(K::Parametric, {{0, "cos(t)"}, {1, "sin(t)"}});
  const int b = Add(K::Parametric, {{0, "1"}, {1, "t"}});
  // With this flag the two texts are read as radius and angle, so "1" and "t" describe the same
  // unit circle as item a and the loop below can expect equal values for both.
  Item(b).flag60 = 1;
  CompileItem(*win, a);
  CompileItem(*win, b);
  for (int i : {a, b}) {
    for (long double t : {0.0L, 0.4L, 2.5L}) {
      EXPECT_NEAR(At(Item(i).tree[0], {{'T', t}}), std::cos(t), kTol);
      EXPECT_NEAR(At(Item(i).tree[1], {{'T', t}}), std::sin(t), kTol);
      EXPECT_NEAR(At(Item(i).tree[2], {{'T', t}}), 1.0L, kTol);
      EXPECT_NEAR(At(Item(i).tree[3], {{'T', t}}), 1.0L, kTol);
    }
  }
}

TEST_F(ItemCompilerTest, SegmentAsAFunctionAndItsEndPoints) {
  Make();
  const int s = Add(K::Segment, {{0, "0"}, {1, "0"}, {2, "2"}, {3, "4"}});
  // Both ends have x = 1, so this segment is vertical and has no y as a function of x. Its
  // function and slope trees give NaN everywhere, even at x = 1.
  const int v = Add(K::Segment, {{0, "1"}, {1, "0"}, {2, "1"}, {3, "4"}});
  // The polar ends are (2, pi/2) and (1, 0), which are the Cartesian points (0, 2) and (1, 0).
  const int p = Add(K::Segment, {{0, "2"}, {1, "pi/2"}, {2, "1"}, {3, "0"}});
  Item(p).polarFlag = 1;
  for (int i : {s, v, p}) CompileItem(*win, i);
  EXPECT_NEAR(At(Item(s).tree[6], {{'X', 1}}), 2.0L, kTol);
  // The slope (4 - 0) / (2 - 0) = 2 also holds at x = 5, beyond the end at x = 2: the trees
  // describe the whole line and do not cut it off at the ends.
  EXPECT_NEAR(At(Item(s).tree[5], {{'X', 5}}), 2.0L, kTol);
  for (long double x : {-3.0L, 0.0L, 1.0L, 2.5L}) {
    EXPECT_TRUE(std::isnan(At(Item(v).tree[6], {{'X', x}}))) << x;
    EXPECT_TRUE(std::isnan(At(Item(v).tree[5], {{'X', x}}))) << x;
  }
  LdVec2 a, b;
  // The result is true on failure, so a caller must test it before using the points.
  ASSERT_FALSE(SegmentEndPoints(*win, p, &a, &b));
  EXPECT_NEAR(a.x, 0.0L, kTol);
  EXPECT_NEAR(a.y, 2.0L, kTol);
  EXPECT_NEAR(b.x, 1.0L, kTol);
  // Derived segments hold Cartesian ends already.
  Item(p).derivedOp = 150;
  ASSERT_FALSE(SegmentEndPoints(*win, p, &a, &b));
  // With derivedOp at 150 the same numbers 2 and pi/2 are taken as x and y although polarFlag is
  // still set, so x is now 2 instead of 0.
  EXPECT_NEAR(a.x, 2.0L, kTol);
  // One end that does not compile is enough to lose the segment: the end points report failure and
  // the function tree is null.
  SetText(s, 3, "+");
  CompileItem(*win, s);
  EXPECT_TRUE(SegmentEndPoints(*win, s, &a, &b));
  EXPECT_EQ(Item(s).tree[6], nullptr);
}

TEST_F(ItemCompilerTest, LineSolvedForY) {
  Make();
  const int i = Add(K::Line, {{0, "1"}, {1, "2"}, {2, "4"}});
  CompileItem(*win, i);
  // The three texts are the coefficients of 1x + 2y = 4, which gives y = (4 - x) / 2: the value is
  // 2 at x = 0 and the slope is -0.5 everywhere.
  EXPECT_NEAR(At(Item(i).tree[6], {{'X', 0}}), 2.0L, kTol);
  EXPECT_NEAR(At(Item(i).tree[5], {{'X', 3}}), -0.5L, kTol);
}

TEST_F(ItemCompilerTest, ExplicitSurfaceImplicitFormAndGradient) {
  Make(3);
  const int i = Add(K::ExplicitSurface, {{2, "x*y"}});
  CompileItem(*win, i);
  const auto xyz = std::initializer_list<std::pair<char, long double>>{{'X', 1}, {'Y', 2}, {'Z', 5}};
  // The surface z = f(x, y) becomes the implicit function f - z, here 1 * 2 - 5 = -3. Slots 4 to 6
  // are its gradient (y, x, -1), so the last part is -1 for any surface given this way.
  EXPECT_NEAR(At(Item(i).tree[3], xyz), -3.0L, kTol);
  EXPECT_NEAR(At(Item(i).tree[4], xyz), 2.0L, kTol);
  EXPECT_NEAR(At(Item(i).tree[5], xyz), 1.0L, kTol);
  EXPECT_NEAR(At(Item(i).tree[6], xyz), -1.0L, kTol);
}

TEST_F(ItemCompilerTest, ImplicitSurfaceAlongARay) {
  Make(3);
  const int i = Add(K::ImplicitSurface, {{3, "1-(x^2+y^2+z^2)"}, {4, "x^2+y^2+z^2=1"}});
  CompileItem(*win, i);
  // The first three cells are the start of the ray and the last three its direction. The ray tree
  // reads them as variables, so one tree serves any ray: here it starts at z = 5 and runs down the
  // z axis.
  const long double cells[6] = {0, 0, 5, 0, 0, -1};
  for (int k = 0; k < 6; ++k) win->Interp.ExtensionVariables[k] = Complex(cells[k]);
  ExprNode* ray = win->Inv->RayTrees[i];
  ASSERT_TRUE(ray);
  // At T the ray is at z = 5 - T. It meets the unit sphere at T = 4 (z = 1) and T = 6 (z = -1),
  // and at T = 5 it is in the centre, where the function is 1.
  EXPECT_NEAR(At(ray, {{'T', 4}}), 0.0L, kTol);
  EXPECT_NEAR(At(ray, {{'T', 6}}), 0.0L, kTol);
  EXPECT_NEAR(At(ray, {{'T', 5}}), 1.0L, kTol);
  EXPECT_NEAR(At(Item(i).tree[6], {{'X', 0}, {'Y', 0}, {'Z', 0.5L}}), -1.0L, kTol);
}

TEST_F(ItemCompilerTest, HelixCurvature) {
  Make(3);
  const int i = Add(K::SpaceCurve, {{0, "cos(t)"}, {1, "sin(t)"}, {2, "t"}});
  CompileItem(*win, i);
  ExprNode* node = Item(i).tree[3];
  ASSERT_TRUE(node);
  // For a space curve slot 3 is not a formula itself but a marker node that carries several trees.
  // Child 3 is the curvature, which for this helix is 1 / (1 + 1) = 0.5 at every T.
  EXPECT_EQ(node->code, ItemMarker6);
  EXPECT_NEAR(At(node->child[3], {{'T', 0.3L}}), 0.5L, kTol);
  EXPECT_NEAR(At(node->child[0], {{'T', 0}}), -1.0L, kTol);  // x''
  EXPECT_NEAR(At(node->child[1], {{'T', 0}}), 0.0L, kTol);   // z''
  // Recompiling with this derivedOp must replace the four children by trees with the value 0, even
  // though the texts still describe the helix.
  Item(i).derivedOp = 76;
  CompileItem(*win, i);
  for (ExprNode* c : Item(i).tree[3]->child) EXPECT_NEAR(At(c), 0.0L, kTol);
}

TEST_F(ItemCompilerTest, ComplexMapDerivativeInComplexArithmetic) {
  Make();
  const int i = Add(K::ComplexMap, {{0, "z^2"}});
  CompileItem(*win, i);
  // Compiling a complex map must leave the interpreter in real arithmetic, otherwise the items
  // evaluated after it would be computed as complex ones.
  EXPECT_EQ(win->Interp.ComplexArithmetic, 0);
  ExprNode* d = Item(i).tree[4];
  ASSERT_TRUE(d);
  // The derivative 2z only has its complex value while this switch is on. At z = 1 + i it is 2 +
  // 2i. The switch is set back right after the evaluation so that the rest of the window is
  // unaffected.
  win->Interp.ComplexArithmetic = 1;
  win->Interp.VariableTable[LetterZ - LetterAt] = Complex(1, 1);
  ASSERT_TRUE(EvaluateTree(win->Interp, d));
  win->Interp.ComplexArithmetic = 0;
  EXPECT_NEAR(d->value.re, 2.0L, kTol);
  EXPECT_NEAR(d->value.im, 2.0L, kTol);
}

TEST_F(ItemCompilerTest, EvoluteOfTheParabola) {
  Make();
  const int src = Add(K::Explicit, {{1, "x^2"}});
  // The source must be compiled before the evolute is built, because the evolute is made from the
  // source's trees. A source whose text does not compile yields no evolute tree.
  CompileItem(*win, src);
  const int e = Add(K::DerivedCurve);
  Item(e).sourceA = static_cast<int16_t>(src);
  BuildEvoluteTrees(*win, e);
  // The centre of curvature of y = x^2 is (-4x^3, 3x^2 + 1/2), with the source's x renamed to the
  // parameter T. At T = 0 it is (0, 0.5).
  EXPECT_NEAR(At(Item(e).tree[0], {{'T', 0}}), 0.0L, kTol);
  EXPECT_NEAR(At(Item(e).tree[1], {{'T', 0}}), 0.5L, kTol);
  // At x = 1 the centre is (-4, 3.5).
  EXPECT_NEAR(At(Item(e).tree[0], {{'T', 1}}), -4.0L, kTol);
  EXPECT_NEAR(At(Item(e).tree[1], {{'T', 1}}), 3.5L, kTol);
}

TEST_F(ItemCompilerTest, ImplicitRevolutionOfACircleIsATorus) {
  Make(3);
  const int i = Add(K::Revolution, {{3, "(x-2)^2+y^2-1"}});
  Item(i).opt24 = kImplicitProfile;
  // The aux values are the coefficients of the axis, here 1x + 0y = 0, the y axis. The profile
  // circle around (2, 0) with radius 1 then sweeps out a torus.
  Item(i).aux[0] = 1;
  CompileItem(*win, i);
  ExprNode* f = Item(i).tree[3];
  ASSERT_TRUE(f);
  EXPECT_NEAR(At(f, {{'X', 3}, {'Y', 0}, {'Z', 0}}), 0.0L, kTol);
  // The distance from the axis takes the place of x in the profile: at (0, 0, 3) it is sqrt(0 + 9)
  // = 3, and (3 - 2)^2 + 0 - 1 = 0. At (2, 0, 0), inside the tube, the value is -1.
  EXPECT_NEAR(At(f, {{'X', 0}, {'Y', 0}, {'Z', 3}}), 0.0L, kTol);
  EXPECT_NEAR(At(f, {{'X', 2}, {'Y', 1}, {'Z', 0}}), 0.0L, kTol);
  EXPECT_LT(At(f, {{'X', 2}, {'Y', 0}, {'Z', 0}}), 0.0L);
  // The surface is implicit, so besides slot 3 it also needs the tree used along a ray.
  EXPECT_TRUE(win->Inv->RayTrees[i]);
}

TEST_F(ItemCompilerTest, PlanePatchAroundItsPoint) {
  Make(3);
  // Slots 0 to 2 are the normal, slot 3 the point as a list and slot 5 the patch size. A size of 2
  // lets T and U reach one unit to either side of the point.
  const int i = Add(K::Plane, {{0, "0"}, {1, "0"}, {2, "1"}, {3, "1,2,3"}, {5, "2"}});
  CompileItem(*win, i);
  auto at = [&](long double t, long double u) {
    // This runs as its own statement because it binds T and U. The two calls in the next line rely
    // on those values, and C++ does not fix the order in which constructor arguments are
    // evaluated.
    const long double x = At(Item(i).tree[0], {{'T', t}, {'U', u}});
    return LdVec3(x, At(Item(i).tree[1]), At(Item(i).tree[2]));
  };
  const LdVec3 p = at(1, 0), q = at(0, 1);
  EXPECT_NEAR(p.x, 2, kTol);
  EXPECT_NEAR(p.y, 2, kTol);
  EXPECT_NEAR(p.z, 3, kTol);
  EXPECT_NEAR(q.x, 1, kTol);
  EXPECT_NEAR(q.y, 3, kTol);
  EXPECT_NEAR(q.z, 3, kTol);
  // A slanted plane: every patch point satisfies the equation.
  const int s = Add(K::Plane, {{0, "1"}, {1, "2"}, {2, "2"}, {3, "1,0,-1"}, {5, "4"}});
  CompileItem(*win, s);
  // Only the first entry names std::pair. It sets the element type, and the bare pairs of braces
  // after it are converted to that type.
  for (auto [t, u] : {std::pair{0.3L, -0.7L}, {1.0L, 1.0L}, {-1.0L, 0.2L}}) {
    const long double x = At(Item(s).tree[0], {{'T', t}, {'U', u}}), y = At(Item(s).tree[1]), z = At(Item(s).tree[2]);
    // This is the plane with normal (1, 2, 2) through (1, 0, -1), so the sum must vanish for any T
    // and U. The narrow tolerance leaves room for rounding only.
    EXPECT_NEAR((x - 1) + 2 * y + 2 * (z + 1), 0.0L, 1e-15L);
  }
}

TEST_F(ItemCompilerTest, TubeAroundAStraightLineIsACylinder) {
  Make(3);
  // A fixed seed makes any random choice during compiling repeat from run to run. A straight spine
  // has no normal direction of its own, so the checks below ask for the distance from the axis and
  // not for the angle at which U starts.
  SeedRandom(7);
  const int i = Add(K::Tube, {{0, "t"}, {1, "0"}, {2, "0"}, {3, "1"}});
  CompileItem(*win, i);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(Item(i).tree[k]) << k;
  for (auto [t, u] : {std::pair{0.0L, 0.0L}, {0.5L, 1.0L}, {-2.0L, 2.5L}, {3.0L, 5.0L}}) {
    const long double x = At(Item(i).tree[0], {{'T', t}, {'U', u}});
    const long double y = At(Item(i).tree[1]), z = At(Item(i).tree[2]);
    EXPECT_NEAR(x, t, kTol);
    EXPECT_NEAR(y * y + z * z, 1.0L, kTol);
  }
  // A bent spine: the tube keeps its distance from the circle.
  const int c = Add(K::Tube, {{0, "3cos(t)"}, {1, "3sin(t)"}, {2, "0"}, {3, "0.5"}});
  CompileItem(*win, c);
  for (auto [t, u] : {std::pair{0.2L, 0.0L}, {1.5L, 2.0L}}) {
    const long double x = At(Item(c).tree[0], {{'T', t}, {'U', u}});
    const long double y = At(Item(c).tree[1]), z = At(Item(c).tree[2]);
    // The spine is a circle of radius 3 in the plane z = 0, so rho is the radial distance from it.
    // With tube radius 0.5, rho^2 + z^2 must be 0.25.
    const long double rho = std::hypot(x, y) - 3;
    EXPECT_NEAR(rho * rho + z * z, 0.25L, 1e-15L);
  }
}

TEST_F(ItemCompilerTest, IntrinsicItemsAndTheNthOrderEquation) {
  Make(3);
  const int s = Add(K::SpaceIntrinsic, {{0, "1"}, {1, "0"}, {4, "1,2,3"}, {5, "0,1,0"}, {6, "1,0,0"}});
  CompileItem(*win, s);
  ExprNode* t = Item(s).tree[2];
  ASSERT_TRUE(t);
  EXPECT_EQ(t->code, ItemMarker223);
  long double xyz[3] = {};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(t->child[k]);
    EXPECT_EQ(t->child[k]->code, ItemMarker223);
  }
  // EvaluateTriple returns 0 on success and fills three numbers from one child. Child 0 yields the
  // list "1,2,3" of slot 4, child 1 the list "0,1,0" of slot 5.
  ASSERT_EQ(EvaluateTriple(win->Interp, xyz, t->child[0]), 0);
  EXPECT_NEAR(xyz[2], 3.0L, kTol);
  ASSERT_EQ(EvaluateTriple(win->Interp, xyz, t->child[1]), 0);
  EXPECT_NEAR(xyz[1], 1.0L, kTol);
  const int n = Add(K::NthOrder, {{2, "B*x"}, {0, "x"}, {1, "x"}});
  CompileItem(*win, n);
  EXPECT_TRUE(Item(n).tree[2]);
  // Only the equation in slot 2 gets a tree here. The texts in slots 0 and 1 would compile, yet
  // their trees stay null.
  for (int k : {0, 1, 3, 4, 5, 6}) EXPECT_EQ(Item(n).tree[k], nullptr) << k;
  // The B in the equation must not be marked as used, although letters in other kinds of item are.
  EXPECT_EQ(win->UsageTable[LetterA + 1], 0);
}

TEST_F(ItemCompilerTest, ToolPlaneKeepsItsTrees) {
  Make(3);
  const int i = Add(K::Plane, {{0, "5"}, {1, "5"}, {2, "5"}, {3, "1,1,1"}, {5, "1"}});
  // With derivedOp at 77 the trees come from elsewhere and the texts are not compiled. The numbers
  // 10 to 16 put into the slots are recognisable, so a rebuilt or freed slot would be noticed.
  Item(i).derivedOp = 77;
  for (int k = 0; k < 7; ++k) Item(i).tree[k] = NewNumberNode(k + 10);
  CompileItem(*win, i);
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(At(Item(i).tree[k]), k + 10, kTol) << k;
}

TEST_F(ItemCompilerTest, GuessingGameBuildsNoDerivatives) {
  Make();
  win->GameWindow = 1;
  const int i = Add(K::Explicit, {{1, "x^2"}});
  CompileItem(*win, i);
  // In a game window the function itself is still compiled, so the curve can be drawn, but the
  // slots for curvature and derivatives remain null.
  EXPECT_TRUE(Item(i).tree[1]);
  for (int k = 3; k <= 6; ++k) EXPECT_EQ(Item(i).tree[k], nullptr) << k;
}

TEST_F(ItemCompilerTest, FirstTwoItemsKeepTheirIntervalWhileFixed) {
  Make();
  win->FirstTwoFixed = 1;
  int idx[3];
  for (int& i : idx) {
    i = Add(K::Parametric, {{0, "cos(t)"}, {1, "sin(t)"}, {5, "3"}, {6, "2;4"}});
    Item(i).polarFlag = 1;
    // These values differ from those in the texts (2, 4 and 3), so it is visible whether compiling
    // has overwritten them. For items 0 and 1 it must not while FirstTwoFixed is set; item 2 is
    // treated as usual.
    Item(i).rangeLo[0] = -7;
    Item(i).rangeHi[0] = 7;
    Item(i).aux[9] = 9;
    CompileItem(*win, i);
  }
  for (int i : {0, 1}) {
    EXPECT_EQ(Item(i).rangeLo[0], -7);
    EXPECT_EQ(Item(i).rangeHi[0], 7);
    EXPECT_EQ(Item(i).aux[9], 9);
  }
  EXPECT_EQ(Item(2).rangeLo[0], 2);
  EXPECT_EQ(Item(2).rangeHi[0], 4);
  EXPECT_EQ(Item(2).aux[9], 3);
  // ln(0) has no usable value, so the arrow parameter falls back to the lower bound, which is 2
  // from the text "2;4".
  SetText(2, 5, "ln(0)");
  CompileItem(*win, 2);
  EXPECT_EQ(Item(2).aux[9], 2);  // a failed arrow parameter: the interval start
}

TEST_F(ItemCompilerTest, PolynomialTemplateReadsTheCoefficientCells) {
  Make();
  const int i = Add(K::Polynomial, {{6, "-1;1"}});
  // The list starts with the constant term, so this is 1 + 2x + 3x^2 + 4x^8. At x = 2 it is 1 + 4
  // + 12 + 1024 = 1041. The cell of x^8 must also be marked as used.
  win->SetCoefficients({1, 2, 3, 0, 0, 0, 0, 0, 4});
  CompileItem(*win, i);
  EXPECT_NEAR(At(Item(i).tree[1], {{'X', 2}}), 1 + 4 + 12 + 4 * 256, kTol);
  EXPECT_TRUE(win->UsageTable[CoefficientFirst + 8]);
}

TEST_F(ItemCompilerTest, ReflectedGraphFollowsTheView) {
  Make();
  const int src = Add(K::Explicit, {{1, "x^2"}});
  CompileItem(*win, src);
  const int r = Add(K::Parametric, {{0, "-t"}, {1, "t^2"}});
  Item(r).derivedOp = 105;
  Item(r).sourceA = static_cast<int16_t>(src);
  win->SetViewBox(0, 0, 2.5L, 2.5L, true);
  // The view reaches from -2.5 to 2.5 in x, and this item has x = -t, so t has to run from 2.5
  // down to -2.5. The lower bound is therefore larger than the upper one, and code using the
  // interval must accept that.
  CompileItem(*win, r);
  EXPECT_NEAR(Item(r).rangeLo[0], 2.5L, kTol);
  EXPECT_NEAR(Item(r).rangeHi[0], -2.5L, kTol);
  // The new bounds are also written to the interval text, so the text and the numbers in the item
  // agree.
  const std::string text = Item(r).text[6];
  const size_t semi = text.find(';');
  ASSERT_NE(semi, std::string::npos) << text;
  EXPECT_NEAR(std::strtold(text.substr(0, semi).c_str(), nullptr), 2.5L, kTol) << text;
  EXPECT_NEAR(std::strtold(text.substr(semi + 1).c_str(), nullptr), -2.5L, kTol) << text;
  // A source with its own interval text leaves the derived item alone.
  Item(src).rangeLocked = 1;
  // Both the number and the text are replaced, so neither can still hold a bound taken from the
  // view. The upper bound 1 can then only come from "0;1".
  Item(r).rangeLo[0] = 0;
  SetText(r, 6, "0;1");
  CompileItem(*win, r);
  EXPECT_NEAR(Item(r).rangeHi[0], 1.0L, kTol);
}

TEST_F(ItemCompilerTest, HugeViewBoundsStillReadBackAsTheInterval) {
  Make();
  const int src = Add(K::Explicit, {{1, "x"}});
  const int r = Add(K::Parametric, {{0, "t"}, {1, "t"}});
  Item(r).derivedOp = 103;
  Item(r).sourceA = static_cast<int16_t>(src);
  win->ViewBox.xmin = -1e300L;
  win->ViewBox.xmax = 1e300L;
  SetTransformRangeFromView(*win, r);
  const std::string text = Item(r).text[6];
  // Written out in full, 1e300 has 301 digits, so two such bounds need a short notation. The text
  // must fit its buffer and still evaluate to nearly the same numbers when it is split and read
  // again.
  ASSERT_LT(text.size(), kItemTextSize);
  char lo[kItemTextSize], hi[kItemTextSize];
  SplitRangeText(Item(r), 6, lo, hi);
  long double a = 0, b = 0;
  ASSERT_EQ(EvaluateText(win->Interp, lo, &a), 0) << text;
  ASSERT_EQ(EvaluateText(win->Interp, hi, &b), 0) << text;
  // The ratio is compared because an absolute tolerance means nothing at this size: neighbouring
  // long doubles near 1e300 are far more than 1 apart.
  EXPECT_NEAR(a / -1e300L, 1.0L, 1e-14L) << text;
  EXPECT_NEAR(b / 1e300L, 1.0L, 1e-14L) << text;
}

TEST_F(ItemCompilerTest, PlaneThroughMeshPoints) {
  Make(3);
  const int i = Add(K::ExplicitSurface, {{2, "0"}});
  // With gridV at 1 the three points are the mesh entries 0, 1 and 2. They lie in the plane z = 0,
  // so the tree gives 0 for any x and y.
  Item(i).gridV = 1;
  Item(i).meshPoints[0] = LdVec3(0, 0, 0);
  Item(i).meshPoints[1] = LdVec3(1, 0, 0);
  Item(i).meshPoints[2] = LdVec3(0, 1, 0);
  int mode = 1;
  // The caller owns the returned tree, hence the TreePtr. The result code comes back through mode,
  // which starts at another value so that a missing write is noticed.
  TreePtr plane(PlaneThroughItemPoints(*win, i, &mode));
  EXPECT_EQ(mode, 3);
  ASSERT_TRUE(plane);
  EXPECT_NEAR(At(plane.get(), {{'X', 4}, {'Y', -3}}), 0.0L, kTol);
  // A tilted surface from the window's mesh: z = 2x + 3y.
  const int s = Add(K::ExplicitSurface, {{2, "2x+3y"}});
  CompileItem(*win, s);
  // The grid is set after compiling and before the mesh is filled, since the points of the plane
  // are then read from that mesh. At (1, 1) the plane gives 2 + 3 = 5.
  Item(s).gridU = Item(s).gridV = 4;
  win->FillSurfaceMesh(s);
  mode = 1;
  plane.reset(PlaneThroughItemPoints(*win, s, &mode));
  EXPECT_EQ(mode, 3);
  EXPECT_NEAR(At(plane.get(), {{'X', 1}, {'Y', 1}}), 5.0L, 1e-15L);
  // Collinear points: the unsolved tree and -6.
  Item(i).meshPoints[2] = LdVec3(2, 0, 0);
  // A tree is still returned in this case, so success must be judged by mode and not by the
  // pointer. The tree has to be freed all the same.
  mode = 1;
  plane.reset(PlaneThroughItemPoints(*win, i, &mode));
  EXPECT_EQ(mode, -6);
  // No mesh, or its third point beyond the mesh: nothing read.
  const int imp = Add(K::ImplicitSurface, {{3, "x"}});
  mode = 1;
  EXPECT_EQ(PlaneThroughItemPoints(*win, imp, &mode), nullptr);
  EXPECT_EQ(mode, -6);
  // The index of the third point grows with gridV, and this value puts it past the end of the
  // mesh. The call must notice that before it reads the entry.
  Item(i).gridV = kMeshElements;
  mode = 0;
  EXPECT_EQ(PlaneThroughItemPoints(*win, i, &mode), nullptr);
  EXPECT_EQ(mode, -6);
}

// ---- mends -----------------------------------------------------------------------------

TEST_F(ItemCompilerTest, DecoratedRevolutionKeepsTheUsersMeshCount) {
  struct Case {
    int16_t waves;
    int16_t gridU;
  };
  // The user's count is 36. Valid wave numbers raise gridU, here to 71 or 73, while 700, 0 and -3
  // count as no decoration and leave it at 36.
  const Case cases[] = {{5, 71}, {11, 73}, {700, 36}, {0, 36}, {-3, 36}};
  Make(3);
  for (const Case& c : cases) {
    const int i = Add(K::Revolution, {{0, "t"}, {1, "1"}});
    PlotItem& it = Item(i);
    it.opt24 = 203;
    it.aux[0] = 1;
    it.opt26 = c.waves;
    // Compiling repeatedly must start from the user's count each time. If it started from the
    // raised gridU, the count could grow with every compile.
    for (int n = 0; n < 3; ++n) {
      CompileItem(*win, i);
      EXPECT_EQ(it.gridU, c.gridU) << c.waves << " compile " << n;
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(it.tree[k]) << k;
      // Node codes index the usage table, so a decorated tree may reach WaveLast at most, and a
      // plain one must stay below WaveFirst.
      EXPECT_LE(LargestCode(it.tree[k]), HasWaveDecoration(it) ? WaveLast : WaveFirst - 1) << c.waves;
    }
    for (int code = WaveLast + 1; code < kUsageTableSize; ++code) EXPECT_EQ(win->UsageTable[code], 0) << code;
    // The record stored holds the user's count; read back, it compiles the same.
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(WritePlotItem(f, it));
    std::rewind(f);
    PlotItem back;
    // The second item is initialised before reading and freed at the end, as the copy is. Both
    // gridU and userGridU must come back as 36, not as the raised 71 or 73.
    InitPlotItem(&back, K::Revolution, 0, 50);
    ASSERT_TRUE(ReadPlotItem(f, &back));
    std::fclose(f);
    EXPECT_EQ(back.gridU, 36);
    EXPECT_EQ(back.userGridU, 36);
    PlotItem copy;
    InitPlotItem(&copy, K::Revolution, 0, 50);
    CopyPlotItem(&copy, it, false);
    EXPECT_EQ(copy.userGridU, 36);
    FreePlotItem(&back);
    FreePlotItem(&copy);
  }
}

TEST_F(ItemCompilerTest, RevolutionOfEachProfileKind) {
  // About the x axis (0 x + 1 y = 0): each profile is a cylinder or a sphere.
  struct Case {
    const char* name;
    int16_t profile;
    uint8_t polar;
    std::vector<std::pair<int, const char*>> texts;
    long double x0, x1;  // x at T = 0 and T = 1 on a cylinder; NAN for the sphere
  };
  // The polar segment runs from (1, pi/2), which is (0, 1), to (sqrt(2), pi/4), which is (1, 1).
  // It is thus the line y = 1 for x from 0 to 1, and turning it gives a cylinder of radius 1.
  const Case cases[] = {
      {"explicit", 201, 0, {{1, "1"}}, 0, 1},
      {"parametric", 203, 0, {{0, "3t"}, {1, "1"}}, 0, 3},
      {"polar parametric", 203, 1, {{0, "1"}, {1, "t"}}, NAN, NAN},
      {"polar", 202, 0, {{2, "1"}}, NAN, NAN},
      {"segment", 205, 0, {{0, "0"}, {1, "1"}, {2, "2"}, {3, "1"}}, 0, 2},
      {"polar segment", 205, 1, {{0, "1"}, {1, "pi/2"}, {2, "sqrt(2)"}, {3, "pi/4"}}, 0, 1},
  };
  Make(3);
  for (const Case& c : cases) {
    const int i = Add(K::Revolution);
    for (const auto& [k, text] : c.texts) SetText(i, k, text);
    Item(i).opt24 = c.profile;
    Item(i).flag60 = c.polar;
    Item(i).aux[1] = 1;
    CompileItem(*win, i);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(Item(i).tree[k]) << c.name << k;
    for (auto [t, u] : {std::pair{0.0L, 0.3L}, {1.0L, 2.0L}, {0.5L, -1.0L}}) {
      const long double x = At(Item(i).tree[0], {{'T', t}, {'U', u}});
      const long double y = At(Item(i).tree[1]), z = At(Item(i).tree[2]);
      // NAN has to be found with isnan because it compares unequal even to itself. These profiles
      // are arcs of the unit circle, so the points lie on the unit sphere instead.
      if (std::isnan(c.x0)) {
        EXPECT_NEAR(x * x + y * y + z * z, 1.0L, kTol) << c.name;
      } else {
        EXPECT_NEAR(y * y + z * z, 1.0L, kTol) << c.name << " t " << t;
        if (t == 0.0L) EXPECT_NEAR(x, c.x0, kTol) << c.name;
        if (t == 1.0L) EXPECT_NEAR(x, c.x1, kTol) << c.name;
      }
    }
  }
}

TEST_F(ItemCompilerTest, DerivativeTreesOfSurfacesCurvesAndMaps) {
  Make(3);
  const int imp = Add(K::Implicit, {{2, "x^2*y"}});
  // A number is planted in a slot that this kind does not compute. It must survive compiling,
  // which shows that CompileItem does not clear slots it has nothing to put into.
  Item(imp).tree[6] = NewNumberNode(42);
  CompileItem(*win, imp);
  // The partial derivatives of x^2*y are 2xy = 12 and x^2 = 9 at (3, 2). The second check binds
  // nothing and uses the point left by the first.
  EXPECT_NEAR(At(Item(imp).tree[4], {{'X', 3}, {'Y', 2}}), 12.0L, kTol);
  EXPECT_NEAR(At(Item(imp).tree[5]), 9.0L, kTol);
  EXPECT_NEAR(At(Item(imp).tree[6]), 42.0L, kTol);  // kept
  const int cyl = Add(K::CylindricalSurface, {{2, "r^2*t"}});
  CompileItem(*win, cyl);
  EXPECT_NEAR(At(Item(cyl).tree[4], {{'R', 3}, {'T', 2}}), 12.0L, kTol);
  EXPECT_NEAR(At(Item(cyl).tree[5]), 9.0L, kTol);
  const int map = Add(K::PlaneMap, {{0, "x*y"}, {1, "x+y^2"}});
  CompileItem(*win, map);
  // Row by row, this holds the derivatives of x*y, (y, x) = (2, 3), and those of x + y^2, (1, 2y)
  // = (1, 4).
  const long double jacobian[4] = {2, 3, 1, 4};  // at (3, 2)
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(At(Item(map).tree[3 + k], {{'X', 3}, {'Y', 2}}), jacobian[k], kTol) << k;
  const int pt = Add(K::Point, {{0, "1"}, {1, "2"}});
  Item(pt).tree[5] = NewNumberNode(5);
  CompileItem(*win, pt);
  EXPECT_NEAR(At(Item(pt).tree[5]), 5.0L, kTol);  // points get no derivatives
}

TEST_F(ItemCompilerTest, LinkedIntervalLettersOutsideTheParametersAreConstants) {
  Make(3);
  const int i = Add(K::Revolution, {{0, "t"}, {1, "1"}});
  PlotItem& it = Item(i);
  it.opt24 = 203;
  it.aux[0] = 1;
  it.flag56 = 1;
  // One number packs two letters: the remainder by 100 is the letter of the lower bound and the
  // quotient that of the upper one. Neither 25 nor 99 names a parameter, so the numbers in aux[6]
  // and aux[7] are used as the bounds.
  it.aux[3] = 99 * 100 + 25;  // letters 25 and 99: none
  it.aux[4] = 2;              // letter B low, none high
  it.aux[6] = 1;
  it.aux[7] = 3;
  it.aux[9] = 0;
  it.aux[10] = 7;
  CompileItem(*win, i);
  // The codes tested here include those that 25 and 99 would reach if they were added to LetterAt
  // unchecked. The codes skipped belong to functions and variables the surface may use itself.
  for (int code = LetterAt + 24; code < 200; ++code) {
    if (code == Cos || code == Sin || code == LetterT || code == LetterU || code == Sqrt || code == Square) continue;
    EXPECT_EQ(win->UsageTable[code], 0) << code;
  }
  EXPECT_EQ(win->UsageTable[LetterA + 1], 1);
  // Axis x = 0, profile point (t, 1) with t from 1 to 3: at T = 1, U = 1
  // the angle is B; with B = 0 the point is (3, 1, 0).
  win->Interp.SetVariable(2, 0);
  // T runs from 0 to 1 and is stretched over the interval 1 to 3, so T = 1 gives 1 + 1 * (3 - 1) =
  // 3. The later two checks reuse the bound T and U.
  EXPECT_NEAR(At(it.tree[0], {{'T', 1}, {'U', 0}}), 3.0L, kTol);
  EXPECT_NEAR(At(it.tree[1]), 1.0L, kTol);
  EXPECT_NEAR(At(it.tree[2]), 0.0L, kTol);
}

TEST_F(ItemCompilerTest, ZeroAxisBuildsNoSurface) {
  Make(3);
  const int i = Add(K::Revolution, {{0, "t"}, {1, "1"}});
  Item(i).opt24 = 203;
  // Both axis coefficients stay 0, and 0x + 0y = 1 describes no line. The item must then be left
  // without trees, and the implicit profile below also without a ray tree.
  Item(i).aux[2] = 1;
  CompileItem(*win, i);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Item(i).tree[k], nullptr) << k;
  const int j = Add(K::Revolution, {{3, "x^2+y^2-1"}});
  Item(j).opt24 = kImplicitProfile;
  CompileItem(*win, j);
  EXPECT_EQ(Item(j).tree[3], nullptr);
  EXPECT_EQ(win->Inv->RayTrees[j], nullptr);
}

TEST_F(ItemCompilerTest, FullLengthTextsDoNotOverrun) {
  Make(3);
  // 255 characters: "1+1+...+1" and a list of three such sums.
  std::string sum = "1";
  while (sum.size() + 2 <= 255) sum += "+1";
  // One digit and 127 times "+1" make 1 + 2 * 127 = 255 characters and a sum of 128. Both ends of
  // the segment get this value, so every T must give 128.
  ASSERT_EQ(sum.size(), 255u);
  const int seg = Add(K::SpaceSegment);
  for (int k : {0, 1, 2, 3, 5, 6}) SetText(seg, k, sum.c_str());
  CompileItem(*win, seg);
  const long double n = 128;  // ones in the sum
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(At(Item(seg).tree[k], {{'T', 0.25L}}), n, kTol) << k;
  std::string list = "2";
  while (list.size() + 2 <= 251) list += "+2";
  list += ",3,4";
  ASSERT_EQ(list.size(), 255u);
  const int plane = Add(K::Plane, {{0, "0"}, {1, "0"}, {2, "1"}, {3, list.c_str()}, {5, "2"}});
  CompileItem(*win, plane);
  // The first field fills 251 characters, and ",3,4" brings the list to 255. The normal points
  // along z, so z is the last field, 4, only if the end of the list was not cut off.
  EXPECT_NEAR(At(Item(plane).tree[2], {{'T', 0}, {'U', 0}}), 4.0L, kTol);
  // The profile of four full texts, blended in (r, t).
  const int rev = Add(K::Revolution);
  Item(rev).opt24 = 205;
  Item(rev).flag60 = 1;
  Item(rev).aux[0] = 1;
  for (int k = 0; k < 4; ++k) SetText(rev, k, sum.c_str());
  CompileItem(*win, rev);
  EXPECT_TRUE(Item(rev).tree[0]);
}

TEST_F(ItemCompilerTest, ListFieldsAndTheTextStayUnchanged) {
  Make();
  // A writable buffer is used so that a change to the text, for example a terminator written at a
  // comma, would be visible afterwards.
  char text[kItemTextSize];
  std::snprintf(text, sizeof text, "%s", "1, 2+, 3");
  ExprNode *a = nullptr, *b = nullptr, *c = nullptr;
  // Compiling stops at the first bad field: the tree for "1" is kept and belongs to the caller,
  // "2+" gives null, and "3" is not compiled although it is valid.
  EXPECT_NE(CompileExpressionList(*win, text, 3, &a, &b, &c), 0);
  EXPECT_STREQ(text, "1, 2+, 3");
  EXPECT_NEAR(At(a), 1.0L, kTol);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(c, nullptr);
  FreeTree(a);
  // A null pointer for an output means that the field is not wanted. The count still includes it,
  // so b gets the second field.
  EXPECT_EQ(CompileExpressionList(*win, "4,5", 2, nullptr, &b, nullptr), 0);
  EXPECT_NEAR(At(b), 5.0L, kTol);
  FreeTree(b);
}

TEST_F(ItemCompilerTest, TextThatDoesNotCompileLeavesNullTrees) {
  Make();
  const int i = Add(K::Explicit, {{1, "+"}});
  CompileItem(*win, i);
  // Slots 0 and 4 are left out, as they do not depend on the text: for an explicit curve they are
  // x and its derivative 1.
  for (int k : {1, 3, 5, 6}) EXPECT_EQ(Item(i).tree[k], nullptr) << k;
  TBitmap bmp = testhooks::PaintToBitmap(win.get());
  for (int x = 0; x < 501; x += 5) {
    // Without a tree nothing may be drawn, so every sampled pixel keeps the background colour.
    for (int y = 0; y < 501; y += 5) ASSERT_EQ(bmp.GetPixel(x, y), kTestBackground) << x << "," << y;
  }
  // Neither call has a check of its own. They have to get through an item with null trees without
  // crashing, as do the loops over the other kinds below.
  EvaluateItemRange(*win, i);
  CompileItem(*win, i);
  // Every kind with every text failing.
  const uint16_t kinds[] = {K::Polar, K::Parametric, K::Implicit, K::Segment, K::Line, K::Flow, K::ComplexMap,
                            K::PlaneMap, K::Intrinsic};
  for (uint16_t kind : kinds) {
    const int j = Add(kind);
    for (int k = 0; k < 7; ++k) SetText(j, k, "(");
    Item(j).flag50 = 1;
    Item(j).polarFlag = 1;
    CompileItem(*win, j);
  }
  win->Dimension = 3;
  const uint16_t spaceKinds[] = {K::ExplicitSurface, K::CylindricalSurface, K::SpaceCurve, K::ImplicitSurface,
                                 K::Tube, K::SpaceSegment, K::Plane, K::SphericalSurface, K::SpaceIntrinsic};
  for (uint16_t kind : spaceKinds) {
    const int j = Add(kind);
    for (int k = 0; k < 7; ++k) SetText(j, k, "(");
    CompileItem(*win, j);
  }
  for (int16_t profile : {201, 202, 203, 204, 205}) {
    const int j = Add(K::Revolution);
    Item(j).opt24 = profile;
    Item(j).aux[0] = 1;
    Item(j).opt26 = 5;
    for (int k = 0; k < 7; ++k) SetText(j, k, "(");
    CompileItem(*win, j);
  }
  const int e = Add(K::DerivedCurve);
  // Item 0 is the curve whose text failed, so the evolute finds no source trees and must stay
  // empty.
  Item(e).sourceA = 0;
  BuildEvoluteTrees(*win, e);
  EXPECT_EQ(Item(e).tree[0], nullptr);
}

TEST_F(ItemCompilerTest, SmallOperationsOnAnItemsTrees) {
  Make();
  const int j = Add(K::Parametric, {{0, "JOINT(T|1,2)"}, {1, "t"}});
  const int p = Add(K::Parametric, {{0, "t"}, {1, "x+y"}});
  CompileItem(*win, j);
  CompileItem(*win, p);
  EXPECT_TRUE(ItemHasJoin(*win, j));
  EXPECT_FALSE(ItemHasJoin(*win, p));
  // A piecewise node in A marks the parameter A.
  EXPECT_EQ(win->UsageTable[LetterA], 0);
  const int a = Add(K::Explicit, {{1, "JOINA(X^2|0,X^3)"}});
  // A is 0 before and 1 after, and the letter A does not stand as a variable in the text. The mark
  // thus comes from the piecewise node alone.
  CompileItem(*win, a);
  EXPECT_EQ(win->UsageTable[LetterA], 1);
  RenameItemVariable(*win, p, LetterX, LetterU);
  // X is bound to 100 so that an x left behind would show. With x renamed to u the result is 2 + 1
  // = 3.
  EXPECT_NEAR(At(Item(p).tree[1], {{'U', 2}, {'X', 100}, {'Y', 1}}), 3.0L, kTol);
  // Complex arithmetic only for complex points, sequences, series and maps,
  // and only in a window with complex syntax.
  struct Case {
    uint16_t kind;
    uint8_t flag55;
    uint8_t syntax;
    uint8_t complex;
  };
  const Case cases[] = {{K::Point, 1, 1, 1}, {K::Point, 0, 1, 0}, {K::Sequence, 0, 1, 1}, {K::Series, 0, 1, 1},
                        {K::ComplexMap, 0, 1, 1}, {K::ComplexMap, 0, 0, 0}, {K::Explicit, 0, 1, 0}};
  for (const Case& c : cases) {
    const int i = Add(c.kind);
    Item(i).flag55 = c.flag55;
    win->Interp.ComplexSyntax = c.syntax;
    // The switch is cleared before each case, since a 1 left by the previous case would look like
    // a result of this one.
    win->Interp.ComplexArithmetic = 0;
    EnableComplexForItem(*win, i);
    EXPECT_EQ(win->Interp.ComplexArithmetic, c.complex) << c.kind;
  }
  win->Interp.ComplexSyntax = 0;
  win->Interp.ComplexArithmetic = 0;
}

TEST_F(ItemCompilerTest, LineFromPointAndDirection) {
  Make(3);
  const int i = Add(K::SpaceCurve);
  const long double dir[3] = {1, 2, 3}, point[3] = {4, 5, 6};
  for (int k = 0; k < 3; ++k) {
    // Slots 0 to 2 start as the direction and 4 to 6 as the point. Afterwards slots 0 to 2 are
    // point + T * direction, for example 4 + 2 * 1 = 6 at T = 2, and 4 to 6 hold the direction as
    // the derivative. Slot 3 is 0, as a straight line has no curvature.
    Item(i).tree[k] = NewNumberNode(dir[k]);
    Item(i).tree[k + 4] = NewNumberNode(point[k]);
  }
  MakeLineFromPointDirection(*win, i);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(At(Item(i).tree[k], {{'T', 2}}), point[k] + 2 * dir[k], kTol) << k;
    EXPECT_NEAR(At(Item(i).tree[k + 4]), dir[k], kTol) << k;
  }
  EXPECT_NEAR(At(Item(i).tree[3]), 0.0L, kTol);
}

TEST_F(ItemCompilerTest, UsageMarksOfOptionsAndIntervals) {
  struct Case {
    const char* name;
    uint16_t kind;
    std::function<void(PlotItem&)> set;
    std::vector<int> letters;  // 1 = A
  };
  // Options such as opt24 or opt36 store a letter as its number, so opt24 = 3 stands for C. The
  // last case has the same opt24 as the first but no flag60, and then the letter must not be
  // marked.
  const Case cases[] = {
      {"web start letter", K::Explicit, [](PlotItem& it) { it.flag60 = 1, it.opt24 = 3; }, {3}},
      {"web constant start", K::Explicit, [](PlotItem& it) { it.flag60 = 1, it.opt24 = 0; }, {0}},
      {"plane letters", K::Plane, [](PlotItem& it) { it.opt36 = 4, it.opt38 = 5; }, {4, 5}},
      {"field length", K::Flow, [](PlotItem& it) { it.opt32 = 6; }, {6}},
      {"interval texts", K::Parametric, [](PlotItem& it) { std::snprintf(it.text[6], kItemTextSize, "B;C"); }, {2, 3}},
      {"arrow text", K::Parametric,
       [](PlotItem& it) { it.polarFlag = 1, std::snprintf(it.text[5], kItemTextSize, "D"); }, {4}},
      {"tool text", K::Parametric,
       [](PlotItem& it) { it.derivedOp = 76, std::snprintf(it.text[3], kItemTextSize, "E+1"); }, {5}},
      {"nothing", K::Explicit, [](PlotItem& it) { it.opt24 = 3; }, {}},
  };
  for (const Case& c : cases) {
    // A new window for each case gives a new usage table, so no marks carry over from the case
    // before.
    Make();
    const int i = Add(c.kind, {{0, "t"}, {1, "x"}});
    c.set(Item(i));
    CompileItem(*win, i);
    // The range ends at 23, just before X, because the text "x" marks X in its own right. Checking
    // the unexpected letters as well catches marks that should not be there.
    for (int letter = 0; letter <= 23; ++letter) {
      if (letter == LetterT - LetterAt) continue;  // the curves' own variable
      const bool used = std::find(c.letters.begin(), c.letters.end(), letter) != c.letters.end();
      EXPECT_EQ(win->UsageTable[LetterAt + letter], used) << c.name << " letter " << letter;
    }
  }
}

// ---- pictures ---------------------------------------------------------------------------

TEST_F(ItemCompilerTest, CurvesDrawnAtTheirPixels) {
  Make();
  const int parabola = Add(K::Explicit, {{1, "x^2"}});
  const int circle = Add(K::Polar, {{2, "2"}, {6, "0;2*pi"}});
  CompileItem(*win, parabola);
  CompileItem(*win, circle);
  const TColor pen = win->EffectiveColor(Item(parabola).pen.color);
  // If the pen had the background colour, the pixel checks below would prove nothing.
  ASSERT_NE(pen, kTestBackground);
  TBitmap bmp = testhooks::PaintToBitmap(win.get());
  // One unit is 50 pixels, the origin is at (250, 250) and y grows upwards. Pixel (300, 200) is
  // therefore the point (1, 1), and (350, 50) is (2, 4).
  EXPECT_EQ(bmp.GetPixel(300, 200), pen);
  EXPECT_EQ(bmp.GetPixel(350, 50), pen);
  // This pixel is the point (2, 0) and the next one (0, 2). Both lie on the circle, which is drawn
  // in the same pen colour.
  EXPECT_EQ(bmp.GetPixel(350, 250), pen);
  EXPECT_EQ(bmp.GetPixel(250, 150), pen);
  // The height is 2.25, so the row is 250 - 112.5 = 137.5, taken as 137. For x^3 the height is
  // 3.375 and the row 250 - 168.75 = 81.25, taken as 81.
  EXPECT_EQ(bmp.GetPixel(325, 137), pen);  // x = 1.5 on the parabola
  SetText(parabola, 1, "x^3");
  CompileItem(*win, parabola);
  win->Invalidate();
  bmp = testhooks::PaintToBitmap(win.get());
  EXPECT_EQ(bmp.GetPixel(325, 81), pen);
  // The pixel of the old parabola must be background again, which shows that the picture was drawn
  // anew and not painted over.
  EXPECT_EQ(bmp.GetPixel(325, 137), kTestBackground);
}

}  // namespace
