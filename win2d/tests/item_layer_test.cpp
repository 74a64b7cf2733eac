// The item layer of the 2D window as the user sees it: shades under the
// grid and the curves, points above everything, region dots on their own
// sub-lattices, the S key, the caption while it draws, frames of
// transformed copies, the guide lines of points, and the picture files.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "interp/number_lists.h"
#include "interp/plot_records.h"
#include "services/region_records.h"
#include "win2d/item_layer.h"
#include "win2d/riemann_dlg.h"
#include "win2d/tests/plot2_test_fixture.h"
#include "win2d/tests/renderer_test_win.h"
#include "win2d/transformed_items.h"
#include "win2d/tests/picture_exports.h"
#include "platform/testing/test_folder.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// A 2D window whose key polls can answer S at a chosen poll, and which
// notes its caption at every poll.
class PolledPlot2Win : public TPlot2Win {
 public:
  PolledPlot2Win() : TPlot2Win(nullptr, "semnome1.kv2") { FormatVersion = 55; }
  // The count goes up before the comparison, so stopAtPoll counts from one: 1 answers S at the
  // very first poll, and -1 is never met because polls only grows from 0. The caption is noted
  // before the answer, so the poll that stops the drawing is recorded too.
  int PollKey() override {
    ++polls;
    captions.insert(GetCaption());
    if (polls == stopAtPoll) return kStopKey;
    return TPlot2Win::PollKey();
  }
  int polls = 0;
  int stopAtPoll = -1;
  // A set keeps one copy of a caption however many polls saw it, so count() gives 1 for a caption
  // shown during the drawing and 0 for one that was not.
  std::set<std::string> captions;
};

class ItemLayerTest : public Plot2Test {
 protected:
  static constexpr int16_t kCurveColour = 5;
  static constexpr int16_t kShadeColour = 9;
  static constexpr int16_t kPointColour = 12;
  static constexpr int16_t kAxesColour = 3;

  // Axes and grid are switched off so that the pixels a test counts come from the items it adds; a
  // test about the axes turns them on again itself. Polling must not be suppressed, since the S
  // key tests depend on PollKey being reached while the window draws.
  void SetUp() override {
    Plot2Test::SetUp();
    auto w = std::make_unique<PolledPlot2Win>();
    ASSERT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    w->UpdateView();
    windows.push_back(std::move(w));
    PolledPlot2Win& p = Polled();
    p.SetViewExtents(0, 0, 5, 4, true);
    p.ColourIndexTable[0] = 1;
    p.AxesShown = 0;
    p.GridFlags = 0;
    p.GridDots = 0;
    p.SuppressKeyPolling = false;
  }
  // The cast is unchecked. It holds only while Win() gives the window that SetUp pushed, which is
  // a PolledPlot2Win.
  PolledPlot2Win& Polled() { return static_cast<PolledPlot2Win&>(Win()); }

