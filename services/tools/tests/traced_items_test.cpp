// Items derived from an item at a parameter value: what each add makes,
// what a rebuild makes from a changed source, and what a failed one leaves.
#include <cmath>
#include <cstring>

#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/orbit_record.h"
#include "services/tools/tests/traced_test_win.h"
#include "shell/helpers.h"
#include "traject/orbit_records.h"

namespace K = ItemKind;

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// A trajectory record of a flow item from (x0, y0) at t0.
OrbitRecord FlowStart(long double x0, long double y0, long double t0 = 0) {
  OrbitRecord rec;
  InitOrbitRecord(&rec, K::Flow, 0, 1, 2, 0, 0, 1);
  rec.startX = x0;
  rec.startY = y0;
  rec.startT = t0;
  // The span of ten matches the trajectory that the fixture's Flow() stores, so the times the
  // tests ask for (pi/8, 1 and 3) fall inside it.
  rec.endT = t0 + 10;
  return rec;
}

}  // namespace

// ---- Taylor polynomials --------------------------------------------------------------------

TEST_F(TracedFixture, TaylorPolynomialsOfGraphsAndIntegrals) {
  // s0 and s1 are the item's first two texts; for an integral they are the lower limit and the
  // integrand. The expected values are worked by hand: x^3 about 2 has value 8 and slope 12, so
  // degree 1 gives 8 + 12 * (3 - 2) = 20 at x = 3. The two degree 0 rows about 1 expect the same
  // number at -3 and at 7, because a constant must not depend on x.
  struct Row {
    const char* name;
    uint16_t kind;
    const char* s0;
    const char* s1;
    int degree;
    const char* centre;
    long double x, expected;
  } rows[] = {
      {"e^x about 0, degree 3", K::Explicit, "", "exp(x)", 3, "0", 0.5L, 1 + 0.5L + 0.125L + 0.125L / 6},
      {"degree 0 about 1", K::Explicit, "", "exp(x)", 0, "1", -3, std::exp(1.0L)},
      {"degree 0 about 1, elsewhere", K::Explicit, "", "exp(x)", 0, "1", 7, std::exp(1.0L)},
      {"a centre formula", K::Explicit, "", "x^3", 1, "2*1", 3, 8 + 12 * (3 - 2)},
      // The integral of cos from 0 is sin: x - x^3/6 about 0.
      {"integral of cos", K::IndefiniteIntegral, "0", "cos(x)", 3, "0", 1, 5.0L / 6},
      // About 1: c0 is the integral's value there, sin(1).
      {"integral of cos about 1", K::IndefiniteIntegral, "0", "cos(x)", 0, "1", 4, std::sin(1.0L)},
  };
  // Every row opens its own window, because the lists of added items and notices are compared
  // whole and must hold nothing from an earlier row.
  for (const Row& r : rows) {
    Open();
    const int f = Add(r.kind, -5, 5, r.s0, r.s1);
    if (r.kind == K::IndefiniteIntegral) {
      // As the integral builder leaves it: the lower limit and the integrand.
      PlotItem& it = win->Item(f);
      for (int k = 0; k < 2; ++k) {
        // The slot is overwritten on the next line, so the tree it held has to be released first.
        FreeTree(it.tree[k]);
        it.tree[k] = CompileItemText(win->Interp, it.text[k]);
      }
    }
    ASSERT_TRUE(AddTaylorPolynomial(*win, static_cast<int16_t>(f), r.degree, r.centre)) << r.name;
    // Taken after the add, when Last() has moved on to the new item.
    const PlotItem& p = win->Item(Last());
    EXPECT_EQ(Last(), f + 1) << r.name;
    EXPECT_EQ(p.kind, K::Explicit) << r.name;
    // The op stored on the item tells the two sources apart, so a polynomial of an integral
    // carries a different op from that of a graph.
    EXPECT_EQ(p.derivedOp, r.kind == K::Explicit ? kTaylorOp : kIntegralTaylorOp) << r.name;
    EXPECT_EQ(p.sourceA, f) << r.name;
    EXPECT_EQ(p.opt8, r.degree) << r.name;
    EXPECT_STREQ(p.text[3], r.centre) << r.name;
    // Value() returns NaN for a missing or failing tree, and NaN is never near anything, so an
    // absent polynomial fails here without a separate null check.
    EXPECT_NEAR(Value(p.tree[1], {{kX, r.x}}), r.expected, 1e-6L) << r.name;
    EXPECT_EQ(win->added, std::vector<int>{Last()}) << r.name;
    EXPECT_EQ(win->notices, std::vector<int>{1}) << r.name;
    EXPECT_TRUE(boxes.empty()) << r.name;
  }
  // The exact case to 1e-12.
  Open();
  const int f = Add(K::Explicit, -5, 5, "", "exp(x)");
  ASSERT_TRUE(AddTaylorPolynomial(*win, static_cast<int16_t>(f), 3, "0"));
  EXPECT_NEAR(Value(win->Item(Last()).tree[1], {{kX, 0.5L}}), 1.6458333333333333L, 1e-12L);
}

