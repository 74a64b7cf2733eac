// The direction field of a 3D equation on the main 3D window: the lattice,
// the arrow length (screen, letter, metafile, printout), hidden feet.
#include <cmath>
#include <sstream>

#include "win2d/tests/picture_exports.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// ArrowsInSvg tells arrows from other lines by this colour, so the pens of the items drawn with
// them must not use it.
constexpr int16_t kArrowColour = 4;

// Holds one window per test, made in SetUp. View frames a box and Field adds an equation whose
// arrows are then counted in an exported picture or looked for as pixels.
class DirectionField3DTest : public Plot3Test {
 protected:
  void SetUp() override {
    Plot3Test::SetUp();
    Make();
  }
  // The window box, E = (30, 40, 20), the view fitted, axes and box off.
  void View(LdVec3 lo, LdVec3 hi) {
    TPlot3Win& w = Win();
    w.AxesShown = 0;
    w.Camera.boxShown = 0;
    w.Camera.boxMin = lo;
    w.Camera.boxMax = hi;
    w.Camera.boxCentre = 0.5L * (lo + hi);
    // The scale follows from the box and the direction from the observer; the fit comes last
    // because it measures the box through the finished projection.
    w.ComputeBoxScale();
    w.Camera.observer = {30, 40, 20};
    w.ComputeViewDirection();
    w.FitViewToBox();
  }
  // A 310 showing its vectors over the locked box.
  int Field(const char* x, const char* y, const char* z, LdVec3 lo, LdVec3 hi, int16_t n = 20) {
    const int i = AddItem(ItemKind::SpaceFlow, {{0, x}, {1, y}, {2, z}});
    PlotItem& it = Win().Item(i);
    it.flag54 = 0;
    it.boxMin = lo;
    it.boxMax = hi;
    // opt14 counts the lattice steps along the shortest edge, giving n + 1 feet per axis. opt16 at
    // 2 draws vectors, while 1 stands for slopes and 0 for no field; opt18 is the arrow size in
    // pixels.
    it.opt14 = n;
    it.opt16 = 2;
    it.opt18 = 15;
    it.opt24 = kArrowColour;
    it.pen = PenSpec{1, 1, 0};
    return i;
  }
  // The arrows of the window's picture: the shafts in the arrow colour
  // (the heads are filled).
  int ArrowsInSvg(const std::string& name) {
    const std::string svg = Path(name);
    Win().AxisArrowFlag = 1;
    EXPECT_TRUE(ExportSvgAtWindowSize(Win(), svg));
    char colour[8];
    ColorToHex(Win().PaletteColor(kArrowColour), colour, sizeof colour);
    const std::string stroke = std::string("stroke=\"") + colour + "\"";
    std::istringstream in(ReadWholeFile(svg));
    int n = 0;
    // Counts text lines that begin with a line element in the arrow colour. One arrow counts once
    // because its filled head is not such an element.
    for (std::string line; std::getline(in, line);)
      n += line.rfind("<line", 0) == 0 && line.find(stroke) != std::string::npos;
    return n;
  }
};

