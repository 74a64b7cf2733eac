// Text labels in the PicTeX export: the lines written, and LaTeX with
// PicTeX compiling them with TeX's special characters shown.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "graph/dvk_wint.h"
#include "graph/tests/export_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"

namespace {

// Exports a plain and an evaluated label list through the window's own command, then checks the
// lines written and lets LaTeX typeset them. Labels built here go into the window's lists in
// SetUp, and its ExtraScene callback draws both lists during the export. The test first compares
// the escaped text and position in the file, then wraps the file in a small document and runs the
// TeX tools on it in the same folder.
TextLabel* Label(const char* text, long double x, long double y, int16_t evalLink) {
  auto* l = new TextLabel;
  std::strncpy(l->text, text, sizeof l->text - 1);
  l->x = x;
  l->y = y;
  l->right = x + 2;
  l->bottom = y - 0.5L;
  l->anchor = AnchorFree;
  l->evalLink = evalLink;
  return l;
}

class TextLabelPicTeXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    dir = FreshTestFolder("kv_export_");
    ASSERT_TRUE(win.Create());
    testhooks::SetClientSize(&win, 400, 400);
    win.UpdateView();
    win.MouseTextList = Label("# $ % & _ ^ ~", -4, 3, -1);
    win.MouseTextList->next = Label("hidden", 0, 0, -1);
    // The hidden label sits in the same list as a visible one, so its absence from the file shows
    // that the shown flag is tested label by label.
    win.MouseTextList->next->shown = 0;
    win.EvalTextList = Label("x^2+a_1 & 50%", -4, -2, EvalLinkBase);
    win.ExtraScene = [](ExportTestWin& w) {
      TDC none;
      auto& t = static_cast<TDvkWint&>(w);
      // The two calls differ in the fourth argument, which is true for evaluated labels: these
      // come out as displayed maths, the others as escaped plain text.
      t.DrawTextLabels(none, t.MouseTextList, false, false, 0, -1);
      t.DrawTextLabels(none, t.EvalTextList, false, true, 0, -1);
    };
  }
  void TearDown() override {
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    // SetUp can stop before the window exists, hence the test of the handle.
    if (win.GetHandle()) win.Destroy();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
    // After a failure the folder stays, so that the TeX files and run.log can be read.
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  int Run(const std::string& command) { return RunInFolder(dir, command, false); }

  ExportTestWin win;
  std::string dir;
};

TEST_F(TextLabelPicTeXTest, LabelsGiveEscapedPutLinesThatLaTeXShows) {
  const std::string path = dir + "/pic.tex";
  // The file name and the dialog answer are both prepared before command 70, because they are
  // asked for while it runs.
  testhooks::SetFileDialogHook([path](std::string& n) {
    n = path;
    return true;
  });
  testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
    d.Click(251 + 3);
    d.Click(1);
  });
  testhooks::SendCommand(&win, 70);
  const std::string tex = ReadWholeFile(path);
  char x[32];
  char y[32];
  // The line gives the centre of the label's box: x from -4 to -2 and y from 3 to 2.5 give (-3,
  // 2.75). The numbers are formatted with the window's own decimals so that the texts can match.
  FormatFixed(win.FramePoint({-3, 2.75L}).x, win.Decimals + 2, win.Decimals, x, sizeof x);
  FormatFixed(win.FramePoint({-3, 2.75L}).y, win.Decimals + 2, win.Decimals, y, sizeof y);
  EXPECT_NE(tex.find(std::string("\\put {\\# \\$ \\% \\& \\_ \\^{} \\~{}} at ") + x + " " + y + "\r\n"),
            std::string::npos)
      << tex;
  // In maths the caret and underscore keep their meaning and stay bare; the ampersand and percent
  // sign are still escaped.
  EXPECT_NE(tex.find("\\put {$\\displaystyle{x^2+a_1 \\& 50\\%}$} at "), std::string::npos) << tex;
  EXPECT_EQ(tex.find("hidden"), std::string::npos);

  std::ofstream(dir + "/doc.tex") << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n"
                                     "\\input{pic}\n\\end{document}\n";
  // Each tool must succeed before the next one starts, as dvipng reads the DVI file made here.
  ASSERT_EQ(Run("latex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << ReadWholeFile(dir + "/run.log");
  ASSERT_EQ(Run("dvipng -T tight -D 100 -o doc.png doc.dvi"), 0) << ReadWholeFile(dir + "/run.log");
  ASSERT_EQ(Run("pdflatex -interaction=nonstopmode -halt-on-error doc.tex && pdftotext doc.pdf doc.txt"), 0)
      << ReadWholeFile(dir + "/run.log");
  const std::string text = ReadWholeFile(dir + "/doc.txt");
  // The caret and tilde come out as the free-standing accents.
  for (const char* c : {"#", "$", "%", "&", "ˆ", "˜"}) EXPECT_NE(text.find(c), std::string::npos) << c << "\n" << text;
}

}  // namespace