TEST_F(TracedFixture, TaylorRefusalsShowTheirErrors) {
  struct Row {
    const char* name;
    // Written over the source's derivedOp, so a plain x^2 item can pose as a derived one; 0 leaves
    // it a primary item.
    int16_t sourceOp;
    uint16_t kind;
    const char* centre;
    const char* box;
  } rows[] = {
      {"derivative item", 68, K::Explicit, "0", "não é possível aproximar"},
      {"a centre that does not compile", 0, K::Explicit, "1+", "não foi possível compreender"},
      {"a curve's tangent at a time using T", 0, K::Parametric, "T+1", "não foi possível compreender"},
  };
  for (const Row& r : rows) {
    Open();
    const int f = r.kind == K::Parametric ? Add(K::Parametric, 0, 6, "cos(t)", "sin(t)") : Add(r.kind, -5, 5, "", "x^2");
    win->Item(f).derivedOp = r.sourceOp;
    // Emptied just before the call, so the single box counted below must come from the refusal and
    // not from the setup.
    boxes.clear();
    EXPECT_FALSE(AddTaylorPolynomial(*win, static_cast<int16_t>(f), 2, r.centre)) << r.name;
    EXPECT_EQ(Last(), f) << r.name;
    // An assertion that stops the test, since boxes[0] is read next and must exist.
    ASSERT_EQ(boxes.size(), 1u) << r.name;
    EXPECT_EQ(boxes[0], r.box) << r.name;
    EXPECT_TRUE(win->added.empty()) << r.name;
  }
  // A combination is a source like a primary item.
  Open();
  const int f = Add(K::Explicit, -5, 5, "", "x^2");
  const int g = Add(K::Explicit, -5, 5, "", "x");
  ASSERT_TRUE(AddCombination(*win, CombineOp::Plus, f, g));
  EXPECT_TRUE(AddTaylorPolynomial(*win, static_cast<int16_t>(Last()), 1, "1"));
  // The sum x^2 + x is 2 at x = 1 and has slope 2*1 + 1 = 3 there, so the degree 1 polynomial
  // gives 2 + 3 = 5 at x = 2.
  EXPECT_NEAR(Value(win->Item(Last()).tree[1], {{kX, 2}}), 2 + 3 * 1, 1e-12L);
}

// The degree is read back from opt8 at each rebuild, so a value written there from elsewhere has
// to be checked again and not only when the item is added.
TEST_F(TracedFixture, AStoredTaylorDegreeOutsideTheTemplateFailsTheRebuild) {
  Open();
  const int f = Add(K::Explicit, -5, 5, "", "exp(x)");
  ASSERT_TRUE(AddTaylorPolynomial(*win, static_cast<int16_t>(f), 2, "0"));
  const int p = Last();
  // 10 is one above the degree 9 that is accepted below, and -1 is one below zero; 12 and 32767
  // lie further out.
  for (int degree : {12, 10, -1, 32767}) {
    win->Item(p).opt8 = static_cast<int16_t>(degree);
    EXPECT_FALSE(RebuildTaylorPolynomial(*win, static_cast<int16_t>(p))) << degree;
    // Every tree slot has to be null, not just the one that held the polynomial, so that nothing
    // from the earlier good build can still be drawn.
    for (ExprNode* t : win->Item(p).tree) EXPECT_EQ(t, nullptr) << degree;
  }
  // Back in range, the item draws again.
  win->Item(p).opt8 = 9;
  ASSERT_TRUE(RebuildTaylorPolynomial(*win, static_cast<int16_t>(p)));
  // About 0 the first term left out at degree 9 is 0.25^10 / 10!, roughly 2.6e-13, which is why a
  // tolerance of 1e-12 holds against the true exponential.
  EXPECT_NEAR(Value(win->Item(p).tree[1], {{kX, 0.25L}}), std::exp(0.25L), 1e-12L);
}

TEST_F(TracedFixture, AFailedTaylorRebuildLeavesNoTemplateBehind) {
  Open();
  const int f = Add(K::Explicit, -5, 5, "", "x^2");
  ASSERT_TRUE(AddTaylorPolynomial(*win, static_cast<int16_t>(f), 3, "1"));
  const int p = Last();
  // The centre no longer compiles; then a source without a derivative.
  struct Row {
    const char* centre;
    const char* source;
  } rows[] = {{"1+", "x^2"}, {"1", "zeta(x)"}};
  // Each row breaks one thing and leaves the other good: first the centre with a source that
  // works, then the source with a centre that works. The second row therefore has to restore the
  // centre the first one spoiled.
  for (const Row& r : rows) {
    // The rebuild compiles the centre from the item's own text, so spoiling that text is enough to
    // make it fail.
    CopyBounded(win->Item(p).text[3], kItemTextSize, r.centre);
    Retext(f, "", r.source);
    EXPECT_FALSE(RebuildTaylorPolynomial(*win, static_cast<int16_t>(p))) << r.centre << r.source;
    for (ExprNode* t : win->Item(p).tree) EXPECT_EQ(t, nullptr);
    // A failure removes the trees but keeps the stored degree and centre, which are what a later
    // rebuild starts from.
    EXPECT_EQ(win->Item(p).opt8, 3);
    EXPECT_STREQ(win->Item(p).text[3], r.centre);
  }
}