  // Returns the item's index, which shades, regions and transformed copies use to refer to the
  // curve. The range from -5 to 5 covers the full width of the view set in SetUp.
  int Curve(const char* formula, int16_t colour = kCurveColour) {
    const int i = AddItem(ItemKind::Explicit, {{1, formula}});
    Win().Item(i).pen = {colour, 1, 0};
    Win().Item(i).rangeLo[0] = -5;
    Win().Item(i).rangeHi[0] = 5;
    return i;
  }
  // The guides value holds one base-4 digit for each guide line, the lowest for the line to the y
  // axis. For example 1 + 4 * 2 = 9 has digit 0 equal to 1 (thin) and digit 1 equal to 2 (dotted).
  // Without guides the flag stays off and the code is 0.
  int Point(const char* a, const char* b, bool polar = false, int16_t guides = 0) {
    const int i = AddItem(ItemKind::Point, {{0, a}, {1, b}});
    PlotItem& it = Win().Item(i);
    it.polarFlag = polar ? 1 : 0;
    it.pen = {kPointColour, 3, 0};
    it.polynomialFlag = guides > 0;
    it.opt24 = guides;
    return i;
  }
  // The new record goes to the head of the window's list, so the latest shade comes first. The
  // second bound is either the index of another curve or a marker such as kShadeAbove, and both
  // travel in the same unsigned field.
  void Shade(uint16_t first, uint16_t second, int16_t letters = 0, bool restricted = false) {
    auto* s = new ShadeRecord;
    s->firstItem = first;
    s->secondBound = second;
    s->packedLetters = letters;
    s->restricted = restricted;
    s->color = kShadeColour;
    s->next = Win().Shades;
    Win().Shades = s;
  }
  TPoint Px(LdVec2 p) {
    TPoint out;
    Win().WorldToScreen(p, &out);
    return out;
  }
  ColorRef Colour(int16_t index) { return Win().PaletteColor(index); }
  ColorRef At(const TBitmap& b, LdVec2 p) {
    const TPoint q = Px(p);
    return b.GetPixel(q.x, q.y);
  }
  // Pixels of the colour in the square of half-size r about world point p.
  int CountNear(const TBitmap& b, LdVec2 p, int r, ColorRef c) {
    const TPoint q = Px(p);
    int n = 0;
    // Both ends are included, so r = 1 looks at 3 by 3 = 9 pixels and r = 8 at 17 by 17 = 289. The
    // part of the square beyond the bitmap is passed over and counts as not coloured.
    for (int y = q.y - r; y <= q.y + r; ++y)
      for (int x = q.x - r; x <= q.x + r; ++x)
        if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && b.GetPixel(x, y) == c) ++n;
    return n;
  }
  int CountAll(const TBitmap& b, ColorRef c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.GetPixel(x, y) == c) ++n;
    return n;
  }
  // Gives the command's result, 0 for success. The tests print run.log when a command fails, so
  // its messages end up in the test report.
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  std::string Read(const std::string& name) { return ReadWholeFile(Path(name)); }
  // A failed ASSERT in a helper leaves only the helper, not the test that called it. That is why
  // the caller checks again that the file it reads is not empty.
  void ExportSvg(const std::string& name) { ASSERT_TRUE(ExportSvgAtWindowSize(Win(), Path(name))); }
  void ExportEps(const std::string& name) { ASSERT_TRUE(ExportEpsAtScaleOne(Win(), Path(name))); }
};

// ---- paint order -------------------------------------------------------------------------

TEST_F(ItemLayerTest, ShadesLieUnderTheAxesTheCurvesAndThePoints) {
  // If the palette gave two of these the same colour, the pixel comparisons below could pass
  // without showing which layer is on top.
  ASSERT_NE(Colour(kShadeColour), Colour(kCurveColour));
  ASSERT_NE(Colour(kShadeColour), Colour(kPointColour));
  ASSERT_NE(Colour(kShadeColour), Colour(Win().ColourIndexTable[kAxesColour]));
  Win().FilledShading = 1;
  Win().AxesShown = 1;
  // The point comes first in the inventory and on the curve y = x + 1.
  Point("2", "3");
  Win().Item(0).pen.width = 4;
  const int parabola = Curve("x^2-4");
  Curve("x+1");
  Shade(static_cast<uint16_t>(parabola), kShadeAbove);
  const TBitmap& b = Paint();
  // At x = 0.5 the parabola is at -3.75. So -1.5 lies well above it, while -3.9 is 0.15 below,
  // about 7 pixels at 50 pixels to the unit, which is clear of the curve's own line.
  EXPECT_EQ(At(b, {0.5L, -1.5L}), Colour(kShadeColour)) << "above the parabola";
  EXPECT_EQ(At(b, {0.5L, -3.9L}), Colour(Win().ColourIndexTable[0])) << "below it";
  EXPECT_EQ(At(b, {-1.5L, 0}), Colour(Win().ColourIndexTable[kAxesColour])) << "x axis over the shade";
  // At x = -1.5 the parabola is at -1.75 and the line at -0.5, so this pixel is shaded and still
  // half a unit, or 25 pixels, from the line. It shows that the axis colour just above comes from
  // the axis itself.
  EXPECT_EQ(At(b, {-1.5L, -1}), Colour(kShadeColour)) << "beside the axis";
  EXPECT_GT(CountNear(b, {0.5L, 1.5L}, 1, Colour(kCurveColour)), 0) << "the curve over the shade";
  EXPECT_EQ(At(b, {2, 3}), Colour(kPointColour)) << "the point over the curve";
}

