// A whole picture exported as PicTeX: the grid-and-axes pass, the tick
// numbers and the axis names land in the file where the screen shows them,
// and TeX draws them.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graph/tests/export_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"

namespace {

class PicTeXPictureTest : public ExportFixture {
 protected:
  void SetUp() override {
    Open(400, 400);
    ShowWholePicture();
  }
  std::string Export(int kind, const std::string& name = "pic.tex") {
    const std::string path = dir + "/" + name;
    std::filesystem::remove(path);  // no overwrite question
    testhooks::SetFileDialogHook([path](std::string& n) {
      n = path;
      return true;
    });
    testhooks::AnswerDialog("PICTEX", [kind](testhooks::DialogDriver& d) {
      d.Click(251 + kind);
      d.Click(1);
    });
    boxes.clear();
    testhooks::SendCommand(win.get(), 70);
    EXPECT_EQ(boxes, std::vector<std::string>{"salvo em arquivo TeX"});
    return ReadWholeFile(path);
  }
  int Run(const std::string& command) { return RunInFolder(dir, command, false); }
  std::string Log() { return ReadWholeFile(dir + "/run.log"); }

};

// The lines of a file, without their CR LF.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> out;
  std::istringstream in(file);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return lines.size();
}

// One "\put {text} [placement] at x y" line.
struct Put {
  std::string text, placement;
  long double x = 0, y = 0;
};

std::vector<Put> Puts(const std::vector<std::string>& lines) {
  std::vector<Put> out;
  for (const std::string& l : lines) {
    if (l.rfind("\\put {", 0) != 0 || l.find("phantom") != std::string::npos) continue;
    const size_t close = l.rfind("} ");
    const size_t at = l.rfind(" at ");
    Put p;
    p.text = l.substr(6, close - 6);
    p.placement = l.substr(close + 2, at - close - 2);
    std::istringstream(l.substr(at + 4)) >> p.x >> p.y;
    out.push_back(p);
  }
  return out;
}

TEST_F(PicTeXPictureTest, TheGridAndAxesPassWritesItsSectionsInOrder) {
  win->GridFlags |= GridRect | GridDotted;
  const std::vector<std::string> lines = Lines(Export(2));
  std::vector<std::string> comments;
  for (const std::string& l : lines)
    if (l.rfind("% ", 0) == 0) comments.push_back(l.substr(2));
  EXPECT_EQ(comments, (std::vector<std::string>{"x axis begin", "x axis end", "x-ticks begin", "x-ticks end",
                                                "y axis begin", "y axis end", "y-ticks begin", "y-ticks end"}));
  // Dotted for the grid lines only, solid again before the axes.
  const size_t dots = IndexOf(lines, "\\setdots<2pt>"), solid = IndexOf(lines, "\\setsolid");
  const size_t xAxis = IndexOf(lines, "% x axis begin");
  ASSERT_LT(dots, solid);
  EXPECT_EQ(lines[dots + 1], "\\putrule from -4.99000 -4.00000 to 4.99000 -4.00000");
  EXPECT_EQ(solid + 1, xAxis);
  for (size_t i = dots + 1; i < solid; ++i) EXPECT_EQ(lines[i].rfind("\\putrule from ", 0), 0u) << lines[i];
  // Each axis: its rule from margin to margin, then its arrow, tip one pixel back.
  const size_t yAxis = IndexOf(lines, "% y axis begin");
  EXPECT_EQ(lines[xAxis + 1], "\\putrule from -4.99000 0.00000 to 4.99000 0.00000");
  EXPECT_EQ(lines[xAxis + 2].rfind("\\arrow <0.140cm> [", 0), 0u) << lines[xAxis + 2];
  EXPECT_NE(lines[xAxis + 2].find(" to 4.96494 0.00000"), std::string::npos) << lines[xAxis + 2];
  EXPECT_EQ(lines[xAxis + 3], "% x axis end");
  EXPECT_EQ(lines[yAxis + 1], "\\putrule from 0.00000 -4.99000 to 0.00000 4.99000");
  EXPECT_NE(lines[yAxis + 2].find(" to 0.00000 4.96494"), std::string::npos) << lines[yAxis + 2];
  // Ticks at every index but the origin's, as long as on the screen.
  const std::string t = "0.12531";
  std::vector<std::string> xTicks(lines.begin() + IndexOf(lines, "% x-ticks begin") + 1,
                                  lines.begin() + IndexOf(lines, "% x-ticks end"));
  std::vector<std::string> yTicks(lines.begin() + IndexOf(lines, "% y-ticks begin") + 1,
                                  lines.begin() + IndexOf(lines, "% y-ticks end"));
  std::vector<std::string> wantX, wantY;
  for (int k = -5; k <= 5; ++k) {
    if (k == 0) continue;
    char x[64], y[64];
    std::snprintf(x, sizeof x, "\\putrule from %d.00000 -%s to %d.00000 %s", k, t.c_str(), k, t.c_str());
    std::snprintf(y, sizeof y, "\\putrule from -%s %d.00000 to %s %d.00000", t.c_str(), k, t.c_str(), k);
    wantX.push_back(x);
    wantY.push_back(y);
  }
  EXPECT_EQ(xTicks, wantX);
  EXPECT_EQ(yTicks, wantY);
  EXPECT_NEAR(win->TickHalfLength.y * win->PixelsPerUnit.y, 5, 1e-9);
}