// ---- tangent lines -------------------------------------------------------------------------

TEST_F(TracedFixture, TangentLineOfTheCircle) {
  Open();
  const int c = Add(K::Parametric, 0, 6.28L, "cos(t)", "sin(t)");
  // Set on the source so that the check for 0 on the new line proves the flag is not carried over.
  win->Item(c).polarFlag = 1;
  ASSERT_TRUE(AddTangentLine(*win, static_cast<int16_t>(c), "pi/2"));
  const PlotItem& l = win->Item(Last());
  EXPECT_EQ(l.kind, K::Parametric);
  EXPECT_EQ(l.derivedOp, kTangentLineOp);
  EXPECT_EQ(l.sourceA, c);
  EXPECT_STREQ(l.text[3], "pi/2");
  EXPECT_EQ(l.rangeLo[1], -5);
  EXPECT_EQ(l.rangeHi[1], 5);
  char lo[64], hi[64];
  // The expected range text is made with the window's own formatter, so the test does not depend
  // on how many digits it writes.
  win->FormatValue(-5, lo, sizeof lo, false);
  win->FormatValue(5, hi, sizeof hi, false);
  EXPECT_EQ(std::string(l.text[6]), std::string(lo) + ";" + hi);
  // The range text is the interval the line is drawn over.
  EXPECT_EQ(l.rangeLo[0], -5);
  EXPECT_EQ(l.rangeHi[0], 5);
  EXPECT_EQ(l.polarFlag, 0);
  EXPECT_STREQ(l.text[5], "");
  EXPECT_EQ(win->Inv->Names[Last()][0], 0);
  // At pi/2 the circle is at (0, 1) with derivative (-1, 0), so the line is (0, 1) + T (-1, 0): x
  // is -1 at T = 1, while y stays 1 at T = 1 and at T = -3.
  EXPECT_NEAR(Value(l.tree[0], {{kT, 1}}), -1, 1e-15L);
  EXPECT_NEAR(Value(l.tree[1], {{kT, 1}}), 1, 1e-15L);
  EXPECT_NEAR(Value(l.tree[1], {{kT, -3}}), 1, 1e-15L);
  EXPECT_NE(l.tree[4], nullptr);  // its derivatives for tracing it in turn
}

TEST_F(TracedFixture, AParameterTextUsingTIsRefusedWhereverTheTLies) {
  const char* texts[] = {"T+1", "1+", "", "JOINX(1|T,2)"};
  for (const char* text : texts) {
    Open();
    if (std::strchr(text, ',')) {
      // A T in a piece boundary, which the two-child search does not see.
      TreePtr t(CompileItemText(win->Interp, text));
      // The text must compile, otherwise the refusal below could be put down to its syntax and
      // would say nothing about the T.
      ASSERT_NE(t, nullptr) << text;
      // This search reports no T in the tree, so the refusal that follows cannot rest on it alone.
      EXPECT_FALSE(TreeUsesCode(t.get(), 'T')) << text;
    }
    const int c = Add(K::Parametric, 0, 6.28L, "cos(t)", "sin(t)");
    EXPECT_FALSE(AddTangentLine(*win, static_cast<int16_t>(c), text)) << text;
    EXPECT_EQ(Last(), c) << text;
    EXPECT_TRUE(win->added.empty()) << text;
    // A refusal leaves no trace: no new item, no drawing and no notice to the inventory's
    // listeners.
    EXPECT_TRUE(win->notices.empty()) << text;
  }
}

TEST_F(TracedFixture, TangentLineInSpaceIsEditedThenDrawn) {
  Open(3);
  const int c = Add(K::SpaceCurve, 0, 6.28L, "cos(t)", "sin(t)", "t");
  ASSERT_TRUE(AddTangentLine(*win, static_cast<int16_t>(c), "0"));
  const PlotItem& l = win->Item(Last());
  EXPECT_EQ(l.kind, K::SpaceCurve);
  // In space the line is drawn over -1 to 1, against -5 to 5 for a plane curve, and its range text
  // sits in slot 4 and not in slot 6.
  EXPECT_EQ(l.rangeLo[1], -1);
  EXPECT_EQ(l.rangeHi[1], 1);
  EXPECT_NE(std::strchr(l.text[4], ';'), nullptr);
  // (1, 0, 0) + T (0, 1, 1)
  EXPECT_NEAR(Value(l.tree[0], {{kT, 2}}), 1, 1e-15L);
  EXPECT_NEAR(Value(l.tree[1], {{kT, 2}}), 2, 1e-15L);
  EXPECT_NEAR(Value(l.tree[2], {{kT, 2}}), 2, 1e-15L);
  // The flag is false here, while the tangent planes and surface tangent lines further down are
  // reported with true.
  EXPECT_EQ(win->edited, (std::vector<std::pair<int, bool>>{{Last(), false}}));
  EXPECT_EQ(win->added, std::vector<int>{Last()});
}

