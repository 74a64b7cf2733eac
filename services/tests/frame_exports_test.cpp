// Frame sequences of the picture exports: the parameters stepped between
// the frames and put back afterwards, a stop with S, the turning variant
// of the 3D windows; the frames read by real consumers (xmllint,
// rsvg-convert, libUEMF, ghostscript).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bmp_file.h"
#include "services/tests/plot0_test_win.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveFailed = "não é possível salvar arquivo";

class FrameExportTest : public Plot0Fixture<Plot0TestWin> {
 protected:
  // The SVG export through its command: the file dialog, then the options
  // dialog at the window's size with the frame count and parameter text
  // (no frames for an empty count).
  void ExportSvg(const std::string& count, const std::string& parameter) {
    ChooseFile("f.svg");
    testhooks::AnswerDialog("SVG", [count, parameter](testhooks::DialogDriver& d) {
      d.Type(211, "501");
      d.Type(212, "401");
      if (!count.empty()) {
        d.Click(271);
        d.Type(213, count);
        d.Type(214, parameter);
      }
      d.Click(1);
      if (d.IsOpen()) d.Click(2);
    });
    boxes.clear();
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 87));
  }
  // The exports that ask the frame count and parameter in prompts.
  void ExportPrompted(int command, const std::string& file, const std::string& count,
                      const std::string& parameter) {
    ChooseFile(file);
    Answer(count);
    if (count != "1") Answer(parameter);
    boxes.clear();
    ASSERT_TRUE(testhooks::SendCommand(win.get(), command));
  }
  // The centre column of the pixels of colour c in the rendered SVG.
  int RenderedMarkerColumn(const std::string& name, ColorRef c) {
    if (Run("rsvg-convert -o '" + name + ".png' '" + name + "'") != 0) return -1000;
    if (Run("convert '" + name + ".png' -alpha off BMP3:'" + name + ".bmp'") != 0) return -1000;
    TBitmap b;
    if (ReadBmpFile((dir + "/" + name + ".bmp").c_str(), &b) != 0) return -1000;
    int lo = b.Width(), hi = -1;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.GetPixel(x, y) == c) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return hi < 0 ? -1000 : (lo + hi) / 2;
  }
};

TEST_F(FrameExportTest, FiveSvgFramesStepAFromItsLowToItsHighValueAndPutItBack) {
  for (bool drawerSaves : {false, true}) {
    SCOPED_TRACE(drawerSaves);
    win->drawerSaves = drawerSaves;
    win->drawnA.clear();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    ParameterA(0, 2.5, 4);
    ExportSvg("5", "a");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0], kSaveFailed);
    EXPECT_EQ(win->drawnA, (std::vector<long double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(win->Interp.GetVariable(kA), 2.5L);  // where it was before the export
    EXPECT_TRUE(win->Interp.VariableSaves.empty());
    EXPECT_EQ(win->QuickRedraw, 0);
    for (int k = 0; k < 5; ++k) {
      const std::string name = "f" + std::to_string(k) + ".svg";
      SCOPED_TRACE(name);
      EXPECT_EQ(Run("xmllint --noout --nonet '" + name + "'"), 0) << Read("run.log");
      EXPECT_NEAR(RenderedMarkerColumn(name, kItemMarkerColour), win->WorldToScreenX(k), 1);
      EXPECT_NEAR(RenderedMarkerColumn(name, kOverlayMarkerColour), win->WorldToScreenX(kOverlayPoint.x), 1);
    }
    EXPECT_TRUE(fs::exists(dir + "/fANIM.txt"));
  }
}

TEST_F(FrameExportTest, ASingleFrameLeavesTheParametersAlone) {
  ParameterA(0, 2.5, 4);
  ExportSvg("", "");
  ASSERT_TRUE(fs::exists(dir + "/f.svg"));
  EXPECT_EQ(win->drawnA, (std::vector<long double>{2.5L}));
  EXPECT_EQ(win->Interp.GetVariable(kA), 2.5L);
  EXPECT_NEAR(RenderedMarkerColumn("f.svg", kItemMarkerColour), win->WorldToScreenX(2.5L), 1);
  EXPECT_NE(Read("f.svg").find("<title>Dravik 2D plotter</title>"), std::string::npos);
}

TEST_F(FrameExportTest, SAfterAFrameKeepsTheFramesWrittenAndFails) {
  ParameterA(0, 2.5, 4);
  win->postStopAtDraw = 3;  // after frame 2
  ExportSvg("5", "a");
  for (int k = 0; k < 5; ++k) EXPECT_EQ(fs::exists(dir + "/f" + std::to_string(k) + ".svg"), k <= 2) << k;
  EXPECT_EQ(boxes, (std::vector<std::string>{kSaveFailed}));
  EXPECT_EQ(win->Interp.GetVariable(kA), 2.5L);  // where it was before the export
}