// The area between y = x^2 and y = x is shaded whichever curve is on top. At x = 0.5 it runs from
// 0.25 to 0.5, and at x = 2 from 2 to 4 with the curves exchanged. Of the blank probes, (-1, 2) is
// above both curves and (2.5, 1) below both.
TEST_F(ItemLayerTest, DottedShadesAndTheIntersectionStayInsideTheirRegion) {
  const int low = Curve("x^2");
  const int high = Curve("x");
  Shade(static_cast<uint16_t>(low), static_cast<uint16_t>(high));
  struct Row {
    const char* what;
    uint8_t filled, intersection;
  } rows[] = {{"dots", 0, 0}, {"bands", 1, 0}, {"intersection in dots", 0, 1}, {"intersection in bands", 1, 1}};
  for (const Row& r : rows) {
    Win().FilledShading = r.filled;
    Win().ShadeIntersection = r.intersection;
    const TBitmap& b = Paint();
    // The middle of the gap, 0.375, is 0.125 from either curve, about 6 pixels. A half-size of 3
    // therefore stays inside the region, yet is wide enough to meet a dot when the shade is
    // dotted.
    EXPECT_GT(CountNear(b, {0.5L, 0.375L}, 3, Colour(kShadeColour)), 0) << r.what;
    EXPECT_EQ(CountNear(b, {-1, 2}, 8, Colour(kShadeColour)), 0) << r.what << ": left of the region";
    EXPECT_EQ(CountNear(b, {2.5L, 1}, 8, Colour(kShadeColour)), 0) << r.what << ": below it on the right";
    EXPECT_GT(CountNear(b, {2, 3}, 8, Colour(kShadeColour)), 0) << r.what << ": between the two on the right";
  }
}

TEST_F(ItemLayerTest, AnEmptyInventoryDrawsNoShadeAndNoRegion) {
  const int f = Curve("x");
  Shade(static_cast<uint16_t>(f), kShadeAbove);
  Win().FilledShading = 1;
  // This first paint shows that the shade really appears, without which the zero after emptying
  // the inventory would prove nothing.
  EXPECT_GT(CountAll(Paint(), Colour(kShadeColour)), 1000);
  // An index of -1 stands for no items. The shade record stays in the list and still names item 0,
  // so drawing must look at the inventory before it follows that index. The index is put back
  // afterwards because the item itself was never removed.
  Win().Inv->LastUsedIndex = -1;
  EXPECT_EQ(CountAll(Paint(), Colour(kShadeColour)), 0);
  Win().Inv->LastUsedIndex = 0;
}

TEST_F(ItemLayerTest, ShadeEndsTiedToParametersFollowThem) {
  const int f = Curve("x");
  Win().FilledShading = 1;
  Win().Interp.VariableTable[1] = Complex(-1.0L, 0);  // A
  Win().Interp.VariableTable[2] = Complex(1.5L, 0);   // B
  // The left letter has weight 9 and the right letter weight 225, so 9 * 1 + 225 * 2 = 459 ties
  // the left end to A and the right end to B. The last argument sets the flag that makes the ends
  // count.
  Shade(static_cast<uint16_t>(f), kShadeAbove, static_cast<int16_t>(9 * 1 + 225 * 2), true);
  const TBitmap& b = Paint();
  // Painting works out the ends from the parameters and stores them in the record, which is why
  // they can be read here.
  EXPECT_EQ(Win().Shades->leftEnd, -1.0L);
  EXPECT_EQ(Win().Shades->rightEnd, 1.5L);
  EXPECT_EQ(At(b, {0, 2}), Colour(kShadeColour));
  // Both of these points lie above y = x and would be shaded without limits. The first is left of
  // A = -1 and the second right of B = 1.5.
  EXPECT_EQ(At(b, {-2, 2}), Colour(Win().ColourIndexTable[0]));
  EXPECT_EQ(At(b, {2, 3}), Colour(Win().ColourIndexTable[0]));
  // Without the flag the stored ends stay.
  Win().Shades->restricted = 0;
  // With the flag cleared the new value of A must not be taken up: the left end stays at the -1
  // stored by the earlier paint and does not become -3.
  Win().Interp.VariableTable[1] = Complex(-3.0L, 0);
  Paint();
  EXPECT_EQ(Win().Shades->leftEnd, -1.0L);
}