// ---- trace points and the rebuild pass -----------------------------------------------------

TEST_F(TracedFixture, ATracePointFollowsItsChangedSource) {
  Open();
  const int f = Add(K::Explicit, -5, 5, "", "x^2");
  ASSERT_TRUE(AddTracePoint(*win, static_cast<int16_t>(f), "2"));
  const int p = Last();
  EXPECT_EQ(win->Item(p).kind, K::Point);
  EXPECT_EQ(win->Item(p).derivedOp, kTracePointOp);
  EXPECT_EQ(win->Item(p).pen.width, win->LineThickness);  // the point size of "Tamanho do ponto"
  EXPECT_STREQ(win->Item(p).text[0], "2");
  // Reads the point in two steps: tree 6 gives the parameter value, which is then put into x
  // before coordinate tree 0 or 1 is evaluated. Tree 6 is evaluated afresh on every call, because
  // a rebuild may have replaced it.
  auto at = [&](int i) {
    long double x = 0;
    EXPECT_TRUE(EvaluateItemTree(win->Interp, win->Item(p).tree[6], &x));
    return Value(win->Item(p).tree[i], {{kX, x}});
  };
  EXPECT_NEAR(at(0), 2, 1e-15L);
  EXPECT_NEAR(at(1), 4, 1e-15L);
  Retext(f, "", "x^3");
  // Retext compiles the source alone. The point changes through this pass, which starts at f and
  // rebuilds the items that stand on it: 2^2 = 4 becomes 2^3 = 8, with the parameter still 2.
  win->RebuildDerivedItem(f);
  EXPECT_NEAR(at(0), 2, 1e-15L);
  EXPECT_NEAR(at(1), 8, 1e-15L);
  // A parameter text that no longer compiles: nothing to draw, the item stays.
  CopyBounded(win->Item(p).text[3], kItemTextSize, "2+");
  // Called directly and not through the pass, so that the returned failure can be checked.
  EXPECT_FALSE(RebuildTracePoint(*win, static_cast<int16_t>(p)));
  EXPECT_EQ(Last(), p);
  EXPECT_EQ(win->Item(p).tree[1], nullptr);
}

TEST_F(TracedFixture, ATangentOfACombinationIsRebuiltInTheSamePass) {
  Open();
  const int f = Add(K::Parametric, 0, 6.28L, "cos(t)", "sin(t)");
  const int g = Add(K::Parametric, 0, 6.28L, "t", "0");
  ASSERT_TRUE(AddCombination(*win, CombineOp::Plus, f, g));
  const int sum = Last();
  ASSERT_TRUE(AddTangentLine(*win, static_cast<int16_t>(sum), "0"));
  const int line = Last();
  // (1, 0) + T (1, 1)
  EXPECT_NEAR(Value(win->Item(line).tree[1], {{kT, 2}}), 2, 1e-15L);
  Retext(g, "t", "3*t");
  // One pass from g has to reach the line, which does not name g as its source. The sum is rebuilt
  // because g was asked for, and the line because the sum was rebuilt before it; this works since
  // a derived item stands after its sources in the inventory.
  win->RebuildDerivedItem(g);
  // (1, 0) + T (1, 4)
  EXPECT_NEAR(Value(win->Item(line).tree[1], {{kT, 2}}), 8, 1e-15L);
  // The sum is now (cos t + t, sin t + 3t), whose derivative at 0 is (1, 4), so T = 2 gives (1 +
  // 2, 0 + 8) = (3, 8).
  EXPECT_NEAR(Value(win->Item(line).tree[0], {{kT, 2}}), 3, 1e-15L);
}

// ---- tangent planes ------------------------------------------------------------------------