TEST_F(FrameExportTest, ImplicitCurvesUsingTheParameterAreTracedAgainInEveryFrame) {
  ParameterA(1, 2.5, 5);
  const int i = win->AddImplicitUsingA();
  win->Item(i).flag56 = 0;  // traced for the current value
  ExportSvg("5", "a");
  EXPECT_EQ(win->implicitTraces, 5);
  // Put back where it was, the curve is searched once more for that value.
  Paint();
  EXPECT_EQ(win->implicitTraces, 6);
  EXPECT_EQ(win->drawnA.back(), 2.5L);
}

TEST_F(FrameExportTest, MetafileFramesAreSoundForLibUemfAndFollowA) {
  ParameterA(0, 2.5, 2);
  ExportPrompted(370, "f.emf", "3", "a");
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    bool sound = false;
    const std::vector<EmfRecord> records = ReadEmfRecords(dir + "/f" + std::to_string(k) + ".emf", &sound);
    EXPECT_TRUE(sound);
    int squares = 0;
    for (const EmfRecord& r : records) {
      if (r.type != U_EMR_RECTANGLE) continue;
      ++squares;
      EXPECT_NEAR((r.box.left + r.box.right) / 2, win->WorldToScreenX(k), 1);
    }
    EXPECT_EQ(squares, 1);
  }
  EXPECT_EQ(win->Interp.GetVariable(kA), 2.5L);  // where it was before the export
}

TEST_F(FrameExportTest, EpsFramesBoundTheirMarkersForGhostscript) {
  ParameterA(0, 2.5, 2);
  win->ColourIndexTable[0] = 1;  // a white page, which the box leaves out
  ExportPrompted(85, "f.eps", "3", "a");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0], kSaveFailed);
  int left[3], right[3], bottom[3], top[3];
  for (int k = 0; k < 3; ++k) {
    const std::string name = "f" + std::to_string(k) + ".eps";
    ASSERT_EQ(Run("{ gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + name + "' 2> '" + name + ".box'; }"), 0);
    const std::string box = Read(name + ".box");
    ASSERT_EQ(std::sscanf(box.c_str(), "%%%%BoundingBox: %d %d %d %d", &left[k], &bottom[k], &right[k], &top[k]), 4)
        << box;
  }
  // The overlay's marker stays; the item's moves one unit to the right per
  // frame.
  const long double step = win->PixelsPerUnit.x * win->EpsPointsPerPixel;
  for (int k = 1; k < 3; ++k) {
    EXPECT_EQ(left[k], left[0]);
    EXPECT_EQ(top[k], top[0]);
    EXPECT_EQ(bottom[k], bottom[0]);
    EXPECT_NEAR(right[k] - right[k - 1], step, 2);
  }
  // From the overlay's marker at (-3, 3) to the item's at (k, 0).
  EXPECT_NEAR(right[0] - left[0], (3 * win->PixelsPerUnit.x + 9) * win->EpsPointsPerPixel, 3);
  EXPECT_NEAR(top[0] - bottom[0], (3 * win->PixelsPerUnit.y + 9) * win->EpsPointsPerPixel, 3);
}

TEST_F(FrameExportTest, BitmapFramesAreTheRepaintedLayers) {
  ParameterA(0, 2.5, 2);
  Paint();  // the layers exist once the window has been painted
  ExportPrompted(374, "f.bmp", "3", "a");
  EXPECT_EQ(win->drawnA, (std::vector<long double>{2.5L, 0, 1, 2}));
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    TBitmap b;
    ASSERT_EQ(ReadBmpFile((dir + "/f" + std::to_string(k) + ".bmp").c_str(), &b), 0);
    int lo = b.Width(), hi = -1, overlay = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        if (b.GetPixel(x, y) == kItemMarkerColour) lo = std::min(lo, x), hi = std::max(hi, x);
        overlay += b.GetPixel(x, y) == kOverlayMarkerColour;
      }
    EXPECT_EQ((lo + hi) / 2, win->WorldToScreenX(k));
    EXPECT_GT(overlay, 0);
  }
  // The screen shows the restored value again.
  Paint();
  EXPECT_EQ(win->drawnA.back(), 2.5L);
}

TEST_F(FrameExportTest, TheFrameScaleFollowsTheViewOnlyInASequence) {
  ParameterA(0, 2.5, 2);
  win->FrameScale = 7;
  ExportPrompted(85, "one.eps", "1", "");
  EXPECT_EQ(win->FrameScale, 7);
  EXPECT_NE(Read("one.eps").find("%%Creator: (Dravik 2D plotter)"), std::string::npos);
  ExportPrompted(85, "two.eps", "2", "a");
  EXPECT_EQ(win->FrameScale, win->FrameHalfSize.x / win->HalfExtents.x);
  EXPECT_NE(win->FrameScale, 7);
}

