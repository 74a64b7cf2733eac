// Slices of surfaces: the radial sample counts, families and the S key,
// the mesh with and without hidden-point tests, segment items with heads,
// and the animation's positions.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input_test_hooks.h"
#include "win3d/segments_3d.h"
#include "win3d/surface_slices.h"
#include "win3d/tests/surface_test_fixture.h"

namespace {

// Draws slices of surfaces and segments into a white off-screen bitmap and judges them by counting
// or probing the pixels that are no longer white. Two plain tests come first and need no window:
// the sample count of a radial line and the order of the animation's positions. The fixture's
// tests make the 3D window, add items, run the slice drawing and look at the page it left.
// Drawings that are compared start from a cleared page, since old ink would count in the next one.
// Keys that stop or pace the drawing are queued beforehand through the input hooks.
constexpr long double kPi = 3.14159265358979323846L;

TEST(SliceSamplesTest, RadialLinesFromTheItemsOwnCount) {
  struct Case {
    int samples;
    long double value, high;
    int want;
  };
  // The wanted counts follow 20 + samples * |value| / high, the second term capped at 32000: pi of
  // 2 pi gives 20 + 75 = 95, while 1 of 1e-15 would ask for 1.5e17 and gets 32020. For a high end
  // of 0, where the quotient does not exist, the full 170 is wanted.
  const Case cases[] = {
      {150, 0, 2 * kPi, 20},        {150, 2 * kPi, 2 * kPi, 170}, {150, kPi, 2 * kPi, 95},
      // A negative angle of [-pi, pi] keeps its line.
      {150, -0.5L * kPi, kPi, 95},  {150, -kPi, kPi, 170},
      // A high end 0; a tiny high end asks for no more than the cap.
      {150, 1, 0, 170},             {150, 1, 1e-15L, 32020},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RadialLineSamples(c.samples, c.value, c.high), c.want)
        << static_cast<double>(c.value) << " of " << static_cast<double>(c.high);
}

TEST(SliceAnimationTest, BounceAndWrap) {
  for (bool bounce : {true, false}) {
    int k = 3, d = 1;
    std::vector<int> seen{k};
    for (int i = 0; i < (bounce ? 6 : 3); ++i) {
      // k and d both carry over from call to call. Bouncing turns round at 4 and at 0 without
      // repeating the end; wrapping goes from 4 straight to 0.
      StepSlicePosition(k, d, 4, bounce);
      seen.push_back(k);
    }
    EXPECT_EQ(seen, bounce ? (std::vector<int>{3, 4, 3, 2, 1, 0, 1}) : (std::vector<int>{3, 4, 0, 1}));
  }
}

class SliceTest : public SurfaceTest {
 protected:
  void Clear() { dc.FillRect(TRect{0, 0, kWidth, kHeight}, TBrush(RGB(255, 255, 255))); }
  int Ink() const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += page.GetPixel(x, y) != RGB(255, 255, 255);
    return n;
  }
  bool InkAt(LdVec3 p) {
    TPoint px;
    Win().ProjectToPixel(p, px);
    // An x of -1 marks a point without a pixel, so it counts as no ink.
    return px.x != -1 && page.GetPixel(px.x, px.y) != RGB(255, 255, 255);
  }
  // Declared before dc, which is built on it; members are constructed in this order.
  TBitmap page{kWidth, kHeight};
  TMemoryDC dc{page};
};

TEST_F(SliceTest, AWatchedFamilyDrawsItsMembersAndKeepsTheVariables) {
  TPlot3Win& w = Make();
  const int s = Explicit("A", -1, 1);
  PlotItem& it = w.Item(s);
  it.familyOn = 1;
  it.familyLetter = 1;
  it.familyFrom = 0;
  it.familyTo = 1;
  // Four steps from 0 to 1 give five planes z = A at 0, 0.25, 0.5, 0.75 and 1. The box set below
  // reaches 2, so a blank at 1.25 means the family ended there, not that the box cut it.
  it.familySteps = -4;
  w.Camera.boxMin = {-2, -2, -2};
  w.Camera.boxMax = {2, 2, 2};
  w.Camera.hiddenTests = 0;
  // 7 lies outside the family's 0 to 1, so a member's value left behind in the variable would
  // show.
  w.Interp.SetVariable(1, 7);
  Clear();
  EXPECT_EQ(DrawItemSlices(w, dc, s, 1), 0);
  for (long double a : {0.0L, 0.25L, 0.5L, 0.75L, 1.0L}) EXPECT_TRUE(InkAt({0.5L, 0, a})) << static_cast<double>(a);
  EXPECT_FALSE(InkAt({0.5L, 0, 1.25L}));
  EXPECT_EQ(w.Interp.VariableTable[1].re, 7);
  // S stops it: 83, variables and colour back.
  w.Monochrome = true;
  const int16_t colour = it.pen.color;
  testhooks::PostKey(&w, 'S');
  testhooks::PumpAtNextPoll();  // seen by the next poll however recent the last fetch
  EXPECT_EQ(DrawItemSlices(w, dc, s, 1), kStopKeyS);
  EXPECT_EQ(w.Interp.VariableTable[1].re, 7);
  EXPECT_EQ(it.pen.color, colour);
}

