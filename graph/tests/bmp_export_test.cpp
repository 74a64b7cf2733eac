// Bitmap frames: one 24-bit file per frame holding the top layer of that
// frame, as image readers see it.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graph/tests/export_test_window.h"
#include "platform/bmp_file.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"

namespace {

// Export runs the whole command with the file name and prompts answered in advance. The AfterFrame
// hook appends layer 0 after each frame, so layers[k] is what file k must hold. A test sets count
// before it calls Export.
class BmpExportTest : public ExportFixture {
 protected:
  void SetUp() override {
    Open(160, 120);
    win->AfterFrame = [this](int, long double) { layers.push_back(*win->Layer(0)); };
  }
  void Export(const std::string& typed) {
    ChooseFile(typed);
    // Leftovers of an earlier Export in the same test would spoil the next one: unused answers
    // would go to the wrong prompt, and old boxes and layers would be counted again.
    boxes.clear();
    layers.clear();
    testhooks::ClearDialogAnswers();
    // The frame count, then the letter for a sequence.
    for (const std::string a : {count, std::string("A")})
      testhooks::AnswerDialog("ONEINPUT", [a](testhooks::DialogDriver& d) {
        // a is captured by value, since the answer runs while SendCommand is at work, after the
        // loop variable has gone.
        d.Type(211, a);
        d.Click(1);
      });
    testhooks::SendCommand(win.get(), 374);
  }
  int Run(const std::string& command) { return RunInFolder(dir, command, false); }
  std::string Log() { return ReadWholeFile(dir + "/run.log"); }

  std::string count = "3";
  std::vector<TBitmap> layers;
};

TEST_F(BmpExportTest, ThreeFramesWriteThreeFilesAndTheirList) {
  Export("pic.bmp");
  ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo BMP"});
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(ReadWholeFile(dir + "/picANIM.txt"), "pic0\r\npic1\r\npic2\r\n");
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::string name = "pic" + std::to_string(k) + ".bmp";
    TBitmap read;
    // Zero is success; a failed read stops here, before an empty bitmap is compared.
    ASSERT_EQ(ReadBmpFile((dir + "/" + name).c_str(), &read), 0);
    EXPECT_TRUE(read == layers[k]);
    // Three channels of 8 bits, no palette: 24 bits a pixel.
    EXPECT_EQ(Run("identify -format '%w %h %z %r' " + name), 0);
    EXPECT_EQ(Log(), "160 120 8 DirectClass sRGB ");
    // The layer through the platform's own reader and ImageMagick's.
    ASSERT_TRUE(WriteBmpFile((dir + "/layer.bmp").c_str(), layers[k]));
    ASSERT_EQ(Run("convert layer.bmp layer.png"), 0) << Log();
    // AE counts the pixels that differ, so 0 in the log means that the two pictures agree
    // everywhere.
    Run("compare -metric AE " + name + " layer.png null:");
    EXPECT_EQ(Log(), "0");
  }
  // Were the frames alike, writing one picture three times would pass the checks above.
  EXPECT_FALSE(layers[0] == layers[1]);
  EXPECT_FALSE(layers[1] == layers[2]);
}

TEST_F(BmpExportTest, WithoutFramesOneUnnumberedFileAndNoQuestion) {
  win->FramesAllowed = 0;
  Export("one.bmp");
  EXPECT_EQ(boxes, std::vector<std::string>{"salvo em arquivo BMP"});
  // Export queued the count and the letter; both still wait, so no prompt appeared.
  EXPECT_EQ(testhooks::PendingDialogAnswers("ONEINPUT"), 2);
  EXPECT_TRUE(std::filesystem::exists(dir + "/one.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/oneANIM.txt"));
}

TEST_F(BmpExportTest, ATypedNameWithoutOrWithAnUpperCaseExtensionExports) {
  count = "1";
  for (const auto& [typed, written] : {std::pair{"pic", "pic.bmp"}, {"up.BMP", "up.bmp"}}) {
    SCOPED_TRACE(typed);
    Export(typed);
    EXPECT_EQ(boxes, std::vector<std::string>{"salvo em arquivo BMP"});
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + written));
  }
}

TEST_F(BmpExportTest, EachFrameTakesTheAreaSizeOfItsMoment) {
  count = "2";
  win->AfterFrame = [this](int, long double) {
    layers.push_back(*win->Layer(0));
    // The resize comes after frame 0 is captured: that file keeps its width of 160, while frame 1
    // is drawn at 100 x 80.
    testhooks::SetClientSize(win.get(), 100, 80);
    win->UpdateView();
  };
  Export("grow.bmp");
  ASSERT_EQ(boxes, std::vector<std::string>{"salvo em arquivo BMP"});
  TBitmap first, second;
  ASSERT_EQ(ReadBmpFile((dir + "/grow0.bmp").c_str(), &first), 0);
  ASSERT_EQ(ReadBmpFile((dir + "/grow1.bmp").c_str(), &second), 0);
  EXPECT_EQ(first.Width(), 160);
  EXPECT_EQ(second.Width(), 100);
  EXPECT_EQ(second.Height(), 80);
}

TEST_F(BmpExportTest, AFramePlaceHeldByAFolderIsError12) {
  count = "2";
  // A folder can't be opened as a file, so the second frame fails when the first is already on
  // disk; pic0.bmp stays.
  std::filesystem::create_directories(dir + "/pic1.bmp");
  Export("pic.bmp");
  EXPECT_EQ(boxes, std::vector<std::string>{"não é possível salvar arquivo"});
  EXPECT_TRUE(std::filesystem::exists(dir + "/pic0.bmp"));
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/pic1.bmp"));
}

}  // namespace