TEST_F(ItemLayerTest, MixedShadesLeaveTheContextInCopyModeAlsoWhenSStopsThem) {
  const int f = Curve("x");
  Shade(static_cast<uint16_t>(f), kShadeAbove);
  Win().FilledShading = 1;
  for (uint16_t mode : {891, 892, 893}) {
    for (int stop : {-1, 1}) {
      Win().ShadeMode = mode;
      // The stop is compared with the running total of polls, so the count has to start again at
      // zero for each pass. Otherwise a stop at poll 1 would be missed after the first pass.
      Polled().polls = 0;
      Polled().stopAtPoll = stop;
      TBitmap page(Win().ClientWidth, Win().ClientHeight);
      TMemoryDC dc(page);
      EXPECT_EQ(Win().DrawAllItems(dc), 0);
      // SetROP2 returns the mode that was in force before the call, so this one line reads what
      // the drawing left behind. The test draws into its own device context because it has to ask
      // that context afterwards.
      EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_COPYPEN) << mode << " " << stop;
    }
  }
}

// The point is item 0 and the curve item 1, yet S after the curve still leaves the point out.
// Points are drawn in a later pass than curves, whatever their place in the inventory.
TEST_F(ItemLayerTest, SInTheCurvesLeavesThePointsUndrawnAndTheCaptionShowsThePrompt) {
  Point("0", "1");
  Win().Item(0).pen.width = 4;
  Curve("x");
  // Gives the window its resting caption first, so that the comparison at the end of each row
  // shows the prompt being taken away again, also after S.
  Win().UpdateCaption(false, nullptr);
  const std::string before = Win().GetCaption();
  struct Row {
    const char* what;
    int stopAt;
    bool pointDrawn;
  } rows[] = {{"no key", -1, true}, {"S after the curve", 1, false}};
  for (const Row& r : rows) {
    Polled().polls = 0;
    Polled().stopAtPoll = r.stopAt;
    Polled().captions.clear();
    const TBitmap& b = Paint();
    EXPECT_EQ(At(b, {0, 1}) == Colour(kPointColour), r.pointDrawn) << r.what;
    EXPECT_EQ(Polled().captions.count("pressione S para sair"), 1u) << r.what;
    EXPECT_EQ(Win().GetCaption(), before) << r.what;
  }
}

TEST_F(ItemLayerTest, SeriesGoToTheWindowsHookWhenShown) {
  // The series hook of a window that draws series.
  class SeriesWin : public TPlot2Win {
   public:
    SeriesWin() : TPlot2Win(nullptr, "semnome1.kv2") { FormatVersion = 55; }
    int DrawSeriesItem(TDC&, int16_t index) override {
      drawn.push_back(index);
      return 0;
    }
    std::vector<int> drawn;
  };
  auto owned = std::make_unique<SeriesWin>();
  // The reference stays good after the pointer is moved into the list, since moving a unique_ptr
  // hands over ownership and leaves the object where it is.
  SeriesWin& w = *owned;
  ASSERT_TRUE(w.Create());
  windows.push_back(std::move(owned));
  ASSERT_TRUE(w.AddItem(ItemKind::Series, 0, 1));
  ASSERT_TRUE(w.AddItem(ItemKind::Series, 0, 1));
  w.Item(1).visible = 0;
  TBitmap page(w.ClientWidth, w.ClientHeight);
  TMemoryDC dc(page);
  EXPECT_EQ(w.DrawAllItems(dc), 0);
  // Item 1 is hidden, so only index 0 may arrive: the visible flag is looked at before the hook is
  // called, and the hook need not test it.
  EXPECT_EQ(w.drawn, std::vector<int>{0});
  // The plain 2D window draws nothing for them.
  ASSERT_TRUE(Win().AddItem(ItemKind::Series, 0, 1));
  EXPECT_EQ(Win().DrawItem(dc, 0), 0);
}

TEST_F(ItemLayerTest, ANewLabelFontRedrawsTheTopLayerOnly) {
  Curve("x");
  // Both layers have to be up to date first. Only then does a cleared flag on the top layer show
  // that the font change caused it, and a flag still set on the item layer show that the curves
  // were spared.
  Paint();
  ASSERT_TRUE(Win().LayerUpToDate[kTopLayer]);
  ASSERT_TRUE(Win().LayerUpToDate[kItemLayer]);
  Win().FontChanged(2);
  EXPECT_FALSE(Win().LayerUpToDate[kTopLayer]);
  EXPECT_TRUE(Win().LayerUpToDate[kItemLayer]);
}

// ---- parameters --------------------------------------------------------------------------

