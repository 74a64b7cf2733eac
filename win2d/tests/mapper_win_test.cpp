// The mapper pair: the range view fitted to the image of the grid, the
// grid items and the grid dialog, the choice of the map and the range
// visibility marks, the mapped sketch, the defaults file, documents, and
// what the range window draws.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cmath>
#include <numbers>

#include "items/item_compiler.h"
#include "items/sketch.h"
#include "platform/menu.h"
#include "platform/input_test_hooks.h"
#include "win2d/tests/mapper_fixture.h"
#include "win2d/tests/picture_exports.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// One map with the view it must give. half is the wanted half width and half height of the image,
// margin included. The view's own half extents may exceed it on one axis, so the test compares
// ratios and not the values themselves. f2 stays empty in the complex plane, where f1 alone is the
// map.
struct FitCase {
  const char* name;
  bool complexPlane;
  const char* f1;
  const char* f2;
  bool polar;
  LdVec2 centre;
  LdVec2 half;
};

}  // namespace

class MapperFitTest : public MapperTest, public ::testing::WithParamInterface<FitCase> {};

// Fits the range to one map and compares centre and size. The grid kind is switched before the map
// exists, so the fit that NewMap brings already sees the right grid.
TEST_P(MapperFitTest, TheRangeViewFramesTheImageOfTheGrid) {
  const FitCase& c = GetParam();
  Open(c.complexPlane);
  if (c.polar) ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  Paint(*range);  // the first paint's widening is behind us
  NewMap(c.f1, c.f2);
  // The grid takes items 0 and 1, so the first map lands on item 2.
  ASSERT_EQ(range->MappingItemIndex, 2);
  const long double tol = 1e-13L;
  EXPECT_NEAR(static_cast<double>(range->ViewCentre.x), static_cast<double>(c.centre.x), static_cast<double>(tol));
  EXPECT_NEAR(static_cast<double>(range->ViewCentre.y), static_cast<double>(c.centre.y), static_cast<double>(tol));
  // Divides each half extent by the wanted one. The smaller ratio must be 1: one axis fits
  // exactly, while the other may be wider. A ratio under 1 would cut the image off, and both above
  // 1 would waste room.
  const long double fx = range->HalfExtents.x / c.half.x, fy = range->HalfExtents.y / c.half.y;
  EXPECT_NEAR(static_cast<double>(std::min(fx, fy)), 1.0, 1e-15) << c.name;
  // The domain's saved range view follows.
  EXPECT_EQ(domain->RangeView.z, range->HalfExtents.x);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapperFitTest,
    ::testing::Values(FitCase{"z2", true, "zz", "", false, {0, 0}, {26.5L, 53}},
                      FitCase{"uv", false, "x^2-y^2", "2x*y", false, {0, 0}, {26.5L, 53}},
                      FitCase{"exp", true, "exp(z)", "", false, {0.7426225971288322933L, 0},
                              {156.5307686957746374L, 150.8559997994774302L}},
                      FitCase{"polar", true, "zz", "", true, {0, 0}, {26.5L, 22.94967320028762414L}},
                      FitCase{"constant", false, "1", "1", false, {1, 1}, {0.53L, 0.53L}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks a pair straight after opening, before any map or edit. The range holds the domain's own
// inventory and interpreter, the same objects and not copies, so a change made through one window
// is seen by the other.
TEST_F(MapperTest, TheFrameOrderGivesAGridNoMapAndAnEmptyRange) {
  Open();
  EXPECT_EQ(domain->Inv->LastUsedIndex, 1);
  EXPECT_EQ(range->Inv, domain->Inv);
  EXPECT_EQ(&range->Interp, &domain->Interp);
  // -1 stands for no map; 0 would be a grid item.
  EXPECT_EQ(range->MappingItemIndex, -1);
  EXPECT_EQ(domain->MouseMode, 125);
  EXPECT_EQ(range->MouseMode, 123);
  EXPECT_TRUE(range->SuppressKeyPolling);
  EXPECT_STREQ(range->GetCaption(), "contradomínio [dominio1]");
  // Clearing the flag does not touch the caption by itself; UpdateRangeCaption builds it anew, now
  // with the extension.
  domain->CaptionNoExtension = 0;
  range->UpdateRangeCaption();
  EXPECT_STREQ(range->GetCaption(), "contradomínio [dominio1.maz]");
  // Placement: side 4s/5, the range s to the right.
  const int s = domain->DefaultSide;
  EXPECT_EQ(domain->rangePlacement.left, domain->WinPlacement.left + s);
  EXPECT_EQ(domain->WinPlacement.width, s * 4 / 5);
  for (int i = 0; i < 2; ++i) {
    const PlotItem& g = domain->Item(i);
    EXPECT_EQ(g.kind, ItemKind::Parametric);
    EXPECT_EQ(g.opt26, -1);
    EXPECT_EQ(g.opt32, 27);
    EXPECT_EQ(g.familyLetter, 28);
    EXPECT_EQ(g.familySteps, 10);
    // The two grid items sit in the ordinary item list, yet the domain must turn them down here.
    EXPECT_FALSE(domain->AcceptsItem(i));
  }
  // text[6] holds the parameter interval as two bounds parted by a semicolon, the form AddCircle
  // also writes.
  EXPECT_NE(std::strchr(domain->Item(0).text[6], ';'), nullptr) << domain->Item(0).text[6];
  // Without a map the range draws its axes only: no grid colour anywhere.
  const TBitmap& b = Paint(*range);
  const ColorRef gridColour = range->PaletteColor(16);
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == gridColour;
  EXPECT_EQ(n, 0);
}

// Checks by hand-worked points that each family is bent and coloured on its own. Under zz the line
// x=1 becomes u = 1 - v^2/4, which passes (0.75, 1); the line y=1 becomes u = v^2/4 - 1, which
// passes (-0.75, 1).
TEST_F(MapperTest, TheRangeLayerShowsTheBentGridInTheFamilyColours) {
  Open();
  Paint(*range);
  NewMap("zz");
  const TBitmap& b = Paint(*range);
  EXPECT_GT(CountNear(*range, b, {0.75L, 1}, 1, range->PaletteColor(16)), 0);
  EXPECT_GT(CountNear(*range, b, {-0.75L, 1}, 1, range->PaletteColor(5)), 0);
  // At v = 45 only the lines at 5 and -5 still reach, since 2*4*5 = 40 ends the next ones. They
  // cross at u = 4.75 and -4.75, so the point between them must show the background.
  const TPoint far = Px(*range, {0, 45});
  EXPECT_EQ(b.GetPixel(far.x, far.y), range->PaletteColor(18));
}

// Adds circles of radius 1 centred on the real axis, whose images under 1/z are known exactly.
class MapperCircleTest : public MapperTest {
 protected:
  // Appends x(t), sin(t) as a curve over a full turn. The interval text and density are set after
  // AddItem, so the item is compiled last; compiled earlier, it would not reflect them.
  void AddCircle(const char* x) {
    ASSERT_TRUE(domain->AddItem(ItemKind::Parametric, 0, 2 * kPi, x, "sin(t)"));
    PlotItem& it = domain->Item(domain->Inv->LastUsedIndex);
    CopyBounded(it.text[6], kItemTextSize, "0;2pi");
    it.density = 10;
    CompileItem(*domain, domain->Inv->LastUsedIndex);
  }
};

// Tests every drawn pixel against the exact image. The circle round 2 meets the real axis at 1 and
// 3, which go to 1 and 1/3, so its image has centre 2/3 and radius 1/3.
TEST_F(MapperCircleTest, CirclesUnderOneOverZLandOnTheirImages) {
  Open();
  Paint(*range);
  NewMap("1/z");
  // Grid hidden, a circle through the map's pole and one beside it.
  domain->Item(0).visible = domain->Item(1).visible = 0;
  AddCircle("2+cos(t)");
  range->SetViewExtents(0.5L, 0, 1.5L, 1.5L, false);
  const TBitmap& b = Paint(*range);
  const ColorRef bg = range->PaletteColor(18);
  int drawn = 0, off = 0;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (b.GetPixel(x, y) == bg) continue;
      const LdVec2 w{range->ScreenToWorldX(x), range->ScreenToWorldY(y)};
      // The axes are not drawn (axes off in the mapper).
      ++drawn;
      // The distance from the ideal circle, turned from world units into pixels, so that the
      // tolerance of 1.5 does not depend on the zoom.
      const long double d = std::fabs(std::hypot(w.x - 2.0L / 3, w.y) - 1.0L / 3) / range->UnitsPerPixel.x;
      if (d > 1.5L) ++off;
    }
  }
  // An empty picture would have no stray pixels either, so a minimum of drawn ones is required
  // too.
  EXPECT_GT(drawn, 50);
  EXPECT_EQ(off, 0);
  // The middle of the image must stay background: the curve is an outline and is not filled.
  const TPoint centre = Px(*range, {2.0L / 3, 0});
  EXPECT_EQ(b.GetPixel(centre.x, centre.y), bg);

  // Through the pole: the image is the line Re w = 1/2, with a gap.
  FreePlotItem(&domain->Item(domain->Inv->LastUsedIndex));
  // Freeing the item leaves the count as it was, so the index is stepped back by hand. The next
  // circle then takes the same slot and the old one is out of the drawing.
  --domain->Inv->LastUsedIndex;
  AddCircle("1+cos(t)");
  const TBitmap& c = Paint(*range);
  drawn = off = 0;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      if (c.GetPixel(x, y) == bg) continue;
      ++drawn;
      // The image is a vertical line, so the horizontal distance alone is measured, within one
      // pixel.
      if (std::fabs(range->ScreenToWorldX(x) - 0.5L) / range->UnitsPerPixel.x > 1) ++off;
    }
  }
  EXPECT_GT(drawn, 50);
  EXPECT_EQ(off, 0);
}

