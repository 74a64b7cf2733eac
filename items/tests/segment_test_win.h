// A 2D plot window that keeps the drawing contracts of the windows above
// the item layer: its curve drawer samples explicit curves through the
// export polyline and draws each segment on the active output, its
// trajectory drawer feeds the polyline point by point, its mouse modes call
// the sketch and the readout, its overlays are the sketch, and its export
// bodies draw the page, the frame, the items and the overlays (grid and
// axes off). The fixture runs the exports and the readers of their files.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/plot_win.h"
#include "items/sketch.h"
#include "platform/bmp_file.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/input_test_hooks.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"

class SegmentTestWin : public TPlotWin {
 public:
  enum Mode { Readout, Drawing, Eraser };

  SegmentTestWin() : TPlotWin(nullptr, "t.kv2") {
    InitFileData("KV2", "t.kv2");
    AxesShown = 0;
    GridDots = 0;
    GridFlags = 0;
  }
  void Paint(TDC& dc, bool, TRect&) override {
    if (!Layer(1) || Layer(1)->Width() != ClientWidth || Layer(1)->Height() != ClientHeight) RecreateLayers(1, dc);
    PaintLayers(dc);
  }
  int DrawAllItems(TDC& dc) override {
    ++draws;
    DrawGridAndAxes(dc);
    for (int i = 0; i <= Inv->LastUsedIndex; ++i) DrawCurve(dc, i);
    if (!trajectory.empty()) DrawTrajectory();
    return 0;
  }
  int PaintOverlays(TDC& dc) override {
    DrawSketch(*this, dc);
    return 0;
  }
  void SketchChanged() override { ++sketchChanges; }
  void SketchPointAdded(SketchNode*) override {
    ++pointsAdded;
    if (pointsAdded == loseCaptureAt) ReleaseCapture();
  }
  void EvLButtonDown(unsigned keys, const TPoint& p) override {
    switch (mode) {
      case Drawing: DrawSketchWithMouse(*this, p); break;
      case Eraser: EraseSketchStrokeAt(*this, p); break;
      default: ShowCoordinatesAtMouse(keys, p); break;
    }
  }

  // An explicit curve over its interval in `samples` steps.
  void DrawCurve(TDC& dc, int index) {
    PlotItem& it = Item(index);
    if (it.kind != ItemKind::Explicit || !it.visible) return;
    const long double from = it.rangeLo[0], to = it.rangeHi[0];
    ExportPathBegin(samples + 10);
    dc.SelectObject(MakePen(it.pen));
    bool have = false;
    LdVec2 previous;
    for (int s = 0; s <= samples; ++s) {
      Interp.SetVariable(NodeCode::LetterX - NodeCode::LetterAt, from + (to - from) * s / samples);
      LdVec2 p;
      if (!EvaluateItemTree(Interp, it.tree[0], &p.x) || !EvaluateItemTree(Interp, it.tree[1], &p.y) ||
          !IsInView(p)) {
        ExportPathBreak();
        have = false;
        continue;
      }
      TPoint pixel;
      WorldToScreen(p, &pixel);
      ExportPathAdd(p, pixel);
      if (have) {
        if (TeXMode) {
          TeXLine(previous, p, 0);
        } else if (!EpsMode && !SvgMode) {
          DrawWorldLine(dc, previous, p, true);
        }
      }
      have = true;
      previous = p;
    }
    ExportPathFlushColor(it.pen);
    dc.RestorePen();
  }
  void DrawTrajectory() {
    ExportPathBegin(trajectoryCapacity);
    for (const LdVec2& p : trajectory) ExportPathAddColored(p, trajectoryPen);
    ExportPathFlushColor(trajectoryPen);
  }

  bool ExportEPSFrames() override {
    TClientDC dc(*this);
    return WriteEpsFrame(dc, 0);
  }
  bool ExportSVGFrames() override {
    TClientDC dc(*this);
    TMemoryDC mem(dc);
    return WriteSvgFrame(mem, 0);
  }
  bool ExportTeXFrames() override {
    TClientDC dc(*this);
    return WriteTeXFrame(dc, 0);
  }
  void DrawEPSBody(TDC& dc, int) override {
    ExportBackground();
    DrawFrame(dc);
    DrawAllItems(dc);
    PaintOverlays(dc);
    if (ExtraScene) ExtraScene(*this);
  }
  void DrawSVGBody(TDC& dc, int frame) override { DrawEPSBody(dc, frame); }
  void DrawTeXBody(TDC& dc, int) override {
    DrawFrame(dc);
    DrawAllItems(dc);
    PaintOverlays(dc);
    if (ExtraScene) ExtraScene(*this);
  }

  Mode mode = Readout;
  std::function<void(SegmentTestWin&)> ExtraScene;  // drawn last in every body
  int samples = 400;
  std::vector<LdVec2> trajectory;
  int trajectoryCapacity = 2000;
  PenSpec trajectoryPen{3, 1, 0};
  int draws = 0, sketchChanges = 0, pointsAdded = 0;
  int loseCaptureAt = -1;  // the added node after which the capture goes
};

// A picture of a file the readers made: a pixel and whether some pixel
// round it has a colour.
struct ReadPicture {
  TBitmap bitmap;
  bool Has(TPoint p, ColorRef c, int reach = 1) const {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (bitmap.GetPixel(p.x + dx, p.y + dy) == c) return true;
    return false;
  }
};

// One stroked path of an EPS or SVG file: its points and colour.
struct WrittenPath {
  int points = 0;
  std::string first;   // the first point's text
  std::string colour;  // "r g b" in EPS, "#rrggbb" in SVG
};

class SegmentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetScreenMetrics(1920, 1080, 508, 286, 96, 96);
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    dir = std::filesystem::temp_directory_path() /
          ("kv_segments_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    win = std::make_unique<SegmentTestWin>();
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 501, 501);
    win->UpdateView();
    win->NoAskOverwrite = 1;
  }
  void TearDown() override {
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    if (win->DocFile) std::fclose(win->DocFile);
    win->DocFile = nullptr;
    if (win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::SetScreenMetrics(0, 0, 0, 0, 0, 0);
    testhooks::ProcessMessages();
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  // y = formula, sampled over [from, to].
  int AddCurve(const char* formula, long double from, long double to, int16_t colour = 3, int16_t width = 3) {
    PlotInventory& inv = *win->Inv;
    const int i = ++inv.LastUsedIndex;
    InitPlotItem(&inv.Items[i], ItemKind::Explicit, colour, 50);
    std::snprintf(inv.Items[i].text[1], kItemTextSize, "%s", formula);
    CompileItem(*win, i);
    inv.Items[i].rangeLo[0] = from;
    inv.Items[i].rangeHi[0] = to;
    inv.Items[i].pen.width = width;
    return i;
  }
  TPoint PixelOf(LdVec2 p) {
    TPoint px;
    win->WorldToScreen(p, &px);
    return px;
  }
  // The export commands as the menu runs them, into name in the folder.
  void ChooseFile(const std::string& name) {
    const std::string path = (dir / name).string();
    testhooks::SetFileDialogHook([path](std::string& n) {
      n = path;
      return true;
    });
  }
  void ExportEps(const std::string& name) {
    ChooseFile(name);
    testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
      d.Type(211, "1");
      d.Click(1);
    });
    win->NoAskOverwrite = 1;
    testhooks::SendCommand(win.get(), 85);
    testhooks::ProcessMessages();
  }
  void ExportSvg(const std::string& name) {
    ChooseFile(name);
    testhooks::AnswerDialog("SVG", [](testhooks::DialogDriver& d) { d.Click(1); });
    win->NoAskOverwrite = 1;
    testhooks::SendCommand(win.get(), 87);
    testhooks::ProcessMessages();
  }
  void ExportTeX(const std::string& name, int kind) {
    ChooseFile(name);
    testhooks::AnswerDialog("PICTEX", [kind](testhooks::DialogDriver& d) {
      d.Click(251 + kind);
      d.Click(1);
    });
    win->NoAskOverwrite = 1;
    testhooks::SendCommand(win.get(), 70);
    testhooks::ProcessMessages();
  }
  std::string File(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A command in the folder; its exit status (run.log has its output).
  int Run(const std::string& command) { return RunInFolder(dir.string(), command); }
  std::string Log() { return File("run.log"); }
  // The PNG a reader made, as a bitmap.
  ReadPicture Png(const std::string& png) {
    ReadPicture p;
    if (Run("convert '" + png + "' -alpha off BMP3:'" + png + ".bmp'") == 0)
      ReadBmpFile((dir / (png + ".bmp")).c_str(), &p.bitmap);
    return p;
  }
  // gs at the screen's 96 dots per inch: one pixel per pixel of the area.
  ReadPicture RenderEps(const std::string& name) {
    EXPECT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r96 -sDEVICE=png16m -sOutputFile='" + name +
                  ".png' '" + name + "'"),
              0)
        << Log();
    return Png(name + ".png");
  }
  ReadPicture RenderSvg(const std::string& name) {
    EXPECT_EQ(Run("xmllint --noout --nonet '" + name + "'"), 0) << Log();
    EXPECT_EQ(Run("rsvg-convert -o '" + name + ".png' '" + name + "'"), 0) << Log();
    return Png(name + ".png");
  }
  // The stroked paths of an EPS file, in order.
  std::vector<WrittenPath> EpsPaths(const std::string& text) {
    std::vector<WrittenPath> out;
    std::istringstream in(text);
    std::string line, colour;
    WrittenPath path;
    bool open = false, colourInside = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      auto ends = [&line](const std::string& s) {
        return line.size() >= s.size() && line.compare(line.size() - s.size(), s.size(), s) == 0;
      };
      if (line == "newpath") {
        path = WrittenPath{};
        open = true;
        colourInside = false;
      } else if (ends(" setrgbcolor")) {
        colour = line.substr(0, line.size() - 12);
        if (open) {
          path.colour = colour;
          colourInside = true;
        }
      } else if (open && (ends(" moveto") || ends(" lineto"))) {
        if (path.points++ == 0) path.first = line.substr(0, line.size() - 7);
      } else if (open && line == "stroke") {
        if (!colourInside) path.colour = colour;
        out.push_back(path);
        open = false;
      }
    }
    return out;
  }
  // The path elements of an SVG file, in order.
  std::vector<WrittenPath> SvgPaths(const std::string& text) {
    std::vector<WrittenPath> out;
    for (size_t at = text.find("<path d=\""); at != std::string::npos; at = text.find("<path d=\"", at + 1)) {
      const size_t from = at + 9, to = text.find('"', from);
      std::istringstream d(text.substr(from, to - from));
      WrittenPath path;
      std::string word, x;
      while (d >> word) {
        if (word == "M" || word == "L") continue;
        if (x.empty()) {
          x = word;
          continue;
        }
        if (path.points++ == 0) path.first = x + " " + word;
        x.clear();
      }
      const size_t stroke = text.find("stroke=\"", to);
      if (stroke != std::string::npos) path.colour = text.substr(stroke + 8, 7);
      out.push_back(path);
    }
    return out;
  }

  std::filesystem::path dir;
  std::vector<std::string> boxes;
  std::unique_ptr<SegmentTestWin> win;
};
