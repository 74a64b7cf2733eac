// Shades between explicit graphs: the dot lattices, filled bands and their
// raster modes, the intersection, the key that stops a fill, and the
// vshade blocks, SVG and EPS read back by latex, dvipng, xmllint,
// rsvg-convert and ghostscript.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bmp_file.h"
#include "platform/input_test_hooks.h"
#include "services/tests/plot0_test_win.h"
#include "services/tests/shade_test_win.h"

namespace {

constexpr uint16_t kRed = 5, kBlue = 7;

class RegionShadingTest : public Plot0Fixture<ShadeTestWin> {
 protected:
  void SetUp() override {
    Plot0Fixture<ShadeTestWin>::SetUp();
    testhooks::SetClientSize(win.get(), 501, 501);
    win->UpdateView();
    win->SetViewExtents(0, 0, 5, 5, true);
  }
  void TearDown() override {
    FreeShadeList(win->Shades);
    Plot0Fixture<ShadeTestWin>::TearDown();
  }
  int AddGraph(const std::string& f) {
    // From -1 the first graph gets index 0. A test that sets the index back reuses the slot, so
    // what it held is freed before it is overwritten.
    const int i = ++win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(i);
    FreePlotItem(&it);
    it = PlotItem{};
    InitPlotItem(&it, ItemKind::Explicit, 3, 0);
    win->Interp.CompileExpression(f.c_str());
    it.tree[1] = win->Interp.TakeCompiledTree();
    return i;
  }
  // The record belongs to the window's list after PushShade; the returned reference lets a test
  // change it in place until FreeShadeList.
  ShadeRecord& AddShade(int first, uint16_t second, uint16_t colour, int16_t packed = 0) {
    ShadeRecord* s = new ShadeRecord;
    s->firstItem = static_cast<uint16_t>(first);
    s->secondBound = second;
    s->color = colour;
    s->packedLetters = packed;
    PushShade(*win, s);
    return *s;
  }
  ColorRef Colour(uint16_t c) { return win->PaletteColor(win->EffectiveColorIndex(c)); }
  TBitmap Drawn() {
    TBitmap b(win->ClientWidth, win->ClientHeight);
    b.Fill(win->BackgroundColor());
    TMemoryDC dc(b);
    win->DrawAllItems(dc);
    return b;
  }
  static std::vector<TPoint> Inked(const TBitmap& b, ColorRef bg) {
    std::vector<TPoint> out;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.GetPixel(x, y) != bg) out.push_back({x, y});
    return out;
  }
  // The first and last inked row of column x; -1 when none.
  static std::pair<int, int> ColumnSpan(const TBitmap& b, int x, ColorRef bg) {
    int top = -1, bottom = -1;
    for (int y = 0; y < b.Height(); ++y)
      if (b.GetPixel(x, y) != bg) {
        if (top < 0) top = y;
        bottom = y;
      }
    return {top, bottom};
  }
  long double WorldX(int px) { return win->ScreenToWorldX(px); }
  int Row(long double y) { return static_cast<int>(std::lround(static_cast<double>(win->WorldToScreenYExact(y)))); }
  static int Count(const std::string& text, const std::string& what) { return CountOccurrences(text, what); }
  std::string ExportTeX(const std::string& name) {
    ChooseFile(name);
    // The file name and the answers must be in place before the command is sent, since the dialog
    // runs inside it. The last click closes a dialog that button 1 left open, so a refused input
    // does not hang the test.
    testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
      d.Click(252);
      d.Click(1);
      if (d.IsOpen()) d.Click(2);
    });
    EXPECT_TRUE(testhooks::SendCommand(win.get(), 70));
    return Read(name);
  }
  // The x values of every vshade line, block by block.
  static std::vector<std::vector<double>> VShadeBlocks(const std::string& tex) {
    // A line with vshade opens a block and one starting with a blank and a slash ends it; between
    // them, lines of three numbers are an x with its lower and upper bound.
    std::vector<std::vector<double>> out;
    std::istringstream in(tex);
    std::string line;
    bool inBlock = false;
    while (std::getline(in, line)) {
      if (line.find("vshade") != std::string::npos) {
        out.emplace_back();
        inBlock = true;
      } else if (inBlock && line.find(" /") == 0) {
        inBlock = false;
      } else if (inBlock) {
        double x, l, u;
        if (std::sscanf(line.c_str(), "%lf %lf %lf", &x, &l, &u) == 3) out.back().push_back(x);
      }
    }
    return out;
  }
};

