// A plot window of the layers below the 2D window that draws its items as
// the 2D window will: the diagonal of the web diagrams, then every item by
// its kind; no grid or axes, so the pixels show only the curves. The
// fixture sets its size and view, adds compiled items and runs the picture
// exports through their commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"
#include "services/plot0_win.h"
#include "traject/slope_solutions.h"
#include "win2d/direction_fields.h"
#include "win2d/tests/picture_exports.h"
#include "win2d/item_dispatch.h"
#include "win2d/web_diagrams.h"

class CurveTestWin : public TPlot0Win {
 public:
  CurveTestWin() : TPlot0Win(nullptr, "t.kv2") {
    InitFileData("KV2", "t.kv2");
    AssignMenu("PLOT0MENU");
  }
  int DrawAllItems(TDC& dc) override {
    keys.clear();
    DrawWebDiagonal(*this, dc);
    for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
      // Until flows are dispatched with their trajectories, their field.
      const int key = Item(i).kind == ItemKind::Flow && Item(i).visible ? DrawDirectionField(dc, i)
                                                                        : DrawItemByKind2D(*this, dc, i);
      keys.push_back(key);
      if (key == kStopKey) return key;
    }
    return 0;
  }
  // Fields and dy/dx solutions as the 2D window draws them.
  int DrawDirectionField(TDC& dc, int index) override { return DrawDirectionField2D(*this, dc, index); }
  int DrawIvpSolution(TDC& dc, int itemIndex, OrbitRecord& record, TableText* table, int width,
                      int decimals) override {
    return DrawSlopeSolution(*this, dc, itemIndex, record, table, width, decimals);
  }
  // Every poll counted; the poll numbered stopAtPoll reads stopKey (S
  // unless told) as if typed.
  int PollKey() override {
    ++polls;
    if (polls == stopAtPoll) return stopKey;
    return TPlot0Win::PollKey();
  }
  std::vector<int> keys;  // of the last drawing, item by item
  int polls = 0;
  int stopAtPoll = -1;
  int stopKey = kStopKey;
};

