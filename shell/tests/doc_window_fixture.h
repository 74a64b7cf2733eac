// A trivial document window of the document-window base ("TDOC" files: a
// magic word and one counted string), its message boxes caught, its file
// dialogs answered by a queue of typed names, and a folder for its files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/safe_file.h"
#include "platform/test_hooks.h"
#include "shell/binary_io.h"
#include "shell/file_msg_win.h"
#include "shell/plot_frame.h"

// Gives tests a small working document window and a fixture that plays the user. The window reads
// and writes one string through the base class's DocFile and counts or logs what reaches it, while
// the fixture records message boxes and answers dialogs from queues filled beforehand.
// CreatedDocWindowTest adds a window that is created after the folder and hooks exist and
// destroyed before they go. Tests queue names or answers first, then trigger the command, then
// look at the recorded lists.
class TestDocWin : public TFileMsgWin {
 public:
  explicit TestDocWin(const char* fileName, TWindow* parent = nullptr) : TFileMsgWin(parent, fileName) {
    InitFileData("tdoc", fileName);
    AssignMenu("PLOTMENU");  // any menu: the recent block goes into its first popup
    LoadAcceleratorTable("PLOTMENU");
  }

  // Returns 0, 11 when the file cannot be opened, or 6 when its content is not a valid document.
  // The string is read into a local buffer first, so a failed read leaves Text unchanged.
  int ReadDocument() override {
    ++reads;
    DocFile = std::fopen(FileData->FileName, "rb");
    if (!DocFile) return 11;
    int32_t magic = 0;
    char text[sizeof Text];
    DocumentDamaged = 0;
    // ReadCountedString takes no file argument, so DocFile has to be open and placed just after
    // the magic word.
    bool ok = ReadInt32LE(DocFile, &magic) && magic == kMagic && ReadCountedString(text, sizeof text);
    std::fclose(DocFile);
    DocFile = nullptr;
    if (!ok) return 6;
    CopyBounded(Text, text);
    return 0;
  }
  // TSafeFile owns the stream and DocFile only borrows it, so it is cleared before the commit. A
  // failed write skips Commit and returns false.
  bool WriteDocument() override {
    ++writes;
    TSafeFile file(FileData->FileName);
    DocFile = file.File();
    bool ok = DocFile && WriteInt32LE(DocFile, kMagic) && WriteCountedString(Text);
    DocFile = nullptr;
    return ok && file.Commit();
  }
  // The window's state changes only after a successful read; on an error code the name, modified
  // flag, caption and recent list are left alone. A window without a frame skips the recent list.
  int LoadDocument() override {
    int code = ReadDocument();
    if (code > 0) return code;
    Named = 1;
    Modified = 0;
    UpdateCaption(false, nullptr);
    if (Frame) Frame->AddRecentFile(SlotIndex, FileData->FileName, Loading != 0);
    return 0;
  }
  bool IsModified() override { return Modified != 0; }
  bool CanClose() override { return CanDiscardChanges(); }
  void ShowHelp(const char* resName, const char* findText) override { helpShown.push_back(resName); }

  void Cm402() { log.push_back("command 402"); }
  // Runs the test's own function between two log entries, so whatever it causes to be logged shows
  // up between them.
  void CmCompute() {
    log.push_back("compute begins");
    if (computation) computation();
    log.push_back("compute ends");
  }
  void Paint(TDC&, bool, TRect&) override { log.push_back("paint"); }
  void EvLButtonDown(unsigned, const TPoint&) override { log.push_back("mouse down"); }

  // Written low byte first, so the file starts with the letters T, D, O, C in that order.
  static constexpr int32_t kMagic = 0x434f4454;  // "TDOC"
  // Room for 39 characters and the closing zero.
  char Text[40] = "";
  int reads = 0;
  int writes = 0;
  std::vector<std::string> helpShown;
  std::vector<std::string> log;
  std::function<void()> computation;

  DECLARE_RESPONSE_TABLE(TestDocWin);
};

inline DEFINE_RESPONSE_TABLE(TestDocWin, TFileMsgWin)
  EV_COMMAND(402, Cm402),
  EV_COMMAND(900, CmCompute),
END_RESPONSE_TABLE;

struct ShownBox {
  std::string text;
  std::string caption;
};

class DocWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after it; the final slash matters because Path appends the
    // name directly.
    folder = std::string(std::getenv("KURVATA_TEST_HOME")) + "/" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    testhooks::SetMessageBoxHook([this](const char* text, const char* caption, unsigned) {
      boxes.push_back({text, caption});
      return 1;
    });
    // An empty queue cancels the dialog just as a queued nullopt does, so an unexpected dialog
    // cannot block a test.
    testhooks::SetFileDialogHook([this](std::string& name) {
      if (typedNames.empty()) return false;
      std::optional<std::string> typed = typedNames.front();
      typedNames.pop_front();
      if (!typed) return false;
      name = *typed;
      return true;
    });
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are removed before the remaining messages are
    // processed and the fixture goes away.
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    testhooks::ProcessMessages();
  }

  // Answers the next message dialog of the template with a button, and
  // keeps what it showed.
  void Answer(const char* templateName, int button) {
    // Must be called before the action that opens the dialog. Text and caption are taken before
    // the click, while the dialog is still open.
    testhooks::AnswerDialog(templateName, [this, button](testhooks::DialogDriver& d) {
      dialogs.push_back({d.Text(231), d.Caption()});
      d.Click(button);
    });
  }

  std::string Path(const char* name) const { return folder + name; }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out when
    // the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A TDOC file holding text.
  static std::string DocBytes(const std::string& text) {
    std::string b = "TDOC";
    // The count is 16 bits, low byte first, and includes the closing zero: "abc" gives 4, 0, a, b,
    // c, 0 after the magic word.
    uint16_t n = static_cast<uint16_t>(text.size() + 1);
    b += static_cast<char>(n & 255);
    b += static_cast<char>(n >> 8);
    b += text;
    b += '\0';
    return b;
  }

  std::string folder;
  std::vector<ShownBox> boxes;       // message boxes (error boxes)
  std::vector<ShownBox> dialogs;     // message dialogs answered by Answer
  std::deque<std::optional<std::string>> typedNames;  // file dialogs: a name, or nullopt to cancel
};

// DocWindowTest with a created TestDocWin on a file of the test's folder.
class CreatedDocWindowTest : public DocWindowTest {
 protected:
  // Only the pointer is kept, so the name must outlive the fixture, as a string literal does.
  explicit CreatedDocWindowTest(const char* fileName) : fileName_(fileName) {}
  void SetUp() override {
    DocWindowTest::SetUp();
    win = std::make_unique<TestDocWin>(Path(fileName_).c_str());
    ASSERT_TRUE(win->Create());
  }
  void TearDown() override {
    // Clearing the flag makes IsModified false before the window is destroyed, and this happens
    // while the base fixture's hooks are still in place.
    win->Modified = 0;
    win->Destroy();
    win.reset();
    DocWindowTest::TearDown();
  }

  std::unique_ptr<TestDocWin> win;

 private:
  const char* fileName_;
};