TEST_F(ItemLayerTest, AnIntervalTiedToAParameterFollowsItThoughNoItemUsesIt) {
  Win().Decimals = 5;
  Win().FieldWidth = 1;
  Curve("x^2");
  auto* dlg = new TRiemDlg(Win());
  Win().RiemannDialog = dlg;
  dlg->SetMode(1);
  ASSERT_TRUE(dlg->Create());
  dlg->Show(SW_SHOW);
  testhooks::DialogDriver d(dlg);
  // The text after the @ names the parameter and the number before it is the starting value, so
  // the lower end begins at 0 and is tied to A. The curve x^2 contains no A, so the update cannot
  // depend on an item that uses the letter.
  d.Type(211, "0@A");
  d.Type(212, "3");
  d.Type(213, "10");
  d.Click(761);
  ASSERT_TRUE(boxes.empty());
  Complex* v = Win().Interp.VariableTable;
  struct Row {
    const char* what;
    int letter;
    long double value, lower;
  } rows[] = {{"another letter", 2, 1, 0}, {"its letter", 1, 1, 1}, {"again", 1, 2, 2}};
  for (const Row& r : rows) {
    v[r.letter] = Complex(r.value, 0);
    // Writing to the variable table tells nobody, so the window has to be notified by hand. A
    // change of B leaves the lower end at 0, while changes of A move it to 1 and then to 2.
    Win().ParameterChanged(r.letter);
    EXPECT_EQ(Win().Integration.Interval.a, r.lower) << r.what;
  }
  // The open dialog follows too. Only the first seven characters are compared, the number with its
  // five decimals, so anything after it in the field does not matter.
  EXPECT_EQ(d.Text(211).substr(0, 7), "2.00000");
}

// ---- implicit regions --------------------------------------------------------------------

TEST_F(ItemLayerTest, RegionDotsTakeTheirOwnCellOfTheBlock) {
  const int disc = AddItem(ItemKind::Implicit, {{2, "x^2+y^2-4"}});
  RegionRecord region;
  // The record is local to the test and only its arrays are allocated, so they are released with
  // FreeRegionArrays at the end and the record is not put into the window's list.
  ASSERT_TRUE(InitRegionRecord(&region, 1));
  region.itemIndices[0] = static_cast<uint16_t>(disc);
  region.signs[0] = 0;
  region.pen.color = kShadeColour;
  std::vector<std::set<std::pair<int, int>>> marked(10);
  for (int n = 0; n < 10; ++n) {
    TBitmap page(Win().ClientWidth, Win().ClientHeight);
    TMemoryDC dc(page);
    dc.FillRect(TRect{0, 0, Win().ClientWidth, Win().ClientHeight}, TBrush(Win().BackgroundColor()));
    // The last argument is the number of the region and picks its cell in a block of 3 by 3
    // pixels. Each number gets a fresh page, so the marks of one region cannot be taken for those
    // of another.
    FillRegionDots(Win(), dc, region, n);
    for (int y = 0; y < page.Height(); ++y)
      for (int x = 0; x < page.Width(); ++x)
        if (page.GetPixel(x, y) == Colour(kShadeColour)) marked[n].insert({x, y});
    // This must stop the test when nothing was drawn, because the next line dereferences begin(),
    // which an empty set does not allow.
    ASSERT_FALSE(marked[n].empty()) << n;
    const auto [x0, y0] = *marked[n].begin();
    for (auto [x, y] : marked[n]) {
      EXPECT_EQ(x % 3, x0 % 3) << n;
      EXPECT_EQ(y % 3, y0 % 3) << n;
      LdVec2 w;
      Win().ScreenToWorld({x, y}, &w);
      // The disc has radius 2, so the exact limit would be 4. The limit 4.1 means a radius of
      // about 2.025, which allows a little over one pixel of rounding at the rim.
      EXPECT_LT(w.x * w.x + w.y * w.y, 4.1L) << n;
    }
  }
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b) {
      // set_intersection needs both ranges sorted the same way, which std::set provides. The two
      // loops compare each of the 36 pairs among the first nine regions, so up to nine overlapping
      // regions stay visible side by side.
      std::vector<std::pair<int, int>> common;
      std::set_intersection(marked[a].begin(), marked[a].end(), marked[b].begin(), marked[b].end(),
                            std::back_inserter(common));
      EXPECT_TRUE(common.empty()) << a << " and " << b;
    }
  // Nine cells are all a block has, so the tenth region, number 9, goes back to cell 0 and covers
  // the same pixels as the first.
  EXPECT_EQ(marked[9], marked[0]);
  FreeRegionArrays(&region);
}

