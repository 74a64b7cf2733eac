// The SVG pictures: what the export writes, byte for byte where its form
// is fixed, and what XML readers and a renderer make of it.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graph/svg_writer.h"
#include "graph/tests/export_test_window.h"
#include "graph/writer_primitives.h"
#include "platform/bmp_file.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/input_test_hooks.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"

namespace {

// Exports pictures from a test window and checks the files as text, as XML and as rendered pixels.
// Export goes through the dialogs: it prepares the file choice and the answers, then sends command
// 87, and the tests read the messages from boxes. Capture goes round the dialogs and writes a
// header, whatever a callback draws and a trailer, returning the part between. Readers and
// renderer are the command line tools xmllint, rsvg-convert and convert, run in the test folder
// where the pictures are written.
constexpr const char* kSvgDtd = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd";

// What to enter in the options dialog. An empty string leaves its field as the dialog shows it, so
// {"", "", true, "2", "A"} changes only the frame settings: two frames that vary A.
struct Options {
  std::string width, height;
  bool frames = false;
  std::string count, parameter;
};

// Adds the dialog handling and the readers to the export fixture. The members visible and refused
// are filled while a dialog is being answered, so they describe the latest export.
class SvgExportTest : public ExportFixture {
 protected:
  // Capture's header, the expected header text and the pixel loops all repeat this size, so it
  // cannot be changed here alone.
  void SetUp() override { Open(400, 300); }
  // The options dialog filled in and confirmed; a refused OK is followed
  // by cancel.
  void Fill(const Options& o) {
    // The answer is only registered here and runs when the dialog opens, so it holds its own copy
    // of the options.
    testhooks::AnswerDialog("SVG", [this, o](testhooks::DialogDriver& d) {
      // Read before the first click, so that visible records the dialog as it opens; clicking 271
      // may change which fields are shown.
      for (int id : {211, 212, 213, 214, 231, 232, 234, 271}) visible[id] = d.IsVisible(id);
      if (!o.width.empty()) d.Type(211, o.width);
      if (!o.height.empty()) d.Type(212, o.height);
      // Fields 213 and 214 are hidden until the frames box is ticked, so this click comes before
      // they are typed into.
      if (o.frames) d.Click(271);
      if (!o.count.empty()) d.Type(213, o.count);
      if (!o.parameter.empty()) d.Type(214, o.parameter);
      d.Click(1);
      // A dialog that is still open after button 1 has refused the input. Without the cancel, the
      // command that opened it could not finish.
      refused = d.IsOpen();
      if (refused) d.Click(2);
    });
  }
  // The file choice and the dialog answers must be in place before the command is sent. Clearing
  // boxes just before it leaves only the messages of this export for the test to compare.
  void Export(const std::string& name, const Options& o = {}) {
    ChooseFile(name);
    Fill(o);
    boxes.clear();
    testhooks::SendCommand(win.get(), 87);
  }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  std::string Log() { return ReadWholeFile(dir + "/run.log"); }
  // Well-formed, valid against the SVG 1.1 DTD (without xmlns:ev, which
  // the DTD does not declare) and rendered.
  void ExpectReadersAccept(const std::string& name) {
    // The copy without xmlns:ev serves the DTD check alone; the file as exported is parsed and
    // rendered. The rendering leaves name.png behind, which Rendered needs, so this function has
    // to run first.
    SCOPED_TRACE(name);
    EXPECT_EQ(Run("xmllint --noout --nonet '" + name + "'"), 0) << Log();
    std::string text = ReadWholeFile(dir + "/" + name);
    const std::string ev = "xmlns:ev=\"http://www.w3.org/2001/xml-events\"";
    const size_t at = text.find(ev);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, ev.size());
    // The temporary stream closes at the end of this statement, so the copy is complete on disk
    // before xmllint opens it.
    std::ofstream(dir + "/valid_" + name, std::ios::binary) << text;
    EXPECT_EQ(Run("xmllint --noout --nonet --dtdvalid " + std::string(kSvgDtd) + " 'valid_" + name + "'"), 0)
        << Log();
    EXPECT_EQ(Run("rsvg-convert -o '" + name + ".png' '" + name + "'"), 0) << Log();
  }
  // The PNG the renderer made of name, as a bitmap.
  TBitmap Rendered(const std::string& name) {
    // If the conversion fails, the bitmap comes back as it was constructed, and the size checks in
    // the calling test are what report it.
    TBitmap b;
    if (Run("convert '" + name + ".png' -alpha off BMP3:'" + name + ".bmp'") != 0) return b;
    ReadBmpFile((dir + "/" + name + ".bmp").c_str(), &b);
    return b;
  }
  // A document of the window's size holding what draw writes; the body
  // alone is returned.
  std::string Capture(const std::string& name, const std::function<void()>& draw) {
    // Header and trailer are put into the window's buffers first, because they are both written to
    // the file and measured at the end to cut them off again. The file is read only after
    // CommitExportFile.
    const std::string path = dir + "/" + name;
    win->WriteSvgHeader(400, 300);
    std::strcpy(win->SvgTrailer, "</svg>\r\n");
    EXPECT_TRUE(win->OpenExportFile(path.c_str()));
    win->ExportWrite(win->SvgHeader);
    // SvgMode is on only while draw runs; header and trailer are written directly and do not
    // depend on it.
    win->SvgMode = 1;
    draw();
    win->SvgMode = 0;
    win->ExportWrite(win->SvgTrailer);
    EXPECT_TRUE(win->CommitExportFile());
    const std::string text = ReadWholeFile(path);
    const size_t from = std::strlen(win->SvgHeader);
    // Skips the header and drops the trailer, which is 8 characters long with its line end.
    return text.substr(from, text.size() - from - std::strlen(win->SvgTrailer));
  }
  std::string Hex(ColorRef c) {
    // Room for "#rrggbb" and the terminator.
    char t[8];
    ColorToHex(c, t, sizeof t);
    return t;
  }