TEST_F(TracedFixture, TangentPlaneOfAParaboloid) {
  struct Row {
    // The two parameters as typed, parted by a semicolon. A half that does not compile is replaced
    // by the matching number passed to the add, independently of the other half.
    const char* text;
    long double p, q;
  } rows[] = {
      {"1;2", 1, 2},
      {"1;q+", 1, 2},    // q falls back to the stored y
      {"p+;2", 1, 2},    // and p to the stored x
      {"0.5*2;1+1", 1, 2},
  };
  for (const Row& r : rows) {
    Open(3);
    const int s = Add(K::ExplicitSurface, -3, 3, "", "", "x^2+y^2");
    // Read before the add, because the plane's colour is chosen from the old value and the counter
    // then moves on by one.
    const int16_t counter = win->NewItem.Counter;
    ASSERT_TRUE(AddTangentPlane(*win, static_cast<int16_t>(s), r.text, 1, 2, 5)) << r.text;
    const PlotItem& pl = win->Item(Last());
    EXPECT_EQ(pl.kind, K::Plane);
    EXPECT_EQ(pl.derivedOp, kTangentPlaneOp);
    // The text is kept as typed, even when one half of it was unusable and the stored number was
    // taken instead.
    EXPECT_STREQ(pl.text[6], r.text);
    EXPECT_STREQ(pl.text[5], "2.0");
    EXPECT_EQ(pl.opt34, static_cast<int16_t>(win->DefaultItemColor(counter)));
    EXPECT_EQ(win->NewItem.Counter, counter + 1);
    EXPECT_EQ(pl.aux[0], 1);
    EXPECT_EQ(win->edited, (std::vector<std::pair<int, bool>>{{Last(), true}}));
    for (long double t : {-1.0L, 1.0L}) {
      for (long double u : {-1.0L, 1.0L}) {
        const long double x = Value(pl.tree[0], {{kT, t}, {kU, u}});
        const long double y = Value(pl.tree[1], {{kT, t}, {kU, u}});
        const long double z = Value(pl.tree[2], {{kT, t}, {kU, u}});
        // At (1, 2) the surface has height 5 and slopes 2x = 2 and 2y = 4, so the plane is z - 5 =
        // 2(x - 1) + 4(y - 2). All four corners of the patch are put into it.
        EXPECT_NEAR(2 * (x - 1) + 4 * (y - 2) - (z - 5), 0, 1e-12L) << r.text;
        EXPECT_GT(std::fabs(x - 1) + std::fabs(y - 2), 0.1L) << r.text;  // a patch, not a point
      }
    }
  }
}

TEST_F(TracedFixture, TangentPlanesOfCylindricalAndParametricSurfaces) {
  // The unit sphere's point (0, 0, 1) ... its plane is z = 1.
  struct Row {
    const char* name;
    uint16_t kind;
    const char* s0;
    const char* s1;
    const char* s2;
    const char* point;
    // The expected plane as a normal (nx, ny, nz) and a point on it (px, py, pz). The normal's
    // length and sign do not matter, because the check compares with zero.
    long double nx, ny, nz, px, py, pz;
  } rows[] = {
      // z = r at r = 1, t = 0: the cone's plane x - z = 0 through (1, 0, 1).
      {"cone", K::CylindricalSurface, "", "", "r", "1;0", 1, 0, -1, 1, 0, 1},
      // The plane x + y + z = 3 through (1, 1, 1) written with t and u.
      {"parametric plane", K::ParametricSurface, "t", "u", "3-t-u", "1;1", 1, 1, 1, 1, 1, 1},
  };
  for (const Row& r : rows) {
    Open(3);
    const int s = Add(r.kind, -3, 3, r.s0, r.s1, r.s2);
    // The stored numbers are zeros on purpose of the check: x + y + z = 3 does not pass through
    // the origin, so a patch placed at them would fail. The point has to come from the text and
    // the surface's own formulas.
    ASSERT_TRUE(AddTangentPlane(*win, static_cast<int16_t>(s), r.point, 0, 0, 0)) << r.name;
    const PlotItem& pl = win->Item(Last());
    for (long double t : {-1.0L, 1.0L}) {
      for (long double u : {-1.0L, 1.0L}) {
        const long double x = Value(pl.tree[0], {{kT, t}, {kU, u}});
        const long double y = Value(pl.tree[1], {{kT, t}, {kU, u}});
        const long double z = Value(pl.tree[2], {{kT, t}, {kU, u}});
        EXPECT_NEAR(r.nx * (x - r.px) + r.ny * (y - r.py) + r.nz * (z - r.pz), 0, 1e-12L) << r.name;
      }
    }
  }
}

TEST_F(TracedFixture, TheTwoTangentLinesOfASurface) {
  Open(3);
  const int s = Add(K::ExplicitSurface, -3, 3, "", "", "x^2+y^2");
  // The pair of lines uses up one step of the counter, although it takes two places in the
  // inventory.
  const int16_t counter = win->NewItem.Counter;
  ASSERT_TRUE(AddTangentLines(*win, static_cast<int16_t>(s), "1;2", 1, 2, 5));
  EXPECT_EQ(Last(), s + 2);
  EXPECT_EQ(win->NewItem.Counter, counter + 1);
  // Along x: (1, 2, 5) + T (1, 0, 2); along y: + T (0, 1, 4).
  const long double slopes[2][3] = {{1, 0, 2}, {0, 1, 4}};
  for (int k = 0; k < 2; ++k) {
    const PlotItem& l = win->Item(s + 1 + k);
    EXPECT_EQ(l.kind, K::SpaceCurve);
    EXPECT_EQ(l.derivedOp, kSurfaceTangentLineOp);
    // Tells the two lines apart: 1 for the one along x, 2 for the one along y.
    EXPECT_EQ(l.opt24, k + 1);
    EXPECT_STREQ(l.text[4], "-1.0;1.0");
    EXPECT_NEAR(Value(l.tree[0], {{kT, 1}}), 1 + slopes[k][0], 1e-12L);
    EXPECT_NEAR(Value(l.tree[1], {{kT, 1}}), 2 + slopes[k][1], 1e-12L);
    EXPECT_NEAR(Value(l.tree[2], {{kT, 1}}), 5 + slopes[k][2], 1e-12L);
  }
  // One report covers the pair, and it names the second line.
  EXPECT_EQ(win->edited, (std::vector<std::pair<int, bool>>{{Last(), true}}));
  // With one free place nothing is added.
  ASSERT_TRUE(win->ResizeInventory(Last() + 1, true));
  // The pair is added whole or not at all; a first line left behind alone would show up in Last()
  // below.
  EXPECT_FALSE(AddTangentLines(*win, static_cast<int16_t>(s), "1;2", 1, 2, 5));
  EXPECT_EQ(Last(), s + 2);
}