// A view set by hand raises MapperViewFlag. Home must clear it and fit again, back to the size
// that NewMap gave.
TEST_F(MapperTest, HomeInTheRangeRefitsAfterAZoom) {
  Open();
  Paint(*range);
  NewMap("zz");
  const LdVec2 fitted = range->HalfExtents;
  range->SetViewCentre({3, 3}, 2);
  EXPECT_EQ(domain->MapperViewFlag, 1);
  ASSERT_TRUE(testhooks::SendCommand(range, 764));
  EXPECT_EQ(domain->MapperViewFlag, 0);
  EXPECT_NEAR(static_cast<double>(range->HalfExtents.x), static_cast<double>(fitted.x), 1e-12);
  EXPECT_NEAR(static_cast<double>(range->ViewCentre.x), 0, 1e-13);
}

// The grid's own formulas run on k and t, letters the user may also have set. Both windows are
// painted to show that drawing puts the user's values back. The table is indexed by letter from A
// = 1, hence the subtraction of '@': T is 20 and K is 11.
TEST_F(MapperTest, AGridWithTheUsersTAndKLeavesThemAlone) {
  Open();
  domain->Interp.SetVariable('T' - '@', 3);
  domain->Interp.SetVariable('K' - '@', 7);
  Paint(*range);
  NewMap("z+T+K");
  Paint(*domain);
  Paint(*range);
  EXPECT_EQ(domain->Interp.VariableTable['T' - '@'].re, 3);
  EXPECT_EQ(domain->Interp.VariableTable['K' - '@'].re, 7);
  // The fit saw the shift by 10.
  EXPECT_NEAR(static_cast<double>(range->ViewCentre.x), 10, 1e-12);
}