  std::map<int, bool> visible;
  bool refused = false;
};

TEST_F(SvgExportTest, TheHeaderHasTheClientSizeAndTheTrailerClosesIt) {
  Export("pic.svg");
  ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo SVG"});
  const std::string text = ReadWholeFile(dir + "/pic.svg");
  const std::string header =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
      "<svg version=\"1.1\"\r\n"
      "baseProfile=\"full\"\r\n"
      "width=\"400\" height=\"300\"\r\n"
      "viewBox=\"0 0 400 300\" preserveAspectRatio=\"xMidYMid meet\"\r\n"
      "xmlns=\"http://www.w3.org/2000/svg\"\r\n"
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
      "xmlns:ev=\"http://www.w3.org/2001/xml-events\">\r\n"
      "<title>Dravik</title>\r\n";
  EXPECT_EQ(text.substr(0, header.size()), header);
  // The last 8 characters are the 6 of the closing tag plus CR and LF.
  EXPECT_EQ(text.substr(text.size() - 8), "</svg>\r\n");
  ExpectReadersAccept("pic.svg");
}

TEST_F(SvgExportTest, TheRenderedPictureShowsBackgroundSceneAndFrame) {
  // Both passes use the same window, so every setting that differs is set anew from framed in each
  // pass.
  for (const bool framed : {false, true}) {
    SCOPED_TRACE(framed);
    // Unframed with grid, rays, axes and numbers; framed without them,
    // whose lines would cross the frame.
    win->AxesShown = win->ArrowsShown = win->TicksShown = !framed;
    win->XLabelsWithTicks = win->YLabelsWithTicks = 1;
    win->GridFlags = framed ? 0 : GridQ1 | GridQ2 | GridQ3 | GridQ4 | GridRect | GridPolar | GridDotted;
    win->PrintLayout.PrintFrame = framed;
    const std::string name = framed ? "framed.svg" : "plain.svg";
    Export(name);
    ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo SVG"});
    ExpectReadersAccept(name);
    // Grid, rays and axes as lines, the tick numbers as texts.
    const std::string text = ReadWholeFile(dir + "/" + name);
    // Comparing with !framed checks both directions: lines and labels are present in the plain
    // picture and absent from the framed one.
    EXPECT_EQ(text.find("<line") != std::string::npos, !framed);
    EXPECT_EQ(text.find("> 1.0 </text>") != std::string::npos, !framed);
    const TBitmap png = Rendered(name);
    ASSERT_EQ(png.Width(), 400);
    ASSERT_EQ(png.Height(), 300);
    EXPECT_EQ(png.GetPixel(200, 150), ExportTestWin::SquareColour);
    // The corners show the background only without a frame, since the frame covers the outermost
    // pixels.
    if (!framed) {
      EXPECT_EQ(png.GetPixel(0, 0), win->BackgroundColor());
      EXPECT_EQ(png.GetPixel(399, 299), win->BackgroundColor());
      continue;
    }
    // Deviating pixels are counted rather than expected one by one, so a missing frame gives one
    // failure instead of 1400. The corners are visited twice, which does not matter for a count
    // that must be zero.
    int wrong = 0;
    for (int x = 0; x < 400; ++x) wrong += (png.GetPixel(x, 0) != 0) + (png.GetPixel(x, 299) != 0);
    for (int y = 0; y < 300; ++y) wrong += (png.GetPixel(0, y) != 0) + (png.GetPixel(399, y) != 0);
    EXPECT_EQ(wrong, 0);
    // The third column already shows the background, so the frame does not spread inwards.
    EXPECT_EQ(png.GetPixel(2, 150), win->BackgroundColor());
  }
}