class CurveTest : public ::testing::Test {
 protected:
  static constexpr int16_t kBlue = 5;  // the items' colour index
  static constexpr int16_t kWebColour = 7;

  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    dir = FreshTestFolder("kv_curves_");
    Make();
  }
  void TearDown() override {
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    if (win && win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  // A fresh window of w x h pixels showing the view box, with a white
  // background and no grid or axes.
  CurveTestWin& Make(int w = 501, int h = 501, LdBox view = {-5, 5, -5, 5}) {
    if (win && win->GetHandle()) win->Destroy();
    win = std::make_unique<CurveTestWin>();
    EXPECT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), w, h);
    win->UpdateView();
    win->SetViewExtents((view.xmin + view.xmax) / 2, (view.ymin + view.ymax) / 2, (view.xmax - view.xmin) / 2,
                        (view.ymax - view.ymin) / 2, true);
    win->ColourIndexTable[0] = 1;
    win->AxesShown = 0;
    win->GridFlags = 0;
    win->GridDots = 0;
    win->SuppressKeyPolling = false;
    return *win;
  }
  // An item of the kind with its texts (by text index), compiled, shown in
  // blue with a 1-pixel pen, interval lo..hi.
  PlotItem& Add(uint16_t kind, std::vector<std::pair<int, std::string>> texts, long double lo, long double hi) {
    const int i = ++win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(i);
    InitPlotItem(&it, static_cast<int16_t>(kind), kBlue, 0);
    for (const auto& [k, text] : texts) std::snprintf(it.text[k], kItemTextSize, "%s", text.c_str());
    CompileItem(*win, i);
    it.rangeLo[0] = lo;
    it.rangeHi[0] = hi;
    it.pen = {kBlue, 1, 0};
    it.density = 1;
    it.visible = 1;
    return it;
  }
  PlotItem& Explicit(const std::string& f, long double lo = -5, long double hi = 5) {
    return Add(ItemKind::Explicit, {{1, f}}, lo, hi);
  }
  // The item layer painted anew.
  TBitmap& Paint() {
    win->InvalidateLayers(kItemLayer);
    TClientDC dc(*win);
    TRect r{};
    win->Paint(dc, false, r);
    return *win->Layer(kItemLayer);
  }
  ColorRef Blue() const { return win->PaletteColor(kBlue); }
  ColorRef Background() const { return win->BackgroundColor(); }

  // The exports through their commands, at the window's size.
  void ChooseFile(const std::string& name) { ChooseExportFile(dir + "/" + name); }
  void ExportSvg(const std::string& name) { ASSERT_TRUE(ExportSvgAtWindowSize(*win, dir + "/" + name)); }
  void ExportEps(const std::string& name) { ASSERT_TRUE(ExportEpsAtScaleOne(*win, dir + "/" + name)); }
  // kind: 0 plain TeX box, 1 LaTeX.
  void ExportTeX(const std::string& name, int kind = 1) {
    ChooseFile(name);
    testhooks::AnswerDialog("PICTEX", [kind](testhooks::DialogDriver& d) {
      d.Click(251 + kind);
      d.Click(1);
    });
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 70));
  }
  std::string Read(const std::string& name) { return ReadWholeFile(dir + "/" + name); }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  // name.tex inside a LaTeX document with pictex, compiled and rendered.
  void ExpectLaTeXCompiles(const std::string& name) {
    std::ofstream(dir + "/doc_" + name + ".tex") << "\\documentclass{article}\n\\usepackage{pictex}\n"
                                                    "\\begin{document}\n\\input{"
                                                 << name << "}\n\\end{document}\n";
    ASSERT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc_" + name + ".tex"), 0) << Read("run.log");
    ASSERT_EQ(Run("dvipng -T tight -D 100 -o doc_" + name + ".png doc_" + name + ".dvi"), 0) << Read("run.log");
    EXPECT_GT(Read("doc_" + name + ".png").size(), 100u);
  }
  // name.eps rendered by ghostscript, what it draws inside the declared
  // box (a butt cap may reach a fraction of a line width beyond it).
  void ExpectEpsInsideItsBoundingBox(const std::string& name, double minWidth = 10, double cap = 0.32) {
    const std::string eps = Read(name + ".eps");
    int x0, y0, x1, y1;
    const size_t at = eps.find("%%BoundingBox:");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(eps.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4);
    ASSERT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=" + name + ".png " + name + ".eps"),
              0)
        << Read("run.log");
    ASSERT_EQ(Run("{ gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + name + ".eps 2> " + name + ".box; }"), 0);
    const std::string box = Read(name + ".box");
    double b0, c0, b1, c1;
    const size_t hires = box.find("%%HiResBoundingBox:");
    ASSERT_NE(hires, std::string::npos) << box;
    ASSERT_EQ(std::sscanf(box.c_str() + hires, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &b0, &c0, &b1, &c1), 4)
        << box;
    EXPECT_GE(b0, x0 - cap);
    EXPECT_GE(c0, y0 - cap);
    EXPECT_LE(b1, x1 + cap);
    EXPECT_LE(c1, y1 + cap);
    EXPECT_GT(b1 - b0, minWidth);  // something was drawn
  }

 public:
  // The point lists of the SVG paths, in order.
  static std::vector<std::vector<TPoint>> SvgPaths(const std::string& svg) {
    std::vector<std::vector<TPoint>> out;
    const std::string open = "<path d=\"";
    for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
      const size_t from = at + open.size(), to = svg.find('"', from);
      std::istringstream d(svg.substr(from, to - from));
      std::vector<TPoint> pts;
      std::vector<int> nums;
      for (std::string tok; d >> tok;)
        if (tok != "M" && tok != "L") nums.push_back(std::stoi(tok));
      for (size_t k = 0; k + 1 < nums.size(); k += 2) pts.push_back({nums[k], nums[k + 1]});
      out.push_back(std::move(pts));
    }
    return out;
  }
  // Elements of a name ("circle", "line") with their attributes.
  static std::vector<std::string> SvgElements(const std::string& svg, const std::string& name) {
    std::vector<std::string> out;
    const std::regex e("<" + name + "[^>]*>");
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), e); m != std::sregex_iterator(); ++m)
      out.push_back(m->str());
    return out;
  }
  // The integers of a text, in order.
  static std::vector<int> Numbers(const std::string& text) {
    std::vector<int> out;
    const std::regex n("-?[0-9]+");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), n); m != std::sregex_iterator(); ++m)
      out.push_back(std::stoi(m->str()));
    return out;
  }
  static int Attribute(const std::string& element, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(element, m, std::regex(" " + name + "=\"(-?[0-9]+)"))) return -99999;
    return std::stoi(m[1].str());
  }


 protected:
  std::unique_ptr<CurveTestWin> win;
  std::vector<std::string> boxes;
  std::string dir;
};