// ---- the grid dialog --------------------------------------------------------------------

struct GridDialogCase {
  const char* name;
  bool polar;
  const char* texts[6];  // 211 .. 216
  int error;             // 0: accepted
  LdBox box;
};

class MapGridDialogTest : public MapperTest, public ::testing::WithParamInterface<GridDialogCase> {};

// Types a case and presses ok. A refused entry must keep the dialog open, show one message and
// leave the settings untouched; an accepted one must reach both the settings and the grid items.
TEST_P(MapGridDialogTest, TypedBoxesAndCountsAreCheckedAndStored) {
  const GridDialogCase& c = GetParam();
  Open();
  if (c.polar) ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  const MapGridSettings before = domain->MapGrid;
  bool stayedOpen = false;
  // The answer is registered before the command, because the dialog runs inside SendCommand. If ok
  // does not close it, button 2 does, so that the command can return.
  testhooks::AnswerDialog("MAPGRID", [&](testhooks::DialogDriver& d) {
    for (int k = 0; k < 6; ++k) d.Type(211 + k, c.texts[k]);
    d.Click(1);
    stayedOpen = d.IsOpen();
    if (stayedOpen) d.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(domain, 758));
  if (c.error != 0) {
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.size(), 1u);
    char expected[80] = "";
    LoadString(400 + c.error, expected, sizeof expected);
    EXPECT_NE(boxes[0].find(expected), std::string::npos) << boxes[0];
    // Compares the whole structure bytewise, so even a partly stored entry, such as a good first
    // bound before a bad second one, would show.
    EXPECT_EQ(std::memcmp(&before, &domain->MapGrid, sizeof before), 0);
    return;
  }
  EXPECT_FALSE(stayedOpen);
  const LdBox& b = c.polar ? domain->MapGrid.Polar : domain->MapGrid.Cartesian;
  auto near = [](long double a, long double b) { EXPECT_LE(std::fabs(a - b), 1e-15L) << double(a) << " " << double(b); };
  near(b.xmin, c.box.xmin);
  near(b.xmax, c.box.xmax);
  near(b.ymin, c.box.ymin);
  near(b.ymax, c.box.ymax);
  // The grid items must follow the new box: item 0 starts its family at the first lower bound,
  // while item 1 runs its parameter up to the first upper bound.
  near(domain->Item(0).familyFrom, c.box.xmin);
  near(domain->Item(1).rangeHi[0], c.box.xmax);
}

