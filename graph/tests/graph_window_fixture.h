// A window of the graph layers on the headless desktop, with a drawing area
// of a chosen size and its message boxes caught.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graph/dvk_winm.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"

class GraphTestWin : public TDvkWinm {
 public:
  GraphTestWin() : TDvkWinm(nullptr, "t.kv2") { InitFileData("KV2", "t.kv2"); }
  void UpdateMenuChecks(bool redraw) override {
    ++menuRefreshes;
    TDvkWinm::UpdateMenuChecks(redraw);
  }
  int menuRefreshes = 0;
};

class GraphWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
  }
  void TearDown() override {
    if (win) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // A created window with a drawing area of w x h and its view updated.
  GraphTestWin& Make(int w, int h) {
    win = std::make_unique<GraphTestWin>();
    EXPECT_TRUE(win->Create());
    Resize(w, h);
    return *win;
  }
  void Resize(int w, int h) {
    testhooks::SetClientSize(win.get(), w, h);
    win->UpdateView();
  }

  std::unique_ptr<GraphTestWin> win;
};
