// The picture as a metafile: the clipboard copy, its frame, description and
// fonts at both resolutions, and the metafile export with its frame files,
// refused names and the failures it reports.
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graph/tests/export_test_window.h"
#include "platform/clipboard.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/enh_metafile.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/test_hooks.h"
#include "shell/helpers.h"

namespace fs = std::filesystem;

namespace {

// Reads four little-endian bytes; the caller makes sure that at + 3 is inside. The top byte is
// made unsigned before the shift, because 0x80 or more moved up by 24 bits doesn't fit an int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The heights of the fonts the records create.
std::vector<int32_t> FontHeights(const std::vector<uint8_t>& b) {
  constexpr uint32_t kCreateFont = 82;
  std::vector<int32_t> heights;
  // Walks the records by their own sizes: type at 0, size at 4 and, in a font record, the signed
  // height at 12.
  for (size_t at = 0; at + 8 <= b.size();) {
    const uint32_t type = Le32(b, at), size = Le32(b, at + 4);
    // A size of 0 would stall the walk, and a record running past the end can't be read, so both
    // stop it.
    if (size < 8 || at + size > b.size()) break;
    if (type == kCreateFont && size >= 16) heights.push_back(static_cast<int32_t>(Le32(b, at + 12)));
    at += size;
  }
  return heights;
}

class EmfExportTest : public ExportFixture {
 protected:
  void SetUp() override {
    // Set before the window opens, so that what it measures comes from this screen: 320 mm over
    // 1024 pixels, 0.3125 mm each.
    testhooks::SetScreenMetrics(1024, 768, 320, 240, 96, 96);
    Open(500, 400);
  }
  void TearDown() override {
    ExportFixture::TearDown();
    // The metrics belong to the platform, not to the fixture, so the next test would inherit them.
    testhooks::SetScreenMetrics(0, 0, 0, 0, 0, 0);
  }
  // The export with the name typed into the file dialog (a path of its
  // own when it holds a slash) and the frame count.
  void Export(const std::string& typed, const std::string& count = "1") {
    const std::string path = typed.find('/') == std::string::npos ? dir + "/" + typed : typed;
    // Returning true accepts the name put into n; false stands for a cancelled dialog.
    testhooks::SetFileDialogHook([path](std::string& n) {
      n = path;
      return true;
    });
    boxes.clear();
    testhooks::ClearDialogAnswers();
    for (const std::string a : {count, std::string("A")})
      testhooks::AnswerDialog("ONEINPUT", [a](testhooks::DialogDriver& d) {
        d.Type(211, a);
        d.Click(1);
      });
    testhooks::SendCommand(win.get(), 370);
  }
  TEnhMetaFile FileMetafile(const std::string& name) {
    const std::string bytes = ReadWholeFile(dir + "/" + name);
    return TEnhMetaFile::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
};

// One resolution of the copy. The frame is in hundredths of a millimetre: 500 pixels x 0.3125 mm =
// 156.25 mm = 15625. High resolution makes picture and frame nine times as large, 4500 pixels and
// 140625; its font height is 9 x 13.33 = 120, not nine times the rounded 13, which would be 117.
struct CopyCase {
  bool highRes;
  TRect frame;
  int32_t fontHeight;
  int32_t pictureWidth, pictureHeight;
};

class EmfCopyTest : public EmfExportTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(EmfCopyTest, ClipboardHoldsThePictureWithItsFrameDescriptionAndFonts) {
  const CopyCase& c = GetParam();
  win->HighResEmf = c.highRes;
  win->PrintLayout.PrintFrame = 1;
  win->InitFileData("KV2", (dir + "/doc.kv2").c_str());
  // Other content goes on the clipboard first, so the copy is seen to work on a clipboard already
  // in use.
  TClipboard::SetText("before");
  testhooks::SendCommand(win.get(), 311);
  ASSERT_TRUE(TClipboard::HasMetafile());
  const TEnhMetaFile m = TClipboard::GetMetafile();
  ASSERT_FALSE(m.IsNull());
  const TEmfHeader& h = m.Header();
  EXPECT_EQ(h.frame.left, c.frame.left);
  EXPECT_EQ(h.frame.top, c.frame.top);
  EXPECT_EQ(h.frame.right, c.frame.right);
  EXPECT_EQ(h.frame.bottom, c.frame.bottom);
  EXPECT_EQ(h.devicePixels.cx, 1024);
  EXPECT_EQ(h.devicePixels.cy, 768);
  EXPECT_EQ(h.deviceMillimeters.cx, 320);
  EXPECT_EQ(h.deviceMillimeters.cy, 240);
  EXPECT_EQ(h.application, "kurvata2 v.55");
  EXPECT_EQ(h.picture, dir + "/doc.kv2");
  const std::vector<int32_t> heights = FontHeights(m.Bytes());
  // The records may create other fonts too, so the wanted height just has to be among them.
  EXPECT_NE(std::find(heights.begin(), heights.end(), c.fontHeight), heights.end()) << ::testing::PrintToString(heights);
  // The frame runs along all four edges of the whole picture.
  EXPECT_LE(h.bounds.left, 0);
  EXPECT_LE(h.bounds.top, 0);
  EXPECT_GE(h.bounds.right, c.pictureWidth - 1);
  EXPECT_GE(h.bounds.bottom, c.pictureHeight - 1);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, EmfCopyTest,
                         ::testing::Values(CopyCase{false, {0, 0, 15625, 12500}, -13, 500, 400},
                                           CopyCase{true, {0, 0, 140625, 112500}, -120, 4500, 3600}));

TEST_F(EmfExportTest, CopyWithoutTheFrameKeepsTheHighResolutionPictureInItsBox) {
  win->HighResEmf = 1;
  testhooks::SendCommand(win.get(), 311);
  const TEnhMetaFile m = TClipboard::GetMetafile();
  ASSERT_FALSE(m.IsNull());
  // The scene keeps off the picture's edges: nothing is drawn there.
  EXPECT_GE(m.Header().bounds.left, 20 * 9 - 9);
  EXPECT_GE(m.Header().bounds.top, 30 * 9 - 9);
  EXPECT_LE(m.Header().bounds.right, 4500 * 5 / 8 + 9);
  EXPECT_LE(m.Header().bounds.bottom, 3600 * 5 / 8 + 9);
}

TEST_F(EmfExportTest, OneFrameWritesTheNamedFile) {
  Export("a.emf");
  EXPECT_EQ(boxes, std::vector<std::string>{"salvo em arquivo EMF"});
  const TEnhMetaFile m = FileMetafile("a.emf");
  ASSERT_FALSE(m.IsNull());
  EXPECT_EQ(m.Header().frame.right, 15625);
  EXPECT_STREQ(win->EmfBaseName, "a");
  EXPECT_FALSE(fs::exists(dir + "/aANIM.txt"));
  // A converter of other programs reads it and finds the scene's square.
  const int status = std::system(("emf2svg-conv -i '" + dir + "/a.emf' -o '" + dir + "/a.svg' >/dev/null 2>&1").c_str());
  // std::system returns a wait status, so the exit code means something only after WIFEXITED.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string svg = ReadWholeFile(dir + "/a.svg");
  // Hex digits may come in either case, so the text is lowered before the search for the colour.
  for (char& ch : svg) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_NE(svg.find("#0080ff"), std::string::npos) << svg.substr(0, 2000);
}

TEST_F(EmfExportTest, TwelveFramesWriteTwelveFilesAndTheirList) {
  Export("a.emf", "12");
  EXPECT_EQ(boxes, std::vector<std::string>{"salvo em arquivo EMF"});
  std::string list;
  for (int k = 0; k < 12; ++k) {
    // Twelve frames pad their numbers to two digits, a00 to a11, and the list names the stems in
    // frame order.
    const std::string stem = std::string("a") + (k < 10 ? "0" : "") + std::to_string(k);
    SCOPED_TRACE(stem);
    EXPECT_FALSE(FileMetafile(stem + ".emf").IsNull());
    list += stem + "\r\n";
  }
  EXPECT_FALSE(fs::exists(dir + "/a12.emf"));
  EXPECT_EQ(ReadWholeFile(dir + "/aANIM.txt"), list);
}

TEST_F(EmfExportTest, TheExtensionInAnyCaseAndOnlyAtTheEndNamesAMetafile) {
  Export("fig.EMF");
  EXPECT_EQ(boxes, std::vector<std::string>{"salvo em arquivo EMF"});
  EXPECT_TRUE(fs::exists(dir + "/fig.emf"));
  EXPECT_FALSE(fs::exists(dir + "/fig.EMF.emf"));
  // ".emf" in a folder's name: the frames and their list go into the folder.
  fs::create_directories(dir + "/x.emf.d");
  // The name holds a slash, so Export takes it as a full path. Cutting it at the first ".emf"
  // would leave x as the base and put the list outside the folder.
  Export(dir + "/x.emf.d/a.emf", "2");
  EXPECT_FALSE(FileMetafile("x.emf.d/a0.emf").IsNull());
  EXPECT_FALSE(FileMetafile("x.emf.d/a1.emf").IsNull());
  EXPECT_TRUE(fs::exists(dir + "/x.emf.d/aANIM.txt"));
  EXPECT_FALSE(fs::exists(dir + "/x00.emf"));
  EXPECT_FALSE(fs::exists(dir + "/xANIM.txt"));
}

TEST_F(EmfExportTest, CancelledDialogKeepsTheBaseName) {
  testhooks::SetFileDialogHook([](std::string&) { return false; });
  testhooks::SendCommand(win.get(), 370);
  EXPECT_EQ(testhooks::LastFileDialog().initialName, "semnome.emf");
  // The first cancel showed the default proposal; the second has to leave a name already in use
  // untouched.
  CopyBounded(win->EmfBaseName, "kept");
  testhooks::SendCommand(win.get(), 370);
  EXPECT_STREQ(win->EmfBaseName, "kept");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EmfExportTest, RefusedOverwriteKeepsTheOldFileAndFails) {
  { std::ofstream(dir + "/a.emf") << "old"; }
  const std::string path = dir + "/a.emf";
  testhooks::SetFileDialogHook([path](std::string& n) {
    n = path;
    return true;
  });
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
    d.Type(211, "1");
    d.Click(1);
  });
  bool asked = false;
  // The count prompt and the overwrite question have separate answers. asked proves that the
  // question came up; a no counts as a failed export, so the error box appears and the file keeps
  // its text.
  testhooks::AnswerDialog("YNCMBOX", [&asked](testhooks::DialogDriver& d) {
    asked = true;
    d.Click(IDNO);
  });
  testhooks::SendCommand(win.get(), 370);
  EXPECT_TRUE(asked);
  EXPECT_EQ(boxes, std::vector<std::string>{"não é possível salvar arquivo"});
  EXPECT_EQ(ReadWholeFile(path), "old");
}

TEST_F(EmfExportTest, MissingFolderIsReportedAsNotSaved) {
  Export(dir + "/missing/a.emf");
  EXPECT_EQ(boxes, std::vector<std::string>{"não é possível salvar arquivo"});
  EXPECT_FALSE(fs::exists(dir + "/missing"));
}

TEST_F(EmfExportTest, BaseLayerOffersNoCopy) {
  // Built directly, TDvkWinm offers no copy, while its ExportEMFFrames returns true.
  TDvkWinm base(nullptr, "b.kv2");
  EXPECT_FALSE(base.CanCopyPicture());
  EXPECT_TRUE(base.ExportEMFFrames());
}

}  // namespace