TEST_F(RegionShadingTest, DotLatticesKeepApartAndEmptyShadesDrawNothing) {
  // The graph lies under the bottom of the view at -5, so the region above it covers the whole
  // bitmap: one dot in nine of 501 x 501 pixels is 167 x 167 = 27889.
  const int floor = AddGraph("-6");
  ShadeRecord& s = AddShade(floor, kShadeAbove, kRed, 0);
  const TBitmap p0 = Drawn();
  s.packedLetters = 1;
  const TBitmap p1 = Drawn();
  const ColorRef bg = win->BackgroundColor();
  const auto a = Inked(p0, bg), b = Inked(p1, bg);
  ASSERT_GT(a.size(), 20000u);
  ASSERT_GT(b.size(), 20000u);
  for (const TPoint& p : a) {
    ASSERT_EQ(p.x % 3, 0);
    ASSERT_EQ(p.y % 3, 0);
    ASSERT_EQ(p1.GetPixel(p.x, p.y), bg);
    ASSERT_EQ(p0.GetPixel(p.x, p.y), Colour(kRed));
  }
  for (const TPoint& p : b) ASSERT_TRUE(p.x % 3 == 2 && p.y % 3 == 1);

  // A damaged document's negative word draws pattern 0.
  s.packedLetters = -4;
  EXPECT_EQ(Inked(Drawn(), bg).size(), a.size());
  EXPECT_EQ(Drawn().GetPixel(a[0].x, a[0].y), Colour(kRed));

  struct Case {
    const char* graph;
    bool restricted;
    long double lo, hi;
    uint8_t filled;
  };
  // A graph at 10 leaves nothing above it in view, and the intervals -20 to -10 and 10 to 20 miss
  // the view on either side.
  for (const Case& c : {Case{"10", false, 0, 0, 0}, Case{"10", false, 0, 0, 1}, Case{"-6", true, -20, -10, 0},
                        Case{"-6", true, -20, -10, 1}, Case{"-6", true, 10, 20, 0}}) {
    // This frees the record that s refers to, so s must not be used from here on.
    FreeShadeList(win->Shades);
    win->Inv->LastUsedIndex = -1;
    ShadeRecord& e = AddShade(AddGraph(c.graph), kShadeAbove, kRed);
    e.restricted = c.restricted;
    e.leftEnd = c.lo;
    e.rightEnd = c.hi;
    win->FilledShading = c.filled;
    EXPECT_TRUE(Inked(Drawn(), bg).empty()) << c.graph << " " << static_cast<double>(c.lo);
  }
  // A shade whose bound is no explicit graph draws nothing.
  FreeShadeList(win->Shades);
  win->Inv->LastUsedIndex = -1;
  const int g = AddGraph("x");
  win->Item(g).kind = ItemKind::Implicit;
  AddShade(g, kShadeAbove, kRed);
  AddShade(0, 40, kRed);
  EXPECT_TRUE(Inked(Drawn(), bg).empty());
}

TEST_F(RegionShadingTest, BandsFollowTheRegionColumnByColumn) {
  // The order in which the two AddGraph calls below are evaluated is not fixed, so either line may
  // become the first bound; the region between them is the same.
  win->FilledShading = 1;
  // They cross at x = 0.04, on a sampled column.
  AddShade(AddGraph("x-0.04"), static_cast<uint16_t>(AddGraph("0.04-x")), kRed);
  const TBitmap b = Drawn();
  const ColorRef bg = win->BackgroundColor();
  for (int x = 3; x < 498; ++x) {
    // At a distance wx from the crossing the lines stand at wx and -wx, so the column is inked
    // from |wx| down to -|wx|: at x = 1.04 from y = 1 to y = -1.
    const long double wx = WorldX(x) - 0.04L;
    const auto [top, bottom] = ColumnSpan(b, x, bg);
    ASSERT_GE(top, 0) << x;
    EXPECT_NEAR(top, Row(std::fabs(wx)), 1) << x;
    EXPECT_NEAR(bottom, Row(-std::fabs(wx)), 1) << x;
  }
  // The two bands meet at x = 0.
  const int mid = win->WorldToScreenX(0.04L);
  const auto [top, bottom] = ColumnSpan(b, mid, bg);
  EXPECT_LE(bottom - top, 1);
  // Twenty pixels are 0.4 units, where the band reaches 0.4 above and below the row y = 0, so the
  // point is well inside on both sides.
  EXPECT_EQ(b.GetPixel(mid - 20, Row(0)), Colour(kRed));
  EXPECT_EQ(b.GetPixel(mid + 20, Row(0)), Colour(kRed));

  // S stops the fill before its first band closes.
  testhooks::PostKey(win.get(), 'S');
  // The key is delivered when the fill next polls for input, so this has to be set before Drawn()
  // starts.
  testhooks::PumpAtNextPoll();
  EXPECT_TRUE(Inked(Drawn(), bg).empty());
}

