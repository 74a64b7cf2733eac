// The two cached layers: what each paint redraws, what a stopped drawing
// leaves, and the colour and parameter changes that mark layers out of date.
#include <cmath>
#include <string>
#include <vector>

#include "items/tests/item_test_win.h"
#include "platform/text_edit.h"
#include "shell/note_win.h"

namespace {

using namespace NodeCode;
namespace K = ItemKind;

// Checks how a plot window paints through two cached layers: layer 1 holds the drawn items, and
// layer 0 adds the overlays and is what gets copied to the screen. LayerTestWin counts the drawing
// hooks, so a test can change one piece of state, paint into a bitmap, and read from the counters
// what was redrawn and from single pixels what it shows. The flags LayerUpToDate, ViewLayerValid
// and AxisRedrawPending decide between redraw and copy. Counters are not reset between paints, so
// expected values add up within a test. The last tests cover coordinate texts, zooming and the
// modified state.
constexpr int kB = 'B' - '@', kC = 'C' - '@';

// Makes both layers at each new size and paints through them; counts the
// three drawing hooks and can stop the item drawing half-way, as the S key
// does.
class LayerTestWin : public ItemTestWin {
 public:
  LayerTestWin() : ItemTestWin(2) {}
  void Paint(TDC& dc, bool, TRect&) override {
    // The null test comes first, so Width and Height are asked of an existing layer. A layer of
    // another size is remade before PaintLayers, which would otherwise paint through a bitmap that
    // does not match the window.
    if (!Layer(1) || Layer(1)->Width() != ClientWidth || Layer(1)->Height() != ClientHeight) RecreateLayers(1, dc);
    PaintLayers(dc);
  }
  int DrawAllItems(TDC& dc) override {
    ++draws;
    events.push_back("draw:" + std::to_string(QuickRedraw));
    if (!stopHalf) return ItemTestWin::DrawAllItems(dc);
    // Lowering LastUsedIndex makes the base class draw the first half of the items: with two items
    // last is 1, and (1 + 1) / 2 - 1 = 0 leaves item 0. With a single item the result is -1 and
    // nothing is drawn. The index must be put back before returning, or a later full redraw would
    // miss the rest.
    const int16_t last = Inv->LastUsedIndex;
    Inv->LastUsedIndex = static_cast<int16_t>((last + 1) / 2 - 1);
    ItemTestWin::DrawAllItems(dc);
    Inv->LastUsedIndex = last;
    return 83;
  }
  int PaintOverlays(TDC& dc) override {
    ++overlays;
    dc.FillRect(TRect{2, 2, 6, 6}, TBrush(RGB(1, 2, 3)));
    return 0;
  }
  void DrawWindowOverlay(TDC&) override { ++windowOverlays; }
  void ReevaluateAllRanges() override {
    events.push_back("ranges");
    TPlotWin::ReevaluateAllRanges();
  }
  void RecomputeToolDialogs() override { events.push_back("tools"); }
  void RepaintCompanions() override { events.push_back("companions:" + std::to_string(QuickRedraw)); }

