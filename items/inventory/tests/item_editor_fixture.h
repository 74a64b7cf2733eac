// Plot windows for the item editor's tests (2D and 3D, with their own
// interpreter, log-axes mode and document version as fields) and a fixture
// that opens the editor on an item through the dialog hook and collects
// the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/inventory/item_editor_dlg.h"
#include "platform/dialog_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/plot0_win.h"

class EditorTestWin : public TPlot0Win {
 public:
  explicit EditorTestWin(int16_t dimension = 2) : TPlot0Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
    FormatVersion = 55;
  }
};

// The 3D window's colour pick: a request for the front colour only while
// the editor asks for it, else slot 9; the request is cleared every pick.
class EditorTest3DWin : public EditorTestWin {
 public:
  EditorTest3DWin() : EditorTestWin(3) {}
  void PickColor(int role) override {
    if (role == 6 && !EditorColourRequest) role = 9;
    EditorColourRequest = 0;
    picks.push_back(role);
    TPlot0Win::PickColor(role);
  }
  std::vector<int> picks;
};

template <class Win>
class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    win = std::make_unique<Win>();
    ASSERT_TRUE(win->Create());
  }
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    testhooks::RemoveDialogTemplates();
    if (win && win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  // A new item of the kind at the next index, with the window's defaults.
  int Add(int kind) {
    const int i = ++win->Inv->LastUsedIndex;
    InitPlotItem(&win->Inv->Items[i], static_cast<int16_t>(kind), 3, 50);
    return i;
  }
  PlotItem& It(int i) { return win->Item(i); }
  // Opens the editor on item i with templ and runs answer inside it; a
  // dialog still open afterwards is cancelled.
  int Open(int i, const std::string& templ,
           std::function<void(testhooks::DialogDriver&, TEditExmpDlg&)> answer) {
    TEditExmpDlg dlg(win.get(), templ.c_str(), static_cast<int16_t>(i), pos, &result);
    testhooks::AnswerDialog(templ, [&](testhooks::DialogDriver& d) {
      answer(d, dlg);
      if (d.IsOpen()) d.Click(2);
    });
    return dlg.Execute();
  }
  static std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
  }

  std::unique_ptr<Win> win;
  std::vector<std::string> boxes;
  int32_t pos[2] = {-1, -1};
  uint32_t result = 99;
};
