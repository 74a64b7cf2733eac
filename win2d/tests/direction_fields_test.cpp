// Direction fields of flow and dy/dx items: the grid about the view's
// centre, the marks' screen length and direction, arrows in proportion,
// rest points, restrictions, the pull-back at the view's edge, the key
// polls, the log-axes trees, the picture files, and the dy/dx items'
// solutions under their field.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "items/orbit_record.h"
#include "traject/orbit_records.h"
#include "win2d/direction_fields.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

class DirectionFieldTest : public CurveTest {
 protected:
  static constexpr int16_t kSolutionColour = 9;

  // dy/dx = h with slope marks in blue.
  PlotItem& Slope(const char* h) {
    PlotItem& it = Add(ItemKind::Slope, {{2, h}}, 0, 1);
    it.opt24 = kBlue;
    return it;
  }
  // x' = f, y' = g with arrows in blue.
  PlotItem& Flow(const char* f, const char* g, const char* restriction = nullptr) {
    std::vector<std::pair<int, std::string>> texts{{0, f}, {1, g}};
    if (restriction) texts.push_back({3, restriction});
    const int i = win->Inv->LastUsedIndex + 1;
    PlotItem& it = Add(ItemKind::Flow, texts, 0, 1);
    if (restriction) {
      it.flag50 = 1;
      CompileItem(*win, i);
    }
    it.opt24 = kBlue;
    it.opt16 = 2;
    return it;
  }
  // The item's field alone on a fresh page.
  TBitmap& Field(int index = 0, int* key = nullptr) {
    page = std::make_unique<TBitmap>(win->ClientWidth, win->ClientHeight);
    TMemoryDC dc(*page);
    dc.FillRect(TRect{0, 0, win->ClientWidth, win->ClientHeight}, TBrush(Background()));
    const int k = win->DrawDirectionField(dc, index);
    if (key) *key = k;
    return *page;
  }
  TPoint Px(LdVec2 p) const {
    TPoint out;
    win->WorldToScreen(p, &out);
    return out;
  }
  bool IsBlue(int x, int y) const { return page->GetPixel(x, y) == Blue(); }
  int BlueIn(TRect r) const {
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; ++x)
        if (x >= 0 && y >= 0 && x < page->Width() && y < page->Height() && IsBlue(x, y)) ++n;
    return n;
  }
  struct SvgLine {
    int x1, y1, x2, y2;
  };
  std::vector<SvgLine> Lines(const std::string& svg) {
    std::vector<SvgLine> out;
    for (const std::string& e : SvgElements(svg, "line"))
      out.push_back({Attribute(e, "x1"), Attribute(e, "y1"), Attribute(e, "x2"), Attribute(e, "y2")});
    return out;
  }
  std::unique_ptr<TBitmap> page;
};

TEST_F(DirectionFieldTest, TheGridIsSymmetricAboutTheCentreAndStopsShortOfTheEdges) {
  struct Case {
    const char* name;
    int w, h;
    LdBox view;
    size_t lines, points;
    int columns, rows;
  };
  const Case cases[] = {
      {"400 x 400 over [-5, 5]^2", 400, 400, {-5, 5, -5, 5}, 400, 361, 19, 19},
      {"800 x 400 over [-10, 10] x [-5, 5]", 800, 400, {-10, 10, -5, 5}, 800, 741, 39, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.w, c.h, c.view);
    PlotItem& it = Slope("0");
    ExportSvg("field.svg");
    ASSERT_EQ(Run("xmllint --noout --nonet field.svg"), 0) << Read("run.log");
    ASSERT_EQ(Run("rsvg-convert -o field.png field.svg"), 0) << Read("run.log");
    const auto lines = Lines(Read("field.svg"));
    EXPECT_EQ(lines.size(), c.lines);
    std::set<std::pair<int, int>> points;
    std::set<int> xs, ys;
    for (const SvgLine& l : lines) {
      points.insert({(l.x1 + l.x2) / 2, l.y1});
      xs.insert((l.x1 + l.x2) / 2);
      ys.insert(l.y1);
      EXPECT_EQ(l.y1, l.y2);  // dy/dx = 0
      EXPECT_EQ(std::abs(l.x2 - l.x1), 15);
    }
    EXPECT_EQ(points.size(), c.points);
    ASSERT_EQ(static_cast<int>(xs.size()), c.columns);
    ASSERT_EQ(static_cast<int>(ys.size()), c.rows);
    // Every half unit, from 0.5 inside the left and bottom edges.
    EXPECT_NEAR(*xs.begin(), Px({c.view.xmin + 0.5L, 0}).x, 1);
    EXPECT_NEAR(*xs.rbegin(), Px({c.view.xmax - 0.5L, 0}).x, 1);
    EXPECT_EQ(*ys.begin(), Px({0, c.view.ymax - 0.5L}).y);
    EXPECT_EQ(*ys.rbegin(), Px({0, c.view.ymin + 0.5L}).y);
    EXPECT_EQ(it.rangeLo[0], c.view.xmin + 1e-16L);
    EXPECT_EQ(it.rangeHi[1], c.view.ymax - 1e-16L);
    EXPECT_EQ(it.fieldScale, 7.5L);
  }
}