// The axis choice decides which sections, ticks and origin numbers the file
// holds.
TEST_F(PicTeXPictureTest, TheAxisChoiceDecidesTheSections) {
  struct Case {
    uint8_t shown;
    int16_t choice;
    std::vector<std::string> comments;
    const char* xRule;  // the x axis's rule, or empty
    const char* firstTick;
    std::vector<std::string> zeros;  // the origin numbers
    std::vector<std::string> originTicks;  // an axis drawn alone ticks the origin too
  } cases[] = {
      {1, 1, {"x axis begin", "x axis end", "x-ticks begin", "x-ticks end"},
       "\\putrule from -4.99000 0.00000 to 4.99000 0.00000", "\\putrule from -5.00000 -0.12531 to -5.00000 0.12531",
       {"$0$ [t]"}, {"\\putrule from 0.00000 -0.12531 to 0.00000 0.12531"}},
      {1, 2, {"y axis begin", "y axis end", "y-ticks begin", "y-ticks end"}, "",
       "\\putrule from -0.12531 -5.00000 to 0.12531 -5.00000", {"$0$ [r]"},
       {"\\putrule from -0.12531 0.00000 to 0.12531 0.00000"}},
      {1, 4, {"x axis begin", "x axis end", "x-ticks begin", "x-ticks end"},
       "\\putrule from 0.00000 0.00000 to 4.99000 0.00000", "\\putrule from 1.00000 -0.12531 to 1.00000 0.12531",
       {}, {}},
      {0, 3, {}, "", "", {}, {}},
  };
  for (const Case& c : cases) {
    win->AxesShown = c.shown;
    win->AxisChoice = c.choice;
    const std::vector<std::string> lines = Lines(Export(2));
    std::vector<std::string> comments, zeros, originTicks;
    for (const std::string& l : lines) {
      if (l.rfind("% ", 0) == 0) comments.push_back(l.substr(2));
      if (l == "\\putrule from 0.00000 -0.12531 to 0.00000 0.12531" ||
          l == "\\putrule from -0.12531 0.00000 to 0.12531 0.00000")
        originTicks.push_back(l);
    }
    for (const Put& p : Puts(lines))
      if (p.text == "$0$") zeros.push_back(p.text + " " + p.placement);
    EXPECT_EQ(comments, c.comments) << c.choice;
    EXPECT_EQ(zeros, c.zeros) << c.choice;
    EXPECT_EQ(originTicks, c.originTicks) << c.choice;
    if (*c.xRule) EXPECT_EQ(lines[IndexOf(lines, "% x axis begin") + 1], c.xRule) << c.choice;
    if (*c.firstTick) {
      const size_t ticks = std::min(IndexOf(lines, "% x-ticks begin"), IndexOf(lines, "% y-ticks begin"));
      ASSERT_LT(ticks + 1, lines.size()) << c.choice;
      EXPECT_EQ(lines[ticks + 1], c.firstTick) << c.choice;
    }
    if (!c.shown) EXPECT_EQ(Puts(lines).size(), 2u) << "only the scene's mark and label";
  }
}