TEST_F(RegionShadingTest, TheFilledIntersectionKeepsToItsColumns) {
  win->FilledShading = 1;
  win->ShadeIntersection = 1;
  AddShade(AddGraph("x^2-4"), kShadeAbove, kRed);
  AddShade(AddGraph("0"), kShadeBelow, kBlue);
  const TBitmap b = Drawn();
  const ColorRef bg = win->BackgroundColor();
  const int left = win->WorldToScreenX(-2), right = win->WorldToScreenX(2);
  for (const TPoint& p : Inked(b, bg)) {
    ASSERT_GE(p.x, left - 1);
    ASSERT_LE(p.x, right + 1);
    // Rows grow downwards, so a row no greater than that of the parabola means a point on or above
    // it; two rows of slack are allowed.
    ASSERT_LE(p.y, Row(WorldX(p.x) * WorldX(p.x) - 4) + 2) << p.x;
    ASSERT_GE(p.y, Row(0) - 1) << p.x;
  }
  // The oldest shade's colour.
  EXPECT_EQ(b.GetPixel(win->WorldToScreenX(0), Row(-2)), Colour(kRed));
  EXPECT_EQ(b.GetPixel(win->WorldToScreenX(1.5L), Row(-1)), Colour(kRed));

  // No shade at all, or no common interval: nothing.
  ShadeRecord& r = AddShade(1, kShadeBelow, kRed);
  // The interval 30 to 40 misses the view, so the three shades have no x in common there although
  // the first two overlap.
  r.restricted = 1;
  r.leftEnd = 30;
  r.rightEnd = 40;
  EXPECT_TRUE(Inked(Drawn(), bg).empty());
  TBitmap probe(10, 10);
  TMemoryDC dc(probe);
  EXPECT_EQ(DrawShadeIntersectionBands(*win, dc), 6);
  EXPECT_EQ(DrawShadeIntersection(*win, dc), 6);
}

TEST_F(RegionShadingTest, RasterModesMixOverlappingBands) {
  win->FilledShading = 1;
  // Below y = 1 and above y = -1 overlap on |y| < 1.
  AddShade(AddGraph("1"), kShadeBelow, kRed);
  AddShade(AddGraph("-1"), kShadeAbove, kBlue);
  const int x = win->WorldToScreenX(0.3L);
  struct Case {
    uint16_t mode;
    bool notXor;
  };
  for (const Case& c : {Case{893, false}, Case{892, true}}) {
    win->ShadeMode = c.mode;
    const TBitmap b = Drawn();
    const ColorRef bg = win->BackgroundColor() & 0xFFFFFF, r = Colour(kRed), u = Colour(kBlue);
    // One band alone gives colour xor background, inverted in mode 892. The inversion also sets
    // the top byte, which the mask removes.
    auto single = [&](ColorRef col) { return (c.notXor ? ~(col ^ bg) : (col ^ bg)) & 0xFFFFFF; };
    // Where both bands lie, the second inversion cancels the first, ~(~(bg ^ r) ^ u) = bg ^ r ^ u,
    // so the two modes give the same colour.
    EXPECT_EQ(b.GetPixel(x, Row(0)) & 0xFFFFFF, bg ^ r ^ u) << c.mode;
    EXPECT_EQ(b.GetPixel(x, Row(-3)) & 0xFFFFFF, single(r)) << c.mode;
    EXPECT_EQ(b.GetPixel(x, Row(3)) & 0xFFFFFF, single(u)) << c.mode;
  }
  // The setter repaints only a change of filled shades and marks the change.
  win->Modified = 0;
  // The last case left the mode at 892, so this call changes nothing.
  win->SetShadeMode(892);
  EXPECT_EQ(win->Modified, 0);
  win->SetShadeMode(891);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_EQ(win->ShadeMode, 891);
}