TEST_F(DirectionFieldTest, AGridCountOutsideOneToAHundredDrawsNoField) {
  for (int16_t n : {0, -5, 101}) {
    SCOPED_TRACE(n);
    Make();
    Slope("0").opt14 = n;
    int key = -1;
    Field(0, &key);
    EXPECT_EQ(BlueIn({0, 0, 500, 500}), 0);
    EXPECT_EQ(key, 0);
  }
}

TEST_F(DirectionFieldTest, ASlopeMarkIsTheSameNumberOfPixelsLongAlongItsScreenDirection) {
  // dy/dx = x at (0, 2): horizontal, 7.5 pixels either side.
  Slope("X");
  Field();
  const TPoint p = Px({0, 2});
  EXPECT_TRUE(IsBlue(p.x - 5, p.y));
  EXPECT_TRUE(IsBlue(p.x + 5, p.y));
  EXPECT_FALSE(IsBlue(p.x - 10, p.y));
  EXPECT_FALSE(IsBlue(p.x + 10, p.y));
  EXPECT_FALSE(IsBlue(p.x, p.y - 3));
  // A steep slope gives vertical marks, on unequal scales too.
  for (LdBox view : {LdBox{-5, 5, -5, 5}, LdBox{-5, 5, -50, 50}}) {
    Make(501, 501, view);
    Slope("10^30");
    Field();
    const TPoint q = Px({0.5L, view.ymax * 0.4L});
    EXPECT_TRUE(IsBlue(q.x, q.y - 5));
    EXPECT_TRUE(IsBlue(q.x, q.y + 5));
    EXPECT_FALSE(IsBlue(q.x, q.y - 10));
    EXPECT_FALSE(IsBlue(q.x - 3, q.y));
  }
  // A slope of 1 on a view twice as tall as wide rises half as steeply.
  Make(501, 501, {-5, 5, -10, 10});
  Slope("1");
  Field();
  const TPoint r = Px({1, 4});
  EXPECT_TRUE(IsBlue(r.x + 4, r.y - 2));
  EXPECT_TRUE(IsBlue(r.x - 4, r.y + 2));
  EXPECT_FALSE(IsBlue(r.x + 4, r.y - 4));
  EXPECT_FALSE(IsBlue(r.x + 8, r.y - 4));  // 7.5 pixels along the mark
}

TEST_F(DirectionFieldTest, ArrowsPointAlongTheFieldAndRestPointsShowNothing) {
  Flow("Y", "-X");
  Field();
  // At (0, 2) towards +x, at (2, 0) towards -y.
  const TPoint a = Px({0, 2}), b = Px({2, 0}), o = Px({0, 0});
  EXPECT_TRUE(IsBlue(a.x + 10, a.y));
  EXPECT_FALSE(IsBlue(a.x - 5, a.y));
  EXPECT_TRUE(IsBlue(b.x, b.y + 10));
  EXPECT_FALSE(IsBlue(b.x, b.y - 5));
  EXPECT_EQ(BlueIn({o.x - 3, o.y - 3, o.x + 3, o.y + 3}), 0);
  // The head's barbs lie behind the tip, off the shaft.
  EXPECT_GT(BlueIn({a.x + 9, a.y - 4, a.x + 15, a.y - 1}), 0);
  EXPECT_GT(BlueIn({a.x + 9, a.y + 1, a.x + 15, a.y + 4}), 0);
}

TEST_F(DirectionFieldTest, ProportionalArrowsScaleByTheLongestVector) {
  PlotItem& it = Flow("X", "0");
  it.flag55 = 1;  // "[1.5]"
  Field();
  // Row y = 2: 15 pixels at x = +-4.5, 5 at +-1.5, none at 0.
  struct Case {
    long double x;
    int length;
  };
  for (const Case& c : {Case{4.5L, 15}, Case{-4.5L, -15}, Case{1.5L, 5}, Case{-1.5L, -5}}) {
    SCOPED_TRACE(static_cast<double>(c.x));
    const TPoint p = Px({c.x, 2});
    const int s = c.length > 0 ? 1 : -1;
    EXPECT_TRUE(IsBlue(p.x + c.length - s, p.y));
    EXPECT_FALSE(IsBlue(p.x + c.length + 2 * s, p.y));
    EXPECT_FALSE(IsBlue(p.x - 2 * s, p.y));
  }
  const TPoint z = Px({0, 2});
  EXPECT_EQ(BlueIn({z.x - 3, z.y - 3, z.x + 3, z.y + 3}), 0);
}

