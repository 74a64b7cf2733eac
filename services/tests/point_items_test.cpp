// Points and point lists: filled and hollow dots, the list's numbers and
// bounds, families, space points behind a surface, stale values kept; the
// sampled guide curves and the polyline's dashed runs; a point in SVG, EPS
// and PicTeX read back by xmllint, rsvg-convert, ghostscript and latex.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/bmp_file.h"
#include "services/tools/point_lists.h"
#include "services/tests/curve_test_win.h"
#include "services/tests/plot0_test_win.h"
#include "shell/helpers.h"

namespace {

// An index into the palette, not a colour value. Tests compare pixels with ItemColour, which
// resolves it.
constexpr int16_t kColour = 5;
// Equals 65 - 64 = 1, the place of A in the variable table. Inside this namespace it hides the
// constant of the same name from the fixture's header; outside, the bare name would be ambiguous.
constexpr int kA = 'A' - '@';

// Draws items into a bitmap of their own or exports them, then looks at single pixels. Tests put
// items in with Add, render with DrawnLayer, and ask Dot for one place or Ink for the whole
// picture.
class PointItemTest : public Plot0Fixture<CurveTestWin> {
 protected:
  void SetUp() override {
    Plot0Fixture<CurveTestWin>::SetUp();
    Square();
  }
  // Replaces the base fixture's 501 x 401 window. With 500 pixel steps over 10 units both axes
  // have 50 pixels to the unit, which the pixel counts in the tests below rely on.
  void Square() {
    testhooks::SetClientSize(win.get(), 501, 501);
    win->UpdateView();
    win->SetViewExtents(0, 0, 5, 5, true);
  }
  // Returns null for a text that does not compile. The tree is taken out of the interpreter, so
  // the receiver, an item or a TreePtr, has to free it.
  ExprNode* Compile(const std::string& text) {
    if (win->Interp.CompileExpression(text.c_str()) != 0) return nullptr;
    return win->Interp.TakeCompiledTree();
  }
  // Tests set LastUsedIndex back to start over, so the next index may name a slot that still holds
  // trees. An empty text leaves its tree null, which is how a curve y = f(x) fills only the second
  // place.
  PlotItem& Add(uint16_t kind, std::vector<std::string> trees, int16_t width = 3, int16_t style = 0) {
    PlotItem& it = win->Item(++win->Inv->LastUsedIndex);
    // A slot used before starts afresh.
    FreePlotItem(&it);
    // After the trees are freed, every field goes back to its default. Done in the other order,
    // the pointers to the old trees would be lost.
    it = PlotItem{};
    InitPlotItem(&it, static_cast<int16_t>(kind), kColour, 0);
    for (size_t k = 0; k < trees.size(); ++k) it.tree[k] = trees[k].empty() ? nullptr : Compile(trees[k]);
    it.pen = {kColour, width, style};
    return it;
  }
  // A list of y = f(x) at the numbers, admitted within [lo, hi].
  PlotItem& AddList(const std::string& f, std::vector<long double> numbers, long double lo, long double hi) {
    PlotItem& it = Add(ItemKind::PointList, {"", f}, 1);
    it.opt24 = ItemKind::Explicit;
    // The variable that takes each number, as an index counted from the character before A, like
    // kA.
    it.opt38 = NodeCode::LetterX - NodeCode::LetterAt;
    it.opt36 = static_cast<int16_t>(numbers.size());
    for (size_t k = 0; k < numbers.size(); ++k) it.numbers[k] = numbers[k];
    // Both bounds are included: with -1 and 2, the numbers -1 and 2 themselves are drawn.
    it.aux[3] = lo;
    it.aux[4] = hi;
    return it;
  }
  ColorRef ItemColour() { return win->PaletteColor(win->EffectiveColorIndex(kColour)); }
  // Starts from the plain background and calls only the item drawing, so any other colour in the
  // result comes from an item.
  TBitmap DrawnLayer() {
    TBitmap b(win->ClientWidth, win->ClientHeight);
    b.Fill(win->BackgroundColor());
    TMemoryDC dc(b);
    win->DrawAllItems(dc);
    return b;
  }
  TPoint PixelOf(LdVec2 p) {
    TPoint px;
    win->WorldToScreen(p, &px);
    return px;
  }
  // Tests the centre pixel alone for the exact colour. A hollow dot is therefore false here,
  // though it is drawn.
  bool Dot(const TBitmap& b, LdVec2 p) {
    const TPoint px = PixelOf(p);
    return b.GetPixel(px.x, px.y) == ItemColour();
  }
  // Counts every pixel off the background, whatever its colour, so 0 means that nothing at all was
  // drawn.
  int Ink(const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) != win->BackgroundColor();
    return n;
  }
  // The SVG export through its command, at the window's size.
  std::string ExportSvg(const std::string& name) {
    // Both answers must be in place before the command is sent, since the dialogs open while it
    // runs.
    ChooseFile(name);
    testhooks::AnswerDialog("SVG", [](testhooks::DialogDriver& d) {
      d.Type(211, "501");
      d.Type(212, "501");
      d.Click(1);
      // If the dialog refuses the input and stays open it is cancelled, so the test fails on the
      // missing output instead of waiting.
      if (d.IsOpen()) d.Click(2);
    });
    EXPECT_TRUE(testhooks::SendCommand(win.get(), 87));
    return Read(name);
  }
  static int Count(const std::string& text, const std::string& what) { return CountOccurrences(text, what); }
};