TEST_F(FrameExportTest, PicTeXFramesStepTheParameterToo) {
  ParameterA(0, 2.5, 2);
  win->FrameScale = 7;
  ChooseFile("f.tex");
  testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
    d.Click(271);
    d.Type(214, "3");
    d.Type(215, "a");
    d.Click(1);
    if (d.IsOpen()) d.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 70));
  EXPECT_EQ(win->drawnA, (std::vector<long double>{0, 1, 2}));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(fs::exists(dir + "/f" + std::to_string(k) + ".tex")) << k;
  EXPECT_EQ(win->FrameScale, win->FrameHalfSize.x / win->HalfExtents.x);
  EXPECT_EQ(win->Interp.GetVariable(kA), 2.5L);  // where it was before the export
  EXPECT_EQ(win->overlayDraws, 3);
}

using TurningExportTest = Plot0Fixture<Plot0Test3DWin>;

TEST_F(TurningExportTest, ATurningRequestRunsTheTurningExportOnceAndPassesItsResultOn) {
  struct Case {
    int command;
    const char* file;
    const char* turn;
    bool result;
  };
  const Case cases[] = {{87, "f.svg", "frames", true},     {87, "f.svg", "frames", false},
                        {85, "f.eps", "frames", true},     {370, "f.emf", "metafiles", true},
                        {370, "f.emf", "metafiles", false}, {374, "f.bmp", "bitmaps", false}};
  const char* kTurnLetters = "VTURN";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SCOPED_TRACE(c.result);
    for (int p = 1; p <= 23; ++p) {
      win->Interp.ParameterLowBounds[p] = -p;
      win->Interp.VariableTable[p] = p;
      win->UsageTable[NodeCode::LetterAt + p] = 1;
    }
    win->turns.clear();
    win->turnResult = c.result;
    const std::string typed = "ab\\VTURN";
    if (c.command == 87) {
      ChooseFile(c.file);
      testhooks::AnswerDialog("SVG", [typed](testhooks::DialogDriver& d) {
        d.Click(271);
        d.Type(213, "4");
        d.Type(214, typed);
        d.Click(1);
        if (d.IsOpen()) d.Click(2);
      });
      boxes.clear();
      ASSERT_TRUE(testhooks::SendCommand(win.get(), 87));
    } else {
      boxes.clear();
      ChooseFile(c.file);
      Answer("4");
      Answer(typed);
      ASSERT_TRUE(testhooks::SendCommand(win.get(), c.command));
    }
    EXPECT_EQ(win->turns, (std::vector<std::string>{c.turn}));
    EXPECT_EQ(win->itemDraws, 0);
    // The named letters turn at their low ends and are put back after.
    EXPECT_EQ(win->Interp.GetVariable(1), 1);
    EXPECT_EQ(win->Interp.GetVariable(2), 2);
    EXPECT_EQ(win->Interp.GetVariable(3), 3);
    for (const char* s = kTurnLetters; *s; ++s) EXPECT_EQ(win->Interp.GetVariable(*s - '@'), *s - '@') << *s;
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back() == kSaveFailed, !c.result);
  }
}

TEST(ScanParameterLetters, MarksTheUsedLettersBeforeTheTurningRequest) {
  struct Case {
    const char* typed;
    int kind;
    const char* marked;
    const char* upper;
  };
  const Case cases[] = {
      {"a", 1, "A", "A"},
      {"a, c", 1, "AC", "A, C"},
      {"b", 0, "", "B"},  // no item uses B
      {"ab\\vturn", 2, "A", "AB\\VTURN"},
      {"\\VTURN", 2, "", "\\VTURN"},
      {"vturn", 0, "", "VTURN"},  // without a backslash only its letters count, and no item uses them
      {"a\\c\\VTURN", 2, "AC", "A\\C\\VTURN"},
      {"a\\VTURN\\c", 1, "AC", "A\\VTURN\\C"},
  };
  Plot0TestWin w;
  ASSERT_TRUE(w.Create());
  for (int p : {1, 3}) w.UsageTable[NodeCode::LetterAt + p] = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    char text[41];
    std::snprintf(text, sizeof text, "%s", c.typed);
    EXPECT_EQ(w.ScanParameterLetters(text), c.kind);
    EXPECT_STREQ(text, c.upper);
    std::string marked;
    for (int p = 0; p < kFrameParameterCount; ++p)
      if (w.FrameParameters[p]) marked += static_cast<char>('@' + p);
    EXPECT_EQ(marked, c.marked);
  }
  w.Destroy();
}

}  // namespace