TEST_F(DirectionField3DTest, TheLatticeStartsAtTheLowestCorner) {
  View({-1, -1, 0}, {1, 1, 10});
  TPlot3Win& w = Win();
  // The step is the shortest edge over 20, 2 / 20 = 0.1, on every axis, so the feet reach z = 2
  // and not 10. That makes 9261 feet, less the 441 at z = 0 where the field vanishes.
  const int f = Field("0", "0", "z", {-1, -1, 0}, {1, 1, 10});
  // 21^3 feet in the lowest 2 x 2 x 2 part; at z = 0 the field is too short.
  EXPECT_EQ(ArrowsInSvg("lattice.svg"), 21 * 21 * 21 - 21 * 21);
  // Each row upsets one condition for drawing, and that alone must leave the picture without
  // arrows.
  struct {
    const char* what;
    void (*change)(TPlot3Win&, PlotItem&);
  } const none[] = {
      {"slopes", [](TPlot3Win&, PlotItem& it) { it.opt16 = 1; }},
      {"no field", [](TPlot3Win&, PlotItem& it) { it.opt16 = 0; }},
      {"count 0", [](TPlot3Win&, PlotItem& it) { it.opt14 = 0; }},
      {"count 101", [](TPlot3Win&, PlotItem& it) { it.opt14 = 101; }},
      {"size 0", [](TPlot3Win&, PlotItem& it) { it.opt18 = 0; }},
      {"not the projected view", [](TPlot3Win& w, PlotItem&) { w.PlaneCode = 3; }},
  };
  for (const auto& row : none) {
    SCOPED_TRACE(row.what);
    PlotItem& it = w.Item(f);
    // The rows write into the same item, so its values are kept here and put back before the next
    // row.
    const int16_t n = it.opt14, mode = it.opt16, size = it.opt18;
    row.change(w, it);
    EXPECT_EQ(ArrowsInSvg("none.svg"), 0);
    w.PlaneCode = 7;
    it.opt14 = n;
    it.opt16 = mode;
    it.opt18 = size;
  }
  EXPECT_EQ(ArrowsInSvg("again.svg"), 21 * 21 * 21 - 21 * 21);
}

TEST_F(DirectionField3DTest, TheArrowLengthFollowsTheScreenTheLetterAndTheMetafile) {
  View({-1, -1, 0}, {1, 1, 10});
  TPlot3Win& w = Win();
  const int f = Field("0", "0", "1", {-1, -1, 0}, {1, 1, 10}, 2);
  PlotItem& it = w.Item(f);
  // The pixel sizes in the table hold for this screen width.
  w.ScreenWidth = 1000;
  TBitmap page(kWidth, kHeight);
  TMemoryDC dc(page);
  struct {
    const char* what;
    int16_t letter;
    long double value;
    bool metafile;
    long double size;
  } const table[] = {
      {"size 15", 0, 0, false, 15},
      {"letter A = 1.5", 1, 1.5L, false, 15},
      {"letter B = 0.26", 2, 0.26L, false, 3},
      {"metafile", 0, 0, true, 135},
      {"metafile, letter A = 1.5", 1, 1.5L, true, 135},
  };
  // A letter scales the size and the result is cut to whole pixels: 15 * 0.26 = 3.9 gives 3. The
  // value 1.5 leaves 15 as it is. A metafile multiplies by its own scale, 15 * 9 = 135.
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    it.opt32 = row.letter;
    if (row.letter) w.Interp.SetVariable(row.letter, row.value);
    w.EmfRecording = row.metafile;
    w.EmfScale = row.metafile ? 9 : 1;
    EXPECT_EQ(w.DrawDirectionField(dc, f), 0);
    w.EmfRecording = false;
    w.EmfScale = 1;
    // fieldScale is a length in world units; dividing by the units per pixel gives the size in
    // pixels.
    EXPECT_NEAR(static_cast<double>(it.fieldScale / w.UnitsPerPixel.x), static_cast<double>(row.size), 1e-12);
    EXPECT_NEAR(static_cast<double>(it.aux[0] / it.fieldScale), 0.21, 1e-15);
  }
  // A printout keeps the lengths of the last screen drawing.
  const long double length = it.fieldScale;
  it.opt32 = 0;
  // The length kept above is the 135 pixels of the table's last row. A size of 40 would change it
  // if printing worked the length out anew.
  it.opt18 = 40;
  w.Printing = true;
  w.DrawDirectionField(dc, f);
  w.Printing = false;
  EXPECT_EQ(it.fieldScale, length);
}