TEST_F(PointItemTest, FilledAndHollowDots) {
  struct Case {
    int16_t style;
    bool hollow;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    // Makes the next Add use slot 0 again, so only one dot is on the layer in each case.
    win->Inv->LastUsedIndex = -1;
    Add(ItemKind::Point, {"1", "2"}, 4, c.style);
    const TBitmap b = DrawnLayer();
    const TPoint px = PixelOf({1, 2});
    EXPECT_EQ(b.GetPixel(px.x, px.y), c.hollow ? win->BackgroundColor() : ItemColour()) << c.style;
    // The ring: the first pixel off the background to the right.
    int x = px.x + 1;
    while (x < px.x + 10 && b.GetPixel(x, px.y) == win->BackgroundColor()) ++x;
    EXPECT_EQ(b.GetPixel(x, px.y), ItemColour()) << c.style;
    int radius = 0;
    {
      // A one-pixel bitmap serves only to give a device to ask: a pen of width 4 is converted as
      // the drawing does it, and the ring may not lie further out than that.
      TBitmap probe(1, 1);
      TMemoryDC dc(probe);
      radius = win->LineWidthForDevice(dc, 4);
    }
    EXPECT_LE(x, px.x + radius);
    // Drawing leaves the computed coordinates in the item, in both places.
    EXPECT_EQ(win->Item(0).aux[0], 1);
    EXPECT_EQ(win->Item(0).aux[1], 2);
    EXPECT_EQ(win->Item(0).rangeLo[0], 1);
    EXPECT_EQ(win->Item(0).rangeLo[1], 2);
  }
}

TEST_F(PointItemTest, ListsTakeTheirNumbersWithinTheirBoundsAndFamiliesRepeatThem) {
  // The first and last numbers lie outside the bounds from -1 to 2. The others give dots at (-1,
  // -0.5), (0.5, 0.25) and (2, 1).
  AddList("X/2", {-3, -1, 0.5L, 2, 4}, -1, 2);
  TBitmap b = DrawnLayer();
  for (long double x : {-1.0L, 0.5L, 2.0L}) EXPECT_TRUE(Dot(b, {x, x / 2})) << static_cast<double>(x);
  for (long double x : {-3.0L, 4.0L}) EXPECT_FALSE(Dot(b, {x, x / 2})) << static_cast<double>(x);
  // The last point drawn.
  EXPECT_EQ(win->Item(0).rangeLo[0], 2);

  // Three members of four numbers each.
  win->Inv->LastUsedIndex = -1;
  // The function is just A, so each member is a level row of dots at y = A. Two steps from 0 to 2
  // give the members 0, 1 and 2, and 3 x 4 numbers make the 12 circles counted in the export.
  PlotItem& it = AddList("A", {-3, -1, 1, 3}, -5, 5);
  it.familyOn = 1;
  it.familyLetter = kA;
  it.familySteps = 2;
  it.familyFrom = 0;
  it.familyTo = 2;
  b = DrawnLayer();
  for (long double a : {0.0L, 1.0L, 2.0L})
    for (long double x : {-3.0L, -1.0L, 1.0L, 3.0L}) EXPECT_TRUE(Dot(b, {x, a})) << static_cast<double>(x);
  EXPECT_EQ(Count(ExportSvg("family.svg"), "<circle"), 12);
}

