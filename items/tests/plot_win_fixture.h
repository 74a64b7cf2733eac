// A plotting window on the headless desktop with its message boxes caught,
// and a scratch document file for the codecs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "items/plot_win.h"
#include "platform/test_hooks.h"

class PlotTestWin : public TPlotWin {
 public:
  explicit PlotTestWin(int16_t dimension = 2) : TPlotWin(nullptr, "t.kv2") {
    Dimension = dimension;
    InitFileData("KV2", "t.kv2");
  }
  void MarkedPointsChanged() override { ++markedPointNotices; }
  int markedPointNotices = 0;
};

class PlotWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    win = std::make_unique<PlotTestWin>();
    ASSERT_TRUE(win->Create());
  }
  void TearDown() override {
    if (win->DocFile) std::fclose(win->DocFile);
    win->DocFile = nullptr;
    if (win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // A fresh scratch file as the window's document file.
  std::FILE* NewDocFile() {
    if (win->DocFile) std::fclose(win->DocFile);
    win->DocFile = std::tmpfile();
    return win->DocFile;
  }
  // The bytes written so far, and the file rewound for reading.
  std::vector<uint8_t> Written() {
    std::FILE* f = win->DocFile;
    std::fflush(f);
    long n = std::ftell(f);
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    std::rewind(f);
    if (n > 0) {
      EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::rewind(f);
    return bytes;
  }
  // A scratch file holding exactly these bytes, rewound.
  void ReadFrom(const std::vector<uint8_t>& bytes) {
    std::FILE* f = NewDocFile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
  }

  std::unique_ptr<PlotTestWin> win;
  std::vector<std::string> boxes;
};
