// The PicTeX files the export writes, compiled by TeX and LaTeX as their
// kinds promise, and drawn at the width the user asked for.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "graph/tests/export_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"

namespace {

// Each test exports the same scene through the menu, writes a small document around the result and
// lets the exit status of the TeX run decide. Log is streamed into the checks so that a failed
// compile shows TeX's own message.
class PicTeXConsumersTest : public ExportFixture {
 protected:
  void SetUp() override {
    Open(400, 400);
    ShowWholePicture();
    // The frame puts ink along the picture's edges, which the width check needs because its image
    // is cropped to the ink.
    win->PrintLayout.PrintFrame = 1;
    // The whole picture, with a dotted grid.
    win->GridFlags |= GridRect | GridDotted;
    win->ExtraScene = [](ExportTestWin& w) {
      w.TeXSetDash(2, false);
      w.TeXLine({-4, -4}, {4, 3}, 0);
      w.TeXSetDash(2, true);
      w.TeXArrow({1, 0}, {4, 0}, 0.5L, true);
      // These are characters TeX treats specially. Written raw, "%" would swallow the rest of its
      // line and "#" would stop the compile, so a clean exit status also proves that the label was
      // escaped.
      w.TeXPutText("# $ % & _ ^ ~", "[l]", {-4, -2}, false);
      w.TeXPutText("x^2+a_1", "[l]", {-4, -3}, true);
      const LdVec2 tri[] = {{0, 0}, {2, 0}, {1, 1}};
      w.TeXShade(tri, 3, true, 5);
    };
  }
  // Both dialog answers must be queued before the command is sent, because the dialogs open while
  // it runs. The fields for count and parameter are filled only after 271 has been clicked for a
  // sequence. A failed ASSERT here leaves only this helper, and the calling test goes on.
  void Export(const std::string& name, int kind, int frames = 1) {
    const std::string path = dir + "/" + name;
    testhooks::SetFileDialogHook([path](std::string& n) {
      n = path;
      return true;
    });
    testhooks::AnswerDialog("PICTEX", [kind, frames](testhooks::DialogDriver& d) {
      d.Click(251 + kind);
      if (frames > 1) {
        d.Click(271);
        d.Type(214, std::to_string(frames));
        d.Type(215, "A");
      }
      d.Click(1);
    });
    boxes.clear();
    testhooks::SendCommand(win.get(), 70);
    ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo TeX"});
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
  // Runs a command in the folder; its exit status (the log has its output).
  int Run(const std::string& command) { return RunInFolder(dir, command, false); }
  std::string Log() { return ReadWholeFile(dir + "/run.log"); }
  // Width and height of a PNG file.
  std::pair<int, int> PngSize(const std::string& name) {
    const std::string png = ReadWholeFile(dir + "/" + name);
    // A PNG starts with an 8-byte signature, then the length and type of its first chunk, so the
    // width lies at byte 16 and the height at 20. A shorter file gives 0 by 0, which fails the
    // size check.
    if (png.size() < 24) return {0, 0};
    auto word = [&png](size_t at) {
      // The casts keep bytes above 127 from being sign-extended where char is signed. A width of
      // 472 ends in the bytes 0x01 0xD8, and a negative 0xD8 would turn the whole result into -40.
      return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    return {word(16), word(20)};
  }
  void ExpectPictureWidth(const std::string& dvi) {
    ASSERT_EQ(Run("dvipng -T tight -D 150 -o pic.png " + dvi), 0) << Log();
    const auto [w, h] = PngSize("pic.png");
    // 8 cm at 150 dots per inch.
    EXPECT_NEAR(w, 472, 3);
    EXPECT_NEAR(h, 472, 3);
  }

};

const char* kTeX = "tex -interaction=nonstopmode -halt-on-error ";
const char* kLaTeX = "latex -interaction=nonstopmode -halt-on-error ";

TEST_F(PicTeXConsumersTest, APlainTeXBoxCompilesAtItsWidth) {
  Export("pic.tex", 0);
  // Kind 0 only stores the picture in box register 1, so \box1 is needed to print it. A page
  // number would count as ink and spoil the measured height.
  Write("doc.tex", "\\nopagenumbers\n\\input pictex\n\\input pic.tex\n\\box1\n\\bye\n");
  ASSERT_EQ(Run(std::string(kTeX) + "doc.tex"), 0) << Log();
  ExpectPictureWidth("doc.dvi");
}

TEST_F(PicTeXConsumersTest, TheLaTeXKindCompilesWithAndWithoutThePackageAndTwice) {
  Export("pic.tex", 1);
  // The exported file loads PiCTeX itself, so it must survive a document that has already loaded
  // the package as well as being read a second time.
  for (const char* package : {"", "\\usepackage{pictex}\n"}) {
    Write("doc.tex", std::string("\\documentclass{article}\n") + package +
                         "\\begin{document}\n\\input{pic}\n\n\\input{pic}\n\\end{document}\n");
    EXPECT_EQ(Run(std::string(kLaTeX) + "doc.tex"), 0) << package << Log();
  }
}

TEST_F(PicTeXConsumersTest, TheCompilableKindCompilesAlone) {
  Export("pic.tex", 2);
  ASSERT_EQ(Run("tex -interaction=nonstopmode pic.tex"), 0) << Log();
}

TEST_F(PicTeXConsumersTest, TheInsertableKindGoesIntoPlainTeXAndLaTeX) {
  Export("pic.tex", 3);
  // Kind 3 loads nothing itself, so each wrapper has to load PiCTeX before reading the picture.
  Write("plain.tex", "\\input pictex\n\\input pic.tex\n\\bye\n");
  EXPECT_EQ(Run(std::string(kTeX) + "plain.tex"), 0) << Log();
  Write("doc.tex", "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n\\input{pic}\n\\end{document}\n");
  EXPECT_EQ(Run(std::string(kLaTeX) + "doc.tex"), 0) << Log();
  // The label's characters print as themselves ("_" is drawn as a rule).
  ASSERT_EQ(Run("pdflatex -interaction=nonstopmode -halt-on-error doc.tex && pdftotext doc.pdf doc.txt"), 0)
      << Log();
  const std::string text = ReadWholeFile(dir + "/doc.txt");
  for (const char* c : {"#", "$", "%", "&"}) EXPECT_NE(text.find(c), std::string::npos) << c << "\n" << text;
}

TEST_F(PicTeXConsumersTest, ThreeFramesAnimateUnderPdfLaTeX) {
  Export("wave.tex", 0, 3);
  Write("doc.tex",
        "\\documentclass{article}\n\\usepackage{pictex}\n\\usepackage{animate}\n\\begin{document}\n"
        "\\input{waveANIM}\n\\end{document}\n");
  EXPECT_EQ(Run("pdflatex -interaction=nonstopmode -halt-on-error doc.tex"), 0) << Log();
}

}  // namespace