TEST_F(ItemLayerTest, RegionsAreDrawnUnderTheGridUnlessHiddenOrInCentroidMode) {
  const int disc = AddItem(ItemKind::Implicit, {{2, "x^2+y^2-4"}});
  // Hiding the curve does not hide the region: the fill uses the item's formula, whatever its
  // visible flag says. It also keeps the outline out of the picture.
  Win().Item(disc).visible = 0;
  auto* region = new RegionRecord;
  ASSERT_TRUE(InitRegionRecord(region, 1));
  region->itemIndices[0] = static_cast<uint16_t>(disc);
  region->signs[0] = 0;
  region->pen.color = kShadeColour;
  Win().Regions = region;
  struct Row {
    const char* what;
    uint8_t shown, centroid;
    bool drawn;
  } rows[] = {{"shown", 1, 0, true}, {"hidden", 0, 0, false}, {"centroid mode", 1, 1, false}};
  for (const Row& r : rows) {
    region->shown = r.shown;
    Win().CentroidMode = r.centroid;
    const TBitmap& b = Paint();
    // A half-size of 3 gives a square of 7 by 7 pixels, which contains at least one pixel of every
    // cell of the 3 by 3 pattern. A drawn region is therefore found wherever its dots fall.
    EXPECT_EQ(CountNear(b, {0.5L, 0.5L}, 3, Colour(kShadeColour)) > 0, r.drawn) << r.what;
    EXPECT_EQ(CountNear(b, {3, 3}, 5, Colour(kShadeColour)), 0) << r.what;
  }
  Win().CentroidMode = 0;
  region->shown = 1;
  // A region in the background's colour index is drawn in one that shows.
  region->pen.color = Win().ColourIndexTable[0];
  const ColorRef shows = Colour(static_cast<int16_t>(Win().VisibleColorIndex(region->pen.color)));
  ASSERT_NE(shows, Win().BackgroundColor());
  EXPECT_GT(CountNear(Paint(), {0.5L, 0.5L}, 3, shows), 0);
  region->pen.color = kShadeColour;
  Win().AxesShown = 1;
  const TBitmap& b = Paint();
  EXPECT_EQ(At(b, {0.5L, 0}), Colour(Win().ColourIndexTable[kAxesColour]));
}

// ---- transformed copies ------------------------------------------------------------------

TEST_F(ItemLayerTest, TurnsAndTranslationsKeepTheImagesOfTheirFrame) {
  const int f = Curve("x");
  ASSERT_EQ(AddTransformedItem(Win(), true, f, TransformOp::Rotation, "pi/2", "0", "0", false, false), 0);
  const int turned = Win().Inv->LastUsedIndex;
  ASSERT_EQ(AddTranslatedItem(Win(), turned, "3", "1", "0", false), 0);
  const int moved = Win().Inv->LastUsedIndex;
  Paint();
  auto frame = [this](int i) {
    const PlotItem& it = Win().Item(i);
    return std::vector<long double>{it.boxMin.x, it.boxMin.y, it.boxMin.z, it.boxMax.x, it.boxMax.y, it.boxMax.z};
  };
  // The six numbers are three points in a row: the images of (0, 0), (1, 0) and (0, 1). A quarter
  // turn sends them to (0, 0), (0, 1) and (-1, 0), and the translation by (3, 1) then gives (3,
  // 1), (3, 2) and (2, 1). The fields are named as a box but hold these images, so minimum and
  // maximum have no meaning here.
  const std::vector<long double> quarterTurn{0, 0, 0, 1, -1, 0};
  const std::vector<long double> thenMoved{3, 1, 3, 2, 2, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(static_cast<double>(frame(turned)[k]), static_cast<double>(quarterTurn[k]), 1e-12) << k;
    EXPECT_NEAR(static_cast<double>(frame(moved)[k]), static_cast<double>(thenMoved[k]), 1e-12) << k;
  }
}

// ---- guide lines -------------------------------------------------------------------------

