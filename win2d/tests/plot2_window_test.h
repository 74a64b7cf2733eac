// The ordinary 2D window on the headless desktop: a fresh settings folder,
// message boxes caught, the drawing area of a chosen size, items added and
// compiled as the user would type them, and its defaults file at hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/system.h"
#include "platform/test_hooks.h"
#include "shell/dvk_frame.h"
#include "win2d/plot2_win.h"

class Plot2WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory));
    const std::string cmd =
        std::string("mkdir -p '") + WindowsDirectory + "' && rm -f '" + WindowsDirectory + "'*.ini";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
  }
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    Close();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // A new window (its defaults file read) whose drawing area is w x h.
  TPlot2Win& Open(int w = 501, int h = 501) {
    Close();
    win = std::make_unique<TPlot2Win>(nullptr, "t.kv2");
    win->FormatVersion = 55;
    EXPECT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), w, h);
    win->UpdateView();
    return *win;
  }
  // Destroying writes the defaults file.
  void Close() {
    if (win && win->GetHandle()) {
      win->Modified = 0;
      win->Destroy();
    }
    win.reset();
  }
  void View(long double xmin, long double xmax, long double ymin, long double ymax) {
    win->SetViewExtents((xmin + xmax) / 2, (ymin + ymax) / 2, (xmax - xmin) / 2, (ymax - ymin) / 2, true);
  }
  // An item of the kind with its texts, compiled; its index.
  int Add(uint16_t kind, std::vector<std::string> texts, long double lo = 0, long double hi = 1) {
    const char* t[5] = {"", "", "", "", ""};
    for (size_t k = 0; k < texts.size() && k < 5; ++k) t[k] = texts[k].c_str();
    EXPECT_TRUE(win->AddItem(kind, lo, hi, t[0], t[1], t[2], t[3], t[4]));
    const int n = win->Inv->LastUsedIndex;
    CompileItem(*win, n);
    return n;
  }
  std::string IniPath() const { return std::string(WindowsDirectory) + "kv2.ini"; }
  std::vector<uint8_t> Ini() const {
    std::ifstream in(IniPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteIni(const std::vector<uint8_t>& bytes) const {
    std::ofstream(IniPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  std::unique_ptr<TPlot2Win> win;
  std::vector<std::string> boxes;
};
