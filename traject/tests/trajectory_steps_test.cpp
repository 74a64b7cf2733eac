// Dots and trajectory steps on layer bitmaps and in picture files (read
// back by rsvg-convert, gs and pixel checks), and the flow formulas
// rewritten for logarithmic axes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "interp/evaluator.h"
#include "platform/bmp_file.h"
#include "traject/tests/picture_file_test.h"
#include "traject/orbit_records.h"
#include "traject/recursive_sequences.h"
#include "traject/trajectory_steps.h"

namespace {

using StepTest = PictureFileTest;

TEST_F(StepTest, DotsOnTheLayer) {
  Make();
  TBitmap bmp = Blank();
  {
    TMemoryDC dc(bmp);
    Select(dc);
    EXPECT_FALSE(DrawDot(*win, dc, {6, 0}, kDotColour, 3));
  }
  EXPECT_EQ(Ink(bmp), 0);
  {
    TMemoryDC dc(bmp);
    Select(dc);
    EXPECT_TRUE(DrawDot(*win, dc, {0, 0}, kDotColour, 0));
  }
  EXPECT_EQ(Ink(bmp), 1);
  EXPECT_EQ(bmp.GetPixel(250, 250), win->PaletteColor(kDotColour));

  // Size 3: the filled circle of the caller's pen and brush.
  bmp = Blank();
  {
    TMemoryDC dc(bmp);
    Select(dc);
    EXPECT_TRUE(DrawDot(*win, dc, {1, 1}, kDotColour, 3));
  }
  EXPECT_EQ(bmp.GetPixel(300, 200), kBrush);
  EXPECT_EQ(bmp.GetPixel(297, 200), kPen);
  EXPECT_EQ(bmp.GetPixel(296, 200), kWhite);
  EXPECT_EQ(Ink(bmp), 37);

  // Printing: a size of 0 is the screen's pixel at the printer's scale,
  // other sizes the printer-scaled marker.
  struct Printed {
    long double scale;
    int size, ink;
    TColor centre;
  };
  for (const Printed& c : {Printed{1, 0, 1, win->PaletteColor(kDotColour)},
                           Printed{3, 0, 9, win->PaletteColor(kDotColour)}, Printed{3, 1, 37, kBrush}}) {
    bmp = Blank();
    win->Printing = true;
    win->PrintScale = c.scale;
    {
      TMemoryDC dc(bmp);
      Select(dc);
      EXPECT_TRUE(DrawDot(*win, dc, {0, 0}, kDotColour, c.size));
    }
    win->Printing = false;
    win->PrintScale = 1;
    EXPECT_EQ(Ink(bmp), c.ink) << c.scale << " " << c.size;
    EXPECT_EQ(bmp.GetPixel(250, 250), c.centre) << c.scale << " " << c.size;
  }
}

TEST_F(StepTest, APlaneStepIsClippedOnePixelInsideAndTheNextStartsUnclipped) {
  Make();
  TBitmap bmp = Blank();
  LdVec2 p;
  PlaneStep step;
  SetVariable('T', 0);
  {
    TMemoryDC dc(bmp);
    Select(dc);
    step = DrawFlowStep(*win, dc, nullptr, {10, 0, 0}, &p, {0, 0}, kDotColour, 1);
  }
  EXPECT_TRUE(step.drawn);
  EXPECT_FALSE(step.entered);
  EXPECT_NEAR(static_cast<double>(step.to.x), 4.98, 1e-15);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(bmp.GetPixel(250, 250), kPen);
  EXPECT_EQ(bmp.GetPixel(498, 250), kPen);
  EXPECT_EQ(bmp.GetPixel(499, 250), kWhite);  // the line's last pixel
  EXPECT_EQ(Ink(bmp), 249);

  bmp = Blank();
  {
    TMemoryDC dc(bmp);
    Select(dc);
    step = DrawFlowStep(*win, dc, nullptr, {7, 7, 0}, &p, {6, 6}, kDotColour, 1);
  }
  EXPECT_FALSE(step.drawn);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 7);
  EXPECT_EQ(Ink(bmp), 0);
}