TEST_F(SvgExportTest, PrimitivesWriteTheirElementsExactly) {
  // The red part of dark is 15 and must be written as 0f, with its leading zero.
  const ColorRef red = RGB(255, 0, 0), blue = RGB(0, 0, 255), dark = RGB(15, 0, 0);
  // A pen names its colour by palette index, so the expected text is taken from the window's
  // palette.
  const std::string pen5 = Hex(win->PaletteColor(5));
  struct Case {
    const char* what;
    std::function<void(ExportTestWin&)> draw;
    std::string expected;
  };
  // A pen is colour, width and style: style -1 draws nothing, and width 0 is written as 1px. A
  // negative outline width means its absolute value in the fill's colour, so -3 with a red fill
  // gives a red stroke of 3px. Marker 10 at (50, 40) with size 3 spans 47 to 53 and 37 to 43. A
  // rectangle of width -5 keeps its x and is written with width 5.
  const Case cases[] = {
      {"null pen", [](ExportTestWin& w) { w.SvgLine(1, 2, 3, 4, {5, 3, -1}); }, ""},
      {"width 0", [](ExportTestWin& w) { w.SvgLine(1, 2, 3, 4, {5, 0, 0}); },
       "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke=\"" + pen5 + "\" stroke-width=\"1px\" />\r\n"},
      {"dashed", [](ExportTestWin& w) { w.SvgLine(1, 2, 3, 4, {5, 2, 2}); },
       "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke=\"" + pen5 +
           "\" stroke-width=\"2px\" stroke-dasharray=\"20,8\" />\r\n"},
      {"polyline with commands",
       [&](ExportTestWin& w) {
         // The count passed is 3 although there are four points: it counts the steps after the
         // first point, while the command string has one letter for each point.
         const TPoint p[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
         w.SvgPolyline(p, 3, dark, 0, "MLML");
       },
       "<path d=\"M 1 2 L 3 4 M 5 6 L 7 8\" fill=\"none\" stroke=\"#0f0000\" stroke-width=\"0px\" />\r\n"},
      {"marker 10", [&](ExportTestWin& w) { w.SvgMarker(50, 40, 10, 3, red); },
       "<path d=\"M 47 37 L 53 43 M 53 37 L 47 43\" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"1px\" />\r\n"
       "<rect x=\"47\" y=\"37\" width=\"6\" height=\"6\" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"1px\" />\r\n"},
      {"negative rect width", [&](ExportTestWin& w) { w.SvgRect(10, 20, -5, 6, false, red, 0, blue, 0, 0, 0); },
       "<rect x=\"10\" y=\"20\" width=\"5\" height=\"6\" fill=\"#ff0000\" stroke=\"#0000ff\" stroke-width=\"0px\" />\r\n"},
      {"rect outlined by its fill", [&](ExportTestWin& w) { w.SvgRect(1, 2, 3, 4, false, red, -3, blue, 2, 2, 0); },
       "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#ff0000\" stroke=\"#ff0000\" stroke-width=\"3px\" "
       "rx=\"2\" ry=\"2\" />\r\n"},
      {"polygon width -1",
       [&](ExportTestWin& w) {
         const TPoint p[] = {{1, 2}, {3, 4}, {5, 0}};
         w.SvgPolygon(p, 3, false, red, -1, blue, 0);
       },
       "<polygon fill=\"#ff0000\" stroke=\"#ff0000\" stroke-width=\"1px\" points=\"1,2 3,4 5,0\" />\r\n"},
      {"unfilled polygon, negative width",
       [&](ExportTestWin& w) {
         // A negative width borrows the fill's colour, and without a fill nothing is left to draw.
         const TPoint p[] = {{1, 2}, {3, 4}, {5, 0}};
         w.SvgPolygon(p, 3, true, red, -1, blue, 0);
       },
       ""},
      {"circle without stroke or fill", [](ExportTestWin& w) { w.SvgCircle(5, 5, 3, {-1, 1, 0}, -1, 0); }, ""},
      {"marker shape 14", [&](ExportTestWin& w) { w.SvgMarker(5, 5, 14, 3, red); }, ""},
      {"world marker outside", [&](ExportTestWin& w) { w.SvgMarkerAtWorld({1e6L, 0}, 0, 3, red); }, ""},
      {"hatched polygon",
       [&](ExportTestWin& w) {
         // The last argument picks the hatch. Its pattern is defined directly in front of the
         // polygon that refers to it by id.
         const TPoint p[] = {{1, 2}, {3, 4}, {5, 0}};
         w.SvgPolygon(p, 3, false, red, 1, blue, 2);
       },
       "<defs>\r\n<pattern id=\"fpat000\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"8\" height=\"8\">\r\n"
       "<g style=\"fill:#ff0000; stroke:#0000ff; stroke-width:1px\"> <path d=\"M0,4 l8,0\"/><path d=\"M4,0 "
       "l0,8\"/></g>\r\n</pattern>\r\n</defs>\r\n"
       "<polygon fill=\"url(#fpat000)\" stroke=\"#0000ff\" stroke-width=\"1px\" points=\"1,2 3,4 5,0\" />\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the pattern ids at fpat000 whatever an earlier case has drawn.
    win->SvgPatternCount = 0;
    // Each case gets its own file name, so the copies and pictures derived from it stay apart when
    // a case fails.
    const std::string name = "prim" + std::to_string(n++) + ".svg";
    EXPECT_EQ(Capture(name, [&] { c.draw(*win); }), c.expected);
    ExpectReadersAccept(name);
  }
}

TEST_F(SvgExportTest, EveryShapeAndHatchKindIsReadable) {
  const std::string body = Capture("all.svg", [&] {
    ExportTestWin& w = *win;
    // Spaced by 25 pixels, the last marker stands at 20 + 25 * 13 = 345, inside the width of 400.
    for (int shape = 0; shape <= 13; ++shape) w.SvgMarker(20 + 25 * shape, 30, shape, 4, RGB(0, 128, 0));
    for (int kind = 1; kind <= 7; ++kind) {
      const TPoint p[] = {{20 + 40 * kind, 60}, {50 + 40 * kind, 60}, {35 + 40 * kind, 90}};
      w.SvgPolygon(p, 3, false, RGB(200, 200, 0), 1, RGB(0, 0, 0), kind);
    }
    w.SvgRect(10, 100, 50, 30, false, RGB(1, 2, 3), -2, RGB(0, 0, 0), 0, 0, 3);
    w.SvgCircle(100, 120, 15, {3, 2, 0}, 4, 4);
    SvgCircleWorld(w, {0, 0}, {1, 0}, {3, 1, 0}, 6, 0);
    SvgArc(w, {0, 0}, {2, 0}, 4.0L, {7, 1, 1});
    const LdVec2 tri[] = {{-1, -1}, {1, -1}, {0, 1}};
    SvgPolygonWorld(w, tri, 3, true, 0, 1, RGB(9, 9, 9), 0);
    w.SvgEllipse(200, 200, 6, RGB(1, 1, 1), RGB(2, 2, 2));
    w.SvgLineWorld({-100, -100}, {100, 100}, {4, 1, 3});
    const LdVec2 run[] = {{-3, 0}, {-2, 1}, {-1, 0}, {0, 1}, {1, 0}};
    const uint8_t flags[] = {0, 0, 1, 0, 0};
    w.SvgVisibleSegments(run, flags, 4, {2, 1, 0}, 1);
  });
  // Numbering starts at 000, so 006 appears only when at least seven patterns have been defined.
  EXPECT_NE(body.find("fpat006"), std::string::npos);
  EXPECT_NE(body.find(" a"), std::string::npos);
  ExpectReadersAccept("all.svg");
}

TEST_F(SvgExportTest, ArcsAndVisibleSegmentsKeepTheirPathForm) {
  const LdVec2 c{0, 0}, s{1, 0};
  TPoint p1, p2;
  win->WorldToScreen(s, &p1);
  LdVec2 end{-1, 0};
  win->WorldToScreen(end, &p2);
  // The world radius 1 converted to pixels.
  const int r = RoundToInt(1 / win->UnitsPerPixel.x);
  const std::string body = Capture("arc.svg", [&] { SvgArc(*win, c, s, 3.5L, {1, 0, 0}); });
  // Start point, both radii, rotation 0, then the two arc flags. The sweep of 3.5 is more than
  // half a turn, about 3.14, so the large-arc flag is 1. The second flag is 0 because a
  // counterclockwise turn runs against SVG's positive direction, whose y axis points down.
  EXPECT_NE(body.find("d=\"M " + std::to_string(p1.x) + "," + std::to_string(p1.y) + " a" + std::to_string(r) + "," +
                      std::to_string(r) + " 0  1,0  "),
            std::string::npos)
      << body;
  const LdVec2 run[] = {{0, 0}, {1, 0}, {2, 0}};
  const uint8_t all[] = {0, 0, 0};
  const std::string seg = Capture("seg.svg", [&] { win->SvgVisibleSegments(run, all, 2, {1, 3, 0}, 0); });
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(seg.rfind("<path d=\" M ", 0), 0u) << seg;
  EXPECT_NE(seg.find("stroke-width=\"3px\""), std::string::npos);
}

TEST_F(SvgExportTest, PatternNumbersRunOnIntoLaterFrames) {
  // The scene is drawn once for each frame and takes one pattern number each time: frame 0 gets
  // 000 and frame 1 gets 001. A number restarted for each frame would show 000 in both.
  win->ExtraScene = [](ExportTestWin& w) {
    const TPoint p[] = {{10, 10}, {30, 10}, {20, 30}};
    w.SvgPolygon(p, 3, false, RGB(255, 0, 0), 1, RGB(0, 0, 0), 1);
  };
  Export("seq.svg", {"", "", true, "2", "A"});
  ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo SVG"});
  const std::string f0 = ReadWholeFile(dir + "/seq0.svg"), f1 = ReadWholeFile(dir + "/seq1.svg");
  EXPECT_NE(f0.find("url(#fpat000)"), std::string::npos);
  EXPECT_NE(f1.find("url(#fpat001)"), std::string::npos);
  // The list names the frames in order, without their extension. A count of 2 needs only one digit
  // in the names.
  EXPECT_EQ(ReadWholeFile(dir + "/seqANIM.txt"), "seq0\r\nseq1\r\n");
  EXPECT_NE(f0, f1);  // the curve follows A
  ExpectReadersAccept("seq1.svg");
  // A new export starts again at 000.
  Export("again.svg");
  EXPECT_NE(ReadWholeFile(dir + "/again.svg").find("url(#fpat000)"), std::string::npos);
}

TEST_F(SvgExportTest, AfterTheLastPatternNumberFillsArePlain) {
  // At 999 no pattern number is left, so the polygon takes its plain fill colour and no definition
  // is written.
  win->SvgPatternCount = 999;
  const TPoint p[] = {{1, 2}, {3, 4}, {5, 0}};
  const std::string body = Capture("full.svg", [&] { win->SvgPolygon(p, 3, false, RGB(255, 0, 0), 1, 0, 1); });
  EXPECT_EQ(body.find("<defs>"), std::string::npos);
  EXPECT_NE(body.find("fill=\"#ff0000\""), std::string::npos);
}

TEST_F(SvgExportTest, TextsAreEncodedAsCharacterReferences) {
  struct Case {
    const char* text;
    const char* content;
  };
  // Valid UTF-8 is decoded and written as decimal references: C3 A1 is 225 and CF 80 is 960. In
  // text that is not valid UTF-8 each high byte is read by itself, so the cut E2 82 becomes 226
  // and 8218. C2 96 is valid but encodes a control character, so it is dropped like the tab.
  const Case cases[] = {
      {"a\xC3\xA1 \xCF\x80 \xC2\xB0 < &", "a&#225; &#960; &#176; &#60; &#38;"},
      {"\xA5 \x96 \xB0", "&#960; &#8211; &#176;"},  // bytes of the old code page
      {"x\x01y\tz\xC2\x96w", "xyzw"},                 // control characters go
      {"\xE2\x82\xAC>\"'", "&#8364;>\"'"},
      {"\xE2\x82", "&#226;&#8218;"},  // a cut sequence is no UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SvgTextContent(c.text), c.content);
  }
  // Unlike text content, this form also escapes the double quote and keeps valid UTF-8 as it is.
  // Only the stray byte FF becomes a reference.
  EXPECT_EQ(SvgEscape("a\"&<>\x01\xC3\xA1\xFF"), "a&quot;&amp;&lt;&gt;\xC3\xA1&#255;");
}

TEST_F(SvgExportTest, TextElementsCarryTheirFontBoxAndTurn) {
  TClientDC dc(*win);
  LOGFONT& f = win->FontTable.Fonts[0];
  std::strcpy(f.lfFaceName, "Sans");
  // Written as font-size 16: 12 points are 16 pixels at 96 pixels per inch.
  win->FontTable.Sizes[0] = 12;
  f.lfWeight = 700;
  f.lfItalic = 1;
  // Escapement counts tenths of a degree counterclockwise, while SVG turns clockwise for positive
  // angles, so 450 is written as rotate(-45).
  f.lfEscapement = 450;
  const ColorRef box = RGB(255, 255, 0);
  const std::string turned = Capture("turned.svg", [&] {
    SvgText(*win, dc, 100, 80, "a\xC3\xA1 \xCF\x80 \xC2\xB0 < &", RGB(0, 0, 255), 0, 1, -1, &box);
  });
  // The box has to come before the text, because SVG paints in document order and a later polygon
  // would cover the letters.
  EXPECT_EQ(turned.rfind("<polygon fill=\"#ffff00\" stroke=\"#ffff00\" stroke-width=\"1px\" points=\"100,80 ", 0), 0u)
      << turned;
  // Turned text sits at 0,0 of a group that carries its position and rotation. The content has a
  // space on either side.
  EXPECT_NE(turned.find(") rotate(-45)\">\r\n<text x=\"0\" y=\"0\" font-family=\"Sans\" font-size=\"16\" "
                        "font-weight=\"700\" font-style=\"italic\" fill=\"#0000ff\" text-anchor=\"start\"> "
                        "a&#225; &#960; &#176; &#60; &#38; </text>\r\n</g>\r\n"),
            std::string::npos)
      << turned;
  ExpectReadersAccept("turned.svg");

  // Without a turn no group is needed: the text element carries its position itself, and without a
  // box colour it is the first thing written.
  f.lfEscapement = 0;
  f.lfItalic = 0;
  const std::string flat = Capture("flat.svg", [&] { SvgText(*win, dc, 100, 80, "t", 0, 0, 1, -1, nullptr); });
  EXPECT_EQ(flat.find("<g"), std::string::npos);
  EXPECT_EQ(flat.rfind("<text x=\"100\" y=\"", 0), 0u) << flat;
  EXPECT_EQ(flat.find("font-style"), std::string::npos);
}

TEST_F(SvgExportTest, AHostileFaceNameStaysInsideItsAttribute) {
  TClientDC dc(*win);
  LOGFONT& f = win->FontTable.Fonts[0];
  // A whole field without its terminator, as a document may hold it.
  const char face[] = "a\"&<\"/><script>alert(1)</script>";
  // The literal has exactly LF_FACESIZE characters plus its terminator, so the copy below fills
  // the whole field and leaves no zero in it.
  static_assert(sizeof face == LF_FACESIZE + 1);
  std::memcpy(f.lfFaceName, face, LF_FACESIZE);
  Capture("face.svg", [&] { SvgText(*win, dc, 10, 20, "x", 0, 0, 1, -1, nullptr); });
  ExpectReadersAccept("face.svg");
  // If the name broke out of its attribute, its script tag would be counted as a further element.
  EXPECT_EQ(Run("test \"$(xmllint --xpath 'count(//*)' face.svg)\" = 3"), 0) << Log();  // svg, title, text
  // XPath returns the attribute with its escapes resolved, so it is compared with the raw name.
  // All 32 characters must be there and nothing read from beyond the field.
  EXPECT_EQ(Run("test \"$(xmllint --xpath 'string(//*[local-name()=\"text\"]/@font-family)' face.svg)\" = "
                "'a\"&<\"/><script>alert(1)</script>'"),
            0)
      << Log();
}

TEST_F(SvgExportTest, AReplacedMinusOfATickLabelIsTheEnDash) {
  TClientDC dc(*win);
  win->MinusReplace = 1;
  // 150 is byte 96 in hexadecimal, which the text encoding turns into reference 8211, the en dash.
  win->MinusChar = 150;
  const std::string body =
      Capture("minus.svg", [&] { win->DrawXTickLabel(dc, -1, 0, false, false, 0, 1, nullptr); });
  EXPECT_NE(body.find("> &#8211;1"), std::string::npos) << body;
  ExpectReadersAccept("minus.svg");
}

// The axes are written in the colour the screen shows them in: an axes
// colour equal to the background (every colour of a new window is) would
// leave them invisible in the picture.
TEST_F(SvgExportTest, TheAxesKeepTheColourTheScreenShows) {
  struct Row {
    int16_t background, axes, written;
  };
  // The numbers are palette indices. An axes colour equal to the background is replaced by 0, or
  // by 1 when the background is itself 0; a colour that differs, such as 4 on 19, is kept.
  const Row rows[] = {{19, 19, 0}, {0, 0, 1}, {19, 4, 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.background << " " << r.axes);
    // Entry 0 of the table is the background and entry 3 the axes.
    win->ColourIndexTable[0] = r.background;
    win->ColourIndexTable[3] = r.axes;
    win->AxesShown = 1;
    win->TicksShown = 1;
    win->AxisChoice = 3;
    TClientDC dc(*win);
    const std::string body = Capture("axes.svg", [&] { win->DrawGridAndAxes(dc); });
    // The x axis lies at world y = 0, so its line element is found by the pixel row of that value;
    // an equal y2 then confirms that it is horizontal.
    const std::string row = std::to_string(win->WorldToScreenY(0));
    const std::string xAxis = "y1=\"" + row + "\" x2=\"";
    const size_t at = body.find(xAxis);
    ASSERT_NE(at, std::string::npos) << body;
    const size_t end = body.find("/>", at);
    const std::string element = body.substr(at, end - at);
    EXPECT_NE(element.find("y2=\"" + row + "\""), std::string::npos) << element;
    EXPECT_NE(element.find("stroke=\"" + Hex(win->PaletteColor(r.written)) + "\""), std::string::npos) << element;
    // Ties the file to the screen: the colour function must make the same replacement as the
    // written stroke.
    EXPECT_EQ(win->EffectiveColor(r.axes), win->PaletteColor(r.written));
    ExpectReadersAccept("axes.svg");
  }
}

TEST_F(SvgExportTest, TheOptionsDialogChecksItsFields) {
  struct Case {
    const char* what;
    Options o;
    std::string box;  // the message shown, "" for none
    int32_t count;    // SvgFrameCount after the export
    const char* parameter;
  };
  // Sizes of 9 are refused, as is "9x". With both a count of 0 and a width of 9, the message about
  // the count appears, so that check comes first. The letter matters only for more than one frame:
  // with a count of 1, Q is accepted and stored. A count typed while the frames box is unticked is
  // ignored.
  const Case cases[] = {
      {"width 9", {"9"}, "fora dos limites", 1, "B"},
      {"height 9", {"", "9x"}, "fora dos limites", 1, "B"},
      {"count 0", {"", "", true, "0", "A"}, "dados inconsistentes", 1, "B"},
      {"count 0 and width 9", {"9", "", true, "0", "A"}, "dados inconsistentes", 1, "B"},
      {"count 1000000", {"", "", true, "1000000", "A"}, "fora dos limites", 1, "B"},
      {"no letter", {"", "", true, "3", "Q"}, "não foi possível achar", 1, "B"},
      {"unchecked", {"", "", false, "5"}, "salvo em arquivo SVG", 1, "B"},
      {"one frame needs no letter", {"", "", true, "1", "Q"}, "salvo em arquivo SVG", 1, "Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, because the pictures are counted at the end and those of an earlier
    // case would be included.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Known values from before the dialog: a refused entry must leave both of them as they are.
    win->SvgFrameCount = 1;
    std::strcpy(win->SvgParameterText, "B");
    Export("d.svg", c.o);
    const bool accepted = c.box == "salvo em arquivo SVG";
    EXPECT_EQ(refused, !accepted);
    EXPECT_EQ(boxes, std::vector<std::string>{c.box});
    EXPECT_EQ(win->SvgFrameCount, c.count);
    EXPECT_STREQ(win->SvgParameterText, c.parameter);
    size_t files = 0;
    // Adds 1 for each file with the .svg extension. A refused dialog must leave none.
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.path().extension() == ".svg";
    EXPECT_EQ(files, accepted ? 1u : 0u);
  }
}

TEST_F(SvgExportTest, TheLargestCountIsAcceptedAndASmallerSizeIsWritten) {
  // 999999 passes the dialog; the frames then stop at the first S.
  ChooseFile("big.svg");
  testhooks::AnswerDialog("SVG", [this](testhooks::DialogDriver& d) {
    d.Type(211, "120");
    d.Type(212, "90");
    d.Click(271);
    d.Type(213, "999999");
    d.Type(214, "A");
    d.Click(1);
    refused = d.IsOpen();
    if (refused) d.Click(2);
  });
  // The key is posted after frame 1, so the export ends early instead of writing 999999 pictures.
  win->AfterFrame = [this](int frame, long double) {
    if (frame == 1) testhooks::PostKey(win.get(), 'S');
  };
  testhooks::SendCommand(win.get(), 87);
  EXPECT_FALSE(refused);
  // The accepted count stays as entered, although the export was stopped long before reaching it.
  EXPECT_EQ(win->SvgFrameCount, 999999);
  // The frame number is padded to six digits to suit the count, so the first file is big000000.
  const std::string f = ReadWholeFile(dir + "/big000000.svg");
  EXPECT_NE(f.find("width=\"120\" height=\"90\"\r\nviewBox=\"0 0 120 90\""), std::string::npos);
}

TEST_F(SvgExportTest, WithoutFramesTheDialogShowsTheSizeFieldsOnly) {
  // When frames are not allowed, even the box that turns them on is hidden. Once they are allowed,
  // 271 appears, but the fields depending on it stay hidden because nothing has ticked it.
  win->FramesAllowed = 0;
  Export("one.svg");
  EXPECT_TRUE(visible[211] && visible[212] && visible[231] && visible[232]);
  EXPECT_FALSE(visible[213] || visible[214] || visible[234] || visible[271]);
  win->FramesAllowed = 1;
  Export("two.svg");
  EXPECT_TRUE(visible[271]);
  EXPECT_FALSE(visible[213] || visible[214] || visible[234]);
}

}  // namespace