TEST_F(TracedFixture, APlaneOverASourceOfAnotherKindDrawsNothing) {
  Open(3);
  const int s = Add(K::ExplicitSurface, -3, 3, "", "", "x^2+y^2");
  ASSERT_TRUE(AddTangentPlane(*win, static_cast<int16_t>(s), "1;2", 1, 2, 5));
  const int p = Last();
  // The kind alone is changed and the source keeps its compiled trees, so the failure comes from
  // the kind and not from a formula.
  win->Item(s).kind = K::SpacePoint;
  EXPECT_FALSE(RebuildTangentPlane(*win, static_cast<int16_t>(p)));
  for (ExprNode* t : win->Item(p).tree) EXPECT_EQ(t, nullptr);
  win->Item(s).kind = K::ExplicitSurface;
  // The failed rebuild left the plane's op, source and text in place, so restoring the source's
  // kind is enough to bring it back.
  EXPECT_TRUE(RebuildTangentPlane(*win, static_cast<int16_t>(p)));
  EXPECT_NE(win->Item(p).tree[0], nullptr);
}

// ---- trajectories --------------------------------------------------------------------------

class TrajectoryItems : public TracedFixture {
 protected:
  // The texts are the two components of the field. The returned index is what the trajectory adds
  // take as their source.
  int Flow(const char* fx, const char* fy) {
    const int f = Add(K::Flow, 0, 1, fx, fy);
    win->Item(f).lastStepLength = 1e-3L;
    win->Item(f).flag52 = 0;  // no stop at the view's edge
    // A stored trajectory from t0 = 0 over [0, 10]: the times taken lie on it.
    NewFlowOrbit(*win, f, {0, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 10);
    return f;
  }
};

TEST_F(TrajectoryItems, PointVectorAndLineOfTheRotation) {
  Open();
  const int f = Flow("-4*y", "4*x");
  const OrbitRecord rec = FlowStart(1, 0);
  // The field (-4y, 4x) turns points about the origin at angular speed 4, so in time pi/8 the
  // start (1, 0) makes a quarter turn and arrives at (0, 1).
  ASSERT_TRUE(AddTrajectoryPoint(*win, static_cast<int16_t>(f), rec, kPi / 8));
  const PlotItem& p = win->Item(Last());
  EXPECT_EQ(p.kind, K::Point);
  EXPECT_EQ(p.derivedOp, kTrajectoryPointOp);
  EXPECT_EQ(p.aux[12], 1);
  // The time is stored unrounded, so it is compared exactly; the position comes from numerical
  // integration and gets a tolerance.
  EXPECT_EQ(p.aux[15], kPi / 8);
  EXPECT_EQ(p.familyDelay, K::Flow);
  EXPECT_NEAR(Value(p.tree[0], {}), 0, 1e-3L);
  EXPECT_NEAR(Value(p.tree[1], {}), 1, 1e-3L);
  char one[64];
  // The start is written into the item's text as a number, so the expected string goes through the
  // same formatter with the same digits.
  FormatFixed(1, 17, 15, one, sizeof one);
  EXPECT_STREQ(p.text[0], one);

  struct Row {
    const char* name;
    int op;
    // T runs over field vectors, so the range ends at length divided by speed: 2 / 4 = 0.5. A
    // negative length asks for the true length, which is T from 0 to 1.
    long double length, lo, hi;
  } rows[] = {
      {"vector of length 2", kTrajectoryVectorOp, 2, 0, 0.5L},
      {"vector at its true length", kTrajectoryVectorOp, -1, 0, 1},
  };
  for (const Row& r : rows) {
    // The last argument is the speed at the point, here |(-4, 0)| = 4.
    ASSERT_TRUE(AddTrajectoryVector(*win, static_cast<int16_t>(f), rec, kPi / 8, r.op, r.length, 4)) << r.name;
    const PlotItem& v = win->Item(Last());
    EXPECT_EQ(v.kind, K::Parametric) << r.name;
    EXPECT_EQ(v.rangeLo[0], r.lo) << r.name;
    EXPECT_EQ(v.rangeHi[0], r.hi) << r.name;
    EXPECT_EQ(v.aux[9], r.hi) << r.name;
    EXPECT_EQ(v.polarFlag, 1) << r.name;
    // From P = (0, 1) along F(P) = (-4, 0).
    EXPECT_NEAR(Value(v.tree[0], {{kT, 0}}), 0, 1e-3L) << r.name;
    EXPECT_NEAR(Value(v.tree[1], {{kT, 0}}), 1, 1e-3L) << r.name;
    // The difference between T = 1 and T = 0 isolates the direction from the point. Its tolerance
    // is four times the point's, because the field multiplies a position error by 4. In the first
    // row T = 1 lies past the drawn range, but the tree can still be evaluated there.
    EXPECT_NEAR(Value(v.tree[0], {{kT, 1}}) - Value(v.tree[0], {{kT, 0}}), -4, 4e-3L) << r.name;
  }
  // The line through the rest point.
  ASSERT_TRUE(AddTrajectoryVector(*win, static_cast<int16_t>(f), FlowStart(0, 0), 1, kTrajectoryLineOp, -1, 0));
  EXPECT_EQ(win->Item(Last()).rangeLo[0], -2);
  EXPECT_EQ(win->Item(Last()).rangeHi[0], 2);
  // A line through a moving point spans 0.35 of the box's diagonal.
  ASSERT_TRUE(AddTrajectoryVector(*win, static_cast<int16_t>(f), rec, 1, kTrajectoryLineOp, -1, 4));
  const LdVec3 e = win->Camera.boxMax - win->Camera.boxMin;
  // The division by 4 turns a length in space into a range of T. The speed is 4 all round the unit
  // circle, so time 1 does as well as pi/8.
  EXPECT_NEAR(win->Item(Last()).rangeHi[0], 0.35L * std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z) / 4, 1e-15L);
}

