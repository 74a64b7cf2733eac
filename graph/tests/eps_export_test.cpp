// The EPS export as a user runs it, and its pieces: the page and header,
// the frame files, every drawing piece and marker, the texts; each file a
// test writes is read back by ghostscript.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graph/eps_writer.h"
#include "graph/tests/export_test_window.h"
#include "graph/writer_primitives.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/gdi_objects.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Undoes Lines: a final CR LF adds no empty entry, so back() is the last written line. Text after
// the last break is kept as a line of its own.
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < s.size()) {
    const size_t end = s.find("\r\n", at);
    if (end == std::string::npos) {
      out.push_back(s.substr(at));
      break;
    }
    out.push_back(s.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

struct RunResult {
  // -1 when the command could not be started, otherwise what pclose returns, which is 0 for a
  // normal exit with code 0.
  int status = -1;
  std::string output;
};

RunResult RunCommand(const std::string& command) {
  RunResult r;
  // Error output is dropped so that output holds stdout alone, and stdin is empty so that gs can't
  // sit waiting at a prompt.
  FILE* p = popen((command + " 2>/dev/null </dev/null").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  r.status = pclose(p);
  return r;
}

// A binary PPM as ghostscript writes it.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Rows run from the top down, so y = 0 is the page's upper edge, while in PostScript it is the
  // lower. Nothing checks the range: x and y must lie within the picture.
  ColorRef At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
};

// Yields an empty Image when the file is missing or its header isn't that of a P6 picture with
// samples up to 255; the width of 0 then fails the caller's check.
Image ReadPpm(const std::string& path) {
  Image img;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  // Header fields are parted by white space, and a field that begins with # starts a comment
  // reaching to the line's end. At the end of the file the field comes back empty, which atoi
  // turns into 0.
  auto field = [&]() {
    std::string f;
    while (in >> f && f[0] == '#') std::getline(in, f);
    return f;
  };
  magic = field();
  img.width = std::atoi(field().c_str());
  img.height = std::atoi(field().c_str());
  maxval = std::atoi(field().c_str());
  if (maxval != 255) return {};
  // One white space byte separates the header from the pixels; left unread, it would shift all the
  // samples by one.
  in.get();
  if (magic != "P6" || img.width <= 0 || img.height <= 0) return {};
  img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
  in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  return img;
}

// EPSCrop makes the page as large as the bounding box; at 72 dots an inch one pixel is one point,
// so a 450 x 300 box renders as 450 x 300 pixels.
const std::string kGs = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop ";

class EpsExportTest : public ExportFixture {
 protected:
  void SetUp() override {
    testhooks::SetScreenMetrics(1920, 1080, 508, 286, 96, 96);
    Open(601, 401, true);
    win->NoAskOverwrite = 1;
  }
  void TearDown() override {
    ExportFixture::TearDown();
    testhooks::SetScreenMetrics(0, 0, 0, 0, 0, 0);
  }
  void Resize(int w, int h) {
    testhooks::SetClientSize(win.get(), w, h);
    win->UpdateView();
  }
  // The export command with the file dialog answered by name and the
  // prompts by answers (frame count, then parameter).
  void Export(const std::string& name, std::vector<std::string> answers = {"1"}) {
    ChooseFile(name);
    for (const std::string& a : answers)
      testhooks::AnswerDialog("ONEINPUT", [a](testhooks::DialogDriver& d) {
        d.Type(211, a);
        d.Click(1);
      });
    win->NoAskOverwrite = 1;
    testhooks::SendCommand(win.get(), 85);
    testhooks::ProcessMessages();
  }
  // One frame holding the test scene and extra.
  std::string ExportScene(const std::string& name, std::function<void(ExportTestWin&)> extra) {
    // extra is drawn with the scene and taken out again after the export, so it can't leak into
    // the next one. It may be null, which leaves the scene alone.
    win->ExtraScene = std::move(extra);
    Export(name);
    win->ExtraScene = nullptr;
    return File(name);
  }
  // What the calls write inside an EPS frame whose page is set up for the
  // window's area; scale, when given, replaces the page's.
  std::string Piece(const std::function<void()>& draw, LdVec2 scale = {0, 0}) {
    win->EpsFrameCount = 1;
    win->EpsPageSetup();
    win->EpsScale = scale.x > 0 ? scale
                                : LdVec2{std::ceil(win->EpsPageSize.x) * 0.5L / win->HalfExtents.x,
                                         std::ceil(win->EpsPageSize.y) * 0.5L / win->HalfExtents.y};
    const std::string path = dir + "/piece.eps";
    EXPECT_TRUE(win->OpenExportFile(path.c_str()));
    win->EpsMode = 1;
    draw();
    win->EpsMode = 0;
    EXPECT_TRUE(win->CommitExportFile());
    return File("piece.eps");
  }
  std::string File(const std::string& name) { return ReadWholeFile(dir + "/" + name); }
  // gs renders the file: exit 0 and nothing on stdout.
  void ExpectGsRenders(const std::string& name) {
    // gs reports PostScript errors on stdout, and a stray == would print there too, so the empty
    // output matters as much as the status; -q keeps the banner out.
    const RunResult r = RunCommand(kGs + "-sDEVICE=png16m -sOutputFile='" + dir + "/out.png' '" + dir + "/" + name + "'");
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.output, "") << name;
  }
  Image Render(const std::string& name) {
    const std::string out = dir + "/out.ppm";
    const RunResult r = RunCommand(kGs + "-sDEVICE=ppmraw -sOutputFile='" + out + "' '" + dir + "/" + name + "'");
    EXPECT_EQ(r.status, 0);
    return ReadPpm(out);
  }
  std::string TextOf(const std::string& name) {
    return RunCommand(kGs + "-sDEVICE=txtwrite -sOutputFile=- '" + dir + "/" + name + "'").output;
  }

};

const std::string kSuccess = "sucesso: salvo em arquivo EPS";
const std::string kCannotSave = "Kurvata: não é possível salvar arquivo";

TEST_F(EpsExportTest, ThePageIsTheDrawingAreaInPointsAndTheViewSpansIt) {
  struct Case {
    int w, h;
    std::string box;
    long double sx;
  };
  for (const Case& c : {Case{601, 401, "%%BoundingBox: 0 0 450 300", 45},
                        Case{500, 400, "%%BoundingBox: 0 0 375 300", 37.5L}}) {
    Resize(c.w, c.h);
    Export("page.eps");
    const std::vector<std::string> lines = SplitLines(File("page.eps"));
    ASSERT_GE(lines.size(), 9u) << c.w;
    EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(lines[1], c.box);
    EXPECT_EQ(lines[2], "%%Creator: (Dravik)");
    EXPECT_EQ(lines[3], "%%Title: (t.kv2)");
    EXPECT_EQ(lines[4].rfind("%%CreationDate:(", 0), 0u);
    EXPECT_EQ(lines[4].back(), ')');
    EXPECT_EQ(lines[5], "%%Pages: 1");
    EXPECT_EQ(lines[6], "%%Page: 1 1");
    EXPECT_EQ(lines[7], "0.32 setlinewidth");
    EXPECT_EQ(lines.back(), "%%EOF");
    EXPECT_EQ(File("page.eps").substr(File("page.eps").size() - 7), "%%EOF\r\n");
    EXPECT_EQ(win->EpsScale.x, c.sx);
    EXPECT_EQ(win->EpsScale.y, 150 / win->HalfExtents.y);
    ExpectGsRenders("page.eps");
  }
  EXPECT_EQ(boxes, std::vector<std::string>(2, kSuccess));
  // The view's corners are the page's.
  Resize(601, 401);
  const std::string corners = Piece([&] {
    win->EpsLineWorld({win->ViewBox.xmin, win->ViewBox.ymin}, {win->ViewBox.xmax, win->ViewBox.ymax}, {0, 1, 0});
  });
  EXPECT_NE(corners.find("0.000 0.000 moveto\r\n450.000 300.000 lineto"), std::string::npos) << corners;
}

TEST_F(EpsExportTest, DashLinesFollowTheScreenResolution) {
  struct Case {
    int dpi;
    std::vector<std::string> dashes;
  };
  // Dashes follow the pixel size: 20 pixels are 20 x 0.75 = 15 points at 96 dpi and 20 x 0.6 = 12
  // at 120. The last two patterns are the same at both.
  for (const Case& c : {Case{96, {"[] 0 setdash", "[3 3] 0 setdash", "[15 5] 0 setdash", "[2 4 6 4] 0 setdash",
                                  "[2 2 6 2 2 2] 0 setdash"}},
                        Case{120, {"[] 0 setdash", "[2 2] 0 setdash", "[12 4] 0 setdash", "[2 4 6 4] 0 setdash",
                                   "[2 2 6 2 2 2] 0 setdash"}}}) {
    testhooks::SetScreenMetrics(1920, 1080, 406, 229, c.dpi, c.dpi);
    win->EpsPageSetup();
    for (int s = 0; s < 5; ++s) EXPECT_EQ(win->EpsDashPatterns[s], c.dashes[s]) << c.dpi << " " << s;
    EXPECT_EQ(win->EpsPointsPerPixel, 72.0L / c.dpi);
  }
}

TEST_F(EpsExportTest, SequencesNameTheirFramesAndCentreTheView) {
  // The second answer goes to the prompt that follows for more than one frame. Twelve frames take
  // two digits, 00 to 11, and the unnumbered name isn't written.
  Export("grafico.eps", {"12", "a"});
  for (int i = 0; i < 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "grafico%02d.eps", i);
    const std::string text = File(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_NE(text.find("%%BoundingBox: 0 0 450 300"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(dir + "/grafico.eps"));
  ExpectGsRenders("grafico05.eps");
  // The view centre is the page's centre in every frame, wherever the view is.
  win->SetViewBox(3, -2, 4, 2, true);
  // Sets up by hand what a frame of a sequence uses. FrameScale fits this view's half width to the
  // frame's, and EpsScale turns half a frame into half a page, 225 by 150 points, so the view
  // centre must land there although the view lies at (3, -2).
  win->EpsFrameCount = 4;
  win->EpsMode = 1;
  win->FrameScale = win->FrameHalfSize.x / win->HalfExtents.x;
  win->EpsScale = {225 / win->FrameHalfSize.x, 150 / win->FrameHalfSize.y};
  const LdVec2 c = EpsPoint(*win, win->FramePoint(win->ViewCentre));
  EXPECT_NEAR(static_cast<double>(c.x), 225, 1e-9);
  EXPECT_NEAR(static_cast<double>(c.y), 150, 1e-9);
  win->EpsMode = 0;
}

TEST_F(EpsExportTest, FileNamesFramesAndFailures) {
  // The extension is the file's own, in any case.
  Export("grafico.EPS");
  EXPECT_TRUE(fs::exists(dir + "/grafico.eps"));
  // No frames offered: no count asked.
  win->FramesAllowed = 0;
  testhooks::ClearDialogAnswers();
  Export("single.eps", {});
  EXPECT_TRUE(fs::exists(dir + "/single.eps"));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  // Another extension ends the export without a word.
  boxes.clear();
  Export("x.txt", {});
  EXPECT_FALSE(fs::exists(dir + "/x.txt"));
  EXPECT_TRUE(boxes.empty());
  // A cancelled file dialog: nothing asked, written or said.
  testhooks::SetFileDialogHook([](std::string&) { return false; });
  testhooks::SendCommand(win.get(), 85);
  testhooks::ProcessMessages();
  // The proposed name is still that of the last export that wrote a file, so x.txt left it alone.
  EXPECT_EQ(testhooks::LastFileDialog().initialName, "single.eps");
  EXPECT_EQ(testhooks::LastFileDialog().filter, "Arquivos EPS (*.EPS)|*.eps");
  EXPECT_TRUE(boxes.empty());
  // A full disk: error 12 and the old file kept.
  std::ofstream(dir + "/full.eps") << "o desenho anterior";
  {
    // The limit holds within the braces alone: it stops the export after 200 bytes, less than the
    // file needs, and is lifted before the old file is read back.
    FileSizeLimit limit(200);
    Export("full.eps", {});
  }
  EXPECT_EQ(boxes, std::vector<std::string>{kCannotSave});
  EXPECT_EQ(File("full.eps"), "o desenho anterior");
}

TEST_F(EpsExportTest, AnAreaOnePixelWideWritesNumbersOnly) {
  // One pixel of width makes (1 - 1) x 0.75 = 0 points, so a division by the width could give nan
  // or inf, which PostScript can't read as numbers.
  Resize(1, 200);
  win->PrintLayout.PrintFrame = 1;
  const std::string text = ExportScene("thin.eps", [](ExportTestWin& w) {
    TClientDC dc(w);
    w.DrawGridAndAxes(dc);
  });
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_EQ(text.find("inf"), std::string::npos);
  // A page of no width is no picture to crop to; on a whole page it runs.
  const RunResult r = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + dir + "/thin.eps'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
}

TEST_F(EpsExportTest, TheFrameShowsWholeInsideThePageAndTheSceneInside) {
  // Frame on: the frame's black in every outermost row and column.
  win->PrintLayout.PrintFrame = 1;
  ExportScene("framed.eps", nullptr);
  ExpectGsRenders("framed.eps");
  Image img = Render("framed.eps");
  ASSERT_EQ(img.width, 450);
  ASSERT_EQ(img.height, 300);
  // One pixel is one point here, so these are the outermost rows; the samples keep away from the
  // corners, where one side of the frame could stand in for another.
  for (int x : {10, 225, 440}) {
    EXPECT_EQ(img.At(x, 0), RGB(0, 0, 0)) << x;
    EXPECT_EQ(img.At(x, img.height - 1), RGB(0, 0, 0)) << x;
  }
  for (int y : {10, 150, 290}) {
    EXPECT_EQ(img.At(0, y), RGB(0, 0, 0)) << y;
    EXPECT_EQ(img.At(img.width - 1, y), RGB(0, 0, 0)) << y;
  }
  // Frame off: a line's colour at its midpoint, the background at a corner.
  win->PrintLayout.PrintFrame = 0;
  ExportScene("plain.eps", [](ExportTestWin& w) { w.EpsLineWorld({-4, 2}, {4, 2}, {5, 3, 0}); });
  img = Render("plain.eps");
  ASSERT_EQ(img.width, 450);
  // The scale is 45 points a unit, so y = 2 is 150 - 2 x 45 = 60 from the top, and x = 225 is the
  // middle of the line.
  EXPECT_EQ(img.At(225, 60), win->PaletteColor(5));  // y = 2 is 60 points below the top
  EXPECT_EQ(img.At(0, 0), win->BackgroundColor());
  EXPECT_EQ(img.At(449, 299), win->BackgroundColor());
}

TEST_F(EpsExportTest, PiecesWriteTheirExactLines) {
  win->SetViewBox(0, 0, 5, 5, true);
  // With the view from -5 to 5 and 30 points a unit, a coordinate p lands at (p + 5) x 30: 0
  // becomes 150 and 1 becomes 180 in the lines below.
  const LdVec2 scale{30, 30};
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::string lines;
  };
  const ColorRef black = RGB(0, 0, 0);
  const LdVec2 two[2] = {{0, 0}, {1, 1}};
  const LdVec2 tri[3] = {{0, 0}, {1, 0}, {0, 1}};
  const std::string comment = "% begin circle fill\r\n";
  // What the expected lines fix: the polyline's n counts segments, so n = 1 uses two points; -1 in
  // place of a width or colour leaves out that stroke or fill; a width of 3 is 3 x 0.32 = 0.96; a
  // radius of 0.1 is 3 points, so the straight sides stop at 177 and 153. The polygon repeats its
  // first point to close, and fills between gsave and grestore so that the path is still there for
  // an outline.
  const Case cases[] = {
      {"line", [&] { EpsLine(*win, {0, 0}, {1, 1}, {black, 1, 0}); },
       Lines({"0.000 0.000 0.000 setrgbcolor", "0.32 setlinewidth", "[] 0 setdash", "newpath",
              "150.000 150.000 moveto", "180.000 180.000 lineto", "stroke"})},
      {"null pen", [&] { win->EpsLineWorld({0, 0}, {1, 1}, {0, 1, -1}); }, ""},
      {"non-finite end", [&] { EpsLine(*win, {0, 0}, {NAN, 1}, {black, 1, 0}); }, ""},
      {"polyline n 0", [&] { win->EpsStrokePolyline(two, 0, black, 1); }, ""},
      {"polyline n 1", [&] { win->EpsStrokePolyline(two, 1, black, 3); },
       Lines({"newpath", "150.000 150.000 moveto", "180.000 180.000 lineto", "0.000 0.000 0.000 setrgbcolor",
              "0.96 setlinewidth", "[] 0 setdash", "stroke"})},
      {"polygon width -1", [&] { win->EpsPolygon(tri, 3, false, RGB(255, 128, 0), -1, black, 0); },
       Lines({"newpath", "150.000 150.000 moveto", "180.000 150.000 lineto", "150.000 180.000 lineto",
              "150.000 150.000 lineto", "gsave", "1.000 0.502 0.000 setrgbcolor", "fill", "grestore"})},
      {"circle outline only", [&] { win->EpsCircle({0, 0}, 1, 1, -1, 0, 0); },
       Lines({"newpath", "150.000 150.000 30.000 0 360 arc", "0.32 setlinewidth", "[] 0 setdash",
              "0.000 0.000 0.000 setrgbcolor", "stroke"})},
      {"circle fill only", [&] { win->EpsCircle({0, 0}, 1, 1, 0, -1, 0); },
       comment + Lines({"newpath", "150.000 150.000 30.000 0 360 arc", "0.000 0.000 0.000 setrgbcolor", "fill"})},
      {"circle neither", [&] { win->EpsCircle({0, 0}, 1, 1, -1, -1, 0); }, ""},
      {"square corners",
       [&] { EpsRoundRect(*win, {0, 1}, {1, 0}, false, black, 1, black, 0, 0); },
       Lines({"newpath", "180.000 180.000 moveto", "150.000 180.000 lineto", "150.000 150.000 lineto",
              "180.000 150.000 lineto", "180.000 180.000 lineto", "gsave", "0.000 0.000 0.000 setrgbcolor", "fill",
              "grestore", "[] 0 setdash", "0.000 0.000 0.000 setrgbcolor", "0.32 setlinewidth", "stroke"})},
      {"round corners",
       [&] { EpsRoundRect(*win, {0, 1}, {1, 0}, false, black, -1, black, 0.1L, -1); },
       Lines({"newpath", "180.000 177.000 moveto", "177.000 177.000 3.000 0 90 arc", "153.000 180.000 lineto",
              "153.000 177.000 3.000 90 180 arc", "150.000 153.000 lineto", "153.000 153.000 3.000 180 270 arc",
              "177.000 150.000 lineto", "177.000 153.000 3.000 270 360 arc", "180.000 177.000 lineto", "gsave",
              "grestore"})},
      {"comment", [&] { win->ExportComment("eixo x"); }, Lines({"% eixo x"})},
  };
  for (const Case& c : cases) EXPECT_EQ(Piece(c.draw, scale), c.lines) << c.what;
  // Comments belong to EPS and PicTeX alone.
  win->SvgMode = 1;
  const std::string path = dir + "/svg.txt";
  ASSERT_TRUE(win->OpenExportFile(path.c_str()));
  win->ExportComment("eixo x");
  ASSERT_TRUE(win->CommitExportFile());
  win->SvgMode = 0;
  EXPECT_EQ(File("svg.txt"), "");
}

TEST_F(EpsExportTest, APointThatIsNoNumberEndsTheRunAndTheNextMoves) {
  win->SetViewBox(0, 0, 5, 5, true);
  const LdVec2 pts[5] = {{0, 0}, {1, 0}, {NAN, 0}, {1, 1}, {0, 1}};
  // Five points make n = 4 segments. The bad one ends the run at (180, 150); the next valid point,
  // (1, 1), is reached by a moveto to (180, 180), so no line bridges the gap, and both runs share
  // one path and one stroke.
  EXPECT_EQ(Piece([&] { win->EpsStrokePolyline(pts, 4, 0, 1); }, {30, 30}),
            Lines({"newpath", "150.000 150.000 moveto", "180.000 150.000 lineto", "180.000 180.000 moveto",
                   "150.000 180.000 lineto", "0.000 0.000 0.000 setrgbcolor", "0.32 setlinewidth", "[] 0 setdash",
                   "stroke"}));
}

TEST_F(EpsExportTest, TextsAreEscapedTurnedAndReadBack) {
  // Escapement 450: turned before the show and back after; 0: no turn.
  for (int e : {450, 0}) {
    const std::string t = Piece([&] {
      TClientDC dc(*win);
      EpsWriteText(*win, dc, 100, 100, "a(b)\\c", 0, "Times New Roman", 12, 1, -1, true, e, nullptr);
    });
    EXPECT_NE(t.find("/Times-Italic findfont\r\n12 scalefont setfont\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("(a\\(b\\)\\\\c) show\r\n"), std::string::npos) << t;
    // Escapement counts tenths of a degree: 450 / 10 = 45. Without the turn back, the rotated axes
    // would carry over to what is drawn next.
    EXPECT_EQ(t.find("45 rotate\r\n") != std::string::npos, e != 0) << t;
    EXPECT_EQ(t.find("-45 rotate\r\n") != std::string::npos, e != 0) << t;
  }
  win->FontTable.Sizes[1] = 14;
  SetLogFontFace(&win->FontTable.Fonts[1], "Times New Roman");
  ExportScene("texts.eps", [](ExportTestWin& w) {
    TClientDC dc(w);
    w.DrawLabelText(dc, 40, 40, "função", 0, 1, 1, -1, nullptr, false);
    w.DrawLabelText(dc, 40, 120, "a(b)\\c", 0, 1, 1, -1, nullptr, false);
    // In Symbol the letter p is a pi, and the en dash must come out as a minus; a character the
    // encoding lacks would read back as ?, which the last check looks for.
    EpsWriteText(w, dc, 40, 200, "p/2", 0, "Symbol", 14, 1, -1, false, 0, nullptr);
    EpsWriteText(w, dc, 40, 280, "\u20131", 0, "Symbol", 14, 1, -1, false, 0, nullptr);
  });
  ExpectGsRenders("texts.eps");
  const std::string read = TextOf("texts.eps");
  for (const char* want : {"função", "a(b)\\c", "π/2", "−1"}) EXPECT_NE(read.find(want), std::string::npos) << want << "\n" << read;
  EXPECT_EQ(read.find("?1"), std::string::npos) << read;
}

// Faces go to the standard fonts by family and style, which every
// PostScript interpreter has.
TEST(EpsFontNames, TheStandardFontOfTheFamilyAndStyle) {
  struct Case {
    const char* face;
    bool bold, italic;
    const char* name;
  };
  // Serif, sans serif and fixed-width faces go to Times, Helvetica and Courier, each in four
  // styles; an empty face falls to Helvetica.
  const Case cases[] = {
      {"Times", false, false, "Times-Roman"},           {"Times New Roman", true, false, "Times-Bold"},
      {"Georgia", false, true, "Times-Italic"},         {"DejaVu Serif", true, true, "Times-BoldItalic"},
      {"Arial", false, false, "Helvetica"},             {"MS Sans Serif", true, false, "Helvetica-Bold"},
      {"DejaVu Sans", false, true, "Helvetica-Oblique"}, {"", true, true, "Helvetica-BoldOblique"},
      {"Courier New", false, false, "Courier"},         {"DejaVu Sans Mono", true, false, "Courier-Bold"},
      {"Consolas", false, true, "Courier-Oblique"},     {"Lucida Console", true, true, "Courier-BoldOblique"},
      {"Symbol", false, false, "Symbol"},
  };
  for (const Case& c : cases) EXPECT_EQ(EpsFontName(c.face, c.bold, c.italic), c.name) << c.face;
}

// These names hold PostScript syntax: written raw, the last face would end its line and print a
// word on stdout, which ExpectGsRenders would notice. An unknown face becomes Helvetica, so its
// own name isn't needed in the file.
TEST_F(EpsExportTest, HostileFacesAndDocumentNamesStayInsideTheirTexts) {
  EXPECT_EQ(EpsFontName("Evil%"), "Helvetica");
  int n = 0;
  for (const char* face : {"Evil%", "A)B", "X{", "Y\r\n(injected) =="}) {
    SetLogFontFace(&win->FontTable.Fonts[1], face);
    const std::string name = "face" + std::to_string(n++) + ".eps";
    ExportScene(name, [](ExportTestWin& w) {
      TClientDC dc(w);
      w.DrawLabelText(dc, 40, 40, "x", 0, 1, 1, -1, nullptr, false);
    });
    ExpectGsRenders(name);
  }
  // A document name with parentheses and a line break.
  win->InitFileData("KV2", "a(b)\nc).kv2");
  Export("named.eps");
  const std::vector<std::string> lines = SplitLines(File("named.eps"));
  ASSERT_GE(lines.size(), 8u);
  // The line break is dropped and the brackets are escaped. A break let through would split the
  // title and push the Pages line down from index 5.
  EXPECT_EQ(lines[3], "%%Title: (a\\(b\\)c\\).kv2)");
  EXPECT_EQ(lines[5], "%%Pages: 1");
  ExpectGsRenders("named.eps");
}

TEST_F(EpsExportTest, MarkersHaveTheirScreenSize) {
  win->SetViewBox(0, 0, 5, 5, true);
  // Shape 0 of half-size 3 at 30 points per unit and 0.02 units per pixel:
  // a square of 3.600 points.
  win->UnitsPerPixel = {0.02L, 0.02L};
  // Half-size 3 pixels x 0.02 units x 30 points = 1.8, so the corners lie at 150 + 1.8 and 150 -
  // 1.8.
  const std::string square = Piece([&] { win->EpsMarker({0, 0}, 0, 3, RGB(255, 0, 0)); }, {30, 30});
  EXPECT_NE(square.find("151.800 151.800 moveto\r\n148.200 151.800 lineto\r\n148.200 148.200 lineto\r\n"),
            std::string::npos)
      << square;
  EXPECT_NE(square.find("fill"), std::string::npos);
  const std::string open = Piece([&] { win->EpsMarker({0, 0}, 7, 3, 0); }, {30, 30});
  const std::vector<std::string> lines = SplitLines(open);
  // Shape 7 is an outline without fill: a moveto, four linetos for the sides, and a pen of width
  // 2, 2 x 0.32 = 0.64.
  ASSERT_EQ(lines.size(), 10u) << open;
  EXPECT_EQ(lines[0], "newpath");
  EXPECT_NE(lines[1].find(" moveto"), std::string::npos);
  for (int i = 2; i <= 5; ++i) EXPECT_NE(lines[i].find(" lineto"), std::string::npos) << i;
  EXPECT_EQ(lines[7], "0.64 setlinewidth");
  EXPECT_EQ(lines[9], "stroke");
  for (int shape : {14, -1}) EXPECT_EQ(Piece([&] { win->EpsMarker({0, 0}, shape, 3, 0); }), "") << shape;
  Resize(601, 401);
  win->SetViewBox(0, 0, 5, 5, true);
  const std::string cross = Piece([&] { win->EpsMarker({1, 1}, 13, 3, 0); });
  EXPECT_NE(cross.find("0.000 moveto"), std::string::npos) << cross;
  EXPECT_NE(cross.find("300.000 lineto"), std::string::npos) << cross;
  EXPECT_NE(cross.find("\r\n0.000 "), std::string::npos) << cross;
  EXPECT_NE(cross.find("\r\n450.000 "), std::string::npos) << cross;
  // Every shape and piece reads back in a whole file.
  ExportScene("markers.eps", [](ExportTestWin& w) {
    for (int shape = 0; shape <= 13; ++shape) w.EpsMarker({-4.0L + shape * 0.6L, 0}, shape, 4, RGB(0, 128, 0));
    w.EpsCircle({2, 2}, 1, 1, 3, 0, 1);
    w.EpsRectPixels(20, 20, 60, 40, false, RGB(0, 0, 255), 1, 0, 8, 1);
    EpsArc(w, {0, 0}, {1, 0}, 1.5L, {0, 1, 2});
    DotFillTriangle(w, {0, 0}, {1, 0}, {0, 1}, 0);
    const LdVec2 pts[4] = {{-3, -3}, {-2, -1}, {-1, -3}, {0, -2}};
    const uint8_t flags[4] = {1, 1, 1, 1};
    w.EpsVisibleSegments(pts, flags, 3, {0, 1, 3}, 0);
  });
  ExpectGsRenders("markers.eps");
}

TEST_F(EpsExportTest, DotsStayInsideTheirCircleInEveryFrame) {
  win->EpsFrameCount = 3;
  win->EpsMode = 1;
  for (long double scale : {1.0L, 0.5L, 2.0L}) {
    win->FrameScale = scale;
    win->EpsScale = {45, 45};
    const std::string name = "dots" + std::to_string(static_cast<int>(scale * 2)) + ".eps";
    const std::string path = dir + "/" + name;
    ASSERT_TRUE(win->OpenExportFile(path.c_str()));
    const LdVec2 c{1, 1};
    const long double r = 10 * win->UnitsPerPixel.x;
    win->EpsFillCircle(c, r, 0, 1);
    ASSERT_TRUE(win->CommitExportFile());
    const LdVec2 pc = EpsPoint(*win, win->FramePoint(c));
    // The radius in points: r less 0.4 of a pixel, in world units, times the page scale and the
    // frame scale. Dot centres have to stay inside it, with 0.001 of slack for the rounded
    // decimals in the file.
    const long double limit = (r - 0.4L * win->UnitsPerPixel.x) * win->EpsScale.x * scale;
    std::istringstream in(File(name));
    std::string line;
    int dots = 0;
    while (std::getline(in, line)) {
      double x, y, rad;
      // Each dot is a full circle written as "x y radius 0 360 arc"; its centre is measured from
      // the big circle's centre in page points.
      if (line.find(" 0 360 arc") != std::string::npos && std::sscanf(line.c_str(), "%lf %lf %lf", &x, &y, &rad) == 3) {
        ++dots;
        EXPECT_LT(std::hypot(x - static_cast<double>(pc.x), y - static_cast<double>(pc.y)),
                  static_cast<double>(limit) + 1e-3)
            << scale;
      }
    }
    // A fill that wrote no dots would pass the loop above, so a minimum is asked for.
    EXPECT_GT(dots, 8) << scale;
  }
  win->EpsMode = 0;
}

}  // namespace

namespace {

TEST_F(EpsExportTest, GridAxesAndTickNumbersReadBack) {
  win->MinusReplace = 1;
  win->PrintLayout.PrintFrame = 1;
  win->AxesShown = 1;
  win->ArrowsShown = 1;
  win->AxisNamesShown = 1;
  win->OriginLabelShown = 1;
  win->NumberOptions = 3;
  win->GridFlags |= GridRect;
  ExportScene("axes.eps", [](ExportTestWin& w) {
    TClientDC dc(w);
    w.DrawGridAndAxes(dc);
    w.DrawTickLabels(dc);
    w.DrawAxisNames(dc);
  });
  ExpectGsRenders("axes.eps");
  const std::string read = TextOf("axes.eps");
  // The tick number has to come back with a true minus sign; a ? anywhere would mark a character
  // that the font's encoding couldn't hold.
  EXPECT_NE(read.find("−1"), std::string::npos) << read;
  EXPECT_EQ(read.find("?"), std::string::npos) << read;
}

}  // namespace