TEST_F(SliceTest, TheMeshChangesWithTheHiddenPointTest) {
  TPlot3Win& w = Make();
  // The low end is 0.00001 short of -pi on purpose: with 36 cells the middle node falls at
  // 0.000005 instead of 0, where the quotient would be 0/0.
  const int s = Explicit("sin(xx+yy)/(xx+yy)", -3.14158265358979L, kPi);
  int ink[2];
  for (int hidden : {0, 1}) {
    w.Camera.hiddenTests = static_cast<uint8_t>(hidden);
    Clear();
    EXPECT_EQ(DrawItemSlices(w, dc, s, 1), 0);
    EXPECT_EQ(DrawItemSlices(w, dc, s, 2), 0);
    ink[hidden] = Ink();
  }
  EXPECT_GT(ink[0], 1000);
  EXPECT_LT(ink[1], ink[0]);
}

TEST_F(SliceTest, ASegmentItemWithHeadsAtBothEnds) {
  TPlot3Win& w = Make();
  Explicit("0", -1, 1);
  // Texts 0 to 2 hold end A (-0.5, 0, 0.2) and texts 3, 5 and 6 hold end B (0.5, 0, 0.2).
  const int s = AddItem(ItemKind::SpaceSegment, {{0, "-0.5"}, {1, "0"}, {2, "0.2"}, {3, "0.5"}, {5, "0"}, {6, "0.2"}});
  PlotItem& it = w.Item(s);
  it.opt30 = 6;
  int ink[4];
  for (int word = 0; word < 4; ++word) {
    // A bit mask: 1 puts a head at A, 2 at B, 3 at both, 0 at neither.
    it.opt32 = static_cast<int16_t>(word);
    Clear();
    DrawSurfaceSlice(w, dc, s, 1, 50, 0);
    ink[word] = Ink();
  }
  EXPECT_NEAR(it.aux[10], 16 * w.UnitsPerPixel.x, 1e-12L);
  EXPECT_GT(ink[1], ink[0]);
  EXPECT_GT(ink[2], ink[0]);
  EXPECT_GT(ink[3], ink[1]);
  EXPECT_GT(ink[3], ink[2]);
  // Outward: the tip of the head at A is A itself, nothing lies beyond it.
  it.opt32 = 1;
  Clear();
  DrawSurfaceSlice(w, dc, s, 1, 50, 0);
  TPoint a, b;
  w.ProjectToPixel({-0.5L, 0, 0.2L}, a);
  w.ProjectToPixel({0.5L, 0, 0.2L}, b);
  // The step in x that leads away from B, so the column probed 3 pixels out lies past A.
  const int dx = a.x < b.x ? -1 : 1;
  int beyond = 0;
  for (int y = a.y - 10; y <= a.y + 10; ++y) beyond += page.GetPixel(a.x + 3 * dx, y) != RGB(255, 255, 255);
  EXPECT_EQ(beyond, 0);
}

TEST_F(SliceTest, TheAnimationShowsEachPositionUntilS) {
  TPlot3Win& w = Make();
  w.Tools.BarPositions[29] = 4;
  long double low = 0, current = 3, high = 4;
  w.AnimationDelay = 0;
  // L slows it by 5 twice, R speeds it up only above 5; S ends after the
  // frame.
  for (int key : {'L', 'L', 'R', 'R', 'S'}) testhooks::PostKey(&w, key);
  testhooks::PumpAtNextPoll();
  AnimateSliceValue(w, &low, &current, &high, true);
  EXPECT_EQ(w.AnimationDelay, 5);
  // Frames 3, 4, 3, 2, 1: the last shown is 1.
  EXPECT_EQ(current, 1);
  EXPECT_EQ(w.QuickRedraw, 0);
}

TEST_F(SliceTest, TheSphereMeshInPicTeXBuildsWithLaTeX) {
  TPlot3Win& w = Make();
  const int s = Sphere();
  w.Camera.hiddenTests = 1;
  w.Camera.hideParametric = 1;
  ASSERT_EQ(w.PaintSurfaces(dc), 0);
  const std::string tex = Path("slices.tex");
  ASSERT_TRUE(w.OpenExportFile(tex.c_str()));
  w.TeXMode = 1;
  EXPECT_EQ(DrawItemSlices(w, dc, s, 1), 0);
  EXPECT_EQ(DrawItemSlices(w, dc, s, 2), 0);
  w.TeXMode = 0;
  ASSERT_TRUE(w.CommitExportFile());
  std::ifstream in(tex);
  const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(body.find("plot"), std::string::npos);
  // The temporary stream closes at the end of this statement, so doc.tex is complete before latex
  // reads it.
  std::ofstream(Path("doc.tex")) << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n"
                                    "\\beginpicture\n\\setcoordinatesystem units <1pt,1pt>\n\\input{slices}\n"
                                    "\\endpicture\n\\end{document}\n";
  EXPECT_EQ(std::system(("cd " + dir + " && latex -interaction=nonstopmode -halt-on-error doc.tex > run.log 2>&1").c_str()),
            0);
}

}  // namespace
