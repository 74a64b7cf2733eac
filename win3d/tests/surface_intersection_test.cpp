/*
 * Checks how curves and surfaces meet in a 3D plot: where a space curve pierces a surface, and the
 * curve that two surfaces share. The fixture adds items to the current window and works with their
 * inventory indices; At() evaluates an intersection's trees at a point, to be compared with values
 * worked out by hand. Sources must be compiled before BuildSurfaceIntersection joins them, because
 * the result is built from their trees. Later tests run the search through a paint or through the
 * intersection dialog and read the traced points back from the item's orbit list.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/marked_points.h"
#include "items/item_text.h"
#include "items/orbit_record.h"
#include "platform/input_test_hooks.h"
#include "traject/orbit_records.h"
#include "win3d/intersection_curve_dlg.h"
#include "win3d/level_win.h"
#include "win3d/intersection_dlgs.h"
#include "win3d/surface_intersection.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// On the line (t, t/2, 1) the sphere of radius 2 needs t*t + t*t/4 + 1 = 4, so t*t = 3 / 1.25 =
// 2.4.
constexpr long double kRoot = 1.549193338482966725405870926920L;  // sqrt(2.4)

// The builders return the inventory index of the item they add, because an intersection names its
// sources by index. They act on Win(), so after another Make() the next items go into the new
// window.
class IntersectionTest : public Plot3Test {
 protected:
  void SetUp() override {
    Plot3Test::SetUp();
    Make();
  }
  int Geometry(int i) {
    Win().ComputeItemGeometry(i);
    return i;
  }
  int Sphere() {
    const int i = AddItem(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-4"}, {4, "xx+yy+zz=4"}});
    Win().Item(i).boxMin = {-2.2L, -2.2L, -2.2L};
    Win().Item(i).boxMax = {2.2L, 2.2L, 2.2L};
    return i;
  }
  // a, b and c are the normal, and point lies on the plane: 0, 0, 1 with 0,0,1 gives z = 1. The
  // second range is set after AddItem, so the item is compiled again before its geometry is
  // computed.
  int Plane(const char* a, const char* b, const char* c, const char* point) {
    const int i = AddItem(ItemKind::Plane, {{0, a}, {1, b}, {2, c}, {3, point}, {5, "5"}}, -1, 1);
    PlotItem& it = Win().Item(i);
    it.rangeLo[1] = -1;
    it.rangeHi[1] = 1;
    CompileItem(Win(), i);
    return Geometry(i);
  }
  // The surface z = f(x, y) over the square lo..hi in both variables; AddItem takes only the first
  // range, the second is set here.
  int Explicit(const char* f, long double lo = -1, long double hi = 1) {
    const int i = AddItem(ItemKind::ExplicitSurface, {{2, f}}, lo, hi);
    Win().Item(i).rangeLo[1] = lo;
    Win().Item(i).rangeHi[1] = hi;
    return Geometry(i);
  }
  // t runs round the z axis over 0..2 pi and u down from the pole over 0..pi, so the height is
  // cos(u): 1 at u = 0, -1 at u = pi.
  int UnitSphereParametric() {
    const int i = AddItem(ItemKind::ParametricSurface,
                          {{0, "sin(u)cos(t)"}, {1, "sin(u)sin(t)"}, {2, "cos(u)"}}, 0, 2 * M_PI);
    Win().Item(i).rangeLo[1] = 0;
    Win().Item(i).rangeHi[1] = M_PI;
    CompileItem(Win(), i);
    return Geometry(i);
  }
  int Curve(const char* x, const char* y, const char* z, long double lo, long double hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%.17Lg;%.17Lg", lo, hi);
    return AddItem(ItemKind::SpaceCurve, {{0, x}, {1, y}, {2, z}, {4, range}}, lo, hi);
  }
  // The pair answered in "EQUA317" with the two list positions, then OK.
  void AnswerPair(int first, int second, int* pairs = nullptr) {
    // The answer runs later, when a command opens the dialog, so the arguments are captured by
    // value. A refused pair leaves the dialog open after OK, and Cancel then closes it so the
    // modal call can return.
    testhooks::AnswerDialog("EQUA317", [=](testhooks::DialogDriver& d) {
      d.Select(295, first);
      d.Select(296, second);
      d.Click(1);
      if (pairs) *pairs = d.IsOpen();
      if (d.IsOpen()) d.Click(2);
    });
  }
  // Tree k of item i at (x, y, z).
  long double At(int i, int k, long double x, long double y, long double z = 0) {
    // Slots 24, 25 and 26 hold x, y and z for the evaluator. Where the second source is parametric
    // the tests pass t as x and u as y, since tree 3 is then a function over the parameter plane.
    Interpreter& in = Win().Interp;
    in.VariableTable[24].re = x;
    in.VariableTable[25].re = y;
    in.VariableTable[26].re = z;
    ExprNode* t = Win().Item(i).tree[k];
    EXPECT_NE(t, nullptr) << "tree " << k;
    // NAN makes the near and equal comparisons in the callers fail instead of passing on a stale
    // value.
    if (!t || !EvaluateTree(in, t)) return NAN;
    return t->value.re;
  }
  // The sources and the code must be in the item before BuildSurfaceIntersection reads them. op
  // has to suit the order of a and b as the pair dialog would give it, for example 146 for sphere
  // then plane.
  int MakeIntersection(int a, int b, int16_t op) {
    TPlot3Win& w = Win();
    EXPECT_TRUE(w.AddItem(ItemKind::Intersection, 0, 1));
    const int i = w.Inv->LastUsedIndex;
    w.Item(i).sourceA = static_cast<int16_t>(a);
    w.Item(i).sourceB = static_cast<int16_t>(b);
    w.Item(i).derivedOp = op;
    BuildSurfaceIntersection(w, i);
    return i;
  }
  TIntCSDlg& CurveSurface() { return *static_cast<TIntCSDlg*>(Win().CurveSurfaceDialog); }
  static long double T(const TIntCSDlg& d) { return d.point[3]; }
  // A mark belongs to a root by its fourth value, the parameter; the tolerance only absorbs
  // rounding, as the two roots lie about 3.1 apart.
  int Marks(int i, long double t) {
    int n = 0;
    for (const MarkedPoint* m = Win().Item(i).marks; m; m = m->next)
      if (m->markType == 60 && std::fabs(m->markValue[3] - t) < 1e-12L) ++n;
    return n;
  }
};

TEST_F(IntersectionTest, ALineThroughTheSphereOpensOnItsSecondRoot) {
  TPlot3Win& w = Win();
  const int s = Sphere();
  const int c = Curve("t", "t/2", "1", -3, 3);
  testhooks::ProcessMessages();
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 710).enabled);
  ASSERT_TRUE(testhooks::SendCommand(&w, 710));
  ASSERT_NE(w.CurveSurfaceDialog, nullptr);
  TIntCSDlg& d = CurveSurface();
  EXPECT_NEAR(T(d), kRoot, 1e-15L);
  EXPECT_NEAR(d.point[0], kRoot, 1e-15L);
  EXPECT_NEAR(d.point[1], kRoot / 2, 1e-15L);
  EXPECT_EQ(d.point[2], 1);
  testhooks::DialogDriver drv(&d);
  const std::string text = drv.Text(231);
  for (const char* line : {"t = ", "\r\nx = ", "\r\ny = ", "\r\nz = "})
    EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(text.find("t = 1.54919"), 0u) << text;
  // On from the start of the range: the first root, then the second again.
  drv.Click(743);
  EXPECT_NEAR(T(d), -kRoot, 1e-15L);
  drv.Click(743);
  EXPECT_NEAR(T(d), kRoot, 1e-15L);
  for (long double t : {kRoot, -kRoot}) {
    // The second root has been found twice by now, and still it has a single mark on the surface
    // and on the curve.
    EXPECT_EQ(Marks(s, t), 1);
    EXPECT_EQ(Marks(c, t), 1);
  }
  const MarkedPoint* m = w.Item(c).marks;
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->markLabel, "int(x,y,z,t)");
  EXPECT_EQ(m->markCount, 4);
  // "fechar" hides; 710 shows it again on the next root.
  drv.Click(2);
  EXPECT_TRUE(d.DialogHidden);
  ASSERT_TRUE(testhooks::SendCommand(&w, 710));
  EXPECT_FALSE(d.DialogHidden);
  EXPECT_EQ(w.CurveSurfaceDialog, &d);
  // The dialog had stopped at the last root, so the next search wraps round to the first.
  EXPECT_NEAR(T(d), -kRoot, 1e-15L);
  EXPECT_FALSE(drv.IsVisible(271));
  EXPECT_EQ(drv.Text(6), "como");
}

TEST_F(IntersectionTest, StoringAndMarkingThePoint) {
  TPlot3Win& w = Win();
  Sphere();
  Curve("t", "t/2", "1", -3, 3);
  ASSERT_TRUE(testhooks::SendCommand(&w, 710));
  TIntCSDlg& d = CurveSurface();
  testhooks::DialogDriver drv(&d);
  drv.Select(297, 3);
  EXPECT_EQ(d.coordinate, 20);
  drv.Select(298, 0);
  testhooks::ProcessMessages();
  ASSERT_TRUE(drv.IsEnabled(57));
  drv.Click(57);
  EXPECT_NEAR(w.Interp.VariableTable[1].re, kRoot, 1e-15L);
  const int before = w.Inv->LastUsedIndex;
  ASSERT_TRUE(drv.IsEnabled(712));
  drv.Click(712);
  ASSERT_EQ(w.Inv->LastUsedIndex, before + 1);
  const int p = w.Inv->LastUsedIndex;
  EXPECT_EQ(w.Item(p).kind, ItemKind::SpacePoint);
  EXPECT_NEAR(At(p, 0, 0, 0), kRoot, 1e-14L);
  EXPECT_NEAR(At(p, 1, 0, 0), kRoot / 2, 1e-14L);
  // A full inventory greys it.
  w.Inv->LastAllowedIndex = w.Inv->LastUsedIndex;
  w.InventoryChanged(0);
  EXPECT_FALSE(drv.IsEnabled(712));
  EXPECT_TRUE(drv.IsEnabled(57));
}

TEST_F(IntersectionTest, RootsOutsideTheBoxAndAtAnEnd) {
  struct Row {
    const char* f;
    long double lo, hi;
    const char* x;
    const char* z;
    bool found;
    long double t;
  };
  // In the first row the curve crosses z = 0 at t = 2.5, where x = 2.5 lies outside -1..1. In the
  // second x + 3 = 0 gives t = -3, the very start of the curve's range, which still counts as a
  // root.
  const Row rows[] = {{"0", -1, 1, "t", "t-2.5", false, 0}, {"x+3", -4, 4, "t", "0", true, -3}};
  for (const Row& r : rows) {
    TPlot3Win& w = Make();
    const int s = Explicit(r.f, r.lo, r.hi);
    const int c = Curve(r.x, "0", r.z, -3, 3);
    ASSERT_TRUE(testhooks::SendCommand(&w, 710));
    TIntCSDlg& d = CurveSurface();
    testhooks::DialogDriver drv(&d);
    testhooks::ProcessMessages();
    EXPECT_EQ(d.found, r.found) << r.f;
    EXPECT_EQ(drv.IsEnabled(57), r.found) << r.f;
    EXPECT_EQ(drv.IsEnabled(712), r.found) << r.f;
    if (!r.found) {
      EXPECT_EQ(drv.Text(231), "?");
      EXPECT_EQ(w.Item(s).marks, nullptr);
      EXPECT_EQ(w.Item(c).marks, nullptr);
    } else {
      EXPECT_EQ(T(d), r.t);
    }
  }
}

TEST_F(IntersectionTest, ACurveWithoutTreesGivesAQuestionMark) {
  TPlot3Win& w = Win();
  Sphere();
  const int c = Curve("t", "t/2", "1", -3, 3);
  // As a derived curve whose rebuild failed.
  w.Item(c).derivedOp = 81;
  // Clearing the slots after freeing matters, because the command below would otherwise find
  // pointers to freed trees.
  for (int k = 0; k < 7; ++k) {
    FreeTree(w.Item(c).tree[k]);
    w.Item(c).tree[k] = nullptr;
  }
  ASSERT_TRUE(testhooks::SendCommand(&w, 710));
  EXPECT_FALSE(CurveSurface().found);
  EXPECT_EQ(testhooks::DialogDriver(&CurveSurface()).Text(231), "?");
}

// The code and the source order depend on the kinds of the surfaces, not on the order of
// selection: plane then sphere and sphere then plane both give 146 with the sphere first. For two
// explicit surfaces the selected order is kept, so choosing 1 then 0 makes item 1 the first
// source.
TEST_F(IntersectionTest, ThePairDialogOrdersAndCodesThePair) {
  struct Row {
    const char* what;
    uint16_t kinds[2];
    int first, second;  // list positions
    int16_t code;       // 0: refused
    int error;
    int sourceA;  // position of the first source
  };
  const Row rows[] = {
      {"parametric, explicit", {303, 301}, 0, 1, 152, 0, 1},
      {"parametric, implicit", {303, 305}, 0, 1, 153, 0, 1},
      {"plane, sphere", {315, 305}, 0, 1, 146, 0, 1},
      {"sphere, plane", {305, 315}, 0, 1, 146, 0, 0},
      {"explicit, plane", {301, 315}, 0, 1, 145, 0, 1},
      {"two explicit", {301, 301}, 1, 0, 143, 0, 1},
      {"one surface twice", {301, 315}, 1, 1, 0, 23, 0},
      {"two parametric", {303, 303}, 0, 1, 0, 1, 0},
      {"two implicit", {305, 305}, 0, 1, 0, 1, 0},
  };
  for (const Row& r : rows) {
    TPlot3Win& w = Make();
    for (uint16_t k : r.kinds) ASSERT_TRUE(w.AddItem(k, 0, 1));
    ASSERT_TRUE(w.AddItem(ItemKind::SpaceCurve, 0, 1));  // not listed
    int16_t pair[3] = {-1, -1, 0};
    TSurfSelDlg dlg(w, "EQUA317", pair);
    bool open = false;
    std::vector<std::string> listed;
    int initial[2] = {-2, -2};
    boxes.clear();
    testhooks::AnswerDialog("EQUA317", [&](testhooks::DialogDriver& d) {
      listed = d.Items(295);
      initial[0] = d.Selection(295);
      initial[1] = d.Selection(296);
      d.Select(295, r.first);
      d.Select(296, r.second);
      d.Click(1);
      open = d.IsOpen();
      if (open) d.Click(2);
    });
    const int result = dlg.Execute();
    EXPECT_EQ(listed.size(), 2u) << r.what;
    EXPECT_EQ(initial[0], 0) << r.what;
    EXPECT_EQ(initial[1], 1) << r.what;
    if (r.code == 0) {
      EXPECT_TRUE(open) << r.what;
      EXPECT_EQ(result, IDCANCEL) << r.what;
      ASSERT_EQ(boxes.size(), 1u) << r.what;
      // The error is an offset into the messages: 23, one surface twice, is string 423.
      EXPECT_EQ(boxes[0], StringResource(400 + r.error)) << r.what;
    } else {
      EXPECT_EQ(result, IDOK) << r.what;
      EXPECT_EQ(pair[2], r.code) << r.what;
      EXPECT_EQ(pair[0], r.sourceA) << r.what;
      EXPECT_EQ(pair[1], 1 - r.sourceA) << r.what;
    }
  }
}

TEST_F(IntersectionTest, SphereAndAHorizontalPlane) {
  TPlot3Win& w = Win();
  const int s = Sphere();
  const int p = Plane("0", "0", "1", "0,0,1");
  const int i = MakeIntersection(s, p, 146);
  const PlotItem& it = w.Item(i);
  // 0 means z was eliminated: the plane gives z = 1 in tree 2, and tree 3 is the sphere with that
  // z put in, x*x + y*y - 3. At (1, 1) that is 1 + 1 - 3 = -1.
  EXPECT_EQ(it.opt34, 0);
  EXPECT_NEAR(At(i, 2, 0.3L, 0.4L), 1, 1e-15L);
  EXPECT_NEAR(At(i, 3, 1, 1), -1, 1e-15L);
  EXPECT_NEAR(At(i, 3, std::sqrt(3.0L), 0), 0, 1e-15L);
  // The normal kept for documents points along z.
  EXPECT_EQ(it.aux[kStoredNormalB], 0);
  EXPECT_EQ(it.aux[kStoredNormalB + 1], 0);
  EXPECT_NE(it.aux[kStoredNormalB + 2], 0);
  // The tangent N_A x N_B at (sqrt 3, 0, 1) is horizontal, along y.
  EXPECT_NEAR(At(i, 6, std::sqrt(3.0L), 0, 1), 0, 1e-15L);
  EXPECT_NEAR(At(i, 4, std::sqrt(3.0L), 0, 1), 0, 1e-15L);
  // N_A = (2 sqrt 3, 0, 2) crossed with (0, 0, 1) gives (0, -2 sqrt 3, 0), so only tree 5 is
  // nonzero here; its sign and size follow the normals.
  EXPECT_NE(At(i, 5, std::sqrt(3.0L), 0, 1), 0);
}

TEST_F(IntersectionTest, TheEliminatedCoordinateFollowsThePlane) {
  TPlot3Win& w = Win();
  const int s = Sphere();
  const int p = Plane("1", "0", "0", "0.5,0,0");
  const int i = MakeIntersection(s, p, 146);
  // -2 stands for x as the eliminated coordinate, so tree 2 gives x and tree 3 takes y and z.
  EXPECT_EQ(w.Item(i).opt34, -2);
  EXPECT_NEAR(At(i, 2, 0, 0.3L, 0.2L), 0.5L, 1e-15L);
  // G of y and z: 0.25 + y^2 + z^2 - 4.
  EXPECT_NEAR(At(i, 3, 7, std::sqrt(3.75L), 0), 0, 1e-15L);
  // The 7 passed as x must have no effect: 0.25 + 1 + 1 - 4 = -1.75.
  EXPECT_NEAR(At(i, 3, 7, 1, 1), 0.25L + 2 - 4, 1e-15L);
}

TEST_F(IntersectionTest, TwoPlanes) {
  TPlot3Win& w = Win();
  const int a = Plane("1", "0", "0", "0.5,0,0");
  const int b = Plane("0", "0", "1", "0,0,1");
  const int i = MakeIntersection(a, b, 147);
  EXPECT_EQ(w.Item(i).opt34, 0);
  EXPECT_NEAR(At(i, 2, 0, 0), 1, 1e-15L);
  // The line x = 0.5, z = 1 runs along y, so tree 3 must vanish whatever y is; the check at x =
  // 0.6 below rules out a tree that is zero everywhere.
  for (long double y : {-3.0L, 0.0L, 0.25L, 8.0L}) EXPECT_NEAR(At(i, 3, 0.5L, y), 0, 1e-15L) << y;
  EXPECT_GT(std::fabs(At(i, 3, 0.6L, 0)), 1e-3L);
}

TEST_F(IntersectionTest, AParaboloidInTheSpheresParameterPlane) {
  TPlot3Win& w = Win();
  const int a = Explicit("xx+yy");
  const int b = UnitSphereParametric();
  const int i = MakeIntersection(a, b, 152);
  const PlotItem& it = w.Item(i);
  // Tree 3 is x*x + y*y - z on the sphere: sin(0.7) squared less cos(0.7) is 0.4150 - 0.7648 =
  // -0.3498. Its derivative in t is 0, and in u it is sin(1.4) + sin(0.7) = 1.6297.
  EXPECT_NEAR(At(i, 3, 0.3L, 0.7L), -0.349825758734608967936L, 1e-15L);
  EXPECT_NEAR(At(i, 4, 0.3L, 0.7L), 0, 1e-15L);
  EXPECT_NEAR(At(i, 5, 0.3L, 0.7L), 1.62966741722615118527L, 1e-15L);
  EXPECT_EQ(At(i, 6, 0.3L, 0.7L), 0);
  // The zero lies where sin(u) squared equals cos(u), that is cos(u) = (sqrt 5 - 1) / 2 = 0.618,
  // at the same u for all t.
  EXPECT_NEAR(At(i, 3, 1.0L, 0.904556894302381364127L), 0, 1e-15L);
  // The item takes over the parametric source's ranges, replacing the 0 and 1 it was added with.
  EXPECT_EQ(it.rangeLo[0], 0);
  EXPECT_EQ(it.rangeHi[0], static_cast<long double>(2 * M_PI));
  EXPECT_EQ(it.rangeLo[1], 0);
  EXPECT_EQ(it.rangeHi[1], static_cast<long double>(M_PI));
  // Its trees 1..3 are the sphere's.
  w.Interp.VariableTable[20].re = 0.3L;
  // Slots 20 and 21 are t and u; the sphere's own trees read these, not the x and y slots that
  // At() fills.
  w.Interp.VariableTable[21].re = 0.7L;
  ASSERT_TRUE(EvaluateTree(w.Interp, it.tree[2]));
  EXPECT_NEAR(it.tree[2]->value.re, std::cos(0.7L), 1e-18L);
}

TEST_F(IntersectionTest, APlaneAndTheParametricSphere) {
  const int a = Plane("0", "0", "1", "0,0,0.5");
  const int b = UnitSphereParametric();
  const int i = MakeIntersection(a, b, 154);
  // z = cos(u) = 0.5 on the curve.
  EXPECT_NEAR(At(i, 3, 2.0L, std::acos(0.5L)), 0, 1e-15L);
  EXPECT_NEAR(At(i, 3, 2.0L, 0), -0.5L, 1e-15L);
}

TEST_F(IntersectionTest, Command787FindsOrMakesThePairsItem) {
  TPlot3Win& w = Win();
  const int s = Sphere();
  const int p = Plane("0", "0", "1", "0,0,1");
  testhooks::ProcessMessages();
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 787).enabled);
  EXPECT_TRUE(w.CommandEnabled(787));
  AnswerPair(1, 0);
  ASSERT_TRUE(testhooks::SendCommand(&w, 787));
  ASSERT_EQ(w.Inv->LastUsedIndex, 2);
  const PlotItem& it = w.Item(2);
  EXPECT_EQ(it.kind, ItemKind::Intersection);
  EXPECT_EQ(it.derivedOp, 146);
  EXPECT_EQ(it.sourceA, s);
  EXPECT_EQ(it.sourceB, p);
  EXPECT_NE(it.tree[3], nullptr);
  EXPECT_TRUE(w.Modified);
  // Again, the other way round: no new item.
  AnswerPair(0, 1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 787));
  EXPECT_EQ(w.Inv->LastUsedIndex, 2);
  // A full inventory refuses only a new item.
  TPlot3Win& full = Make();
  Sphere();
  Plane("0", "0", "1", "0,0,1");
  Explicit("x");
  // Three items fill the limit, so the sphere and plane, not yet paired in this window, cannot get
  // their item; the command itself still counts as handled.
  full.Inv->LastAllowedIndex = full.Inv->LastUsedIndex;
  boxes.clear();
  AnswerPair(0, 1);
  ASSERT_TRUE(testhooks::SendCommand(&full, 787));
  EXPECT_EQ(full.Inv->LastUsedIndex, 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], StringResource(404));
}

// Compiling a changed plane does not touch the curve built from it; RebuildDerivedItem does. With
// z = 1.5 the circle's squared radius becomes 4 - 2.25 = 1.75.
TEST_F(IntersectionTest, AChangedSourceRebuildsTheCurve) {
  TPlot3Win& w = Win();
  const int s = Sphere();
  const int p = Plane("0", "0", "1", "0,0,1");
  const int i = MakeIntersection(s, p, 146);
  CopyBounded(w.Item(p).text[3], kItemTextSize, "0,0,1.5");
  CompileItem(w, p);
  w.RebuildDerivedItem(p);
  EXPECT_NEAR(At(i, 2, 0, 0), 1.5L, 1e-15L);
  EXPECT_NEAR(At(i, 3, std::sqrt(1.75L), 0), 0, 1e-15L);
  // A rebuild asked for an item after it leaves it alone.
  CopyBounded(w.Item(p).text[3], kItemTextSize, "0,0,0");
  CompileItem(w, p);
  w.RebuildDerivedItem(i + 1);
  EXPECT_NEAR(At(i, 2, 0, 0), 1.5L, 1e-15L);
  // -1 rebuilds without regard to a particular source, so the pending move to z = 0 arrives now.
  w.RebuildDerivedItem(-1);
  EXPECT_NEAR(At(i, 2, 0, 0), 0, 1e-15L);
}

TEST_F(IntersectionTest, ASourceWithoutTreesLeavesTheItemWithout) {
  TPlot3Win& w = Win();
  const int s = Sphere();
  const int p = Plane("0", "0", "1", "0,0,1");
  // Without the sphere's trees 3 to 6 there is nothing to put the plane into, so the build leaves
  // the item's own 3 to 6 null, and drawing has to cope with that.
  for (int k = 3; k < 7; ++k) {
    FreeTree(w.Item(s).tree[k]);
    w.Item(s).tree[k] = nullptr;
  }
  const int i = MakeIntersection(s, p, 146);
  for (int k = 3; k < 7; ++k) EXPECT_EQ(w.Item(i).tree[k], nullptr) << k;
  // Drawing it traces nothing and draws no branch.
  w.Item(i).flag56 = 1;
  w.InvalidateLayers(kItemLayer);
  TClientDC dc(w);
  EXPECT_EQ(w.DrawItem(dc, static_cast<int16_t>(i)), 0);
}

TEST_F(IntersectionTest, ADocumentKeepsTheIntersection) {
  TPlot3Win& w = Win();
  const int s = Sphere();
  const int p = Plane("0", "0", "1", "0,0,1");
  const int i = MakeIntersection(s, p, 146);
  // Copied out because Make() below moves the fixture on to another window. The loaded values are
  // compared exactly, so the file has to keep them without rounding.
  const long double n[3] = {w.Item(i).aux[12], w.Item(i).aux[13], w.Item(i).aux[14]};
  CopyBounded(w.FileData->FileName, Path("corte.kv3").c_str());
  w.Named = 1;
  ASSERT_TRUE(w.SaveDocument());

  TPlot3Win& back = Make();
  CopyBounded(back.FileData->FileName, Path("corte.kv3").c_str());
  ASSERT_EQ(back.LoadDocument(), 0);
  ASSERT_EQ(back.Inv->LastUsedIndex, 2);
  const PlotItem& it = back.Item(2);
  EXPECT_EQ(it.kind, ItemKind::Intersection);
  EXPECT_EQ(it.derivedOp, 146);
  EXPECT_EQ(it.sourceA, s);
  EXPECT_EQ(it.sourceB, p);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(it.aux[12 + k], n[k]);
  EXPECT_NEAR(At(2, 2, 0, 0), 1, 1e-15L);
  EXPECT_NEAR(At(2, 3, 1, 1), -1, 1e-15L);

  // An intersection naming a space curve is refused, the window as before.
  TPlot3Win& bad = Make();
  Sphere();
  Curve("t", "t", "t", 0, 1);
  // The code 146 expects a plane as source B, but item 1 is a curve, and loading turns that down.
  MakeIntersection(0, 1, 146);
  CopyBounded(bad.FileData->FileName, Path("ruim.kv3").c_str());
  bad.Named = 1;
  ASSERT_TRUE(bad.SaveDocument());
  TPlot3Win& reader = Make();
  // An item already there shows that a refused load leaves both the inventory and the compiled
  // trees alone.
  Sphere();
  CopyBounded(reader.FileData->FileName, Path("ruim.kv3").c_str());
  EXPECT_EQ(reader.LoadDocument(), 6);
  ASSERT_EQ(reader.Inv->LastUsedIndex, 0);
  EXPECT_EQ(reader.Item(0).kind, ItemKind::ImplicitSurface);
  EXPECT_NE(reader.Item(0).tree[3], nullptr);
}

TEST_F(IntersectionTest, TheFieldIntegralsOpenTheirDialogs) {
  TPlot3Win& w = Win();
  w.AddItem(ItemKind::SpaceFlow, 0, 1);
  Curve("t", "t", "t", 0, 1);
  UnitSphereParametric();
  testhooks::ProcessMessages();
  EXPECT_TRUE(w.CommandEnabled(833));
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 833).enabled);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 832).enabled);
  struct Row {
    int command;
    ToolDialog slot;
    uint16_t secondKind;
  };
  for (const Row& r : {Row{832, ToolDialog::LineIntegral, ItemKind::SpaceCurve},
                       Row{833, ToolDialog::SurfaceIntegral, ItemKind::ParametricSurface}}) {
    ASSERT_TRUE(testhooks::SendCommand(&w, r.command));
    TDlg* d = w.Tool(r.slot);
    ASSERT_NE(d, nullptr) << r.command;
    EXPECT_FALSE(d->DialogHidden);
    testhooks::DialogDriver drv(d);
    EXPECT_EQ(drv.TemplateName(), "RIEM4");
    EXPECT_EQ(drv.Items(295).size(), 1u);
    EXPECT_EQ(drv.Items(296).size(), 1u);
    auto* picker = static_cast<T2ComboDlg*>(d);
    EXPECT_EQ(w.Item(picker->SelectedItem).kind, ItemKind::SpaceFlow);
    EXPECT_EQ(w.Item(picker->SecondItem).kind, r.secondKind);
    d->HideDialog();
    ASSERT_TRUE(testhooks::SendCommand(&w, r.command));
    EXPECT_EQ(w.Tool(r.slot), d);
    EXPECT_FALSE(d->DialogHidden);
  }
}

}  // namespace

namespace {

class IntersectionTraceTest : public IntersectionTest {
 protected:
  // The item's search run by one paint of the item layer.
  void Search(int i) {
    TPlot3Win& w = Win();
    w.Camera.boxMin = {-2.5L, -2.5L, -2.5L};
    w.Camera.boxMax = {2.5L, 2.5L, 2.5L};
    w.Camera.boxCentre = {0, 0, 0};
    w.ComputeBoxScale();
    w.Camera.observer = {30, 40, 20};
    w.Camera.boxObserver = w.Camera.observer;
    w.NormalizeBoxPoint(w.Camera.boxObserver);
    w.ComputeViewDirection();
    w.FitViewToBox();
    // flag56 asks for the search; invalidating the layer is needed too, or the paint could reuse
    // it as it stands.
    w.Item(i).flag56 = 1;
    w.InvalidateLayers(kItemLayer);
    TClientDC dc(w);
    w.PaintLayers(dc);
  }
};

TEST_F(IntersectionTraceTest, TheSpherePlaneCircleIsTracedInSpace) {
  TPlot3Win& w = Win();
  // The order in which the two arguments are evaluated is unspecified, so either surface may be
  // item 0; passing the returned indices keeps the sources right in both cases.
  const int i = MakeIntersection(Sphere(), Plane("0", "0", "1", "0,0,1"), 146);
  Search(i);
  const OrbitRecord* r = w.Item(i).orbits;
  ASSERT_NE(r, nullptr);
  for (; r; r = r->next) {
    EXPECT_NEAR(r->startX * r->startX + r->startY * r->startY, 3, 1e-3L);
    EXPECT_NEAR(r->startZ, 1, 1e-3L);
  }
}

TEST_F(IntersectionTraceTest, TheParaboloidMeetsTheSphereAtOneLatitude) {
  TPlot3Win& w = Win();
  const int i = MakeIntersection(Explicit("xx+yy"), UnitSphereParametric(), 152);
  Search(i);
  const OrbitRecord* r = w.Item(i).orbits;
  ASSERT_NE(r, nullptr);
  // With a parametric source the records lie in the parameter plane: startY is u, the single
  // latitude where cos(u) = 0.618.
  for (; r; r = r->next) EXPECT_NEAR(r->startY, 0.904556894302381364127L, 1e-3L);
}

}  // namespace

namespace {

class IntersectionCurveTest : public IntersectionTest {
 protected:
  // The dialog and the curve window may not exist yet, so both accessors can return null, also
  // when the object is of another class.
  TIntSSDlg* Dialog() { return dynamic_cast<TIntSSDlg*>(Win().SurfaceIntersectionDialog); }
  TLevelWin* Window() { return dynamic_cast<TLevelWin*>(Win().IntersectionWindow); }
  // Sphere and plane paired by 787 (sphere first in both lists' orders).
  int Pair(const char* a, const char* b, const char* c, const char* point) {
    StandardCamera(Win());
    Sphere();
    Plane(a, b, c, point);
    AnswerPair(0, 1);
    EXPECT_TRUE(testhooks::SendCommand(&Win(), 787));
    return Win().Inv->LastUsedIndex;
  }
  // "buscar", S after 200 polls.
  void Search() {
    int polls = 0;
    // The search keeps polling until the key S arrives, so Click(353) does not return before that.
    // The hook posts the key once, at poll 200, and refers to the local counter, so it must be
    // removed before the method ends.
    testhooks::SetPollHook([&] {
      if (++polls == 200 && Window()) {
        testhooks::PostKey(Window(), 'S');
        testhooks::PumpAtNextPoll();
      }
    });
    testhooks::DialogDriver(Dialog()).Click(353);
    testhooks::SetPollHook({});
  }
};

TEST_F(IntersectionCurveTest, SearchingFindsTheCircleInTheIntersectionWindow) {
  TPlot3Win& w = Win();
  const int i = Pair("0", "0", "1", "0,0,1");
  ASSERT_NE(Dialog(), nullptr);
  testhooks::DialogDriver d(Dialog());
  EXPECT_EQ(d.TemplateName(), "INTERC");
  EXPECT_FALSE(Dialog()->DialogHidden);
  EXPECT_EQ(Dialog()->item, i);
  EXPECT_EQ(d.Text(281), ItemText(w, 0));
  EXPECT_EQ(d.Text(282), ItemText(w, 1));
  {
    // Painting first marks the item layer as current, so that finding it stale afterwards can only
    // be the search's doing.
    TClientDC dc(w);
    w.PaintLayers(dc);
  }
  ASSERT_TRUE(w.LayerUpToDate[kItemLayer]);
  Search();
  // The 3D view draws the new branches at its next paint.
  EXPECT_FALSE(w.LayerUpToDate[kItemLayer]);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->ShowingIntersections);
  EXPECT_STREQ(Window()->AxisNames[0], "x");
  EXPECT_STREQ(Window()->AxisNames[1], "y");
  ASSERT_NE(w.Item(i).orbits, nullptr);
  for (const OrbitRecord* r = w.Item(i).orbits; r; r = r->next) {
    EXPECT_NEAR(r->startX * r->startX + r->startY * r->startY, 3, 1e-3L);
    EXPECT_NEAR(r->startZ, 1, 1e-3L);
  }
  EXPECT_GE(Dialog()->lastEntry, 0);
  EXPECT_FALSE(Dialog()->changed);
  // Shown again, the stored circle's pixels lie on radius sqrt 3.
  testhooks::DialogDriver(Dialog()).Click(779);
  TLevelWin& lw = *Window();
  lw.InvalidateLayers(kItemLayer);
  {
    TClientDC dc(lw);
    lw.PaintLayers(dc);
  }
  // The axes may be scaled differently: distances are measured in x and
  // y pixels of the circle's own radius.
  TPoint centre, right, up;
  ASSERT_TRUE(lw.WorldToScreen(LdVec2{0, 0}, &centre));
  ASSERT_TRUE(lw.WorldToScreen(LdVec2{std::sqrt(3.0L), 0}, &right));
  ASSERT_TRUE(lw.WorldToScreen(LdVec2{0, std::sqrt(3.0L)}, &up));
  const double rx = std::abs(right.x - centre.x), ry = std::abs(up.y - centre.y);
  ASSERT_GT(std::min(rx, ry), 20);
  const TColor c = lw.OutputColor(w.Item(i).pen.color, true);
  TBitmap* b = lw.Layer(kItemLayer);
  ASSERT_NE(b, nullptr);
  int n = 0, off = 0;
  for (int y = 0; y < lw.ClientHeight; ++y)
    for (int x = 0; x < lw.ClientWidth; ++x) {
      if (b->GetPixel(x, y) != c) continue;
      ++n;
      const double r = std::hypot((x - centre.x) / rx, (y - centre.y) / ry);
      // The scaled distance from the circle is turned back into pixels with the smaller radius:
      // radii 100 and 80 with r = 1.02 give 0.02 * 80 = 1.6, just over the limit of 1.5.
      off += std::fabs(r - 1) * std::min(rx, ry) > 1.5;
    }
  EXPECT_GT(n, 20);
  EXPECT_EQ(off, 0) << n;
}

TEST_F(IntersectionCurveTest, AnXPlaneShowsTheYZPlane) {
  TPlot3Win& w = Win();
  const int i = Pair("1", "0", "0", "0.5,0,0");
  EXPECT_EQ(w.Item(i).opt34, -2);
  Search();
  ASSERT_NE(Window(), nullptr);
  // x is the eliminated coordinate, so the window shows the other two; the records still hold
  // points in space.
  EXPECT_STREQ(Window()->AxisNames[0], "y");
  EXPECT_STREQ(Window()->AxisNames[1], "z");
  ASSERT_NE(w.Item(i).orbits, nullptr);
  for (const OrbitRecord* r = w.Item(i).orbits; r; r = r->next) {
    EXPECT_NEAR(r->startX, 0.5L, 1e-3L);
    EXPECT_NEAR(r->startY * r->startY + r->startZ * r->startZ, 3.75L, 1e-3L);
  }
}

TEST_F(IntersectionCurveTest, DeletingShowingDiscardingAndTheColour) {
  TPlot3Win& w = Win();
  const int i = Pair("0", "0", "1", "0,0,1");
  // The search sets the item's pen from entry 8 of this table, so the value put here must come
  // back as the pen colour.
  w.ColourIndexTable[8] = 3;
  Search();
  EXPECT_EQ(w.Item(i).pen.color, 3);
  const int found = CountOrbitRecords(w.Item(i).orbits);
  ASSERT_GT(found, 0);
  // Keep what the search found, then delete it all.
  testhooks::DialogDriver d(Dialog());
  d.Click(1);
  EXPECT_TRUE(Dialog()->DialogHidden);
  w.OpenSurfaceIntersection(static_cast<int16_t>(i));
  // The question is asked inside CmDeleteAll, so its answer must be prepared first.
  testhooks::AnswerDialog("YNMBOX", [](testhooks::DialogDriver& dd) { dd.Click(88); });
  Dialog()->CmDeleteAll();
  EXPECT_EQ(w.Item(i).orbits, nullptr);
  d.Click(779);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(w.Item(i).orbits, nullptr);
  // Cancel undoes the deletion: the records kept by the earlier OK come back, and the window is
  // hidden.
  d.Click(2);
  EXPECT_EQ(CountOrbitRecords(w.Item(i).orbits), found);
  EXPECT_FALSE(Window()->IsWindowVisible());
}

TEST_F(IntersectionCurveTest, ANewDocumentHidesTheDialogAndTheWindow) {
  TPlot3Win& w = Win();
  Pair("0", "0", "1", "0,0,1");
  Search();
  ASSERT_NE(Window(), nullptr);
  w.ClearDocument();
  EXPECT_TRUE(Dialog() == nullptr || Dialog()->DialogHidden || !Dialog()->IsWindowVisible());
  EXPECT_FALSE(Window()->IsWindowVisible());
  // A new pair opens the dialog again on its item.
  const int i = Pair("0", "0", "1", "0,0,1");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->item, i);
  EXPECT_FALSE(Dialog()->DialogHidden);
}

}  // namespace
