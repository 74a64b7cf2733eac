// Curves given by curvature (and torsion) of the arc length: the steps, the
// point at an arc length, and the arcs drawn and tabulated.
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "items/item_compiler.h"
#include "traject/intrinsic_curves.h"
#include "traject/table_rows.h"
#include "traject/tests/traject_test_win.h"

namespace {

// Builds curves from curvature and torsion formulas and compares the stepped points with
// closed-form solutions, then checks the arcs as tables. The fixture compiles an item from its
// texts; a test then steps it by hand, asks for the point at an arc length, or draws it into a
// table that Rows turns back into numbers. Stepping and the point functions must agree, since both
// advance the same state of position, direction and last curvature. Several curves can live in one
// window, so the helpers return item indices.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

class IntrinsicTest : public TrajectTest {
 protected:
  void SetUp() override {
    TrajectTest::SetUp();
    Make();
    Layer();
  }
  void Layer() {
    bitmap = MakeBitmap(501, 501);
    dc = std::make_unique<TMemoryDC>();
    dc->SelectObject(*bitmap);
    dc->FillRect(TRect(0, 0, 501, 501), TBrush(RGB(255, 255, 255)));
  }
  void TearDown() override {
    // The context is released before the bitmap that is selected into it.
    dc.reset();
    bitmap.reset();
    TrajectTest::TearDown();
  }
  // An item of the kind compiled from its texts, range lo..hi.
  int Curve(uint16_t kind, std::vector<std::pair<int, std::string>> texts, int16_t density, long double lo = -2,
            long double hi = 3) {
    const int i = ++win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(i);
    InitPlotItem(&it, static_cast<int16_t>(kind), 3, 0);
    for (const auto& [k, t] : texts) std::snprintf(it.text[k], kItemTextSize, "%s", t.c_str());
    CompileItem(*win, i);
    it.density = density;
    it.rangeLo[0] = lo;
    it.rangeHi[0] = hi;
    it.pen = {3, 1, 0};
    return i;
  }
  // Text 0 is the curvature, 4 the starting point and 5 the starting direction. The default range
  // -2..3 has arcs on both sides of s = 0.
  int Plane(const std::string& kappa, const std::string& start, const std::string& direction, int16_t density,
            long double lo = -2, long double hi = 3) {
    return Curve(ItemKind::Intrinsic, {{0, kappa}, {4, start}, {5, direction}}, density, lo, hi);
  }
  // Curvature and torsion 1, then the start, the tangent and the normal. The range begins at 0, so
  // there is no backward arc and a table has no separator.
  int Helix(int16_t density) {
    return Curve(ItemKind::SpaceIntrinsic, {{0, "1"}, {1, "1"}, {4, "0,0,0"}, {5, "1,0,0"}, {6, "0,1,0"}}, density,
                 0, 2 * kPi);
  }
  // The rows of a table, each as its numbers; a line of dashes as {}.
  static std::vector<std::vector<long double>> Rows(const TableText& t) {
    std::vector<std::vector<long double>> out;
    std::istringstream in{std::string(t.View())};
    for (std::string line; std::getline(in, line);) {
      // Rows end in CR LF and getline removes only the LF; a CR left behind would keep a line of
      // dashes from being recognised below.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<long double> row;
      if (line.find_first_not_of('-') != std::string::npos) {
        std::istringstream cells(line);
        for (long double v; cells >> v;) row.push_back(v);
      }
      out.push_back(row);
    }
    return out;
  }
  std::unique_ptr<TBitmap> bitmap;
  std::unique_ptr<TMemoryDC> dc;
};

long double Distance(LdVec2 a, LdVec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
long double Length(LdVec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST_F(IntrinsicTest, ConstantCurvatureTurnsByExactChordsOnACircle) {
  const int i = Plane("1", "0,0", "1,0", 50);
  // In and out: s goes in as the arc length and comes back as the curvature there, here 1.
  long double s = kPi / 2;
  LdVec2 P, u;
  IntrinsicPointAt2D(*win, i, s, P, u);
  EXPECT_NEAR(P.x, 1.00001689835557L, 1e-12L);
  EXPECT_NEAR(P.y, 1.00001689835557L, 1e-12L);
  EXPECT_NEAR(s, 1.0L, 1e-12L);

  // The whole turn in 314 steps of equal chords: every point on the circle
  // of radius h / (2 sin(h/2)) about (0, r), the last back at the start.
  const int32_t n = IntrinsicStepCount(2 * kPi, 50);
  ASSERT_EQ(n, 314);
  // Equal chords of length h, each turned by the angle h, are inscribed in a circle slightly
  // larger than the unit one: r is about 1 + h^2/24, which for h = 0.02 adds 0.0000167. The
  // quarter turn above has its own h, hence its slightly different value.
  const long double h = 2 * kPi / n, r = h / (2 * std::sin(h / 2));
  EXPECT_NEAR(r, 1.00001668377295L, 1e-13L);
  long double kappa = 1, theta = 0, arc = 0;
  LdVec2 p{0, 0}, t{1, 0};
  for (int k = 0; k < n; ++k) {
    // The step carries its state in the arguments: curvature, angle, arc length, direction and
    // point go in and come out advanced by h, so the same variables must be passed on from one
    // call to the next.
    IntrinsicStep2D(*win, win->Item(i).tree[0], h, kappa, theta, arc, t, p);
    ASSERT_NEAR(Distance(p, {0, r}), r, 1e-12L) << k;
  }
  EXPECT_NEAR(p.x, 0, 1e-12L);
  EXPECT_NEAR(p.y, 0, 1e-12L);
  EXPECT_NEAR(Variable('S'), 2 * kPi, 1e-15L);
}

TEST_F(IntrinsicTest, TheDefaultCurvatureConvergesAtSecondOrder) {
  // kappa = 2/(1+s^2) turns by 2 atan s: the curve (2 atan s - s, ln(1 + s^2)).
  const LdVec2 exact{2 * std::atan(2.0L) - 2, std::log(5.0L)};
  struct Case {
    int16_t density;
    long double error;
  };
  long double errors[2];
  const Case cases[] = {{50, 8.60e-5L}, {100, 2.15e-5L}};
  for (int k = 0; k < 2; ++k) {
    const int i = Plane("2/(1+s*s)", "0,0", "1,0", cases[k].density);
    long double s = 2;
    LdVec2 P, u;
    IntrinsicPointAt2D(*win, i, s, P, u);
    errors[k] = Distance(P, exact);
    EXPECT_NEAR(errors[k], cases[k].error, cases[k].error * 0.01L) << cases[k].density;
    // The curvature handed back at s = 2 is 2 / (1 + 4) = 0.4.
    EXPECT_NEAR(s, 0.4L, 1e-15L);
    // Backwards the curve mirrors in x.
    long double back = -2;
    LdVec2 Q, v;
    IntrinsicPointAt2D(*win, i, back, Q, v);
    // The curvature is even in s, so running backward from the same start gives the mirror image:
    // x changes sign and y does not.
    EXPECT_NEAR(Q.x, -P.x, 1e-15L);
    EXPECT_NEAR(Q.y, P.y, 1e-15L);
  }
  // Doubling the density halves the step, and an error of second order falls to a quarter: 8.60e-5
  // / 2.15e-5 = 4.
  EXPECT_NEAR(errors[0] / errors[1], 4, 0.05);
}

TEST_F(IntrinsicTest, TheStartAndAZeroDirection) {
  const int usual = Plane("2/(1+s*s)", "1,2", "3,4", 50);
  long double s = 0;
  LdVec2 P, u;
  IntrinsicPointAt2D(*win, usual, s, P, u);
  EXPECT_EQ(P.x, 1);
  EXPECT_EQ(P.y, 2);
  // The direction (3, 4) has length 5 and is normalised before use.
  EXPECT_NEAR(u.x, 0.6L, 1e-18L);
  EXPECT_NEAR(u.y, 0.8L, 1e-18L);
  EXPECT_EQ(s, 2);

  // The point function falls back to (1, 0); the drawing refuses with 6.
  const int zero = Plane("2/(1+s*s)", "0,0", "0,0", 50), along = Plane("2/(1+s*s)", "0,0", "1,0", 50);
  long double a = 2, b = 2;
  LdVec2 Pa, Pb, ua, ub;
  IntrinsicPointAt2D(*win, zero, a, Pa, ua);
  IntrinsicPointAt2D(*win, along, b, Pb, ub);
  EXPECT_EQ(Pa.x, Pb.x);
  EXPECT_EQ(Pa.y, Pb.y);
  char buffer[1000];
  TableText table(buffer, sizeof buffer);
  EXPECT_EQ(DrawIntrinsicCurve(*win, *dc, zero, &table, 9, 4), 6);
  EXPECT_EQ(table.Length(), 0u);
  // The refusal comes before the first step: no row was written and nothing was polled.
  EXPECT_EQ(win->polls, 0);
}

TEST_F(IntrinsicTest, TheHelixKeepsItsFrameAndConverges) {
  long double endErrors[2];
  const int16_t densities[] = {50, 100};
  for (int d = 0; d < 2; ++d) {
    const int i = Helix(densities[d]);
    PlotItem& it = win->Item(i);
    const int32_t n = IntrinsicStepCount(2 * kPi, densities[d]);
    const long double h = 2 * kPi / n;
    LdVec3 P{0, 0, 0}, T{1, 0, 0}, N{0, 1, 0}, B{0, 0, 1}, sum{0, 0, 0};
    long double kappa = 1, tau = 1, s = 0;
    // With curvature and torsion both 1 the frame turns at the rate sqrt(2), which gives this
    // closed form for the tangent.
    auto exactT = [](long double at) {
      const long double phi = std::sqrt(2.0L) * at, c = std::cos(phi);
      return LdVec3{c + (1 - c) / 2, std::sin(phi) / std::sqrt(2.0L), (1 - c) / 2};
    };
    for (int k = 1; k <= n; ++k) {
      IntrinsicStep3D(*win, it.tree[0], it.tree[1], h, T, N, B, kappa, tau, s, P);
      const LdVec3 e = exactT(k * h);
      // The sum takes the tangents at the ends of the steps and leaves out the one at s = 0,
      // matching how the step moves the point along its new tangent.
      sum = sum + e;
      ASSERT_LT(Length(T - e), 1e-7L) << k;
      ASSERT_LT(Length(P - h * sum), 1e-7L) << k;
      ASSERT_NEAR(Length(T), 1, 1e-15L);
      ASSERT_NEAR(Length(N), 1, 1e-15L);
      ASSERT_NEAR(T.x * N.x + T.y * N.y + T.z * N.z, 0, 1e-15L);
    }
    const long double phi = std::sqrt(2.0L) * s, r2 = 2 * std::sqrt(2.0L);
    const LdVec3 helix{s / 2 + std::sin(phi) / r2, (1 - std::cos(phi)) / 2, s / 2 - std::sin(phi) / r2};
    endErrors[d] = Length(P - helix);
    // The point function runs the same steps.
    long double k1, t1;
    LdVec3 P1, T1, N1;
    IntrinsicPointAt3D(*win, i, 2 * kPi, k1, t1, P1, T1, N1);
    EXPECT_NEAR(Length(P1 - P), 0, 1e-15L);
  }
  // Summing end tangents is only of first order: the error is about h/2 times the change of the
  // tangent over the arc, 0.01 x 1.36 = 0.0136. At twice the density it halves, although the
  // tangents themselves are far more exact.
  EXPECT_NEAR(endErrors[0], 0.0136L, 0.0004L);
  EXPECT_NEAR(endErrors[1], 0.0068L, 0.0002L);
}

TEST_F(IntrinsicTest, MissingStartTriplesCountAsZeroAndTheArcRefusesThem) {
  // A normal of two components is no triple.
  const int i = Curve(ItemKind::SpaceIntrinsic, {{0, "1"}, {1, "0"}, {4, "1,2,3"}, {5, "0,0,2"}, {6, "1,0"}}, 10, 0, 1);
  long double kappa, tau;
  LdVec3 P, T, N;
  IntrinsicPointAt3D(*win, i, 0, kappa, tau, P, T, N);
  EXPECT_EQ(P.x, 1);
  EXPECT_EQ(T.z, 1);
  EXPECT_EQ(N.y, 1);  // the fallback normal
  PlotItem& it = win->Item(i);
  ExprNode* saved = it.tree[2];
  it.tree[2] = nullptr;
  IntrinsicPointAt3D(*win, i, 1, kappa, tau, P, T, N);
  EXPECT_NEAR(Length(T), 1, 1e-15L);
  // The tree goes back to its item, so the refusal below is due to the two-component normal alone.
  it.tree[2] = saved;
  win->Dimension = 3;
  EXPECT_EQ(DrawIntrinsicCurve3D(*win, *dc, i, nullptr, 10, 5), 1);
  win->Dimension = 2;
}

TEST_F(IntrinsicTest, IndicatricesLieOnTheUnitSphere) {
  Make(501, 501, {-50, 50, -50, 50}, 3);
  Layer();
  win->Camera.boxMin = {-50, -50, -50};
  win->Camera.boxMax = {50, 50, 50};
  win->PlaneCode = 3;
  for (int selector = 0; selector <= 3; ++selector) {
    const int i = Helix(20);
    PlotItem& it = win->Item(i);
    it.derivedOp = 190;
    it.opt36 = static_cast<int16_t>(selector);
    std::vector<char> buffer(200000);
    TableText table(buffer.data(), buffer.size());
    EXPECT_EQ(DrawIntrinsicCurve3D(*win, *dc, i, &table, 22, 15), 0);
    const auto rows = Rows(table);
    // 2 pi x 20 = 125.7 is cut to 125 steps, and the start adds one row. Each row holds the arc
    // length and three coordinates.
    ASSERT_EQ(rows.size(), 126u) << selector;
    for (const auto& r : rows) {
      ASSERT_EQ(r.size(), 4u);
      const long double length = Length({r[1], r[2], r[3]});
      // Selector 0 tabulates the curve itself, which is not on the sphere, so only its size is
      // bounded.
      if (selector == 0) {
        EXPECT_LT(length, 10);
      } else {
        ASSERT_NEAR(length, 1, 1e-12L) << selector;
      }
    }
  }
}

TEST_F(IntrinsicTest, TablesRunForwardThenASeparatorThenBackward) {
  struct Case {
    int width;
    size_t dashes;
  };
  for (const Case c : {Case{9, 28}, Case{-1, 1}}) {
    const int i = Plane("2/(1+s*s)", "0,0", "1,0", 10);
    std::vector<char> buffer(100000);
    TableText table(buffer.data(), buffer.size());
    EXPECT_EQ(DrawIntrinsicCurve(*win, *dc, i, &table, c.width, 4), 0);
    const auto rows = Rows(table);
    // At density 10 the arc to 3 has 30 steps and 31 rows, the arc to -2 has 20 steps and 21 rows;
    // the separator stands between them. Both arcs start at s = 0, so that row appears twice.
    ASSERT_EQ(rows.size(), 31u + 1 + 21) << c.width;
    EXPECT_TRUE(rows[31].empty());
    const std::string text(table.View());
    const size_t at = text.find("\r\n-");
    ASSERT_NE(at, std::string::npos);
    // The search result points at the CR; two characters on is the first dash, and the distance to
    // the first other character is the length of the separator.
    EXPECT_EQ(text.find_first_not_of('-', at + 2) - (at + 2), c.dashes) << c.width;
    EXPECT_EQ(rows[0][0], 0);
    EXPECT_EQ(rows[30][0], 3);
    EXPECT_EQ(rows[32][0], 0);
    EXPECT_EQ(rows[52][0], -2);
  }
}

TEST_F(IntrinsicTest, StoppingTheForwardArcSkipsTheBackwardOne) {
  const int i = Plane("2/(1+s*s)", "0,0", "1,0", 10);
  win->stopAtPoll = 5;
  std::vector<char> buffer(100000);
  TableText table(buffer.data(), buffer.size());
  EXPECT_EQ(DrawIntrinsicCurve(*win, *dc, i, &table, 9, 4), 83);
  const auto rows = Rows(table);
  // The start and five steps: the row of the step at which S arrives is still written, but no
  // separator follows.
  EXPECT_EQ(rows.size(), 6u);
  for (const auto& r : rows) EXPECT_GE(r[0], 0);
}

TEST_F(IntrinsicTest, StepCounts) {
  struct Case {
    long double s;
    int16_t density;
    int32_t n;
  };
  // The count is |s| times the density, cut to a whole number and never below 10: 0.19 x 50 = 9.5
  // gives 10, as does a density of zero or less. A product too large for 32 bits is held at
  // 2147483647, while an infinite or undefined s gives 0, meaning no steps.
  const Case cases[] = {{0, 50, 10},       {2, 0, 10},         {2, -3, 10},       {-2, 50, 100},
                        {0.19L, 50, 10},   {1e12L, 32767, 2147483647},
                        {INFINITY, 50, 0}, {NAN, 50, 0}};
  for (const Case& c : cases) EXPECT_EQ(IntrinsicStepCount(c.s, c.density), c.n) << (double)c.s;
}

}  // namespace