TEST_F(ItemLayerTest, EachGuideDigitDrawsItsLine) {
  // The point (2, 1.5); probes halfway along each guide.
  const LdVec2 toY{1, 1.5L}, toX{2, 0.75L}, toO{1, 0.75L};
  // Guide number k has the weight 4^k, so 64 is digit 3 and 256 digit 4. The last row is 3 + 12 +
  // 192 = 207, which sets digits 0, 1 and 3 to the thick style. Digits that have no meaning for a
  // Cartesian point in 2D must be passed over without drawing.
  struct Row {
    const char* what;
    int16_t code;
    bool y, x, o;
  } rows[] = {
      {"none", 0, false, false, false},
      {"g0 to the y axis", 1, true, false, false},
      {"g1 to the x axis", 4, false, true, false},
      {"g2 not in 2D", 16, false, false, false},
      {"g3 to the origin", 64, false, false, true},
      {"g4 on a Cartesian point", 256, false, false, false},
      {"g5 not in 2D", 1024, false, false, false},
      {"thin and dotted", 1 + 4 * 2, true, true, false},
      {"all three thick", 3 + 4 * 3 + 64 * 3, true, true, true},
  };
  for (const Row& r : rows) {
    const int p = Point("2", "1.5", false, r.code);
    Win().Item(p).pen.width = 2;
    const TBitmap& b = Paint();
    const ColorRef c = Colour(kPointColour);
    EXPECT_EQ(CountNear(b, toY, 1, c) > 0, r.y) << r.what;
    EXPECT_EQ(CountNear(b, toX, 1, c) > 0, r.x) << r.what;
    EXPECT_EQ(CountNear(b, toO, 1, c) > 0, r.o) << r.what;
    // Nothing else: the dot and the lines asked for.
    const int lines = (r.y ? 1 : 0) + (r.x ? 1 : 0) + (r.o ? 1 : 0);
    // The dot alone stays under 40 pixels. A full guide line is longer, the one to the x axis
    // being 1.5 units or about 75 pixels, so a stray line would be noticed wherever it ran.
    if (lines == 0) EXPECT_LT(CountAll(b, c), 40) << r.what;
    Win().Item(p).visible = 0;  // a hidden point draws no guides
  }
}

TEST_F(ItemLayerTest, GuideStylesAreThinDottedAndThick) {
  struct Row {
    const char* what;
    int16_t code;
    int minRun, maxRun, rows;
  } rows[] = {{"thin", 1, 40, 60, 1}, {"dotted", 2, 15, 35, 1}, {"thick", 3, 40, 60, 2}};
  for (const Row& r : rows) {
    const int p = Point("2", "2", false, r.code);
    Win().Item(p).pen.width = 1;
    const TBitmap& b = Paint();
    const ColorRef c = Colour(kPointColour);
    // The stretch x in [0.2, 1.2] of the line y = 2 is 50 pixels long.
    const TPoint from = Px({0.2L, 2}), to = Px({1.2L, 2});
    // The fullest row gives the length of the line: about 50 when solid and about half of that
    // when dotted. Five rows are searched because rounding may shift the line, and a row counts
    // towards the thickness only with more than 10 coloured pixels.
    int coloured = 0, thickRows = 0;
    for (int y = from.y - 2; y <= from.y + 2; ++y) {
      int n = 0;
      for (int x = from.x; x < to.x; ++x)
        if (b.GetPixel(x, y) == c) ++n;
      coloured = std::max(coloured, n);
      if (n > 10) ++thickRows;
    }
    EXPECT_GE(coloured, r.minRun) << r.what;
    EXPECT_LE(coloured, r.maxRun) << r.what;
    EXPECT_EQ(thickRows, r.rows) << r.what;
    Win().Item(p).visible = 0;  // a hidden point draws no guides
  }
}

TEST_F(ItemLayerTest, APolarPointDrawsTheArcOfItsAngle) {
  // Half a right angle on the circle of radius 2 is the point (2 cos 45°, 2 sin 45°), and both of
  // its coordinates are the square root of 2.
  const long double s = std::sqrt(2.0L);
  // The arc runs from angle 0 to the point's angle, so the sign decides whether it passes the
  // upper or the lower right. The values 7 and -7 exceed a full turn of about 6.283 and must give
  // the closed circle, which also reaches the left side.
  struct Row {
    const char* what;
    const char* angle;
    int16_t digit;
    bool upper, lower, left;
  } rows[] = {
      {"a quarter up", "1.5707963267948966", 1, true, false, false},
      {"a thick quarter down to 0", "-1.5707963267948966", 3, false, true, false},
      {"past a turn: the whole circle", "7", 1, true, true, true},
      {"below minus a turn: the whole circle", "-7", 3, true, true, true},
  };
  for (const Row& r : rows) {
    const int p = Point("2", r.angle, true, static_cast<int16_t>(256 * r.digit));
    Win().Item(p).pen.width = 1;
    const TBitmap& b = Paint();
    const ColorRef c = Colour(kPointColour);
    EXPECT_EQ(CountNear(b, {s, s}, 2, c) > 0, r.upper) << r.what;
    EXPECT_EQ(CountNear(b, {s, -s}, 2, c) > 0, r.lower) << r.what;
    EXPECT_EQ(CountNear(b, {-s, 0.5L}, 3, c) > 0 || CountNear(b, {-2, 0}, 2, c) > 0, r.left) << r.what;
    Win().Item(p).visible = 0;  // a hidden point draws no guides
  }
}