TEST_F(PointItemTest, ACountBeyondTheListStopsAtItsSize) {
  std::vector<long double> numbers;
  // At 0.07 apart from -4.5, up to 136 numbers stay below 5, the last at 4.95. None is then left
  // out for its bounds, and the circle count depends on the count field alone.
  for (int j = 0; j < kListNumbers; ++j) numbers.push_back(-4.5L + j * 0.07L);
  PlotItem& it = AddList("0", numbers, -5, 5);
  for (int16_t count : {int16_t{500}, int16_t{-3}}) {
    // Set after the list is filled, as a document could hold it: 500 must end at the array's size,
    // and a negative count draws nothing.
    it.opt36 = count;
    EXPECT_EQ(Count(ExportSvg("many" + std::to_string(count) + ".svg"), "<circle"), count > 0 ? kListNumbers : 0)
        << count;
  }
}

TEST_F(PointItemTest, SpacePointsBehindASurfaceOrFailingKeepTheirState) {
  win->Dimension = 3;
  win->Camera.hiddenTests = 1;
  // The plane z = 0 at index 0 is there to hide the point; it leaves no ink of its own on this
  // layer.
  Add(ItemKind::ExplicitSurface, {"", "", "0"});
  struct Case {
    const char* z;
    bool evaluates;
  };
  for (const Case& c : {Case{"-0.5", true}, Case{"LN(0-1)", false}}) {
    // Keeps the surface and reuses slot 1 for the point of each case.
    win->Inv->LastUsedIndex = 0;
    PlotItem& p = Add(ItemKind::SpacePoint, {"0.5", "0.25", c.z});
    // Values that no expression here produces, so an untouched field can be told from a computed
    // one.
    p.aux[0] = p.aux[1] = p.aux[2] = 7;
    p.rangeLo[0] = 9;
    EXPECT_EQ(Ink(DrawnLayer()), 0) << c.z;
    // A hidden point still stores its coordinates. If one of them fails, as the logarithm of -1
    // does, none is stored, not even the two that evaluate. The range field keeps 9 in both cases,
    // as nothing was drawn.
    if (c.evaluates) {
      EXPECT_EQ(p.aux[0], 0.5L);
      EXPECT_EQ(p.aux[1], 0.25L);
      EXPECT_EQ(p.aux[2], -0.5L);
    } else {
      EXPECT_EQ(p.aux[0], 7);
      EXPECT_EQ(p.aux[2], 7);
    }
    EXPECT_EQ(p.rangeLo[0], 9);
  }
}

TEST_F(PointItemTest, AMarkedPointWhoseParameterFailsDrawsNothing) {
  PlotItem& p = Add(ItemKind::Point, {"T", "T^2"});
  // With this operation the fourth text gives the value of T at which the point's expressions are
  // evaluated.
  p.derivedOp = 109;
  std::snprintf(p.text[3], kItemTextSize, "%s", "1+");
  TBitmap b(win->ClientWidth, win->ClientHeight);
  b.Fill(win->BackgroundColor());
  {
    TMemoryDC dc(b);
    // Called directly and not through the layer, to see the return value: 1 for the text that does
    // not compile.
    EXPECT_EQ(DrawPointItemAt(*win, dc, 0), 1);
  }
  EXPECT_EQ(Ink(b), 0);
  // A value other than the parameter, to show that drawing puts T back. The text 1+1 sets T to 2
  // for the point (2, 4), and afterwards T is 5 again.
  win->Interp.SetVariable(NodeCode::LetterT - NodeCode::LetterAt, 5);
  std::snprintf(p.text[3], kItemTextSize, "%s", "1+1");
  b = DrawnLayer();
  EXPECT_TRUE(Dot(b, {2, 4}));
  EXPECT_EQ(win->Interp.GetVariable(NodeCode::LetterT - NodeCode::LetterAt), 5);
}