// Covers both sides of each limit. An angle up to 10 is cut to 2 pi and a radius from -1 is raised
// to 0, but a radius from -5 to -1 has nothing left and is refused. A width of 1e-14 fails where
// 1e-12 passes. Counts run from 1 to 200. With both a reversed box and a zero count, the count is
// the one reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapGridDialogTest,
    ::testing::Values(
        GridDialogCase{"angleCut", true, {"0", "5", "10", "0", "10", "12"}, 0, {0, 5, 0, 2 * kPi}},
        GridDialogCase{"radiusRaised", true, {"-1", "5", "10", "0", "1", "12"}, 0, {0, 5, 0, 1}},
        GridDialogCase{"negativeRadius", true, {"-5", "-1", "10", "0", "1", "12"}, 6, {}},
        GridDialogCase{"tooNarrow", false, {"0", "0.00000000000001", "10", "0", "1", "10"}, 6, {}},
        GridDialogCase{"narrowTaken", false, {"0", "0.000000000001", "10", "0", "1", "10"}, 0, {0, 1e-12L, 0, 1}},
        GridDialogCase{"countZero", false, {"0", "1", "0", "0", "1", "10"}, 17, {}},
        GridDialogCase{"count201", false, {"0", "1", "10", "0", "1", "201"}, 17, {}},
        GridDialogCase{"count200", false, {"0", "1", "200", "0", "1", "200"}, 0, {0, 1, 0, 1}},
        GridDialogCase{"countAfterError", false, {"1", "0", "10", "0", "1", "0"}, 17, {}},
        GridDialogCase{"formula", false, {"-pi", "pi", "10", "0", "2", "10"}, 0, {-kPi, kPi, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// GridOn is 0 for the polar grid. Both boxes are kept side by side, so going there and back loses
// nothing, and the item texts are rebuilt at each switch.
TEST_F(MapperTest, PolarAndBackKeepTheGridFieldsByteForByte) {
  Open();
  const MapGridSettings before = domain->MapGrid;
  ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  EXPECT_EQ(domain->MapGrid.GridOn, 0);
  EXPECT_STREQ(domain->Item(0).text[0], "k*cos(t)");
  EXPECT_EQ(domain->Item(0).pen.color, domain->ColourIndexTable[11]);
  EXPECT_EQ(domain->Item(1).familySteps, 12);
  ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  EXPECT_EQ(std::memcmp(&before, &domain->MapGrid, sizeof before), 0);
  EXPECT_STREQ(domain->Item(0).text[0], "k");
}

// ---- the map and the range visibility ------------------------------------------------------

TEST_F(MapperTest, TheSecondNewMapIsActiveAndChoosingTheFirstRefits) {
  Open();
  Paint(*range);
  NewMap("zz");
  NewMap("exp(z)");
  EXPECT_EQ(domain->MappingItemIndex, 3);
  EXPECT_EQ(range->MappingItemIndex, 3);
  const int16_t first[1] = {2};
  // Choosing with command 0 sets the map in both windows and fits the range again, here to the
  // same 26.5 by 53 as in the fit cases.
  domain->SelectItems(0, first);
  EXPECT_EQ(range->MappingItemIndex, 2);
  EXPECT_NEAR(static_cast<double>(std::min(range->HalfExtents.x / 26.5L, range->HalfExtents.y / 53)), 1.0, 1e-15);
  // A grid item or an item of the other plane is no map; nothing chosen is none.
  const int16_t grid[1] = {0};
  domain->SelectItems(0, grid);
  EXPECT_EQ(range->MappingItemIndex, -1);
  domain->SelectItems(0, first);
  domain->SelectItems(0, nullptr);
  EXPECT_EQ(domain->MappingItemIndex, -1);
  EXPECT_EQ(range->MappingItemIndex, -1);
}

// The mark is 30000 added to opt34: 34 becomes 30034, and a second toggle takes it off. The
// segment has a colour of its own, so counting its pixels tells whether it is drawn.
TEST_F(MapperTest, ATogglePairRestoresTheWordAndHidesTheItemInBetween) {
  Open();
  Paint(*range);
  NewMap("zz");
  ASSERT_TRUE(domain->AddItem(ItemKind::Segment, 0, 1, "-4", "-4", "4", "4"));
  const int16_t seg = domain->Inv->LastUsedIndex;
  CompileItem(*domain, seg);
  domain->Item(seg).pen.color = 9;
  domain->Item(seg).opt34 = 34;
  const int16_t list[1] = {seg};
  const ColorRef colour = range->PaletteColor(9);
  auto count = [&] {
    const TBitmap& b = Paint(*range);
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == colour;
    return n;
  };
  EXPECT_GT(count(), 0);
  domain->SelectItems(1, list);
  EXPECT_EQ(domain->Item(seg).opt34, 30034);
  EXPECT_EQ(count(), 0);
  domain->SelectItems(1, list);
  EXPECT_EQ(domain->Item(seg).opt34, 34);
  EXPECT_GT(count(), 0);
  // Words the mark cannot hold stay as they are.
  for (int16_t w : {int16_t{-3}, int16_t{2768}, int16_t{29999}}) {
    // 2768 + 30000 would pass the 16-bit limit of 32767, and a negative word or 29999 cannot be
    // marked and told apart afterwards. 2767 is the largest word that fits.
    domain->Item(seg).opt34 = w;
    domain->SelectItems(1, list);
    EXPECT_EQ(domain->Item(seg).opt34, w);
  }
  domain->Item(seg).opt34 = 2767;
  domain->SelectItems(1, list);
  EXPECT_EQ(domain->Item(seg).opt34, 32767);
}

// GetMenuState gives -1 for a command the menu does not hold, which differs from one that is there
// but greyed.
TEST_F(MapperTest, TheNewPointOfTheZPlaneIsOnlyInTheComplexMenu) {
  Open(false);
  EXPECT_EQ(domain->GetMenu().GetMenuState(917, MF_BYCOMMAND), -1);
  Close();
  Open(true);
  EXPECT_NE(domain->GetMenu().GetMenuState(917, MF_BYCOMMAND), -1);
}

// ---- the sketch --------------------------------------------------------------------------

TEST_F(MapperTest, ADomainStrokeIsMappedAndKeepsItsPenPastAGap) {
  Open();
  Paint(*range);
  NewMap("1/z");
  // Start, points at 1, 0 (no image), -1, end.
  auto add = [&](uint16_t code, LdVec2 p) { AddSketchNode(code, p); };
  add(kSketchStart, {});
  add(kSketchPoint, {2, 0});
  add(kSketchPoint, {0, 0});
  add(kSketchPoint, {-2, 0});
  add(kSketchLast, {-2, 0});
  std::vector<uint16_t> codes;
  std::vector<LdVec2> points;
  for (const SketchNode* n = range->SketchHead; n; n = n->next) {
    codes.push_back(n->sketchCode);
    points.push_back(SketchNodePoint(*n));
  }
  // The codes are 0 for a start, 1 for a point and 2 for an end. The point 0 has no image under
  // 1/z, so the stroke is ended before it and begun again after it: five nodes in the domain
  // become six in the range.
  const std::vector<uint16_t> expected = {0, 1, 2, 0, 1, 2};
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(points[1].x, 0.5L);
  EXPECT_EQ(points[4].x, -0.5L);
  // The fourth node is the added start. It must carry the pen of the stroke it continues, or the
  // second half would lose its width and colour.
  const SketchNode* again = range->SketchHead->next->next->next;
  EXPECT_EQ(SketchNodePen(*again).width, 3);
  EXPECT_EQ(SketchNodePen(*again).color, 0x0000ffu);
  // Another map: the range's copy follows it.
  NewMap("zz");
  points.clear();
  for (const SketchNode* n = range->SketchHead; n; n = n->next)
    if (n->sketchCode == kSketchPoint) points.push_back(SketchNodePoint(*n));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].x, 4);
}

// ---- the defaults file ----------------------------------------------------------------------

TEST_F(MapperTest, TheDefaultsFileCarriesTheRangeSizeAndTheGridOfTheCurrentKind) {
  Open(true, "", true);
  ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  domain->Settings.A[2][6] = 900;
  Close();
  Open(true, "", true);
  EXPECT_EQ(domain->rangePlacement.width, 300);
  EXPECT_EQ(domain->MapGrid.GridOn, 1);
  EXPECT_EQ(domain->MapGrid.Cartesian.xmin, 0);
  EXPECT_EQ(domain->MapGrid.Cartesian.xmax, 5);
  EXPECT_EQ(domain->MapGrid.Cartesian.ymin, 0);
  EXPECT_NEAR(static_cast<double>(domain->MapGrid.Cartesian.ymax), static_cast<double>(2 * kPi), 1e-15);
  EXPECT_EQ(domain->Item(0).familySteps, 10);
  EXPECT_EQ(domain->Item(1).familySteps, 12);
}

// ---- documents and life ---------------------------------------------------------------------

TEST_F(MapperTest, ASavedPairReopensWithItsGridMapAndRangeView) {
  // The view here is set by hand, so it differs from a fitted one and shows that the document's
  // view is used.
  Open();
  Paint(*range);
  NewMap("zz");
  ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  range->SetViewCentre({1, 2}, 7);
  const std::string file = Path("par.maz");
  CopyBounded(domain->FileData->FileName, file.c_str());
  ASSERT_TRUE(domain->WriteDocument());
  Close();
  Open(true, file);
  EXPECT_EQ(domain->MapGrid.GridOn, 0);
  EXPECT_STREQ(domain->Item(0).text[0], "k*cos(t)");
  EXPECT_EQ(domain->MappingItemIndex, 2);
  EXPECT_EQ(range->MappingItemIndex, 2);
  // With firstDraw at 0 the first paint leaves the view as loaded; the checks after the paint rely
  // on this.
  EXPECT_EQ(range->firstDraw, 0);
  Paint(*range);
  EXPECT_NEAR(static_cast<double>(range->HalfExtents.x), 7, 1e-12);
  EXPECT_NEAR(static_cast<double>(range->ViewCentre.y), 2, 1e-12);
}

// The point is the one item that counts. Were the grid round 0 included, the centre would not be
// (2, 3). A single point has no extent, so the view can only be centred on it.
TEST_F(MapperTest, HomeInTheDomainSkipsTheGridAndCentresOnAPoint) {
  Open();
  ASSERT_TRUE(domain->AddItem(ItemKind::Point, 0, 1, "2", "3"));
  CompileItem(*domain, domain->Inv->LastUsedIndex);
  domain->FitWindowToItems();
  EXPECT_NEAR(static_cast<double>(domain->ViewCentre.x), 2, 1e-12);
  EXPECT_NEAR(static_cast<double>(domain->ViewCentre.y), 3, 1e-12);
}

TEST_F(MapperTest, TheRangeRefusesACloseAndGoesWithItsDomain) {
  Open();
  bool seen = false;
  for (const testhooks::WindowInfo& info : testhooks::TopLevelWindows()) {
    if (info.window == range) {
      seen = true;
      EXPECT_FALSE(info.closeButton);
    } else if (info.window == domain) {
      EXPECT_TRUE(info.closeButton);
    }
  }
  EXPECT_TRUE(seen);
  range->EvClose();
  EXPECT_TRUE(range->GetHandle() != 0);
  // CanClose still agrees although EvClose does nothing, so the range does not hold up the closing
  // of its domain.
  EXPECT_TRUE(range->CanClose());
  domain->Destroy();
  EXPECT_EQ(domain->rangeWindow, nullptr);
  // The range went with its domain, so the fixture's pointer is cleared before anything can use it
  // again.
  range = nullptr;
}

// Builds a stroke of three points by hand and counts its colour in the exported text. One hit
// means one stroke element, not one for each segment and not a second copy. The green reads the
// same in either byte order.
TEST_F(MapperTest, ASketchStrokeIsWrittenOnceIntoTheDomainsSvg) {
  Open();
  Paint(*range);
  NewMap("zz");
  auto* start = new SketchNode;
  RgbPenSpec pen;
  SetRgbPenSpec(&pen, 0x00ff00, 3, 0);
  SetSketchNodePen(*start, pen);
  start->sketchCode = kSketchStart;
  domain->SketchHead = domain->SketchTail = start;
  for (LdVec2 p : {LdVec2{-1, -1}, LdVec2{1, 2}, LdVec2{2, -1}}) {
    auto* n = new SketchNode;
    n->sketchCode = kSketchPoint;
    SetSketchNodePoint(*n, p);
    domain->SketchTail->next = n;
    domain->SketchTail = n;
  }
  // The nodes were linked in directly, so the range knows nothing of them until this call; its own
  // export below needs the mapped stroke.
  domain->SketchChanged();
  const std::string svg = Path("dominio.svg");
  ASSERT_TRUE(ExportSvgAtWindowSize(*domain, svg));
  std::ifstream in(svg);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  size_t strokes = 0;
  for (size_t at = text.find("00ff00"); at != std::string::npos; at = text.find("00ff00", at + 1)) ++strokes;
  EXPECT_EQ(strokes, 1u) << text.substr(0, 2000);
  // The range writes its own title.
  const std::string rangeSvg = Path("contradominio.svg");
  ASSERT_TRUE(ExportSvgAtWindowSize(*range, rangeSvg));
  std::ifstream rin(rangeSvg);
  const std::string rtext{std::istreambuf_iterator<char>(rin), {}};
  EXPECT_NE(rtext.find("Dravik Range plotter"), std::string::npos);
  EXPECT_NE(rtext.find("00ff00"), std::string::npos);
}

// The menu state is read afresh after each change. Commands 410 and 411 are enabled in opposite
// planes, and found tells a missing entry from a greyed one.
TEST_F(MapperTest, TheMenusShowThePlaneTheGridKindAndTheRoomForItems) {
  Open(true);
  EXPECT_EQ(testhooks::MenuBarTexts(domain)[1], "&Função");
  EXPECT_EQ(testhooks::MenuBarTexts(domain)[2], "&Equação");
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 410).enabled);
  EXPECT_TRUE(testhooks::GetMenuItemState(domain, 411).enabled);
  EXPECT_TRUE(testhooks::GetMenuItemState(domain, 917).enabled);
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 873).enabled);
  EXPECT_EQ(testhooks::GetMenuItemState(domain, 128).text, "&Cursor BE\tJacobiano BD");
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 1170).checked);
  ASSERT_TRUE(testhooks::SendCommand(domain, 1170));
  EXPECT_TRUE(testhooks::GetMenuItemState(domain, 1170).checked);
  EXPECT_TRUE(testhooks::GetMenuItemState(range, 764).enabled);
  EXPECT_FALSE(testhooks::GetMenuItemState(range, 1102).found);
  // A full inventory greys the new map and the new complex point.
  domain->Inv->LastUsedIndex = domain->Inv->LastAllowedIndex;
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 1102).enabled);
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 917).enabled);
  // The slots up to the limit hold no items, so the true count is put back before the pair closes.
  domain->Inv->LastUsedIndex = 1;
  Close();
  Open(false);
  EXPECT_TRUE(testhooks::GetMenuItemState(domain, 410).enabled);
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 411).enabled);
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 917).found);
}

