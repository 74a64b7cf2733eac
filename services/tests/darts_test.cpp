// Darts into implicit regions: membership, the centroid of the unit disc,
// the sampling box, darts on the window's surface only, hidden and broken
// regions, and a key that ends the throw.
#include <memory>
#include <string>

#include "platform/draw_test_hooks.h"
#include "platform/input_test_hooks.h"
#include "platform/resources.h"
#include "services/darts.h"
#include "services/region_records.h"
#include "services/tests/plot0_test_win.h"
#include "services/tests/shade_test_win.h"
#include "shell/helpers.h"

namespace {

// Throws random darts into hand-made region records and checks the hit test, the centroid and the
// dots drawn. The fixture shows [-5, 5] x [-5, 5] on 501 x 501 pixels, about 50 pixels to a unit,
// and seeds the generator so that a run repeats. Regions are built outside the window's own list
// and refer to items by index, so the items must exist first unless a broken entry is wanted. Dots
// are recognised by the one pen colour each region gets.
constexpr int16_t kRed = 5;

class DartsTest : public Plot0Fixture<ShadeTestWin> {
 protected:
  void SetUp() override {
    Plot0Fixture<ShadeTestWin>::SetUp();
    testhooks::SetClientSize(win.get(), 501, 501);
    win->UpdateView();
    win->SetViewExtents(0, 0, 5, 5, true);
    SeedRandom(4711);
  }
  // The hook goes first, because it may refer to locals of a test that has ended. The region
  // records belong to the fixture, and their arrays are freed before the records themselves.
  void TearDown() override {
    testhooks::SetPollHook(nullptr);
    for (RegionRecord* r : owned) {
      FreeRegionArrays(r);
      delete r;
    }
    Plot0Fixture<ShadeTestWin>::TearDown();
  }
  int AddImplicit(const std::string& F, uint16_t kind = ItemKind::Implicit) {
    const int i = ++win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(i);
    FreePlotItem(&it);
    it = PlotItem{};
    InitPlotItem(&it, static_cast<int16_t>(kind), 3, 0);
    win->Interp.CompileExpression(F.c_str());
    it.tree[2] = win->Interp.TakeCompiledTree();
    return i;
  }
  // Each entry is an item index and a sign, where 0 means the side with F<0. At least one slot is
  // allocated, and a non-negative n overrides the count, so n = 0 gives a region that claims no
  // entries.
  RegionRecord* Region(std::initializer_list<std::pair<int, uint8_t>> entries, int16_t n = -1) {
    RegionRecord* r = new RegionRecord;
    owned.push_back(r);
    InitRegionRecord(r, static_cast<int16_t>(std::max<size_t>(1, entries.size())));
    int k = 0;
    for (auto [item, sign] : entries) {
      r->itemIndices[k] = static_cast<uint16_t>(item);
      r->signs[k++] = sign;
    }
    if (n >= 0) r->count = n;
    r->pen = {kRed, 1, 0};
    return r;
  }
  // Counts exact matches of the pen colour, so a blended pixel would not count.
  int Ink(const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == win->PaletteColor(kRed);
    return n;
  }
  std::vector<RegionRecord*> owned;
};

TEST_F(DartsTest, TheUnitDiscsCentroidAndTheSamplingBox) {
  RegionRecord* disc = Region({{AddImplicit("x^2+y^2-1"), 0}});
  EXPECT_TRUE(PointInRegion(*win, 0.5L, 0.5L, 0, disc));
  // 0.64 + 0.64 = 1.28 lies outside the disc, while the point before gives 0.5 and lies inside.
  EXPECT_FALSE(PointInRegion(*win, 0.8L, 0.8L, 0, disc));
  ASSERT_EQ(win->Tools.Darts, 10000);
  // The 9s show later whether a call wrote the centroid at all.
  LdVec3 c{9, 9, 9};
  TBitmap b(win->ClientWidth, win->ClientHeight);
  b.Fill(win->BackgroundColor());
  TMemoryDC dc(b);
  ASSERT_TRUE(ThrowDarts(*win, dc, &c, disc, true));
  // The disc covers pi of the box's area of 100, hence about 314 hits in 10000. The mean of x then
  // scatters by about 0.5 / sqrt(314) = 0.03, well within 0.15; z is uniform on 0 to 1, so its
  // mean is near 0.5.
  EXPECT_NEAR(static_cast<double>(c.x), 0, 0.15);
  EXPECT_NEAR(static_cast<double>(c.y), 0, 0.15);
  EXPECT_NEAR(static_cast<double>(c.z), 0.5, 0.1);
  // About 314 of the darts hit (314 +- 60): the ink over one dot's ink
  // (a few dots overlap), and no dot lies outside the disc.
  TBitmap one(21, 21);
  one.Fill(win->BackgroundColor());
  {
    TMemoryDC odc(one);
    TBrush brush(win->PaletteColor(kRed));
    TPen pen(win->PaletteColor(kRed));
    odc.SelectObject(brush);
    odc.SelectObject(pen);
    win->DrawMarker(odc, 10, 10, 1, win->LineWidthForDevice(odc, 1));
  }
  ASSERT_GT(Ink(one), 0);
  const double hits = static_cast<double>(Ink(b)) / Ink(one);
  // 254 and 374 are 314 -+ 60; the factor 0.85 allows for ink lost where dots overlap.
  EXPECT_GT(hits, 254 * 0.85);
  EXPECT_LT(hits, 374);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) == win->PaletteColor(kRed)) {
        const long double wx = win->ScreenToWorldX(x), wy = win->ScreenToWorldY(y);
        // The limit is 1.2 and not 1 because a dot reaches past its centre: sqrt(1.2) is about
        // 1.095, which leaves nearly 5 pixels.
        ASSERT_LT(wx * wx + wy * wy, 1.2L) << x << " " << y;
      }
  EXPECT_EQ(win->Camera.boxMin.x, -5);
  EXPECT_EQ(win->Camera.boxMin.y, -5);
  EXPECT_EQ(win->Camera.boxMin.z, 0);
  EXPECT_EQ(win->Camera.boxMax.x, 5);
  EXPECT_EQ(win->Camera.boxMax.y, 5);
  EXPECT_EQ(win->Camera.boxMax.z, 1);

  // A hidden region throws nothing.
  disc->shown = 0;
  c = {9, 9, 9};
  // A hidden region returns before the centroid is touched, so c keeps its 9s.
  EXPECT_FALSE(ThrowDarts(*win, dc, &c, disc, true));
  EXPECT_EQ(c.x, 9);
  EXPECT_FALSE(ThrowDarts(*win, dc, &c, nullptr, true));
}

