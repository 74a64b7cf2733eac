// What the PicTeX primitives and the shading write, byte for byte, in a
// single picture and in the frames of a sequence.
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "graph/tests/export_test_window.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"

namespace {

// A coordinate that is no number. Given to the primitives, it shows that such input writes nothing
// or, inside a polyline, ends one plot and lets the next begin.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// Capture is how a test gets the text that a drawing call writes. The window has 400 x 400 pixels
// for a view from -5 to 5 both ways, so a pixel is 10 / 400 = 0.025 units, and the expected
// numbers rest on that scale. Settings written into win stay for the later captures of the same
// test; googletest builds a new fixture for the next one.
class PicTeXPrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A message box is answered with 1 at once, so no test waits for a user.
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    ASSERT_TRUE(win.Create());
    // The size is set before UpdateView and before anything is drawn, since the expected
    // coordinates depend on it.
    testhooks::SetClientSize(&win, 400, 400);
    win.UpdateView();
    path = FreshTestFolder("kv_export_") + "/p.tex";
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT in SetUp, when there may be no window to destroy.
    // The path may then still be empty, but HasFailure is true and the removal below is skipped.
    if (win.GetHandle()) win.Destroy();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
    // A failed test leaves its files to look at.
    if (!HasFailure()) std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  }
  // What draw writes into a PicTeX file.
  std::string Capture(const std::function<void(ExportTestWin&)>& draw) {
    // The same path is opened for each capture, and the result holds just what this draw wrote.
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(win.OpenExportFile(path.c_str()));
    // The mode is on around draw alone. A draw may switch it off again to show what is written
    // without it.
    win.TeXMode = 1;
    draw(win);
    win.TeXMode = 0;
    // The commit comes before the read, so that the text is compared in its finished state.
    EXPECT_TRUE(win.CommitExportFile());
    return ReadWholeFile(path);
  }

  ExportTestWin win;
  std::string path;
};

// Puts CR LF behind each line, the last one too: "a" and "b" give "a\r\nb\r\n". An expected text
// without any line is therefore written as "" and not through Lines.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