TEST_F(DirectionField3DTest, AnArrowRunsFromItsFootAlongTheField) {
  View({0, 0, 0}, {2, 2, 2});
  TPlot3Win& w = Win();
  const int f = Field("1", "0", "0", {0, 0, 0}, {2, 2, 2}, 1);
  // DrawDirectionField normally sets these two. A single arrow is drawn here without it, so they
  // are given by hand, the head at 0.21 of the length: 0.5 * 0.21 = 0.105.
  w.Item(f).fieldScale = 0.5L;
  w.Item(f).aux[0] = 0.105L;
  LdVec2 foot, tip;
  w.ProjectPoint3D({0, 0, 0}, foot);
  // The horizontal axis is (-39, 29, 0) / 48.6, so a step along +x runs to the left in the view,
  // from 0.199 to -0.190.
  w.ProjectPoint3D({0.5L, 0, 0}, tip);
  EXPECT_NEAR(static_cast<double>(foot.x), 0.199389082434193, 1e-14);
  EXPECT_NEAR(static_cast<double>(foot.y), -0.408847486177369, 1e-14);
  EXPECT_NEAR(static_cast<double>(tip.x), -0.190402130408899, 1e-14);
  EXPECT_NEAR(static_cast<double>(tip.y), -0.516782834345297, 1e-14);
  TBitmap page(kWidth, kHeight);
  TMemoryDC dc(page);
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  // The field's drawing selects the pen; one arrow draws with it.
  const TPen pen = w.MakePenOf(kArrowColour, 1, 0);
  dc.SelectObject(pen);
  w.DrawFieldArrow(dc, f, {0, 0, 0}, nullptr, kArrowColour);
  TPoint mid;
  w.ProjectToPixel({0.25L, 0, 0}, mid);
  EXPECT_EQ(page.GetPixel(mid.x, mid.y), w.PaletteColor(kArrowColour));
  TPoint beyond;
  w.ProjectToPixel({0.75L, 0, 0}, beyond);
  EXPECT_EQ(page.GetPixel(beyond.x, beyond.y), RGB(255, 255, 255));
  // Proportional: half the largest field, half the length.
  w.Item(f).flag55 = 1;
  // The first arrow covered x up to 0.5, so without clearing the page its ink would still be found
  // at 0.4.
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  const long double largest = 2;
  // The field is 1 and the largest 2, so the arrow is 0.5 * 1 / 2 = 0.25 long: 0.1 lies on it, 0.4
  // beyond its tip.
  w.DrawFieldArrow(dc, f, {0, 0, 0}, &largest, kArrowColour);
  TPoint near;
  w.ProjectToPixel({0.1L, 0, 0}, near);
  EXPECT_EQ(page.GetPixel(near.x, near.y), w.PaletteColor(kArrowColour));
  w.ProjectToPixel({0.4L, 0, 0}, beyond);
  EXPECT_EQ(page.GetPixel(beyond.x, beyond.y), RGB(255, 255, 255));
  // The pen was declared after dc and is destroyed first, so the device context must let go of it
  // before that.
  dc.RestorePen();
}

// Proportional arrows: at z = k h the length is k L / n, the largest
// field giving the whole length.
TEST_F(DirectionField3DTest, ProportionalArrowsGrowWithTheField) {
  View({0, 0, 0}, {2, 2, 2});
  TPlot3Win& w = Win();
  const int f = Field("0", "0", "z", {0, 0, 0}, {2, 2, 2}, 2);
  w.Item(f).flag55 = 1;
  w.Item(f).opt18 = 100;
  w.Camera.hiddenTests = 0;
  TBitmap page(kWidth, kHeight);
  TMemoryDC dc(page);
  dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255)));
  EXPECT_EQ(w.DrawDirectionField(dc, f), 0);
  // The step falls short of 1 by 1e-13, which puts the third foot at 2 - 2e-13, still inside the
  // box.
  const long double length = w.Item(f).fieldScale, h = 1 - 1e-13L;
  ASSERT_GT(length, 0.1L);
  // With the length below 0.9 the arrow from z = h cannot reach the foot at 2h, so ink at h + 0.75
  // L could not come from the arrow above.
  ASSERT_LT(length, 0.9L);
  auto inked = [&](LdVec3 p) {
    TPoint px;
    w.ProjectToPixel(p, px);
    return page.GetPixel(px.x, px.y) == w.PaletteColor(kArrowColour);
  };
  // The foot at z = h: half the length; at z = 2h the whole.
  EXPECT_TRUE(inked({0, 2 * h, h + 0.3L * length}));
  EXPECT_FALSE(inked({0, 2 * h, h + 0.75L * length}));
  EXPECT_TRUE(inked({0, 2 * h, 2 * h + 0.6L * length}));
}

