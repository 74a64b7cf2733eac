// A main frame on the headless desktop with the program's window kinds, its
// message boxes caught, and helpers to look at the windows it opened.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/test_hooks.h"
#include "shell/dvk_win.h"
#include "shell/plot_frame.h"
#include "shell/program.h"
#include "win2d/register_windows.h"
#include "win3d/register_windows.h"

struct CaughtBox {
  std::string text;
  std::string caption;
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
      RegisterWin2dWindows();
    RegisterWin3dWindows();
    std::memset(WindowSlotTable, 0, sizeof WindowSlotTable);
    StartFileName[0] = 0;
    // Each test starts as a first start: no settings left by the one before.
    char folder[256];
    if (GetSettingsFolder(folder, sizeof folder)) std::filesystem::remove_all(folder);
    testhooks::SetMessageBoxHook([this](const char* text, const char* caption, unsigned) {
      boxes.push_back({text, caption});
      return 1;
    });
  }

  void TearDown() override {
    CloseFrame();
    testhooks::SetMessageBoxHook(nullptr);
  }

  // Writes the settings file before the frame reads it.
  void WriteIni(const std::vector<unsigned char>& bytes) {
    char folder[256];
    ASSERT_TRUE(GetSettingsFolder(folder, sizeof folder));
    std::string cmd = std::string("mkdir -p '") + folder + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::FILE* f = std::fopen(IniPath().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  std::string IniPath() {
    char folder[256];
    GetSettingsFolder(folder, sizeof folder);
    return std::string(folder) + "kv.ini";
  }

  void OpenFrame() {
    frame = new TPlotFrame(nullptr, "Kurvata");
    ASSERT_TRUE(frame->Create());
    frame->Show(SW_SHOWNORMAL);
  }

  void CloseFrame() {
    if (!frame) return;
    frame->Destroy();
    delete frame;
    frame = nullptr;
    testhooks::ProcessMessages();
  }

  // The visible document windows, in the order they were opened (the tips
  // dialog is no document window).
  std::vector<TWindow*> DocWindows() {
    std::vector<TWindow*> docs;
    for (const testhooks::WindowInfo& w : testhooks::TopLevelWindows())
      if (w.window != frame && w.visible && !dynamic_cast<TDialog*>(w.window)) docs.push_back(w.window);
    return docs;
  }

  std::vector<std::string> DocCaptions() {
    std::vector<std::string> captions;
    for (TWindow* w : DocWindows()) captions.push_back(w->GetCaption());
    return captions;
  }

  // The document each window was given to read (a 2D window captions it
  // by its short name).
  std::vector<std::string> DocNamesGiven() {
    std::vector<std::string> names;
    for (TWindow* w : DocWindows())
      if (auto* f = dynamic_cast<TFileMsgWin*>(w)) names.push_back(f->DocName);
    return names;
  }

  int TakenSlots() { return kWindowSlotCount - CountFreeWindowSlots(); }

  // The test's own folder of documents (made).
  static std::string DocumentFolder() {
    std::filesystem::path path = std::filesystem::path(std::getenv("KURVATA_TEST_HOME")) / "docs";
    std::filesystem::create_directories(path);
    return path.string();
  }
  // A file of the given bytes in it (its folders made); its full name.
  static std::string DocumentFile(const std::string& name, const std::string& bytes = "") {
    std::filesystem::path path = std::filesystem::path(DocumentFolder()) / name;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path.string();
  }

  TPlotFrame* frame = nullptr;
  std::vector<CaughtBox> boxes;
};

// Little-endian bytes of a settings file.
inline void PutInt32(std::vector<unsigned char>& b, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