TEST_F(DartsTest, BrokenRegionsHitNothing) {
  AddImplicit("x^2+y^2-1");
  const int explicitItem = AddImplicit("x", ItemKind::Explicit);
  win->Tools.Darts = 200;
  TBitmap b(win->ClientWidth, win->ClientHeight);
  TMemoryDC dc(b);
  // In turn: no entries, an index without an item, an item of the wrong kind, and a good entry
  // followed by a bad one. The last shows that a single bad entry spoils the region, though the
  // origin lies inside the disc.
  for (RegionRecord* r : {Region({{0, 0}}, 0), Region({{7, 0}}), Region({{explicitItem, 1}}),
                          Region({{0, 0}, {400, 1}})}) {
    LdVec3 c{9, 9, 9};
    EXPECT_FALSE(PointInRegion(*win, 0, 0, 0, r));
    EXPECT_FALSE(ThrowDarts(*win, dc, &c, r, true));
    // Unlike a hidden region, a broken one does get its throw: the centroid is reset to 0 and the
    // result is false for want of hits.
    EXPECT_EQ(c.x, 0);
  }
}

TEST_F(DartsTest, DartsLieOnTheSurfaceOnlyAndAKeyEndsTheThrow) {
  RegionRecord* disc = Region({{AddImplicit("x^2+y^2-1"), 0}});
  win->Show(SW_SHOW);
  testhooks::PaintToBitmap(win.get());
  LdVec3 c;
  ASSERT_TRUE(ThrowDartsOnWindow(*win, &c, disc, true));
  EXPECT_GT(Ink(testhooks::SurfaceToBitmap(win.get())), 100);
  // The dots are in neither layer, so the repaint below, which is built from the layers, wipes
  // them.
  for (int k : {kTopLayer, kItemLayer}) EXPECT_EQ(Ink(*win->Layer(k)), 0) << k;
  win->Invalidate(false);
  EXPECT_EQ(Ink(testhooks::PaintToBitmap(win.get())), 0);

  // A key at the hundredth dart.
  int polls = 0;
  // The key is posted at poll 100 and delivered at the next one. Fewer than 200 polls in all shows
  // that the throw ended there and did not run through its 10000 darts.
  testhooks::SetPollHook([&] {
    if (++polls == 100) {
      testhooks::PostKey(win.get(), 'Q');
      testhooks::PumpAtNextPoll();
    }
  });
  c = {9, 9, 9};
  EXPECT_FALSE(ThrowDartsOnWindow(*win, &c, disc, true));
  EXPECT_LT(polls, 200);
}

// The texts of the regions list, and the centroid paragraph of the
// equations help found by its string.
TEST(ImplicitRegionTexts, RowMarksAndTheHelpParagraph) {
  EXPECT_EQ(StringResource(166), "escondido: ");
  EXPECT_EQ(StringResource(183), "interseção");
  const std::string* help = FindDataResource("KV2EQUAH");
  ASSERT_NE(help, nullptr);
  EXPECT_NE(help->find(StringResource(149)), std::string::npos);
  EXPECT_EQ(StringResource(149), "centróide");
}

}  // namespace
