// The main 3D window as the frame makes it, with a drawing area of 501 x
// 401 pixels, its message boxes caught and a folder of its own for the
// files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"
#include "shell/dvk_frame.h"
#include "shell/helpers.h"
#include "win3d/plot3_win.h"
#include "win3d/plot_s_win.h"

class Plot3Test : public ::testing::Test {
 protected:
  static constexpr int kWidth = 501;
  static constexpr int kHeight = 401;

  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory);
    dir = FreshTestFolder("kv_plot3_");
  }
  void TearDown() override {
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    for (auto& w : windows)
      if (w && w->GetHandle()) w->Destroy();
    windows.clear();
    testhooks::ProcessMessages();
    testhooks::SetMessageBoxHook(nullptr);
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }

  // A new main 3D window; docName is read at set-up when given.
  TPlot3Win& Make(const std::string& docName = "") {
    auto w = std::make_unique<TPlot3Win>(nullptr, "semnome1.kv3");
    w->FormatVersion = 55;
    CopyBounded(w->DocName, docName.c_str());
    EXPECT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    w->UpdateView();
    windows.push_back(std::move(w));
    return *windows.back();
  }
  TPlot3Win& Win() { return *windows.back(); }
  // Box 0..2, E = (30, 40, 20), nothing modified.
  static void StandardCamera(TPlot3Win& w) {
    w.Camera.boxMin = {0, 0, 0};
    w.Camera.boxMax = {2, 2, 2};
    w.Camera.boxCentre = {1, 1, 1};
    w.Camera.cubeMode = 0;
    w.ComputeBoxScale();
    w.Camera.observer = {30, 40, 20};
    w.Camera.boxObserver = w.Camera.observer;
    w.NormalizeBoxPoint(w.Camera.boxObserver);
    w.ComputeViewDirection();
    w.Modified = 0;
  }

  // An item of the kind appended with the texts and compiled.
  int AddItem(uint16_t kind, std::vector<std::pair<int, std::string>> texts, long double lo = 0, long double hi = 1) {
    TPlot3Win& w = Win();
    EXPECT_TRUE(w.AddItem(kind, lo, hi));
    const int i = w.Inv->LastUsedIndex;
    for (const auto& [k, text] : texts) CopyBounded(w.Item(i).text[k], kItemTextSize, text.c_str());
    CompileItem(w, i);
    return i;
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  std::vector<std::unique_ptr<TPlot3Win>> windows;
  std::vector<std::string> boxes;
  std::string dir;
};