// The range must drop its map and its sketch along with the domain. The closing check comes from
// the bare grid: half width 5 with the 6 percent margin is 5.3.
TEST_F(MapperTest, ANewDocumentKeepsItsTitleAndStartsWithTheGridAlone) {
  Open(true);
  Paint(*range);
  NewMap("zz");
  domain->Modified = 0;
  const std::string title = domain->FileData->FileName;
  ASSERT_TRUE(testhooks::SendCommand(domain, 411));
  EXPECT_EQ(domain->FileData->FileName, title);
  EXPECT_EQ(domain->Inv->LastUsedIndex, 1);
  EXPECT_EQ(domain->MappingItemIndex, -1);
  EXPECT_EQ(range->MappingItemIndex, -1);
  EXPECT_EQ(domain->Item(0).opt26, -1);
  EXPECT_EQ(range->SketchHead, nullptr);
  // Without a map the fit frames the grid box itself.
  EXPECT_NEAR(static_cast<double>(std::min(range->HalfExtents.x, range->HalfExtents.y)), 5.3, 1e-12);
}

TEST_F(MapperTest, TheDomainsEvaluatedTextModeDoesNothingOnTheLeftButton) {
  Open(true);
  domain->MouseMode = 129;
  const LdVec2 before = domain->ViewCentre;
  domain->EvLButtonDown(0, TPoint(100, 100));
  domain->MouseMode = 128;
  // The cursor image is tracked until the release.
  testhooks::PostMouse(domain, TMessage::LButtonUp, 100, 100, 0);
  // The release is queued before the press, since the press in mode 128 does not return until it
  // has seen one.
  testhooks::PumpAtNextPoll();
  domain->EvLButtonDown(0, TPoint(100, 100));
  domain->EvRButtonDown(0, TPoint(100, 100));
  domain->MouseMode = 125;
  domain->EvRButtonDown(0, TPoint(0, 0));
  // In mode 125 a right click in the corner moves the view centre, unlike the presses in mode 129.
  EXPECT_NE(domain->ViewCentre.x, before.x);
}