TEST_F(PointItemTest, GuideLinesAndSampledCurves) {
  // Anchor lines first, down to the x axis.
  PlotItem& p = Add(ItemKind::Point, {"1", "2"}, 2);
  p.polynomialFlag = 1;
  p.opt24 = 1;
  const TBitmap b = DrawnLayer();
  EXPECT_EQ(win->guideLines, 1);
  // Halfway down at y = 0.5 the pixel is 75 pixels below the centre at y = 2, far beyond the dot
  // itself, so it can only belong to the line.
  EXPECT_EQ(b.GetPixel(PixelOf({1, 0.5L}).x, PixelOf({1, 0.5L}).y), ItemColour());

  // Fewer than three samples in view, or no step, draw nothing.
  struct Case {
    long double t0, t1;
    int n;
    bool drawn;
  };
  TreePtr x(Compile("T")), zero(Compile("0"));
  // One step is one unit, and the view ends at x = 5. From 4 only the samples 4 and 5 are in view,
  // which is too few; from 3 there are 3, 4 and 5, just enough.
  for (const Case& c : {Case{4, 14, 10, false}, Case{-1, 1, 0, false}, Case{3, 13, 10, true}}) {
    TBitmap s(win->ClientWidth, win->ClientHeight);
    s.Fill(win->BackgroundColor());
    {
      TMemoryDC dc(s);
      DrawSampledCurve2D(*win, dc, x.get(), zero.get(), c.t0, c.t1, c.n, false, {kColour, 1, 0});
    }
    EXPECT_EQ(Ink(s) > 0, c.drawn) << c.t0 << " " << c.n;
  }
}

TEST_F(PointItemTest, FlaggedRunsAreSolidAndTheOthersDashed) {
  LdVec2 pts[17];
  uint8_t flags[17];
  for (int i = 0; i < 17; ++i) {
    pts[i] = {-4 + 0.5L * i, 0};
    // Points 0 to 8 run from x = -4 to 0 and are flagged; the rest go on to x = 4. The change of
    // style thus falls exactly on the origin.
    flags[i] = i <= 8 ? 1 : 0;
  }
  TBitmap b(win->ClientWidth, win->ClientHeight);
  b.Fill(win->BackgroundColor());
  {
    TMemoryDC dc(b);
    // Takes the index of the last point, 16, and not the number of points, 17.
    PolylineToAllSinks(*win, dc, pts, 16, flags, {kColour, 1, 0});
  }
  const int y = PixelOf({0, 0}).y;
  int solidGaps = 0, dashedInk = 0, dashedGaps = 0;
  // Covers 4 x 50 = 200 pixels of the solid half, where a single missing one fails.
  for (int x = PixelOf({-4, 0}).x; x < PixelOf({0, 0}).x; ++x) solidGaps += b.GetPixel(x, y) != ItemColour();
  // Starts at 0.1 to keep clear of the join. Of about 195 pixels, more than 80 must be ink and
  // more than 80 gaps, which leaves room for the exact dash length.
  for (int x = PixelOf({0.1L, 0}).x; x < PixelOf({4, 0}).x; ++x)
    (b.GetPixel(x, y) == ItemColour() ? dashedInk : dashedGaps)++;
  EXPECT_EQ(solidGaps, 0);
  EXPECT_GT(dashedInk, 80);
  EXPECT_GT(dashedGaps, 80);
}

