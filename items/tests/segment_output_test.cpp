// Segments and polylines on the screen and in the picture files, each file
// read back by its reader; the export polyline's edges; the coordinate
// readout beside the mouse.
#include <cmath>
#include <string>

#include "items/tests/segment_test_win.h"
#include "shell/helpers.h"

namespace {

// Builds the colour text by which the SVG paths are picked out. The buffer has room for seven
// characters and the terminating zero.
std::string Hex(ColorRef c) {
  char t[8];
  ColorToHex(c, t, sizeof t);
  return t;
}

// Red is in the lowest byte of a ColorRef, then green, then blue. Each is scaled to 0 to 1 with
// three decimals, so 200 becomes 0.784. The paths are selected by comparing this text, so the
// digits have to match those in the file exactly.
std::string EpsRgb(ColorRef c) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f %.3f %.3f", (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                ((c >> 16) & 0xFF) / 255.0);
  return t;
}

// The search resumes one character after each hit. Patterns such as "\\plot " include the trailing
// space so that longer command names are not counted.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// y = sqrt(x^2 - 1) over [-2, 2] fails for |x| < 1: two branches.
class BrokenCurveTest : public SegmentFixture {
 protected:
  void SetUp() override {
    // The base class makes the window, so it has to run before a curve is added or a colour is
    // read.
    SegmentFixture::SetUp();
    curve = AddCurve("sqrt(x^2-1)", -2, 2);
    pen = win->PaletteColor(win->Item(curve).pen.color);
    background = win->BackgroundColor();
  }
  int curve = 0;
  ColorRef pen = 0, background = 0;
  // At x = 1.5 and -1.5 the curve's height is sqrt(2.25 - 1), about 1.118. At x = 0 the radicand
  // is -1, so nothing is drawn near that point.
  const LdVec2 onBranch{1.5L, std::sqrt(1.25L)}, onLeftBranch{-1.5L, std::sqrt(1.25L)}, inGap{0, 0.5L};
};

// On the screen the pen colour goes through EffectiveColor, while the picture files are compared
// with PaletteColor. Painting must not use the export buffer at all: no path begun, no points held
// and neither array allocated.
TEST_F(BrokenCurveTest, OnTheScreenTheCurveIsDrawnAndThePathLeavesNothing) {
  win->Invalidate(false);
  const TBitmap shown = testhooks::PaintToBitmap(win.get());
  const ReadPicture p{shown};
  EXPECT_TRUE(p.Has(PixelOf(onBranch), win->EffectiveColor(win->Item(curve).pen.color)));
  EXPECT_TRUE(p.Has(PixelOf(onLeftBranch), win->EffectiveColor(win->Item(curve).pen.color)));
  EXPECT_EQ(shown.GetPixel(PixelOf(inGap).x, PixelOf(inGap).y), background);
  EXPECT_FALSE(win->ExportPathBegun());
  EXPECT_EQ(win->ExportPath.Last, -1);
  EXPECT_EQ(win->ExportPath.WorldPoints, nullptr);
  EXPECT_EQ(win->ExportPath.PixelPoints, nullptr);
}

TEST_F(BrokenCurveTest, EpsHoldsTwoPathsThatGhostscriptDraws) {
  ExportEps("curve.eps");
  // Comparing the whole list also rules out any further message, such as an error shown before the
  // success.
  ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo EPS"});
  std::vector<WrittenPath> curvePaths;
  for (const WrittenPath& path : EpsPaths(File("curve.eps")))
    if (path.colour == EpsRgb(pen)) curvePaths.push_back(path);
  // The failing samples have to split the curve: joined across the gap, the two branches would be
  // a single path. The colour filter above leaves out paths drawn in other colours.
  ASSERT_EQ(curvePaths.size(), 2u);
  // Each branch has 101 samples; the limit of 90 leaves some freedom at its ends.
  EXPECT_GT(curvePaths[0].points, 90);
  EXPECT_GT(curvePaths[1].points, 90);
  // The page spans the area's 500 pixel steps.
  const ReadPicture p = RenderEps("curve.eps");
  ASSERT_EQ(p.bitmap.Width(), 500);
  EXPECT_TRUE(p.Has(PixelOf(onBranch), pen));
  EXPECT_TRUE(p.Has(PixelOf(onLeftBranch), pen));
  EXPECT_EQ(p.bitmap.GetPixel(PixelOf(inGap).x, PixelOf(inGap).y), background);
  EXPECT_FALSE(win->ExportPathBegun());
}

