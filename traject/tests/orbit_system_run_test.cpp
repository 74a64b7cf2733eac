// Runs of an orbit system on a 501 x 501 view of (-5, 5)^2: trails until S
// or the boundary, repaints that repeat the picture, keys and window events
// during a run, the marks, and the paths of EPS, SVG and PicTeX files read
// back by their consumers.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/input_test_hooks.h"
#include "platform/testing/test_folder.h"
#include "shell/helpers.h"
#include "traject/orbit_system_run.h"
#include "traject/tests/orbit_system_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs whole orbit systems on a test window and judges them by what they leave: the pixels of a
// bitmap, the stored number of positions, the returned status and the exported files. A test sets
// up the bodies of item 0, chooses how the run is to end, and then calls Paint for the screen or
// Export for a file. The end may be a position count, the window boundary, a stop at a given poll
// or a posted message. A run that is stopped stores the count it reached, so a second Paint
// repeats the same picture.
class OrbitRunTest : public OrbitSystemTest {
 protected:
  void SetUp() override {
    OrbitSystemTest::SetUp();
    dir = FreshTestFolder("kv_orbit_run_");
    Make();
    // The runs notice S and window messages when they poll, so polling has to be on for these
    // tests.
    win->SuppressKeyPolling = false;
  }
  void TearDown() override {
    // After a failure the folder stays, so that the exported files and run.log can be looked at.
    if (!HasFailure()) fs::remove_all(dir);
    OrbitSystemTest::TearDown();
  }
  PlotItem& ThreeBodies() {
    PlotItem& it = AddOrbitSystem();
    PlaceOnCircle(it, {0.95L, 2.95L, 4.95L});
    return it;
  }
  TBitmap Blank() {
    TBitmap b(win->ClientWidth, win->ClientHeight);
    b.Fill(win->BackgroundColor());
    return b;
  }
  // What the screen drawing of item 0 leaves on a fresh layer.
  TBitmap Paint(int* status = nullptr) {
    TBitmap b = Blank();
    {
      // The inner block ends the device context before the bitmap is handed back and its pixels
      // are read.
      TMemoryDC dc(b);
      const int s = DrawOrbitSystemOnScreen(*win, dc, 0);
      if (status) *status = s;
    }
    return b;
  }
  static int Differences(const TBitmap& a, const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
  }
  int Ink(const TBitmap& b) { return Differences(b, Blank()); }
  TPoint PixelOf(LdVec3 p) {
    TPoint px;
    win->WorldToScreen({p.x, p.y}, &px);
    return px;
  }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  std::string Read(const std::string& name) { return ReadWholeFile(dir + "/" + name); }
  static int Count(const std::string& text, const std::string& what) { return CountOccurrences(text, what); }
  // The export drawing of item 0 into a file of the mode, between head
  // and tail.
  int Export(const std::string& name, uint8_t OutputMode::*mode, const std::string& head, const std::string& tail) {
    // The steps have a fixed order: open the file, write the head, set the mode flag for the
    // drawing alone, clear it, write the tail and commit. The bitmap only supplies a device
    // context for the drawing; the result is in the file.
    EXPECT_TRUE(win->OpenExportFile((dir + "/" + name).c_str()));
    win->ExportWrite(head.c_str());
    (*win).*mode = 1;
    int status;
    {
      TBitmap b = Blank();
      TMemoryDC dc(b);
      status = DrawOrbitSystemForExport(*win, dc, 0);
    }
    (*win).*mode = 0;
    win->ExportWrite(tail.c_str());
    EXPECT_TRUE(win->CommitExportFile());
    return status;
  }

  std::string dir;
};