TEST_F(StepTest, PlanePointsByPlaneCodeAndLiveEcho) {
  Make();
  SetVariable('T', 2);
  SetVariable('S', 3);
  struct Case {
    int16_t planeCode;
    LdVec2 flow, intrinsic;
  };
  // The intrinsic steps take (S, x), (S, y) or (x, y), and keep P for any
  // other code.
  const Case cases[] = {{3, {1, 2}, {1, 2}}, {9, {2, 1}, {3, 1}}, {10, {2, 2}, {3, 2}}, {6, {2, 4}, {-9, -9}}};
  for (const Case& c : cases) {
    win->PlaneCode = c.planeCode;
    TBitmap bmp = Blank();
    TMemoryDC dc(bmp);
    LdVec2 p{-9, -9};
    DrawFlowStep(*win, dc, nullptr, {1, 2, 4}, &p, {0, 0}, kDotColour, 1);
    EXPECT_EQ(p.x, c.flow.x) << c.planeCode;
    EXPECT_EQ(p.y, c.flow.y) << c.planeCode;
    p = {-9, -9};
    DrawIntrinsicStep(*win, dc, {1, 2}, &p, {0, 0});
    EXPECT_EQ(p.x, c.intrinsic.x) << c.planeCode;
    EXPECT_EQ(p.y, c.intrinsic.y) << c.planeCode;
  }
  win->PlaneCode = 3;

  // The echo context gets the line only while drawing live.
  for (uint8_t live : {0, 1}) {
    win->Trajectory.LiveDrawing = live;
    TBitmap bmp = Blank(), echo = Blank();
    {
      TMemoryDC dc(bmp), echoDc(echo);
      Select(dc);
      Select(echoDc);
      LdVec2 p;
      DrawFlowStep(*win, dc, &echoDc, {1, 1, 0}, &p, {0, 0}, kDotColour, 1);
    }
    EXPECT_GT(Ink(bmp), 0);
    EXPECT_EQ(Ink(echo) > 0, live == 1);
  }
  win->Trajectory.LiveDrawing = 0;

  // Stroboscope: a dot at the point instead of the line.
  win->Trajectory.Stroboscope = 1;
  TBitmap bmp = Blank();
  {
    TMemoryDC dc(bmp);
    Select(dc);
    LdVec2 p;
    EXPECT_TRUE(DrawFlowStep(*win, dc, nullptr, {1, 1, 0}, &p, {0, 0}, kDotColour, 0).drawn);
  }
  win->Trajectory.Stroboscope = 0;
  EXPECT_EQ(Ink(bmp), 1);
  EXPECT_EQ(bmp.GetPixel(300, 200), win->PaletteColor(kDotColour));
}

// The caller's part of the export: each visible run one polyline.
struct Runs {
  std::vector<std::vector<LdVec2>> runs;
  bool open = false;
  void Start(LdVec2 p) {
    runs.push_back({p});
    open = true;
  }
  void Add(const PlaneStep& s) {
    if (!s.drawn) {
      open = false;
      return;
    }
    if (s.entered || !open) Start(s.from);
    runs.back().push_back(s.to);
  }
};

TEST_F(StepTest, ATrajectoryComingBackIntoTheViewDrawsNoChord) {
  Make(501, 301, {-5, 5, -3, 3});
  const LdVec3 states[] = {{4, 2.9L, 0}, {4, 3.1L, 0}, {-4, 2.9L, 0}};
  struct Case {
    bool clippedPrevious;  // as the step routines once left it
    TColor at250;
  };
  for (const Case& c : {Case{false, kWhite}, Case{true, kPen}}) {
    TBitmap bmp = Blank();
    {
      TMemoryDC dc(bmp);
      Select(dc);
      LdVec2 previous{states[0].x, states[0].y}, p;
      for (int i = 1; i < 3; ++i) {
        const PlaneStep s = DrawFlowStep(*win, dc, nullptr, states[i], &p, previous, kDotColour, 1);
        previous = c.clippedPrevious && s.drawn ? s.to : p;
      }
    }
    EXPECT_EQ(bmp.GetPixel(250, 3), c.at250) << c.clippedPrevious;
    if (!c.clippedPrevious) EXPECT_EQ(bmp.GetPixel(130, 3), kPen);
  }

  // In SVG the two visible pieces are two polylines, and the renderer shows
  // no chord.
  const std::string svg = Svg("chord.svg", [&] {
    TBitmap bmp = Blank();
    TMemoryDC dc(bmp);
    Runs runs;
    runs.Start({states[0].x, states[0].y});
    LdVec2 previous{states[0].x, states[0].y}, p;
    for (int i = 1; i < 3; ++i) {
      runs.Add(DrawFlowStep(*win, dc, nullptr, states[i], &p, previous, kDotColour, 1));
      previous = p;
    }
    for (const auto& r : runs.runs)
      win->SvgPolylineWorld(r.data(), static_cast<int>(r.size()) - 1, RGB(0, 0, 0), 1);
  });
  EXPECT_EQ(Count(svg, "<polyline") + Count(svg, "<path"), 2) << svg;
  const TBitmap picture = RenderSvg("chord.svg");
  ASSERT_EQ(picture.Width(), 501);
  EXPECT_EQ(picture.GetPixel(250, 3), kWhite);
  EXPECT_NE(picture.GetPixel(130, 3), kWhite);
  EXPECT_NE(picture.GetPixel(450, 4), kWhite);  // the run from (4, 2.9) up to the border

  // PicTeX: the step out of view closes the path, the way back in opens a
  // new one at its entry point.
  const std::string tex = Body("chord.tex", &OutputMode::TeXMode, [&] {
    TBitmap bmp = Blank();
    TMemoryDC dc(bmp);
    win->TeXBeginPlot();
    win->TeXPlotPoint({states[0].x, states[0].y});
    LdVec2 previous{states[0].x, states[0].y}, p;
    for (const LdVec3& s : {states[1], LdVec3{8, 8, 0}, states[2]}) {
      DrawFlowStep(*win, dc, nullptr, s, &p, previous, kDotColour, 1);
      previous = p;
    }
    win->TeXEndPlot();
  });
  EXPECT_EQ(Count(tex, "\\plot"), 2) << tex;
  EXPECT_EQ(Count(tex, "/"), 2) << tex;
}