TEST_F(PointItemTest, SurfacePoints) {
  struct Case {
    uint16_t kind;
    std::vector<std::string> trees;
    LdVec3 expected;
    bool ok;
  };
  // The parameters are 2 and 3, so the first gives z = 2 x 3 + 1 = 7 and the third z = 2 - 3 = -1.
  // With a tree missing the result is false, yet its coordinate becomes 0 and the others are still
  // computed.
  const Case cases[] = {
      {ItemKind::ExplicitSurface, {"", "", "X*Y+1"}, {2, 3, 7}, true},
      {ItemKind::CylindricalSurface, {"", "", "R+T+1"}, {2, 0, 3}, true},
      {ItemKind::ParametricSurface, {"T", "U", "T-U"}, {2, 3, -1}, true},
      {ItemKind::ParametricSurface, {"T", "", "T-U"}, {2, 0, -1}, false},
  };
  for (const Case& c : cases) {
    win->Inv->LastUsedIndex = -1;
    Add(c.kind, c.trees);
    LdVec3 out;
    // At angle 0 the radius 2 turns into x = 2 and y = 0 without rounding, so the results can be
    // compared exactly.
    const long double t = c.kind == ItemKind::CylindricalSurface ? 0 : 3;
    EXPECT_EQ(SurfacePoint(*win, 0, out, 2, t), c.ok) << c.kind;
    EXPECT_EQ(out.x, c.expected.x) << c.kind;
    EXPECT_EQ(out.y, c.expected.y) << c.kind;
    EXPECT_EQ(out.z, c.expected.z) << c.kind;
  }
}

TEST_F(PointItemTest, APointInEveryPictureFile) {
  win->ColourIndexTable[0] = 1;  // a white page
  Add(ItemKind::Point, {"1", "2"}, 3);
  const TPoint px = PixelOf({1, 2});

  ExportSvg("p.svg");
  ASSERT_EQ(Run("xmllint --noout --nonet p.svg"), 0) << Read("run.log");
  ASSERT_EQ(Run("rsvg-convert -o p.png p.svg"), 0) << Read("run.log");
  const TBitmap svg = Png("p.png");
  // The export has the window's size, so the point is looked for at the same pixel as on the
  // screen.
  EXPECT_EQ(svg.GetPixel(px.x, px.y), ItemColour());

  ChooseFile("p.eps");
  Answer("1");
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 85));
  // The bbox device draws nothing and prints the extent of the ink to the error stream; the braces
  // keep that redirection inside the command.
  ASSERT_EQ(Run("{ gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox p.eps 2> p.box; }"), 0);
  int l = 0, b = 0, r = 0, t = 0;
  // In a scanf pattern two percent signs match one, so four stand for the two that begin the line.
  ASSERT_EQ(std::sscanf(Read("p.box").c_str(), "%%%%BoundingBox: %d %d %d %d", &l, &b, &r, &t), 4) << Read("p.box");
  // The page's points from its lower left corner.
  const double ex = px.x * win->EpsPointsPerPixel, ey = (win->ClientHeight - px.y) * win->EpsPointsPerPixel;
  EXPECT_LE(l, ex);
  EXPECT_GE(r, ex);
  EXPECT_LE(b, ey);
  EXPECT_GE(t, ey);
  EXPECT_LT(r - l, 20);

  // PicTeX: the page with the point, against the same page with the point
  // hidden (the frame alone), at the point's place on the page.
  auto texPage = [this](const std::string& name) {
    ChooseFile(name + ".tex");
    testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
      d.Click(252);  // the picture itself, not kept in a box
      d.Click(1);
      if (d.IsOpen()) d.Click(2);
    });
    EXPECT_TRUE(testhooks::SendCommand(win.get(), 70));
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // latex reads it.
    std::ofstream(dir + "/" + name + "doc.tex")
        << "\\documentclass{article}\n\\usepackage{pictex}\n\\pagestyle{empty}\n"
           "\\begin{document}\n\\setlength\\fboxsep{0pt}\\fbox{\\input{" << name << "}}\n\\end{document}\n";
    EXPECT_EQ(Run("latex -interaction=nonstopmode -halt-on-error " + name + "doc.tex"), 0) << Read("run.log");
    EXPECT_EQ(Run("dvipng -T tight -D 100 -o " + name + ".png " + name + "doc.dvi"), 0) << Read("run.log");
    return Png(name + ".png");
  };
  const TBitmap with = texPage("p");
  // Hidden and not removed, so the two pages differ in the point alone and one further put command
  // is the whole difference in the source.
  win->Item(0).visible = 0;
  const TBitmap without = texPage("q");
  EXPECT_EQ(Count(Read("p.tex"), "\\put {"), Count(Read("q.tex"), "\\put {") + 1);
  // Pixels are compared place by place, which makes sense only for pages of equal size.
  ASSERT_EQ(with.Width(), without.Width());
  ASSERT_EQ(with.Height(), without.Height());
  // A rule round the picture frames the page; the box also holds blank
  // room left of the square picture, so the point is found from the right
  // edge: 4 of the 10 units in, 3 of 10 down.
  const int side = with.Height() - 1;
  // The point (1, 2) is 5 - 1 = 4 units from the right edge and 5 - 2 = 3 from the top. With a
  // side of 500 pixels that is 200 and 150.
  const int tx = with.Width() - 1 - side * 4 / 10, ty = side * 3 / 10;
  int darker = 0;
  for (int y = ty - 4; y <= ty + 4; ++y)
    for (int x = tx - 4; x <= tx + 4; ++x) darker += (with.GetPixel(x, y) & 0xFF) + 60 < (without.GetPixel(x, y) & 0xFF);
  EXPECT_GT(darker, 0);
}

}  // namespace