TEST_F(OrbitRunTest, TrailsGrowUntilSAndEveryRepaintRedrawsThem) {
  PlotItem& it = ThreeBodies();
  OrbitLive(it) = 0;
  // Stops the run as S would, at the 400th poll. With one poll for each position, the stored count
  // has to be 400.
  win->stopAtPoll = 400;
  int status = 0;
  const TBitmap first = Paint(&status);
  EXPECT_EQ(status, 83);
  EXPECT_EQ(OrbitPositions(it), 400.0L);
  // 400 positions at speed 0.3 are about 12 pixels a body.
  EXPECT_GT(Ink(first), 3 * 10);
  // No stop this time: the run ends by itself at the stored 400 positions, which is why the status
  // is 0 and not 83, the code of S.
  win->stopAtPoll = -1;
  const TBitmap second = Paint(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(OrbitPositions(it), 400.0L);
  EXPECT_EQ(Differences(first, second), 0);
  EXPECT_EQ(Differences(second, Paint()), 0);
  // Each trail is drawn in its body's colour.
  for (int i = 0; i < 3; ++i) {
    // Looks for the body's colour within 12 pixels of its start, enough to meet the trail
    // whichever way it leaves.
    const TPoint px = PixelOf(OrbitSlot(it, OrbitBlock::InitialPosition, i));
    bool found = false;
    for (int dy = -12; dy <= 12 && !found; ++dy)
      for (int dx = -12; dx <= 12 && !found; ++dx) found = first.GetPixel(px.x + dx, px.y + dy) == win->PaletteColor(4 + i);
    EXPECT_TRUE(found) << i;
  }
}

TEST_F(OrbitRunTest, ABodyLeavingTheWindowEndsTheRunOnlyWithTheBoundaryFlag) {
  PlotItem& it = AddOrbitSystem();
  // Far apart and fast: body 1 leaves the view within a few positions.
  SetBodies(it, {{1, {0, 0, 0}, {0, 0, 0}}, {1, {4.9L, 0, 0}, {20, 0, 0}}});
  OrbitLive(it) = 0;
  win->stopAtPoll = 200;
  Paint();
  // One position takes this body about 0.04 to the right, so it needs three to get from 4.9 past
  // the edge at 5.
  EXPECT_LT(OrbitPositions(it), 10.0L);
  OrbitStopsAtBoundary(it) = 0;
  // The first run left its own small count here. Without a new endless count the second would end
  // there, and without clearing polls the stop at 200 would be counted from the first run.
  OrbitPositions(it) = kOrbitManyPositions;
  win->polls = 0;
  int status = 0;
  Paint(&status);
  EXPECT_EQ(status, 83);
  EXPECT_EQ(OrbitPositions(it), 200.0L);
}

TEST_F(OrbitRunTest, ABodyStartingOutsideDrawsNoSegmentFromOutside) {
  PlotItem& it = AddOrbitSystem();
  // Body 1 enters the view (x up to 5) moving left.
  SetBodies(it, {{1e-6L, {-4, -4, 0}, {0, 0, 0}}, {1e-6L, {5.56L, 0, 0}, {-50, 0, 0}}});
  OrbitLive(it) = 0;
  OrbitStopsAtBoundary(it) = 0;
  // Without marks, any colour on the row comes from the trail.
  OrbitMarksShown(it) = 0;
  OrbitPositions(it) = 20;
  const TBitmap b = Paint();
  // Positions 0.1 apart: the first inside is x = 4.96 (pixel 498); nothing
  // right of it on the body's row.
  EXPECT_EQ(b.GetPixel(498, 250), win->PaletteColor(5));
  for (int x = 499; x < 501; ++x) EXPECT_EQ(b.GetPixel(x, 250), win->BackgroundColor()) << x;
  // The positions on either side are x = 4.56 and 4.66, at pixels 478 and 483, so colour at 480
  // shows that neighbouring positions are joined by a line.
  EXPECT_EQ(b.GetPixel(480, 250), win->PaletteColor(5));
}

TEST_F(OrbitRunTest, AKeyOtherThanSChangesNoPixel) {
  PlotItem& it = ThreeBodies();
  OrbitLive(it) = 0;
  OrbitPositions(it) = 300;
  const TBitmap quiet = Paint();
  testhooks::PostKey(win.get(), 'A');
  // Has the posted key handled in the middle of the run, not after it.
  testhooks::PumpAtNextPoll();
  // Starts at -1 so that a 0 afterwards must have been written by the run.
  int status = -1;
  const TBitmap keyed = Paint(&status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(OrbitPositions(it), 300.0L);
  EXPECT_EQ(Differences(quiet, keyed), 0);
}

TEST_F(OrbitRunTest, TheCloseBoxEndsAnEndlessRunAfterOnePositionAndThenClosesTheWindow) {
  PlotItem& it = ThreeBodies();
  // With the boundary out of play and the default endless count, only the close message can end
  // this run.
  OrbitStopsAtBoundary(it) = 0;
  testhooks::PostClose(win.get());
  testhooks::PumpAtNextPoll();
  int status = 0;
  Paint(&status);
  EXPECT_EQ(status, 83);
  EXPECT_EQ(OrbitPositions(it), 1.0L);
  EXPECT_EQ(win->polls, 0);
  // Makes closing the window ask first. The dialog must appear once, and only when messages are
  // processed after the run has returned.
  win->Modified = 1;
  int asked = 0;
  testhooks::AnswerDialog("YNCMBOX", [&asked](testhooks::DialogDriver& d) {
    ++asked;
    d.Click(89);
  });
  testhooks::ProcessMessages(20);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(win->GetHandle());
}

TEST_F(OrbitRunTest, MarksAreARingAtTheStartAndADotAtTheEnd) {
  PlotItem& it = ThreeBodies();
  OrbitPositions(it) = 500;
  OrbitMarkSize(it) = 9;
  const TBitmap b = Paint();
  const TPoint start = PixelOf(OrbitSlot(it, OrbitBlock::InitialPosition, 0));
  // The Display slots hold the last position drawn, so this is read after Paint.
  const TPoint end = PixelOf(OrbitSlot(it, OrbitBlock::Display, 0));
  const ColorRef body = win->PaletteColor(4);
  // The size scales with the device's width.
  TBitmap probe = Blank();
  TMemoryDC probeDc(probe);
  const int r = win->LineWidthForDevice(probeDc, 9);
  // The pixel one step right and down of the start has to lie inside the ring, which a smaller
  // radius would not ensure.
  ASSERT_GT(r, 2);
  EXPECT_EQ(b.GetPixel(end.x, end.y), body);
  EXPECT_EQ(b.GetPixel(end.x + r - 1, end.y), body);
  // The trail starts at this very pixel, so finding the background here shows that the inside of
  // the ring is filled over it.
  EXPECT_EQ(b.GetPixel(start.x, start.y), win->BackgroundColor());
  EXPECT_EQ(b.GetPixel(start.x + 1, start.y + 1), win->BackgroundColor());
  EXPECT_EQ(b.GetPixel(start.x + r, start.y), body);
  EXPECT_EQ(b.GetPixel(start.x - r, start.y), body);
  EXPECT_EQ(b.GetPixel(start.x, start.y - r), body);
}

TEST_F(OrbitRunTest, InReferenceModeTheReferenceBodysMarksCoincideAtTheOrigin) {
  PlotItem& it = ThreeBodies();
  OrbitReferenceMode(it) = 1;
  OrbitReference(it) = 0;
  OrbitPositions(it) = 200;
  OrbitMarkSize(it) = 6;
  const TBitmap b = Paint();
  // Positions are shown relative to the reference body, so that body stays at the origin, pixel
  // (250, 250), however far it has moved.
  EXPECT_EQ(OrbitSlot(it, OrbitBlock::Display, 0), LdVec3(0, 0, 0));
  // The filled end mark lies over the ring of the start.
  EXPECT_EQ(b.GetPixel(250, 250), win->PaletteColor(4));
  EXPECT_EQ(b.GetPixel(253, 250), win->PaletteColor(4));
}

TEST_F(OrbitRunTest, ExportsHoldOnePathOfPositionsPlusOnePointsPerBody) {
  PlotItem& it = ThreeBodies();
  OrbitPositions(it) = 500;
  // SVG, checked by xmllint and drawn by rsvg-convert.
  win->WriteSvgHeader(win->ClientWidth, win->ClientHeight);
  ASSERT_EQ(Export("sol.svg", &OutputMode::SvgMode, win->SvgHeader, "</svg>\r\n"), 0);
  const std::string svg = Read("sol.svg");
  ASSERT_EQ(Count(svg, "<path d=\"M "), 3) << svg.substr(0, 2000);
  size_t at = 0;
  for (int k = 0; k < 3; ++k) {
    // Adds the 11 characters of the search text to reach the first number. The path count is
    // asserted above because a failed find would make this sum meaningless.
    at = svg.find("<path d=\"M ", at) + 11;
    const size_t stop = svg.find('"', at);
    std::istringstream numbers(svg.substr(at, stop - at));
    int values = 0;
    // Counts every word but the "L" between points. 500 positions and the start make 501 points of
    // two numbers each, 1002 in all.
    for (std::string word; numbers >> word;) values += word != "L";
    EXPECT_EQ(values, 2 * 501) << k;
    at = stop;
  }
  EXPECT_EQ(Run("xmllint --noout --nonet sol.svg"), 0) << Read("run.log");
  EXPECT_EQ(Run("rsvg-convert -o sol.png sol.svg"), 0) << Read("run.log");
  EXPECT_EQ(OrbitPositions(it), 500.0L);

  // EPS: three stroked paths, drawn by gs inside the bounding box.
  win->EpsFrameCount = 1;
  win->EpsPageSetup();
  // Maps half the view onto half the page. It uses the page size, so EpsPageSetup has to run
  // before it.
  win->EpsScale = {win->EpsPageSize.x * 0.5L / win->HalfExtents.x, win->EpsPageSize.y * 0.5L / win->HalfExtents.y};
  ASSERT_EQ(Export("sol.eps", &OutputMode::EpsMode, "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 375 375\r\n",
                   "showpage\r\n%%EOF\r\n"),
            0);
  const std::string eps = Read("sol.eps");
  EXPECT_EQ(Count(eps, " moveto"), 3);
  EXPECT_EQ(Count(eps, " lineto"), 3 * 500);
  // The bbox device reports on the error stream, so both streams go into the file that is read
  // next.
  EXPECT_EQ(Run("sh -c 'gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox sol.eps >bbox.txt 2>&1'"), 0) << Read("run.log");
  const std::string bbox = Read("bbox.txt");
  int x0, y0, x1, y1;
  ASSERT_EQ(std::sscanf(bbox.c_str(), "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4) << bbox;
  EXPECT_GE(x0, 0);
  EXPECT_GE(y0, 0);
  EXPECT_LE(x1, 375);
  EXPECT_LE(y1, 375);
  // Guards against a picture that fits the page only because it has shrunk to almost nothing.
  EXPECT_GT(x1 - x0, 100);

  // PicTeX: three plots of 501 points, read by LaTeX and dvipng.
  ASSERT_EQ(Export("sol.tex", &OutputMode::TeXMode, "", ""), 0);
  const std::string tex = Read("sol.tex");
  EXPECT_EQ(Count(tex, "\\plot "), 3) << tex.substr(0, 500);
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // latex reads it.
  std::ofstream(dir + "/doc.tex") << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n"
                                     "\\beginpicture\n\\setcoordinatesystem units <1pt,1pt>\n"
                                  << tex << "\n\\endpicture\n\\end{document}\n";
  EXPECT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << Read("run.log");
  EXPECT_EQ(Run("dvipng -q -o doc.png doc.dvi"), 0) << Read("run.log");
}

TEST_F(OrbitRunTest, EndlessPositionsExportNothing) {
  PlotItem& it = ThreeBodies();
  ASSERT_EQ(OrbitPositions(it), kOrbitManyPositions);
  win->WriteSvgHeader(win->ClientWidth, win->ClientHeight);
  // A path needs a known number of points, so an endless count is refused: neither paths nor marks
  // are written, and the count stays as it was.
  EXPECT_EQ(Export("many.svg", &OutputMode::SvgMode, win->SvgHeader, "</svg>\r\n"), kOrbitNoMemory);
  EXPECT_EQ(Count(Read("many.svg"), "<path"), 0);
  EXPECT_EQ(Count(Read("many.svg"), "<circle"), 0);
  EXPECT_EQ(OrbitPositions(it), kOrbitManyPositions);
}

}  // namespace
