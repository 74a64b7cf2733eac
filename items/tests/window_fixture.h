// A test of one plot window at a time: its message boxes are caught into
// boxes (answered 1), and at the end the dialog answers left over are
// cleared, the window destroyed and the messages it left handled.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "items/item_compiler.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"

template <class Win>
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override { CatchBoxes(); }
  void CatchBoxes() {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
  }
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    if (win && win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // A new window (the one before destroyed) made of args, created at a
  // client size of width x height.
  template <class... Args>
  void OpenWindow(int width, int height, Args&&... args) {
    if (win && win->GetHandle()) win->Destroy();
    win = std::make_unique<Win>(std::forward<Args>(args)...);
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), width, height);
    win->UpdateView();
  }
  // An item of the kind with its formula texts, compiled; its interval
  // [lo, hi] whatever the compile made of it.
  int AddCompiled(uint16_t kind, long double lo, long double hi, const char* s0, const char* s1, const char* s2) {
    EXPECT_TRUE(win->AddItem(kind, lo, hi, s0, s1, s2));
    const int n = win->Inv->LastUsedIndex;
    CompileItem(*win, n);
    win->Item(n).rangeLo[0] = lo;
    win->Item(n).rangeHi[0] = hi;
    return n;
  }

  std::unique_ptr<Win> win;
  std::vector<std::string> boxes;
};