TEST_F(PointItemTest, ListOnAGraphDrawsAtTheCurveAndFollowsIt) {
  // The wider view is needed for the cube: 3^3 = 27 would lie outside the usual 5 units.
  win->SetViewExtents(0, 0, 30, 30, true);
  Add(ItemKind::Explicit, {"", "X^2"});
  win->Item(0).rangeLo[0] = -5;
  win->Item(0).rangeHi[0] = 5;
  // The list has no trees of its own; its function comes from item 0, named as its source, and its
  // numbers from the text.
  PlotItem& list = Add(ItemKind::PointList, {}, 4);
  list.derivedOp = kPointListOp;
  list.sourceA = 0;
  CopyBounded(list.text[3], kItemTextSize, "1, 2, 3");
  // Reads the text and the source's function into the list, so it has to run again after either
  // changes. The dots are then at (1, 1), (2, 4) and (3, 9).
  ASSERT_TRUE(RebuildPointList(*win, 1));
  TBitmap b = DrawnLayer();
  for (long double x : {1.0L, 2.0L, 3.0L}) EXPECT_TRUE(Dot(b, {x, x * x})) << static_cast<double>(x);
  // The item owns its tree, so the old one is freed before the pointer is replaced.
  FreeTree(win->Item(0).tree[1]);
  win->Item(0).tree[1] = Compile("X^3");
  ASSERT_TRUE(RebuildPointList(*win, 1));
  b = DrawnLayer();
  // The number 1 is left out, since its square and cube are equal and would prove nothing. The dot
  // for 2 must have moved from 4 to 8.
  for (long double x : {2.0L, 3.0L}) EXPECT_TRUE(Dot(b, {x, x * x * x})) << static_cast<double>(x);
  EXPECT_FALSE(Dot(b, {2, 4}));
  // A list from a document that names no item draws nothing.
  win->Item(1).sourceA = -1;
  // The failed rebuild also leaves nothing to draw: the layer below is empty although the list
  // held three points before.
  EXPECT_FALSE(RebuildPointList(*win, 1));
  Add(ItemKind::Point, {});  // nor does a point without trees
  EXPECT_EQ(Ink(DrawnLayer()), 0);
}