TEST_F(StepTest, ComponentStepsDrawEachCoordinateAgainstTime) {
  Make(501, 501, {-5, 5, -5, 5}, 3);
  win->PlaneCode = 12;
  SetVariable('T', 1);
  const LdVec3 before{1, 2, -3}, now{2, 10, -2};
  const PenSpec pen{kDotColour, 1, 0};
  TBitmap bmp = Blank();
  {
    TMemoryDC dc(bmp);
    Select(dc);
    DrawFlowComponentStep(*win, dc, nullptr, 0, now, before, pen);
  }
  // x from (0, 1) to (1, 2), z from (0, -3) to (1, -2); y leaves the view
  // and is drawn unclipped towards its clamped end.
  EXPECT_EQ(bmp.GetPixel(275, 175), kPen);
  EXPECT_EQ(bmp.GetPixel(275, 375), kPen);
  EXPECT_EQ(bmp.GetPixel(250, 150), kPen);
  EXPECT_GT(Ink(bmp), 3 * 45);

  const std::string tex = Body("components.tex", &OutputMode::TeXMode, [&] {
    TBitmap b = Blank();
    TMemoryDC dc(b);
    DrawFlowComponentStep(*win, dc, nullptr, 0, now, before, pen);
    SetVariable('S', 1);
    DrawIntrinsicComponentStep3D(*win, dc, 0, now, before, pen);
    DrawIntrinsicComponentStep(*win, dc, 0, {now.x, now.y}, {before.x, before.y}, pen);
  });
  EXPECT_EQ(Count(tex, "\\plot"), 3 + 3 + 2) << tex;

  const std::string svg = Svg("components.svg", [&] {
    TBitmap b = Blank();
    TMemoryDC dc(b);
    DrawFlowComponentStep(*win, dc, nullptr, 0, now, before, pen);
  });
  EXPECT_EQ(Count(svg, "<line"), 3) << svg;
  EXPECT_EQ(Run("xmllint --noout --nonet components.svg"), 0) << Read("run.log");
}

TEST_F(StepTest, SizeZeroDotsShowInSvgAndEps) {
  Make();
  Svg("dot.svg", [&] {
    TBitmap b = Blank();
    TMemoryDC dc(b);
    EXPECT_TRUE(DrawDot(*win, dc, {0, 0}, kDotColour, 0));
    EXPECT_TRUE(DrawDot(*win, dc, {2, 0}, kDotColour, 3));
  });
  EXPECT_EQ(Run("xmllint --noout --nonet dot.svg"), 0) << Read("run.log");
  const TBitmap svg = RenderSvg("dot.svg");
  ASSERT_EQ(svg.Width(), 501);
  EXPECT_NE(svg.GetPixel(250, 250), kWhite);
  EXPECT_EQ(svg.GetPixel(350, 250), win->PaletteColor(kDotColour));
  EXPECT_EQ(svg.GetPixel(250, 245), kWhite);

  // EPS at 96 dpi: one point of the page is 4/3 of a pixel, so the page is
  // the 501-pixel picture again.
  win->EpsFrameCount = 1;
  win->EpsPageSetup();
  win->EpsScale = {win->EpsPageSize.x * 0.5L / win->HalfExtents.x, win->EpsPageSize.y * 0.5L / win->HalfExtents.y};
  const std::string header = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 375 375\r\n";
  Body("dot.eps", &OutputMode::EpsMode, [&] {
    win->ExportWrite(header);
    TBitmap b = Blank();
    TMemoryDC dc(b);
    EXPECT_TRUE(DrawDot(*win, dc, {0, 0}, kDotColour, 0));
    EXPECT_TRUE(DrawDot(*win, dc, {2, 0}, kDotColour, 3));
    win->ExportWrite("%%EOF\r\n");
  });
  ASSERT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r96 -sDEVICE=bmp16m -sOutputFile=dot.bmp dot.eps"), 0)
      << Read("run.log");
  TBitmap eps;
  ReadBmpFile((dir + "/dot.bmp").c_str(), &eps);
  ASSERT_GT(eps.Width(), 490);
  int ink = 0;
  for (int y = 245; y <= 255; ++y)
    for (int x = 245; x <= 255; ++x) ink += eps.GetPixel(x, y) != kWhite;
  EXPECT_GT(ink, 0);
  EXPECT_LT(ink, 10);
  EXPECT_EQ(eps.GetPixel(350, 250), win->PaletteColor(kDotColour));
}