TEST_F(RegionShadingTest, MergedBreakpointsKeepApartByMoreThanTheTolerance) {
  long double v[6] = {0, 1};
  int n = 2;
  const long double more[] = {0.5L, 1e-14L, 1 + 2e-13L, 2, 3, 4};
  // 1e-14 falls together with 0 and is dropped, while 1 + 2e-13 stays beside 1, so the tolerance
  // lies between the two. The limit of 5 values is reached with 2, and 3 and 4 are left out.
  SortMergeValues(v, &n, 5, more, 6);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0.5L);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 1 + 2e-13L);
  EXPECT_EQ(v[4], 2);
}

TEST_F(RegionShadingTest, VShadeBlocks) {
  win->ColourIndexTable[0] = 1;
  // Between sin x and y = 0: one block per arch in view.
  const int s = AddGraph("sin(x)");
  const int zero = AddGraph("0");
  ShadeRecord& sh = AddShade(s, static_cast<uint16_t>(zero), kRed);
  auto blocks = VShadeBlocks(ExportTeX("sin.tex"));
  // Sine crosses zero at -pi, 0 and pi within the view, which cuts it into four arches.
  EXPECT_EQ(blocks.size(), 4u);
  for (const auto& b : blocks) EXPECT_GE(b.size(), 5u);

  // Colour index 1 writes no block.
  sh.color = 1;
  EXPECT_EQ(Count(ExportTeX("white.tex"), "vshade"), 0);
  sh.color = kRed;

  // sqrt(x + 4) against 0 writes nothing left of -4, where it fails.
  sh.firstItem = static_cast<uint16_t>(AddGraph("sqrt(x+4)"));
  blocks = VShadeBlocks(ExportTeX("sqrt.tex"));
  // Without this an export with no block would pass the loop below unchecked.
  ASSERT_FALSE(blocks.empty());
  for (const auto& b : blocks)
    for (double x : b) EXPECT_GE(x, -4 - 1e-9);

  // A restricted interval is cut to the view.
  sh.firstItem = static_cast<uint16_t>(s);
  sh.restricted = 1;
  sh.leftEnd = -1e6L;
  sh.rightEnd = 1e6L;
  blocks = VShadeBlocks(ExportTeX("wide.tex"));
  ASSERT_FALSE(blocks.empty());
  for (const auto& b : blocks)
    for (double x : b) {
      EXPECT_GE(x, -5 - 1e-9);
      EXPECT_LE(x, 5 + 1e-9);
    }
  sh.leftEnd = 10;
  sh.rightEnd = 20;
  EXPECT_EQ(Count(ExportTeX("right.tex"), "vshade"), 0);
  sh.restricted = 0;

  // latex and dvipng: the marks lie between the curves. A rule frames the
  // page; the box also holds blank room left of the square picture, so
  // places are taken from the right edge.
  win->AxesShown = 0;
  win->GridDots = 0;
  win->GridFlags = 0;
  // With axes and grid off, dark pixels inside the frame come from the shading, so each can be
  // tested against the region.
  ExportTeX("band.tex");
  std::ofstream(dir + "/doc.tex") << "\\documentclass{article}\n\\usepackage{pictex}\n\\pagestyle{empty}\n"
                                     "\\begin{document}\n\\setlength\\fboxsep{0pt}\\fbox{\\input{band}}\n"
                                     "\\end{document}\n";
  ASSERT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << Read("run.log");
  ASSERT_EQ(Run("dvipng -T tight -D 300 -o band.png doc.dvi"), 0) << Read("run.log");
  const TBitmap page = Png("band.png");
  // The picture is square, so the page height gives its side in pixels, and x is measured back
  // from the right edge: u = W - 1 is 5 and u = W - 1 - side is -5.
  const int side = page.Height() - 1, W = page.Width();
  ASSERT_GT(side, 100);
  int marks = 0, outside = 0;
  for (int v = 3; v < side - 3; ++v)
    for (int u = W - side + 3; u < W - 3; ++u) {
      if ((page.GetPixel(u, v) & 0xFF) > 200) continue;
      ++marks;
      const double x = 5 - 10.0 * (W - 1 - u) / side, y = 5 - 10.0 * v / side;
      // PicTeX sets its shading dots about half a point off the grid
      // points, so a mark may stand that far (8 pixels here) from the region.
      const double slack = 10.0 / side * 8;
      // Both start at 0 because the region is bounded by y = 0 as well as by the sine. The sine is
      // sampled within the slack on both sides of x, since its height there limits a dot shifted
      // sideways.
      double lo = 0, hi = 0;
      for (double dx = -slack; dx <= slack; dx += slack / 4) {
        lo = std::min(lo, std::sin(x + dx));
        hi = std::max(hi, std::sin(x + dx));
      }
      if (y < lo - slack || y > hi + slack) ++outside;
    }
  EXPECT_GT(marks, 50);
  EXPECT_EQ(outside, 0);
}