TEST_F(DirectionFieldTest, ARestrictionLeavesItsOutsideEmptyAndNoRestrictionTextMeansNone) {
  struct Case {
    const char* name;
    const char* restriction;
    bool leftHalf;
  };
  for (const Case& c : {Case{"x > 0", "X", false}, Case{"flag without a text", "", true}}) {
    SCOPED_TRACE(c.name);
    Make();
    PlotItem& it = Flow("1", "1", c.restriction);
    ASSERT_EQ(it.flag50, 1);
    ASSERT_EQ(it.tree[3] != nullptr, c.restriction[0] != '\0');
    Field();
    EXPECT_EQ(BlueIn({0, 0, 240, 500}) > 0, c.leftHalf);
    EXPECT_GT(BlueIn({260, 0, 500, 500}), 0);
  }
}

TEST_F(DirectionFieldTest, TheMarkLengthMayFollowAParameterAndBelowTwoPixelsNothingIsDrawn) {
  struct Case {
    long double a;
    int16_t mode;
    long double stored;
    bool drawn;
  };
  const Case cases[] = {{0.1L, 2, 1, false}, {0.3L, 1, 1.5L, false}, {0.4L, 1, 2, true}, {2, 2, 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.a));
    Make();
    PlotItem& it = Flow("1", "0");
    it.opt16 = c.mode;
    it.opt32 = 1;  // A
    win->Interp.SetVariable(1, c.a);
    Field();
    EXPECT_EQ(it.fieldScale, c.stored);
    EXPECT_EQ(BlueIn({0, 0, 500, 500}) > 0, c.drawn);
  }
}

TEST_F(DirectionFieldTest, AMarkEndOutsideTheViewIsPulledBackToItsPoint) {
  PlotItem& it = Slope("0");
  it.opt18 = 100;
  ExportSvg("long.svg");
  std::map<int, std::pair<int, int>> onRow;  // x1 -> (x2, y)
  const int row = Px({0, 2}).y;
  std::set<std::pair<int, int>> ends;
  for (const SvgLine& l : Lines(Read("long.svg")))
    if (l.y1 == row) ends.insert({std::min(l.x1, l.x2), std::max(l.x1, l.x2)});
  const int p = Px({-4.5L, 2}).x, q = Px({4.5L, 2}).x, c = Px({0, 2}).x;
  EXPECT_EQ(ends.count({p, p + 50}), 1u);  // only the right half
  EXPECT_EQ(ends.count({q - 50, q}), 1u);
  EXPECT_EQ(ends.count({c - 50, c + 50}), 1u);
}