TEST_F(StepTest, FormulasRewrittenForLogAxes) {
  Make();
  struct Case {
    const char* text;
    int letter;
    int32_t mode;
    long double x, y, value;
  };
  const Case cases[] = {
      {"x", 'X', 1, 1, 0, 0.434294481903251827651128918916605L},  // 10 / (10 ln 10)
      {"x*y", 0, 3, 1, 2, 1000},
      {"x*y", 0, 1, 1, 2, 20},
      {"x*y", 0, 2, 1, 2, 100},
      {"y", 'Y', 1, 0, 3, 3},  // a linear y axis: the formula alone
      {"y", 'Y', 2, 0, 1, 0.434294481903251827651128918916605L},
      {"x", 'X', 2, 2, 0, 2},
  };
  for (const Case& c : cases) {
    win->LogAxesMode = c.mode;
    ExprNode* tree = Compile(c.text);
    SetVariable('X', c.x);
    SetVariable('Y', c.y);
    ASSERT_TRUE(EvaluateTree(win->Interp, tree));
    const long double before = tree->value.re;
    ExprNode* rewritten = RewriteTreeForLogAxes(*win, tree, c.letter);
    ASSERT_TRUE(EvaluateTree(win->Interp, rewritten)) << c.text;
    EXPECT_NEAR(static_cast<double>(rewritten->value.re), static_cast<double>(c.value), 1e-15) << c.text << c.mode;
    // The formula itself is left as it was.
    ASSERT_TRUE(EvaluateTree(win->Interp, tree));
    EXPECT_EQ(tree->value.re, before) << c.text;
    FreeTree(rewritten);
    FreeTree(tree);
  }
  EXPECT_EQ(RewriteTreeForLogAxes(*win, nullptr, 'X'), nullptr);
  win->LogAxesMode = 0;
}

}  // namespace

namespace {

// The five terms of a period-4 sequence orbit as one multiput block that
// latex reads; term counts from a document that are out of range export
// without fault.
TEST_F(StepTest, ASequenceOrbitInPicTeXCompiles) {
  Make();
  PlotItem& it = AddItem(212, {"y", "-x"});
  it.flag60 = 1;
  OrbitRecord* rec = NewSequenceOrbit(*win, 0, {1, 0, 0}, kDotColour, 1, 100);
  const std::string tex = Body("seq.tex", &OutputMode::TeXMode, [&] {
    TBitmap bmp = Blank();
    TMemoryDC dc(bmp);
    DrawRecursiveOrbit(*win, dc, 0, *rec, nullptr, 8, 4);
  });
  EXPECT_EQ(Count(tex, "\\multiput"), 1) << tex;
  std::ofstream(dir + "/doc.tex") << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n"
                                     "\\beginpicture\n\\setcoordinatesystem units <1pt,1pt>\n"
                                  << tex << "\n\\endpicture\n\\end{document}\n";
  EXPECT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << Read("run.log") << tex;

  for (long double end : {1e30L, -5.0L}) {
    SCOPED_TRACE(static_cast<double>(end));
    OrbitRecord* r = NewSequenceOrbit(*win, 0, {4, 4, 0}, kDotColour, 1, 0);
    r->endT = end;
    it.flag52 = 1;
    win->SuppressKeyPolling = true;
    Body("far.tex", &OutputMode::TeXMode, [&] {
      TBitmap bmp = Blank();
      TMemoryDC dc(bmp);
      // y, -x from (4, 4) has period 4 as well.
      EXPECT_EQ(DrawRecursiveOrbit(*win, dc, 0, *r, nullptr, 8, 4), 0);
    });
    EXPECT_EQ(r->endT, end > 0 ? 4 : 0);
  }
}

}  // namespace