TEST_F(DirectionField3DTest, TheLargestMagnitudeScalesTheArrows) {
  View({-1, -1, 0}, {1, 1, 10});
  TPlot3Win& w = Win();
  const int f = Field("0", "0", "z", {-1, -1, 0}, {1, 1, 10});
  const long double h = 0.1L - 1e-13L;
  // The highest foot is at z = 20h, just under 2; the box top at 10 plays no part.
  EXPECT_NEAR(static_cast<double>(w.MaxFieldMagnitude(f, h)), static_cast<double>(20 * h), 1e-15);
  // A field that fails everywhere has no largest magnitude.
  const int g = Field("ln(-1-z*z)", "0", "0", {-1, -1, 0}, {1, 1, 10});
  EXPECT_EQ(w.MaxFieldMagnitude(g, h), 0);
}

TEST_F(DirectionField3DTest, ASurfaceHidesTheFeetBelowIt) {
  View({-1, -1, 0}, {1, 1, 10});
  TPlot3Win& w = Win();
  // The height lies between the layers at 0.5 and 0.6. The 15 layers above hold 15 * 441 = 6615
  // feet, seen from above; of the 2646 below, 1248 remain visible, 7863 in all.
  const int s = AddItem(ItemKind::ExplicitSurface, {{2, "0.55"}});
  PlotItem& surface = w.Item(s);
  surface.rangeLo[0] = surface.rangeLo[1] = -1;
  surface.rangeHi[0] = surface.rangeHi[1] = 1;
  surface.pen = PenSpec{2, 1, 0};
  w.RecomputeItem(s);
  // The view is set again after the surface is computed, so that the count rests on this box and
  // fit.
  View({-1, -1, 0}, {1, 1, 10});
  Field("0", "0", "1", {-1, -1, 0}, {1, 1, 10});
  EXPECT_EQ(ArrowsInSvg("hidden.svg"), 7863);
}

// A document's lattice count outside 1..100 is refused; the window keeps
// what it had.
TEST_F(DirectionField3DTest, TheReaderRefusesALatticeCountOutsideItsRange) {
  for (int16_t n : {0, 101}) {
    SCOPED_TRACE(n);
    TPlot3Win& w = Make();
    Field("y", "-x", "1", {-1, -1, -1}, {1, 1, 1}, n);
    const std::string file = Path("field" + std::to_string(n) + ".kv3");
    CopyBounded(w.FileData->FileName, file.c_str());
    w.Named = 1;
    // Saving succeeds with the bad count; the refusal is the reader's task.
    ASSERT_TRUE(w.SaveDocument());
    TPlot3Win& other = Make();
    // AddItem works on the window made last, so the point goes into other and not into the window
    // just saved.
    AddItem(ItemKind::SpacePoint, {{0, "1"}, {1, "2"}, {2, "3"}});
    CopyBounded(other.FileData->FileName, file.c_str());
    EXPECT_EQ(other.LoadDocument(), 6);
    // Index 0 is the single point added before, so nothing of the refused document has come in.
    ASSERT_EQ(other.Inv->LastUsedIndex, 0);
    EXPECT_EQ(other.Item(0).kind, ItemKind::SpacePoint);
  }
}

}  // namespace