TEST_F(PicTeXPictureTest, ADottedGridSwitchesBackEvenWithoutGridLines) {
  struct Case {
    int16_t flags;
    bool switches;
  } cases[] = {{GridDotted, true},
               {static_cast<int16_t>(GridDotted | GridQ1 | GridQ2), true},
               {static_cast<int16_t>(GridRect | GridQ1), false}};
  for (const Case& c : cases) {
    win->GridFlags = c.flags;
    const std::vector<std::string> lines = Lines(Export(2));
    const size_t dots = IndexOf(lines, "\\setdots<2pt>"), solid = IndexOf(lines, "\\setsolid");
    if (c.switches) {
      ASSERT_LT(dots, lines.size()) << c.flags;
      EXPECT_EQ(solid, dots + 1) << c.flags;
      EXPECT_EQ(lines[solid + 1], "% x axis begin") << c.flags;
    } else {
      EXPECT_EQ(dots, lines.size()) << c.flags;
      EXPECT_EQ(solid, lines.size()) << c.flags;
    }
  }
}

// Numbers and names stand where the screen puts them: the point of their
// placement letters lies within a pixel of that point of the screen's text
// rectangle (x numbers 3 pixels under the 5-pixel ticks, y numbers 3
// pixels left of them, the names 4 pixels off the axis and the ends).
TEST_F(PicTeXPictureTest, NumbersAndNamesStandWhereTheScreenShowsThem) {
  for (bool withTicks : {false, true}) {
    win->XLabelsWithTicks = win->YLabelsWithTicks = withTicks;
    const std::vector<Put> puts = Puts(Lines(Export(2)));
    const int row0 = win->WorldToScreenY(0), col0 = win->WorldToScreenX(0);
    auto expectAt = [&](const std::string& text, const std::string& placement, int px, int py) {
      int found = 0;
      for (const Put& p : puts) {
        if (p.text != text || p.placement != placement) continue;
        ++found;
        EXPECT_NEAR(win->WorldToScreenX(p.x), px, 1) << text << " " << placement;
        EXPECT_NEAR(win->WorldToScreenY(p.y), py, 1) << text << " " << placement;
      }
      EXPECT_EQ(found, 1) << text << " " << placement << " with ticks " << withTicks;
    };
    for (int k = -4; k <= 4; ++k) {
      if (k == 0) continue;
      const std::string text = "$" + std::to_string(k) + "$";
      expectAt(text, "[t]", win->WorldToScreenX(k), row0 + 5 + 3);
      expectAt(text, "[r]", col0 - 5 - 3, win->WorldToScreenY(k));
    }
    expectAt("$x$", "[rb]", win->WorldToScreenX(win->ViewBox.xmax) - 4, row0 - 5 - 4);
    expectAt("$y$", "[lt]", col0 + 5 + 4, win->WorldToScreenY(win->ViewBox.ymax) + 2);
    // Nothing at the origin, nor at the edges' ±5.
    for (const Put& p : puts) {
      EXPECT_NE(p.text, "$0$");
      EXPECT_NE(p.text, "$5$");
      EXPECT_NE(p.text, "$-5$");
    }
  }
}

// Numbers along the view's edges stand inside them, the names below and
// left of the axes; a filled arrowhead is shaded and compiles.
TEST_F(PicTeXPictureTest, FrameNumbersAndFilledArrowsStandWhereTheScreenShowsThem) {
  win->NumberOptions = 7;
  win->AxisArrowFlag = 1;
  const std::string file = Export(2);
  const std::vector<Put> puts = Puts(Lines(file));
  const int row0 = win->WorldToScreenY(0), col0 = win->WorldToScreenX(0);
  const int bottom = win->WorldToScreenY(win->ViewBox.ymin), left = win->WorldToScreenX(win->ViewBox.xmin);
  auto expectAt = [&](const std::string& text, const std::string& placement, int px, int py) {
    int found = 0;
    for (const Put& p : puts) {
      if (p.text != text || p.placement != placement) continue;
      ++found;
      EXPECT_NEAR(win->WorldToScreenX(p.x), px, 1) << text << " " << placement;
      EXPECT_NEAR(win->WorldToScreenY(p.y), py, 1) << text << " " << placement;
    }
    EXPECT_EQ(found, 1) << text << " " << placement;
  };
  for (int k = -3; k <= 3; ++k) {
    if (k == 0) continue;
    const std::string text = "$" + std::to_string(k) + "$";
    expectAt(text, "[b]", win->WorldToScreenX(k), bottom - 3);
    expectAt(text, "[l]", left + 3, win->WorldToScreenY(k));
  }
  expectAt("$x$", "[rt]", win->WorldToScreenX(win->ViewBox.xmax) - 4, row0 + 5 + 4);
  expectAt("$y$", "[rt]", col0 - 5 - 4, win->WorldToScreenY(win->ViewBox.ymax) + 2);
  const std::vector<std::string> lines = Lines(file);
  const size_t xAxis = IndexOf(lines, "% x axis begin");
  EXPECT_EQ(lines[xAxis + 2], "\\setshadegrid span <0.2pt>");
  EXPECT_EQ(Run("tex -interaction=nonstopmode -halt-on-error pic.tex"), 0) << Log();
}