TEST_F(TrajectoryItems, ATimeDependentFieldIsTakenAtTheTrajectorysTime) {
  Open();
  const int f = Flow("t", "0");
  win->Item(f).flag53 = 0;  // not autonomous
  // A value far from the trajectory's time, left in the variable so that a field evaluated with
  // whatever t happens to hold would give 77 and not 3.
  win->Interp.SetVariable(kT, 77);
  ASSERT_TRUE(AddTrajectoryVector(*win, static_cast<int16_t>(f), FlowStart(0, 0), 3, kTrajectoryVectorOp, -1, 3));
  const PlotItem& v = win->Item(Last());
  // With x' = t from 0 the position at time 3 is 3^2 / 2 = 4.5, and the field there is 3, which
  // the next check reads as the vector's length.
  EXPECT_NEAR(Value(v.tree[0], {{kT, 0}}), 4.5L, 1e-3L);
  EXPECT_NEAR(Value(v.tree[0], {{kT, 1}}) - Value(v.tree[0], {{kT, 0}}), 3, 1e-3L);
  EXPECT_NEAR(Value(v.tree[1], {{kT, 1}}), 0, 1e-15L);
  // Clears the letter that this test and Value() have written, so the interpreter is not left with
  // it.
  win->Interp.VariableTable[kT] = Complex(0, 0);
}

TEST_F(TrajectoryItems, AFieldThatFailsAtThePointDrawsNothing) {
  Open();
  const int f = Flow("-4*y", "4*x");
  // Added while the field still works, to have an item whose later rebuild can fail.
  ASSERT_TRUE(AddTrajectoryVector(*win, static_cast<int16_t>(f), FlowStart(0, 0), 1, kTrajectoryVectorOp, -1, 0));
  const int v = Last();
  // Added directly over such a field: nothing is added.
  Retext(f, "1/x", "0");
  EXPECT_FALSE(AddTrajectoryVector(*win, static_cast<int16_t>(f), FlowStart(0, 0), 1, kTrajectoryVectorOp, -1, 0));
  EXPECT_EQ(Last(), v);
  // Rebuilt over it: the item stays without trees.
  win->RebuildDerivedItem(f);
  EXPECT_EQ(Last(), v);
  EXPECT_EQ(win->Item(v).tree[0], nullptr);
  // The pass notes the result of each traced item it rebuilds, and the last entry is this
  // vector's.
  EXPECT_EQ(win->rebuildResults.back(), false);
}