TEST_F(PicTeXPrimitivesTest, SegmentsBecomeRulesOrPlots) {
  struct Case {
    LdVec2 a, b;
    // With 0 the line is solid. A 3 becomes the dot spacing in points, and \setsolid follows the
    // plot so that later lines are not dotted as well.
    int dots;
    std::string written;
  };
  // The view ends at 5, so the end at 9 lies outside it. A fifth of a pixel is 0.025 / 5 = 0.005
  // units, and the segment to (0.001, 0.001) is only about 0.0014 long.
  const Case cases[] = {
      {{0, 0}, {1, 0}, 0, Lines({"\\putrule from 0.00000 0.00000 to 1.00000 0.00000"})},
      {{0, 0}, {0, -2}, 0, Lines({"\\putrule from 0.00000 0.00000 to 0.00000 -2.00000"})},
      {{0, 0}, {9, 0}, 0, ""},  // an axis-parallel end out of view
      {{0, 0}, {1, 1}, 0, Lines({"\\plot 0.00000 0.00000 1.00000 1.00000 /"})},
      {{0, 0}, {1, 1}, 3, Lines({"\\setdots <3pt>", "\\plot 0.00000 0.00000 1.00000 1.00000 /", "\\setsolid"})},
      {{0, 0}, {0.001L, 0.001L}, 0, ""},  // shorter than a fifth of a pixel (0.025)
      {{0, 0}, {kNaN, 1}, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Capture([&](ExportTestWin& w) { w.TeXLine(c.a, c.b, c.dots); }), c.written)
        << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
}

TEST_F(PicTeXPrimitivesTest, DashSettings) {
  // The calls share one capture, so the expected text also fixes their order. Eight calls leave
  // six lines, which means that at least two of them write nothing.
  const std::pair<int, bool> settings[] = {{0, false}, {0, true}, {1, false}, {2, false}, {3, false},
                                           {4, false}, {7, false}, {2, true}};
  const std::string written = Capture([&](ExportTestWin& w) {
    for (auto [style, solid] : settings) w.TeXSetDash(static_cast<int16_t>(style), solid);
  });
  EXPECT_EQ(written, Lines({"\\setdots<2pt>", "\\setdashes", "\\setdashpattern<3pt,2pt,10pt,2pt>",
                            "\\setdashpattern<3pt,2pt,10pt,2pt,3pt,2pt>", "\\setsolid", "\\setsolid"}));
}

TEST_F(PicTeXPrimitivesTest, ALongPlotIsOneCommandWrittenInPieces) {
  win.Decimals = 17;  // 19 characters a number: 41 bytes a point
  const std::string written = Capture([](ExportTestWin& w) {
    w.TeXBeginPlot();
    // The values run from 0 to 2.999 and so keep one digit before the point, which gives the
    // points equal length. They are computed in long double because the error of a double near 3
    // can reach 2e-16 and would show in 17 decimals.
    for (int i = 0; i < 3000; ++i) w.TeXPlotPoint({i * 1e-3L, 1.0L});
    w.TeXEndPlot();
  });
  // 8 bytes are "\plot " with its CR LF, and 3 are the closing "/" with its CR LF. A point takes
  // 19 + 1 + 19 characters and CR LF, which makes 41.
  EXPECT_EQ(written.size(), 8u + 3000u * 41u + 3u);
  EXPECT_EQ(written.find("\\plot "), 0u);
  // The search starts at 1 to pass over the command found at 0; a second one would mean that the
  // plot had been split.
  EXPECT_EQ(written.find("\\plot ", 1), std::string::npos);
  // The last 44 bytes are one point of 41 and the closing 3.
  EXPECT_EQ(written.substr(written.size() - 44), "2.99900000000000000 1.00000000000000000\r\n/\r\n");
  // One point makes no command.
  EXPECT_EQ(Capture([](ExportTestWin& w) {
              w.TeXBeginPlot();
              w.TeXPlotPoint({1, 1});
              w.TeXEndPlot();
            }),
            "");
}

TEST_F(PicTeXPrimitivesTest, APointThatIsNoNumberSplitsThePlot) {
  // A break comes from a NaN in x as well as in y. The point {4, 4} stands alone behind the second
  // break, and since one point makes no command it leaves no trace.
  const LdVec2 pts[] = {{0, 0}, {1, 1}, {kNaN, 0}, {2, 2}, {3, 1}, {0, kNaN}, {4, 4}};
  EXPECT_EQ(Capture([&](ExportTestWin& w) { w.TeXPolyline(pts, 6); }),
            Lines({"\\plot ", "0.00000 0.00000", "1.00000 1.00000", "/", "\\plot ", "2.00000 2.00000",
                   "3.00000 1.00000", "/"}));
}

TEST_F(PicTeXPrimitivesTest, VisibleSegmentsWriteOneCommandPerRun) {
  const LdVec2 pts[] = {{0, 0}, {1, 0.5L}, {2, 0}, {3, 0.5L}, {4, 0}};
  // A segment is written when both its ends are flagged. The 0 at point 2 therefore drops the
  // segments 1-2 and 2-3, and the runs 0-1 and 3-4 remain.
  const uint8_t flags[] = {1, 1, 0, 1, 1};
  // The 4 is the index of the last point, not the number of points: the point at x = 4 is still
  // written.
  EXPECT_EQ(Capture([&](ExportTestWin& w) { w.TeXVisibleSegments(pts, flags, 4, 2); }),
            Lines({"\\plot ", "0.00000 0.00000", "1.00000 0.50000", "/", "\\plot ", "3.00000 0.50000",
                   "4.00000 0.00000", "/"}));
}

TEST_F(PicTeXPrimitivesTest, PointMarksByTheirSize) {
  struct Case {
    int size;
    bool open;
    const char* mark;
  };
  // Size 0 is a period in a small font, 1 and 2 take \scriptscriptstyle, 3 and 4 \scriptstyle, and
  // from 5 on the symbol has its full size. An open mark is \circ in place of \bullet.
  const Case cases[] = {{0, false, "\\fiverm ."},
                        {2, false, "$\\scriptscriptstyle\\bullet$"},
                        {1, true, "$\\scriptscriptstyle\\circ$"},
                        {4, false, "$\\scriptstyle\\bullet$"},
                        {3, true, "$\\scriptstyle\\circ$"},
                        {5, false, "$\\bullet$"},
                        {9, true, "$\\circ$"}};
  for (const Case& c : cases)
    EXPECT_EQ(Capture([&](ExportTestWin& w) { w.TeXPutPointMark({1, -1}, c.size, c.open); }),
              "\\put {" + std::string(c.mark) + "} at 1.00000 -1.00000\r\n");
  // In a sequence the size follows the frame scale, but never below 1; the
  // point goes to frame coordinates about the view centre.
  win.TeXFrameCount = 3;
  // Frame coordinates are (point - centre) * scale. For {3, 2} that is (3 - 1) * 0.5 = 1 and (2 -
  // 0) * 0.5 = 1, the point both captures below expect.
  win.FrameScale = 0.5L;
  win.ViewCentre = {1, 0};
  // Size 0 times 0.5 is still 0 and is raised to 1, so a bullet appears where a single picture has
  // the period.
  EXPECT_EQ(Capture([](ExportTestWin& w) { w.TeXPutPointMark({3, 2}, 0, false); }),
            "\\put {$\\scriptscriptstyle\\bullet$} at 1.00000 1.00000\r\n");
  // The 5 gives the full-size bullet and not the smaller mark of 2.5: TeXBeginMultiput takes its
  // size unscaled, while the points still go to frame coordinates.
  EXPECT_EQ(Capture([](ExportTestWin& w) {
              w.TeXBeginMultiput(5);
              w.TeXMultiputPoint({3, 2});
              w.TeXEndMultiput();
            }),
            Lines({"\\multiput {$\\bullet$} at", "1.00000 1.00000", "/"}));
}

TEST_F(PicTeXPrimitivesTest, TextsAreEscapedForTheirMode) {
  struct Case {
    const char* text;
    const char* placement;
    // With true the text is set between dollar signs and its ^ and _ stay as they are; with false
    // they are escaped.
    bool math;
    const char* written;
  };
  // An empty placement still leaves its separating space, hence the two blanks before "at".
  // Backslashes and braces pass unescaped, so that TeX commands inside a text keep working.
  const Case cases[] = {
      {"10% & $5$ #1", "[t]", false, "\\put {10\\% \\& \\$5\\$ \\#1} [t] at 1.00000 2.00000\r\n"},
      {"a_1 x^2 ~", "", false, "\\put {a\\_1 x\\^{}2 \\~{}}  at 1.00000 2.00000\r\n"},
      {"x^2+a_1", "[lb]", true, "\\put {$x^2+a_1$} [lb] at 1.00000 2.00000\r\n"},
      {"3\\pi/4", "[r]", true, "\\put {$3\\pi/4$} [r] at 1.00000 2.00000\r\n"},
      {"{\\bf ação}", "", false, "\\put {{\\bf ação}}  at 1.00000 2.00000\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Capture([&](ExportTestWin& w) { w.TeXPutText(c.text, c.placement, {1, 2}, c.math); }), c.written);
  EXPECT_EQ(TDvkWing::TeXEscape("3\\pi/4", false), "3\\pi/4");
  // One coordinate that is no number is enough to drop the whole text.
  EXPECT_EQ(Capture([](ExportTestWin& w) { w.TeXPutText("x", "", {kNaN, 2}, false); }), "");
}

TEST_F(PicTeXPrimitivesTest, LabelTextsAndCommentsReachTheFile) {
  TMemoryDC dc;
  const std::string written = Capture([&](ExportTestWin& w) {
    w.ExportComment("x axis begin");
    w.DrawLabelText(dc, w.WorldToScreenX(1), w.WorldToScreenY(2), "1", 0, 0, 0, -1, nullptr, true);
  });
  // At the world point of the pixel.
  const int px = win.WorldToScreenX(1), py = win.WorldToScreenY(2);
  // DrawLabelText is given whole pixels, so the written point can differ from (1, 2) by rounding.
  // The expected text makes the same way from world to pixel and back.
  EXPECT_EQ(written, "% x axis begin\r\n\\put {$1$} [t] at " + win.TeXNumber(win.ScreenToWorldX(px)) + " " +
                         win.TeXNumber(win.ScreenToWorldY(py)) + "\r\n");
  EXPECT_EQ(Capture([](ExportTestWin& w) {
              // Capture has switched the mode on, so the draw switches it off before the comment.
              w.TeXMode = 0;
              w.ExportComment("none");
            }),
            "");
}

TEST_F(PicTeXPrimitivesTest, ArrowsWithAndWithoutAFilledHead) {
  // A head of 0.5 units pointing right at (2, 0): one pixel of shaft.
  const long double upp = win.UnitsPerPixel.x;
  // The first vector gives just the direction: its length of 3 has no effect on the output. The
  // shaft starts one pixel before the tip, at 2 - 0.025 = 1.975.
  EXPECT_EQ(Capture([](ExportTestWin& w) { w.TeXArrow({3, 0}, {2, 0}, 0.5L, false); }),
            "\\arrow <0.400cm> [0.500,0.900] from " + TDvkWing::FixedText(2 - upp, 7, 5) +
                " 0.00000 to 2.00000 0.00000\r\n");
  // The shading must come first in the file and the \arrow after it. The shade lines between them
  // are not compared.
  const std::string filled = Capture([](ExportTestWin& w) { w.TeXArrow({0, 1}, {0, 2}, 0.5L, true); });
  EXPECT_EQ(filled.find("\\setshadegrid span <0.2pt>\r\n\\vshade\r\n"), 0u) << filled;
  EXPECT_NE(filled.find("\\arrow <0.400cm> [0.500,0.900] from 0.00000 " + TDvkWing::FixedText(2 - upp, 7, 5) +
                         " to 0.00000 2.00000\r\n"),
            std::string::npos)
      << filled;
  // In a sequence the head's length is measured on the frame.
  win.TeXFrameCount = 2;
  win.FrameHalfSize = {10, 10};
  win.FrameScale = 2;
  // The tip at 1 goes to 1 * 2 = 2 and the pixel of shaft grows to 0.05. The frame is 20 units
  // wide against the 10 of the view, so the head of 0.5 shrinks from 0.400cm to 0.200cm;
  // FrameScale does not enlarge it.
  EXPECT_EQ(Capture([](ExportTestWin& w) { w.TeXArrow({1, 0}, {1, 0}, 0.5L, false); }),
            "\\arrow <0.200cm> [0.500,0.900] from " + TDvkWing::FixedText(2 - 2 * upp, 7, 5) +
                " 0.00000 to 2.00000 0.00000\r\n");
}

TEST_F(PicTeXPrimitivesTest, TheFrameFollowsTheView) {
  win.PrintLayout.PrintFrame = 1;
  TMemoryDC dc;
  // Four rules run from the top left corner down, right, up and back, each starting where the last
  // one ended.
  EXPECT_EQ(Capture([&](ExportTestWin& w) { w.DrawFrame(dc); }),
            Lines({"\\putrule from -5.00000 5.00000 to -5.00000 -5.00000",
                   "\\putrule from -5.00000 -5.00000 to 5.00000 -5.00000",
                   "\\putrule from 5.00000 -5.00000 to 5.00000 5.00000",
                   "\\putrule from 5.00000 5.00000 to -5.00000 5.00000"}));
  win.PrintLayout.PrintFrame = 0;
  EXPECT_EQ(Capture([&](ExportTestWin& w) { w.DrawFrame(dc); }), "");
}

TEST_F(PicTeXPrimitivesTest, ShadeGridSpans) {
  struct Case {
    int k;
    const char* span;
  };
  // Different patterns may share a span, as 2 and 25 or 8 and 15 do, and a negative number is
  // accepted too.
  const Case cases[] = {{0, "0.2"}, {2, "1.7600000"}, {25, "1.7600000"}, {-3, "1.0000000"},
                        {8, "1.5200000"}, {15, "1.5200000"}, {24, "1.3200000"}};
  for (const Case& c : cases)
    EXPECT_EQ(Capture([&](ExportTestWin& w) { EXPECT_TRUE(w.TeXSetShadeGrid(c.k)); }),
              "\\setshadegrid span <" + std::string(c.span) + "pt>\r\n");
  // Pattern 1 is refused with false and leaves not even the grid line.
  EXPECT_EQ(Capture([](ExportTestWin& w) { EXPECT_FALSE(w.TeXSetShadeGrid(1)); }), "");
  // No pattern gives 1.56 pt.
  for (int k = 0; k < 30; ++k)
    EXPECT_EQ(Capture([&](ExportTestWin& w) { w.TeXSetShadeGrid(k); }).find("1.56"), std::string::npos) << k;
}

TEST_F(PicTeXPrimitivesTest, PolygonsShadedAsBands) {
  struct Case {
    const char* name;
    std::vector<LdVec2> points;
    bool vertical;
    // What TeXShade returns. False does not mean that the file is untouched: the bow tie is
    // refused after its grid line has been written.
    bool result;
    std::string written;
  };
  // The span of pattern 2, which is the last argument of the TeXShade calls below.
  const std::string grid = "\\setshadegrid span <1.7600000pt>\r\n";
  // A \vshade line holds x, the lower and the upper edge; \hshade has y first. Where an edge
  // jumps, a new command starts at the same place: at x = 1 the top of the U falls from 3 to 1.
  // The C is refused because a vertical line at x = 2 crosses it in two separate pieces.
  const Case cases[] = {
      {"triangle", {{0, 0}, {2, 0}, {1, 1}}, true, true,
       grid + Lines({"\\vshade", "0.000000 0.000000 0.000000", "1.000000 0.000000 1.000000",
                     "2.000000 0.000000 0.000000 /"})},
      {"C", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}}, true, false, ""},
      {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, true, true,
       grid + Lines({"\\vshade", "0.000000 0.000000 3.000000", "1.000000 0.000000 3.000000 /", "\\vshade",
                     "1.000000 0.000000 1.000000", "2.000000 0.000000 1.000000 /", "\\vshade",
                     "2.000000 0.000000 3.000000", "3.000000 0.000000 3.000000 /"})},
      {"vertical segment", {{1, 0}, {1, 1}, {1, 2}}, true, false, ""},
      // Chains that cross: the grid line stays, no shade command follows.
      {"bow tie", {{0, 0}, {2, 1}, {2, 0}, {0, 1}}, true, false, grid},
      // Horizontal strips: the same triangle turned.
      {"turned triangle", {{0, 0}, {1, 1}, {0, 2}}, false, true,
       grid + Lines({"\\hshade", "0.000000 0.000000 0.000000", "1.000000 0.000000 1.000000",
                     "2.000000 0.000000 0.000000 /"})},
      // Vertices 0.00005 apart in x: two commands, and the one-node
      // command between them is dropped.
      {"close vertices", {{0, 0}, {1, 0}, {1.00005L, 0}, {2, 0}, {1, 1}}, true, true,
       grid + Lines({"\\vshade", "0.000000 0.000000 0.000000", "1.000000 0.000000 1.000000 /", "\\vshade",
                     "1.000050 0.000000 0.999950", "2.000000 0.000000 0.000000 /"})},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so that the check after the capture fails if
    // the draw did not run.
    bool result = !c.result;
    EXPECT_EQ(Capture([&](ExportTestWin& w) {
                result = w.TeXShade(c.points.data(), static_cast<int>(c.points.size()), c.vertical, 2);
              }),
              c.written)
        << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
  // A vertex that is no number is found before the grid line is written, so the file stays empty.
  const LdVec2 bad[] = {{0, 0}, {kNaN, 0}, {1, 1}};
  EXPECT_EQ(Capture([&](ExportTestWin& w) { EXPECT_FALSE(w.TeXShade(bad, 3, true, 2)); }), "");
}

TEST_F(PicTeXPrimitivesTest, FramePointsOnlyInASequenceOfTheActiveOutput) {
  win.ViewCentre = {1, 1};
  win.FrameScale = 2;
  win.EpsFrameCount = 4;
  win.TeXFrameCount = 1;
  win.TeXMode = 1;
  EXPECT_EQ(win.FramePoint({2, 3}).x, 2);  // the EPS sequence does not count here
  win.TeXMode = 0;
  win.EpsMode = 1;
  // With EPS output active its count of 4 makes this a sequence: (3 - 1) * 2 = 4.
  EXPECT_EQ(win.FramePoint({2, 3}).y, 4);
  win.EpsMode = 0;
  // Without an active output the point comes back unchanged.
  EXPECT_EQ(win.FramePoint({2, 3}).y, 3);
}

TEST(FormatComplexTextTest, ScientificPartsAndTheSign) {
  struct Case {
    long double re, im;
    bool star;
    const char* text;
  };
  // The sign of the imaginary part stands between the brackets and its size inside them, while the
  // real part keeps its sign within. Negative zero counts as plus and prints without a minus. With
  // star set, "E" becomes "*10^".
  const Case cases[] = {{1.5L, -2, false, "(1.500E+00) - (2.000E+00)i"},
                        {1.5L, -2, true, "(1.500*10^+00) - (2.000*10^+00)i"},
                        {-1, 0, false, "(-1.000E+00) + (0.000E+00)i"},
                        {-1, -0.0L, false, "(-1.000E+00) + (0.000E+00)i"}};
  for (const Case& c : cases) {
    char out[120];
    TDvkWing::FormatComplexText(c.re, c.im, 3, c.star, out, sizeof out);
    EXPECT_STREQ(out, c.text);
  }
}

}  // namespace