// The screen's minus replacement has no glyph in TeX's math fonts: the
// numbers and names keep their '-', which math mode sets as the minus sign.
TEST_F(PicTeXPictureTest, NegativeNumbersKeepTheirSignWithTheMinusReplacement) {
  win->MinusReplace = 1;
  std::snprintf(win->AxisNames[0], 20, "%s", "-t");
  win->YPiLabels = win->YPiStacked = 1;
  win->TickSpacing.y = 3.14159265358979323846L / 4;
  const std::string file = Export(2);
  std::vector<std::string> texts;
  for (const Put& p : Puts(Lines(file))) texts.push_back(p.text);
  for (const char* t : {"$-4$", "$-1$", "$-\\pi/4$", "$-\\pi$", "$-t$"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t << "\n" << file;
  EXPECT_EQ(file.find("\xe2\x80\x93"), std::string::npos);
  ASSERT_EQ(Run("tex -interaction=nonstopmode pic.tex"), 0) << Log();
  EXPECT_EQ(ReadWholeFile(dir + "/pic.log").find("Missing character"), std::string::npos)
      << ReadWholeFile(dir + "/pic.log");
}

// Label texts with TeX's special characters still compile in the names,
// which are set in math mode.
TEST_F(PicTeXPictureTest, NamesWithSpecialCharactersCompile) {
  std::snprintf(win->AxisNames[0], 20, "%s", "t_1 # 50% & $");
  std::snprintf(win->AxisNames[1], 20, "%s", "y^2 ~ x");
  const std::string file = Export(2);
  EXPECT_NE(file.find("\\put {$t_1 \\# 50\\% \\& \\$$} [rb] at "), std::string::npos) << file;
  EXPECT_NE(file.find("\\put {$y^2 ~ x$} [lt] at "), std::string::npos) << file;
  EXPECT_EQ(Run("tex -interaction=nonstopmode -halt-on-error pic.tex"), 0) << Log();
}

// Every kind of file with the whole picture compiles in its wrapper, and
// TeX's rendering has ink.
TEST_F(PicTeXPictureTest, EveryKindWithAxesNumbersAndNamesCompiles) {
  win->GridFlags |= GridRect | GridDotted;
  win->GridDots = 1;
  win->PrintLayout.PrintFrame = 1;
  const char* tex = "tex -interaction=nonstopmode -halt-on-error ";
  const char* latex = "latex -interaction=nonstopmode -halt-on-error ";
  struct Case {
    int kind;
    const char* wrapper;  // empty: the file alone
    const char* command;
  } cases[] = {
      {0, "\\nopagenumbers\n\\input pictex\n\\input pic.tex\n\\box1\n\\bye\n", tex},
      {1, "\\documentclass{article}\n\\begin{document}\n\\input{pic}\n\\end{document}\n", latex},
      {1, "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n\\input{pic}\n\\end{document}\n",
       latex},
      {2, "", tex},
      {3, "\\nopagenumbers\n\\input pictex\n\\input pic.tex\n\\bye\n", tex},
      {3, "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n\\input{pic}\n\\end{document}\n",
       latex},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(Export(c.kind));
    // The dots in solid, before the axes.
    const size_t dot = IndexOf(lines, "\\put {\\fiverm .} at 1.00000 1.00000");
    EXPECT_LT(IndexOf(lines, "\\setsolid"), dot) << c.kind;
    EXPECT_LT(dot, IndexOf(lines, "% x axis begin")) << c.kind;
    std::string doc = "pic";
    if (*c.wrapper) {
      std::ofstream(dir + "/doc.tex") << c.wrapper;
      doc = "doc";
    }
    ASSERT_EQ(Run(std::string(c.command) + doc + ".tex"), 0) << c.kind << "\n" << Log();
    ASSERT_EQ(Run("dvipng -T tight -D 150 -o pic.png " + doc + ".dvi"), 0) << c.kind << "\n" << Log();
    EXPECT_GT(ReadWholeFile(dir + "/pic.png").size(), 1000u) << c.kind;
  }
}

}  // namespace