TEST_F(TrajectoryItems, StartTextsOfAFormulaRecordAndHugeStarts) {
  Open();
  const int f = Flow("-4*y", "4*x");
  // Fixed form would need more than the text holds: the exponent form reads back.
  for (long double x0 : {1e300L, -2.5e250L}) {
    OrbitRecord rec = FlowStart(x0, 0);
    // This item never enters the inventory, so the test has to free it itself at the end of the
    // loop.
    PlotItem item;
    InitPlotItem(&item, K::Point, 0, 50);
    CopyOrbitStartToItem(*win, rec, item, static_cast<int16_t>(f), 1);
    long double back = 0;
    EXPECT_EQ(win->EvaluateText(item.text[0], &back), 0) << item.text[0];
    // The ratio is compared, because an absolute tolerance means nothing for numbers of size
    // 1e300.
    EXPECT_NEAR(back / x0, 1, 1e-12L) << item.text[0];
    FreePlotItem(&item);
  }
  // A record of formula texts: its texts are copied and evaluated at each rebuild.
  OrbitRecord formulas;
  InitOrbitRecord(&formulas, 1001, 0, 1, 2, 0, 0, 1);
  // The text buffers have to be allocated before the formulas are copied into them, and are
  // released with the record's contents at the end.
  AllocOrbitStrings(&formulas);
  const char* texts[4] = {"2-1", "0", "0", "0"};
  for (int k = 0; k < 4; ++k) CopyBounded(formulas.orbitText[k], kOrbitTextSize, texts[k]);
  ASSERT_TRUE(AddTrajectoryPoint(*win, static_cast<int16_t>(f), formulas, kPi / 8));
  const int p = Last();
  // The formula is carried over as text and not as its value 1. It evaluates to the start (1, 0),
  // so the point again lands on (0, 1).
  EXPECT_STREQ(win->Item(p).text[0], "2-1");
  EXPECT_NEAR(Value(win->Item(p).tree[1], {}), 1, 1e-3L);
  // The item's own copy is spoiled while the record stays good, which shows that a rebuild reads
  // the item and no longer needs the record.
  CopyBounded(win->Item(p).text[0], kItemTextSize, "2-");
  EXPECT_FALSE(RebuildTrajectoryPoint(*win, static_cast<int16_t>(p)));
  EXPECT_EQ(win->Item(p).tree[0], nullptr);
  FreeOrbitRecordContents(&formulas);
}

// ---- the Frenet frame and the letter lists -------------------------------------------------

TEST_F(TracedFixture, FrenetFrameOfTheHelix) {
  Open(3);
  const int h = Add(K::SpaceCurve, 0, 6.28L, "cos(t)", "sin(t)", "t");
  // Built for both curves ahead of the FrenetFrame call, on top of the derivatives that Add has
  // made.
  BuildSpaceCurvatureTree(*win, h);
  LdVec3 t, n;
  bool tangentOk, curvatureOk, normalOk;
  long double speed, curvature;
  // At 0 the helix has first derivative (0, 1, 1), with length sqrt(2), and second derivative (-1,
  // 0, 0). The two are perpendicular, so the normal is (-1, 0, 0) and the curvature is 1 / (1 + 1)
  // = 0.5.
  FrenetFrame(*win, static_cast<int16_t>(h), 0, t, n, tangentOk, curvatureOk, normalOk, speed, curvature);
  EXPECT_TRUE(tangentOk);
  EXPECT_TRUE(curvatureOk);
  EXPECT_TRUE(normalOk);
  const long double r = 1 / std::sqrt(2.0L);
  EXPECT_NEAR(t.x, 0, 1e-15L);
  EXPECT_NEAR(t.y, r, 1e-15L);
  EXPECT_NEAR(t.z, r, 1e-15L);
  EXPECT_NEAR(n.x, -1, 1e-15L);
  EXPECT_NEAR(n.y, 0, 1e-15L);
  EXPECT_NEAR(n.z, 0, 1e-15L);
  EXPECT_NEAR(speed, std::sqrt(2.0L), 1e-15L);
  EXPECT_NEAR(curvature, 0.5L, 1e-15L);
  // A straight line has no normal.
  const int l = Add(K::SpaceCurve, 0, 1, "t", "2*t", "0");
  BuildSpaceCurvatureTree(*win, l);
  FrenetFrame(*win, static_cast<int16_t>(l), 0.3L, t, n, tangentOk, curvatureOk, normalOk, speed, curvature);
  EXPECT_TRUE(tangentOk);
  EXPECT_FALSE(normalOk);
  // n still held the helix's normal, so the call has to clear it and not merely report that there
  // is none.
  EXPECT_EQ(n, (LdVec3{0, 0, 0}));
  EXPECT_NEAR(speed, std::sqrt(5.0L), 1e-15L);
}

TEST_F(TracedFixture, ComboOfLetters) {
  Open();
  TDlg dlg(win.get(), "PTLIST");
  TComboBox* combo = new TComboBox(&dlg, 295);
  // The combo is attached to the dialog before Create and filled afterwards, once its control
  // exists.
  ASSERT_TRUE(dlg.Create());
  FillComboWithLetters(*combo, "XYç");
  // Each letter makes one entry, the accented one included.
  ASSERT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(combo->GetString(0), "X");
  EXPECT_EQ(combo->GetString(2), "ç");
  EXPECT_EQ(combo->GetSelIndex(), 0);
  // A second fill replaces the list; appending would leave four entries.
  FillComboWithLetters(*combo, "T");
  EXPECT_EQ(combo->GetCount(), 1);
  dlg.Destroy();
}
