// Solutions of dy/dx = f(x, y): the three methods and their orders, the
// asymptote guard, tables and their limits, the strokes on the screen and
// in SVG and PicTeX files, live tracing and the record check.
#include <cmath>
#include <string>
#include <vector>

#include "traject/live_drawing.h"
#include "traject/orbit_records.h"
#include "traject/slope_solutions.h"
#include "traject/table_rows.h"
#include "traject/tests/picture_file_test.h"

namespace {

// Integrates small equations with known solutions in a test window and compares single steps,
// table rows and strokes with them. Slope puts f into an item's third tree, and Record hangs a
// start, a step size and a method on item 0. Steps then calls IvpStep1 directly, while Table and
// Drawn send the record through DrawSlopeSolution, with and without a text for the rows. They
// share one window, so it must be made before the item, and the item before its record. The
// window's poll counter shows whether a drawing got as far as stepping.
constexpr int16_t kSolutionColour = 5;

class SlopeTest : public PictureFileTest {
 protected:
  void SetUp() override {
    PictureFileTest::SetUp();
    Make();
    win->InfiniteSlope = 1;
  }
  // The two empty texts compile to null trees, so f lands in tree[2], the one Steps hands to
  // IvpStep1. A second call adds item 1, which Record does not reach.
  PlotItem& Slope(const std::string& f) { return AddItem(211, {"", "", f}); }
  OrbitRecord* Record(LdVec2 start, long double h, int16_t method) {
    return NewSlopeOrbit(*win, 0, {start.x, start.y, 0}, h, kSolutionColour, method, 1);
  }
  // y after n steps of h from p.
  LdVec2 Steps(uint16_t method, LdVec2 p, long double h, int n) {
    // IvpStep1 moves p in place and returns 0 for a step taken; p is a copy, so the caller's start
    // stays as it was.
    for (int k = 0; k < n; ++k) EXPECT_EQ(IvpStep1(*win, win->Item(0).tree[2], method, p, h), 0);
    return p;
  }
  std::string Table(OrbitRecord* rec, std::vector<char>& buffer) {
    TableText text(buffer.data(), buffer.size());
    TBitmap bmp = Blank();
    TMemoryDC dc(bmp);
    DrawSlopeSolution(*win, dc, 0, *rec, &text, 8, 4);
    return std::string(text.View());
  }
  TBitmap Drawn(OrbitRecord* rec, int* key = nullptr) {
    TBitmap bmp = Blank();
    TMemoryDC dc(bmp);
    const int k = DrawSlopeSolution(*win, dc, 0, *rec, nullptr, 8, 4);
    if (key) *key = k;
    return bmp;
  }
  // The start has a row of its own, so n steps give n + 1 rows.
  static int Rows(const std::string& table) { return Count(table, "\r\n"); }
};

struct MethodRow {
  uint16_t method;
  // For y' = y from (0, 1) with h = 0.1: Euler gives 1 + 0.1, the modified method adds h^2/2 =
  // 0.005, and Runge-Kutta goes on to the h^4/24 term.
  long double firstY;
  long double errorAtOne;
  double minRatio, maxRatio;  // of the errors when h is halved
};

TEST_F(SlopeTest, ThreeMethodsOfTheirOrders) {
  Slope("y");
  const MethodRow rows[] = {
      {kEulerMethod, 1.1L, -0.124539L, 1.9, 2.0},
      {kModifiedEulerMethod, 1.105L, -0.00420098L, 3.8, 4.0},
      {2, 1.1051708333333L, -2.08432e-6L, 15, 16},
      // Any other method word steps as Runge-Kutta.
      {7, 1.1051708333333L, -2.08432e-6L, 15, 16},
  };
  for (const MethodRow& r : rows) {
    SCOPED_TRACE(r.method);
    const LdVec2 first = Steps(r.method, {0, 1}, 0.1L, 1);
    EXPECT_NEAR(static_cast<double>(first.x), 0.1, 1e-15);
    EXPECT_NEAR(static_cast<double>(first.y), static_cast<double>(r.firstY), 1e-12);
    // Ten steps of 0.1 and twenty of 0.05 both end at x = 1, where y is e. Halving h divides the
    // error by about 2, 4 or 16 for orders 1, 2 and 4; Euler's 1.1^10 = 2.59374 misses e by
    // -0.124539.
    const long double e10 = Steps(r.method, {0, 1}, 0.1L, 10).y - std::exp(1.0L);
    const long double e20 = Steps(r.method, {0, 1}, 0.05L, 20).y - std::exp(1.0L);
    EXPECT_NEAR(static_cast<double>(e10 / r.errorAtOne), 1.0, 1e-5);
    EXPECT_GE(static_cast<double>(e10 / e20), r.minRatio);
    EXPECT_LE(static_cast<double>(e10 / e20), r.maxRatio);
  }
}

TEST_F(SlopeTest, TheGuardStopsInFrontOfAnAsymptote) {
  Slope("1/x");
  OrbitRecord* rec = Record({-0.05L, 0}, 0.1L, kEulerMethod);
  std::vector<char> buffer(10000);
  // The one row is the start: a step from -0.05 to 0.05 would jump over the pole at 0.
  EXPECT_EQ(Rows(Table(rec, buffer)), 1);
  LdVec2 p{-0.05L, 0};
  EXPECT_EQ(IvpStep1(*win, win->Item(0).tree[2], kEulerMethod, p, 0.1L), 1);

  win->InfiniteSlope = 0;
  p = {-0.05L, 0};
  EXPECT_EQ(IvpStep1(*win, win->Item(0).tree[2], kEulerMethod, p, 0.1L), 0);
  EXPECT_NEAR(static_cast<double>(p.x), 0.05, 1e-15);
  // Without the guard the step is taken across the pole: y = 0 + 0.1 * (1 / -0.05) = -2.
  EXPECT_NEAR(static_cast<double>(p.y), -2, 1e-12);
  EXPECT_GT(Rows(Table(rec, buffer)), 1);
}

// The result is 0 inside, 1 when y is out and 2 when x is out. (-6, 9) is out both ways and gives
// 2, which pins the order of the tests.
TEST_F(SlopeTest, InViewTestsXFirstWithTheBoundsIn) {
  struct Row {
    LdVec2 q;
    int expected;
  } rows[] = {{{5, 5}, 0}, {{-5, -5}, 0}, {{0, 5.001L}, 1}, {{0, -6}, 1}, {{5.001L, 0}, 2}, {{-6, 9}, 2}};
  for (const Row& r : rows) EXPECT_EQ(IvpPointInView(*win, r.q), r.expected) << r.q.x << ", " << r.q.y;
}

TEST_F(SlopeTest, TablesEndByTheirLimitOrTheirText) {
  Slope("y");
  // The extra byte holds the terminating zero of a text filled to its limit.
  std::vector<char> buffer(kTableTextLimit + 1);
  // 20 steps from the start, also far outside the view.
  OrbitRecord* rec = Record({0, 1}, 0.1L, 2);
  std::string table = Table(rec, buffer);
  EXPECT_EQ(Rows(table), 21);
  // The last x is 20 * 0.1 = 2, where y = e^2 is about 7.39, above the view's top at 5.
  EXPECT_NE(table.find("2.0000"), std::string::npos) << table;

  // An end value of 1.5 or less sets no limit: the text's size ends it.
  Slope("0");
  win->SuppressKeyPolling = true;
  win->polls = 0;
  // This record belongs to item 1, whose slope of 0 keeps y at 1, so the rows stay short and
  // nearly equal in length.
  OrbitRecord* level = NewSlopeOrbit(*win, 1, {0, 1, 0}, 0.1L, kSolutionColour, 0, 1);
  level->endT = 1;
  TableText text(buffer.data(), buffer.size());
  TBitmap bmp = Blank();
  TMemoryDC dc(bmp);
  DrawSlopeSolution(*win, dc, 1, *level, &text, 8, 4);
  EXPECT_LT(text.Length(), kTableTextLimit);
  // A table ended by its text stops less than one row short of the limit, and a row here is far
  // below 200 characters.
  EXPECT_GT(text.Length(), kTableTextLimit - 200);
  EXPECT_EQ(win->polls, 0);
}

TEST_F(SlopeTest, AStepBelowTheResolutionOfXEndsTheSolution) {
  Make(501, 501, {1e6L - 1, 1e6L + 1, -1, 1});
  Slope("0");
  // An 80-bit long double near 1e6 has a spacing of about 5.7e-14, so adding 1e-14 leaves x
  // unchanged and the solution could never advance. The view is moved to 1e6 so that the start
  // lies inside it and cannot be the reason for stopping.
  OrbitRecord* rec = Record({1e6L, 0}, 1e-14L, kEulerMethod);
  Drawn(rec);
  EXPECT_EQ(win->polls, 0);
}

TEST_F(SlopeTest, DocumentsWithoutAUsableStepAreRefused) {
  PlotItem& it = Slope("y");
  OrbitRecord* rec = Record({0, 1}, 0.1L, 0);
  EXPECT_TRUE(OrbitListUsable(it));
  // The size of h counts, not its sign: 1e-17 is refused either way, while -1e-16 below is
  // accepted. NaN needs its own case because every ordered comparison with it is false.
  for (long double h : {0.0L, 1e-17L, -1e-17L, static_cast<long double>(NAN), static_cast<long double>(INFINITY)}) {
    rec->stepSize = h;
    EXPECT_FALSE(OrbitRecordUsable(it, *rec)) << static_cast<double>(h);
  }
  rec->stepSize = -1e-16L;
  EXPECT_TRUE(OrbitRecordUsable(it, *rec));
}

// y = 6 - x^2 from (-3, -3) leaves the view at its top and comes back.
TEST_F(SlopeTest, LeavingAtTheTopBreaksTheCurveOrEndsIt) {
  PlotItem& it = Slope("-2x");
  OrbitRecord* rec = Record({-3, -3}, 0.01L, 2);
  win->SuppressKeyPolling = true;
  // The curve passes y = 5 at x = -1 and again at x = 1. With flag52 at 0 it is followed through
  // the gap and gives two pieces; with 1 it ends at the first crossing.
  for (uint8_t limit : {0, 1}) {
    SCOPED_TRACE(limit);
    it.flag52 = limit;
    const std::string svg = Svg("s.svg", [&] { Drawn(rec); });
    EXPECT_EQ(Count(svg, "<path"), limit ? 1 : 2) << svg;
    EXPECT_EQ(Run("xmllint --noout --nonet s.svg"), 0) << Read("run.log");
    const TBitmap picture = RenderSvg("s.svg");
    const std::string tex = Body("s.tex", &OutputMode::TeXMode, [&] { Drawn(rec); });
    EXPECT_EQ(Count(tex, "\\plot"), limit ? 1 : 2) << tex;
    // The exported text is only a picture's body, so it gets a document and a coordinate system
    // around it before latex can read it.
    std::ofstream(dir + "/doc.tex") << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n"
                                       "\\beginpicture\n\\setcoordinatesystem units <1pt,1pt>\n"
                                    << tex << "\n\\endpicture\n\\end{document}\n";
    EXPECT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << Read("run.log");

    // On the screen: the left arm always; the right arm (x = 2, y = 2 at
    // pixel (350, 150)) only without the limit.
    const TBitmap bmp = Drawn(rec);
    // A unit is 50 pixels and the centre is (250, 250), so x = -2, y = 2 falls on (150, 150). The
    // 5 x 5 search allows for small differences between the screen's strokes and the rendered SVG.
    auto inkNear = [&](const TBitmap& b, int x, int y) {
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (b.GetPixel(x + dx, y + dy) != kWhite) return true;
      return false;
    };
    EXPECT_TRUE(inkNear(bmp, 150, 150));
    EXPECT_EQ(inkNear(bmp, 350, 150), limit == 0);
    EXPECT_TRUE(inkNear(picture, 150, 150));
    EXPECT_EQ(inkNear(picture, 350, 150), limit == 0);
  }
}

TEST_F(SlopeTest, AStartOutsideTheViewMakesNoStep) {
  PlotItem& it = Slope("y");
  struct Row {
    LdVec2 start;
    uint8_t limit;
    // A start with x outside makes no step even though h = -0.1 leads back towards the view. With
    // only y outside it depends on flag52: from (0, 6) the curve 6e^x falls below 5 near x =
    // -0.18, so without the limit it is worth following.
    bool steps;
  } rows[] = {{{6, 0}, 0, false}, {{0, 6}, 1, false}, {{0, 6}, 0, true}, {{0, 1}, 1, true}};
  for (const Row& r : rows) {
    it.flag52 = r.limit;
    OrbitRecord* rec = Record(r.start, -0.1L, 0);
    win->polls = 0;
    Drawn(rec);
    EXPECT_EQ(win->polls > 0, r.steps) << r.start.x << ", " << r.start.y;
  }
}

TEST_F(SlopeTest, LiveSolutionsGetOverlaysOnlyWithoutAKey) {
  Slope("x-y");
  {
    TClientDC screen(*win);
    win->RecreateLayers(1, screen);
  }
  // Poll numbers start at 1, so -1 never matches and the trace runs to its end; 3 makes the third
  // poll return key 83, which comes back as the result.
  for (int stopAt : {-1, 3}) {
    SCOPED_TRACE(stopAt);
    win->polls = 0;
    win->stopAtPoll = stopAt;
    win->overlayPaints = 0;
    const int key = AddSlopeOrbitLive(*win, 0, {0, 1, 7}, 0.1L, 1, 2);
    EXPECT_EQ(key, stopAt < 0 ? 0 : 83);
    EXPECT_EQ(win->overlayPaints, stopAt < 0 ? 1 : 0);
    // The record is checked in both rounds, since a key press ends the drawing but must leave a
    // complete record in the item's list.
    const OrbitRecord* head = win->Item(0).orbits;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->startZ, 7);
    EXPECT_EQ(head->endT, 20);
    EXPECT_EQ(head->axisCode, 1);
    EXPECT_EQ(head->orbitPen.width, 2);
    EXPECT_EQ(head->stepSize, 0.1L);
    EXPECT_EQ(win->Modified, 1);
  }
}

}  // namespace