// Growing the inventory may move the item array. The range must see the new array and limit at
// once, and still find and draw the map at item 2.
TEST_F(MapperTest, TheRangeSeesTheDomainsResizedInventory) {
  Open();
  Paint(*range);
  NewMap("zz");
  const int n = domain->Inv->LastAllowedIndex + 40;
  ASSERT_TRUE(domain->ResizeInventory(n, true));
  EXPECT_EQ(range->Inv->LastAllowedIndex, n);
  EXPECT_EQ(range->Inv->Items, domain->Inv->Items);
  EXPECT_EQ(range->Item(2).kind, ItemKind::ComplexMap);
  const TBitmap& b = Paint(*range);
  EXPECT_GT(CountNear(*range, b, {0.75L, 1}, 1, range->PaletteColor(16)), 0);
}

// Changes in the range are stored in the domain, under other indices: size in A[2][6] and A[2][7],
// background in A[2][18], range font 1 as domain font 0 and range font 5 as domain font 3.
TEST_F(MapperTest, TheRangesSizeBackgroundAndFontsGoToTheDomain) {
  Open();
  range->Show(SW_SHOW);
  testhooks::ProcessMessages();
  range->SetWindowPos(0, 0, 321, 287, SWP_NOZORDER | SWP_NOMOVE);
  testhooks::ProcessMessages();
  const TRect outer = range->GetWindowRect();
  ASSERT_EQ(outer.Width(), 321);
  EXPECT_EQ(domain->Settings.A[2][6], outer.Width());
  EXPECT_EQ(domain->Settings.A[2][7], outer.Height());
  range->ColourIndexTable[0] = 7;
  range->ColorChanged(0);
  EXPECT_EQ(domain->Settings.A[2][18], 7);
  range->FontTable.Sizes[1] = 23;
  range->FontChanged(1);
  EXPECT_EQ(domain->FontTable.Sizes[0], 23);
  range->FontTable.Sizes[5] = 19;
  range->FontChanged(5);
  EXPECT_EQ(domain->FontTable.Sizes[3], 19);
  EXPECT_EQ(domain->FontTable.Sizes[0], 23);
  // Unlinked, it keeps its changes to itself.
  range->UnlinkPartner();
  range->SetWindowPos(0, 0, 400, 300, SWP_NOZORDER | SWP_NOMOVE);
  testhooks::ProcessMessages();
  EXPECT_EQ(domain->Settings.A[2][6], 321);
  // After unlinking, the range has an empty inventory of its own in place of the shared one, and
  // it must still be able to paint.
  EXPECT_EQ(range->Inv->LastUsedIndex, -1);
  EXPECT_EQ(range->MappingItemIndex, -1);
  Paint(*range);
}