TEST_F(ItemLayerTest, WindowsThatMapTheirPointsDrawNoGuideLines) {
  const int p = Point("2", "1.5", false, 1 + 4 + 64);
  Paint();  // the point's position is stored
  struct Row {
    const char* what;
    int16_t logAxes;
    uint8_t range;
    bool drawn;
  } rows[] = {{"plain", 0, 0, true}, {"log axes", 1, 0, false}, {"range window", 0, 1, false}};
  // The lines are drawn directly on a blank page, without the dot, so any pixel in the point's
  // colour comes from a guide. The first row shows that the call does draw when the window does
  // not map its points.
  for (const Row& r : rows) {
    Win().LogAxesMode = r.logAxes;
    Win().RangeWindow = r.range;
    TBitmap page(Win().ClientWidth, Win().ClientHeight);
    TMemoryDC dc(page);
    dc.FillRect(TRect{0, 0, Win().ClientWidth, Win().ClientHeight}, TBrush(Win().BackgroundColor()));
    const TPen pen(Colour(kPointColour), 1, PS_SOLID);
    Win().DrawGuideLines(dc, static_cast<int16_t>(p), pen, pen, pen, Win().Item(p).pen);
    EXPECT_EQ(CountAll(page, Colour(kPointColour)) > 0, r.drawn) << r.what;
  }
  Win().LogAxesMode = 0;
  Win().RangeWindow = 0;
}

// ---- picture files -----------------------------------------------------------------------

TEST_F(ItemLayerTest, GuideLinesAndRegionDotsReachTheSvgAndEpsFiles) {
  const int disc = AddItem(ItemKind::Implicit, {{2, "x^2+y^2-1"}});
  Win().Item(disc).visible = 0;
  auto* region = new RegionRecord;
  ASSERT_TRUE(InitRegionRecord(region, 1));
  region->itemIndices[0] = static_cast<uint16_t>(disc);
  region->signs[0] = 0;
  region->pen.color = kShadeColour;
  Win().Regions = region;
  // The code is 1 + 8 + 192 = 201: a thin line to the y axis, a dotted one to the x axis and a
  // thick one to the origin, one of each style in the file. The polar point after it adds a thin
  // arc.
  Point("2", "1.5", false, 1 + 4 * 2 + 64 * 3);
  Point("2", "0.5", true, 256);
  ExportSvg("layer.svg");
  const std::string svg = Read("layer.svg");
  ASSERT_FALSE(svg.empty());
  EXPECT_EQ(Run("xmllint --noout layer.svg"), 0) << Read("run.log");
  EXPECT_EQ(Run("rsvg-convert -o layer.png layer.svg"), 0) << Read("run.log");
  // Three guide lines as lines, the arc as a path; the screen took none.
  const TPoint p = Px({2, 1.5L});
  int fromPoint = 0;
  // A guide is recognised by its first end lying exactly on the point's pixel, which keeps other
  // lines in the file out of the count.
  for (const std::string& e : CurveTest::SvgElements(svg, "line"))
    if (CurveTest::Attribute(e, "x1") == p.x && CurveTest::Attribute(e, "y1") == p.y) ++fromPoint;
  EXPECT_EQ(fromPoint, 3);
  const size_t ellipses = CurveTest::SvgElements(svg, "ellipse").size();
  // One pixel in nine of the unit disc, 50 pixels in radius: about 870.
  EXPECT_GT(ellipses, 800u);
  EXPECT_LT(ellipses, 950u);

  ExportEps("layer.eps");
  const std::string eps = Read("layer.eps");
  ASSERT_FALSE(eps.empty());
  // Ghostscript must neither wait for a key between pages nor stay at its prompt after the last
  // one, or the test would hang; -dNOPAUSE and -dBATCH see to that.
  EXPECT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=layer_eps.png layer.eps"), 0)
      << Read("run.log");
  EXPECT_GT(Read("layer_eps.png").size(), 100u);
}

}  // namespace