TEST_F(DirectionFieldTest, AKeyAfterAColumnStopsTheFieldButOneInThePrePassOnlyShortensIt) {
  // Ten columns, each with its poll.
  Flow("1", "0");
  win->stopAtPoll = 3;
  int key = 0;
  Field(0, &key);
  EXPECT_EQ(key, kStopKey);
  EXPECT_EQ(win->polls, 3);
  // Columns 0, -0.5 and -1 and their mirrors are drawn, -1.5 not.
  EXPECT_GT(BlueIn({Px({-1, 0}).x, 0, Px({-1, 0}).x + 3, 500}), 0);
  EXPECT_EQ(BlueIn({Px({-1.5L, 0}).x - 1, 0, Px({-1.5L, 0}).x + 4, 500}), 0);
  EXPECT_GT(BlueIn({Px({1, 0}).x, 0, Px({1, 0}).x + 3, 500}), 0);
  // With polling suspended the field polls nothing, its pre-pass still
  // does, and a key there is not passed on.
  for (bool suspended : {true, false}) {
    SCOPED_TRACE(suspended);
    Make();
    PlotItem& it = Flow("X", "0");
    it.flag55 = 1;
    win->SuppressKeyPolling = suspended;
    win->stopAtPoll = 1;
    Field(0, &key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(win->polls, suspended ? 1 : 11);
    // The pre-pass saw only the column x = 0, all rest points: nothing to
    // scale by, so the arrow at x = 1.5 has its full 15 pixels.
    const TPoint p = Px({1.5L, 2});
    EXPECT_TRUE(IsBlue(p.x + 14, p.y));
  }
}

TEST_F(DirectionFieldTest, OnLogAxesTheFieldUsesRewrittenTreesForTheCallOnly) {
  Make(501, 501, {-1, 3, -1, 3});
  win->LogAxesMode = 3;
  win->LogRangeX = win->LogRangeY = {0.1L, 1000};
  win->AltViewBox = {-1, 3, -1, 3};
  PlotItem& it = Flow("X", "Y");
  ExprNode* own[2] = {it.tree[0], it.tree[1]};
  ExportSvg("log.svg");
  EXPECT_EQ(it.tree[0], own[0]);
  EXPECT_EQ(it.tree[1], own[1]);
  EXPECT_EQ(it.rangeLo[0], -1);
  EXPECT_EQ(it.rangeHi[1], 3);
  // x' = x, y' = y: the same rate of both exponents, arrows at 45 degrees.
  std::vector<SvgLine> shafts;
  for (const SvgLine& l : Lines(Read("log.svg")))
    if (std::hypot(l.x2 - l.x1, l.y2 - l.y1) > 10) shafts.push_back(l);
  // No inset here: the walk may or may not reach the rectangle's edge.
  ASSERT_GE(shafts.size(), 400u);
  for (const SvgLine& l : shafts) {
    EXPECT_NEAR(l.x2 - l.x1, 11, 1);
    EXPECT_NEAR(l.y1 - l.y2, 11, 1);
  }
}

TEST_F(DirectionFieldTest, TheRangeWindowMapsEachMarkAndWalksTheRectangleItsDomainStored) {
  Add(ItemKind::PlaneMap, {{0, "X+1"}, {1, "2*Y"}}, 0, 1).visible = 0;
  win->RangeWindow = 1;
  win->MappingItemIndex = 0;
  PlotItem& it = Slope("0");
  // The domain window's rectangle: [-2, 2] x [-1, 1].
  it.rangeLo[0] = -2 + 1e-16L;
  it.rangeHi[0] = 2 - 1e-16L;
  it.rangeLo[1] = -1 + 1e-16L;
  it.rangeHi[1] = 1 - 1e-16L;
  Field(1);
  EXPECT_EQ(it.rangeLo[0], -2 + 1e-16L);  // kept
  // The point (0.5, 0.5) shows at (1.5, 1), its horizontal mark too.
  const TPoint p = Px({1.5L, 1});
  EXPECT_TRUE(IsBlue(p.x - 5, p.y));
  EXPECT_TRUE(IsBlue(p.x + 5, p.y));
  EXPECT_FALSE(IsBlue(p.x, p.y - 3));
  // Nothing beyond the image of the rectangle: x = 1 + 2 is its edge.
  EXPECT_EQ(BlueIn({Px({3.5L, 0}).x, 0, 500, 500}), 0);
  // Shown through the item layer, and not once the domain excludes it.
  for (int16_t mark : {0, 30000}) {
    it.opt34 = mark;
    TBitmap& b = Paint();
    EXPECT_EQ(b.GetPixel(p.x - 5, p.y) == Blue(), mark == 0) << mark;
  }
}

TEST_F(DirectionFieldTest, ADyDxItemDrawsItsSolutionsFirstAndItsFieldOverThem) {
  PlotItem& it = Slope("0");
  for (long double y0 : {2.0L, -2.0L}) {
    ASSERT_NE(NewSlopeOrbit(*win, 0, {-5, y0, 0}, 0.1L, kSolutionColour, 2, 1), nullptr);
  }
  TBitmap& b = Paint();
  const ColorRef solution = win->PaletteColor(kSolutionColour);
  for (long double y0 : {2.0L, -2.0L}) {
    SCOPED_TRACE(static_cast<double>(y0));
    const TPoint mark = Px({0, y0}), between = Px({0.25L, y0});
    EXPECT_EQ(b.GetPixel(mark.x, mark.y), Blue());  // the field's pixel wins
    EXPECT_EQ(b.GetPixel(between.x, between.y), solution);
  }
  EXPECT_EQ(win->keys.at(0), 0);
}

TEST_F(DirectionFieldTest, AFamilyOfDyDxItemsDrawsAFieldPerMember) {
  Make(400, 400);
  PlotItem& it = Slope("A*X");
  it.familyOn = 1;
  it.familyLetter = 1;
  it.familyFrom = 0;
  it.familyTo = 2;
  it.familySteps = 2;
  ExportSvg("family.svg");
  const auto lines = Lines(Read("family.svg"));
  EXPECT_EQ(lines.size(), 1200u);
  // The member A = 2 at (1, 1): slope 2.
  int steep = 0;
  for (const SvgLine& l : lines)
    if (std::abs((l.x1 + l.x2) / 2 - Px({1, 1}).x) <= 1 && std::abs((l.y1 + l.y2) / 2 - Px({1, 1}).y) <= 1 &&
        std::abs(l.y2 - l.y1) > 10)
      ++steep;
  EXPECT_GE(steep, 1);
}

TEST_F(DirectionFieldTest, FieldsInPicTeXAndEpsReachTheirConsumers) {
  Slope("X-Y");
  PlotItem& f = Flow("Y", "-X");
  f.flag55 = 1;
  ExportTeX("field.tex", 1);
  ExpectLaTeXCompiles("field");
  ExportEps("field.eps");
  ExpectEpsInsideItsBoundingBox("field");
}

}  // namespace