  int draws = 0, overlays = 0, windowOverlays = 0;
  bool stopHalf = false;
  // Hook calls in the order they happened. Some entries carry QuickRedraw as it was during the
  // call, because a check made afterwards sees just its final value.
  std::vector<std::string> events;
};

class LayeredPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    win = std::make_unique<LayerTestWin>();
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 301, 201);
    win->UpdateView();
  }
  void TearDown() override {
    // The window goes while the message box hook is still set, so a box raised by closing it is
    // answered and cannot block the run.
    if (win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  int AddExplicit(const char* formula) {
    PlotInventory& inv = *win->Inv;
    // An empty inventory has LastUsedIndex -1, so incrementing first gives the new item's own
    // index, 0 for the first one.
    const int i = ++inv.LastUsedIndex;
    InitPlotItem(&inv.Items[i], K::Explicit, 3, 50);
    std::snprintf(inv.Items[i].text[1], kItemTextSize, "%s", formula);
    CompileItem(*win, i);
    return i;
  }
  TPoint PixelOf(LdVec2 p) {
    TPoint px;
    EXPECT_TRUE(win->WorldToScreen(p, &px));
    return px;
  }
  TColor At(const TBitmap& b, LdVec2 p) {
    const TPoint px = PixelOf(p);
    return b.GetPixel(px.x, px.y);
  }
  // A paint as the next paint message would run it.
  TBitmap Repaint() {
    // Invalidate asks for a paint but leaves the layers' own flags alone. That is why a repeated
    // Repaint copies unless a test has marked a layer out of date.
    win->Invalidate(false);
    return testhooks::PaintToBitmap(win.get());
  }
  TColor Pen(int i) { return win->EffectiveColor(win->Item(i).pen.color); }
  std::unique_ptr<LayerTestWin> win;
};

TEST_F(LayeredPaintTest, SecondPaintOnlyCopiesTheTopLayer) {
  const int line = AddExplicit("x");
  const TBitmap first = Repaint();
  EXPECT_EQ(win->draws, 1);
  EXPECT_EQ(win->overlays, 1);
  EXPECT_EQ(win->windowOverlays, 1);
  EXPECT_EQ(At(first, {1, 1}), Pen(line));
  EXPECT_EQ(first.GetPixel(3, 3), RGB(1, 2, 3));
  // Away from the line: the background colour of slot 0.
  const TColor background = win->PaletteColor(win->ColourIndexTable[0]);
  EXPECT_EQ(At(first, {1, -1}), background);
  EXPECT_EQ(At(first, {-3, 2}), background);

  const TBitmap second = Repaint();
  EXPECT_EQ(win->draws, 1);
  EXPECT_EQ(win->overlays, 1);
  EXPECT_EQ(win->windowOverlays, 1);
  // Samples 101 columns by 51 rows. ASSERT ends the test at the first difference instead of
  // reporting up to 5151 of them.
  for (int y = 0; y < 201; y += 4) {
    for (int x = 0; x < 301; x += 3) ASSERT_EQ(second.GetPixel(x, y), first.GetPixel(x, y)) << x << "," << y;
  }
}

TEST_F(LayeredPaintTest, TopLayerAloneRedrawsTheOverlays) {
  AddExplicit("x");
  Repaint();
  win->InvalidateLayers(0);
  const TBitmap b = Repaint();
  EXPECT_EQ(win->draws, 1);
  EXPECT_EQ(win->overlays, 2);
  EXPECT_EQ(win->windowOverlays, 2);
  EXPECT_EQ(At(b, {1, 1}), Pen(0));  // the items copied from their layer
}

TEST_F(LayeredPaintTest, ViewChangeRedrawsTheItemsAtTheirNewPixels) {
  const int line = AddExplicit("x");
  Repaint();
  win->LayerUpToDate[0] = win->LayerUpToDate[1] = true;
  win->SetViewCentre(LdVec2{2, 0}, 5);
  EXPECT_EQ(win->ViewLayerValid, 0);
  // Setting both flags again hides whatever SetViewCentre did to them, which leaves ViewLayerValid
  // as the sole cause of the redraw.
  win->LayerUpToDate[0] = win->LayerUpToDate[1] = true;  // only the flag tells
  const TBitmap b = Repaint();
  EXPECT_EQ(win->draws, 2);
  EXPECT_EQ(win->ViewLayerValid, 1);
  EXPECT_EQ(At(b, {2, 2}), Pen(line));
  // The point (4.5, 0.5) lies 4 below the line y = x, so it must show the background.
  EXPECT_EQ(At(b, {4.5L, 4.5L - 4}), win->PaletteColor(win->ColourIndexTable[0]));
}

TEST_F(LayeredPaintTest, PendingAxesRedrawEveryPaint) {
  AddExplicit("x");
  win->AxisRedrawPending = 1;
  for (int k = 1; k <= 3; ++k) {
    Repaint();
    EXPECT_EQ(win->draws, k);
  }
  // A layer drawn while the flag was set counts as current once the flag is cleared, so the count
  // stays at 3.
  win->AxisRedrawPending = 0;
  Repaint();
  EXPECT_EQ(win->draws, 3);
}

TEST_F(LayeredPaintTest, StoppedDrawingStaysCachedUntilInvalidated) {
  const int first = AddExplicit("x");
  const int second = AddExplicit("-x");
  // With two items the halved index leaves just the first, so -x is missing at (1, -1). The
  // partial layer still counts as up to date: redoing the top layer copies it as it is, and only
  // marking layer 1 brings the second line back.
  win->stopHalf = true;
  TBitmap b = Repaint();
  EXPECT_EQ(At(b, {1, 1}), Pen(first));
  EXPECT_NE(At(b, {1, -1}), Pen(second));
  win->stopHalf = false;
  win->InvalidateLayers(0);
  b = Repaint();
  EXPECT_EQ(win->draws, 1);
  EXPECT_NE(At(b, {1, -1}), Pen(second));
  win->InvalidateLayers(1);
  b = Repaint();
  EXPECT_EQ(win->draws, 2);
  EXPECT_EQ(At(b, {1, -1}), Pen(second));
}

TEST_F(LayeredPaintTest, ColourRolesMarkTheirLayers) {
  struct Case {
    int role;
    bool grid, web;
    // The flags expected after the colour change, where true means still up to date. Role 2
    // touches the item layer only with a grid, and role 4 only with a web curve.
    bool itemLayer, topLayer;
  };
  const Case cases[] = {
      {0, false, false, false, true}, {1, false, false, false, true}, {2, false, false, true, true},
      {2, true, false, false, true},  {3, false, false, true, false}, {4, false, false, true, true},
      {4, false, true, false, true},  {5, true, true, true, true},    {-1, true, true, true, true},
  };
  EXPECT_EQ(win->ChangeCodes[0], 0);
  for (int slot : {2, 3, 4, 5}) EXPECT_EQ(win->ChangeCodes[slot], 1);
  EXPECT_EQ(win->ChangeCodes[10], 2);
  EXPECT_EQ(win->ChangeCodes[12], 4);
  EXPECT_EQ(win->ChangeCodes[13], 3);
  const int curve = AddExplicit("x");
  for (const Case& c : cases) {
    win->GridDots = c.grid;
    win->Item(curve).flag60 = c.web;
    win->LayerUpToDate[0] = win->LayerUpToDate[1] = true;
    win->ColorChanged(c.role);
    EXPECT_EQ(win->LayerUpToDate[1], c.itemLayer) << c.role;
    EXPECT_EQ(win->LayerUpToDate[0], c.topLayer) << c.role;
  }
  // A grid settings word above its default counts as a grid.
  win->GridDots = 0;
  // GridDots is off here, so the settings word alone, 31, has to make role 2 mark the item layer.
  win->GridFlags = 16 | 15;
  win->LayerUpToDate[1] = true;
  win->ColorChanged(2);
  EXPECT_FALSE(win->LayerUpToDate[1]);
}

TEST_F(LayeredPaintTest, BackgroundColourMarksSeeThroughSurfacesIn3D) {
  win->Dimension = 3;
  PlotInventory& inv = *win->Inv;
  const int16_t background = win->ColourIndexTable[0];
  const uint16_t kinds[] = {K::ExplicitSurface, K::ExplicitSurface, K::ImplicitSurface};
  for (uint16_t kind : kinds) {
    PlotItem& it = inv.Items[++inv.LastUsedIndex];
    InitPlotItem(&it, kind, 3, 50);
    it.frontColor = it.backColor = background;
  }
  // Item 1 differs from the background on one side and starts with the mark set, so the colour
  // change has to clear it. Item 0 matches on both sides and gains the mark; item 2 matches too
  // but is implicit and stays unmarked.
  inv.Items[1].backColor = static_cast<int16_t>(background + 1);
  inv.Items[1].flag49 = 1;
  win->MarkBackgroundColoredSurfaces(5);  // beyond the items
  EXPECT_EQ(inv.Items[1].flag49, 1);
  win->ColorChanged(0);
  EXPECT_EQ(inv.Items[0].flag49, 1);
  EXPECT_EQ(inv.Items[1].flag49, 0);
  EXPECT_EQ(inv.Items[2].flag49, 0);
  // Back to the dimension the window was built with before TearDown destroys it.
  win->Dimension = 2;
}

TEST_F(LayeredPaintTest, UsedParameterRepaintsAtOnce) {
  // Variables and family letters go by position in the alphabet, so B is 2, while UsageTable is
  // indexed by the character itself.
  win->Interp.SetVariable(kB, 1);
  const int line = AddExplicit("B*x");
  ASSERT_EQ(win->UsageTable['B'], 1);
  Repaint();
  // Implicit curves: one drawn as a family over B keeps its traces.
  PlotInventory& inv = *win->Inv;
  for (int k = 0; k < 2; ++k) {
    PlotItem& it = inv.Items[++inv.LastUsedIndex];
    InitPlotItem(&it, K::Implicit, 3, 50);
    it.flag55 = it.periodicFlag = 1;
  }
  PlotItem& family = inv.Items[1];
  family.familyOn = 1;
  family.familyLetter = kB;
  win->events.clear();
  win->Interp.SetVariable(kB, 2);
  // The drawing runs inside this call with QuickRedraw at 1, and the value is 0 again before the
  // companions repaint. Item 2 depends on the ordinary redraw and loses its traces; item 1, a
  // family over B, keeps them.
  win->ParameterChanged(kB);
  EXPECT_EQ(win->events, (std::vector<std::string>{"ranges", "tools", "draw:1", "companions:0"}));
  EXPECT_EQ(win->QuickRedraw, 0);
  EXPECT_EQ(family.flag55, 1);
  EXPECT_EQ(family.periodicFlag, 1);
  EXPECT_EQ(inv.Items[2].flag56, 1);
  EXPECT_EQ(inv.Items[2].flag55, 0);
  EXPECT_EQ(inv.Items[2].periodicFlag, 0);
  // The layers already hold y = 2x: a copy shows it without drawing.
  const int draws = win->draws;
  const TBitmap b = Repaint();
  EXPECT_EQ(win->draws, draws);
  EXPECT_EQ(At(b, {1, 2}), win->EffectiveColor(win->Item(line).pen.color));

  win->events.clear();
  win->ParameterChanged(kC);
  EXPECT_TRUE(win->events.empty());
}

TEST_F(LayeredPaintTest, CoordinatePairTexts) {
  struct Case {
    bool complex;
    long double x, y;
    int open, close;
    const char* text;
  };
  // The comma appears when both brackets are given; without a closing one a space separates the
  // numbers, even after an opening bracket. Complex syntax ignores the brackets and turns the sign
  // of y into the operator. A field width of 7 does not pad: 1.500 keeps its five characters.
  const Case cases[] = {
      {false, 1.5L, -2, '(', ')', "(1.500,-2.000)"},
      {false, 1.5L, -2, '(', 0, "(1.500 -2.000"},
      {false, 1.5L, -2, 0, 0, "1.500 -2.000"},
      {false, 0.25L, 3, '[', ']', "[0.250,3.000]"},
      {true, 1, -2, '(', ')', "1.00000 - 2.00000i"},
      {true, 1, 2, '[', 0, "1.00000 + 2.00000i"},
  };
  for (const Case& c : cases) {
    win->Interp.ComplexSyntax = c.complex;
    win->Decimals = c.complex ? 5 : 3;
    win->FieldWidth = 7;
    char out[64];
    win->FormatCoordinatePair(c.x, c.y, out, c.open, c.close);
    EXPECT_STREQ(out, c.text);
  }
  win->Interp.ComplexSyntax = 0;
}

TEST_F(LayeredPaintTest, CentreAtAPixelZooms) {
  const TPoint px = PixelOf({1, 1});
  // The factor scales the half extent, 5 * 0.5 = 2.5. A pixel is about 10 / 301 = 0.033 wide, so
  // rounding to its centre can move x by some 0.017, within the tolerance of 0.02.
  win->CenterViewAtPixel(px, 0.5L);
  EXPECT_NEAR(win->ViewCentre.x, 1, 0.02L);
  EXPECT_NEAR(win->ViewCentre.y, 1, 0.02L);
  EXPECT_NEAR(win->HalfExtents.x, 2.5L, 1e-15L);
  EXPECT_EQ(win->ViewLayerValid, 0);
}

TEST(PlotWinModified, NotebookEditCounts) {
  testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
  {
    // The inner block ends the window's life before the hook is removed. NotebookEnabled has to be
    // set before Create, which builds the notebook.
    ItemTestWin w(2);
    w.NotebookEnabled = true;
    ASSERT_TRUE(w.Create());
    ASSERT_TRUE(w.Notebook && w.Notebook->Edit);
    w.Modified = 0;
    w.Notebook->Edit->SetModify(false);
    EXPECT_FALSE(w.IsModified());
    w.Notebook->Edit->SetModify(true);
    EXPECT_TRUE(w.IsModified());
    w.Notebook->Edit->SetModify(false);
    w.Modified = 1;
    EXPECT_TRUE(w.IsModified());
    w.Destroy();
  }
  testhooks::SetMessageBoxHook(nullptr);
  testhooks::ProcessMessages();
}

}  // namespace