TEST_F(BrokenCurveTest, SvgHoldsTwoPathsThatTheRendererDraws) {
  ExportSvg("curve.svg");
  ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo SVG"});
  std::vector<WrittenPath> curvePaths;
  for (const WrittenPath& path : SvgPaths(File("curve.svg")))
    if (path.colour == Hex(pen)) curvePaths.push_back(path);
  ASSERT_EQ(curvePaths.size(), 2u);
  const ReadPicture p = RenderSvg("curve.svg");
  // One more than in EPS: here the page counts the pixels, there the steps between them.
  ASSERT_EQ(p.bitmap.Width(), 501);
  // Anti-aliasing changes the pixels beside the line: only the centre of
  // the 3-pixel line and the gap are compared.
  EXPECT_TRUE(p.Has(PixelOf(onBranch), pen));
  EXPECT_TRUE(p.Has(PixelOf(onLeftBranch), pen));
  EXPECT_EQ(p.bitmap.GetPixel(PixelOf(inGap).x, PixelOf(inGap).y), background);
}

TEST_F(BrokenCurveTest, PicTeXWritesOneLinePerSegmentAndLaTeXRendersIt) {
  ExportTeX("curve.tex", 1);
  ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo TeX"});
  // 401 samples, of which those with |x| < 1 fail: x = -2 .. -1 and 1 .. 2
  // in steps of 0.01 give 101 points and 100 segments each.
  EXPECT_EQ(Count(File("curve.tex"), "\\plot "), 200u);
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before latex reads it. \input{curve} takes in the file exported above.
  std::ofstream(dir / "doc.tex") << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n"
                                    "\\input{curve}\n\\end{document}\n";
  // An ASSERT, as the next command needs the doc.dvi that this one writes; the log is shown if it
  // fails.
  ASSERT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << Log();
  EXPECT_EQ(Run("dvipng -T tight -D 100 -o doc.png doc.dvi"), 0) << Log();
}

// ---- the buffered trajectory and the buffer's edges ----------------------------------