TEST_F(RegionShadingTest, BandsAndDotsInSvgAndEps) {
  win->ColourIndexTable[0] = 1;  // a white page
  win->AxesShown = 0;
  win->GridDots = 0;
  win->GridFlags = 0;
  // Between y = 1 and y = 2 over [1, 2].
  ShadeRecord& s = AddShade(AddGraph("1"), static_cast<uint16_t>(AddGraph("2")), kRed);
  s.restricted = 1;
  s.leftEnd = 1;
  s.rightEnd = 2;
  // Rows grow downwards, so (1, 2) is the upper left corner of the square and (2, 1) the lower
  // right one.
  TPoint a, b;
  win->WorldToScreen({1, 2}, &a);
  win->WorldToScreen({2, 1}, &b);
  for (uint8_t filled : {1, 0}) {
    win->FilledShading = filled;
    const std::string tag = filled ? "band" : "dots";
    ChooseFile(tag + ".svg");
    testhooks::AnswerDialog("SVG", [](testhooks::DialogDriver& d) {
      // This is the size of the client area, so that positions in the SVG can be compared with the
      // screen positions a and b.
      d.Type(211, "501");
      d.Type(212, "501");
      d.Click(1);
      if (d.IsOpen()) d.Click(2);
    });
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 87));
    ASSERT_EQ(Run("xmllint --noout --nonet " + tag + ".svg"), 0) << Read("run.log");
    ASSERT_EQ(Run("rsvg-convert -o " + tag + ".png " + tag + ".svg"), 0) << Read("run.log");
    const TBitmap svg = Png(tag + ".png");
    int inked = 0;
    for (int y = 0; y < svg.Height(); ++y)
      for (int x = 0; x < svg.Width(); ++x) {
        if ((svg.GetPixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
        ++inked;
        ASSERT_TRUE(x >= a.x - 2 && x <= b.x + 2 && y >= a.y - 2 && y <= b.y + 2) << tag << " " << x << " " << y;
      }
    // The square is about 50 x 50 = 2500 pixels when filled; dots take one in nine, about 280.
    EXPECT_GT(inked, filled ? 2000 : 200) << tag;

    ChooseFile(tag + ".eps");
    Answer("1");
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 85));
    // The bbox device of ghostscript prints its result on standard error, so that stream is caught
    // in a file.
    ASSERT_EQ(Run("{ gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + tag + ".eps 2> " + tag + ".box; }"), 0);
    int l = 0, bt = 0, r = 0, t = 0;
    ASSERT_EQ(std::sscanf(Read(tag + ".box").c_str(), "%%%%BoundingBox: %d %d %d %d", &l, &bt, &r, &t), 4)
        << Read(tag + ".box");
    const double k = win->EpsPointsPerPixel;
    EXPECT_GE(l, a.x * k - 3) << tag;
    EXPECT_LE(r, b.x * k + 3) << tag;
    // EPS counts y upwards from the bottom, so the lower limit comes from b, the lower corner on
    // the screen.
    EXPECT_GE(bt, (win->ClientHeight - b.y) * k - 3) << tag;
    EXPECT_LE(t, (win->ClientHeight - a.y) * k + 3) << tag;
    EXPECT_GT(r - l, 30) << tag;
  }
}

}  // namespace