TEST_F(SegmentFixture, ABufferedTrajectoryOf5000PointsIsThreePathsEachStartingAtTheLastPoint) {
  // x runs evenly from -4 to 4 and y stays between -3 and 3, so the whole trajectory is in view
  // and no point is lost to clipping before the counts below.
  for (int i = 0; i < 5000; ++i) win->trajectory.push_back({-4 + 8.0L * i / 4999, 3 * std::sin(i / 300.0L)});
  const std::string colour = Hex(win->PaletteColor(win->trajectoryPen.color));
  struct Case {
    const char* name;
    bool eps;
  } cases[] = {{"path.eps", true}, {"path.svg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.eps ? ExportEps(c.name) : ExportSvg(c.name);
    const std::string text = File(c.name);
    std::vector<WrittenPath> paths;
    for (const WrittenPath& p : c.eps ? EpsPaths(text) : SvgPaths(text))
      if (p.colour == (c.eps ? EpsRgb(win->PaletteColor(win->trajectoryPen.color)) : colour)) paths.push_back(p);
    // A path holds 2001 points: 0 to 2000, 2000 to 4000 and 4000 to 4999. The sum is 5002, the
    // 5000 points plus the two joints that are written twice.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0].points, 2001);
    EXPECT_EQ(paths[1].points, 2001);
    EXPECT_EQ(paths[2].points, 1000);
    // Point 2000 ends the first path and starts the second; 4000 likewise.
    for (int k : {1, 2}) {
      const LdVec2 joint = win->trajectory[2000 * k];
      std::string expected;
      if (c.eps) {
        // EPS coordinates are formatted by the window's own function, so the comparison does not
        // depend on a number format repeated here; SVG uses plain pixel numbers.
        ASSERT_TRUE(win->EpsPointText(joint, &expected));
      } else {
        const TPoint px = PixelOf(joint);
        expected = std::to_string(px.x) + " " + std::to_string(px.y);
      }
      EXPECT_EQ(paths[k].first, expected) << k;
    }
    // Rendering shows that the file as a whole can be read, which the path counts alone do not.
    if (c.eps) {
      RenderEps(c.name);
    } else {
      RenderSvg(c.name);
    }
  }
}

TEST_F(SegmentFixture, TheBufferRefusesWhatItCannotHold) {
  const LdVec2 w{1, 2};
  const TPoint px{3, 4};
  for (const bool eps : {true, false}) {
    SCOPED_TRACE(eps);
    (eps ? win->EpsMode : win->SvgMode) = 1;
    // Full: capacity + 1 points held.
    win->ExportPathBegin(2);
    // Capacity is the highest index, as in the inventory: 2 allows the points 0, 1 and 2. The
    // fourth is refused and Last stays at 2.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(win->ExportPathAdd(w, px)) << i;
    EXPECT_FALSE(win->ExportPathAdd(w, px));
    EXPECT_EQ(win->ExportPath.Last, 2);
    win->ExportPathFlush(0, 1);
    // After the flush nothing is begun: the next add stores nothing.
    EXPECT_FALSE(win->ExportPathAdd(w, px));
    EXPECT_EQ(win->ExportPath.Last, -1);
    // A break without a begun path must not begin one.
    win->ExportPathBreak();
    EXPECT_FALSE(win->ExportPathBegun());
    // A break on an empty buffer marks nothing.
    win->ExportPathBegin(-5);
    // A negative capacity becomes 0, which still leaves room for one point. That is why the next
    // add succeeds and the one after it fails.
    EXPECT_EQ(win->ExportPath.Capacity, 0);
    win->ExportPathBreak();
    EXPECT_EQ(win->ExportPath.Last, -1);
    EXPECT_TRUE(win->ExportPathAdd(w, px));
    // Had the break on the empty buffer been remembered, this first point would carry its flag.
    EXPECT_EQ(win->ExportPath.BreakFlags[0], 0);
    EXPECT_FALSE(win->ExportPathAdd(w, px));
    // Flushed while the file mode is still on: on the screen the operations do nothing, so the
    // buffer would otherwise stay begun into the next round.
    win->ExportPathFlush(0, 1);
    (eps ? win->EpsMode : win->SvgMode) = 0;
  }
  // On the screen the operations do nothing and the add answers true.
  win->ExportPathBegin(10);
  EXPECT_FALSE(win->ExportPathBegun());
  EXPECT_TRUE(win->ExportPathAdd(w, px));
  win->ExportPathBreak();
  win->ExportPathFlushColor({3, 1, 0});
  win->ExportPathAddWorld(w, 0, 1);
  EXPECT_FALSE(win->ExportPathBegun());
}

TEST_F(SegmentFixture, AddingWorldPointsToASmallBufferRestartsItAtItsOwnSize) {
  win->trajectory.clear();
  for (int i = 0; i < 2000; ++i) win->trajectory.push_back({-4 + 8.0L * i / 1999, 0});
  // Far below the 2000 points, so the buffer fills many times. Each restart must use 50 again and
  // not the default size.
  win->trajectoryCapacity = 50;
  ExportSvg("small.svg");
  std::vector<WrittenPath> paths = SvgPaths(File("small.svg"));
  int total = 0, runs = 0;
  for (const WrittenPath& p : paths)
    if (p.colour == Hex(win->PaletteColor(win->trajectoryPen.color))) {
      // Capacity 50 means indices 0 to 50, hence 51 points.
      EXPECT_LE(p.points, 51);
      total += p.points;
      ++runs;
    }
  // Every path but the first repeats the last point of the one before.
  EXPECT_EQ(total - (runs - 1), 2000);
  // An add into a buffer already written begins a new one.
  win->EpsMode = 1;
  win->ExportPathAddWorld({0, 0}, 0, 1);
  EXPECT_TRUE(win->ExportPathBegun());
  // With nothing begun there is no earlier size to keep, so the default capacity of 2000 applies.
  // The point that caused the start is already stored at index 0.
  EXPECT_EQ(win->ExportPath.Capacity, 2000);
  EXPECT_EQ(win->ExportPath.Last, 0);
  // Releases the buffer before the mode goes back to the screen, where a flush has no effect.
  win->ExportPathFlush(0, 1);
  win->EpsMode = 0;
}

// ---- DrawWorldSegment on every output ----------------------------------------------------

TEST_F(SegmentFixture, ASegmentDrawsItsLineAndHeadAsItsModeAndClipAsk) {
  const PenSpec pen{12, 1, 0};
  const ColorRef colour = win->PaletteColor(pen.color);
  struct Case {
    const char* what;
    LdVec2 a, b;
    long double arrow;
    bool clip;
    // 1 asks for the line, 2 for the head and 3 for both.
    int mode;
    bool line, head;
    bool texHead;  // PicTeX takes a head of any length
  } cases[] = {
      {"segment and head", {-3, 0}, {3, 0}, 0.5L, false, 3, true, true, true},
      {"length 0: no head", {-3, 0}, {3, 0}, 0, false, 3, true, false, true},
      {"mode 2: the head alone", {-3, 0}, {3, 0}, 0.5L, false, 2, false, true, true},
      {"outside the shrunk view, tip in view", {-3, 4.995L}, {3, 4.999L}, 0.5L, true, 3, false, true, true},
      {"outside the view, tip outside", {-8, 6}, {8, 6}, 0.5L, true, 3, false, false, false},
      {"mode 1: no head", {-3, 0}, {3, 0}, 0.5L, false, 1, true, false, false},
  };
  const TPoint mid = PixelOf({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The screen.
    TBitmap b(501, 501);
    {
      // The block ends the device context before the pixels are read back from the bitmap.
      TMemoryDC dc(b);
      dc.FillRect({0, 0, 501, 501}, TBrush(RGB(255, 255, 255)));
      dc.SelectObject(TPen(colour, 1, PS_SOLID));
      dc.SelectObject(TBrush(colour));
      // Set for the screen drawing alone, where the head is expected filled. It is cleared at
      // once, because the exports below count an open head as two strokes.
      win->AxisArrowFlag = 1;
      win->DrawWorldSegment(dc, c.a, c.b, c.arrow, pen, c.clip, c.mode);
      win->AxisArrowFlag = 0;
    }
    const ReadPicture screen{b};
    // The middle pixel lies on the x axis, so it says something only about the segments with y =
    // 0.
    if (c.a.y == 0) EXPECT_EQ(b.GetPixel(mid.x, mid.y) == colour, c.line);
    int lineCount = 0;
    // Rows 250 and 0 are where the lines at y = 0 and at y just below 5 would appear. A drawn line
    // covers about 300 pixels there, while a head of 0.5 units is 25 pixels long, so fewer than 40
    // means that there is no line.
    for (int x = 0; x < 501; ++x) lineCount += b.GetPixel(x, 0) == colour || b.GetPixel(x, 250) == colour;
    if (!c.line) EXPECT_LT(lineCount, 40);
    // A filled head: the pixel a third of the way back from the tip, on
    // the axis, is inside the triangle.
    const TPoint tip = PixelOf(c.b), inside{tip.x - 8, tip.y};
    if (c.a.y == 0 && !c.line) EXPECT_EQ(b.GetPixel(inside.x, inside.y) == colour, c.head);
    // With the line drawn, a pixel on the axis is coloured anyway. The head is therefore looked
    // for 3 pixels beside it, where the line does not reach.
    if (c.a.y == 0 && c.line && c.head) EXPECT_TRUE(screen.Has({tip.x - 8, tip.y - 3}, colour, 0));
    if (c.a.y == 0 && c.line && !c.head) EXPECT_FALSE(screen.Has({tip.x - 8, tip.y - 3}, colour, 1));
    if (c.clip && c.head) EXPECT_TRUE(screen.Has({tip.x - 8, tip.y + 3}, colour, 2));
    if (c.clip && !c.head) EXPECT_EQ(lineCount, 0);

    // PicTeX: the horizontal segment as a rule, the head as an arrow.
    win->ExtraScene = [&](SegmentTestWin& w) {
      // The output goes to the file, so a one-pixel bitmap is enough to have a device context to
      // pass.
      TBitmap none(1, 1);
      TMemoryDC dc(none);
      w.DrawWorldSegment(dc, c.a, c.b, c.arrow, pen, c.clip, c.mode);
    };
    ExportTeX("seg.tex", 1);
    // The lambda holds references to this round's case, so it must not remain set after the
    // export.
    win->ExtraScene = nullptr;
    const std::string tex = File("seg.tex");
    // A horizontal line may come out as a rule or as a plot, so both are added; the total must
    // still be one.
    EXPECT_EQ(Count(tex, "\\putrule") + Count(tex, "\\plot "), c.line ? 1u : 0u);
    EXPECT_EQ(Count(tex, "\\arrow <"), c.texHead ? 1u : 0u);

    // EPS and SVG: lines and heads in the pen's colour.
    for (const bool eps : {true, false}) {
      SCOPED_TRACE(eps ? "eps" : "svg");
      const std::string name = std::string("seg") + (eps ? ".eps" : ".svg");
      win->ExtraScene = [&](SegmentTestWin& w) {
        TBitmap none(1, 1);
        TMemoryDC dc(none);
        w.DrawWorldSegment(dc, c.a, c.b, c.arrow, pen, c.clip, c.mode);
      };
      eps ? ExportEps(name) : ExportSvg(name);
      win->ExtraScene = nullptr;
      const std::string text = File(name);
      // Only EPS is read back path by path. For SVG the stroke attributes with the pen's colour
      // are counted in the text, whatever element carries them.
      const std::vector<WrittenPath> paths = eps ? EpsPaths(text) : std::vector<WrittenPath>{};
      int strokes = 0;
      if (eps) {
        for (const WrittenPath& p : paths) strokes += p.colour == EpsRgb(colour);
      } else {
        strokes = static_cast<int>(Count(text, "stroke=\"" + Hex(colour)));
      }
      // The line is one stroke, an open head two.
      EXPECT_EQ(strokes, (c.line ? 1 : 0) + (c.head ? 2 : 0));
      if (eps) {
        RenderEps(name);
      } else {
        RenderSvg(name);
      }
    }
  }
}

// ---- the readout beside the mouse ------------------------------------------------------------

class ReadoutTest : public SegmentFixture {
 protected:
  // The text a click shows, while the surface still shows it.
  std::string Click(unsigned keys, TPoint at, TBitmap* surface = nullptr, TPoint* origin = nullptr) {
    char text[64];
    // Asked for with the same keys and position as the click itself, so it is the text that the
    // window is expected to draw.
    win->CoordinateReadoutText(keys, at, text);
    // The mouse messages are queued before the call, since ShowCoordinatesAtMouse holds the
    // capture until the button is released and the test has no other chance to release it. The
    // move by 3 pixels ends away from the clicked point.
    testhooks::PostMouse(win.get(), TMessage::MouseMove, at.x + 3, at.y, MK_LBUTTON);
    testhooks::PostMouse(win.get(), TMessage::LButtonUp, at.x + 3, at.y, 0);
    testhooks::PumpAtNextPoll();
    win->ShowCoordinatesAtMouse(keys, at);
    EXPECT_FALSE(win->HasCapture());
    // Taken straight from the surface, before any paint could remove the text.
    if (surface) *surface = testhooks::SurfaceToBitmap(win.get());
    if (origin) {
      TBitmap probe(8, 8);
      TMemoryDC dc(probe);
      // The origin depends on the size of the text, so it is measured in font 8, the font of the
      // readout.
      dc.SelectObject(win->MakeFont(8));
      *origin = win->CoordinateReadoutOrigin(at, dc.GetTextExtent(text));
    }
    return text;
  }
};

TEST_F(ReadoutTest, AClickShowsTheWorldPointAndAShiftClickItsPolarForm) {
  struct Case {
    unsigned keys;
    int logAxes;
    const char* text;
  } cases[] = {
      {MK_LBUTTON | MK_SHIFT, 0, "(1.41421,0.78540)"},
      {MK_LBUTTON | MK_SHIFT | MK_CONTROL, 0, "(1.00000,1.00000)"},
      {MK_LBUTTON, 0, "(1.00000,1.00000)"},
      // log x: x = 1 stands for 10; no polar form on log axes.
      {MK_LBUTTON | MK_SHIFT, 1, "(10.00000,1.00000)"},
  };
  for (const Case& c : cases) {
    win->LogAxesMode = c.logAxes;
    EXPECT_EQ(Click(c.keys, {300, 200}), c.text) << c.keys;
  }
  win->LogAxesMode = 0;
}

TEST_F(ReadoutTest, TheTextStaysInsideTheAreaAndTheNextPaintRemovesIt) {
  win->Invalidate(false);
  testhooks::PaintToBitmap(win.get());
  // A colour of its own for the readout, set after the picture was painted, so that each pixel
  // found in it belongs to the text.
  win->FontTable.Colors[8] = RGB(200, 0, 100);
  const TSize extent{80, 14};
  // The text is centred on the cursor, 300 - 40 = 260, and kept 4 pixels from either side: 501 - 4
  // - 80 = 417 on the right, 4 on the left.
  EXPECT_EQ(win->CoordinateReadoutOrigin({495, 200}, extent).x, 501 - 4 - 80);
  EXPECT_EQ(win->CoordinateReadoutOrigin({30, 200}, extent).x, 4);
  EXPECT_EQ(win->CoordinateReadoutOrigin({300, 200}, extent).x, 260);
  EXPECT_EQ(win->CoordinateReadoutOrigin({300, 200}, extent).y, 200);
  // Near the top: below the cursor by one and a half text heights.
  EXPECT_EQ(win->CoordinateReadoutOrigin({300, 20}, extent).y, 41);
  // One click near the right edge and one near the top, so each of the two corrections is tried on
  // real text.
  for (const TPoint at : {TPoint{495, 200}, TPoint{300, 10}}) {
    SCOPED_TRACE(at.x);
    TBitmap surface;
    TPoint origin;
    const std::string text = Click(MK_LBUTTON, at, &surface, &origin);
    TBitmap probe(8, 8);
    TMemoryDC dc(probe);
    dc.SelectObject(win->MakeFont(8));
    const TSize size = dc.GetTextExtent(text.c_str());
    EXPECT_LE(origin.x + size.cx, 501 - 4);
    // The upper edge of the moved text must be below the cursor, not just its origin.
    if (at.y < 30) EXPECT_GT(origin.y - size.cy, at.y);
    int inside = 0, outside = 0;
    for (int y = 0; y < 501; ++y)
      for (int x = 0; x < 501; ++x) {
        if (surface.GetPixel(x, y) != RGB(200, 0, 100)) continue;
        // The rectangle reaches upwards from the origin by the text height, with the right and
        // lower edges excluded.
        const bool in = x >= origin.x && x < origin.x + size.cx && y >= origin.y - size.cy && y < origin.y;
        (in ? inside : outside)++;
      }
    // Guards against a readout that draws nothing, for which the check of the outside pixels would
    // pass as well.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    const TBitmap painted = testhooks::PaintToBitmap(win.get());
    int left = 0;
    for (int y = 0; y < 501; ++y)
      for (int x = 0; x < 501; ++x) left += painted.GetPixel(x, y) == RGB(200, 0, 100);
    // An ordinary paint must bring back the picture without a trace of the readout, as nothing
    // else erases it.
    EXPECT_EQ(left, 0);
  }
}

}  // namespace
